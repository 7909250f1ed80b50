// A faded canvas's kept pixels stand for it only while it holds exactly
// what the fade made: one pixel drawn over since (a colour or an alpha one
// step off, at either end of a row or on the last row) and they do not,
// for the engine's format (alpha in the top byte) and for alpha in the low
// byte.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "framework/scene/CanvasUnfaded.h"

namespace {

Uint32& PixelAt(SDL_Surface* s, int x, int y) {
  return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x];
}

TEST(CanvasUnfaded, TheKeptPixelsStandForTheCanvasOnlyWhileItHoldsTheFadesPixels) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
  struct Format {
    Uint32 r, g, b, a;
  } formats[] = {{0xFF0000, 0xFF00, 0xFF, 0xFF000000u}, {0xFF000000u, 0xFF0000, 0xFF00, 0xFF}};
  struct Change {
    int x, y;
    Uint32 xorBits;  // in units of the alpha's lowest bit when alpha is true
    bool alpha;
  } changes[] = {{0, 0, 1, true}, {36, 3, 1, true}, {17, 9, 1, false}, {36, 10, 0x80, false}, {5, 10, 1, true}};
  for (const Format& f : formats)
    for (Uint32 factor : {0u, 1u, 128u, 254u}) {
      SCOPED_TRACE(testing::Message() << "alpha mask " << std::hex << f.a << std::dec << " fade " << factor);
      // 37 pixels a row: the vector loop's tail is looked at too.
      SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 37, 11, 32, f.r, f.g, f.b, f.a);
      ASSERT_NE(s, nullptr);
      for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) PixelAt(s, x, y) = 0x9E3779B9u * Uint32(y * 37 + x + 1);
      CanvasUnfaded unfaded;
      unfaded.Fade(s, factor);
      EXPECT_TRUE(unfaded.HeldBy(s));
      const unsigned ashift = s->format->Ashift;
      for (const Change& c : changes) {
        SCOPED_TRACE(testing::Message() << "pixel " << c.x << "," << c.y);
        const Uint32 bits = c.alpha ? c.xorBits << ashift : c.xorBits << (ashift == 24 ? 0 : 8);
        PixelAt(s, c.x, c.y) ^= bits;
        EXPECT_FALSE(unfaded.HeldBy(s));
        PixelAt(s, c.x, c.y) ^= bits;
        EXPECT_TRUE(unfaded.HeldBy(s));
      }
      SDL_FreeSurface(s);
    }
}

}  // namespace
