#include "framework/core/MultiType.h"

#include <clocale>
#include <cstdlib>
#include <locale>
#include <sstream>
#include <string>

#include <locale.h>

namespace {

// Numbers are written and read in the "C" locale, whatever the process's.
std::wstring FormatNumber(double number) {
  std::wostringstream out;
  out.imbue(std::locale::classic());
  out << number;  // the general notation with six significant digits
  return out.str();
}

locale_t CLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return c;
}

}  // namespace

MultiType::MultiType(double number) : _text(FormatNumber(number)) {}

MultiType& MultiType::operator=(const std::wstring& text) {
  _text = text;
  return *this;
}

MultiType& MultiType::operator=(double number) {
  _text = FormatNumber(number);
  return *this;
}

MultiType::operator double() const {
  // The text as bytes up to its first character outside 7-bit ASCII: such a
  // character never belongs to a number (its low byte might look like a
  // digit).  Then read as atof reads: leading blanks, the longest number.
  std::string bytes;
  bytes.reserve(_text.size());
  for (wchar_t c : _text) {
    if (c <= 0 || static_cast<unsigned long>(c) > 0x7F) break;
    bytes.push_back(static_cast<char>(c));
  }
  const locale_t c = CLocale();
  return c ? strtod_l(bytes.c_str(), nullptr, c) : std::strtod(bytes.c_str(), nullptr);
}
