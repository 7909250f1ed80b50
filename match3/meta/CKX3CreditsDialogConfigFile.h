// CKX3CreditsDialogConfigFile: the layout of the credits brochure, section
// "credits_dialog" of "cfg/KX3CustomDialogs.cfg".  Main thread only.
#pragma once

#include "match3/meta/CKX3BrochureDialogConfigFile.h"

class CKX3CreditsDialogConfigFile : public CKX3BrochureDialogConfigFile {
 public:
  CKX3CreditsDialogConfigFile() : CKX3BrochureDialogConfigFile(L"credits_dialog", L"CKX3CreditsDialogConfigFile") {}
};
