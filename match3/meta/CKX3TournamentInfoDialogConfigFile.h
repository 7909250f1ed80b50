// CKX3TournamentInfoDialogConfigFile: the layout of the tournament information brochure, section
// "tournament_info_dialog" of "cfg/KX3CustomDialogs.cfg".  Main thread only.
#pragma once

#include "match3/meta/CKX3BrochureDialogConfigFile.h"

class CKX3TournamentInfoDialogConfigFile : public CKX3BrochureDialogConfigFile {
 public:
  CKX3TournamentInfoDialogConfigFile() : CKX3BrochureDialogConfigFile(L"tournament_info_dialog", L"CKX3TournamentInfoDialogConfigFile") {}
};
