// CKX3InfoKioskDialog: the information kiosk's brochure of the museum's entryway: background
// "img_kiosk_back", close button 701, open state 30.  Main thread only.
#pragma once

#include <memory>

#include "match3/meta/CKX3InfoKioskDialogConfigFile.h"
#include "match3/meta/CKX3BrochureDialog.h"

class CKX3InfoKioskDialog : public CKX3BrochureDialog {
 public:
  static constexpr int kCloseButtonId = 701;
  static constexpr int kOpenState = 30;
  static std::unique_ptr<CKX3BrochureDialogConfigFile> MakeLayout() {
    return std::make_unique<CKX3InfoKioskDialogConfigFile>();
  }
  static constexpr Kind kKind{L"img_kiosk_back", kCloseButtonId, kOpenState, &MakeLayout};

  // Builds the brochure in the script's current cast and opens it.
  explicit CKX3InfoKioskDialog(MuseumHost* script) : CKX3BrochureDialog(script, kKind) {}
};
