// The full-screen mode search, the scaling transform and the surface quad.
#include <gtest/gtest.h>

#include <vector>

#include "shell/DisplayDX.h"
#include "shell/FitMode.h"

namespace {

// Checks, as plain calculations with no window or device, how an 800 by 600 picture is placed on a
// full screen. One table feeds monitor sizes and mode lists to the mode search, and another feeds
// mode sizes to the matrix that scales and centres the picture. The last test checks the four
// vertices that carry part of a texture to its place on the screen.
constexpr int X8 = 22;  // X8R8G8B8
constexpr int R565 = 23;

TEST(DisplayFit, FindFitModeTable)
{
    // A mode counts if it has the X8 format, holds the 800 by 600 picture and is no larger than
    // the monitor. Modes of the monitor's shape go first, then the smallest area. In the equal
    // areas row 1000x800 and 1250x640 both have 800000 pixels, while 1600x500 is too low for the
    // picture.
    const struct {
        const char* name;
        int monitorW, monitorH;
        std::vector<ts::DisplayModeSize> modes;
        bool found, scaling;
        int w, h;
    } cases[] = {
        {"5:4 monitor takes its own shape", 1280, 1024,
         {{800, 600, X8}, {1024, 768, X8}, {1280, 1024, X8}}, true, true, 1280, 1024},
        {"4:3 monitor takes the smallest 4:3 mode", 1600, 1200,
         {{1600, 1200, X8}, {1024, 768, X8}, {800, 600, X8}, {640, 480, X8}}, true, false, 800, 600},
        {"only the X8R8G8B8 modes count", 1600, 1200,
         {{800, 600, R565}, {1024, 768, X8}, {1600, 1200, X8}}, true, true, 1024, 768},
        {"no mode of that shape: the smallest large enough", 1366, 768,
         {{1024, 768, X8}, {1280, 1024, X8}, {800, 600, X8}}, true, false, 800, 600},
        {"among equal areas the last listed wins", 1920, 1080,
         {{1000, 800, X8}, {1250, 640, X8}, {1600, 500, X8}}, true, true, 1250, 640},
        {"modes larger than the monitor are not taken", 1024, 768, {{1280, 1024, X8}}, false, false, -1, -1},
        {"modes smaller than the picture are not taken", 1024, 768, {{640, 480, X8}}, false, false, -1, -1},
        {"no modes", 1024, 768, {}, false, false, -1, -1},
    };
    for (const auto& c : cases) {
        // The rows without a fit expect -1 back, so a failed search must not hand out a size.
        int w = -1, h = -1;
        bool found = false;
        bool scaling = ts::FindFitMode(c.monitorW, c.monitorH, c.modes, 800, 600, &w, &h, &found);
        EXPECT_EQ(found, c.found) << c.name;
        EXPECT_EQ(scaling, c.scaling) << c.name;
        EXPECT_EQ(w, c.w) << c.name;
        EXPECT_EQ(h, c.h) << c.name;
    }
}

TEST(DisplayFit, ComputeFitTransformTable)
{
    // The scale is the smaller of the two ratios, and the offsets are half of what is left. For
    // 1280x1024 that is min(1.6, 1.706) = 1.6, and (1024 - 960) / 2 = 32. For 1281x1025 the half
    // margin 32.125 is floored to 32.
    const struct {
        int modeW, modeH;
        float scale, dx, dy;
    } cases[] = {
        {1280, 1024, 1.6f, 0.0f, 32.0f},     // wider picture than mode: width decides
        {1920, 1080, 1.8f, 240.0f, 0.0f},    // wider mode: height decides
        {840, 630, 1.0f, 20.0f, 15.0f},      // 1.05 is below 1.1: centred only
        {800, 600, 1.0f, 0.0f, 0.0f},
        {1024, 768, 1.28f, 0.0f, 0.0f},
        {1281, 1025, 1.60125f, 0.0f, 32.0f}, // floor of the half margins
    };
    for (const auto& c : cases) {
        Matrix4 m = ts::ComputeFitTransform(800, 600, c.modeW, c.modeH);
        EXPECT_NEAR(m.m[0][0], c.scale, 1e-5) << c.modeW << "x" << c.modeH;
        EXPECT_NEAR(m.m[1][1], c.scale, 1e-5) << c.modeW << "x" << c.modeH;
        EXPECT_FLOAT_EQ(m.m[0][1], 0.0f);
        // The offsets sit in the fourth row, as points are multiplied as row vectors.
        EXPECT_FLOAT_EQ(m.m[3][0], c.dx) << c.modeW << "x" << c.modeH;
        EXPECT_FLOAT_EQ(m.m[3][1], c.dy) << c.modeW << "x" << c.modeH;
        // The picture's corners land inside the mode.
        Vector3 corner;
        Matrix4::TransformPoint(corner, Vector3(800, 600, 0), m);
        EXPECT_LE(corner.x, c.modeW + 0.01f);
        EXPECT_LE(corner.y, c.modeH + 0.01f);
    }
}

TEST(DisplayQuad, TextureCoordinatesAndPositions)
{
    TextVertex v[4];
    ts::BuildQuad(v, ts::Rect(0, 0, 32, 32), 64, 64, ts::Rect(10, 20, 32, 32), 0x80FF0000u);
    const float expected[4][4] = {{10, 20, 0, 0}, {42, 20, 0.5f, 0}, {10, 52, 0, 0.5f}, {42, 52, 0.5f, 0.5f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(v[i].x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(v[i].y, expected[i][1]) << i;
        EXPECT_FLOAT_EQ(v[i].z, 0.0f);
        EXPECT_FLOAT_EQ(v[i].u, expected[i][2]) << i;
        EXPECT_FLOAT_EQ(v[i].v, expected[i][3]) << i;
        EXPECT_EQ(v[i].color, 0x80FF0000u);
    }
    // A source away from the texture's origin: u runs from 16/64 to 32/64, v from 8/32 to 32/32.
    ts::BuildQuad(v, ts::Rect(16, 8, 16, 24), 64, 32, ts::Rect(0, 0, 16, 24), 0);
    EXPECT_FLOAT_EQ(v[0].u, 0.25f);
    EXPECT_FLOAT_EQ(v[3].u, 0.5f);
    EXPECT_FLOAT_EQ(v[0].v, 0.25f);
    EXPECT_FLOAT_EQ(v[3].v, 1.0f);
}

}  // namespace
