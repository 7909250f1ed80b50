/*
 * Checks the text helpers against small tables of input and exact output: splitting, wrapping,
 * trimming, case, URL coding and number grouping. The splitting and wrapping helpers fill a list
 * that the caller passes in. Wrapping gets its widths from a function or a font object, so simple
 * fakes make each line break easy to work out by hand. The header is included first and so has to
 * bring in the string and vector types by itself.
 */
#include "framework/core/StringUtils.h"

#include <gtest/gtest.h>

#include <locale>

namespace {

using Strings = std::vector<std::wstring>;

// A run of delimiters forms one token, kept or dropped by the flag, while runs at either end
// vanish: "  a  b " gives "a", two spaces and "b".
TEST(StringUtils, Tokenize) {
  struct {
    std::wstring text, delimiters;
    bool keep;
    Strings expected;
  } cases[] = {
      {L"  a  b ", L" ", true, {L"a", L"  ", L"b"}},
      {L"  a  b ", L" ", false, {L"a", L"b"}},
      {L"a-b c", L" -", true, {L"a", L"-", L"b", L" ", L"c"}},
      {L"", L" ", true, {}},
      {L"   ", L" ", true, {}},
      {L"word", L" ", true, {L"word"}},
      {L"x,,y;z", L",;", false, {L"x", L"y", L"z"}},
  };
  for (auto& c : cases) {
    // Starts with an entry to show that tokens are appended and the list is not cleared.
    Strings out = {L"kept"};
    StringUtils::Tokenize(c.text, out, c.delimiters, c.keep);
    Strings expected = {L"kept"};
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    EXPECT_EQ(out, expected) << "text [" << std::string(c.text.begin(), c.text.end()) << "]";
  }
}

// Every character is 10 pixels wide.
int TenPerChar(const std::wstring& s) { return static_cast<int>(s.size()) * 10; }

// Words and separators are measured one by one. At width 50, "aa " takes 30 and "bb" would bring
// it to exactly 50, so the line breaks; at 61, "aa bb " takes 60 and stays whole. Pieces of a cut
// word may fill the width exactly, as "abc" does at 30.
TEST(StringUtils, WordWrap) {
  struct {
    std::wstring text;
    int width;
    Strings expected;
  } cases[] = {
      // the sum of token widths must stay below the width
      {L"aa bb cc", 50, {L"aa ", L"bb ", L"cc"}},
      {L"aa bb cc", 61, {L"aa bb ", L"cc"}},
      // a lone separator that does not fit is dropped
      {L"aa bb cc", 60, {L"aa bb", L"cc"}},
      {L"abcde fg", 51, {L"abcde", L"fg"}},
      // a word exactly as wide as the width does not fit an empty line
      {L"abcde fg", 50, {L"", L"abcde", L"fg"}},
      {L"well-known", 60, {L"well-", L"known"}},
      // a word wider than the width is cut; the first line is empty
      {L"abcdefghij", 30, {L"", L"abc", L"def", L"ghi", L"j"}},
      {L"", 50, {}},
  };
  for (auto& c : cases) {
    Strings lines;
    StringUtils::WordWrap(c.text, lines, c.width, TenPerChar);
    EXPECT_EQ(lines, c.expected) << "width " << c.width;
  }
}

TEST(StringUtils, WordWrapAlwaysEndsAndKeepsEveryCharacter) {
  const std::wstring word = L"unbreakable";
  // Widths below 10 cannot hold even one character, so a line must still take at least one or the
  // loop would not end.
  for (int width : {-5, 0, 1, 9, 10, 25}) {
    Strings lines;
    StringUtils::WordWrap(word, lines, width, TenPerChar);
    std::wstring joined;
    for (auto& l : lines) joined += l;
    EXPECT_EQ(joined, word) << "width " << width;
    // At worst one character per line plus the empty first line: 12 lines for 11 letters.
    EXPECT_LE(lines.size(), word.size() + 1);
  }
}

struct FakeFont {
  struct Size {
    int w, h;
  };
  Size TextDim(const std::wstring& s) const { return {static_cast<int>(s.size()) * 5, 12}; }
};

TEST(StringUtils, WordWrapMeasuresWithAFont) {
  FakeFont font;
  Strings lines;
  // "ab " measures 15, below 16; "cd" would make it 25 and so moves to the next line.
  StringUtils::WordWrap(L"ab cd", lines, 16, &font);
  EXPECT_EQ(lines, (Strings{L"ab ", L"cd"}));
}

TEST(StringUtils, TrimAndCase) {
  EXPECT_EQ(StringUtils::Trim(L" \t a b \t "), L"a b");
  // Spaces and tabs are trimmed, line breaks are not.
  EXPECT_EQ(StringUtils::Trim(L"\nx\n"), L"\nx\n");
  EXPECT_EQ(StringUtils::Trim(L" \t \t"), L"");
  EXPECT_EQ(StringUtils::Trim(L""), L"");
  std::wstring s = L"MiXeD 12!";
  StringUtils::ToUpper(s);
  EXPECT_EQ(s, L"MIXED 12!");
  StringUtils::ToLower(s);
  EXPECT_EQ(s, L"mixed 12!");
}

// Codes are written with at least two hex digits, so 1 becomes %01, but a larger code keeps all of
// its digits: U+0101 becomes %101, which the two-digit decoder cannot turn back.
TEST(StringUtils, UrlEncoding) {
  struct {
    std::wstring in, out;
  } cases[] = {
      {L"a b&c", L"a%20b%26c"},
      {L"\u00e9", L"%E9"},
      {L"\u0101", L"%101"},
      {L"AZaz09'()*-._", L"AZaz09'()*-._"},
      {L"{|}~", L"%7B%7C%7D%7E"},
      {L"\"<>%\\^[]`+$,@:;/!#?=&", L"%22%3C%3E%25%5C%5E%5B%5D%60%2B%24%2C%40%3A%3B%2F%21%23%3F%3D%26"},
      {std::wstring(1, L'\x01'), L"%01"},
  };
  for (auto& c : cases) EXPECT_EQ(StringUtils::URLEncode(c.in), c.out);
}

// A missing or invalid hex digit counts as 0: "%4" gives 0x40 and "%" a zero byte. In "%zz1" both
// letters are used up and the 1 remains.
TEST(StringUtils, UrlDecoding) {
  EXPECT_EQ(StringUtils::URLDecode("a+b%41%4a%4A"), "a bAJJ");
  EXPECT_EQ(StringUtils::URLDecode("x%4"), std::string("x\x40"));
  EXPECT_EQ(StringUtils::URLDecode("%"), std::string(1, '\0'));
  // The literal is split so that the 1 does not join the octal escape, and the length is given
  // because the zero byte would end the string.
  EXPECT_EQ(StringUtils::URLDecode("%zz1"), std::string("\0" "1", 2));
}

TEST(StringUtils, UrlRoundTripOfBytes) {
  std::wstring all;
  for (int c = 1; c < 256; ++c) all += static_cast<wchar_t>(c);
  std::wstring encoded = StringUtils::URLEncode(all);
  std::string narrow(encoded.begin(), encoded.end());
  std::string decoded = StringUtils::URLDecode(narrow);
  ASSERT_EQ(decoded.size(), all.size());
  // Plain char may be signed, so without the cast bytes from 128 up could compare as negative
  // numbers.
  for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(static_cast<unsigned char>(decoded[i]), all[i]) << i;
}

// Replaces just the separator; the inherited grouping is empty, so the groups of three cannot come
// from the locale.
struct Dots : std::numpunct<wchar_t> {
  wchar_t do_thousands_sep() const override { return L'.'; }
};

TEST(StringUtils, FormatNum) {
  std::locale comma = std::locale::classic();
  // The locale owns the facet and deletes it, so no delete is needed here.
  std::locale dots(std::locale::classic(), new Dots);
  EXPECT_EQ(StringUtils::FormatNum(1234567, comma), L"1,234,567");
  EXPECT_EQ(StringUtils::FormatNum(-5, comma), L"-5");
  EXPECT_EQ(StringUtils::FormatNum(1000, dots), L"1.000");
  EXPECT_EQ(StringUtils::FormatNum(1001005, dots), L"1.001.005");
  EXPECT_EQ(StringUtils::FormatNum(999, dots), L"999");
  EXPECT_EQ(StringUtils::FormatNum(0, dots), L"0");
  // Written as a subtraction because 2147483648 does not fit an int. Negating this value would
  // overflow, which makes it the edge case for the sign.
  EXPECT_EQ(StringUtils::FormatNum(-2147483647 - 1, comma), L"-2,147,483,648");
}

// Each match ends a part, even an empty one, so ".." gives three parts, yet empty text gives none.
// A kept separator goes to the front of the part after it: "a.b" gives "a" and ".b". The return
// value is the number of parts.
TEST(StringUtils, SplitString) {
  struct {
    std::wstring text, sep;
    bool keep;
    Strings parts;
  } cases[] = {
      {L"12.34.", L".", false, {L"12", L"34", L""}},
      {L"a.b", L".", true, {L"a", L".b"}},
      {L"abc", L".", false, {L"abc"}},
      {L"", L".", false, {}},
      {L"..", L".", false, {L"", L"", L""}},
      {L"a::b::", L"::", true, {L"a", L"::b", L"::"}},
      {L"aaa", L"aa", false, {L"", L"a"}},  // matches do not overlap
      {L"abc", L"", false, {L"abc"}},       // an empty separator never matches
  };
  for (auto& c : cases) {
    Strings out;
    EXPECT_EQ(StringUtils::SplitString(c.text, c.sep, out, c.keep), static_cast<int>(c.parts.size()));
    EXPECT_EQ(out, c.parts);
  }
}

}  // namespace
