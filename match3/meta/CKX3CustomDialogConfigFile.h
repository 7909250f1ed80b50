// CKX3CustomDialogConfigFile: the layout of one of the museum's hand-built
// dialogs, read from its own section of "cfg/KX3CustomDialogs.cfg".  Each
// dialog's layout derives from it and reads its keys in its constructor,
// each with a default: texts "", points and dimensions (0, 0), colours
// opaque black, numbers read as doubles and truncated toward zero.  A font
// key is resolved at once among the registered fonts; the fonts it got are
// released with the layout (SafeFontDelete keeps the shared ones).
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "framework/core/Color.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/Dimension.h"
#include "framework/core/FrPoint.h"

class Font;

class CKX3CustomDialogConfigFile : public ConfigFile {
 public:
  static constexpr const wchar_t* kFileName = L"cfg/KX3CustomDialogs.cfg";

  CKX3CustomDialogConfigFile(const std::wstring& section, const std::wstring& typeLabel);
  ~CKX3CustomDialogConfigFile() override;

  const std::wstring& GetSection() const { return _section; }

 protected:
  std::wstring Text(const wchar_t* key);
  int Int(const wchar_t* key, int def);
  FrPoint Point(const wchar_t* key);
  Dimension Dim(const wchar_t* key);
  Color Colour(const wchar_t* key);
  // The registered font the key names, or null; released with the layout.
  Font* FontOf(const wchar_t* key);

 private:
  std::wstring _section;
  std::vector<Font*> _fonts;
};
