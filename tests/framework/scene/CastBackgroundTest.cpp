// The cast's background with the engine object's settings and image
// registry: the lock the cast holds on a registry sheet, and the background
// scrolling at "scrollbackground" 10.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "framework/core/ConfigFileGame.h"
#include "framework/scene/Image.h"
#include "framework/core/ImageResources.h"
#include "tests/framework/support/CastTestSupport.h"
#include "tests/framework/support/FrameworkTestSupport.h"

namespace {

// A picture whose row y has red y % 256 and green y / 256.
SDL_Surface* RowPicture(int w, int h) {
  // Rows are reached through the pitch, which counts bytes and may be larger than w * 4, so the
  // row start is worked out on a Uint8 pointer before the cast to Uint32.
  SDL_Surface* s = casttest::Make32(w, h);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    // Two channels are needed because one holds only 0 to 255: row 300 is stored as red 44 and
    // green 1.
    for (int x = 0; x < w; ++x) row[x] = static_cast<Uint32>((y % 256) << 16 | (y / 256) << 8);
  }
  return s;
}

// Undoes RowPicture's coding, so a pixel on the screen tells which row of the picture it came
// from: red 87 and green 2 give 87 + 512 = row 599.
int RowOf(Canvas& c, int x, int y) {
  const Color p = c.GetPixel(x, y);
  return p.GetR() + 256 * p.GetG();
}

class CastBackgroundTest : public fwtest::FrameworkFixture {
 protected:
  void SetUp() override {
    FrameworkFixture::SetUp();
    // Software surfaces only: SDL is not started, so the engine object opens
    // no audio either.
    Fr::Rectangle::SetScreenWH(800, 600);
    enginetest::Now() = 1000;
    Debug::SetClock(enginetest::FakeTicks);
  }
  void TearDown() override {
    Debug::SetClock(nullptr);
    // Does nothing after a test that made no framework object; otherwise the object goes before
    // the fixture's own TearDown.
    fw.reset();
    FrameworkFixture::TearDown();
  }
  std::unique_ptr<fwtest::TestFramework> fw;
};

TEST_F(CastBackgroundTest, TheCastHoldsOneLockOnItsRegistrySheetAndReleasesIt) {
  SDL_Surface* picture = RowPicture(16, 16);
  SDL_SaveBMP(picture, (root / "back.bmp").string().c_str());
  SDL_FreeSurface(picture);
  // Two keys for one file: the counts below are kept per key, so the change from "back" to "other"
  // shows as 1 to 0 and 0 to 1.
  WriteFile("cfg/images.cfg", "[images]\nback=back.bmp\nother=back.bmp\n");
  ImageResources registry(L"cfg/images.cfg", L"images", true);
  {
    // The inner scope ends the cast while the registry still exists, so that the lock given back
    // by the destructor can be counted afterwards.
    Cast cast;
    cast.SetBackground(L"back");
    ASSERT_NE(cast.GetBackground(), nullptr);
    EXPECT_EQ(ImageResources::ReferenceCount(L"back"), 1);
    cast.SetBackground(L"other");  // the first lock goes with the first image
    EXPECT_EQ(ImageResources::ReferenceCount(L"back"), 0);
    EXPECT_EQ(ImageResources::ReferenceCount(L"other"), 1);
    cast.DeleteBackground();
    EXPECT_EQ(cast.GetBackground(), nullptr);
    EXPECT_EQ(ImageResources::ReferenceCount(L"other"), 0);
    cast.SetBackground(L"missing");
    EXPECT_EQ(cast.GetBackground(), nullptr) << "no sheet: no background";
    cast.DeleteBackground();  // nothing locked, nothing released
    EXPECT_EQ(ImageResources::ReferenceCount(L"back"), 0);
    cast.SetBackground(L"back");
    ASSERT_EQ(ImageResources::ReferenceCount(L"back"), 1);
  }
  EXPECT_EQ(ImageResources::ReferenceCount(L"back"), 0) << "the destructor releases the lock";
}

TEST_F(CastBackgroundTest, AtScrollBackgroundTenTheImageMovesDownOnePixelPerTenMs) {
  // Written before the framework object is made, because the setting is read from that object's
  // game config.
  WriteFile("game.cfg", "[game]\nscrollbackground=10\n");
  fw = std::make_unique<fwtest::TestFramework>();
  ASSERT_EQ(fw->GetGameConfig()->scrollbackground, 10);
  Canvas picture(RowPicture(800, 600));
  Canvas screen(casttest::Make32(800, 600));
  {
    Cast cast;
    cast.SetBackground(new Image(&picture));
    Fr::Rectangle all(0, 0, 800, 600);
    struct Case {
      unsigned ticks;
      int shift;
    };
    // The shift is ticks / 10, wrapped at the picture's height of 600: 25 gives 2 (rounded down),
    // 5990 gives 599, 6000 is back at 0 and 6010 gives 1.
    for (const Case& c : {Case{0, 0}, Case{25, 2}, Case{3000, 300}, Case{5990, 599}, Case{6000, 0}, Case{6010, 1}}) {
      enginetest::Now() = c.ticks;
      cast.PaintBackground(&screen, &all);
      EXPECT_EQ(RowOf(screen, 400, c.shift), 0) << c.ticks;
      EXPECT_EQ(RowOf(screen, 799, 599), 599 - c.shift) << c.ticks;
      // The rows pushed out at the bottom come in again at the top: with shift 300 the screen
      // starts with row 300 and ends with row 299. With shift 0 the formula would ask for row 600,
      // which the picture does not have.
      if (c.shift > 0) {
        EXPECT_EQ(RowOf(screen, 0, 0), 600 - c.shift) << c.ticks;
      }
    }
  }
}

}  // namespace
