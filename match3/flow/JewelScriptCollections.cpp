// JewelScript's collection pages: the jewel, artifact and trophy dialogs,
// made at their first opening with the files they read, opened again on
// every later click, and taken down when the script quits.
#include <memory>

#include "framework/core/ConfigFile.h"
#include "framework/scene/Cast.h"
#include "match3/flow/JewelScript.h"
#include "match3/meta/ArtifactDialog.h"
#include "match3/meta/JewelDialog.h"
#include "match3/meta/TrophyDialog.h"

namespace {

std::unique_ptr<ConfigFile> OpenCollectionFile(const wchar_t* name) {
  return std::make_unique<ConfigFile>(name, nullptr, false, false, false, false, false);
}

// Takes a page out of its cast (which deletes it) or deletes it.
template <typename T>
void DropCollectionPage(T*& page) {
  if (!page) return;
  T* going = page;
  page = nullptr;
  if (Cast* cast = going->GetCast()) {
    cast->SafeDelete(going);
  } else {
    delete going;
  }
}

}  // namespace

ConfigFile* JewelScript::JewelContents() {
  if (!_jewelContents) _jewelContents = OpenCollectionFile(L"cfg/jewels.cfg");
  return _jewelContents.get();
}

ConfigFile* JewelScript::ArtifactContents() {
  if (!_artifactContents) _artifactContents = OpenCollectionFile(L"cfg/artifacts.cfg");
  return _artifactContents.get();
}

void JewelScript::ShowJewelPage(int id) {
  if (!_jewelPage) {
    _jewelPageLayout = OpenCollectionFile(L"cfg/djewel.cfg");
    _jewelPage = new JewelDialog(this, GetFramework(), GetCast(), _jewelPageLayout.get(), CollectionDialog::kFrameImage);
  }
  _jewelPage->Open(JewelContents(), id);
}

void JewelScript::ShowArtifactPage(int id) {
  if (!_artifactPage) {
    _artifactPageLayout = OpenCollectionFile(L"cfg/dartifact.cfg");
    _artifactPage =
        new ArtifactDialog(this, GetFramework(), GetCast(), _artifactPageLayout.get(), CollectionDialog::kFrameImage);
  }
  _artifactPage->Open(ArtifactContents(), id);
}

void JewelScript::ShowTrophyPage(int id) {
  if (!_trophyPage) {
    _trophyPageLayout = OpenCollectionFile(L"cfg/dtrophy.cfg");
    _trophyPage = new TrophyDialog(this, GetFramework(), GetCast(), _trophyPageLayout.get(), CollectionDialog::kFrameImage);
  }
  _trophyPage->Open(id);
}

bool JewelScript::IsTrophyPageShown() { return _trophyPage && _trophyPage->IsVisible(); }

void JewelScript::DeleteCollectionPages() {
  DropCollectionPage(_jewelPage);
  DropCollectionPage(_artifactPage);
  DropCollectionPage(_trophyPage);
  DeleteMapRoomExhibits();
  // A page's going reads nothing of its files: they go with the script.
}
