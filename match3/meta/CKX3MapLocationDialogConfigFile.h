// CKX3MapLocationDialogConfigFile: the map location card's layout, section
// "enter_location_dialog" of "cfg/KX3CustomDialogs.cfg".  The specials
// hint keys are read with the rest but the card shows no hint.
// Main thread only.
#pragma once

#include <string>

#include "match3/meta/CKX3CustomDialogConfigFile.h"

class CKX3MapLocationDialogConfigFile : public CKX3CustomDialogConfigFile {
 public:
  CKX3MapLocationDialogConfigFile();

  Font* captionFont = nullptr;
  Color captionColor;
  std::wstring captionText;
  Font* nameFont = nullptr;
  Color nameColor;
  FrPoint namePos;
  Font* questFont = nullptr;
  Color questColor;
  std::wstring questTextSilver;
  std::wstring questTextGold;
  std::wstring questTextHidden;
  Font* descriptionFont = nullptr;
  Color descriptionColor;
  FrPoint descriptionPos;
  int descriptionWidth = 320;
  std::wstring descriptionLockedText;
  Font* statusFont = nullptr;
  Color statusColor;
  FrPoint statusPos;
  std::wstring statusLocked;
  std::wstring statusOpened;
  std::wstring statusCompleted;
  FrPoint picturePos;
  FrPoint postItPos;
  std::wstring enterButtonImg;
  FrPoint enterButtonPos;
  std::wstring cancelButtonImg;
  FrPoint cancelButtonPos;
  std::wstring okButtonImg;
  FrPoint okButtonPos;
  FrPoint boardPos;
  FrPoint gridOffset;
  FrPoint goalPos;
  FrPoint specialsHintPos;
  Font* specialsHintFont = nullptr;
  Color specialsHintColor;
  int specialsHintWidth = 150;
  std::wstring specialsHintText;
  FrPoint specialsHint2Pos;
  int specialsHint2Width = 150;
  std::wstring specialsHint2Text;
};
