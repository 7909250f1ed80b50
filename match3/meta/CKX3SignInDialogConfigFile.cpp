// The sign-in book's layout keys, in the order they are read.
#include "match3/meta/CKX3SignInDialogConfigFile.h"

// Fills the sign-in book's layout once, at construction: the base class is given the section name,
// and each member is then read by its key through a typed reader such as Text, Point or Int. Keys
// and member names differ in places, so a rename on one side does not carry over to the other.
CKX3SignInDialogConfigFile::CKX3SignInDialogConfigFile()
    : CKX3CustomDialogConfigFile(L"sign-in_dialog", L"CKX3SignInDialogConfigFile") {
  playersListFont = FontOf(L"PlayersListFont");
  playersListColor = Colour(L"PlayersListColor");
  playersListPos = Point(L"PlayersListPos");
  // The 5 repeats the member's initial value in the header, so change both together.
  playersListItemsLimit = Int(L"PlayersListItemsLimit", 5);
  playersListItemDim = Dim(L"PlayersListItemDim");
  okButtonImg = Text(L"OkButtonImg");
  okButtonPos = Point(L"OkButtonPos");
  cancelButtonImg = Text(L"CancelButtonImg");
  cancelButtonPos = Point(L"CancelButtonPos");
  deleteButtonImg = Text(L"DeleteButtonImg");
  deleteButtonPos = Point(L"DeleteButtonPos");
  newPlayerInputPos = Point(L"NewPlayerInputPos");
  checkmarkImg = Text(L"CurrentGuestCheckmarkImg");
  // Two x values serve one checkmark image, one for the guest list and one for the new guest; no y
  // is read for either.
  checkmarkGuestListX = Int(L"CurrentGuestCheckmarkGuestListX", 0);
  checkmarkNewGuestX = Int(L"CurrentGuestCheckmarkNewGuestX", 0);
  nameRequiredPos = Point(L"MessageBoxNameRequiredPos");
  nameRequiredCaption = Text(L"MessageBoxNameRequiredCaption");
  nameRequiredText = Text(L"MessageBoxNameRequiredText");
  nameInUsePos = Point(L"MessageBoxNameInUsePos");
  nameInUseCaption = Text(L"MessageBoxNameInUseCaption");
  nameInUseText = Text(L"MessageBoxNameInUseText");
  deletePlayerPos = Point(L"MessageBoxDeletePlayerPos");
  deletePlayerCaption = Text(L"MessageBoxDeletePlayerCaption");
  deletePlayerText = Text(L"MessageBoxDeletePlayerText");
  deleteLastPlayerPos = Point(L"MessageBoxDeleteLastPlayerPos");
  deleteLastPlayerCaption = Text(L"MessageBoxDeleteLastPlayerCaption");
  deleteLastPlayerText = Text(L"MessageBoxDeleteLastPlayerText");
}
