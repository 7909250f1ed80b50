// CKX3CreditsDialog: the credits brochure of the museum's entryway: background
// "img_credits_back", close button 801, open state 40.  Main thread only.
#pragma once

#include <memory>

#include "match3/meta/CKX3CreditsDialogConfigFile.h"
#include "match3/meta/CKX3BrochureDialog.h"

class CKX3CreditsDialog : public CKX3BrochureDialog {
 public:
  static constexpr int kCloseButtonId = 801;
  static constexpr int kOpenState = 40;
  static std::unique_ptr<CKX3BrochureDialogConfigFile> MakeLayout() {
    return std::make_unique<CKX3CreditsDialogConfigFile>();
  }
  static constexpr Kind kKind{L"img_credits_back", kCloseButtonId, kOpenState, &MakeLayout};

  // Builds the brochure in the script's current cast and opens it.
  explicit CKX3CreditsDialog(MuseumHost* script) : CKX3BrochureDialog(script, kKind) {}
};
