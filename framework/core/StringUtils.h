// String utilities of the plug-in engine over wide strings: tokenising,
// word wrapping in pixels, case, trimming, URL encoding and decoding,
// number formatting and splitting.  Pure functions, safe on any thread.
#pragma once

#include <functional>
#include <locale>
#include <string>
#include <type_traits>
#include <vector>

class StringUtils {
 public:
  // Appends the runs of non-delimiter characters; with keepDelimiters also
  // the runs of delimiters between two tokens (never at the start or end).
  static void Tokenize(const std::wstring& text, std::vector<std::wstring>& out,
                       const std::wstring& delimiters, bool keepDelimiters);

  // Pixel width of a text in some font.
  using Measure = std::function<int(const std::wstring&)>;
  // Appends the text broken at blanks and "-" into lines narrower than
  // `width` pixels; a word wider than the width is cut (at least one
  // character per line, so the wrap always ends).
  static void WordWrap(const std::wstring& text, std::vector<std::wstring>& lines, int width,
                       const Measure& measure);
  // The same with a font's TextDim (anything with TextDim(text).w).
  template <class FontT>
    requires std::is_class_v<FontT>
  static void WordWrap(const std::wstring& text, std::vector<std::wstring>& lines, int width, FontT* font) {
    if (!font) return;
    WordWrap(text, lines, width, [font](const std::wstring& t) { return font->TextDim(t).w; });
  }

  static void ToUpper(std::wstring& s);
  static void ToLower(std::wstring& s);
  // Without leading and trailing blanks and tabs.
  static std::wstring Trim(const std::wstring& s);
  // Percent-encodes the URL special characters, codes below 33 and above 122
  // (upper-case hexadecimal, at least two digits).
  static std::wstring URLEncode(const std::wstring& s);
  // "+" becomes a blank, "%xy" the byte 16*x+y (a non-digit counts as 0).
  static std::string URLDecode(const std::string& s);
  // Decimal with the thousands separator of the locale's wide numpunct.
  static std::wstring FormatNum(int n, const std::locale& loc);
  // Appends the parts between non-overlapping occurrences of `separator`
  // and returns their number; with keepSeparator every part after the first
  // begins with its separator.  An empty separator never matches.
  static int SplitString(const std::wstring& text, const std::wstring& separator,
                         std::vector<std::wstring>& out, bool keepSeparator);

  // The characters URLEncode always encodes.
  static const std::wstring& UrlSpecialCharacters();
};
