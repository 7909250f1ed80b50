// CKX3BrochureDialogConfigFile: the layout of a museum brochure, one
// section of "cfg/KX3CustomDialogs.cfg" per brochure: the close button's
// image ("CloseButtonImg", "" without it) and its place in the brochure
// ("CloseButtonPos", (0, 0) without it).  A brochure holds no fonts.
// Each brochure has its own layout class naming its section.
// Main thread only.
#pragma once

#include <string>

#include "framework/core/FrPoint.h"
#include "match3/meta/CKX3CustomDialogConfigFile.h"

class CKX3BrochureDialogConfigFile : public CKX3CustomDialogConfigFile {
 public:
  CKX3BrochureDialogConfigFile(const std::wstring& section, const std::wstring& typeLabel);

  std::wstring closeButtonImg;
  FrPoint closeButtonPos;
};
