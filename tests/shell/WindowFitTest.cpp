// Pointer positions from the window to the logical picture, over window
// sizes, fit modes and full-screen scaling: the same rectangles the frame is
// presented with.
#include <gtest/gtest.h>

#include "platform/d3d8/PresentFit.h"
#include "shell/FitMode.h"

namespace {

// Checks two steps that must agree: D3D8PresentRect places the 800 x 600 picture in a drawable,
// and ts::WindowToLogicalPoint carries a pointer position back into that picture. Both tests walk
// a table, build the inputs from a row and compare the results with the row's wanted values. The
// checks are EXPECT, so one bad row does not hide the later ones, and the row's sizes or label go
// into the failure message.
TEST(WindowFit, PresentRectanglesKeepTheShapeOrStretch)
{
    struct Case {
        int dw, dh;
        bool keep;
        PresentRect want;
    } cases[] = {
        {800, 600, true, {0, 0, 800, 600}},
        {1024, 768, true, {0, 0, 1024, 768}},     // the same shape, larger
        {1000, 600, true, {100, 0, 800, 600}},    // bars left and right
        {800, 800, true, {0, 100, 800, 600}},     // bars above and below
        {1920, 1080, true, {240, 0, 1440, 1080}},
        {333, 250, true, {0, 0, 333, 250}},       // 333 x 249.75 rounds to the whole height
        {1000, 600, false, {0, 0, 1000, 600}},    // stretched
        {0, 600, true, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // With the shape kept, the smaller of the two scales wins: for 1920 x 1080 they are 2.4
        // and 1.8, so the picture is 1440 x 1080 and the 480 spare columns split into 240 on each
        // side.
        const PresentRect r = D3D8PresentRect(800, 600, c.dw, c.dh, c.keep);
        EXPECT_EQ(r.x, c.want.x) << c.dw << "x" << c.dh << " " << c.keep;
        EXPECT_EQ(r.y, c.want.y) << c.dw << "x" << c.dh << " " << c.keep;
        EXPECT_EQ(r.width, c.want.width) << c.dw << "x" << c.dh << " " << c.keep;
        EXPECT_EQ(r.height, c.want.height) << c.dw << "x" << c.dh << " " << c.keep;
    }
}

TEST(WindowFit, WindowPositionsMapToTheLogicalPicture)
{
    struct Case {
        const char* what;
        int ww, wh, dw, dh;  // window in pointer units and in pixels
        int bw, bh;          // back buffer
        bool keep;
        bool scaled;
        // Read in scaled rows alone; the others leave them 0.
        int modeW, modeH;
        float x, y;          // window position
        // Not clamped to the picture: x 50 with a 100-pixel bar and scale 1 gives -50.
        float lx, ly;        // logical position
    } cases[] = {
        {"windowed at its own size", 800, 600, 800, 600, 800, 600, true, false, 0, 0, 400, 300, 400, 300},
        {"windowed, grown to 1024 x 768", 1024, 768, 1024, 768, 800, 600, true, false, 0, 0, 1024, 768, 800, 600},
        {"windowed, 1024 x 768, a button's centre", 1024, 768, 1024, 768, 800, 600, true, false, 0, 0, 640, 384,
         500, 300},
        {"maximised wide: bars at the sides", 1000, 600, 1000, 600, 800, 600, true, false, 0, 0, 100, 0, 0, 0},
        {"maximised wide: right edge", 1000, 600, 1000, 600, 800, 600, true, false, 0, 0, 900, 600, 800, 600},
        {"maximised wide: in the left bar", 1000, 600, 1000, 600, 800, 600, true, false, 0, 0, 50, 300, -50, 300},
        {"tall window: bars above and below", 800, 800, 800, 800, 800, 600, true, false, 0, 0, 400, 100, 400, 0},
        {"stretched wide", 1000, 600, 1000, 600, 800, 600, false, false, 0, 0, 500, 300, 400, 300},
        {"stretched wide: right edge", 1000, 600, 1000, 600, 800, 600, false, false, 0, 0, 1000, 0, 800, 0},
        {"a dense screen: twice the pixels", 800, 600, 1600, 1200, 800, 600, true, false, 0, 0, 400, 300, 400,
         300},
        {"full screen fitted 1280 x 1024", 1280, 1024, 1280, 1024, 1280, 1024, true, true, 1280, 1024, 640, 512,
         400, 300},
        {"full screen fitted 1280 x 1024: top of the picture", 1280, 1024, 1280, 1024, 1280, 1024, true, true, 1280,
         1024, 0, 32, 0, 0},
        {"full screen mode kept at the desktop's 1920 x 1080", 1920, 1080, 1920, 1080, 800, 600, true, false, 0, 0,
         960, 540, 400, 300},
        {"full screen fitted, window larger than the mode", 2560, 2048, 2560, 2048, 1280, 1024, true, true, 1280,
         1024, 1280, 64, 400, 0},
        {"no window size known", 0, 0, 0, 0, 800, 600, true, false, 0, 0, 123, 45, 123, 45},
    };
    for (const Case& c : cases) {
        ts::WindowFit fit;
        fit.windowWidth = c.ww;
        fit.windowHeight = c.wh;
        fit.drawableWidth = c.dw;
        fit.drawableHeight = c.dh;
        fit.backWidth = c.bw;
        fit.backHeight = c.bh;
        fit.keepAspect = c.keep;
        fit.scaling = c.scaled;
        // For a 1280 x 1024 mode the scale is 1.6, the picture 1280 x 960 and the bars 32 high. In
        // a 2560 x 2048 window the pointer is first halved, so (1280, 64) becomes (640, 32) and
        // then (400, 0).
        fit.fitTransform = c.scaled ? ts::ComputeFitTransform(800, 600, c.modeW, c.modeH) : Matrix4();
        if (!c.scaled)
            fit.fitTransform.SetIdentity();
        // No row wants -1, so an output left unwritten fails the check.
        float lx = -1, ly = -1;
        ts::WindowToLogicalPoint(fit, c.x, c.y, &lx, &ly);
        EXPECT_NEAR(lx, c.lx, 0.01f) << c.what;
        EXPECT_NEAR(ly, c.ly, 0.01f) << c.what;
    }
}

}  // namespace
