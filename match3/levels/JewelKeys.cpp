#include "match3/levels/JewelKeys.h"

#include <cwchar>

namespace jewelkeys {

namespace {

void AppendNumber(std::wstring& out, unsigned long long value, unsigned base) {
  wchar_t digits[24];
  size_t n = sizeof digits / sizeof digits[0];
  do {
    const unsigned digit = static_cast<unsigned>(value % base);
    digits[--n] = static_cast<wchar_t>(digit < 10 ? L'0' + digit : L'a' + (digit - 10));
    value /= base;
  } while (value != 0);
  out.append(digits + n, sizeof digits / sizeof digits[0] - n);
}

}  // namespace

void FormatKey(std::wstring& out, const wchar_t* format, const KeyArg* args, size_t count) {
  out.clear();
  size_t next = 0;
  // The text between conversions is copied a run at a time.
  for (const wchar_t* c = format;;) {
    const wchar_t* mark = std::wcschr(c, L'%');
    if (!mark) {
      out.append(c);
      return;
    }
    out.append(c, static_cast<size_t>(mark - c));
    const wchar_t kind = mark[1];
    c = mark + 2;
    if (kind == L'%') {
      out.push_back(L'%');
    } else if (kind == L'd' || kind == L'x') {
      if (next >= count) continue;
      const long long v = args[next++].number;
      if (kind == L'x') {
        // As swprintf's "%x" of an int: its bits read as unsigned.
        AppendNumber(out, static_cast<unsigned int>(v), 16);
      } else {
        if (v < 0) out.push_back(L'-');
        AppendNumber(out, v < 0 ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v), 10);
      }
    } else if (kind == L'l' && mark[2] == L's') {
      c = mark + 3;
      if (next >= count) continue;
      if (const wchar_t* text = args[next++].text) out.append(text);
    } else {
      // Not a conversion: the mark stays, and what follows it is text.
      out.push_back(L'%');
      c = mark + 1;
    }
  }
}

}  // namespace jewelkeys
