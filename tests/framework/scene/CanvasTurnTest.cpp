// The fast turn-and-scale against SDL_gfx's own: the same size, masks and
// pixels for every picture it makes; the pictures it leaves to SDL_gfx;
// the uncleared surfaces it allocates; the per-pixel fade's quotients.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_rotozoom.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "framework/scene/Canvas.h"
#include "framework/scene/CanvasTurn.h"

namespace {

class CanvasTurnTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  static void TearDownTestSuite() { SDL_Quit(); }
};

struct Masks {
  Uint32 r, g, b, a;
};
constexpr Masks kArgb{0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
constexpr Masks kAbgr{0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000};

// Noise in every channel, alpha included, so each interpolation step shows.
void FillNoise(SDL_Surface* s, unsigned seed) {
  std::mt19937 random(seed);
  for (int y = 0; y < s->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) row[x] = Uint32(random());
  }
}

// The first difference between two pictures, or "" when they are the same.
std::string Difference(SDL_Surface* want, SDL_Surface* got) {
  if (!got) return "no picture";
  if (want->w != got->w || want->h != got->h)
    return "size " + std::to_string(got->w) + "x" + std::to_string(got->h) + ", SDL_gfx " +
           std::to_string(want->w) + "x" + std::to_string(want->h);
  const SDL_PixelFormat *a = want->format, *b = got->format;
  if (a->BitsPerPixel != b->BitsPerPixel || a->Rmask != b->Rmask || a->Gmask != b->Gmask || a->Bmask != b->Bmask ||
      a->Amask != b->Amask)
    return "format";
  if ((want->flags & SDL_SRCALPHA) != (got->flags & SDL_SRCALPHA) || a->alpha != b->alpha) return "alpha flags";
  for (int y = 0; y < want->h; ++y) {
    const auto* w = reinterpret_cast<const Uint32*>(static_cast<Uint8*>(want->pixels) + y * want->pitch);
    const auto* g = reinterpret_cast<const Uint32*>(static_cast<Uint8*>(got->pixels) + y * got->pitch);
    for (int x = 0; x < want->w; ++x)
      if (w[x] != g[x]) {
        char text[96];
        std::snprintf(text, sizeof text, "pixel (%d, %d): %08X, SDL_gfx %08X", x, y, unsigned(g[x]), unsigned(w[x]));
        return text;
      }
  }
  return "";
}

// Every angle and scale of the table, on pictures of odd, tiny and long
// sizes in both byte orders and on a source whose rows are padded: the
// picture is SDL_gfx's, pixel for pixel.
TEST_F(CanvasTurnTest, ThePictureIsSdlGfxsPixelForPixel) {
  struct Source {
    int w, h;
    Masks masks;
    int padding;  // pixels past each row
  } sources[] = {
      {40, 40, kArgb, 0}, {41, 23, kAbgr, 0}, {1, 1, kArgb, 0}, {2, 2, kArgb, 0},
      {3, 60, kAbgr, 0},  {64, 5, kArgb, 0},  {17, 13, kArgb, 3},
  };
  const double angles[] = {-720.5, -181, -135, -90, -45, -10.25, -0.5, 0.0015, 1, 7.77, 30, 45, 89.9, 90, 180, 271, 405};
  const double zooms[] = {0.1, 0.33, 0.5, 1, 1.37, 2, 3.5};
  for (const Source& src : sources) {
    const int pitch = (src.w + src.padding) * 4;
    std::vector<Uint8> buffer(size_t(pitch) * src.h);
    SDL_Surface* source = SDL_CreateRGBSurfaceFrom(buffer.data(), src.w, src.h, 32, pitch, src.masks.r, src.masks.g,
                                                   src.masks.b, src.masks.a);
    ASSERT_NE(source, nullptr);
    FillNoise(source, unsigned(src.w * 131 + src.h));
    for (double angle : angles)
      for (double zoom : zooms) {
        SDL_Surface* want = rotozoomSurface(source, angle, zoom, SMOOTHING_ON);
        SDL_Surface* got = CanvasTurn::Make(source, angle, zoom);
        ASSERT_NE(want, nullptr);
        EXPECT_EQ(Difference(want, got), "") << src.w << "x" << src.h << " (+" << src.padding << ") turned " << angle
                                             << " scaled " << zoom;
        SDL_FreeSurface(want);
        SDL_FreeSurface(got);
      }
    SDL_FreeSurface(source);
  }
}

// What it does not make is left to SDL_gfx: no turn (a plain zoom there),
// no scale, another depth, no source.
TEST_F(CanvasTurnTest, PicturesItDoesNotMakeAreLeftToSdlGfx) {
  SDL_Surface* argb = SDL_CreateRGBSurface(SDL_SWSURFACE, 8, 8, 32, kArgb.r, kArgb.g, kArgb.b, kArgb.a);
  SDL_Surface* rgb16 = SDL_CreateRGBSurface(SDL_SWSURFACE, 8, 8, 16, 0xF800, 0x07E0, 0x001F, 0);
  SDL_Surface* rgb24 = SDL_CreateRGBSurface(SDL_SWSURFACE, 8, 8, 24, 0xFF0000, 0x00FF00, 0x0000FF, 0);
  struct Case {
    const char* what;
    SDL_Surface* source;
    double angle, zoom;
  } cases[] = {
      {"no turn", argb, 0, 2},        {"a turn below a thousandth", argb, 0.0009, 2},
      {"no scale", argb, 30, 0},      {"a negative scale", argb, 30, -1},
      {"16 bits", rgb16, 30, 1.5},    {"24 bits", rgb24, 30, 1.5},
      {"no source", nullptr, 30, 1.5},
  };
  for (const Case& c : cases) EXPECT_EQ(CanvasTurn::Make(c.source, c.angle, c.zoom), nullptr) << c.what;
  SDL_Surface* made = CanvasTurn::Make(argb, 30, 1.5);
  EXPECT_NE(made, nullptr) << "the same picture with a turn is made";
  SDL_FreeSurface(made);
  for (SDL_Surface* s : {argb, rgb16, rgb24}) SDL_FreeSurface(s);
}

// The uncleared surface: its size and masks, a pitch SDL can hold, the
// spare rows below cleared; sizes SDL cannot describe are refused.
TEST_F(CanvasTurnTest, AnUnclearedSurfaceHasTheSizeAskedAndRefusesWhatSdlCannotHold) {
  SDL_PixelFormat like{};
  like.BitsPerPixel = 32;
  like.BytesPerPixel = 4;
  like.Rmask = kAbgr.r;
  like.Gmask = kAbgr.g;
  like.Bmask = kAbgr.b;
  like.Amask = kAbgr.a;
  struct Case {
    int w, h, spare;
    bool made;
  } cases[] = {
      {7, 3, 2, true}, {1, 1, 0, true}, {16383, 1, 0, true},  // the widest pitch SDL's 16 bits hold
      {16384, 1, 0, false}, {0, 4, 0, false}, {4, 0, 0, false}, {4, 4, -1, false},
  };
  for (const Case& c : cases) {
    SDL_Surface* s = CanvasTurn::NewUncleared(c.w, c.h, c.spare, &like);
    EXPECT_EQ(s != nullptr, c.made) << c.w << "x" << c.h;
    if (!s) continue;
    EXPECT_EQ(s->w, c.w);
    EXPECT_EQ(s->h, c.h);
    EXPECT_EQ(int(s->pitch), c.w * 4);
    EXPECT_EQ(s->format->Rmask, kAbgr.r);
    EXPECT_EQ(s->format->Amask, kAbgr.a);
    EXPECT_TRUE(s->flags & SDL_SRCALPHA);
    EXPECT_EQ(s->clip_rect.w, c.w);
    EXPECT_EQ(s->clip_rect.h, c.h);
    const auto* spare = static_cast<const Uint8*>(s->pixels) + size_t(s->pitch) * c.h;
    for (size_t i = 0; i < size_t(s->pitch) * c.spare; ++i) ASSERT_EQ(spare[i], 0) << "spare byte " << i;
    // The whole picture can be written and drawn.
    std::memset(s->pixels, 0x7F, size_t(s->pitch) * c.h);
    SDL_FreeSurface(s);
  }
}

// A faded frame's alpha is alpha * fade / 255 rounded down, for every alpha
// and fade, and its colours are kept.
TEST_F(CanvasTurnTest, AFadedFramesAlphaIsTheTruncatedQuotient) {
  Canvas sheet(SDL_CreateRGBSurface(SDL_SWSURFACE, 256, 1, 32, kArgb.r, kArgb.g, kArgb.b, kArgb.a));
  auto* from = static_cast<Uint32*>(sheet.GetSurface()->pixels);
  for (Uint32 a = 0; a < 256; ++a) from[a] = a << 24 | (a * 0x010203u & 0xFFFFFF);
  for (int fade : {0, 1, 77, 128, 200, 254}) {
    Canvas frame(SDL_CreateRGBSurface(SDL_SWSURFACE, 256, 1, 32, kArgb.r, kArgb.g, kArgb.b, kArgb.a));
    frame.SetPerPixelAlpha(fade);
    SDL_Rect rect{0, 0, 256, 1};
    sheet.CopyFrame(&rect, &frame, false, false);
    const auto* to = static_cast<const Uint32*>(frame.GetSurface()->pixels);
    for (Uint32 a = 0; a < 256; ++a) {
      ASSERT_EQ(to[a] >> 24, a * Uint32(fade) / 255) << "alpha " << a << " faded to " << fade;
      ASSERT_EQ(to[a] & 0xFFFFFF, from[a] & 0xFFFFFF) << "alpha " << a << " faded to " << fade;
    }
  }
}

}  // namespace
