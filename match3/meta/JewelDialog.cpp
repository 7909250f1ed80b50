// The jewel collection: its pages and what picks them.
#include "match3/meta/JewelDialog.h"

#include <memory>

#include "framework/scene/AnimationManager.h"
#include "match3/meta/CollectionHost.h"

const PagedCollectionDialog::Kind& JewelDialog::JewelKind() {
  static const Kind kind{L"jewels", L"jewelcount", L"jewel_%d", 2, {L"", L"_s", L""}, {0, 1, 0}, L"",
                         kFirstJewelButtonId, true, false};
  return kind;
}

JewelDialog::JewelDialog(CollectionHost* owner, Framework* application, Cast* cast, ConfigFile* layout,
                         std::wstring background)
    : PagedCollectionDialog(JewelKind(), owner, application, cast, layout, background) {
  SetAlpha(255);
  // With no secondary scene the script gets a null clock instead of the scene's game time.
  AnimationManager* scene = GetSecondaryAnim();
  InstallScript(std::make_unique<JewelDialogScript>(this, scene ? scene->GetGameTime() : nullptr));
  ReadStyles();
}

JewelDialog::~JewelDialog() = default;

int JewelDialog::VariantOf(ConfigFile* contents, int item) {
  const int type = ReadInt(contents, ItemSection(item), L"type", L"NoDefault");
  // A missing owner counts as not awarded, so the item shows variant 1, the page with the "_s"
  // texts and picture. With an owner, an awarded type gives 0 and the plain keys.
  return _owner && _owner->GetJewelAwarded(type) ? 0 : 1;
}
