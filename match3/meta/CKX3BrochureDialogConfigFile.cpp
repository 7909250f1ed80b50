// A brochure's two layout keys.
#include "match3/meta/CKX3BrochureDialogConfigFile.h"

// Reads both values once, at construction, from the section handed to the base class; nothing is
// reread later.
CKX3BrochureDialogConfigFile::CKX3BrochureDialogConfigFile(const std::wstring& section, const std::wstring& typeLabel)
    : CKX3CustomDialogConfigFile(section, typeLabel) {
  closeButtonImg = Text(L"CloseButtonImg");
  closeButtonPos = Point(L"CloseButtonPos");
}
