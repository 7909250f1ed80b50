// The artifact collection: its pages and the levels that pick them.
#include "match3/meta/ArtifactDialog.h"

#include <memory>

#include "framework/scene/AnimationManager.h"
#include "match3/meta/ArtifactDialogScript.h"
#include "match3/meta/CollectionHost.h"

const PagedCollectionDialog::Kind& ArtifactDialog::ArtifactKind() {
  static const Kind kind{L"artifacts", L"artifactcount", L"artifact_%d", kLevels, {L"_q", L"_s", L""}, {2, 1, 0},
                         L"NoDefault", kFirstArtifactButtonId, false, true};
  return kind;
}

ArtifactDialog::ArtifactDialog(CollectionHost* owner, Framework* application, Cast* cast, ConfigFile* layout,
                               std::wstring background)
    : PagedCollectionDialog(ArtifactKind(), owner, application, cast, layout, background) {
  AnimationManager* scene = GetSecondaryAnim();
  InstallScript(std::make_unique<ArtifactDialogScript>(this, scene ? scene->GetGameTime() : nullptr));
  ReadStyles();
}

ArtifactDialog::~ArtifactDialog() = default;

int ArtifactDialog::VariantOf(ConfigFile* contents, int item) {
  const int type = ReadInt(contents, ItemSection(item), L"type", L"NoDefault");
  // The level is the page variant; one the profile should not hold reads
  // as 0 where the pages are picked.
  return _owner ? _owner->GetArtifactAwarded(type) : 0;
}
