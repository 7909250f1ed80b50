// The splash's sheets built on a thread of their own and taken on the main
// thread (run under ThreadSanitizer too): a sheet taken is the very sheet
// the main thread would build, once; a file not named, a different division
// or format, or a file that gives no picture is left to the caller.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "framework/core/NativePath.h"
#include "framework/dialogs/SplashSheetsAhead.h"
#include "framework/scene/Canvas.h"
#include "framework/scene/ImageResource.h"
#include "tests/framework/support/ImageTestSupport.h"

namespace {

namespace fs = std::filesystem;

class SplashSheetsAheadTest : public imgtest::SdlFixture {
 protected:
  void SetUp() override {
    SdlFixture::SetUp();
    dir = fs::path(KX_TEST_BINARY_DIR) / "splashsheetsahead";
    fs::create_directories(dir);
    strip = Write("strip.bmp", 64, 16, 16, 16);
    back = Write("back.bmp", 80, 60, 80, 60);
  }
  std::wstring Write(const std::string& name, int w, int h, int fw, int fh) {
    const std::string path = (dir / name).string();
    imgtest::WriteFramesBmp(path, w, h, fw, fh);
    return NativePath::FromUtf8(path);
  }
  static bool SamePixels(ImageResource& a, ImageResource& b) {
    SDL_Surface* sa = a.GetSurface();
    SDL_Surface* sb = b.GetSurface();
    if (!sa || !sb || sa->w != sb->w || sa->h != sb->h || sa->format->BitsPerPixel != sb->format->BitsPerPixel)
      return false;
    const size_t row = size_t(sa->w) * sa->format->BytesPerPixel;
    for (int y = 0; y < sa->h; ++y)
      if (std::memcmp(static_cast<char*>(sa->pixels) + size_t(y) * sa->pitch,
                      static_cast<char*>(sb->pixels) + size_t(y) * sb->pitch, row) != 0)
        return false;
    return true;
  }
  fs::path dir;
  std::wstring strip, back;
};

TEST_F(SplashSheetsAheadTest, ASheetTakenIsTheSheetTheMainThreadWouldBuildAndIsTakenOnce) {
  SplashSheetsAhead ahead;
  ASSERT_TRUE(ahead.Begin({{back, 1, nullptr}, {strip, 4, Canvas::kPerPixelAlphaFormat}}));
  std::unique_ptr<ImageResource> taken(ahead.Take(strip, 4, Canvas::kPerPixelAlphaFormat));
  ASSERT_NE(taken, nullptr);
  ImageResource built(strip, 4, 1, Canvas::kPerPixelAlphaFormat, true, false);
  EXPECT_EQ(taken->GetNumFrames(), built.GetNumFrames());
  EXPECT_EQ(taken->GetMyW(), built.GetMyW());
  EXPECT_EQ(taken->HasTransparency(), built.HasTransparency());
  EXPECT_TRUE(SamePixels(*taken, built));
  EXPECT_EQ(ahead.Take(strip, 4, Canvas::kPerPixelAlphaFormat), nullptr) << "a sheet is handed out once";
  std::unique_ptr<ImageResource> background(ahead.Take(back, 1, nullptr));
  ASSERT_NE(background, nullptr);
  ImageResource builtBack(back, 1, 1, nullptr, true, false);
  EXPECT_TRUE(SamePixels(*background, builtBack));
}

TEST_F(SplashSheetsAheadTest, AnotherFileDivisionOrFormatOrAFileWithoutAPictureIsLeftToTheCaller) {
  SplashSheetsAhead ahead;
  const std::wstring missing = NativePath::FromUtf8((dir / "missing.bmp").string());
  ASSERT_TRUE(ahead.Begin({{strip, 4, nullptr}, {missing, 1, nullptr}}));
  EXPECT_EQ(ahead.Take(back, 1, nullptr), nullptr) << "not named";
  EXPECT_EQ(ahead.Take(strip, 2, nullptr), nullptr) << "another division";
  EXPECT_EQ(ahead.Take(strip, 4, Canvas::kPerPixelAlphaFormat), nullptr) << "another format";
  EXPECT_EQ(ahead.Take(missing, 1, nullptr), nullptr) << "no picture: the caller builds it and says why";
  // The named sheet that was not taken goes with the object (the sanitizer
  // build's leak check sees it).
}

TEST_F(SplashSheetsAheadTest, NothingNamedStartsNoWorker) {
  SplashSheetsAhead ahead;
  EXPECT_FALSE(ahead.Begin({}));
  EXPECT_EQ(ahead.Take(strip, 4, nullptr), nullptr);
}

}  // namespace
