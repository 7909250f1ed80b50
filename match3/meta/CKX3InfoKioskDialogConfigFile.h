// CKX3InfoKioskDialogConfigFile: the layout of the information kiosk's brochure, section
// "info_kiosk_dialog" of "cfg/KX3CustomDialogs.cfg".  Main thread only.
#pragma once

#include "match3/meta/CKX3BrochureDialogConfigFile.h"

class CKX3InfoKioskDialogConfigFile : public CKX3BrochureDialogConfigFile {
 public:
  CKX3InfoKioskDialogConfigFile() : CKX3BrochureDialogConfigFile(L"info_kiosk_dialog", L"CKX3InfoKioskDialogConfigFile") {}
};
