// CKX3JewelBasicPlayDialog: the basic play brochure of the museum's entryway: background
// "img_jewel_basic_play_back", close button 1101, open state 70.  Main thread only.
#pragma once

#include <memory>

#include "match3/meta/CKX3JewelBasicPlayDialogConfigFile.h"
#include "match3/meta/CKX3BrochureDialog.h"

class CKX3JewelBasicPlayDialog : public CKX3BrochureDialog {
 public:
  static constexpr int kCloseButtonId = 1101;
  static constexpr int kOpenState = 70;
  static std::unique_ptr<CKX3BrochureDialogConfigFile> MakeLayout() {
    return std::make_unique<CKX3JewelBasicPlayDialogConfigFile>();
  }
  static constexpr Kind kKind{L"img_jewel_basic_play_back", kCloseButtonId, kOpenState, &MakeLayout};

  // Builds the brochure in the script's current cast and opens it.
  explicit CKX3JewelBasicPlayDialog(MuseumHost* script) : CKX3BrochureDialog(script, kKind) {}
};
