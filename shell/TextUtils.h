// Text helpers of the main program: 8-bit <-> wide conversion, number
// formatting, and the parsers through which every numeric XML attribute and
// setting is read.
//
// Parser syntax: every "," counts as a blank; values are read in the "C"
// locale left to right; a value that cannot be read keeps its default, and
// once one fails every later one keeps its default too.
#pragma once

#include <string>
#include <vector>

#include "shell/Color.h"
#include "shell/Point.h"
#include "shell/Rect.h"

namespace ts {

// Wide text is UTF-32 in memory, 8-bit text is UTF-8.  A byte that does not
// start a valid UTF-8 sequence is taken as the code point of the same value,
// so no input byte is lost.  A code point that cannot be encoded (a surrogate
// or above U+10FFFF) is written as "?".
std::string ToNarrow(const std::wstring& text);
std::wstring ToWide(const std::string& text);
// The path with every '\' turned into '/' (data names use '\', this
// platform '/').
std::string ForwardSlashes(std::string path);
std::wstring ForwardSlashes(std::wstring path);
// A new array of wide characters, null-terminated; free it with delete[].
wchar_t* ToWideBuffer(const char* text);

std::wstring IntToString(int value);
// "r,g,b" in decimal; alpha is not written.
std::wstring ColorToString(const Color& color);

int ParseInt(const std::wstring& text);          // default 0
double ParseFloat(const std::wstring& text);     // default 0
Point ParsePoint(const std::wstring& text);      // x y, defaults 0
Rect ParseRect(const std::wstring& text);        // x y width height, defaults 0
// r g b a read as ints, low byte kept; defaults 0, 0, 0, 255.
Color ParseColor(const std::wstring& text);
// Hexadecimal pairs r, g, b, a from the first character on; each byte that
// the text is too short for is 255.
Color ParseHexColor(const std::wstring& text);
// '1'-'9', 'a'-'f', 'A'-'F' give their value; anything else gives 0.
int HexDigitValue(wchar_t c);
// A leading digit: the decimal value is not 0; otherwise "yes" or "true",
// ignoring case.
bool ParseBool(const std::wstring& text);

// Appends the runs between delimiter runs to `out`.  With keepDelimiters the
// delimiter run between two tokens is appended too; leading and trailing
// delimiters give nothing.
void Split(const std::wstring& text, std::vector<std::wstring>& out,
           const std::wstring& delimiters, bool keepDelimiters);
// Drops leading and trailing blanks, tabs and line feeds (not carriage
// returns).
std::wstring Trim(const std::wstring& text);

}  // namespace ts
