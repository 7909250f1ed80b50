// Canvas pixel tests on SDL 1.2 software surfaces (dummy video driver): the
// dirty list, screen updates, colour keys, drop shadows and their alpha,
// frame copies, raw blits, loading of scrambled twins and the counting of
// updates of the hosted surface.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/resource.h>

#include <SDL_rotozoom.h>

#include <algorithm>
#include <cmath>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "framework/core/Application.h"
#include "framework/scene/Canvas.h"
#include "framework/scene/CanvasZoomCache.h"
#include "framework/core/File.h"
#include "framework/core/NativePath.h"
#include "framework/core/SDL_VideoWrapper.h"
#include "tests/support/TempDir.h"

namespace {

// With these masks a 32-bit pixel reads as 0xAARRGGBB, so the tests can write colours as literals:
// 0xFF112233 is opaque with red 0x11, green 0x22 and blue 0x33.
constexpr Uint32 kR = 0x00FF0000, kG = 0x0000FF00, kB = 0x000000FF, kA = 0xFF000000;

// Without alpha the mask is 0, so the top byte of a pixel means nothing to SDL. Tests that hand
// the surface to a Canvas do not free it themselves; the others must.
SDL_Surface* Make32(int w, int h, bool alpha) {
  return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, kR, kG, kB, alpha ? kA : 0);
}

// The row offset is counted in bytes by the pitch and only then is the address read as 32-bit
// pixels, since a row can be longer than its pixels. The reference serves for reading and writing;
// nothing checks the bounds.
Uint32& Px32(SDL_Surface* s, int x, int y) {
  return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x];
}

Uint16& Px16(SDL_Surface* s, int x, int y) {
  return reinterpret_cast<Uint16*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x];
}

class CanvasTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    // The driver name has to be in the environment before this call, because SDL picks its video
    // driver during the init. With the dummy driver no display is needed.
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  static void TearDownTestSuite() { SDL_Quit(); }
  void SetUp() override {
    // The dirty list cases measure "off screen" against this size, with canvases larger than 800
    // by 600.
    Fr::Rectangle::SetScreenWH(800, 600);
    // The setting is global and one test turns it off without restoring it, so it is set again
    // before each test.
    Application::AllowDropShadows(true);
  }
};

// ---- dirty list -------------------------------------------------------------

TEST_F(CanvasTest, DirtyRectangleMergeAndRefusal) {
  struct R {
    short x, y, w, h;
  };
  struct Case {
    const char* what;
    int canvasW, canvasH;
    std::vector<R> before;
    R add;
    bool force, offscreen;
    // What AddDirtyRect must answer. A merge answers false as well: {20, 10, 5, 5} only widens the
    // last entry {10, 10, 10, 10} to {10, 10, 15, 10}, and the added rectangle itself is not put
    // in the list.
    bool stored;
    // The last entry after the call, compared only when the list is not empty. For the off-screen
    // cases the width 300 at x 850 is cut to 150 by the canvas's 1000 columns.
    R last;
    int count;
  } cases[] = {
      {"touching the last merges", 100, 100, {{10, 10, 10, 10}}, {20, 10, 5, 5}, false, false, false, {10, 10, 15, 10}, 1},
      {"overlapping only an earlier entry is appended", 100, 100, {{10, 10, 10, 10}, {50, 50, 5, 5}}, {12, 12, 2, 2},
       false, false, true, {12, 12, 2, 2}, 3},
      {"apart from the last is appended", 100, 100, {{10, 10, 10, 10}}, {30, 30, 5, 5}, false, false, true, {30, 30, 5, 5}, 2},
      {"negative x clipped to nothing", 100, 100, {}, {-10, 5, 10, 5}, false, false, false, {0, 0, 0, 0}, 0},
      {"negative x clipped", 100, 100, {}, {-10, 5, 15, 5}, false, false, true, {0, 5, 5, 5}, 1},
      {"clipped to the canvas", 100, 100, {}, {90, 95, 20, 20}, false, false, true, {90, 95, 10, 5}, 1},
      {"off screen refused", 1000, 700, {}, {850, 10, 300, 5}, false, false, false, {0, 0, 0, 0}, 0},
      {"off screen forced, clipped", 1000, 700, {}, {850, 10, 300, 5}, true, false, true, {850, 10, 150, 5}, 1},
      {"off screen allowed", 1000, 700, {}, {850, 10, 300, 5}, false, true, true, {850, 10, 150, 5}, 1},
      {"empty refused", 100, 100, {}, {5, 5, 0, 5}, true, false, false, {0, 0, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    Canvas canvas(Make32(c.canvasW, c.canvasH, false));
    canvas.EnableOffscreenDirtyRects(c.offscreen);
    for (const R& r : c.before) ASSERT_TRUE(canvas.AddDirtyRect(r.x, r.y, r.w, r.h, false)) << c.what;
    // Allocated on the heap because the list takes over the pointer when the call answers true.
    auto* r = new Fr::Rectangle(c.add.x, c.add.y, c.add.w, c.add.h);
    bool stored = canvas.AddDirtyRect(r, c.force);
    EXPECT_EQ(stored, c.stored) << c.what;
    EXPECT_EQ(canvas.DirtyRectCount(), c.count) << c.what;
    if (c.count > 0) {
      const Fr::Rectangle* last = canvas.GetDirtyRects().back();
      EXPECT_EQ(*last, Fr::Rectangle(c.last.x, c.last.y, c.last.w, c.last.h)) << c.what;
    }
    // After a false answer, refused or merged, the rectangle still belongs to the caller.
    if (!stored) delete r;
  }
}

TEST_F(CanvasTest, ANullEntryUpdatesTheWholeSurfaceOnceAndStops) {
  Canvas canvas(Make32(40, 30, false));
  // Updates are counted for the hosted surface alone, so this canvas has to pose as the video
  // surface.
  SDL_VideoWrapper::_stored_LastVideoSurface = canvas.GetSurface();
  canvas.AddDirtyRect(1, 1, 2, 2, false);
  // Put straight into the list, to place the null between two real entries.
  canvas.GetDirtyRects().push_back(nullptr);
  canvas.GetDirtyRects().push_back(new Fr::Rectangle(20, 20, 2, 2));
  auto before = SDL_VideoWrapper::_updateRectCount;
  canvas.UpdateRects();
  // One update for the first rectangle and one of the whole surface for the null. The third entry
  // gets none, yet the list is emptied of it too.
  EXPECT_EQ(static_cast<long>(SDL_VideoWrapper::_updateRectCount - before), 2);
  EXPECT_EQ(canvas.DirtyRectCount(), 0);
  // The static pointer would otherwise outlive the canvas of this test.
  SDL_VideoWrapper::_stored_LastVideoSurface = nullptr;
}

TEST_F(CanvasTest, UpdatesAndFlipsOfTheHostedSurfaceAreCountedAndItsFreeingForgetsIt) {
  // On the heap, so that the test can free it midway and then look at the stored pointer.
  auto* canvas = new Canvas(Make32(40, 30, false));
  Canvas other(Make32(40, 30, false));
  SDL_VideoWrapper::_stored_LastVideoSurface = canvas->GetSurface();
  auto before = SDL_VideoWrapper::_updateRectCount;
  canvas->AddDirtyRect(0, 0, 5, 5, false);
  canvas->AddDirtyRect(20, 20, 5, 5, false);
  canvas->UpdateRects();
  canvas->Flip();
  other.AddDirtyRect(0, 0, 5, 5, false);
  other.UpdateRects();
  other.Flip();
  // Two rectangles and one flip of the hosted canvas make 3. The same calls on the other canvas
  // add nothing.
  EXPECT_EQ(static_cast<long>(SDL_VideoWrapper::_updateRectCount - before), 3);
  delete canvas;
  EXPECT_EQ(SDL_VideoWrapper::_stored_LastVideoSurface, nullptr);
}

// ---- pixels and colour keys -------------------------------------------------

TEST_F(CanvasTest, GetColorKeyAnswersTheStoredMappedValue) {
  struct Case {
    int bpp;
    Uint32 r, g, b;
    Color key;
    Color expected;
  } cases[] = {
      {32, kR, kG, kB, Color(10, 20, 30), Color(10, 20, 30, 255)},
      // 5-6-5: magenta maps to 0xF81F, whose "bytes" are 0x00, 0xF8, 0x1F.
      {16, 0xF800, 0x07E0, 0x001F, Color(255, 0, 255), Color(0, 0xF8, 0x1F, 255)},
  };
  for (const Case& c : cases) {
    Canvas canvas(SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 4, c.bpp, c.r, c.g, c.b, 0));
    Color key = c.key;
    EXPECT_TRUE(canvas.SetColorKey(key, false));
    EXPECT_TRUE(canvas.HasColorKey());
    EXPECT_EQ(canvas.GetColorKey(), c.expected) << c.bpp;
    EXPECT_TRUE(canvas.ClearColorKey());
    EXPECT_FALSE(canvas.HasColorKey());
    // With the key cleared, the stored value 0 is read back as opaque black, so a caller has to
    // ask HasColorKey to tell "no key" from a black one.
    EXPECT_EQ(canvas.GetColorKey(), Color(0, 0, 0, 255));
  }
}

TEST_F(CanvasTest, PixelAccessStaysInsideTheSurface) {
  Canvas canvas(Make32(3, 3, true));
  Color c(1, 2, 3, 4);
  canvas.SetPixel(2, 2, c);
  EXPECT_EQ(canvas.GetPixel(2, 2), c);
  Color far(9, 9, 9, 9);
  // The first two points lie just past the right and bottom edges, the next two just before the
  // left and top ones. A write there is ignored and a read gives transparent black.
  for (auto [x, y] : {std::pair{3, 0}, {0, 3}, {-1, 0}, {0, -1}, {100000, 100000}}) {
    canvas.SetPixel(x, y, far);
    EXPECT_EQ(canvas.GetPixel(x, y), Color(0, 0, 0, 0)) << x << "," << y;
  }
  // A write outside that wrapped round or was clamped could have landed here.
  EXPECT_EQ(canvas.GetPixel(0, 0), Color(0, 0, 0, 0));
  EXPECT_FALSE(canvas.Lock()) << "software surfaces need no lock";
}

TEST_F(CanvasTest, DrawRectOutlinesAndSkipsWhatLiesOutside) {
  Canvas canvas(Make32(5, 5, false));
  canvas.Clear(Color(0, 0, 0));
  // The rectangle spans columns 1 to 6 and rows 1 to 3. Its right edge, column 6, lies outside the
  // 5 columns, so the outline stays open on that side instead of being drawn at column 4.
  canvas.DrawRect(Fr::Rectangle(1, 1, 6, 3), Color(255, 0, 0));
  const char* expected[] = {".....", ".RRRR", ".R...", ".RRRR", "....."};
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x)
      EXPECT_EQ(Px32(canvas.GetSurface(), x, y) == 0x00FF0000u, expected[y][x] == 'R') << x << "," << y;
}

// ---- drop shadows -----------------------------------------------------------

TEST_F(CanvasTest, ShadowOf32BitsWithAlphaScalesEachPixelsAlpha) {
  Canvas canvas(Make32(3, 2, true));
  const Uint32 alphas[] = {255, 128, 0, 51, 255, 10};
  // The colour 0x123456 must not show up in the shadow, which takes just the alpha from the
  // source. The alphas include both ends and values that do not divide evenly.
  for (int i = 0; i < 6; ++i) Px32(canvas.GetSurface(), i % 3, i / 3) = (alphas[i] << 24) | 0x123456;
  Color c(10, 20, 30, 0);
  SDL_Surface* shadow = canvas.CreateDropShadow(c, 200);
  ASSERT_NE(shadow, nullptr);
  // The colour is passed by reference and comes back with the shadow's alpha in it. The pixels
  // below follow from it: a source alpha of 128 gives 200 * 128 / 255 = 100, and 51 gives 40.
  EXPECT_EQ(c.a, 200);
  EXPECT_EQ(canvas.GetDropShadowAlpha(), 200);
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(Px32(shadow, i % 3, i / 3), ((200 * alphas[i] / 255) << 24) | 0x0A141E) << i;

  // SetAlpha rewrites the shadow's alpha from the shadow alpha.
  canvas.SetAlpha(128);
  EXPECT_EQ(canvas.GetAlpha(), 128);
  // Each pixel now has the same alpha, 128 * 200 / 255 = 100, whatever its source pixel had: the
  // grading made at creation is replaced.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Px32(shadow, i % 3, i / 3), (Uint32{128 * 200 / 255} << 24) | 0x0A141E) << i;
}

TEST_F(CanvasTest, ShadowOf32BitsWithoutAlphaClearsTheTopLeftColour) {
  Canvas canvas(Make32(3, 2, false));
  // Without an alpha channel, the colour of the top left pixel, here 0xFF00FF, stands for
  // "transparent" wherever it occurs. The near-black and white pixels must count as solid.
  const Uint32 px[] = {0xFF00FF, 0x000001, 0xFF00FF, 0x123456, 0xFF00FF, 0xFFFFFF};
  for (int i = 0; i < 6; ++i) Px32(canvas.GetSurface(), i % 3, i / 3) = px[i];
  Color c(10, 20, 30);
  SDL_Surface* shadow = canvas.CreateDropShadow(c, 90);
  ASSERT_NE(shadow, nullptr);
  // The shadow gets an alpha channel even though its source has none; the cleared pixels need it.
  EXPECT_EQ(shadow->format->Amask, kA);
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(Px32(shadow, i % 3, i / 3), px[i] == 0xFF00FF ? 0u : ((90u << 24) | 0x0A141E)) << i;
  // Full alpha gives 255 * 90 / 255 = 90 again, so the solid pixels do not change. The cleared
  // pixels must stay 0 and not be raised to 90 with them.
  canvas.SetAlpha(255);
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(Px32(shadow, i % 3, i / 3), px[i] == 0xFF00FF ? 0u : ((90u << 24) | 0x0A141E)) << "after SetAlpha " << i;
}

TEST_F(CanvasTest, ShadowOf16BitsOfOddWidthFollowsThePitch) {
  Canvas canvas(SDL_CreateRGBSurface(SDL_SWSURFACE, 3, 3, 16, 0xF800, 0x07E0, 0x001F, 0));
  SDL_Surface* s = canvas.GetSurface();
  // Three 16-bit pixels take 6 bytes, but SDL pads the row. Code that stepped by the width instead
  // of the pitch would slip further with each row, and this size makes that visible.
  ASSERT_GT(s->pitch, 3 * 2) << "rows are padded";
  const Uint16 key = 0xF81F;
  const char* pattern[] = {"K.K", ".K.", "..K"};
  // The filler runs from 0x1234 to 0x1238 and so never equals the key by chance.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) Px16(s, x, y) = pattern[y][x] == 'K' ? key : static_cast<Uint16>(0x1234 + x + y);
  Color c(200, 10, 10);
  SDL_Surface* shadow = canvas.CreateDropShadow(c, 120);
  // A 16-bit shadow has no alpha of its own per pixel. It keeps the key colour where nothing is
  // drawn, is 0 elsewhere whatever colour was asked for, and carries its strength in the surface
  // alpha.
  ASSERT_NE(shadow, nullptr);
  EXPECT_EQ(shadow->format->BitsPerPixel, 16);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(Px16(shadow, x, y), pattern[y][x] == 'K' ? key : 0) << x << "," << y;
  EXPECT_TRUE(shadow->flags & SDL_SRCCOLORKEY);
  EXPECT_EQ(shadow->format->colorkey, key);
  EXPECT_EQ(shadow->format->alpha, 120);
  canvas.SetAlpha(128);
  // The new alpha scales the shadow's own: 128 * 120 / 255 = 60, rounded down.
  EXPECT_EQ(shadow->format->alpha, 128 * 120 / 255);
}

TEST_F(CanvasTest, NoShadowWhenShadowsAreOff) {
  Application::AllowDropShadows(false);
  Canvas canvas(Make32(2, 2, true));
  Color c(1, 1, 1);
  EXPECT_EQ(canvas.CreateDropShadow(c, 100), nullptr);
  EXPECT_EQ(canvas.GetDropShadow(), nullptr);
}

// ---- frame copies and raw blits ---------------------------------------------

TEST_F(CanvasTest, MirroredFrameCopies) {
  // A sheet of two 2x2 frames side by side; the second frame is copied.
  Canvas sheet(Make32(4, 2, true));
  // Each pixel's low bytes name its place as y * 10 + x, so a copied value tells where it came
  // from. The second frame holds 2, 3 in its top row and 12, 13 below.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) Px32(sheet.GetSurface(), x, y) = 0xFF000000u | (y * 10 + x);
  struct Case {
    bool mx, my;
    Uint32 expected[4];  // (0,0) (1,0) (0,1) (1,1), low bytes
  } cases[] = {
      {false, false, {2, 3, 12, 13}},
      {true, false, {3, 2, 13, 12}},
      {false, true, {12, 13, 2, 3}},
      {true, true, {13, 12, 3, 2}},
  };
  for (const Case& c : cases) {
    Canvas frame(Make32(2, 2, true));
    // The rectangle picks the source frame. Mirroring happens inside it: with mx the top row 2, 3
    // becomes 3, 2, and no pixel of the first frame comes in.
    SDL_Rect rect{2, 0, 2, 2};
    sheet.CopyFrame(&rect, &frame, c.mx, c.my);
    SDL_Surface* f = frame.GetSurface();
    const Uint32 got[] = {Px32(f, 0, 0), Px32(f, 1, 0), Px32(f, 0, 1), Px32(f, 1, 1)};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(got[i], 0xFF000000u | c.expected[i]) << c.mx << c.my << " " << i;
  }
}

TEST_F(CanvasTest, FrameCopiesStayInsideBothSurfaces) {
  Canvas sheet(Make32(4, 2, true));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) Px32(sheet.GetSurface(), x, y) = 0xFF000000u | (y * 10 + x);
  Canvas frame(Make32(2, 2, true));
  // A marker value, so that a pixel the copy should have left alone can be told from one
  // overwritten with anything else, zero included.
  for (int i = 0; i < 4; ++i) Px32(frame.GetSurface(), i % 2, i / 2) = 0xDEADBEEF;
  SDL_Rect rect{3, 1, 2, 2};  // reaches one column and one row past the sheet
  sheet.CopyFrame(&rect, &frame, false, false);
  SDL_Surface* f = frame.GetSurface();
  // Just the sheet's last pixel, at (3, 1) with value 13 or 0x0D, lies inside both the rectangle
  // and the sheet.
  EXPECT_EQ(Px32(f, 0, 0), 0xFF00000Du);
  EXPECT_EQ(Px32(f, 1, 0), 0xDEADBEEFu);
  EXPECT_EQ(Px32(f, 0, 1), 0xDEADBEEFu);

  // A line wider than its destination is cut at the destination's edge.
  Canvas line(Make32(4, 1, true));
  for (int x = 0; x < 4; ++x) Px32(line.GetSurface(), x, 0) = 0xFF000000u | (0x40 + x);
  Canvas into(Make32(3, 2, true));
  SDL_Rect whole{0, 0, 4, 1};
  // The line starts at column 1 of a destination 3 wide, so two of its four pixels fit. The other
  // two must not run on into the next row.
  line.CopyFrameInto(&whole, &into, 1, 1);
  EXPECT_EQ(Px32(into.GetSurface(), 1, 1), 0xFF000040u);
  EXPECT_EQ(Px32(into.GetSurface(), 2, 1), 0xFF000041u);
  EXPECT_EQ(Px32(into.GetSurface(), 0, 1), 0u);
}

TEST_F(CanvasTest, FrameCopyAppliesTheDestinationsPerPixelAlpha) {
  Canvas sheet(Make32(2, 1, true));
  Px32(sheet.GetSurface(), 0, 0) = 0xFF112233;
  Px32(sheet.GetSurface(), 1, 0) = 0x00445566;
  Canvas frame(Make32(2, 1, true));
  // The fade belongs to the destination and is applied during the copy, so it has to be set first.
  frame.SetPerPixelAlpha(128);
  SDL_Rect rect{0, 0, 2, 1};
  sheet.CopyFrame(&rect, &frame, false, false);
  EXPECT_EQ(Px32(frame.GetSurface(), 0, 0), (Uint32{128} << 24) | 0x112233);
  // A transparent pixel stays transparent and keeps its colour bits.
  EXPECT_EQ(Px32(frame.GetSurface(), 1, 0), 0x00445566u);
}

// A faded frame's alpha is alpha * fade / 255 rounded down, for every alpha
// and fade, and its colours are kept.
TEST_F(CanvasTest, AFadedFramesAlphaIsTheTruncatedQuotient) {
  Canvas sheet(SDL_CreateRGBSurface(SDL_SWSURFACE, 256, 1, 32, kR, kG, kB, kA));
  auto* from = static_cast<Uint32*>(sheet.GetSurface()->pixels);
  // One pixel for each possible alpha, with a colour that varies with it. The mask keeps the
  // product out of the alpha byte.
  for (Uint32 a = 0; a < 256; ++a) from[a] = a << 24 | (a * 0x010203u & 0xFFFFFF);
  for (int fade : {0, 1, 77, 128, 200, 254}) {
    Canvas frame(SDL_CreateRGBSurface(SDL_SWSURFACE, 256, 1, 32, kR, kG, kB, kA));
    frame.SetPerPixelAlpha(fade);
    SDL_Rect rect{0, 0, 256, 1};
    sheet.CopyFrame(&rect, &frame, false, false);
    const auto* to = static_cast<const Uint32*>(frame.GetSurface()->pixels);
    for (Uint32 a = 0; a < 256; ++a) {
      // For example alpha 100 faded to 77 is 7700 / 255 = 30.2, so 30. An approximation by shifts
      // that is off by one anywhere in the table fails here.
      ASSERT_EQ(to[a] >> 24, a * Uint32(fade) / 255) << "alpha " << a << " faded to " << fade;
      ASSERT_EQ(to[a] & 0xFFFFFF, from[a] & 0xFFFFFF) << "alpha " << a << " faded to " << fade;
    }
  }
}

TEST_F(CanvasTest, RawBlitCopiesAndSwapsRedAndBlue) {
  SDL_Surface* src = Make32(2, 2, true);
  for (int i = 0; i < 4; ++i) Px32(src, i % 2, i / 2) = 0x11223344u + i;
  struct Case {
    // The second destination has the red and blue masks exchanged. The bytes 0x22 and 0x44 then
    // trade places, while alpha 0x11 and green 0x33 stay.
    Uint32 r, b;
    Uint32 expected;  // of the source's first pixel
  } cases[] = {{kR, kB, 0x11223344u}, {kB, kR, 0x11443322u}};
  for (const Case& c : cases) {
    Canvas dst(SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 4, 32, c.r, kG, c.b, kA));
    EXPECT_TRUE(dst.RawBlit(src, dst.GetSurface(), 1, 1));
    EXPECT_EQ(Px32(dst.GetSurface(), 1, 1), c.expected);
    EXPECT_EQ(Px32(dst.GetSurface(), 0, 0), 0u);
    // Cut at the destination's edge; wholly outside nothing is copied.
    EXPECT_TRUE(dst.RawBlit(src, dst.GetSurface(), 3, 3));
    // At (3, 3) of a 4 by 4 destination only the source's first pixel fits, and the call still
    // counts as a copy.
    EXPECT_EQ(Px32(dst.GetSurface(), 3, 3), c.expected);
    // Column 4 is the first one past the right edge, and a 2-wide source at -2 ends just before
    // column 0. Both sit right at the limit where true turns into false.
    EXPECT_FALSE(dst.RawBlit(src, dst.GetSurface(), 4, 0));
    EXPECT_FALSE(dst.RawBlit(src, dst.GetSurface(), -2, 0));
  }
  SDL_FreeSurface(src);
}

TEST_F(CanvasTest, RawBlitIsClippedByTheDestinationsClipRectangle) {
  Canvas src(Make32(3, 3, false));
  for (int i = 0; i < 9; ++i) Px32(src.GetSurface(), i % 3, i / 3) = 0x100 + i;
  Canvas dst(Make32(4, 4, false));
  // The target rectangle starts one pixel before the clip. The copy must skip the source's first
  // row and column rather than move the picture into the clip.
  dst.SetClipRect(Fr::Rectangle(2, 2, 2, 2));
  Fr::Rectangle to(1, 1, 3, 3), from(0, 0, 3, 3);
  EXPECT_TRUE(dst.RawBlit(to, src, from));
  EXPECT_EQ(Px32(dst.GetSurface(), 1, 1), 0u);
  EXPECT_EQ(Px32(dst.GetSurface(), 2, 2), 0x104u);  // source (1, 1)
  // Destination (3, 3) less the target's corner (1, 1) is source (2, 2), pixel number 8.
  EXPECT_EQ(Px32(dst.GetSurface(), 3, 3), 0x108u);
}

TEST_F(CanvasTest, Get32SurfaceOfA16BitCanvasIsAKeyedCopy) {
  SDL_PixelFormat* screen = SDL_GetVideoSurface() ? SDL_GetVideoSurface()->format : nullptr;
  // The default format is taken from a video surface, so a small mode is set when there is none
  // yet. SDL owns that surface, which is why it is not freed here.
  SDL_Surface* mode = screen ? nullptr : SDL_SetVideoMode(16, 16, 32, SDL_SWSURFACE);
  Canvas::SetDefaultPixelFormat(SDL_GetVideoSurface()->format);
  ASSERT_EQ(Canvas::Get32PixelFormat()->BitsPerPixel, 32);
  Canvas canvas(SDL_CreateRGBSurface(SDL_SWSURFACE, 3, 1, 16, 0xF800, 0x07E0, 0x001F, 0));
  Px16(canvas.GetSurface(), 0, 0) = 0xF81F;
  Px16(canvas.GetSurface(), 1, 0) = 0x07E0;
  SDL_Surface* copy = canvas.Get32Surface();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->format->BitsPerPixel, 32);
  EXPECT_TRUE(copy->flags & SDL_SRCCOLORKEY);
  // No key was set on the canvas. The copy is keyed by the value its first pixel, magenta, was
  // converted to.
  EXPECT_EQ(copy->format->colorkey, Px32(copy, 0, 0));
  Canvas plain(Make32(2, 2, false));
  // A canvas that already has 32 bits answers its own surface, so the result is not always a
  // separate copy.
  EXPECT_EQ(plain.Get32Surface(), plain.GetSurface());
  (void)mode;
  // The format belongs to the video surface, so later tests must not find it as the default.
  Canvas::SetDefaultPixelFormat(nullptr);
}

// The picture's clip rectangle is the picture: SDL fills the whole clip
// when it unpacks a run-length coded surface to lock it (a dialog's drop
// shadow locks its zoomed picture while it grows).
void ExpectClipIsThePicture(SDL_Surface* z) {
  EXPECT_EQ(z->clip_rect.x, 0);
  EXPECT_EQ(z->clip_rect.y, 0);
  EXPECT_EQ(z->clip_rect.w, z->w);
  EXPECT_EQ(z->clip_rect.h, z->h);
}

TEST_F(CanvasTest, ZoomMakesANewSurfaceOfTheZoomedSizeClippedToItself) {
  Canvas canvas(Make32(10, 4, true));
  struct Case {
    float angle, zx, zy;
    int w, h;
  } cases[] = {{0, 2, 2, 20, 8}, {0, 2, 0.5f, 20, 2}, {0, 0.5f, 0.5f, 5, 2}, {0, 6, 2.25f, 60, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.zx << " x " << c.zy);
    // The result belongs to the caller, who frees it. The sizes follow from 10 by 4: 6 and 2.25
    // give 60 by 9.
    SDL_Surface* z = canvas.SuperZoomSurface(c.angle, c.zx, c.zy, false);
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->w, c.w);
    EXPECT_EQ(z->h, c.h);
    ExpectClipIsThePicture(z);
    SDL_FreeSurface(z);
  }
  // Scaled first, the picture is 10 by 8, and the quarter turn makes it 8 by 10. The margin of 1
  // allows for rounding of the turned corners.
  SDL_Surface* turned = canvas.SuperZoomSurface(90, 1, 2, false);
  ASSERT_NE(turned, nullptr);
  EXPECT_NEAR(turned->w, 8, 1);
  EXPECT_NEAR(turned->h, 10, 1);
  ExpectClipIsThePicture(turned);
  SDL_FreeSurface(turned);
}

// The same look asked for again is a copy of the picture made before: the
// same pixels, never a surface the cache keeps; a new angle, scale,
// smoothing or new pixels make a new picture.
TEST_F(CanvasTest, AZoomOfTheSameLookIsACopyOfThePictureMadeBefore) {
  CanvasZoomCache& cache = CanvasZoomCache::Main();
  // The cache is shared by the whole process, so pictures left by another test could turn an
  // expected transform into a hit.
  cache.Clear();
  SDL_Surface* source = Make32(12, 8, true);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 12; ++x) Px32(source, x, y) = kA | Uint32(x * 20) << 16 | Uint32(y * 30);
  Canvas canvas(source);
  auto pixels = [](SDL_Surface* z) {
    std::vector<Uint32> out;
    for (int y = 0; y < z->h; ++y)
      for (int x = 0; x < z->w; ++x) out.push_back(Px32(z, x, y));
    return out;
  };
  SDL_Surface* first = canvas.SuperZoomSurface(30, 1.5f, 1.5f, true);
  ASSERT_NE(first, nullptr);
  const std::vector<Uint32> firstPixels = pixels(first);
  struct Case {
    const char* what;
    float angle, zx, zy;
    bool smooth;
    // The transform counter grows when a picture is really computed, so a difference of 0 shows
    // that the request was served from the cache.
    bool made;  // a new transform
  } cases[] = {
      {"the same look", 30, 1.5f, 1.5f, true, false},
      {"another angle", 31, 1.5f, 1.5f, true, true},
      {"another scale", 30, 1.6f, 1.6f, true, true},
      {"scaled unevenly", 30, 1.5f, 2.0f, true, true},
      {"not smoothed", 30, 1.5f, 1.5f, false, true},
      {"the first look again", 30, 1.5f, 1.5f, true, false},
  };
  for (const Case& c : cases) {
    const uint64_t before = cache.GetTransforms();
    SDL_Surface* z = canvas.SuperZoomSurface(c.angle, c.zx, c.zy, c.smooth);
    ASSERT_NE(z, nullptr) << c.what;
    EXPECT_EQ(cache.GetTransforms() - before, c.made ? 1u : 0u) << c.what;
    ExpectClipIsThePicture(z);
    if (!c.made) {
      // The first surface has not been freed yet, so a different address proves that this is
      // another surface and not a reused block of memory.
      EXPECT_NE(z, first) << "a copy, the caller's own";
      EXPECT_EQ(pixels(z), firstPixels) << c.what;
    }
    SDL_FreeSurface(z);
  }
  // Freeing the first copy leaves the kept picture whole.
  SDL_FreeSurface(first);
  SDL_Surface* again = canvas.SuperZoomSurface(30, 1.5f, 1.5f, true);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(pixels(again), firstPixels);
  SDL_FreeSurface(again);

  // New pixels in the same surface are a new picture.
  Px32(source, 5, 4) = kA | kR;
  // The pixel was written directly, without telling the canvas or the cache. The next request has
  // to notice the change from the pixels themselves.
  const uint64_t before = cache.GetTransforms();
  SDL_Surface* changed = canvas.SuperZoomSurface(30, 1.5f, 1.5f, true);
  ASSERT_NE(changed, nullptr);
  EXPECT_EQ(cache.GetTransforms() - before, 1u);
  EXPECT_NE(pixels(changed), firstPixels);
  SDL_FreeSurface(changed);
  cache.Clear();
}

// The cache stays within its count of pictures, dropping the oldest first.
TEST_F(CanvasTest, TheZoomCacheDropsItsOldestPicturesAtItsBound) {
  CanvasZoomCache& cache = CanvasZoomCache::Main();
  cache.Clear();
  Canvas canvas(Make32(4, 4, true));
  // Twenty more looks than the cache holds, each 2 degrees from the last so that they stay
  // separate pictures. The surfaces freed in the loop are the callers' copies; the cached pictures
  // remain.
  const int asked = int(CanvasZoomCache::kMaxEntries) + 20;
  for (int i = 0; i < asked; ++i) SDL_FreeSurface(canvas.SuperZoomSurface(float(2 * i), 1.0f, 1.0f, false));
  EXPECT_EQ(cache.GetEntryCount(), CanvasZoomCache::kMaxEntries);
  const uint64_t before = cache.GetTransforms();
  // Asking for the newest look first is a hit and pushes nothing out. The request for angle 0
  // after it makes a picture and may displace another.
  SDL_FreeSurface(canvas.SuperZoomSurface(float(2 * (asked - 1)), 1.0f, 1.0f, false));
  EXPECT_EQ(cache.GetTransforms(), before) << "the newest is kept";
  SDL_FreeSurface(canvas.SuperZoomSurface(0.0f, 1.0f, 1.0f, false));
  EXPECT_EQ(cache.GetTransforms(), before + 1) << "the oldest was dropped";
  cache.Clear();
  EXPECT_EQ(cache.GetBytes(), 0u);
}

// A picture handed out again counts as used then: at the bound the picture
// least recently asked for goes, not the one made first.
TEST_F(CanvasTest, TheZoomCacheKeepsThePictureAskedForLately) {
  CanvasZoomCache& cache = CanvasZoomCache::Main();
  cache.Clear();
  Canvas canvas(Make32(4, 4, true));
  // Each number stands for its own look, 2 degrees apart, so asking for the same number again must
  // find the same picture.
  auto ask = [&](int i) { SDL_FreeSurface(canvas.SuperZoomSurface(float(2 * i), 1.0f, 1.0f, false)); };
  const int bound = int(CanvasZoomCache::kMaxEntries);
  for (int i = 0; i < bound; ++i) ask(i);
  ask(0);          // the first made, asked again
  // The cache is full here. Had ask(0) not renewed the first picture, it would be the one to go.
  ask(bound);      // a new look: the second made goes
  const uint64_t before = cache.GetTransforms();
  // This check has to come before ask(1), which makes a picture and drops another in its turn.
  ask(0);
  EXPECT_EQ(cache.GetTransforms(), before) << "the picture asked again was kept";
  ask(1);
  EXPECT_EQ(cache.GetTransforms(), before + 1) << "the least recently asked was dropped";
  EXPECT_EQ(cache.GetEntryCount(), CanvasZoomCache::kMaxEntries);
  cache.Clear();
}

// A jewel-like picture: an off-centre block of graded alpha and colour, so
// that a turn moves its weight and its outline.
SDL_Surface* MakeJewel(int w, int h, int tone) {
  SDL_Surface* s = Make32(w, h, true);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // For a 40 by 40 picture the block covers columns 4 to 35 and rows 4 to 25, so its middle
      // lies above the picture's. One more opaque pixel sits alone near the bottom right corner.
      const bool in = x >= 4 && x < w - 4 && y >= 4 && y < h / 2 + 6;
      // The alpha grows from left to right, from 133 at column 4 to 238 at column 35 for a width
      // of 40. This moves the weight sideways too and keeps the block above the 128 that OutlineOf
      // counts as opaque.
      const Uint32 a = in ? Uint32(120 + (x * 135) / w) : (x == w - 6 && y == h - 6 ? 255u : 0u);
      // The tone goes into red and blue alone, so two jewels of one size share their shape and
      // alpha but differ in colour.
      Px32(s, x, y) = a << 24 | Uint32((x * 6 + tone) & 0xFF) << 16 | Uint32((y * 5) & 0xFF) << 8 | Uint32(tone);
    }
  return s;
}

// The alpha-weighted middle of a picture and the box of its opaque half,
// where a sprite draws it: centred on the unturned picture's middle.
struct Outline {
  double cx = 0, cy = 0;
  int left = 0, top = 0, right = 0, bottom = 0;
};
Outline OutlineOf(SDL_Surface* z, int frameW, int frameH) {
  // Shifts the picture so that both middles coincide. A 60-wide picture of a 40-wide frame starts
  // at -10, and so pictures of different sizes can be compared in one set of coordinates.
  const int ox = (frameW - z->w) / 2, oy = (frameH - z->h) / 2;
  Outline o;
  // The limits start far beyond any pixel, so that the first opaque one sets all four.
  o.left = o.top = 1 << 20;
  o.right = o.bottom = -(1 << 20);
  double sum = 0;
  for (int y = 0; y < z->h; ++y)
    for (int x = 0; x < z->w; ++x) {
      const Uint32 a = Px32(z, x, y) >> 24;
      sum += a;
      o.cx += double(a) * (x + ox);
      o.cy += double(a) * (y + oy);
      if (a >= 128) {
        o.left = std::min(o.left, x + ox), o.right = std::max(o.right, x + ox);
        o.top = std::min(o.top, y + oy), o.bottom = std::max(o.bottom, y + oy);
      }
    }
  // The picture must hold at least one pixel that is not fully transparent, or this divides by
  // zero. MakeJewel sees to that.
  o.cx /= sum;
  o.cy /= sum;
  return o;
}

// The rounded angle and scale the zoom turns by draw the picture where the
// exact ones would, within a pixel: its weight's middle moves by less than
// a pixel and its outline by at most the one pixel of rounding an edge.
TEST_F(CanvasTest, TheZoomsRoundedStepsMoveNoPartOfThePictureByAPixel) {
  struct Case {
    int w, h;
    float angle, zoom;
  } cases[] = {{40, 40, 0.9f, 1.0f},   {40, 40, 13.3f, 1.37f}, {40, 40, 44.9f, 1.99f}, {40, 40, -29.7f, 1.51f},
               {40, 40, 3.1f, 1.23f},  {64, 48, 21.4f, 1.81f}, {64, 48, -7.3f, 1.12f}, {80, 80, 35.9f, 1.96f},
               {30, 30, 0.0f, 1.4921f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << " turned " << c.angle << " scaled " << c.zoom);
    // An earlier case's picture of a nearby look must not be served for this one.
    CanvasZoomCache::Main().Clear();
    SDL_Surface* source = MakeJewel(c.w, c.h, 0x40);
    Canvas canvas(source);
    // The reference comes straight from SDL_gfx with the unrounded angle and scale, and from the
    // same surface the canvas uses.
    SDL_Surface* exact = rotozoomSurface(source, c.angle, c.zoom, SMOOTHING_ON);
    SDL_Surface* stepped = canvas.SuperZoomSurface(c.angle, c.zoom, c.zoom, true);
    ASSERT_NE(exact, nullptr);
    ASSERT_NE(stepped, nullptr);
    const Outline e = OutlineOf(exact, c.w, c.h), q = OutlineOf(stepped, c.w, c.h);
    EXPECT_LT(std::abs(e.cx - q.cx), 1.0);
    EXPECT_LT(std::abs(e.cy - q.cy), 1.0);
    EXPECT_LE(std::abs(e.left - q.left), 1);
    EXPECT_LE(std::abs(e.right - q.right), 1);
    EXPECT_LE(std::abs(e.top - q.top), 1);
    EXPECT_LE(std::abs(e.bottom - q.bottom), 1);
    SDL_FreeSurface(exact);
    SDL_FreeSurface(stepped);
  }
  CanvasZoomCache::Main().Clear();
}

// Looks within one step are one picture: one transform, the same pixels.
TEST_F(CanvasTest, LooksWithinOneStepShareTheirPicture) {
  CanvasZoomCache& cache = CanvasZoomCache::Main();
  cache.Clear();
  Canvas canvas(MakeJewel(40, 40, 0x20));
  const uint64_t before = cache.GetTransforms();
  // The two looks differ by 0.3 degrees and 0.005 in scale, little enough to be rounded to the
  // same step. The second call must copy the first one's picture.
  SDL_Surface* a = canvas.SuperZoomSurface(20.2f, 1.500f, 1.500f, true);
  SDL_Surface* b = canvas.SuperZoomSurface(19.9f, 1.505f, 1.505f, true);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(cache.GetTransforms() - before, 1u);
  // The loop below reads both pictures by the size of the first, so unequal sizes have to stop the
  // test here.
  ASSERT_EQ(a->w, b->w);
  ASSERT_EQ(a->h, b->h);
  for (int y = 0; y < a->h; ++y)
    for (int x = 0; x < a->w; ++x) ASSERT_EQ(Px32(a, x, y), Px32(b, x, y)) << x << ", " << y;
  SDL_FreeSurface(a);
  SDL_FreeSurface(b);
  cache.Clear();
}

// A faded frame is turned before its fade: the picture matches the turn of
// the faded frame within two levels, its turn is kept whatever the fade, a
// new cel is a new turn, and a frame drawn into since its fade is turned as
// it stands.
TEST_F(CanvasTest, AFadedFrameIsTurnedBeforeItsFadeWithinTwoLevels) {
  CanvasZoomCache& cache = CanvasZoomCache::Main();
  cache.Clear();
  Canvas sheet(Make32(80, 40, true));
  SDL_Surface* celA = MakeJewel(40, 40, 0x10);
  SDL_Surface* celB = MakeJewel(40, 40, 0x90);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      Px32(sheet.GetSurface(), x, y) = Px32(celA, x, y);
      Px32(sheet.GetSurface(), 40 + x, y) = Px32(celB, x, y);
    }
  SDL_FreeSurface(celA);
  SDL_FreeSurface(celB);
  Canvas frame(Make32(40, 40, true));
  SDL_Rect first{0, 0, 40, 40}, second{40, 0, 40, 40};
  const float angle = 27.0f, zoom = 1.75f;
  auto turnedAsItStands = [&] {
    // The reference uses the cache's own rounding, the scale first because the angle's step
    // depends on it. What is left between the pictures then comes from the order of fading and
    // turning, not from a different angle.
    const float z = CanvasZoomCache::StepScale(zoom, 40, 40);
    return rotozoomSurface(frame.GetSurface(), CanvasZoomCache::StepAngle(angle, 40, 40, z, z), z, SMOOTHING_ON);
  };
  // Compares the four bytes of each pixel on their own, alpha included, and gives the largest gap.
  // Both pictures must have the same size.
  auto maxDifference = [](SDL_Surface* a, SDL_Surface* b) {
    int most = 0;
    for (int y = 0; y < a->h; ++y)
      for (int x = 0; x < a->w; ++x)
        for (int shift = 0; shift < 32; shift += 8)
          most = std::max(most, std::abs(int((Px32(a, x, y) >> shift) & 0xFF) - int((Px32(b, x, y) >> shift) & 0xFF)));
    return most;
  };
  for (int fade : {200, 128, 31}) {
    SCOPED_TRACE(testing::Message() << "faded to " << fade);
    // The fade is applied by the copy that follows, so this order matters: set afterwards, it
    // would leave the frame's pixels at the earlier fade.
    frame.SetPerPixelAlpha(fade);
    sheet.CopyFrame(&first, &frame, false, false);
    const uint64_t before = cache.GetTransforms();
    SDL_Surface* drawn = frame.SuperZoomSurface(angle, zoom, zoom, true);
    // Only the first fade, 200, needs a transform. At 128 and 31 the same unfaded cel is asked for
    // at the same angle, and its kept turn is faded anew.
    EXPECT_EQ(cache.GetTransforms() - before, fade == 200 ? 1u : 0u) << "one turn for every fade";
    SDL_Surface* expected = turnedAsItStands();
    ASSERT_NE(drawn, nullptr);
    ASSERT_EQ(drawn->w, expected->w);
    ASSERT_EQ(drawn->h, expected->h);
    EXPECT_LE(maxDifference(drawn, expected), 2);
    SDL_FreeSurface(drawn);
    SDL_FreeSurface(expected);
  }
  // The next cel in the same frame is a new picture.
  sheet.CopyFrame(&second, &frame, false, false);
  uint64_t before = cache.GetTransforms();
  SDL_Surface* drawn = frame.SuperZoomSurface(angle, zoom, zoom, true);
  EXPECT_EQ(cache.GetTransforms() - before, 1u);
  SDL_Surface* expected = turnedAsItStands();
  EXPECT_LE(maxDifference(drawn, expected), 2);
  SDL_FreeSurface(drawn);
  SDL_FreeSurface(expected);
  // Pixels drawn into the frame after its fade are turned as they stand.
  SDL_Rect mark{10, 10, 12, 12};
  // Filled directly into the surface, so the frame no longer equals a faded cel of the sheet.
  // Turning the remembered cel would lose this square.
  SDL_FillRect(frame.GetSurface(), &mark, kA | kG);
  drawn = frame.SuperZoomSurface(angle, zoom, zoom, true);
  expected = turnedAsItStands();
  ASSERT_EQ(drawn->w, expected->w);
  ASSERT_EQ(drawn->h, expected->h);
  // No fade is applied after the turn on this path, so the result must match the reference exactly
  // and not merely within two levels.
  EXPECT_EQ(maxDifference(drawn, expected), 0);
  SDL_FreeSurface(drawn);
  SDL_FreeSurface(expected);
  cache.Clear();
}

// ---- loading ----------------------------------------------------------------

void SaveBmp(const std::string& path, Uint32 colour) {
  SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 2, 2, 24, kR, kG, kB, 0);
  // The colour is passed without mapping. That works because the masks above lay out a pixel as
  // 0xRRGGBB.
  SDL_FillRect(s, nullptr, colour);
  SDL_SaveBMP(s, path.c_str());
  SDL_FreeSurface(s);
}

TEST_F(CanvasTest, TheScrambledTwinIsPreferred) {
  kxtest::TempDir dir;
  const std::string plain = dir / "pic.bmp";
  SaveBmp(plain, 0xFF0000);
  std::wstring path = NativePath::FromUtf8(plain);

  SDL_Surface* red = Canvas::LoadImgToSurface(L"  " + path + L" ");
  ASSERT_NE(red, nullptr) << "names are trimmed";
  EXPECT_EQ(Canvas::GetPixel(red, 0, 0), Color(255, 0, 0, 255));
  SDL_FreeSurface(red);

  SaveBmp(dir / "blue.bmp", 0x0000FF);
  std::ifstream in(dir / "blue.bmp", std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // DecryptData is used here to scramble: it runs over plain bytes, and the loader must undo it to
  // get the blue picture back.
  File::DecryptData(bytes.data(), static_cast<unsigned>(bytes.size()));
  // The twin has the plain name with an "e" added and lies beside pic.bmp, which is still red. The
  // colour that comes back therefore tells which of the two was read.
  std::ofstream(dir / "pic.bmpe", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());

  SDL_Surface* blue = Canvas::LoadImgToSurface(path);
  ASSERT_NE(blue, nullptr);
  EXPECT_EQ(Canvas::GetPixel(blue, 1, 1), Color(0, 0, 255, 255));
  SDL_FreeSurface(blue);

  // Converted on load into the given format.
  SDL_Surface* format = Make32(1, 1, false);
  Canvas* converted = Canvas::LoadImgCompatible(path, format->format);
  // The format is needed during the load alone, so its surface can go before the result is looked
  // at.
  SDL_FreeSurface(format);
  ASSERT_NE(converted, nullptr);
  EXPECT_EQ(converted->GetSurface()->format->BitsPerPixel, 32);
  EXPECT_EQ(converted->GetPixel(0, 0), Color(0, 0, 255, 255));
  delete converted;
}

TEST_F(CanvasTest, MissingImagesGiveNoSurface) {
  EXPECT_EQ(Canvas::LoadImgToSurface(L"/nonexistent/x.png"), nullptr);
  // A name with this scheme in the middle is no picture file; the answer is null, as for a missing
  // one.
  EXPECT_EQ(Canvas::LoadImgToSurface(L"pre renderswf://movie.swf?x=1"), nullptr);
  Canvas empty(std::wstring(L""), nullptr);
  // A constructor that finds no picture still leaves a usable object without a surface, with width
  // 0. Callers have to ask HasSurface.
  EXPECT_FALSE(empty.HasSurface());
  Canvas missing(std::wstring(L"/nonexistent/x.png"), Canvas::kPerPixelAlphaFormat);
  EXPECT_FALSE(missing.HasSurface());
  EXPECT_EQ(missing.GetW(), 0);
}

// Touching a surface's pages keeps every byte and leaves no page for the
// first drawing to fault in: a fresh screen-sized surface, cleared whole
// afterwards, takes (almost) no page faults where an untouched one takes
// one a page.
long ThreadMinorFaults() {
  rusage usage{};
  // Counts for the calling thread alone, so work in other threads does not disturb the
  // measurement.
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_minflt;
}

// The surface's pixels in pages of their own, fresh from the system (the
// heap may hand back pages touched before).
long FaultsOfAClear(bool touchedFirst) {
  constexpr int kW = 800, kH = 600, kPitch = kW * 4;
  const size_t size = size_t(kPitch) * kH;
  void* pixels = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  // A negative count stands for "could not measure"; a real count is never below 0.
  if (pixels == MAP_FAILED) return -1;
  // SDL does not take over pixels handed in this way. Freeing the surface leaves them mapped, and
  // the munmap below has to come after it.
  SDL_Surface* s = SDL_CreateRGBSurfaceFrom(pixels, kW, kH, 32, kPitch, kR, kG, kB, 0);
  long faults = -1;
  if (s) {
    if (touchedFirst) Canvas::TouchPages(s);
    // Read after the touching, so that the faults TouchPages takes itself are not counted against
    // the clear.
    const long before = ThreadMinorFaults();
    std::fill_n(static_cast<Uint8*>(s->pixels), size, Uint8(0x5A));
    faults = ThreadMinorFaults() - before;
    SDL_FreeSurface(s);
  }
  munmap(pixels, size);
  return faults;
}

TEST(CanvasTouchPages, KeepsEveryByteAndFaultsThePagesInAhead) {
  SDL_Surface* s = Make32(37, 11, true);
  ASSERT_NE(s, nullptr);
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) Px32(s, x, y) = Uint32(x * 2654435761u + y * 40503u);
  // Copies whole rows by the pitch, so any padding bytes are compared as well as the pixels.
  const std::vector<Uint8> before(static_cast<Uint8*>(s->pixels), static_cast<Uint8*>(s->pixels) + s->pitch * s->h);
  Canvas::TouchPages(s);
  const std::vector<Uint8> after(static_cast<Uint8*>(s->pixels), static_cast<Uint8*>(s->pixels) + s->pitch * s->h);
  EXPECT_EQ(before, after);
  SDL_FreeSurface(s);
  Canvas::TouchPages(nullptr);

  const long untouched = FaultsOfAClear(false);
  const long touched = FaultsOfAClear(true);
  // 1,920,000 bytes are 468 pages of 4096. The untouched surface must therefore take more than 234
  // faults and the touched one fewer than 23, a gap wide enough to bear some noise.
  const long pages = 800L * 600L * 4L / 4096L;
  EXPECT_GT(untouched, pages / 2) << "the fresh surface's pages were there already: the case shows nothing";
  EXPECT_LT(touched, pages / 20);
}

// A decoded picture with its own alpha in the decoder's order (red first)
// is turned into the screen's order: blended onto the screen it draws what
// it drew before (its transparent pixels nothing, its opaque ones
// themselves, the rest within a step of rounding: the fast blend rounds
// apart from the general one), and keeps its surface alpha and colour key.
// Any other picture is answered untouched.
TEST(CanvasInBlitOrder, DrawsWhatTheDecodersOrderDrew) {
  constexpr Uint32 kRedFirst[4] = {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000};
  // One alpha for each column: the two ends, which must be exact, and values between them, where
  // rounding may differ.
  const Uint8 alphas[] = {0, 1, 64, 128, 200, 254, 255};
  const int w = int(std::size(alphas)), h = 5;
  auto picture = [&] {
    SDL_Surface* s =
        SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, kRedFirst[0], kRedFirst[1], kRedFirst[2], kRedFirst[3]);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        Px32(s, x, y) = SDL_MapRGBA(s->format, Uint8(40 * y + 7), Uint8(255 - 30 * x), Uint8(90 + 20 * y),
                                    alphas[x]);
    return s;
  };
  auto screen = [&] {
    SDL_Surface* d = Make32(w, h, false);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) Px32(d, x, y) = SDL_MapRGB(d->format, Uint8(200 - 9 * x), Uint8(33 * y), 120);
    return d;
  };
  // The reference: the picture in the decoder's order, blended by SDL onto the same background
  // that the turned one gets later.
  SDL_Surface* before = picture();
  SDL_Surface* drawnBefore = screen();
  ASSERT_EQ(SDL_BlitSurface(before, nullptr, drawnBefore, nullptr), 0);
  SDL_FreeSurface(before);

  // The picture is handed over: the test keeps no pointer to it and frees just the answer.
  SDL_Surface* turned = Canvas::InBlitOrder(picture());
  ASSERT_NE(turned, nullptr);
  EXPECT_EQ(turned->format->Rmask, 0x00FF0000u);
  EXPECT_EQ(turned->format->Bmask, 0x000000FFu);
  EXPECT_EQ(turned->format->Amask, 0xFF000000u);
  SDL_Surface* drawnAfter = screen();
  // A screen nothing is drawn on, to show what a fully transparent pixel has to leave behind.
  SDL_Surface* background = screen();
  ASSERT_EQ(SDL_BlitSurface(turned, nullptr, drawnAfter, nullptr), 0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y << " alpha " << int(alphas[x]));
      Uint8 r0, g0, b0, r1, g1, b1, r2, g2, b2;
      SDL_GetRGB(Px32(drawnBefore, x, y), drawnBefore->format, &r0, &g0, &b0);
      SDL_GetRGB(Px32(drawnAfter, x, y), drawnAfter->format, &r1, &g1, &b1);
      SDL_GetRGB(Px32(background, x, y), background->format, &r2, &g2, &b2);
      EXPECT_LE(std::abs(r0 - r1), 1);
      EXPECT_LE(std::abs(g0 - g1), 1);
      EXPECT_LE(std::abs(b0 - b1), 1);
      Uint8 pr, pg, pb, pa;
      SDL_GetRGBA(Px32(turned, x, y), turned->format, &pr, &pg, &pb, &pa);
      EXPECT_EQ(pa, alphas[x]) << "the alpha of each pixel is kept";
      // The margin of 1 above is not enough at the two ends: alpha 0 must leave the background
      // exactly as it was, and alpha 255 must give the picture's own colour.
      if (alphas[x] == 0) EXPECT_EQ(Px32(drawnAfter, x, y), Px32(background, x, y));
      if (alphas[x] == 255) EXPECT_TRUE(r1 == pr && g1 == pg && b1 == pb);
    }
  }
  SDL_FreeSurface(turned);
  SDL_FreeSurface(drawnBefore);
  SDL_FreeSurface(drawnAfter);
  SDL_FreeSurface(background);

  // The surface's own alpha and colour key go along, the key turned too.
  SDL_Surface* keyed = picture();
  SDL_SetAlpha(keyed, SDL_SRCALPHA, 90);
  SDL_SetColorKey(keyed, SDL_SRCCOLORKEY, SDL_MapRGBA(keyed->format, 255, 0, 255, 255));
  // From here on only the answer is used and freed, since the call takes over the surface passed
  // in.
  SDL_Surface* keyedTurned = Canvas::InBlitOrder(keyed);
  EXPECT_EQ(keyedTurned->format->alpha, 90);
  EXPECT_TRUE(keyedTurned->flags & SDL_SRCALPHA);
  EXPECT_TRUE(keyedTurned->flags & SDL_SRCCOLORKEY);
  EXPECT_EQ(keyedTurned->format->colorkey, SDL_MapRGBA(keyedTurned->format, 255, 0, 255, 255));
  SDL_FreeSurface(keyedTurned);

  // Pictures already in the screen's order, or without alpha, stay.
  for (SDL_Surface* other : {Make32(3, 3, true), Make32(3, 3, false),
                             SDL_CreateRGBSurface(SDL_SWSURFACE, 3, 3, 24, 0xFF, 0xFF00, 0xFF0000, 0)}) {
    // The same pointer has to come back, not an equal copy, so the one free below is enough.
    EXPECT_EQ(Canvas::InBlitOrder(other), other);
    SDL_FreeSurface(other);
  }
  EXPECT_EQ(Canvas::InBlitOrder(nullptr), nullptr);
}

}  // namespace
