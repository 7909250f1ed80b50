// The video layer: the hosted display surface, update counting, the hosted
// event queue, the copy for the host, and full-screen fitting.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "match3/flow/FrameworkGame.h"
#include "framework/core/SDL_VideoWrapper.h"
#include "tests/framework/support/EngineTestSupport.h"

namespace {

// Runs each test with the wrapper's static state in hosted mode. The wrapper keeps its surface,
// queue and count between tests, so SetUp and TearDown both empty the queue, and a surface left
// behind is freed before hosted mode is switched off.
class VideoWrapperHosted : public ::testing::Test {
 protected:
  void SetUp() override {
    enginetest::UseSdl12DummyDrivers();
    SDL_VideoWrapper::SetHosted(true);
    SDL_VideoWrapper::ClearQueue();
    // The argument true resets the count as it is read, so updates made by an earlier test don't
    // add to this one's.
    SDL_VideoWrapper::GetUpdateCount(true);
  }
  void TearDown() override {
    // A test may have freed the surface itself, which leaves this pointer null. Freeing goes
    // through the wrapper because that also clears the pointer; BlitRefusesWhatCannotHoldTheRows
    // relies on starting without a picture.
    if (SDL_VideoWrapper::_stored_LastVideoSurface) {
      SDL_VideoWrapper::SDL_FreeSurface(SDL_VideoWrapper::_stored_LastVideoSurface);
    }
    SDL_VideoWrapper::ClearQueue();
    SDL_VideoWrapper::SetHosted(false);
  }
};

TEST_F(VideoWrapperHosted, SameSizeKeepsTheSurfaceAnotherSizeReplacesIt) {
  SDL_Surface* a = SDL_VideoWrapper::SDL_SetVideoModeWrapper(false, 800, 600, 32, 0);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->format->Rmask, 0x00FF0000u);
  EXPECT_EQ(a->format->Gmask, 0x0000FF00u);
  EXPECT_EQ(a->format->Bmask, 0x000000FFu);
  EXPECT_EQ(a->format->Amask, 0u);
  EXPECT_EQ(SDL_VideoWrapper::SDL_SetVideoModeWrapper(true, 800, 600, 32, SDL_FULLSCREEN), a)
      << "the full-screen flag and SDL flags make no difference";
  EXPECT_EQ(SDL_VideoWrapper::SDL_GetVideoSurface(), a);
  SDL_Surface* b = SDL_VideoWrapper::SDL_SetVideoModeWrapper(false, 640, 480, 32, 0);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->w, 640);
  EXPECT_EQ(SDL_VideoWrapper::SDL_GetVideoSurface(), b);
  EXPECT_FALSE(SDL_VideoWrapper::IsWideScreen());
  // Freed through the wrapper, not plain SDL, so TearDown finds a null pointer and doesn't free
  // the surface a second time.
  SDL_VideoWrapper::SDL_FreeSurface(b);
  EXPECT_EQ(SDL_VideoWrapper::_stored_LastVideoSurface, nullptr) << "freeing the stored surface clears it";
}

TEST_F(VideoWrapperHosted, UpdatesOfTheStoredSurfaceAreCounted) {
  SDL_Surface* s = SDL_VideoWrapper::SDL_SetVideoModeWrapper(false, 64, 32, 32, 0);
  // Made by SDL directly, so it isn't the stored surface: updates to it must not count, and the
  // test has to free it itself.
  SDL_Surface* other = SDL_CreateRGBSurface(0, 8, 8, 32, 0, 0, 0, 0);
  SDL_Rect rects[3] = {{0, 0, 4, 4}, {4, 4, 4, 4}, {8, 8, 2, 2}};
  // Rectangles are counted, not calls: this one call adds 3. The three calls on the other surface
  // add nothing, then UpdateRect and Flip on the stored one add 1 each, which gives 5.
  SDL_VideoWrapper::SDL_UpdateRects(s, 3, rects);
  SDL_VideoWrapper::SDL_UpdateRects(other, 3, rects);
  SDL_VideoWrapper::SDL_UpdateRect(other, 0, 0, 0, 0);
  SDL_VideoWrapper::SDL_Flip(other);
  EXPECT_EQ(SDL_VideoWrapper::GetUpdateCount(false), 3u);
  SDL_VideoWrapper::SDL_UpdateRect(s, 0, 0, 0, 0);
  SDL_VideoWrapper::SDL_Flip(s);
  EXPECT_EQ(SDL_VideoWrapper::GetUpdateCount(false), 5u) << "reading without reset keeps the count";
  EXPECT_EQ(FrameworkGame_DisplayUpdated(), 1);
  EXPECT_EQ(FrameworkGame_DisplayUpdated(), 0) << "the first call reset the count";
  SDL_FreeSurface(other);
}

TEST_F(VideoWrapperHosted, EventsComeOutInOrderAsWholeRecords) {
  SDL_Event e[3];
  // Clears the bytes that no field below sets, so the memcmp of the whole record compares known
  // values.
  std::memset(e, 0, sizeof e);
  e[0].type = SDL_KEYDOWN;
  e[0].key.keysym.sym = SDLK_a;
  e[1].type = SDL_MOUSEMOTION;
  e[1].motion.x = 17;
  e[2].type = SDL_USEREVENT;
  e[2].user.code = 9;
  // Both pointers carry different bits in their upper and lower halves, so a queue that kept 32
  // bits of either would show.
  e[2].user.data1 = reinterpret_cast<void*>(static_cast<uintptr_t>(0x1122334455667788ull));
  e[2].user.data2 = reinterpret_cast<void*>(static_cast<uintptr_t>(0x99AABBCCDDEEFF01ull));
  for (SDL_Event& ev : e) EXPECT_EQ(SDL_VideoWrapper::SDL_PushEvent(&ev), 1);
  SDL_Event out;
  for (const SDL_Event& want : e) {
    // Filled with a foreign pattern before each poll, so a field the poll fails to write can't
    // pass on what the previous event left there.
    std::memset(&out, 0xEE, sizeof out);
    ASSERT_EQ(SDL_VideoWrapper::SDL_PollEvent(&out), 1);
    EXPECT_EQ(out.type, want.type);
    if (want.type == SDL_USEREVENT) {
      EXPECT_EQ(0, std::memcmp(&out, &want, sizeof(SDL_Event))) << "both data words whole";
    }
  }
  EXPECT_EQ(out.user.data2, e[2].user.data2);
  std::memset(&out, 0x5A, sizeof out);
  EXPECT_EQ(SDL_VideoWrapper::SDL_PollEvent(&out), 0);
  EXPECT_EQ(reinterpret_cast<unsigned char*>(&out)[0], 0x5A) << "an empty queue leaves the event untouched";
}

TEST_F(VideoWrapperHosted, BlitCopiesRowsIntoTheHostsPitch) {
  SDL_Surface* s = SDL_VideoWrapper::SDL_SetVideoModeWrapper(false, 4, 3, 32, 0);
  ASSERT_NE(s, nullptr);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) {
      // Puts the row in the upper half and the column plus one in the lower, so each pixel is
      // unique and nonzero: (3, 2) becomes 0x00020004. Rows are stepped by pitch, which may exceed
      // width x 4.
      reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x] = 0x00010000u * y + x + 1;
    }
  }
  // A wider, taller destination with a padded pitch: only the picture's
  // rows and columns change.
  const int pitch = 6 * 4 + 8;
  // Six pixels of 4 bytes plus 8 of padding make a pitch of 32, so five rows take 160 bytes. The
  // 0xCC filling marks what the copy must leave alone.
  std::vector<Uint8> dst(static_cast<size_t>(pitch) * 5, 0xCC);
  ASSERT_TRUE(FrameworkGame_BlitDisplaySurface(dst.data(), 6, 5, pitch));
  auto at = [&](int x, int y) {
    Uint32 v;
    std::memcpy(&v, &dst[static_cast<size_t>(y) * pitch + x * 4], 4);
    return v;
  };
  EXPECT_EQ(at(0, 0), 1u);
  EXPECT_EQ(at(3, 2), 0x00020004u);
  // Column 4 is the first past the four-pixel picture, and row 3 the first below its three rows.
  EXPECT_EQ(at(4, 0), 0xCCCCCCCCu);
  EXPECT_EQ(at(0, 3), 0xCCCCCCCCu);
  // A smaller destination takes the top-left part.
  std::vector<Uint8> small(2 * 4 * 2, 0);
  ASSERT_TRUE(FrameworkGame_BlitDisplaySurface(small.data(), 2, 2, 8));
  Uint32 v;
  // With a pitch of 8, byte 8 + 4 is pixel (1, 1), whose value is 0x00010000 + 1 + 1.
  std::memcpy(&v, &small[8 + 4], 4);
  EXPECT_EQ(v, 0x00010002u);
}

TEST_F(VideoWrapperHosted, BlitRefusesWhatCannotHoldTheRows) {
  std::vector<Uint8> dst(64 * 64 * 4, 0);
  EXPECT_FALSE(FrameworkGame_BlitDisplaySurface(dst.data(), 8, 8, 32)) << "no picture yet";
  ASSERT_NE(SDL_VideoWrapper::SDL_SetVideoModeWrapper(false, 8, 8, 32, 0), nullptr);
  EXPECT_FALSE(FrameworkGame_BlitDisplaySurface(nullptr, 8, 8, 32));
  EXPECT_FALSE(FrameworkGame_BlitDisplaySurface(dst.data(), 8, 8, 31)) << "pitch below width x 4";
  EXPECT_FALSE(FrameworkGame_BlitDisplaySurface(dst.data(), -1, 8, 32));
  // The same buffer and size with a pitch of exactly 8 x 4 pass, so each refusal above comes from
  // the one argument changed there.
  EXPECT_TRUE(FrameworkGame_BlitDisplaySurface(dst.data(), 8, 8, 32));
  // A 16-bit picture (the "appbytesperpixel" 16 mode) has rows of half the
  // bytes: copying 4-byte pixels would read past them.
  SDL_VideoWrapper::SDL_FreeSurface(SDL_VideoWrapper::_stored_LastVideoSurface);
  ASSERT_NE(SDL_VideoWrapper::SDL_SetVideoModeWrapper(false, 8, 8, 16, 0), nullptr);
  EXPECT_FALSE(FrameworkGame_BlitDisplaySurface(dst.data(), 8, 8, 32));
}

// ---- full-screen fitting -----------------------------------------------------

class VideoWrapperFitting : public ::testing::Test {
 protected:
  void SetUp() override {
    enginetest::UseSdl12DummyDrivers();
    // The fitting tests set real SDL modes, so video must be running. A failed assertion here
    // skips the test body, but TearDown still runs.
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_VideoWrapper::SetHosted(false);
    SDL_VideoWrapper::_isDoubleBuffered = false;
  }
  void TearDown() override {
    SDL_VideoWrapper::ForceStretch(1);
    SDL_VideoWrapper::SetDisplaySize(0, 0);
    SDL_VideoWrapper::_isDoubleBuffered = false;
    // Comes after the stretch, display size and buffering are reset, so the mode is worked out
    // from the plain values, and before SDL_Quit, while video is still up.
    SDL_VideoWrapper::SDL_SetVideoModeWrapper(false, 8, 8, 32, 0);  // statics back to a plain mode
    SDL_Quit();
  }
  static Uint32 Pixel(SDL_Surface* s, int x, int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x];
  }
};

// One display to fit the 800 x 600 game on: the display size and stretch setting go in, the mode
// size and offsets are what must come out.
struct FitCase {
  int displayW, displayH;
  int stretch;
  int modeW, modeH;
  int offsetX, offsetY;
};

class VideoWrapperFit : public VideoWrapperFitting, public ::testing::WithParamInterface<FitCase> {};

TEST_P(VideoWrapperFit, ModeSizeAndOffsets) {
  const FitCase c = GetParam();
  // Display size and stretch are set before the mode, because the mode call uses them to choose
  // its size and offsets.
  SDL_VideoWrapper::SetDisplaySize(c.displayW, c.displayH);
  SDL_VideoWrapper::ForceStretch(c.stretch);
  SDL_Surface* s = SDL_VideoWrapper::SDL_SetVideoModeWrapper(true, 800, 600, 32, SDL_FULLSCREEN);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, c.modeW);
  EXPECT_EQ(s->h, c.modeH);
  EXPECT_EQ(SDL_VideoWrapper::IsWideScreen(), c.offsetX != 0 || c.offsetY != 0 || c.modeW != 800);
  EXPECT_EQ(SDL_VideoWrapper::GetOffsetX(), c.offsetX);
  EXPECT_EQ(SDL_VideoWrapper::GetOffsetY(), c.offsetY);
}

// Offsets are half the space left over: (1280 - 800) / 2 = 240 and (1024 - 600) / 2 = 212. For
// 1281 x 1025 the halves are 240.5 and 212.5, and the fraction is dropped.
INSTANTIATE_TEST_SUITE_P(Displays, VideoWrapperFit,
                         ::testing::Values(FitCase{1280, 1024, 0, 1280, 1024, 240, 212},
                                           FitCase{1280, 1024, 1, 800, 600, 0, 0},  // stretch: the game's size
                                           FitCase{1024, 768, 0, 800, 600, 0, 0},   // 4:3 keeps the game's size
                                           FitCase{1281, 1025, 0, 1281, 1025, 240, 212}));  // rounded down

TEST_F(VideoWrapperFitting, ScreenSizedFillLandsInTheGameAreaUnlessDoubleBuffered) {
  SDL_VideoWrapper::SetDisplaySize(1280, 1024);
  SDL_VideoWrapper::ForceStretch(0);
  SDL_Surface* s = SDL_VideoWrapper::SDL_SetVideoModeWrapper(true, 800, 600, 32, SDL_FULLSCREEN);
  ASSERT_NE(s, nullptr);
  const Uint32 white = SDL_MapRGB(s->format, 255, 255, 255);
  // Plain SDL paints the whole surface white, bands included, so the black found below must come
  // from RenderBorders. The game area spans x 240 to 1039 and y 212 to 811.
  SDL_FillRect(s, nullptr, white);
  SDL_VideoWrapper::RenderBorders(s);
  EXPECT_EQ(Pixel(s, 0, 0), 0u);
  EXPECT_EQ(Pixel(s, 239, 500), 0u);
  EXPECT_EQ(Pixel(s, 1040, 500), 0u) << "right band";
  EXPECT_EQ(Pixel(s, 600, 812), 0u) << "bottom band";
  EXPECT_EQ(Pixel(s, 240, 212), white);
  EXPECT_EQ(Pixel(s, 1039, 811), white);

  const Uint32 red = SDL_MapRGB(s->format, 255, 0, 0);
  SDL_Rect r = {0, 0, 10, 10};
  SDL_VideoWrapper::SDL_FillRectWrapper(s, &r, red);
  // The wrapper writes the shifted position back into the caller's rectangle, so the second fill
  // starts from a fresh one.
  EXPECT_EQ(r.x, 240);
  EXPECT_EQ(r.y, 212);
  EXPECT_EQ(Pixel(s, 240, 212), red);
  SDL_VideoWrapper::_isDoubleBuffered = true;
  SDL_Rect d = {0, 0, 10, 10};
  SDL_VideoWrapper::SDL_FillRectWrapper(s, &d, red);
  EXPECT_EQ(d.x, 0);
  // This corner was black after RenderBorders, so red here shows that the double-buffered fill was
  // not shifted.
  EXPECT_EQ(Pixel(s, 0, 0), red);
}

}  // namespace
