// Key names of the level description, built from their format strings
// ("r%ditem%dtype", "level%d"); "%x" is a row index written as one
// lower-case hexadecimal digit.
#pragma once

#include <cwchar>
#include <string>

namespace jewelkeys {

template <typename... Args>
std::wstring Key(const wchar_t* format, Args... args) {
  wchar_t buffer[96];
  const int n = std::swprintf(buffer, sizeof buffer / sizeof buffer[0], format, args...);
  return n < 0 ? std::wstring() : std::wstring(buffer, static_cast<size_t>(n));
}

}  // namespace jewelkeys
