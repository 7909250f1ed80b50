// CKX3SignInDialogConfigFile: the sign-in book's layout, section
// "sign-in_dialog" of "cfg/KX3CustomDialogs.cfg".  Main thread only.
#pragma once

#include <string>

#include "match3/meta/CKX3CustomDialogConfigFile.h"

class CKX3SignInDialogConfigFile : public CKX3CustomDialogConfigFile {
 public:
  CKX3SignInDialogConfigFile();

  Font* playersListFont = nullptr;
  Color playersListColor;
  FrPoint playersListPos;
  int playersListItemsLimit = 5;
  Dimension playersListItemDim;
  std::wstring okButtonImg;
  FrPoint okButtonPos;
  std::wstring cancelButtonImg;
  FrPoint cancelButtonPos;
  std::wstring deleteButtonImg;
  FrPoint deleteButtonPos;
  FrPoint newPlayerInputPos;
  std::wstring checkmarkImg;
  int checkmarkGuestListX = 0;
  int checkmarkNewGuestX = 0;
  FrPoint nameRequiredPos;
  std::wstring nameRequiredCaption;
  std::wstring nameRequiredText;
  FrPoint nameInUsePos;
  std::wstring nameInUseCaption;
  std::wstring nameInUseText;
  FrPoint deletePlayerPos;  // read; the delete question is shown at the default place
  std::wstring deletePlayerCaption;
  std::wstring deletePlayerText;
  FrPoint deleteLastPlayerPos;
  std::wstring deleteLastPlayerCaption;
  std::wstring deleteLastPlayerText;
};
