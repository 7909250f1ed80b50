// The display's notice: its lines, their limits and how long it is shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/DisplayNotice.h"

namespace {

using ts::DisplayNotice;

// Checks how a notice turns its text into lines, breaks them to a width and stops being shown
// after its time. Each case uses a fresh notice, and the tests pass in the clock value and the
// text measure, so nothing here waits or needs a font.
TEST(DisplayNotice, KeepsTheTextsLinesWithoutBlankOnes)
{
    struct Case {
        std::wstring text;
        std::vector<std::wstring> lines;
    };
    // Five letters over the limit: the three dots count towards it, so the kept line is exactly
    // kMaxLineLength long.
    const std::wstring longLine(DisplayNotice::kMaxLineLength + 5, L'x');
    const Case cases[] = {
        {L"No browser.\n\nThe address is https://example.org/", {L"No browser.", L"The address is https://example.org/"}},
        {L"one\r\ntwo\n", {L"one", L"two"}},
        {L"a\nb\nc\nd\ne\nf", {L"a", L"b", L"c", L"d"}},
        {longLine, {std::wstring(DisplayNotice::kMaxLineLength - 3, L'x') + L"..."}},
        {L"", {}},
    };
    for (const Case& c : cases) {
        DisplayNotice notice;
        notice.Show(c.text, 100);
        EXPECT_EQ(notice.Lines(), c.lines);
        // A text that leaves no lines is not shown, even at the moment of Show.
        EXPECT_EQ(notice.IsShown(100), !c.lines.empty());
    }
}

// Every letter 10 px wide: a width of 100 holds ten letters.
int TenPixelsALetter(const std::wstring& text) { return int(text.size()) * 10; }

TEST(DisplayNotice, BreaksLongLinesBetweenWordsToTheBandsWidth)
{
    struct Case {
        std::wstring text;
        int width;
        std::vector<std::wstring> lines;
    };
    // At ten letters a line, "three four" just fits, and a longer word is cut at the tenth letter.
    // At width 50 the sixth line would be "kk ll", but the dots need room, so "ll" gives way and
    // "kk..." fills the five letters.
    const Case cases[] = {
        {L"short", 100, {L"short"}},
        {L"one two three four", 100, {L"one two", L"three four"}},
        {L"exactly10x", 100, {L"exactly10x"}},
        {L"first\nsecond line here", 100, {L"first", L"second", L"line here"}},
        {L"abcdefghijklmnop qr", 100, {L"abcdefghij", L"klmnop qr"}},
        {L"a  b", 20, {L"a", L"b"}},
        // Past the most lines kept, the last line says that text was left.
        {L"aa bb cc dd ee ff gg hh ii jj kk ll mm", 50, {L"aa bb", L"cc dd", L"ee ff", L"gg hh", L"ii jj", L"kk..."}},
        {L"aaaa bbbb cccc dddd eeee ffff gggg", 70, {L"aaaa", L"bbbb", L"cccc", L"dddd", L"eeee", L"ffff..."}},
    };
    for (const Case& c : cases) {
        DisplayNotice notice;
        notice.Show(c.text, 0);
        // The narrow copy for the message works letter by letter because the texts are plain
        // ASCII.
        EXPECT_EQ(notice.WrappedLines(c.width, TenPixelsALetter), c.lines) << std::string(c.text.begin(), c.text.end());
        for (const std::wstring& line : notice.WrappedLines(c.width, TenPixelsALetter))
            EXPECT_LE(TenPixelsALetter(line), c.width);
    }
    // A new notice is broken anew at the same width.
    DisplayNotice notice;
    notice.Show(L"one two three", 0);
    // "one two" is exactly 70 wide, so "three" goes to a second line.
    ASSERT_EQ(notice.WrappedLines(70, TenPixelsALetter).size(), 2u);
    notice.Show(L"four", 0);
    EXPECT_EQ(notice.WrappedLines(70, TenPixelsALetter), std::vector<std::wstring>{L"four"});
}

TEST(DisplayNotice, IsShownForItsTimeAcrossAClockWrap)
{
    struct Case {
        uint32_t shownAt;
        uint32_t now;
        bool shown;
    };
    // The end is exclusive: at kShownMs the notice is gone. In the last row the clock has passed
    // zero, and the time gone by, modulo 2^32, is kShownMs + 4096.
    const Case cases[] = {
        {1000, 1000, true},
        {1000, 1000 + DisplayNotice::kShownMs - 1, true},
        {1000, 1000 + DisplayNotice::kShownMs, false},
        {0xFFFFF000u, 0xFFFFF000u + 100, true},
        {0xFFFFF000u, DisplayNotice::kShownMs, false},
    };
    for (const Case& c : cases) {
        DisplayNotice notice;
        notice.Show(L"text", c.shownAt);
        EXPECT_EQ(notice.IsShown(c.now), c.shown) << c.shownAt << " " << c.now;
    }
    // Hide ends a notice early, here asked 1 ms after Show.
    DisplayNotice notice;
    notice.Show(L"text", 0);
    notice.Hide();
    EXPECT_FALSE(notice.IsShown(1));
}

}  // namespace
