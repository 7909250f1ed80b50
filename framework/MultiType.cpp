/*
 * Keeps a value as text and converts it to or from a number on demand.
 */
#include "framework/MultiType.h"

#include <cstdlib>
#include <cwchar>

#include "framework/Debug.h"

static std::wstring FormatNumber(double number) {
  wchar_t text[64];
  // %g keeps six significant digits, so 1234567 is stored as "1.23457e+06" and reads back as
  // 1234570.
  int n = std::swprintf(text, 64, L"%g", number);
  return n > 0 ? std::wstring(text, static_cast<size_t>(n)) : std::wstring(L"0");
}

MultiType::MultiType(double number) : _text(FormatNumber(number)) {}

MultiType& MultiType::operator=(const std::wstring& text) {
  _text = text;
  return *this;
}

MultiType& MultiType::operator=(double number) {
  _text = FormatNumber(number);
  return *this;
}

// atof reads a leading number and ignores the rest: "12abc" gives 12, and text without a number
// gives 0.
MultiType::operator double() const { return std::atof(Debug::WS2S(_text).c_str()); }
