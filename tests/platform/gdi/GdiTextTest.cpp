/*
 * Exercises font lookup, text measuring, text drawing and the refusal of bad arguments through the
 * GDI calls. Drawing goes into a memory context whose 32-bit bitmap stays readable, so the tests
 * judge the ink from the pixels themselves. Faces are found only among registered fonts, so the
 * tests register DejaVu files from their system paths first. That registration is shared by the
 * whole process, so what a test adds it must remove again, or later lookups would find faces they
 * expect to be missing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/TestFonts.h"
#include "platform/gdi/Gdi.h"

namespace {

const wchar_t* kSansBold = L"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// A memory context with a bottom-up 32-bit DIB section, as the font cache
// builder makes one.
struct Canvas {
    // A positive biHeight makes the rows bottom-up, which Blue() has to undo. The pixel memory in
    // bits belongs to the bitmap and ends with it.
    Canvas(int w, int h) : width(w), height(h)
    {
        dc = CreateCompatibleDC(nullptr);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = w;
        info.bmiHeader.biHeight = h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        oldBitmap = SelectObject(dc, bitmap);
    }
    ~Canvas()
    {
        // The order matters: a bitmap still selected into a context cannot be deleted, so the old
        // one goes back first.
        SelectObject(dc, oldBitmap);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    // Blue byte of the pixel (x, y) counted from the top.
    int Blue(int x, int y) const
    {
        // The top row is last in memory: with a height of 64, y = 0 reads row 63. Pixels of four
        // bytes need no row padding, so a row is width * 4 bytes, and blue is the first byte of a
        // pixel.
        return static_cast<const uint8_t*>(bits)[(std::size_t(height - 1 - y) * width + x) * 4];
    }
    int width, height;
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ oldBitmap = nullptr;
    void* bits = nullptr;
};

class GdiText : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_GT(AddFontResourceW(kxtest::kDejaVuSansWide), 0);
        ASSERT_GT(AddFontResourceW(kSansBold), 0);
    }
    void TearDown() override
    {
        RemoveFontResourceW(kxtest::kDejaVuSansWide);
        RemoveFontResourceW(kSansBold);
    }
};

TEST_F(GdiText, FontsAreFoundByFullOrFamilyName)
{
    struct Case {
        const wchar_t* face;
        int weight;
        bool found;
    } cases[] = {
        {L"DejaVu Sans", FW_NORMAL, true},
        {L"dejavu sans bold", FW_BOLD, true},
        {L"DejaVu Sans", FW_BOLD, true},  // family name, bold face preferred
        {L"No Such Face", FW_NORMAL, false},
        {L"", FW_NORMAL, false},
    };
    for (const Case& c : cases) {
        HFONT font = CreateFontW(40, 0, 0, 0, c.weight, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, VARIABLE_PITCH, c.face);
        // An unknown or empty face must give null, not a substitute font. Names match whatever
        // their case, as "dejavu sans bold" shows.
        EXPECT_EQ(font != nullptr, c.found) << std::string(c.face, c.face + wcslen(c.face));
        if (font) {
            EXPECT_TRUE(DeleteObject(font));
        }
    }
}

TEST_F(GdiText, CellIsAdvanceByAscentPlusDescent)
{
    Canvas canvas(256, 64);
    for (int height : {20, 40, 64}) {
        HFONT font = CreateFontW(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, ANTIALIASED_QUALITY,
                                 VARIABLE_PITCH, L"DejaVu Sans");
        ASSERT_NE(font, nullptr);
        HGDIOBJ old = SelectObject(canvas.dc, font);
        SIZE i{}, w{}, iw{};
        ASSERT_TRUE(GetTextExtentPoint32W(canvas.dc, L"i", 1, &i));
        ASSERT_TRUE(GetTextExtentPoint32W(canvas.dc, L"W", 1, &w));
        ASSERT_TRUE(GetTextExtentPoint32W(canvas.dc, L"iW", 2, &iw));
        // A positive height asks for the whole cell, ascent plus descent, and not for the size of
        // the letters alone. A font of 40 therefore measures 40 for any text.
        EXPECT_EQ(i.cy, height);
        EXPECT_EQ(iw.cy, height);
        EXPECT_LT(i.cx, w.cx);
        // The widths are plain sums of the advances, with no kerning between the two letters.
        EXPECT_EQ(iw.cx, i.cx + w.cx);
        TEXTMETRICW metrics{};
        ASSERT_TRUE(GetTextMetricsW(canvas.dc, &metrics));
        EXPECT_EQ(metrics.tmAscent + metrics.tmDescent, height);
        EXPECT_GT(metrics.tmAscent, metrics.tmDescent);
        // Selected fonts cannot be deleted; after deselecting they can.
        EXPECT_FALSE(DeleteObject(font));
        SelectObject(canvas.dc, old);
        EXPECT_TRUE(DeleteObject(font));
    }
}

TEST_F(GdiText, OpaqueTextDrawsWhiteGlyphOnBlackWithBaselineAtAscent)
{
    Canvas canvas(64, 64);
    // Pre-fill with grey so the opaque fill of the cell shows.
    for (int i = 0; i < 64 * 64 * 4; ++i)
        static_cast<uint8_t*>(canvas.bits)[i] = 0x80;
    HFONT font = CreateFontW(40, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, ANTIALIASED_QUALITY,
                             VARIABLE_PITCH, L"DejaVu Sans");
    HGDIOBJ old = SelectObject(canvas.dc, font);
    SetMapMode(canvas.dc, MM_TEXT);
    SetTextColor(canvas.dc, RGB(255, 255, 255));
    SetBkColor(canvas.dc, RGB(0, 0, 0));
    SetTextAlign(canvas.dc, TA_LEFT);
    TEXTMETRICW metrics{};
    GetTextMetricsW(canvas.dc, &metrics);
    SIZE cell{};
    GetTextExtentPoint32W(canvas.dc, L"I", 1, &cell);
    // The point (4, 8) is the top left corner of the cell, not the baseline. The cell thus covers
    // rows 8 to 47, with the baseline at 8 + tmAscent. Without a rectangle, the opaque fill covers
    // just this cell.
    ASSERT_TRUE(ExtTextOutW(canvas.dc, 4, 8, ETO_OPAQUE, nullptr, L"I", 1, nullptr));

    // "I" is a solid vertical bar standing on the baseline.
    int inked = 0, lowest = -1, highest = 1000;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const int b = canvas.Blue(x, y);
            const bool inCell = x >= 4 && x < 4 + cell.cx && y >= 8 && y < 8 + cell.cy;
            if (!inCell) {
                EXPECT_EQ(b, 0x80) << x << "," << y;  // untouched outside the cell
            } else if (b > 128) {
                // Only pixels more than half covered count as ink, so a faint antialiased edge
                // cannot move the lowest or highest row.
                ++inked;
                lowest = std::max(lowest, y);
                highest = std::min(highest, y);
            }
        }
    EXPECT_GT(inked, 20);
    EXPECT_EQ(lowest, 8 + metrics.tmAscent - 1);  // the last inked row sits on the baseline
    EXPECT_GT(highest, 8);                         // room above the capital
    EXPECT_EQ(canvas.Blue(4, 8 + cell.cy - 1), 0);  // the descent part is filled black
    SelectObject(canvas.dc, old);
    DeleteObject(font);
}

TEST_F(GdiText, BoldInksMoreThanNormal)
{
    auto ink = [](int weight, const wchar_t* face) {
        Canvas canvas(128, 48);
        HFONT font = CreateFontW(40, 0, 0, 0, weight, 0, 0, 0, DEFAULT_CHARSET, 0, 0, ANTIALIASED_QUALITY,
                                 VARIABLE_PITCH, face);
        HGDIOBJ old = SelectObject(canvas.dc, font);
        SetTextColor(canvas.dc, RGB(255, 255, 255));
        SetBkColor(canvas.dc, RGB(0, 0, 0));
        ExtTextOutW(canvas.dc, 0, 0, ETO_OPAQUE, nullptr, L"lo", 2, nullptr);
        // With white text on black, the blue byte is a pixel's coverage. The sum therefore
        // measures ink with partly covered edges included, which a count of pixels would miss.
        long sum = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 128; ++x)
                sum += canvas.Blue(x, y);
        SelectObject(canvas.dc, old);
        DeleteObject(font);
        return sum;
    };
    const long normal = ink(FW_NORMAL, L"DejaVu Sans");
    // Bold must have over a tenth more ink: a normal sum of 1000 asks for more than 1100, so small
    // differences in rasterising do not pass for bold.
    EXPECT_GT(ink(FW_BOLD, L"DejaVu Sans Bold"), normal * 11 / 10);
}

TEST(Gdi, FontFileStaysUntilRemovedAsOftenAsAdded)
{
    // Tells whether the face can be found at this moment. The font is deleted at once, so the
    // check leaves nothing behind.
    auto make = [] {
        HFONT f = CreateFontW(20, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, ANTIALIASED_QUALITY,
                              VARIABLE_PITCH, L"DejaVu Sans Mono");
        if (f)
            DeleteObject(f);
        return f != nullptr;
    };
    const wchar_t* mono = L"/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
    ASSERT_EQ(AddFontResourceW(mono), 1);
    ASSERT_EQ(AddFontResourceW(mono), 1);
    // Two adds need two removals. This one leaves the file registered once and the face stays; the
    // next makes the face unknown, and a third has nothing left to remove.
    EXPECT_TRUE(RemoveFontResourceW(mono));
    EXPECT_TRUE(make());
    EXPECT_TRUE(RemoveFontResourceW(mono));
    EXPECT_FALSE(make());
    EXPECT_FALSE(RemoveFontResourceW(mono));
}

TEST(Gdi, FontsFromMemoryLiveUntilRemoved)
{
    auto make = [] {
        HFONT f = CreateFontW(20, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, ANTIALIASED_QUALITY,
                              VARIABLE_PITCH, L"DejaVu Serif Condensed");
        if (f)
            DeleteObject(f);
        return f != nullptr;
    };
    std::vector<unsigned char> bytes;
    {
        std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSerifCondensed.ttf", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (bytes.empty())
        GTEST_SKIP() << "DejaVu Serif Condensed is not installed";
    // The face must be unknown beforehand, or finding it later would prove nothing about the copy
    // in memory.
    EXPECT_FALSE(make());
    DWORD count = 0;
    HANDLE font = AddFontMemResourceEx(bytes.data(), DWORD(bytes.size()), nullptr, &count);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(count, 1u);
    std::fill(bytes.begin(), bytes.end(), 0);  // the font keeps a copy
    EXPECT_TRUE(make());
    // A font added from memory has no path, so the returned handle is the only way to remove it,
    // and it works once.
    EXPECT_TRUE(RemoveFontMemResourceEx(font));
    EXPECT_FALSE(make());
    EXPECT_FALSE(RemoveFontMemResourceEx(font));

    const unsigned char junk[64] = {0, 1, 0, 0};
    // A value other than zero, so the check below shows that a failed call resets the count.
    count = 7;
    EXPECT_EQ(AddFontMemResourceEx(junk, sizeof junk, nullptr, &count), nullptr);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(AddFontMemResourceEx(nullptr, 10, nullptr, &count), nullptr);
}

TEST(Gdi, BadHandlesAndArgumentsAreRefused)
{
    SIZE size{};
    EXPECT_FALSE(GetTextExtentPoint32W(nullptr, L"a", 1, &size));
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    EXPECT_FALSE(GetTextExtentPoint32W(dc, L"a", 1, &size));  // the stock font has no face
    EXPECT_FALSE(ExtTextOutW(dc, 0, 0, 0, nullptr, L"a", 1, nullptr));
    EXPECT_EQ(AddFontResourceW(L"/nonexistent/font.ttf"), 0);
    BITMAPINFO info{};
    info.bmiHeader.biWidth = 4;
    info.bmiHeader.biHeight = 4;
    info.bmiHeader.biBitCount = 24;
    // Starts non-null to show that the refused call clears the pointer instead of leaving it as it
    // was.
    void* bits = reinterpret_cast<void*>(1);
    EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
    EXPECT_EQ(bits, nullptr);
    EXPECT_TRUE(DeleteDC(dc));
    // The first call has ended the handle, so a second one must be refused.
    EXPECT_FALSE(DeleteDC(dc));
}

}  // namespace
