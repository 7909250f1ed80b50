// Every picture the zoom cache hands out, made just now or kept from
// before, faded or not, is the library's turn of the whole picture with its
// alpha scaled afterwards, pixel for pixel: pictures with clear margins of
// their own on each side (whose rows' spans come from the turn without the
// margins) and without, turns from a hair's breadth to half turns, scales
// below and above one, and fades from none to all.
#include <SDL.h>
#include <SDL_rotozoom.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "framework/scene/CanvasUnfaded.h"
#include "framework/scene/CanvasZoomCache.h"

namespace {

struct KeptPicture {
  int w, h;
  int left, top, right, bottom;  // the clear margins
};

// A block of running colours and alphas inside clear margins, with a soft
// edge and a bright spot off the middle, so a pixel out of place shows.
SDL_Surface* MakeKeptPicture(const KeptPicture& p) {
  SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, p.w, p.h, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
  SDL_FillRect(s, nullptr, 0);
  for (int y = p.top; y < p.h - p.bottom; ++y)
    for (int x = p.left; x < p.w - p.right; ++x) {
      Uint32 c = Uint32(60 + (x * 5 + y * 3) % 196) << 24 | Uint32(x * 6) << 16 | Uint32(y * 6) << 8 |
                 Uint32((x * y) & 0xFF);
      if (x > p.w / 2 && x < p.w / 2 + 5 && y > p.top + 2 && y < p.top + 7) c = 0xFFFFFFFFu;
      if (y == p.top) c = 0x80FF4020u;
      reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x] = c;
    }
  SDL_SetAlpha(s, SDL_SRCALPHA, SDL_ALPHA_OPAQUE);
  return s;
}

Uint32 KeptPixelAt(SDL_Surface* s, int x, int y) {
  return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x];
}

// How many pixels differ (every pixel when the sizes do), the first reported.
int KeptPixelsOff(SDL_Surface* got, SDL_Surface* want) {
  if (got->w != want->w || got->h != want->h) {
    ADD_FAILURE() << "size " << got->w << "x" << got->h << " for " << want->w << "x" << want->h;
    return want->w * want->h;
  }
  int differ = 0;
  for (int y = 0; y < got->h; ++y)
    for (int x = 0; x < got->w; ++x)
      if (KeptPixelAt(got, x, y) != KeptPixelAt(want, x, y) && ++differ == 1)
        ADD_FAILURE() << "first pixel off at " << x << "," << y << ": " << std::hex << KeptPixelAt(got, x, y) << " for "
                      << KeptPixelAt(want, x, y);
  return differ;
}

TEST(ZoomCacheKept, EveryPictureHandedOutIsTheLibrarysTurnFadedAfterwards) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
  const KeptPicture pictures[] = {
      {40, 40, 5, 5, 5, 5},  // the board's jewels
      {40, 40, 9, 3, 2, 7},  // a margin of its own each side
      {41, 37, 3, 7, 9, 2},  // odd sizes: turned whole
      {32, 32, 0, 0, 0, 0},  // no margin
  };
  const float angles[] = {-45.0f, -17.0f, -0.0004f, 0.0f, 3.0f, 29.0f, 90.0f, 180.0f};
  const float zooms[] = {0.5f, 1.0f, 1.3f, 2.0f};
  // The first ask makes the picture, the others are handed the kept one.
  const Uint32 fades[] = {170, 255, 0, 1, 254, 170};
  for (const KeptPicture& p : pictures) {
    SDL_Surface* source = MakeKeptPicture(p);
    uint64_t hash = 0;
    ASSERT_TRUE(CanvasZoomCache::PixelHash(source, hash));
    for (float angle : angles)
      for (float zoom : zooms) {
        const float z = CanvasZoomCache::StepScale(zoom, p.w, p.h);
        SDL_Surface* whole =
            rotozoomSurface(source, CanvasZoomCache::StepAngle(angle, p.w, p.h, z, z), z, SMOOTHING_ON);
        ASSERT_NE(whole, nullptr);
        SDL_SetClipRect(whole, nullptr);  // the library leaves it over its guard rows
        CanvasZoomCache cache;
        for (Uint32 fade : fades) {
          SCOPED_TRACE(testing::Message() << p.w << "x" << p.h << " margins " << p.left << "," << p.top << ","
                                          << p.right << "," << p.bottom << " angle " << angle << " zoom " << zoom
                                          << " fade " << fade);
          // The library's pixels as they are (a blit would blend them).
          SDL_Surface* want = SDL_CreateRGBSurface(SDL_SWSURFACE, whole->w, whole->h, 32, whole->format->Rmask,
                                                   whole->format->Gmask, whole->format->Bmask, whole->format->Amask);
          ASSERT_NE(want, nullptr);
          for (int y = 0; y < want->h; ++y)
            std::memcpy(static_cast<Uint8*>(want->pixels) + y * want->pitch,
                        static_cast<const Uint8*>(whole->pixels) + y * whole->pitch, size_t(want->w) * 4);
          for (int y = 0; y < want->h; ++y)
            CanvasUnfaded::FadeRow(reinterpret_cast<Uint32*>(static_cast<Uint8*>(want->pixels) + y * want->pitch),
                                   want->w, want->format->Amask, want->format->Ashift, fade);
          SDL_Surface* got = cache.ZoomHashed(source, hash, angle, zoom, zoom, true, fade);
          ASSERT_NE(got, nullptr);
          EXPECT_EQ(KeptPixelsOff(got, want), 0);
          SDL_FreeSurface(got);
          SDL_FreeSurface(want);
        }
        EXPECT_EQ(cache.GetTransforms(), 1u);
        SDL_FreeSurface(whole);
      }
    SDL_FreeSurface(source);
  }
}

// A row faded into another place is the row faded where it stands, for
// the engine's own format and for an alpha in another byte.
TEST(ZoomCacheKept, ARowFadedIntoAnotherPlaceIsTheRowFadedWhereItStands) {
  std::vector<Uint32> row(37);
  for (size_t i = 0; i < row.size(); ++i) row[i] = Uint32(i * 0x07F3A5C1u) ^ 0x9E3779B9u;
  for (Uint32 amask : {0xFF000000u, 0x000000FFu, 0x0000FF00u})
    for (Uint32 fade : {0u, 1u, 99u, 254u, 255u}) {
      SCOPED_TRACE(testing::Message() << std::hex << amask << std::dec << " fade " << fade);
      const unsigned ashift = amask == 0xFF000000u ? 24 : amask == 0xFFu ? 0 : 8;
      std::vector<Uint32> inPlace = row, out(row.size(), 0xDEADBEEFu);
      CanvasUnfaded::FadeRow(inPlace.data(), int(row.size()), amask, ashift, fade);
      CanvasUnfaded::FadeRowTo(row.data(), out.data(), int(row.size()), amask, ashift, fade);
      EXPECT_EQ(out, inPlace);
    }
}

}  // namespace
