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

}  // namespace
