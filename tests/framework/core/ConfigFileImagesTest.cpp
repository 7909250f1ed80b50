// Images, sheets and fonts built from settings values, and the shared-font
// registry (SDL 1.2 dummy video driver, DejaVu Sans).
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "framework/core/ConfigFile.h"
#include "framework/core/ConfigImageLoader.h"
#include "framework/core/Debug.h"
#include "framework/core/File.h"
#include "framework/scene/Font.h"
#include "framework/scene/Image.h"
#include "framework/scene/ImageResource.h"
#include "framework/core/ImageResources.h"
#include "tests/framework/support/ImageTestSupport.h"
#include "tests/framework/support/TestSupport.h"
#include "tests/support/ConfigFolder.h"
#include "tests/support/TestFonts.h"

namespace {

// The engine log of one test, in an application data folder of its own.
class TestLog {
 public:
  // The log is closed before the vendor changes and the folder is deleted, so no file is removed
  // while it is still open and the next lines go to the new vendor's folder.
  explicit TestLog(const std::wstring& vendor) {
    Debug::CloseDebugFile();
    File::SetVendor(vendor);
    std::filesystem::remove_all(NativePath::Narrow(File::GetAppDataFolder()));
    File::GetAppDataFolder();
    Debug::AllowDebugDotText(true);
    Debug on;
    on.DebugOn(true);
  }
  // Logging is switched off again so that tests after this one do not go on writing.
  ~TestLog() {
    Debug::CloseDebugFile();
    Debug::AllowDebugDotText(false);
  }
  // Flushes first, as lines still in a buffer would be missing from the file. The whole log is
  // returned each time, so a caller interested in new lines has to remember the earlier length.
  std::string Text() {
    Debug::DebugFlush();
    return testsupport::ReadAll(NativePath::Narrow(File::GetAppDataFolder() + L"debug.txt"));
  }
};

// Gives each test a bitmap of 64 by 32 pixels made of 16 by 16 frames, that is four columns and
// two rows, the numbers the tests below divide it by.
class SettingsImagesTest : public imgtest::SdlFixture {
 protected:
  void SetUp() override {
    SdlFixture::SetUp();
    imgtest::WriteFramesBmp(dir / "sheet.bmp", 64, 32, 16, 16);
    sheetPath = dir / "sheet.bmp";
  }
  // The font registry outlives a test, so it is emptied here, and before the base fixture's
  // teardown, so that no font is left to be closed after it.
  void TearDown() override {
    ConfigFile::DestroyRegisteredFonts();
    SdlFixture::TearDown();
  }
  // The text is handed over directly and not written to a file first, so each case can have
  // settings of its own. The caller owns the result.
  std::unique_ptr<ConfigFile> Settings(const std::string& text) {
    return std::make_unique<ConfigFile>(L"cfg/test.cfg", text, nullptr, false, false);
  }
  std::string sheetPath;
};

TEST_F(SettingsImagesTest, ImageResourceValueForms) {
  // The value text is appended to the sheet's path; the remaining members are what the built
  // resource must report.
  struct Case {
    const char* value;
    int columns, rows;
    bool valid, perPixel, transparent, rle;
  };
  // Columns and rows are taken by position, while the words count wherever they stand. In ",rle"
  // the word sits in the columns' place, so it reads as 0 columns and still switches RLE on.
  // Left-out numbers are 1, and transparency is on unless opaque or perpixel is given.
  const Case cases[] = {
      {"", 1, 1, true, false, true, false},
      {",4,2,perpixel", 4, 2, true, true, false, false},
      {",2,1,opaque", 2, 1, true, false, false, false},
      {",rle", 0, 1, false, false, true, true},  // "rle" reads as 0 columns
      {",perpixel,1", 0, 1, false, true, false, false},
      {",3", 3, 1, true, false, true, false},
  };
  TestLog log(L"KxSettingsImages-ValueForms");
  for (const Case& c : cases) {
    // The log grows over all cases, so the search starts here; otherwise the message of an earlier
    // invalid case would be found again for a valid one.
    const size_t mark = log.Text().size();
    auto cfg = Settings("[images]\nsheet=" + sheetPath + c.value + "\n");
    std::unique_ptr<ImageResource> sheet(cfg->NewImageResource(L"images", L"sheet"));
    EXPECT_EQ(log.Text().find("no frame can be shown", mark) != std::string::npos, !c.valid) << c.value;
    // A sheet with 0 columns is still returned as an object that reports itself invalid; null is
    // kept for a missing key, as checked after the loop.
    ASSERT_NE(sheet, nullptr) << c.value;
    EXPECT_EQ(sheet->GetNumFrames(), c.columns) << c.value;
    EXPECT_EQ(sheet->GetNumRows(), c.rows) << c.value;
    EXPECT_EQ(sheet->IsValid(), c.valid) << c.value;
    EXPECT_EQ(sheet->IsPerPixelFormat(), c.perPixel) << c.value;
    EXPECT_EQ(sheet->HasTransparency(), c.transparent) << c.value;
    EXPECT_EQ(sheet->HasRLE(), c.rle) << c.value;
  }
  auto cfg = Settings("[images]\n");
  EXPECT_EQ(cfg->NewImageResource(L"images", L"missing"), nullptr);
}

TEST_F(SettingsImagesTest, NewImageIsPlainForOneColumnAndFramedOverItsOwnSheetOtherwise) {
  auto cfg = Settings("[s]\nimage=" + sheetPath + "\nempty=\n");
  // One column and one row give the whole bitmap, 64 pixels wide. With four columns, as below, the
  // width is that of one frame, 64 / 4 = 16.
  std::unique_ptr<Image> plain(cfg->NewImage(L"s", L"image", false, 1, 1));
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(plain->GetImageResource(), nullptr);
  EXPECT_EQ(plain->GetNumFrames(), 1);
  EXPECT_EQ(plain->GetW(), 64);
  // The Image made its resource itself and may delete it, unlike an image built on a registry
  // sheet.
  EXPECT_TRUE(plain->GetImageResource()->AllowImageDelete());

  std::unique_ptr<Image> framed(cfg->NewImage(L"s", L"image", true, 4, 2));
  ASSERT_NE(framed, nullptr);
  EXPECT_EQ(framed->GetNumFrames(), 4);
  EXPECT_EQ(framed->GetNumRows(), 2);
  EXPECT_EQ(framed->GetW(), 16);
  EXPECT_TRUE(framed->GetImageResource()->IsPerPixelFormat());
  EXPECT_TRUE(framed->GetImageResource()->AllowImageDelete());  // goes with the Image

  // A key without a value and a key that is absent both give null, whether or not frames are asked
  // for.
  EXPECT_EQ(cfg->NewImage(L"s", L"empty", false, 1, 1), nullptr);
  EXPECT_EQ(cfg->NewImage(L"s", L"absent", false, 4, 2), nullptr);
}

TEST_F(SettingsImagesTest, SmartNewImageTakesTheFileKeyElseTheRegistrysSheet) {
  std::filesystem::path saved;
  // Changes the current folder, so that the registry's relative cfg/images.cfg is found, and hands
  // back the old one for the end of the test.
  const auto root = kxtest::EnterConfigFolder("settings-images", "smart", saved);
  std::ofstream(root / "cfg" / "images.cfg") << "[images]\nshared=" << sheetPath << ",4,2\n";
  {
    auto cfg = Settings("[s]\nfile=" + sheetPath + "\nres=shared\nnone=unknown\n");
    EXPECT_EQ(cfg->SmartNewImage(L"s", L"none", L"", false, 1, 1), nullptr) << "no registry";
    // The look-ups go through this object while it lives; before it exists, the same call above
    // has to answer null and not fail. With it, an unknown sheet name and an absent key still give
    // null.
    ImageResources registry(L"cfg/images.cfg", L"images", true);
    EXPECT_EQ(cfg->SmartNewImage(L"s", L"none", L"", false, 1, 1), nullptr);
    EXPECT_EQ(cfg->SmartNewImage(L"s", L"absent", L"", false, 1, 1), nullptr);

    std::unique_ptr<Image> shared(cfg->SmartNewImage(L"s", L"res", L"", false, 1, 1));
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->GetImageResource(), ImageResources::Get(L"shared"));
    // The sheet belongs to the registry and is used by several images, so deleting one of them
    // must not take the sheet along.
    EXPECT_FALSE(shared->GetImageResource()->AllowImageDelete());
    EXPECT_TRUE(shared->GetCanvas()->HasColorKey());  // the sheet's transparency

    // Both keys have a value here, and the file key wins over the registry's sheet.
    std::unique_ptr<Image> fromFile(cfg->SmartNewImage(L"s", L"res", L"file", false, 1, 1));
    ASSERT_NE(fromFile, nullptr);
    EXPECT_NE(fromFile->GetImageResource(), ImageResources::Get(L"shared"));
    // A file key without a value falls back to the registry.
    std::unique_ptr<Image> fallback(cfg->SmartNewImage(L"s", L"res", L"nofile", false, 1, 1));
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->GetImageResource(), ImageResources::Get(L"shared"));

    // The settings-file loader answers the readers' look-ups the same way.
    ConfigImageLoader::Set(ConfigFile::SettingsImageLoader());
    Image* viaLoader = ConfigImageLoader::SmartNewImage(*cfg, L"s", L"res", L"", false, 1, 1);
    ASSERT_NE(viaLoader, nullptr);
    EXPECT_EQ(viaLoader->GetImageResource(), ImageResources::Get(L"shared"));
    // The loader's images are given back through the loader, not held in a unique_ptr like the
    // others.
    ConfigImageLoader::Release(viaLoader);
    // The loader is set for the whole process, so it is cleared before later tests run.
    ConfigImageLoader::Set(nullptr);
    // Images that use the registry's sheet go before the registry does.
    shared.reset();
    fallback.reset();
  }
  std::filesystem::current_path(saved);
}

TEST_F(SettingsImagesTest, GetFontGivesTheRegisteredFontWhichSafeFontDeleteKeeps) {
  // Held by a plain pointer because registering it makes the registry responsible for it; a
  // unique_ptr would free it a second time.
  auto* title = new Font(kxtest::kDejaVuSansWide, 24, 1);
  ConfigFile::RegisterFont(title, L"TitleFont");
  auto cfg = Settings(std::string("[title]\nRegisteredFont=TitleFont\n[body]\nfont=") + kxtest::kDejaVuSans +
                      "\nfontsize=12.7\nfontstyle=2\n[nofont]\nfontsize=12\n");
  EXPECT_EQ(cfg->GetFont(L"title"), title);
  EXPECT_EQ(cfg->GetFont(L"title"), title);
  // False means the font was left alone because it is registered, so a caller can pass any font
  // from GetFont without knowing where it came from.
  EXPECT_FALSE(ConfigFile::SafeFontDelete(title));
  EXPECT_GT(title->GetH(), 0);  // still alive

  Font* body = cfg->GetFont(L"body");
  ASSERT_NE(body, nullptr);
  ASSERT_NE(body, title);
  EXPECT_TRUE(body->IsOpen());
  EXPECT_EQ(TTF_GetFontStyle(body->GetRawFont()), 2);
  // The size 12.7 is truncated, so the body font must be as high as one opened at 12; rounding
  // would have given 13.
  Font twelve(kxtest::kDejaVuSansWide, 12, 2);
  EXPECT_EQ(body->GetH(), twelve.GetH());
  // This font was built for the caller and is really deleted, so body must not be used after this
  // line.
  EXPECT_TRUE(ConfigFile::SafeFontDelete(body));
  EXPECT_TRUE(ConfigFile::SafeFontDelete(nullptr));
  // A size alone is not enough: without a font file or a registered name there is nothing to open.
  EXPECT_EQ(cfg->GetFont(L"nofont"), nullptr);

  // Removing a name does not free the font. It passes back to the test, which is why the last call
  // has to delete it.
  ConfigFile::RemoveRegisteredFont(L"TitleFont");
  EXPECT_EQ(ConfigFile::GetRegisteredFont(L"TitleFont"), nullptr);
  EXPECT_TRUE(ConfigFile::SafeFontDelete(title));  // no longer the registry's
}

// Run under AddressSanitizer: the replaced font must be neither freed while
// in use nor leaked nor freed twice.
TEST_F(SettingsImagesTest, AFontReplacedUnderItsNameStaysTheRegistrysUntilTheEnd) {
  auto* first = new Font(kxtest::kDejaVuSansWide, 16, 0);
  auto* second = new Font(kxtest::kDejaVuSansWide, 18, 0);
  ConfigFile::RegisterFont(first, L"Score");
  ConfigFile::RegisterFont(second, L"Score");
  // Registering the same font again under its own name must not count as replacing it, and the
  // alias gives it a second name. Two names remain, Score and Alias, both for the second font.
  ConfigFile::RegisterFont(second, L"Score");
  ConfigFile::RegisterFont(second, L"Alias");
  EXPECT_EQ(ConfigFile::GetRegisteredFont(L"Score"), second);
  // The first font has lost its name but may still be in use somewhere, so the registry goes on
  // refusing its deletion.
  EXPECT_FALSE(ConfigFile::SafeFontDelete(first));
  EXPECT_GT(first->TextDim(L"still usable").w, 0);
  EXPECT_EQ(ConfigFile::_GetRegisteredFontsMap()->size(), 2u);
  // Frees the replaced font as well as the current one, and the second font once although two
  // names lead to it.
  ConfigFile::DestroyRegisteredFonts();
  EXPECT_EQ(ConfigFile::GetRegisteredFont(L"Score"), nullptr);
  EXPECT_TRUE(ConfigFile::_GetRegisteredFontsMap()->empty());  // a new, empty registry
}

}  // namespace
