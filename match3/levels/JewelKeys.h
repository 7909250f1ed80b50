// Key names of the level description, built from their format strings
// ("r%ditem%dtype", "level%d"); "%x" is a row index written as one
// lower-case hexadecimal digit.
#pragma once

#include <string>

namespace jewelkeys {

// One value a key's format takes: a number for "%d" and "%x", a text for
// "%ls".
struct KeyArg {
  long long number = 0;
  const wchar_t* text = nullptr;
};
inline KeyArg MakeKeyArg(int number) { return KeyArg{number, nullptr}; }
inline KeyArg MakeKeyArg(const wchar_t* text) { return KeyArg{0, text}; }

// Writes format into out with its "%d", "%x" and "%ls" replaced by args in
// turn, as swprintf would ("%%" is a "%"); a conversion with no value left
// writes nothing.  The readers build thousands of keys a file: this does
// what swprintf does for these three conversions, at a fraction of its
// cost.
void FormatKey(std::wstring& out, const wchar_t* format, const KeyArg* args, size_t count);

// The key into out, whose room is kept: a reader that looks many keys up
// in turn builds them all in one string.
template <typename... Args>
void KeyTo(std::wstring& out, const wchar_t* format, Args... args) {
  const KeyArg values[] = {MakeKeyArg(args)..., KeyArg{}};
  FormatKey(out, format, values, sizeof...(Args));
}

template <typename... Args>
std::wstring Key(const wchar_t* format, Args... args) {
  std::wstring out;
  KeyTo(out, format, args...);
  return out;
}

}  // namespace jewelkeys
