// A picture with clear margins is turned without them and set in the middle
// of a clear picture of the whole turn's size: every pixel is the one the
// library makes of the whole picture, for jewels with even and odd sizes,
// margins of their own on each side, no margin at all, and turns from a
// hair's breadth to whole quarter turns.
#include <SDL.h>
#include <SDL_rotozoom.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "framework/scene/CanvasZoomCache.h"

namespace {

struct Picture {
  int w, h;
  int left, top, right, bottom;  // the clear margins
};

// A picture of clear margins around a block whose colour runs over it, so
// that a pixel out of place shows, with a bright spot off the middle.
SDL_Surface* MakePicture(const Picture& p) {
  SDL_Surface* s =
      SDL_CreateRGBSurface(SDL_SWSURFACE, p.w, p.h, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
  SDL_FillRect(s, nullptr, 0);
  for (int y = p.top; y < p.h - p.bottom; ++y)
    for (int x = p.left; x < p.w - p.right; ++x) {
      Uint32 c = 0xFF000000u | Uint32(x * 6) << 16 | Uint32(y * 6) << 8 | Uint32((x * y) & 0xFF);
      if (x > p.w / 2 && x < p.w / 2 + 5 && y > p.top + 2 && y < p.top + 7) c = 0xFFFFFFFFu;
      if (y == p.top) c = 0x80FF4020u;  // a soft edge along the top
      reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x] = c;
    }
  SDL_SetAlpha(s, SDL_SRCALPHA, SDL_ALPHA_OPAQUE);
  return s;
}

Uint32 PixelAt(SDL_Surface* s, int x, int y) {
  return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x];
}

TEST(ZoomCacheMargins, ATurnWithoutTheClearMarginsMakesTheWholeTurnsPixels) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
  const Picture pictures[] = {
      {40, 40, 5, 5, 5, 5},   // the board's jewels
      {41, 37, 3, 7, 9, 2},   // odd sizes, a margin of its own each side
      {40, 40, 1, 1, 1, 1},   // a margin of one: nothing to leave out
      {40, 40, 0, 6, 0, 6},   // clear above and below only
      {32, 32, 0, 0, 0, 0},   // no margin
      {20, 44, 4, 9, 2, 3},   // tall, a margin of its own each side
  };
  std::vector<float> angles = {-45.0f, -30.5f, -2.0f, 0.0005f, 1.0f, 17.0f, 44.0f, 90.0f, 180.0f, 270.0f};
  for (float a = -180.0f; a < 180.0f; a += 7.3f) angles.push_back(a);
  const float zooms[] = {0.3f, 0.5f, 0.75f, 1.0f, 1.3f, 1.7f, 2.0f, 3.1f};
  for (const Picture& p : pictures) {
    SDL_Surface* source = MakePicture(p);
    for (bool smooth : {true, false})
      for (float angle : angles)
        for (float zoom : zooms) {
          SCOPED_TRACE(testing::Message() << p.w << "x" << p.h << " margins " << p.left << "," << p.top << ","
                                          << p.right << "," << p.bottom << " angle " << angle << " zoom " << zoom
                                          << (smooth ? " smooth" : " sharp"));
          CanvasZoomCache cache;
          SDL_Surface* made = cache.Zoom(source, angle, zoom, zoom, smooth);
          const float z = CanvasZoomCache::StepScale(zoom, p.w, p.h);
          SDL_Surface* whole = rotozoomSurface(source, CanvasZoomCache::StepAngle(angle, p.w, p.h, z, z), z,
                                               smooth ? SMOOTHING_ON : SMOOTHING_OFF);
          ASSERT_NE(made, nullptr);
          ASSERT_NE(whole, nullptr);
          ASSERT_EQ(made->w, whole->w);
          ASSERT_EQ(made->h, whole->h);
          EXPECT_EQ(made->format->Amask, whole->format->Amask);
          EXPECT_EQ(made->flags & SDL_SRCALPHA, whole->flags & SDL_SRCALPHA);
          int differ = 0;
          for (int y = 0; y < made->h; ++y)
            for (int x = 0; x < made->w; ++x)
              if (PixelAt(made, x, y) != PixelAt(whole, x, y) && ++differ == 1)
                ADD_FAILURE() << "first pixel off at " << x << "," << y << ": " << std::hex << PixelAt(made, x, y)
                              << " for " << PixelAt(whole, x, y);
          EXPECT_EQ(differ, 0);
          SDL_FreeSurface(made);
          SDL_FreeSurface(whole);
        }
    SDL_FreeSurface(source);
  }
}

}  // namespace
