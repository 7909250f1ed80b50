// The tournament registration's layout keys.
#include "match3/meta/CKX3TournamentRegistrationDialogConfigFile.h"

// The base constructor gets the section name before the body reads its first key. The body then
// assigns every field, so the header's initialisers last only until then.
CKX3TournamentRegistrationDialogConfigFile::CKX3TournamentRegistrationDialogConfigFile()
    : CKX3CustomDialogConfigFile(L"tournament_registration_dialog", L"CKX3TournamentRegistrationDialogConfigFile") {
  playerNameInputPos = Point(L"PlayerNameInputPos");
  // The 245 repeats the field's initialiser in the header, as do the 245 for the location and the
  // 500 below; change each pair together.
  playerNameInputWidth = Int(L"PlayerNameInputWidth", 245);
  playerNameInputFont = FontOf(L"PlayerNameInputFont");
  playerNameInputColor = Colour(L"PlayerNameInputColor");
  playerLocationInputPos = Point(L"PlayerLocationInputPos");
  playerLocationInputWidth = Int(L"PlayerLocationInputWidth", 245);
  playerLocationInputFont = FontOf(L"PlayerLocationInputFont");
  playerLocationInputColor = Colour(L"PlayerLocationInputColor");
  rulesAgreementImg = Text(L"RulesAgreementImg");
  rulesAgreementPos = Point(L"RulesAgreementPos");
  // These keys are spelled differently from their fields, so renaming a field must leave the key
  // string alone.
  errorEmptyName = Text(L"ErrorDescriptionTextEmptyNameField");
  errorEmptyLocation = Text(L"ErrorDescriptionTextEmptyLocationField");
  errorNeedAgreeRules = Text(L"ErrorDescriptionTextNeedAgreeRulesField");
  // Only a vertical offset is read for the error text; there is no key for a horizontal one.
  errorOffsetY = Int(L"ErrorDescriptionOffsetY", 500);
  errorFont = FontOf(L"ErrorDescriptionFont");
  errorColor = Colour(L"ErrorDescriptionColor");
  acceptButtonImg = Text(L"AcceptButtonImg");
  cancelButtonImg = Text(L"CancelButtonImg");
  acceptButtonPos = Point(L"AcceptButtonPos");
  cancelButtonPos = Point(L"CancelButtonPos");
}
