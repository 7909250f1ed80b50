// A faded picture handed out by the zoom cache: the library's turn of the
// unfaded pixels with every alpha scaled as it is copied, the same as
// fading the turned picture afterwards, whether the turn was just made or kept from
// before, and the kept picture stays unfaded for the next fade.
#include <SDL.h>
#include <SDL_rotozoom.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "framework/scene/CanvasUnfaded.h"
#include "framework/scene/CanvasZoomCache.h"

namespace {

SDL_Surface* Jewel() {
  SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 40, 40, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
  SDL_FillRect(s, nullptr, 0);
  for (int y = 5; y < 35; ++y)
    for (int x = 5; x < 35; ++x)
      reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x] =
          Uint32(40 + x * 6) << 24 | Uint32(x * 6) << 16 | Uint32(y * 6) << 8 | 0x40;
  SDL_SetAlpha(s, SDL_SRCALPHA, SDL_ALPHA_OPAQUE);
  return s;
}

// The picture with its alpha scaled afterwards, row by row.
void FadeAfter(SDL_Surface* s, Uint32 fade) {
  for (int y = 0; y < s->h; ++y)
    CanvasUnfaded::FadeRow(reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch), s->w,
                           s->format->Amask, s->format->Ashift, fade);
}

bool SamePixels(SDL_Surface* a, SDL_Surface* b) {
  if (a->w != b->w || a->h != b->h) return false;
  for (int y = 0; y < a->h; ++y)
    for (int x = 0; x < a->w; ++x)
      if (reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(a->pixels) + y * a->pitch)[x] !=
          reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(b->pixels) + y * b->pitch)[x])
        return false;
  return true;
}

TEST(ZoomCacheFade, AFadedTurnIsTheTurnFadedAfterwardsMadeOrKept) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
  SDL_Surface* source = Jewel();
  uint64_t hash = 0;
  ASSERT_TRUE(CanvasZoomCache::PixelHash(source, hash));
  struct Case {
    float angle, zoom;
  } cases[] = {{30.0f, 1.5f}, {-12.0f, 1.0f}, {0.0f, 1.7f}, {44.0f, 0.6f}};
  // Each turn first made (the first fade) and then kept (the others), the
  // fades in an order that shows a kept picture faded twice.
  const Uint32 fades[] = {200, 37, 255, 0, 128, 200};
  CanvasZoomCache cache;
  for (const Case& c : cases)
    for (Uint32 fade : fades) {
      SCOPED_TRACE(testing::Message() << "angle " << c.angle << " zoom " << c.zoom << " fade " << fade);
      SDL_Surface* faded = cache.ZoomHashed(source, hash, c.angle, c.zoom, c.zoom, true, fade);
      const float z = CanvasZoomCache::StepScale(c.zoom, source->w, source->h);
      SDL_Surface* expected =
          rotozoomSurface(source, CanvasZoomCache::StepAngle(c.angle, source->w, source->h, z, z), z, SMOOTHING_ON);
      ASSERT_NE(faded, nullptr);
      ASSERT_NE(expected, nullptr);
      FadeAfter(expected, fade);
      EXPECT_TRUE(SamePixels(faded, expected));
      SDL_FreeSurface(faded);
      SDL_FreeSurface(expected);
    }
  EXPECT_EQ(cache.GetTransforms(), std::size(cases));
  SDL_FreeSurface(source);
}

}  // namespace
