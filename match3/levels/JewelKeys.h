// Key names of the level description, built from their format strings
// ("r%ditem%dtype", "level%d"); "%x" is a row index written as one
// lower-case hexadecimal digit.
#pragma once

#include <cwchar>
#include <string>

namespace jewelkeys {

// The key into out, whose room is kept: a reader that looks many keys up
// in turn builds them all in one string.
template <typename... Args>
void KeyTo(std::wstring& out, const wchar_t* format, Args... args) {
  wchar_t buffer[96];
  const int n = std::swprintf(buffer, sizeof buffer / sizeof buffer[0], format, args...);
  if (n < 0)
    out.clear();
  else
    out.assign(buffer, static_cast<size_t>(n));
}

template <typename... Args>
std::wstring Key(const wchar_t* format, Args... args) {
  std::wstring out;
  KeyTo(out, format, args...);
  return out;
}

}  // namespace jewelkeys
