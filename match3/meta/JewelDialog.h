// JewelDialog: the jewel collection's pages.  Every jewel of the contents
// file (section "jewels", key "jewelcount"; sections "jewel_%d") has two
// pages: the owned jewel's ("title", "text", "image") and the one of a
// jewel not yet earned ("title_s", "text_s", "image_s").  The jewel
// exhibits have the button ids 121 upwards in jewel order.  A title style
// of justification 2 is centred on the dialog, and the page text sits
// halfway between the picture and the buttons.  Main thread only.
#pragma once

#include <string>

#include "match3/meta/MetaNumbers.h"
#include "match3/meta/PagedCollectionDialog.h"

class JewelDialog : public PagedCollectionDialog {
 public:
  static constexpr int kFirstJewelButtonId = MetaButton::kFirstJewel;

  JewelDialog(CollectionHost* owner, Framework* application, Cast* cast, ConfigFile* layout, std::wstring background);
  ~JewelDialog() override;

  static const Kind& JewelKind();

 protected:
  // The owned page when the profile holds the jewel of the item's "type".
  int VariantOf(ConfigFile* contents, int item) override;
};
