// The museum dialogs' layout reading.
#include "match3/meta/CKX3CustomDialogConfigFile.h"

#include <cmath>

CKX3CustomDialogConfigFile::CKX3CustomDialogConfigFile(const std::wstring& section, const std::wstring& typeLabel)
    : ConfigFile(kFileName, nullptr, false, false, false, false, false), _section(section) {
  SetName(typeLabel);
  _kind = typeLabel;
}

// Each successful FontOf call is matched by one SafeFontDelete here, so a font named by two keys
// is listed and released twice.
CKX3CustomDialogConfigFile::~CKX3CustomDialogConfigFile() {
  for (Font* font : _fonts) ConfigFile::SafeFontDelete(font);
}

std::wstring CKX3CustomDialogConfigFile::Text(const wchar_t* key) {
  return static_cast<std::wstring>(Value(_section, key, L""));
}

int CKX3CustomDialogConfigFile::Int(const wchar_t* key, int def) {
  // The default passes through the same conversion as a stored value. NaN fails both comparisons
  // below and so yields the default, while 7.9 gives 7 and -7.9 gives -7.
  const double v = static_cast<double>(Value(_section, key, static_cast<double>(def)));
  // A value outside the integers (or not a number) gives the default.
  if (!(v > -2147483649.0 && v < 2147483648.0)) return def;
  return static_cast<int>(std::trunc(v));
}

FrPoint CKX3CustomDialogConfigFile::Point(const wchar_t* key) { return ValueAsPoint(_section, key, FrPoint(0, 0)); }

Dimension CKX3CustomDialogConfigFile::Dim(const wchar_t* key) {
  return ValueAsDimension(_section, key, Dimension(0, 0));
}

Color CKX3CustomDialogConfigFile::Colour(const wchar_t* key) {
  return ValueAsColor(_section, key, Color(0, 0, 0, 255));
}

// An empty or missing name skips the lookup and gives null, so layouts can hold null fonts and
// their users must allow for them.
Font* CKX3CustomDialogConfigFile::FontOf(const wchar_t* key) {
  const std::wstring name = Text(key);
  Font* font = name.empty() ? nullptr : ConfigFile::GetRegisteredFont(name);
  if (font) _fonts.push_back(font);
  return font;
}
