// CKX3JewelBasicPlayDialogConfigFile: the layout of the basic play brochure, section
// "jewel_basic_play_dialog" of "cfg/KX3CustomDialogs.cfg".  Main thread only.
#pragma once

#include "match3/meta/CKX3BrochureDialogConfigFile.h"

class CKX3JewelBasicPlayDialogConfigFile : public CKX3BrochureDialogConfigFile {
 public:
  CKX3JewelBasicPlayDialogConfigFile() : CKX3BrochureDialogConfigFile(L"jewel_basic_play_dialog", L"CKX3JewelBasicPlayDialogConfigFile") {}
};
