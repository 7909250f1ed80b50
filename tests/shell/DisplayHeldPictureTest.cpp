// A held picture: a game paused because its window lost the focus is drawn
// again, in the background, only when its window is uncovered.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "shell/DisplayDX.h"
#include "shell/MemorySurface.h"
#include "shell/PixelFormat.h"

namespace {

using ts::Rect;

class DisplayHeldPictureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        display = std::make_unique<ts::DisplayDX>();
        ASSERT_TRUE(display->Init(800, 600, false, false, false));
        ASSERT_NE(display->GetDevice(), nullptr);
        display->SetRepaintMs(0);  // a repaint due at every frame, unless held
        std::vector<uint32_t> pixels(16, 0xFFFF0000u);
        ImageData image(4, 4, 4, 16, ts::kFormatBGRA, reinterpret_cast<uint8_t*>(pixels.data()));
        red = display->CreateSurfaceFromImageData(image);
        ASSERT_TRUE(red);
    }
    void TearDown() override
    {
        red = nullptr;
        display.reset();
    }

    // Checks a frame with the square at x; true when it was to be drawn
    // (and then draws it).
    bool Frame(int x)
    {
        EXPECT_TRUE(display->BeginFrameCheck());
        Draw(x);
        const bool drawn = display->EndFrameCheck();
        if (drawn)
            Draw(x);
        return drawn;
    }
    void Draw(int x)
    {
        ASSERT_TRUE(display->BeginScene(nullptr));
        red->Draw(display.get(), nullptr, Rect(x, 10, 4, 4));
        display->EndScene();
    }

    std::unique_ptr<ts::DisplayDX> display;
    RefPtr<ts::Surface> red;
};

TEST_F(DisplayHeldPictureTest, AHeldPictureInTheBackgroundIsDrawnOnlyWhenUncovered)
{
    ASSERT_TRUE(Frame(10));
    display->SetInBackground(true);
    display->SetHeldInBackground(true);
    EXPECT_TRUE(display->HoldsPicture());
    const int drawnBefore = display->GetFramesDrawn();
    for (int x = 11; x < 20; ++x)
        EXPECT_FALSE(Frame(x)) << "a moving picture held at x " << x;
    EXPECT_EQ(display->GetFramesDrawn(), drawnBefore);

    // Uncovered: one frame is drawn, then the picture is held again.
    display->RedrawNextFrame();
    EXPECT_FALSE(display->HoldsPicture());
    EXPECT_TRUE(Frame(20));
    EXPECT_TRUE(display->HoldsPicture());
    EXPECT_FALSE(Frame(21));
    EXPECT_EQ(display->GetFramesDrawn(), drawnBefore + 1);
}

TEST_F(DisplayHeldPictureTest, OnlyAHoldInTheBackgroundKeepsAChangedPictureUndrawn)
{
    struct Case {
        const char* what;
        bool background, held, drawn;
    } cases[] = {
        {"in front, held", false, true, true},
        {"in the background, not held", true, false, true},
        {"in front, not held", false, false, true},
        {"in the background, held", true, true, false},
    };
    int x = 10;
    ASSERT_TRUE(Frame(x));
    for (const Case& c : cases) {
        display->SetInBackground(c.background);
        display->SetHeldInBackground(c.held);
        EXPECT_EQ(display->HoldsPicture(), c.background && c.held) << c.what;
        EXPECT_EQ(Frame(++x), c.drawn) << c.what;
    }
    // The hold ends (the focus is back): the picture the window shows is
    // older than the frame, which is drawn.
    display->SetHeldInBackground(false);
    display->SetInBackground(false);
    display->SetRepaintMs(UINT32_MAX);
    EXPECT_TRUE(Frame(x)) << "the frame held back is drawn once the hold ends";
    EXPECT_FALSE(Frame(x));
}

}  // namespace
