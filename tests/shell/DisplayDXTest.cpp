// The display over the real stand-ins, headless: pictures are read back from
// the device after each frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <SDL2/SDL.h>

#include "platform/d3d8/D3D8.h"
#include "shell/DisplayDX.h"
#include "shell/HugeSurface.h"
#include "shell/Log.h"
#include "shell/MemorySurface.h"
#include "shell/PixelFormat.h"
#include "tests/support/FrontBuffer.h"

namespace {

using ts::Rect;

using kxtest::Rgb;

// Compares whole entries, so the expected text needs the line break that ends it in the log.
bool LogHas(const std::wstring& line)
{
    std::vector<std::wstring> history = ts::GetLogHistory();
    return std::find(history.begin(), history.end(), line) != history.end();
}

size_t LogCount()
{
    return ts::GetLogHistory().size();
}

// Each test gets its own 800 x 600 display. A test draws between BeginScene and EndScene, then
// calls Capture to read the presented picture, and only then uses At or ExpectNear, which look at
// that copy and not at the device.
class DisplayDXTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        display = std::make_unique<ts::DisplayDX>();
        ASSERT_TRUE(display->Init(800, 600, false, false, false));
        ASSERT_NE(display->GetDevice(), nullptr);
    }
    void TearDown() override
    {
        // The refusal is set through a free function, not on the display, so it is cleared here to
        // keep it out of the next test's Init.
        D3D8TestRefuseBackBufferFormat(D3DFMT_UNKNOWN);
        display.reset();
    }

    // A texture of one colour (A, R, G, B from the high byte).
    RefPtr<ts::Surface> Solid(int w, int h, uint32_t argb)
    {
        std::vector<uint32_t> pixels(size_t(w) * h, argb);  // little-endian words are bytes B, G, R, A
        ImageData image(w, h, 4, w * 4, ts::kFormatBGRA, reinterpret_cast<uint8_t*>(pixels.data()));
        return display->CreateSurfaceFromImageData(image);
    }

    // The picture last presented.
    void Capture()
    {
        kxtest::ReadFrontBuffer(*display, picture);
    }
    Rgb At(int x, int y) const
    {
        return kxtest::PixelAt(picture, x, y);
    }
    void ExpectNear(int x, int y, Rgb expected, int tolerance, const std::string& what)
    {
        kxtest::ExpectPixelNear(picture, x, y, expected, tolerance, what);
    }

    std::unique_ptr<ts::DisplayDX> display;
    std::vector<uint32_t> picture;
};

TEST_F(DisplayDXTest, InitOpensTheLogicalPictureWindowed)
{
    EXPECT_EQ(gScreenWidth, 800);
    EXPECT_EQ(gScreenHeight, 600);
    EXPECT_EQ(ts::gDisplay, display.get());
    EXPECT_FALSE(display->IsFullScreen());
    EXPECT_NE(display->GetWindowHandle(), nullptr);
    EXPECT_EQ(display->GetBackBufferFormat(), ts::kFormatBGRA);
    ts::TextureCaps caps = display->GetTextureCaps();
    EXPECT_FALSE(caps.powerOfTwo);
    EXPECT_GE(caps.maxWidth, 2048);
    // The parameters tried and the device's creation are logged.
    const std::vector<std::wstring> log = ts::GetLogHistory();
    auto count = [&](const std::wstring& text) { return std::count(log.begin(), log.end(), text); };
    EXPECT_GE(count(L"InitPresentParams\n width = 800\n height = 600\nwindowed=1\nformat=D3DFMT_A8R8G8B8\n"), 1);
    EXPECT_GE(count(L"CreateDevice succes\n"), 1);
    EXPECT_EQ(count(L"CreateDevice failed\n"), 0);
    // The window's client area (its SDL window) is the logical size.
    SDL_Window* window = D3D8ResolveWindow(display->GetWindowHandle());
    ASSERT_NE(window, nullptr);
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
}

TEST_F(DisplayDXTest, QuadTexelsLandOnTheirPixels)
{
    // Four texels of different colours drawn one to one.
    uint32_t texels[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
    ImageData image(2, 2, 4, 8, ts::kFormatBGRA, reinterpret_cast<uint8_t*>(texels));
    RefPtr<ts::Surface> texture = display->CreateSurfaceFromImageData(image);
    ASSERT_TRUE(texture);
    ASSERT_TRUE(display->BeginScene(nullptr));
    // Direct3D 8 puts pixel centres on whole coordinates, so a quad drawn at plain corners samples
    // at the edges of texels. Zero tolerance and four different colours show that each texel lands
    // unmixed on one pixel.
    texture->Draw(display.get(), nullptr, Rect(10, 20, 2, 2));
    display->EndScene();
    Capture();
    ExpectNear(10, 20, {255, 0, 0}, 0, "top-left texel");
    ExpectNear(11, 20, {0, 255, 0}, 0, "top-right texel");
    ExpectNear(10, 21, {0, 0, 255}, 0, "bottom-left texel");
    ExpectNear(11, 21, {255, 255, 255}, 0, "bottom-right texel");
    ExpectNear(12, 20, {0, 0, 0}, 0, "right of the quad");
    ExpectNear(10, 22, {0, 0, 0}, 0, "below the quad");
}

// The frame check notes what a frame draws without drawing it, and tells
// whether the picture would differ from the last one drawn.
TEST_F(DisplayDXTest, TheFrameCheckSeesEveryChangeAndDrawsNothing)
{
    display->SetRepaintMs(UINT32_MAX);  // no repaint by time in this test
    RefPtr<ts::Surface> red = Solid(4, 4, 0xFFFF0000u);
    RefPtr<ts::Surface> green = Solid(4, 4, 0xFF00FF00u);
    ASSERT_TRUE(red && green);
    struct Frame {
        ts::Surface* surface;
        int x;
        // Packed as alpha, red, green, blue from the high byte, so 0xFF808080 halves the colours
        // and keeps alpha full.
        uint32_t modulation;
    };
    // Both passes of a frame go through this one function, so the check sees the same calls that
    // are drawn later. The modulation goes back to white before EndScene, so one frame's tint does
    // not carry into the next.
    auto draw = [&](const Frame& f) {
        ASSERT_TRUE(display->BeginScene(nullptr));
        display->SetModulationColor(uint8_t(f.modulation >> 16), uint8_t(f.modulation >> 8), uint8_t(f.modulation),
                                    uint8_t(f.modulation >> 24));
        f.surface->Draw(display.get(), nullptr, Rect(f.x, 10, 4, 4));
        display->SetModulationColor(255, 255, 255, 255);
        display->EndScene();
    };
    // Checks the frame, then draws it when it changed.
    auto frame = [&](const Frame& f) {
        EXPECT_TRUE(display->BeginFrameCheck());
        draw(f);
        // The first run of draw leaves the screen alone; it runs a second time only when the check
        // reports a change. An unchanged frame is not drawn, and the picture to compare with stays
        // the last drawn one.
        const bool changed = display->EndFrameCheck();
        if (changed)
            draw(f);
        return changed;
    };
    const Frame base{red.Get(), 10, 0xFFFFFFFFu};
    EXPECT_TRUE(frame(base)) << "the first frame";
    EXPECT_FALSE(frame(base)) << "the same frame again";
    // The order matters: each case is compared with the frame before it. Moving from x 10 to 11 is
    // a change, the same call again is not, and the next case alters only the texture.
    struct Case {
        const char* what;
        Frame f;
        bool changed;
    } cases[] = {
        {"moved", {red.Get(), 11, 0xFFFFFFFFu}, true},
        {"moved, same again", {red.Get(), 11, 0xFFFFFFFFu}, false},
        {"another texture", {green.Get(), 11, 0xFFFFFFFFu}, true},
        {"tinted", {green.Get(), 11, 0xFF808080u}, true},
        {"tinted, same again", {green.Get(), 11, 0xFF808080u}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frame(c.f), c.changed) << c.what;

    // New texels in the same texture change the picture too.
    {
        ImageData image;
        ASSERT_TRUE(ts::LockImageData(image, green.Get(), nullptr, false, true));
        // Flipping every bit changes the byte whatever it holds; here blue goes from 0 to 255.
        // Surface, place and tint stay the same, so only the new texels can make the next frame
        // differ.
        image.data[0] ^= 0xFF;
        green->Unlock();
    }
    EXPECT_TRUE(frame({green.Get(), 11, 0xFF808080u})) << "texels written";
    EXPECT_FALSE(frame({green.Get(), 11, 0xFF808080u}));
    display->RedrawNextFrame();
    EXPECT_TRUE(frame({green.Get(), 11, 0xFF808080u})) << "a redraw asked for";

    // A check alone leaves the presented picture as it was.
    EXPECT_TRUE(frame(base));
    Capture();
    // (11, 11) lies inside the red quad at x 10 to 13 and also inside the green one checked below,
    // so a check that drew would turn it green.
    const Rgb shown = At(11, 11);
    EXPECT_TRUE(display->BeginFrameCheck());
    draw({green.Get(), 10, 0xFFFFFFFFu});
    EXPECT_TRUE(display->EndFrameCheck());
    Capture();
    const Rgb after = At(11, 11);
    EXPECT_EQ(after.r, shown.r) << "the check drew no pixel";
    EXPECT_EQ(after.g, shown.g);
    EXPECT_EQ(shown.r, 255);
    EXPECT_EQ(shown.g, 0);
}

// A checked frame drawn from its notes shows the picture the same calls
// draw directly: each draw with the states of its place in the frame, the
// first ones with those the frame began with.
TEST_F(DisplayDXTest, ACheckedFrameDrawnFromItsNotesShowsThePictureOfItsCalls)
{
    display->SetRepaintMs(UINT32_MAX);
    RefPtr<ts::Surface> red = Solid(8, 8, 0x80FF0000u);  // half-transparent red
    RefPtr<ts::Surface> green = Solid(8, 8, 0xFF00FF00u);
    ASSERT_TRUE(red && green);
    // Grey, the red at the blending the frame begins with, then added green
    // over part of it; the frame ends with adding still on.
    auto draw = [&](uint8_t grey) {
        ASSERT_TRUE(display->BeginScene(nullptr));
        display->ClearWithColor(grey, grey, grey, 0xFF);
        // Blending is not set before this draw: it uses the mode in force when the frame begins,
        // which the notes must therefore record. The two state calls after it must apply to the
        // green alone.
        red->Draw(display.get(), nullptr, Rect(10, 10, 8, 8));
        display->SetBlendMode(ts::kBlendAdd);
        display->SetModulationColor(0x80, 0x80, 0x80, 0xFF);
        green->Draw(display.get(), nullptr, Rect(14, 10, 8, 8));
        display->SetModulationColor(255, 255, 255, 255);
        display->EndScene();
    };
    // In order: background only, red only, red under green, and green only, since red covers x 10
    // to 17 and green 14 to 21.
    const int probes[][2] = {{5, 5}, {11, 11}, {16, 11}, {20, 11}};
    struct Case {
        uint8_t grey;
        bool endsAdding;  // the previous frame left adding on
    } cases[] = {{0x40, false}, {0x60, true}};
    for (const Case& c : cases) {
        display->SetBlendMode(ts::kBlendNormal);
        draw(c.grey);
        Capture();
        std::vector<Rgb> direct;
        for (const auto& p : probes)
            direct.push_back(At(p[0], p[1]));
        // Black replaces the picture on screen, so the comparison below fails if DrawCheckedFrame
        // draws nothing.
        draw(0x00);  // another picture in between
        display->SetBlendMode(c.endsAdding ? ts::kBlendAdd : ts::kBlendNormal);
        display->SetBlendMode(ts::kBlendNormal);
        // With true, the calls noted during the check can be drawn by DrawCheckedFrame instead of
        // being made a second time.
        ASSERT_TRUE(display->BeginFrameCheck(true));
        draw(c.grey);
        ASSERT_TRUE(display->EndFrameCheck());
        ASSERT_TRUE(display->DrawCheckedFrame());
        Capture();
        for (size_t i = 0; i < direct.size(); ++i)
            ExpectNear(probes[i][0], probes[i][1], direct[i], 2, "drawn from the notes");
        // Nothing is kept for a second drawing.
        EXPECT_FALSE(display->DrawCheckedFrame());
    }
    // The red was blended normally over the grey, the green added.
    EXPECT_GT(At(11, 11).r, 0x60 + 0x30);
    // The last frame had grey 0x60 = 96. Red at alpha 128/255 gives r of about 128 + 48 = 176 and
    // leaves g at about 48; added red would have left g at 96. Half-modulated green adds 128 to
    // 96, so g is about 224 at (20, 11).
    EXPECT_LT(At(11, 11).g, 0x60);
    EXPECT_GT(At(20, 11).g, 0x60 + 0x60);
    // An unchanged frame is dropped with its notes.
    ASSERT_TRUE(display->BeginFrameCheck(true));
    draw(0x60);
    EXPECT_FALSE(display->EndFrameCheck());
    EXPECT_FALSE(display->DrawCheckedFrame());
}

TEST_F(DisplayDXTest, BlendModesOnKnownPixels)
{
    // Source (a 0x80, r 0xFF, g 0x80, b 0) over background (0x20, 0x40, 0x60).
    const double a = 128.0 / 255.0;
    // With a = 0.502, normal blending gives r = 128 + 15.9, so 143, then 96 and 47. Plain adding
    // gives 255 + 32, which stops at 255, then 128 + 64 = 192 and 96. AddAlpha scales the source
    // first: 128 + 32 = 160, then 128 and 96. The tolerance of 2 below covers rounding.
    const struct { int mode; Rgb expected; } cases[] = {
        {ts::kBlendOff, {255, 128, 0}},
        {ts::kBlendNormal, {int(255 * a + 32 * (1 - a)), int(128 * a + 64 * (1 - a)), int(96 * (1 - a))}},
        {ts::kBlendAdd, {255, 192, 96}},
        {ts::kBlendAddAlpha, {std::min(255, int(255 * a + 32)), int(128 * a + 64), 96}},
        {D3DBLEND_DESTALPHA, {255, 192, 96}},  // both factors the opaque background's alpha
    };
    RefPtr<ts::Surface> source = Solid(8, 8, 0x80FF8000u);
    ASSERT_TRUE(display->BeginScene(nullptr));
    int x = 20;
    for (const auto& c : cases) {
        // The background is filled with blending off, so it holds exactly this colour and alpha
        // 0xFF. The last case relies on that alpha as its blend factor, which makes both factors
        // one.
        display->SetBlendMode(ts::kBlendOff);
        display->SetModulationColor(0x20, 0x40, 0x60, 0xFF);
        display->FillRect(Rect(x, 40, 8, 8));
        display->ResetModulationColor();
        display->SetBlendMode(c.mode);
        source->Draw(display.get(), nullptr, Rect(x, 40, 8, 8));
        x += 20;
    }
    // Read before the mode changes again, so these are the factors of the last case: a plain
    // Direct3D blend value goes to both source and destination, and D3DBLEND_DESTALPHA is 7.
    DWORD src = 0, dst = 0;
    display->GetDevice()->GetRenderState(D3DRS_SRCBLEND, &src);
    display->GetDevice()->GetRenderState(D3DRS_DESTBLEND, &dst);
    EXPECT_EQ(src, 7u);
    EXPECT_EQ(dst, 7u);
    display->SetBlendMode(ts::kBlendNormal);
    display->EndScene();
    Capture();
    x = 20;
    for (const auto& c : cases) {
        ExpectNear(x + 4, 44, c.expected, 2, "blend mode " + std::to_string(c.mode));
        x += 20;
    }
}

TEST_F(DisplayDXTest, ModulationAddColourAndAlphaTest)
{
    RefPtr<ts::Surface> white = Solid(4, 4, 0xFFFFFFFFu);
    RefPtr<ts::Surface> dark = Solid(4, 4, 0xFF102030u);
    RefPtr<ts::Surface> clear = Solid(4, 4, 0x00FFFFFFu);
    ASSERT_TRUE(display->BeginScene(nullptr));
    display->SetModulationColor(ts::Color(0x80, 0x40, 0x20, 0xFF));
    EXPECT_EQ(display->GetModulationColor(), 0xFF804020u);
    white->Draw(display.get(), nullptr, Rect(0, 0, 4, 4));
    display->ResetModulationColor();
    // The fourth value does not show up in GetAddColor, and the texture factor is compared without
    // its high byte. The add colour is put on top of the texel: 0x102030 + 0x401000 = 0x503030.
    display->SetBlendState(0x40, 0x10, 0x00, 0x99);
    EXPECT_EQ(display->GetAddColor(), 0x401000u);
    DWORD factor = 0;
    display->GetDevice()->GetRenderState(D3DRS_TEXTUREFACTOR, &factor);
    EXPECT_EQ(factor & 0xFFFFFFu, 0x401000u);
    dark->Draw(display.get(), nullptr, Rect(10, 0, 4, 4));
    // An add colour of zero switches the second texture stage off, so the next quad shows its
    // plain texels.
    display->SetBlendState(0, 0, 0, 0);
    DWORD op = 0;
    display->GetDevice()->GetTextureStageState(1, D3DTSS_COLOROP, &op);
    EXPECT_EQ(op, DWORD(D3DTOP_DISABLE));
    dark->Draw(display.get(), nullptr, Rect(20, 0, 4, 4));
    // Alpha 0 is never drawn, even with blending off.
    display->SetBlendMode(ts::kBlendOff);
    // The texels are white with alpha 0. With blending off they would appear as white, so black at
    // (31, 1) shows that the alpha test dropped them.
    clear->Draw(display.get(), nullptr, Rect(30, 0, 4, 4));
    display->SetBlendMode(ts::kBlendNormal);
    display->EndScene();
    Capture();
    ExpectNear(1, 1, {0x80, 0x40, 0x20}, 1, "modulated white");
    ExpectNear(11, 1, {0x50, 0x30, 0x30}, 1, "add colour");
    ExpectNear(21, 1, {0x10, 0x20, 0x30}, 1, "add colour off");
    ExpectNear(31, 1, {0, 0, 0}, 0, "alpha 0");
}

TEST_F(DisplayDXTest, ClipRectClipsButCoordinatesStayWindowPixels)
{
    RefPtr<ts::Surface> green = Solid(10, 10, 0xFF00FF00u);
    Rect clip(100, 100, 50, 50);
    ASSERT_TRUE(display->BeginScene(&clip));
    display->SetModulationColor(255, 0, 0, 255);
    display->FillRect(Rect(0, 0, 800, 600));
    display->ResetModulationColor();
    // Drawn at window coordinates: if the clip moved the origin, the quad would land at (220, 230)
    // instead.
    green->Draw(display.get(), nullptr, Rect(120, 130, 10, 10));
    green->Draw(display.get(), nullptr, Rect(145, 145, 10, 10));  // half outside
    display->SetClipRect(nullptr);
    display->EndScene();
    Capture();
    ExpectNear(99, 120, {0, 0, 0}, 0, "left of the clip");
    ExpectNear(100, 100, {255, 0, 0}, 0, "clip corner");
    ExpectNear(149, 110, {255, 0, 0}, 0, "last clipped column");
    ExpectNear(150, 110, {0, 0, 0}, 0, "right of the clip");
    ExpectNear(120, 130, {0, 255, 0}, 0, "quad corner");
    ExpectNear(119, 130, {255, 0, 0}, 0, "left of the quad");
    ExpectNear(129, 139, {0, 255, 0}, 0, "quad's last pixel");
    ExpectNear(130, 140, {255, 0, 0}, 0, "past the quad");
    ExpectNear(149, 149, {0, 255, 0}, 0, "clipped quad inside");
    ExpectNear(151, 149, {0, 0, 0}, 0, "clipped quad outside");
}

TEST_F(DisplayDXTest, TrianglesLinesAndTheCounter)
{
    RefPtr<ts::Surface> white = Solid(4, 4, 0xFFFFFFFFu);
    ts::MemorySurface memory(4, 4);
    const uint32_t c = 0xFF00FFFFu;
    // A vertex is x, y, z, colour, u, v. The texture is white, so the triangle shows the vertex
    // colour, cyan.
    TextVertex tri[3] = {{200, 200, 0, c, 0, 0}, {240, 200, 0, c, 1, 0}, {200, 240, 0, c, 0, 1}};
    TextVertex other[3] = {{300, 200, 0, c, 0, 0}, {340, 200, 0, c, 1, 0}, {300, 240, 0, c, 0, 1}};
    ASSERT_TRUE(display->BeginScene(nullptr));
    EXPECT_EQ(display->GetTriangleCount(), 0);
    display->DrawTriangles(tri, 0, 1, white.Get());
    EXPECT_EQ(display->GetTriangleCount(), 1);
    // The second triangle lies apart from the first, so drawing it with a refused surface would
    // show up at (305, 205) as well as in the counter.
    display->DrawTriangles(other, 0, 1, &memory);  // not a texture: nothing
    display->DrawTriangles(other, 0, 1, nullptr);
    EXPECT_EQ(display->GetTriangleCount(), 1);
    white->Draw(display.get(), nullptr, Rect(0, 0, 4, 4));
    // A drawn quad counts as two triangles, and so does a filled rectangle; a line counts as one.
    EXPECT_EQ(display->GetTriangleCount(), 3);
    display->SetModulationColor(255, 255, 0, 255);
    display->DrawLine(ts::Point(400, 300), ts::Point(500, 300));
    EXPECT_EQ(display->GetTriangleCount(), 4);
    display->FillRect(Rect(600, 300, 4, 4));
    EXPECT_EQ(display->GetTriangleCount(), 6);
    display->EndScene();
    Capture();
    ExpectNear(205, 205, {0, 255, 255}, 0, "triangle");
    ExpectNear(305, 205, {0, 0, 0}, 0, "memory-surface triangle");
    bool lineSeen = false;
    // Which row a horizontal line at y = 300 falls on depends on rasterising, so any of five rows
    // may hold it.
    for (int y = 298; y <= 302; ++y)
        lineSeen = lineSeen || (At(450, y).r == 255 && At(450, y).g == 255 && At(450, y).b == 0);
    EXPECT_TRUE(lineSeen);
    ExpectNear(450, 310, {0, 0, 0}, 0, "away from the line");
    ExpectNear(601, 301, {255, 255, 0}, 0, "filled rectangle");
}

TEST_F(DisplayDXTest, RenderToTexture)
{
    // The last argument asks for a render target. Such a texture lives in the default pool, which
    // the display counts, since those resources have to be released before a device reset.
    RefPtr<ts::Surface> target = display->CreateNativeSurface(64, 64, ts::kFormatBGRA, 1, false, true);
    ASSERT_TRUE(target);
    EXPECT_TRUE(target->IsHardware());
    EXPECT_EQ(display->GetDefaultPoolCount(), 1u);
    Rect area(0, 0, 64, 64);
    ASSERT_TRUE(display->BeginRenderToTexture(target.Get(), &area));
    display->ClearWithColor(0, 0, 255, 255);
    display->SetModulationColor(255, 0, 0, 255);
    // Coordinates are the texture's own: the rectangle covers 8 to 23, and drawn at (100, 100)
    // that becomes 108 to 123 on the screen. So (110, 110) is red and (124, 124) is the blue
    // beside it.
    display->FillRect(Rect(8, 8, 16, 16));
    display->ResetModulationColor();
    display->EndRenderToTexture();

    ASSERT_TRUE(display->BeginScene(nullptr));
    target->Draw(display.get(), nullptr, Rect(100, 100, 64, 64));
    display->EndScene();
    Capture();
    ExpectNear(101, 101, {0, 0, 255}, 0, "cleared texture");
    ExpectNear(110, 110, {255, 0, 0}, 0, "rectangle in the texture");
    ExpectNear(124, 124, {0, 0, 255}, 0, "past the rectangle");
    ExpectNear(99, 99, {0, 0, 0}, 0, "outside");

    // A managed texture cannot be a render target.
    RefPtr<ts::Surface> managed = display->CreateManagedSurface(16, 16, ts::kFormatBGRA);
    EXPECT_FALSE(display->BeginRenderToTexture(managed.Get(), nullptr));
    EXPECT_TRUE(display->BeginScene(nullptr));  // the failed attempt left no scene open
    display->EndScene();
}

TEST_F(DisplayDXTest, NativeLockMustLieInsideTheTexture)
{
    RefPtr<ts::Surface> texture = display->CreateManagedSurface(64, 32, ts::kFormatBGRA);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->GetWidth(), 64);
    EXPECT_EQ(texture->GetHeight(), 32);
    EXPECT_EQ(texture->GetFormat(), ts::kFormatBGRA);
    int pitch = 0;
    uint8_t* bits = nullptr;
    // Touches the right and bottom edges exactly: 60 + 4 = 64 and 30 + 2 = 32 still fit.
    Rect inside(60, 30, 4, 2);
    ASSERT_TRUE(texture->Lock(ts::kLockWrite, &inside, &pitch, &bits));
    EXPECT_EQ(pitch, 64 * 4);
    EXPECT_NE(bits, nullptr);
    texture->Unlock();
    // Each is one pixel too far: right edge 65 of 64, bottom edge 33 of 32, and a left edge at -1.
    const Rect outside[] = {{60, 30, 5, 2}, {0, 31, 1, 2}, {-1, 0, 2, 2}};
    for (const Rect& r : outside) {
        // pitch gets a wrong value, and bits at first still holds the pointer of the good lock, so
        // the zeros below must have been written by the failing call.
        pitch = 3;
        EXPECT_FALSE(texture->Lock(ts::kLockRead, &r, &pitch, &bits));
        EXPECT_EQ(pitch, 0);
        EXPECT_EQ(bits, nullptr);
    }
}

TEST_F(DisplayDXTest, ARectangleLockOfAHugeSurfaceWritesOnlyThatRectangleOfItsTexture)
{
    // The hosted game's surface: 800 x 600, one texture on this device.
    const int format = display->GetSupportedFormat(ts::kFormatBGRX);
    ts::HugeSurface huge(800, 600, 4, format, display.get());
    ASSERT_EQ(huge.GetCells().size(), 1u);
    auto* native = dynamic_cast<ts::NativeSurfaceDX*>(huge.GetCells()[0].texture.Get());
    ASSERT_NE(native, nullptr);
    int pitch = 0;
    uint8_t* bits = nullptr;
    ASSERT_TRUE(huge.Lock(ts::kLockWrite, nullptr, &pitch, &bits));
    for (int y = 0; y < 600; ++y)
        std::memset(bits + size_t(y) * pitch, 0x20, 800 * 4);
    huge.Unlock();

    const Rect r(100, 50, 4, 2);
    // For a rectangle, bits points at its top-left pixel, while pitch still steps over a full row;
    // the loop therefore counts from 0 and not from r.y.
    ASSERT_TRUE(huge.Lock(ts::kLockWrite, &r, &pitch, &bits));
    for (int y = 0; y < r.height; ++y)
        std::memset(bits + size_t(y) * pitch, 0xC0, size_t(r.width) * 4);
    huge.Unlock();

    std::vector<uint32_t> argb;
    ASSERT_TRUE(native->GetTexture()->ReadArgb(0, argb));
    ASSERT_EQ(argb.size(), size_t(native->GetWidth()) * native->GetHeight());
    // Looks at the rectangle and a border one pixel wide around it: rows 49 to 52 and columns 99
    // to 104. An upload shifted or enlarged by one pixel would change a value in that border.
    for (int y = r.y - 1; y <= r.y + r.height; ++y)
        for (int x = r.x - 1; x <= r.x + r.width; ++x) {
            // The index uses the texture's width, which may exceed 800. The high byte is masked
            // off because the chosen format may have no alpha.
            const uint32_t rgb = argb[size_t(y) * native->GetWidth() + x] & 0xFFFFFFu;
            EXPECT_EQ(rgb, r.Contains(ts::Point(x, y)) ? 0xC0C0C0u : 0x202020u) << x << "," << y;
        }
}

TEST_F(DisplayDXTest, CursorImageOnlyFromManaged32By32)
{
    RefPtr<ts::Surface> big = display->CreateManagedSurface(64, 64, ts::kFormatBGRA);
    RefPtr<ts::Surface> right = display->CreateManagedSurface(32, 32, ts::kFormatBGRA);
    RefPtr<ts::Surface> dynamic = display->CreateDynamicSurface(32, 32, ts::kFormatBGRA);
    display->SetCursorImage(1, 1, right.Get());
    EXPECT_TRUE(display->HasCursorImage());
    // A refused image also removes the one set before: the right-sized cursor is gone after this
    // call.
    display->SetCursorImage(1, 1, big.Get());
    EXPECT_FALSE(display->HasCursorImage());
    display->SetCursorImage(1, 1, dynamic.Get());
    EXPECT_FALSE(display->HasCursorImage());
    ts::MemorySurface memory(32, 32);
    display->SetCursorImage(1, 1, &memory);
    EXPECT_FALSE(display->HasCursorImage());
}

TEST_F(DisplayDXTest, LostDeviceSkipsFramesThenResetReleasesAndRestoresDefaultPool)
{
    RefPtr<ts::Surface> dynamic = display->CreateDynamicSurface(16, 16, ts::kFormatBGRA);
    RefPtr<ts::Surface> target = display->CreateNativeSurface(32, 32, ts::kFormatBGRA, 1, false, true);
    RefPtr<ts::Surface> managed = display->CreateManagedSurface(16, 16, ts::kFormatBGRA);
    RefPtr<ts::Surface> cursor = display->CreateManagedSurface(32, 32, ts::kFormatBGRA);
    display->SetCursorImage(2, 3, cursor.Get());
    ASSERT_TRUE(dynamic && target && managed);
    // Only dynamic and target count: managed textures survive a reset and are not in the default
    // pool.
    EXPECT_EQ(display->GetDefaultPoolCount(), 2u);
    auto* shared = display->GetDevice()->Shared().get();
    EXPECT_EQ(shared->defaultPoolResources.load(), 2);

    // The loss is spread over two frames: the first BeginScene finds the device lost and returns
    // false, the second finds that it can be reset, does so, and opens the scene.
    display->GetDevice()->TestForceDeviceLost(1);
    EXPECT_FALSE(display->BeginScene(nullptr));
    EXPECT_TRUE(LogHas(L"D3DERR_DEVICELOST\n"));
    // The device's reset refuses while any default-pool resource is alive,
    // so success shows that every one was released first.
    ASSERT_TRUE(display->BeginScene(nullptr));
    EXPECT_TRUE(LogHas(L"D3DERR_DEVICENOTRESET. reseting...\n"));
    EXPECT_TRUE(LogHas(L"DisplayDX::BeforeReset\n"));
    EXPECT_TRUE(LogHas(L"DisplayDX::AfterReset\n"));
    EXPECT_TRUE(display->HasCursorImage());
    // The RefPtrs still hold the same surface objects; only the Direct3D textures inside them were
    // released and made again.
    auto* nativeTarget = static_cast<ts::NativeSurfaceDX*>(target.Get());
    EXPECT_NE(nativeTarget->GetTexture(), nullptr);
    EXPECT_NE(static_cast<ts::NativeSurfaceDX*>(dynamic.Get())->GetTexture(), nullptr);
    EXPECT_EQ(shared->defaultPoolResources.load(), 2);
    EXPECT_EQ(display->GetDefaultPoolCount(), 2u);
    // The restored target still works.
    display->EndSceneOnly();
    Rect area(0, 0, 32, 32);
    // The texels of a default-pool texture do not survive a reset, so the target is cleared anew
    // before it is drawn.
    ASSERT_TRUE(display->BeginRenderToTexture(target.Get(), &area));
    display->ClearWithColor(0, 255, 0, 255);
    display->EndRenderToTexture();
    ASSERT_TRUE(display->BeginScene(nullptr));
    target->Draw(display.get(), nullptr, Rect(0, 0, 32, 32));
    display->EndScene();
    Capture();
    ExpectNear(5, 5, {0, 255, 0}, 0, "restored render target");

    dynamic.Reset();
    target.Reset();
    display->GetDevice()->SetTexture(0, nullptr);  // the device's own hold on the last texture drawn
    EXPECT_EQ(display->GetDefaultPoolCount(), 0u);
    EXPECT_EQ(shared->defaultPoolResources.load(), 0);
}

TEST_F(DisplayDXTest, ResetFallsBackTo16Bits)
{
    // The fixture's Init has already succeeded with 32 bits, so the refusal affects only the reset
    // that follows the loss.
    D3D8TestRefuseBackBufferFormat(D3DFMT_A8R8G8B8);
    display->GetDevice()->TestForceDeviceLost(1);
    EXPECT_FALSE(display->BeginScene(nullptr));
    ASSERT_TRUE(display->BeginScene(nullptr));
    display->EndScene();
    EXPECT_EQ(display->GetBackBufferFormat(), ts::kFormatR5G6B5);
}

TEST_F(DisplayDXTest, FailedResetKeepsSkippingFramesUntilOneSucceeds)
{
    RefPtr<ts::Surface> dynamic = display->CreateDynamicSurface(16, 16, ts::kFormatBGRA);
    // Every back-buffer format refused: neither 32 nor 16 bits can reset.
    D3D8TestRefuseBackBufferFormat(D3DFMT_A8R8G8B8);
    display->GetDevice()->TestForceDeviceLost(1);
    EXPECT_FALSE(display->BeginScene(nullptr));
    D3D8TestRefuseBackBufferFormat(D3DFMT_R5G6B5);  // 32 bits works again, but only after this one fails
    ASSERT_TRUE(display->BeginScene(nullptr));
    display->EndScene();
    EXPECT_EQ(display->GetBackBufferFormat(), ts::kFormatBGRA);
    EXPECT_NE(static_cast<ts::NativeSurfaceDX*>(dynamic.Get())->GetTexture(), nullptr);
}

TEST_F(DisplayDXTest, SetFullScreenWithTheCurrentModeDoesNothing)
{
    // A real switch writes a line to the log, so an unchanged count shows that the call returned
    // without trying one.
    size_t before = LogCount();
    EXPECT_TRUE(display->SetFullScreen(800, 600, false));
    EXPECT_EQ(LogCount(), before);
    EXPECT_FALSE(display->IsFullScreen());
}

TEST_F(DisplayDXTest, SwitchingToFullScreenAndBack)
{
    RefPtr<ts::Surface> dynamic = display->CreateDynamicSurface(16, 16, ts::kFormatBGRA);
    EXPECT_TRUE(display->SetFullScreen(800, 600, true));
    EXPECT_TRUE(LogHas(L"change screen mode: width = 800, height = 600, fullscreen = 1\n"));
    EXPECT_TRUE(display->IsFullScreen());
    // Direct3D 8 changes the mode through a device reset, so the dynamic surface must have its
    // texture back.
    EXPECT_NE(static_cast<ts::NativeSurfaceDX*>(dynamic.Get())->GetTexture(), nullptr);
    ASSERT_TRUE(display->BeginScene(nullptr));
    display->EndScene();
    EXPECT_TRUE(display->SetFullScreen(800, 600, false));
    EXPECT_FALSE(display->IsFullScreen());
    ASSERT_TRUE(display->BeginScene(nullptr));
    display->EndScene();
}

TEST_F(DisplayDXTest, WorldTransformPicksTheTextureFilter)
{
    // Only an identity upper-left 2 x 2 block keeps point sampling, where texels land one to one
    // on pixels. Scaling, shear and even a quarter turn switch to linear.
    const struct { float m00, m01, m10, m11; DWORD filter; } cases[] = {
        {1, 0, 0, 1, D3DTEXF_POINT},
        {2, 0, 0, 2, D3DTEXF_LINEAR},
        {1, 0.5f, 0, 1, D3DTEXF_LINEAR},
        {0, 1, -1, 0, D3DTEXF_LINEAR},
    };
    for (const auto& c : cases) {
        Matrix4 m;
        m.SetIdentity();
        m.m[0][0] = c.m00;
        m.m[0][1] = c.m01;
        m.m[1][0] = c.m10;
        m.m[1][1] = c.m11;
        m.m[3][0] = 25.0f;  // a translation never changes the filter
        display->SetWorldTransform(m);
        DWORD mag = 0, min = 0;
        display->GetDevice()->GetTextureStageState(0, D3DTSS_MAGFILTER, &mag);
        display->GetDevice()->GetTextureStageState(0, D3DTSS_MINFILTER, &min);
        EXPECT_EQ(mag, c.filter) << c.m00 << " " << c.m01;
        EXPECT_EQ(min, c.filter) << c.m00 << " " << c.m01;
        D3DMATRIX world{};
        display->GetDevice()->GetTransform(D3DTS_WORLD, &world);
        EXPECT_EQ(world.m[3][0], 25.0f);
    }
}

TEST_F(DisplayDXTest, WindowedPositionsAreLogical)
{
    // With no scaling in a window, positions pass through unchanged. (-5, 12) lies outside and
    // must not be clamped.
    const ts::Point points[] = {{0, 0}, {799, 599}, {400, 300}, {-5, 12}};
    for (const ts::Point& p : points) {
        ts::Point out;
        display->WindowToLogical(&out, p);
        EXPECT_EQ(out, p);
    }
}

TEST_F(DisplayDXTest, DebugOverlayDrawsTextAndPicksAColour)
{
    display->SetDebugOverlay(true);
    EXPECT_TRUE(display->IsDebugOverlayOn());
    const float* c = display->GetOverlayColor();
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(c[i], 0.0f);
        EXPECT_LE(c[i], 1.0f);
    }
    EXPECT_EQ(c[3], 1.0f);
    display->SetDebugText(L"hello");
    // The scene is empty, so any pixel that is not black comes from the overlay.
    ASSERT_TRUE(display->BeginScene(nullptr));
    display->EndScene();
    Capture();
    int lit = 0;
    // The sum is taken before the comparison, so each pixel that is not black adds one. More than
    // 20 of them show that text was drawn, without fixing its font or colour.
    for (int y = 10; y < 90; ++y)
        for (int x = 10; x < 200; ++x)
            lit += At(x, y).r + At(x, y).g + At(x, y).b > 0;
    EXPECT_GT(lit, 20);
    EXPECT_EQ(At(600, 500).r + At(600, 500).g + At(600, 500).b, 0);
}

// Uses no fixture, since the display must die inside the test while a surface lives on.
TEST(DisplayDXLife, SurfacesOutlivingTheDisplayAreHarmless)
{
    RefPtr<ts::Surface> dynamic;
    {
        ts::DisplayDX display;
        ASSERT_TRUE(display.Init(320, 240, false, false, false));
        dynamic = display.CreateDynamicSurface(8, 8, ts::kFormatBGRA);
        ASSERT_TRUE(dynamic);
    }
    EXPECT_TRUE(LogHas(L"Some default pool resources are not deleted. size: 1\n"));
    EXPECT_EQ(ts::gDisplay, nullptr);
    // Draw gets no display, and Reset frees the surface after the display is gone; nothing is
    // checked beyond both returning.
    dynamic->Draw(nullptr, nullptr, Rect(0, 0, 8, 8));
    dynamic.Reset();
}

TEST(DisplayDXLife, FullScreenFittedToTheMonitor)
{
    ts::DisplayDX display;
    ASSERT_TRUE(display.Init(800, 600, true, true, false));
    ASSERT_TRUE(display.IsFullScreen());
    int mw = 0, mh = 0;
    display.GetScreenSize(&mw, &mh);
    if (!display.IsScaling())
        GTEST_SKIP() << "the monitor offers no mode other than the picture's own (" << mw << "x" << mh << ")";
    Matrix4 expected = ts::ComputeFitTransform(800, 600, mw, mh);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_FLOAT_EQ(display.GetFitTransform().m[i][j], expected.m[i][j]);
    const ts::Point logical[] = {{0, 0}, {400, 300}, {799, 599}, {10, 590}};
    for (const ts::Point& p : logical) {
        Vector3 window;
        // The first window pixel at or after the logical pixel's corner.
        Matrix4::TransformPoint(window, Vector3(float(p.x), float(p.y), 0.0f), expected);
        ts::Point back;
        // At a scale of 1.8 with no bars, logical 1 starts at 1.8. Rounding up gives window pixel
        // 2, and 2 / 1.8 = 1.1 goes back to 1; rounding down would give 1 / 1.8 = 0.56 and so 0.
        display.WindowToLogical(&back, ts::Point(int(std::ceil(window.x)), int(std::ceil(window.y))));
        EXPECT_EQ(back, p) << p.x << "," << p.y;
    }
    // Left of and above the picture (in the letterbox bars, or outside the
    // window when the picture fills it) logical values are truncated toward
    // zero: a point less than one logical pixel outside the picture maps
    // onto its edge, not one pixel beyond it.
    Vector3 origin, corner;
    Matrix4::TransformPoint(origin, Vector3(0.0f, 0.0f, 0.0f), expected);
    Matrix4::TransformPoint(corner, Vector3(800.0f, 600.0f, 0.0f), expected);
    const float scale = (corner.x - origin.x) / 800.0f;
    // The count at the end relies on this: with a scale above 1 the first window pixel outside the
    // picture is less than one logical pixel away from its edge, so each axis adds at least one.
    ASSERT_GT(scale, 1.0f);
    int nearEdge = 0;
    for (int axis = 0; axis < 2; ++axis) {
        const float start = axis == 0 ? origin.x : origin.y;
        // Walks outward from the first window pixel beyond the edge. With start 0 and scale 1.8
        // that is -1 to -4: -1 is -0.56 logical and truncates to 0, where rounding down would give
        // -1; -2 is -1.1 and gives -1.
        for (int w = int(std::ceil(start)) - 1; w >= int(std::floor(start)) - 4; --w) {
            const ts::Point window = axis == 0 ? ts::Point(w, mh / 2) : ts::Point(mw / 2, w);
            ts::Point logical;
            display.WindowToLogical(&logical, window);
            const float exact = (float(w) - start) / scale;
            const int along = axis == 0 ? logical.x : logical.y;
            EXPECT_EQ(along, int(exact)) << "axis " << axis << " window " << w;
            if (exact > -1.0f) {
                EXPECT_EQ(along, 0) << "axis " << axis << " window " << w;
                ++nearEdge;
            }
        }
    }
    EXPECT_GE(nearEdge, 2);
    // A scaled frame goes through the off-screen target.
    ASSERT_TRUE(display.BeginScene(nullptr));
    EXPECT_TRUE(display.HasOffscreenTarget());
    display.EndScene();
}

}  // namespace
