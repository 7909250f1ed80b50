// CKX3TournamentInfoDialog: the tournament information brochure of the museum's entryway: background
// "img_tournament_info_back", close button 1201, open state 80.  Main thread only.
#pragma once

#include <memory>

#include "match3/meta/CKX3TournamentInfoDialogConfigFile.h"
#include "match3/meta/CKX3BrochureDialog.h"

class CKX3TournamentInfoDialog : public CKX3BrochureDialog {
 public:
  static constexpr int kCloseButtonId = 1201;
  static constexpr int kOpenState = 80;
  static std::unique_ptr<CKX3BrochureDialogConfigFile> MakeLayout() {
    return std::make_unique<CKX3TournamentInfoDialogConfigFile>();
  }
  static constexpr Kind kKind{L"img_tournament_info_back", kCloseButtonId, kOpenState, &MakeLayout};

  // Builds the brochure in the script's current cast and opens it.
  explicit CKX3TournamentInfoDialog(MuseumHost* script) : CKX3BrochureDialog(script, kKind) {}
};
