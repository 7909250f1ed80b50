// The parsers of data text, conversion and splitting.
#include <gtest/gtest.h>

#include <memory>

#include "shell/TextUtils.h"

namespace {

// These tests pin down how lenient the text helpers are: input that cannot be parsed yields a
// default value, not an error. Most tests walk a table of inputs and expected results, and print
// the failing text so that its row can be found. The checks in those loops do not stop at a
// failure, so one run shows every bad row. Later tests cover writing values back, splitting,
// trimming and conversion between wide and narrow text.
TEST(TextParse, Int) {
    // Blanks and commas before the number are skipped, as "  ,9" gives 9, and reading ends at the
    // first character that is not a digit, as "3abc" gives 3.
    struct Case { const wchar_t* text; int value; } cases[] = {
        {L"", 0}, {L" 42", 42}, {L"7,8", 7}, {L"x", 0}, {L"1,5", 1},
        {L"-12", -12}, {L"  ,9", 9}, {L"3abc", 3},
        {L"99999999999", 0},  // out of range keeps the default
    };
    for (const Case& c : cases) EXPECT_EQ(ts::ParseInt(c.text), c.value) << "'" << ts::ToNarrow(c.text) << "'";
}

TEST(TextParse, Float) {
    // A comma ends the number and is no decimal sign: "2,5" gives 2, while "2.5" gives 2.5.
    struct Case { const wchar_t* text; double value; } cases[] = {
        {L"abc", 0}, {L"2,5", 2}, {L"2.5", 2.5}, {L" -0.25", -0.25}, {L"", 0},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(ts::ParseFloat(c.text), c.value) << ts::ToNarrow(c.text);
}

TEST(TextParse, PointAndRect) {
    struct PointCase { const wchar_t* text; ts::Point p; } points[] = {
        {L"10", {10, 0}}, {L"3,4", {3, 4}}, {L"3 , -4", {3, -4}}, {L"", {0, 0}}, {L"x,5", {0, 0}},
    };
    for (const PointCase& c : points) EXPECT_EQ(ts::ParsePoint(c.text), c.p) << ts::ToNarrow(c.text);

    // Blanks separate fields as well as commas do, and fields that are not given stay 0.
    struct RectCase { const wchar_t* text; ts::Rect r; } rects[] = {
        {L"1,2,3", {1, 2, 3, 0}}, {L"1,2,3,4", {1, 2, 3, 4}},
        {L"5 6,7  8", {5, 6, 7, 8}}, {L"1,x,3,4", {1, 0, 0, 0}},  // one failure stops the rest
    };
    for (const RectCase& c : rects) EXPECT_EQ(ts::ParseRect(c.text), c.r) << ts::ToNarrow(c.text);
}

TEST(TextParse, Color) {
    // Components wrap to a byte: 300 becomes 300 - 256 = 44 and -1 becomes 255. A missing colour
    // component is 0, but a missing alpha is 255, so short texts give opaque colours.
    struct Case { const wchar_t* text; ts::Color c; } cases[] = {
        {L"", {0, 0, 0, 255}},           {L"255,128,0", {255, 128, 0, 255}},
        {L"0,0,0,128", {0, 0, 0, 128}},  {L"300,0,0", {44, 0, 0, 255}},
        {L"1 2", {1, 2, 0, 255}},        {L"1,2,3,x", {1, 2, 3, 255}},
        {L"-1,0,0,0", {255, 0, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(ts::ParseColor(c.text), c.c) << ts::ToNarrow(c.text);
}

TEST(TextParse, HexColor) {
    // Digits are taken in pairs, and pairs that are not given leave 255: "ff80" sets red to 255
    // and green to 8 * 16 = 128, and blue and alpha stay 255. In "#fff" the first pair is "#f", so
    // red is 0 * 16 + 15 = 15.
    struct Case { const wchar_t* text; ts::Color c; } cases[] = {
        {L"FF0000", {255, 0, 0, 255}},     {L"F", {255, 255, 255, 255}},
        {L"ff80", {255, 128, 255, 255}},   {L"11223344", {0x11, 0x22, 0x33, 0x44}},
        {L"#fff", {15, 255, 255, 255}},   // '#' is read as a digit (value 0)
        {L"0x10", {0, 16, 255, 255}},      {L"zz", {0, 255, 255, 255}},
    };
    for (const Case& c : cases) EXPECT_EQ(ts::ParseHexColor(c.text), c.c) << ts::ToNarrow(c.text);
    EXPECT_EQ(ts::HexDigitValue(L'0'), 0);
    EXPECT_EQ(ts::HexDigitValue(L'9'), 9);
    EXPECT_EQ(ts::HexDigitValue(L'a'), 10);
    EXPECT_EQ(ts::HexDigitValue(L'F'), 15);
    // A character that is no hex digit gives the same 0 as '0', so a caller cannot tell them
    // apart.
    EXPECT_EQ(ts::HexDigitValue(L'g'), 0);
}

TEST(TextParse, Bool) {
    // A word must match as a whole, so "yess" and " true" fail. Otherwise a leading number above
    // zero counts as true: "12abc" reads as 12 and "007" as 7, while "00" and "-1" are false.
    struct Case { const wchar_t* text; bool value; } cases[] = {
        {L"TRUE", true}, {L"Yes", true}, {L"1", true}, {L"12abc", true}, {L"-1", false},
        {L"0", false},   {L"", false},   {L"false", false}, {L"no", false}, {L"yess", false},
        {L" true", false}, {L"00", false}, {L"007", true},
    };
    for (const Case& c : cases) EXPECT_EQ(ts::ParseBool(c.text), c.value) << ts::ToNarrow(c.text);
}

TEST(TextFormat, IntAndColor) {
    EXPECT_EQ(ts::IntToString(-305), L"-305");
    EXPECT_EQ(ts::IntToString(0), L"0");
    // Alpha is left out of the text, which is why the round trip below turns an alpha of 9 into
    // 255.
    EXPECT_EQ(ts::ColorToString(ts::Color(255, 128, 0, 7)), L"255,128,0");
    // What is written reads back.
    EXPECT_EQ(ts::ParseColor(ts::ColorToString(ts::Color(1, 22, 233, 9))), ts::Color(1, 22, 233, 255));
}

TEST(TextSplit, RunsOfDelimiters) {
    struct Case {
        const wchar_t* text;
        const wchar_t* delimiters;
        // When set, a run of delimiters between two parts is kept as one element, such as ",,".
        // Runs at either end are dropped in both modes, so ",,," gives nothing.
        bool keep;
        std::vector<std::wstring> parts;
    } cases[] = {
        {L",a,,b,", L",", false, {L"a", L"b"}},
        {L",a,,b,", L",", true, {L"a", L",,", L"b"}},
        {L"", L",", true, {}},
        {L",,,", L",", true, {}},
        {L"one two\tthree", L" \t", true, {L"one", L" ", L"two", L"\t", L"three"}},
        {L"solo", L",", true, {L"solo"}},
    };
    for (const Case& c : cases) {
        // Starts with an element in place to show that Split appends and does not clear the list.
        std::vector<std::wstring> out{L"kept"};
        ts::Split(c.text, out, c.delimiters, c.keep);
        std::vector<std::wstring> expect{L"kept"};
        expect.insert(expect.end(), c.parts.begin(), c.parts.end());
        EXPECT_EQ(out, expect) << ts::ToNarrow(c.text);
    }
}

TEST(TextTrim, BlanksTabsLineFeeds) {
    EXPECT_EQ(ts::Trim(L" \t a b \n"), L"a b");
    // A carriage return is not trimmed, so a line ending of "\r\n" would keep its "\r".
    EXPECT_EQ(ts::Trim(L"a\r"), L"a\r");
    EXPECT_EQ(ts::Trim(L"   "), L"");
    EXPECT_EQ(ts::Trim(L""), L"");
    EXPECT_EQ(ts::Trim(L"x"), L"x");
}

TEST(TextConvert, RoundTripsAtEveryLength) {
    // Short and long texts (the long ones past any fixed buffer) convert alike.
    for (size_t n : {0u, 1u, 254u, 255u, 256u, 1000u}) {
        std::wstring wide;
        // Only the letters a to z are used, so each character is one byte and the narrow size must
        // equal n.
        for (size_t i = 0; i < n; ++i) wide += wchar_t(L'a' + i % 26);
        const std::string narrow = ts::ToNarrow(wide);
        ASSERT_EQ(narrow.size(), n);
        EXPECT_EQ(narrow, std::string(wide.begin(), wide.end()));
        EXPECT_EQ(ts::ToWide(narrow), wide);
    }
}

TEST(TextConvert, Utf8AndStrayBytes) {
    // The three characters outside ASCII take two, three and four bytes in UTF-8, so each longer
    // form is covered.
    const std::wstring wide = L"caf\u00e9 \u20ac \U0001F600";
    const std::string narrow = ts::ToNarrow(wide);
    EXPECT_EQ(narrow, "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80");
    EXPECT_EQ(ts::ToWide(narrow), wide);
    // Bytes that are not UTF-8 keep their values; nothing is dropped.
    EXPECT_EQ(ts::ToWide("a\xe9z\xc3"), std::wstring(L"a\u00e9z\u00c3"));
    // A surrogate cannot be written.
    EXPECT_EQ(ts::ToNarrow(std::wstring(1, wchar_t(0xD800))), "?");

    // The buffer is an array that the caller owns, hence the array form of unique_ptr.
    std::unique_ptr<wchar_t[]> buffer(ts::ToWideBuffer("ab\xc3\xa9"));
    EXPECT_EQ(std::wstring(buffer.get()), L"ab\u00e9");
    // A null text gives an allocated empty string, not a null pointer, so the first element can be
    // read.
    std::unique_ptr<wchar_t[]> empty(ts::ToWideBuffer(nullptr));
    EXPECT_EQ(empty[0], L'\0');
}

}  // namespace
