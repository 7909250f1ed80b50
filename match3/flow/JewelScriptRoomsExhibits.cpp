// JewelScript: the map room's exhibits.  Every jewel of the jewel
// collection and every artifact of the artifact collection stands in the
// room as a button that opens its collection page.  An exhibit has one
// button per form, all at its place, made once from the pictures of its
// own pages: a jewel shows its picture once the player owns it and the
// empty case before; an artifact shows the unknown piece, the sketch of a
// half-found one or the restored artifact, by the level the player's file
// holds.  The room shows the form of what the player has earned each time
// it opens, so that an award won on a board is in its case on return.
#include <algorithm>
#include <cwchar>
#include <string>

#include "framework/core/ConfigFile.h"
#include "framework/core/FrPoint.h"
#include "framework/scene/Canvas.h"
#include "framework/scene/Cast.h"
#include "framework/scene/CastMemberButton.h"
#include "framework/scene/ImageResource.h"
#include "match3/levels/JewelConfigFile.h"
#include "match3/flow/JewelScript.h"
#include "match3/flow/JewelScriptEventsIds.h"

namespace {

// An exhibit stands in a square of this side: a larger page picture is
// shown scaled down to it.
constexpr int kExhibitSide = 64;
// Without places in the level description the exhibits stand in a row
// along the top of the room, jewels first, this far apart.
constexpr int kExhibitRowX = 20, kExhibitRowY = 20, kExhibitStep = 72;
// Exhibits stand with the rooms' buttons.
constexpr int kExhibitPriority = 85;

// What the room reads of a collection: its contents file's count key and
// item sections, the level description's key of an exhibit's place, the
// first button id and the page keys of its forms, lowest award first.
struct ExhibitCollection {
  const wchar_t* countSection;
  const wchar_t* countKey;
  const wchar_t* itemSection;
  const wchar_t* placeKey;
  int firstId;
  int lastId;
  int forms;
  const wchar_t* imageKeys[3];
};

constexpr ExhibitCollection kJewelExhibits{L"jewels", L"jewelcount", L"jewel_%d", L"jewel%dpos",
                                           JewelEvents::Button::kFirstJewel, JewelEvents::Button::kLastJewel, 2, {L"image_s", L"image", L""}};
constexpr ExhibitCollection kArtifactExhibits{L"artifacts",           L"artifactcount",
                                              L"artifact_%d",         L"artifact%dpos",
                                              JewelEvents::Button::kFirstArtifact, JewelEvents::Button::kLastArtifact,
                                              3,                      {L"image_q", L"image_s", L"image"}};

std::wstring ExhibitKey(const wchar_t* format, int n) {
  wchar_t text[64];
  std::swprintf(text, 64, format, n);
  return text;
}

int ExhibitNumber(ConfigFile* file, const std::wstring& section, const wchar_t* key) {
  return static_cast<int>(static_cast<double>(file->Value(section, key, 0.0)));
}

std::wstring ExhibitText(ConfigFile* file, const std::wstring& section, const wchar_t* key) {
  return static_cast<std::wstring>(file->Value(section, key, L""));
}

}  // namespace

// A button of one form of an exhibit, from the picture file its page
// names; a picture that does not load makes no button (the exhibit keeps
// its other forms).
static CastMemberButton* MakeExhibitForm(JewelScript* script, Cast* cast, const std::wstring& picture, int id,
                                         FrPoint at, int priority) {
  if (picture.empty()) return nullptr;
  auto* sheet = new ImageResource(picture, 1, 1, Canvas::GetDefaultPixelFormat(), true, false);
  if (!sheet->GetSurface()) {
    delete sheet;
    return nullptr;
  }
  auto* button = new CastMemberButton(cast, id, static_cast<int>(at.x), static_cast<int>(at.y), priority, sheet);
  const int side = std::max(button->GetW(), button->GetH());
  button->DeleteOnRemovedFromCast(true);
  button->SetButtonListener(script);
  button->SetMouseDownSound(L"AU_TROPHY_CLICK");
  button->SetMouseUpSound(L"AU_TROPHY_CLICK");
  button->SetMouseOverSound(L"AU_ARTIFACT_TINGE");
  if (side > kExhibitSide) {
    const float scale = static_cast<float>(kExhibitSide) / static_cast<float>(side);
    button->SetScale(scale, scale);
  }
  button->Hide();
  return button;
}

void JewelScript::ShowMapRoomExhibits() {
  Cast* cast = GetGameCast();
  if (!cast) return;
  if (_mapRoomExhibits.empty()) {
    int slot = 0;
    for (const ExhibitCollection* kind : {&kJewelExhibits, &kArtifactExhibits}) {
      ConfigFile* contents = kind == &kJewelExhibits ? JewelContents() : ArtifactContents();
      if (!contents) continue;
      const int count = std::min(ExhibitNumber(contents, kind->countSection, kind->countKey),
                                 kind->lastId - kind->firstId + 1);
      for (int item = 1; item <= count; ++item, ++slot) {
        const std::wstring section = ExhibitKey(kind->itemSection, item);
        const FrPoint row(static_cast<float>(kExhibitRowX + slot * kExhibitStep), static_cast<float>(kExhibitRowY));
        const FrPoint at =
            _levels ? _levels->ValueAsPoint(L"map_room", ExhibitKey(kind->placeKey, item), row) : row;
        MapRoomExhibit exhibit;
        exhibit.id = kind->firstId + item - 1;
        exhibit.type = ExhibitNumber(contents, section, L"type");
        exhibit.artifact = kind == &kArtifactExhibits;
        for (int form = 0; form < kind->forms; ++form) {
          exhibit.forms.push_back(
              MakeExhibitForm(this, cast, ExhibitText(contents, section, kind->imageKeys[form]), exhibit.id, at, kExhibitPriority));
        }
        _mapRoomExhibits.push_back(exhibit);
      }
    }
  }
  for (const MapRoomExhibit& exhibit : _mapRoomExhibits) {
    const int earned = exhibit.artifact ? GetArtifactAwarded(exhibit.type) : (GetJewelAwarded(exhibit.type) ? 1 : 0);
    const int shown = std::clamp(earned, 0, static_cast<int>(exhibit.forms.size()) - 1);
    for (size_t form = 0; form < exhibit.forms.size(); ++form) {
      if (exhibit.forms[form]) exhibit.forms[form]->Show(static_cast<int>(form) == shown);
    }
  }
  SetMapRoomInputEnabled(true);
}

void JewelScript::HideMapRoomExhibits() {
  for (const MapRoomExhibit& exhibit : _mapRoomExhibits) {
    for (CastMemberButton* form : exhibit.forms) {
      if (form) form->Hide();
    }
  }
}

void JewelScript::DeleteMapRoomExhibits() {
  for (MapRoomExhibit& exhibit : _mapRoomExhibits) {
    for (CastMemberButton*& form : exhibit.forms) {
      CastMember* gone = form;
      form = nullptr;
      DeleteMember(gone);
    }
  }
  _mapRoomExhibits.clear();
}

void JewelScript::SetMapRoomInputEnabled(bool on) {
  if (_screenKind != kScreenMapRoom) return;
  auto toggle = [on](CastMemberButton* button) {
    if (!button) return;
    button->SetEnabled(on);
    button->AllowMouseMoves(on);
    button->AllowClicks(on);
    button->AllowInput(on);
  };
  toggle(_menuButton);
  for (const MapRoomExhibit& exhibit : _mapRoomExhibits) {
    for (CastMemberButton* form : exhibit.forms) toggle(form);
  }
}

CastMemberButton* JewelScript::GetMapRoomExhibit(int id) const {
  for (const MapRoomExhibit& exhibit : _mapRoomExhibits) {
    if (exhibit.id != id) continue;
    for (CastMemberButton* form : exhibit.forms) {
      if (form && form->IsVisible()) return form;
    }
  }
  return nullptr;
}
