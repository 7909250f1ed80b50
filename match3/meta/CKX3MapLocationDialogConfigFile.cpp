// The map location card's layout keys, in the order they are read.
#include "match3/meta/CKX3MapLocationDialogConfigFile.h"

// Fills the map location card's layout in one pass: the base class is constructed first with the
// section name, then each assignment looks up one key through a base helper and keeps the result
// in a public field. The fields are the class's whole interface, and nothing here reads a key a
// second time, so they hold what the layout gave at construction.
CKX3MapLocationDialogConfigFile::CKX3MapLocationDialogConfigFile()
    : CKX3CustomDialogConfigFile(L"enter_location_dialog", L"CKX3MapLocationDialogConfigFile") {
  captionFont = FontOf(L"LocationNameCaptionFont");
  captionColor = Colour(L"LocationNameCaptionColor");
  captionText = Text(L"LocationNameCaptionText");
  nameFont = FontOf(L"LocationNameFont");
  nameColor = Colour(L"LocationNameColor");
  namePos = Point(L"LocationNamePos");
  questFont = FontOf(L"LocationQuestFont");
  questColor = Colour(L"LocationQuestColor");
  // The three quest captions share questFont and questColor; only the text differs by kind of
  // quest.
  questTextSilver = Text(L"LocationQuestTextSilverQuest");
  questTextGold = Text(L"LocationQuestTextGoldQuest");
  questTextHidden = Text(L"LocationQuestTextHiddenQuest");
  descriptionFont = FontOf(L"LocationDescriptionFont");
  descriptionColor = Colour(L"LocationDescriptionColor");
  descriptionPos = Point(L"LocationDescriptionPos");
  // The 320 passed with the key matches the field's initialiser in the header, so change the two
  // together.
  descriptionWidth = Int(L"LocationDescriptionWidth", 320);
  descriptionLockedText = Text(L"LocationDescriptionLockedText");
  statusFont = FontOf(L"LocationStatusFont");
  statusColor = Colour(L"LocationStatusColor");
  statusPos = Point(L"LocationStatusPos");
  statusLocked = Text(L"LocationStatusTextLocked");
  statusOpened = Text(L"LocationStatusTextOpened");
  statusCompleted = Text(L"LocationStatusTextCompleted");
  picturePos = Point(L"LocationPicturePos");
  postItPos = Point(L"LocationPostItPos");
  enterButtonImg = Text(L"EnterButtonImg");
  enterButtonPos = Point(L"EnterButtonPos");
  cancelButtonImg = Text(L"CancelButtonImg");
  cancelButtonPos = Point(L"CancelButtonPos");
  okButtonImg = Text(L"OkButtonImg");
  okButtonPos = Point(L"OkButtonPos");
  boardPos = Point(L"BoardPos");
  gridOffset = Point(L"GridOffset");
  goalPos = Point(L"GoalPos");
  specialsHintPos = Point(L"SpecialsHintPos");
  specialsHintFont = FontOf(L"SpecialsHintTextFont");
  specialsHintColor = Colour(L"SpecialsHintTextColor");
  // Both hint widths pass 150, again the same number as their initialisers in the header.
  specialsHintWidth = Int(L"SpecialsHintTextWidth", 150);
  specialsHintText = Text(L"SpecialsHintText");
  specialsHint2Pos = Point(L"SpecialsHint2Pos");
  specialsHint2Width = Int(L"SpecialsHintText2Width", 150);
  specialsHint2Text = Text(L"SpecialsHint2Text");
}
