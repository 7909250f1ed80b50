// CKX3TournamentRegistrationDialogConfigFile: the tournament registration's
// layout, section "tournament_registration_dialog" of
// "cfg/KX3CustomDialogs.cfg": the name and location inputs, the rules
// check box, the three error texts and where they show, and the buttons.
// Main thread only.
#pragma once

#include <string>

#include "match3/meta/CKX3CustomDialogConfigFile.h"

class CKX3TournamentRegistrationDialogConfigFile : public CKX3CustomDialogConfigFile {
 public:
  CKX3TournamentRegistrationDialogConfigFile();

  FrPoint playerNameInputPos;
  int playerNameInputWidth = 245;
  Font* playerNameInputFont = nullptr;
  Color playerNameInputColor;
  FrPoint playerLocationInputPos;
  int playerLocationInputWidth = 245;
  Font* playerLocationInputFont = nullptr;
  Color playerLocationInputColor;
  std::wstring rulesAgreementImg;
  FrPoint rulesAgreementPos;
  std::wstring errorEmptyName;
  std::wstring errorEmptyLocation;
  std::wstring errorNeedAgreeRules;
  int errorOffsetY = 500;
  Font* errorFont = nullptr;
  Color errorColor;
  std::wstring acceptButtonImg;
  std::wstring cancelButtonImg;
  FrPoint acceptButtonPos;
  FrPoint cancelButtonPos;
};
