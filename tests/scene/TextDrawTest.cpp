// Labels and text blocks drawn through the real display over the GL
// stand-in, headless, with a DejaVu font whose bitmap cache is built in the
// test's own user folder: a colour tag and an outline, a back fill, and a
// centred block of three lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/TestFonts.h"
#include "SceneTestSupport.h"
#include "scene/Label.h"
#include "scene/ResFont.h"
#include "scene/TextBlock.h"
#include "shell/DisplayDX.h"
#include "shell/FileSystemWin32.h"
#include "shell/Font.h"
#include "shell/ImageLoaderDX.h"
#include "shell/PixelFormat.h"
#include "shell/TextUtils.h"
#include "tests/support/FrontBuffer.h"
#include "tests/support/TempDir.h"

namespace {

constexpr int kGrey = 128;

using kxtest::Rgb;

class TextDraw : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        if (!std::filesystem::exists(kxtest::kDejaVuSans)) GTEST_SKIP() << "no TrueType file to build the font from";
        std::filesystem::create_directories(folder / "user");
        std::filesystem::copy_file(kxtest::kDejaVuSans, folder / "Sans.ttf");
        fileSystem.SetDataRoot(ts::ToWide(folder.path()));
        const std::wstring user = ts::ToWide(folder / "user");
        fileSystem.SetUserRoot(user.c_str());
        display = std::make_unique<ts::DisplayDX>();
        ASSERT_TRUE(display->Init(800, 600, false, false, false));
        font = std::make_unique<ResFont>();
        font->SetId(L"drawtest");
        ASSERT_TRUE(font->Create(&loader, &fileSystem, display.get(), L"Sans.ttf", 24, true, false, false, 2.0f));
        ASSERT_TRUE(std::filesystem::exists(folder / "user/fonts/drawtest.png"));  // built in the user folder
        ASSERT_NE(FontOutlineAtlas(font.get()), nullptr);
        // A grey backdrop, so that outlines and fills show.
        std::vector<uint32_t> pixels(800 * 600, 0xFF000000u | kGrey << 16 | kGrey << 8 | kGrey);
        ImageData image(800, 600, 4, 800 * 4, ts::kFormatBGRA, reinterpret_cast<uint8_t*>(pixels.data()));
        backdrop.SetSurface(display->CreateSurfaceFromImageData(image));
        backdrop.SetPriority(-10);
        root->AddChild(&backdrop);
    }
    void TearDown() override {
        root->RemoveChild(&backdrop);
        backdrop.SetSurface(RefPtr<ts::Surface>());
        SceneTest::TearDown();
        font.reset();
        display.reset();
    }
    void DrawFrame() {
        ASSERT_TRUE(display->BeginScene(nullptr));
        root->DrawRoot(display.get());
        display->EndScene();
        kxtest::ReadFrontBuffer(*display, picture);
    }
    // Pixels of the rectangle that pass the test.
    template <class Test>
    int Count(int x0, int y0, int x1, int y1, Test test) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += test(kxtest::PixelAt(picture, x, y));
        return n;
    }
    int GlyphWidth(wchar_t c) const { return font->GetFont()->GetGlyph(c).width; }

    static bool Red(Rgb p) { return p.r > 180 && p.g < 80 && p.b < 80; }
    static bool White(Rgb p) { return p.r > 200 && p.g > 200 && p.b > 200; }
    static bool Blue(Rgb p) { return p.b > 150 && p.r < 80 && p.g < 80; }
    static bool NotGrey(Rgb p) {
        return std::abs(p.r - kGrey) > 40 || std::abs(p.g - kGrey) > 40 || std::abs(p.b - kGrey) > 40;
    }

    kxtest::TempDir folder;
    ts::FileSystemWin32 fileSystem;
    ts::ImageLoaderDX loader;
    std::unique_ptr<ts::DisplayDX> display;
    std::unique_ptr<ResFont> font;
    Actor backdrop;
    std::vector<uint32_t> picture;
};

TEST_F(TextDraw, ALabelWithARedColourTagAndAnOutline) {
    Label label;
    label.SetFont(font.get());
    label.SetPosition(ts::Point(100, 100));
    label.SetSize(ts::Point(400, 40));
    label.SetColor(ts::Color(255, 255, 255, 255));
    label.SetProperty(L"outlinecolor", L"0000FFFF");
    label.SetText(L"{c=FF0000FF}HH{/c}HH");
    root->AddChild(&label);
    DrawFrame();
    const int w = GlyphWidth(L'H');
    const int split = 100 + 2 * w;
    const int end = 100 + 4 * w;
    EXPECT_GT(Count(100, 100, split, 130, Red), 40) << "the tagged letters";
    EXPECT_EQ(Count(100, 100, split, 130, White), 0) << "the tagged letters";
    EXPECT_GT(Count(split, 100, end, 130, White), 40) << "the letters after the tag";
    EXPECT_EQ(Count(split + 2, 100, end, 130, Red), 0) << "the letters after the tag";
    EXPECT_GT(Count(96, 96, end + 4, 134, Blue), 40) << "the outline";
    EXPECT_EQ(Count(end + 6, 90, 520, 150, NotGrey), 0) << "beyond the text";
    EXPECT_EQ(Count(90, 60, 520, 94, NotGrey), 0) << "above the text";
    root->RemoveChild(&label);
}

TEST_F(TextDraw, TheBackFillIsTheBackColourAtHalfAlpha) {
    Label label;
    label.SetFont(font.get());
    label.SetPosition(ts::Point(100, 300));
    label.SetSize(ts::Point(200, 30));
    label.SetBackFill(true);
    label.SetBackColor(ts::Color(0, 255, 0, 255));
    root->AddChild(&label);
    DrawFrame();
    // Half of green over the grey.
    kxtest::ExpectPixelNear(picture, 200, 315, {64, 192, 64}, 4, "inside the fill");
    kxtest::ExpectPixelNear(picture, 100, 300, {64, 192, 64}, 4, "its first pixel");
    kxtest::ExpectPixelNear(picture, 299, 329, {64, 192, 64}, 4, "its last pixel");
    kxtest::ExpectPixelNear(picture, 300, 315, {kGrey, kGrey, kGrey}, 2, "right of it");
    kxtest::ExpectPixelNear(picture, 200, 330, {kGrey, kGrey, kGrey}, 2, "below it");
    root->RemoveChild(&label);
}

TEST_F(TextDraw, ACentredBlockOfThreeLines) {
    TextBlock block;
    block.SetFont(font.get());
    block.SetPosition(ts::Point(200, 380));
    block.SetSize(ts::Point(400, 150));
    block.SetAlign(2);
    block.SetColor(ts::Color(255, 255, 255, 255));
    block.SetText(L"HHHHHH{n}HH{n}HHHH");
    ASSERT_EQ(block.GetLineCount(), 3);
    root->AddChild(&block);
    DrawFrame();
    const int lineHeight = block.GetLineHeight();
    int widths[3] = {};
    for (int line = 0; line < 3; ++line) {
        // The middle rows of the line: the letters' stems, no neighbour's
        // outline.
        const int y0 = 380 + line * lineHeight + lineHeight / 4;
        const int y1 = 380 + line * lineHeight + 3 * lineHeight / 4;
        int left = 800, right = -1;
        for (int y = y0; y < y1; ++y)
            for (int x = 150; x < 650; ++x)
                if (NotGrey(kxtest::PixelAt(picture, x, y))) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        ASSERT_LT(left, right) << "line " << line;
        widths[line] = right - left;
        EXPECT_NEAR((left + right) / 2.0, 400.0, 3.0) << "line " << line << " centred";
    }
    const int w = GlyphWidth(L'H');
    EXPECT_NEAR(widths[0] - widths[1], 4 * w, 2);
    EXPECT_NEAR(widths[2] - widths[1], 2 * w, 2);
    EXPECT_EQ(Count(150, 380 + 3 * lineHeight + 4, 650, 560, NotGrey), 0) << "below the third line";
    root->RemoveChild(&block);
}

// A shadowed font (outline radius 2) in a text block: the glyphs in the
// block's colour, the shadow around them in the outline colour, reaching
// the font's margin (2 px) beyond each glyph and no further; a shadow in
// the glyphs' own colour would leave only a blob.
TEST_F(TextDraw, AShadowedFontDrawsItsShadowAroundTheGlyphsInTheOutlineColour) {
    TextBlock block;
    block.SetFont(font.get());
    block.SetPosition(ts::Point(100, 200));
    block.SetSize(ts::Point(300, 40));
    block.SetColor(ts::Color(255, 255, 255, 255));
    block.SetOutlineColor(ts::Color(255, 0, 0, 255));
    block.SetText(L"I");
    root->AddChild(&block);
    DrawFrame();
    const int margin = font->GetFont()->GetOutlineMargin();
    ASSERT_EQ(margin, 2);
    // The glyph's own columns: white where the atlas covers them.
    const ts::Rect g = font->GetFont()->GetGlyph(L'I');
    int stemLeft = 800, stemRight = -1;
    for (int x = 90; x < 140; ++x)
        if (White(kxtest::PixelAt(picture, x, 200 + g.height / 2))) stemLeft = std::min(stemLeft, x), stemRight = x;
    ASSERT_LE(stemLeft, stemRight) << "the stem of the I is drawn in the block's colour";
    EXPECT_GE(stemLeft, 100) << "the glyph starts at the block's left edge";
    EXPECT_LE(stemRight, 100 + g.width);
    // The shadow: red just left and right of the stem, within the margin.
    const int y = 200 + g.height / 2;
    EXPECT_TRUE(Red(kxtest::PixelAt(picture, stemLeft - 1, y))) << "left of the stem";
    EXPECT_TRUE(Red(kxtest::PixelAt(picture, stemRight + 1, y))) << "right of the stem";
    EXPECT_EQ(Count(stemLeft, y - 2, stemRight + 1, y + 3, Red), 0) << "the shadow lies under the glyph, not over it";
    // Nothing of it further out than the margin (and one pixel of filtering).
    EXPECT_EQ(Count(90, 190, stemLeft - margin - 1, 240, NotGrey), 0) << "left of the shadow";
    EXPECT_EQ(Count(stemRight + margin + 2, 190, 140, 240, NotGrey), 0) << "right of the shadow";
    root->RemoveChild(&block);
}

// The position rule: an actor's position is its top-left corner; a label
// and a text block centre their text within their own box, whatever the
// font; so a box placed over a button centres its text on that button.
TEST_F(TextDraw, APositionIsTheTopLeftCornerAndTextCentresInItsOwnBox) {
    // A button-sized panel: a white 120 x 40 picture whose top-left is at
    // (300, 100).
    std::vector<uint32_t> white(120 * 40, 0xFFFFFFFFu);
    ImageData image(120, 40, 4, 120 * 4, ts::kFormatBGRA, reinterpret_cast<uint8_t*>(white.data()));
    Actor panel;
    panel.SetSurface(display->CreateSurfaceFromImageData(image));
    panel.SetPosition(ts::Point(300, 100));
    root->AddChild(&panel);
    Label label;
    label.SetFont(font.get());
    label.SetPosition(ts::Point(300, 160));
    label.SetSize(ts::Point(120, 40));
    label.SetAlign(2, 0);
    label.SetColor(ts::Color(255, 0, 0, 255));
    label.SetText(L"HH");
    TextBlock block;
    block.SetFont(font.get());
    block.SetPosition(ts::Point(300, 100));
    block.SetSize(ts::Point(120, 40));
    block.SetAlign(2);
    block.SetVAlign(2);
    block.SetColor(ts::Color(255, 0, 0, 255));
    block.SetText(L"HH");
    block.SetPriority(5);
    root->AddChild(&label);
    root->AddChild(&block);
    DrawFrame();
    auto isPanel = [](Rgb p) { return p.r > 240 && p.g > 240 && p.b > 240; };
    // The panel covers exactly (300, 100) to (419, 139).
    EXPECT_TRUE(isPanel(kxtest::PixelAt(picture, 301, 101)));
    EXPECT_TRUE(isPanel(kxtest::PixelAt(picture, 418, 138)));
    EXPECT_FALSE(isPanel(kxtest::PixelAt(picture, 299, 101)));
    EXPECT_FALSE(isPanel(kxtest::PixelAt(picture, 301, 99)));
    EXPECT_FALSE(isPanel(kxtest::PixelAt(picture, 420, 138)));
    // Where the red glyphs of a box lie: their extent's middle.
    auto redExtent = [&](int y0, int y1, int& left, int& right, int& top, int& bottom) {
        left = 800, right = -1, top = 600, bottom = -1;
        for (int y = y0; y < y1; ++y)
            for (int x = 250; x < 470; ++x)
                if (Red(kxtest::PixelAt(picture, x, y)))
                    left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = y;
    };
    int left, right, top, bottom;
    redExtent(90, 150, left, right, top, bottom);
    ASSERT_LT(left, right) << "the block's text is drawn";
    EXPECT_NEAR((left + right) / 2.0, 360.0, 3.0) << "centred across the panel";
    EXPECT_GE(left, 300);
    EXPECT_LE(right, 419);
    EXPECT_GE(top, 100) << "inside the panel, top";
    EXPECT_LE(bottom, 139) << "inside the panel, bottom";
    redExtent(150, 210, left, right, top, bottom);
    ASSERT_LT(left, right) << "the label's text is drawn";
    EXPECT_NEAR((left + right) / 2.0, 360.0, 3.0) << "the label centred in its own box";
    EXPECT_GE(top, 160) << "the label's text starts at its top edge, not above it";
    root->RemoveChild(&block);
    root->RemoveChild(&label);
    root->RemoveChild(&panel);
    panel.SetSurface(RefPtr<ts::Surface>());
}

}  // namespace
