// The display's notice: its lines, their limits and how long it is shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/DisplayNotice.h"

namespace {

using ts::DisplayNotice;

TEST(DisplayNotice, KeepsTheTextsLinesWithoutBlankOnes)
{
    struct Case {
        std::wstring text;
        std::vector<std::wstring> lines;
    };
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
        EXPECT_EQ(notice.IsShown(100), !c.lines.empty());
    }
}

TEST(DisplayNotice, IsShownForItsTimeAcrossAClockWrap)
{
    struct Case {
        uint32_t shownAt;
        uint32_t now;
        bool shown;
    };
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
    DisplayNotice notice;
    notice.Show(L"text", 0);
    notice.Hide();
    EXPECT_FALSE(notice.IsShown(1));
}

}  // namespace
