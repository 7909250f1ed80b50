// The engine object's nine fonts and the registered fonts of
// "cfg/fonts.cfg", made at start-up and gone with the object; the frame
// cache switch that image sheets read from its game settings.
#include <SDL_ttf.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "framework/core/ConfigFile.h"
#include "framework/core/ConfigImageLoader.h"
#include "framework/scene/Font.h"
#include "framework/scene/ImageResource.h"
#include "tests/framework/support/FrameworkTestSupport.h"
#include "tests/support/TestFonts.h"

namespace {

using fwtest::FrameworkFixture;

// Starts an engine object on settings files written into the fixture's folder and checks the fonts
// and the frame cache switch it takes from them. The files are written before OnInit, which has to
// find them in place. Font sizes are judged by line height against a reference font opened from
// the same face. The last test uses no engine object: it opens damaged copies of a font file and
// counts the messages on stderr.
class FrameworkFonts : public FrameworkFixture {};

TEST_F(FrameworkFonts, NineFontsAndTheRegisteredFontsComeFromTheFontSettings) {
  const std::string face = kxtest::kDejaVuSans;
  WriteFile("game.cfg", "[game]\nfullscreen=0\n");
  // Each registered name is also the name of a section. titlefont is listed twice on purpose, and
  // scorefont leaves out size and style, so its defaults show.
  WriteFile("cfg/fonts.cfg", "[font]\nname=" + face +
                                 "\nsize=18\nsmallsize=10\ndialogsize=14\n"
                                 "[registeredfonts]\n1=titlefont\n2=scorefont\n3=titlefont\n"
                                 "[titlefont]\nfont=" +
                                 face + "\nfontsize=30\nfontstyle=1\n[scorefont]\nfont=" + face + "\n");
  {
    // The inner block ends the engine object's life before the checks after it.
    Framework fw;
    ASSERT_TRUE(fw.OnInit(1, nullptr));
    struct Slot {
      int size, style;
    };
    // Four styles at size 18, the same four at smallsize 10, then the dialog font, bold at 14. The
    // style numbers are SDL_ttf's bits: 1 bold, 2 italic, 4 underline.
    const Slot slots[Framework::kFontCount] = {{18, 0}, {18, 1}, {18, 2}, {18, 4}, {10, 0},
                                               {10, 1}, {10, 2}, {10, 4}, {14, 1}};
    for (int i = 0; i < Framework::kFontCount; ++i) {
      Font* font = fw.GetFont(i);
      ASSERT_NE(font, nullptr) << i;
      ASSERT_TRUE(font->IsOpen()) << i;
      EXPECT_EQ(TTF_GetFontStyle(font->GetRawFont()), slots[i].style) << i;
      Font same(kxtest::kDejaVuSansWide, slots[i].size, 0);
      EXPECT_EQ(font->GetH(), same.GetH()) << i;
    }
    EXPECT_EQ(fw.GetFont(Framework::kFontCount), nullptr);

    Font* title = ConfigFile::GetRegisteredFont(L"titlefont");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(TTF_GetFontStyle(title->GetRawFont()), 1);
    Font thirty(kxtest::kDejaVuSansWide, 30, 0);
    EXPECT_EQ(title->GetH(), thirty.GetH());
    Font* score = ConfigFile::GetRegisteredFont(L"scorefont");
    ASSERT_NE(score, nullptr);
    // No fontsize was given for scorefont, so 16 is the size used in its absence.
    Font sixteen(kxtest::kDejaVuSansWide, 16, 0);
    EXPECT_EQ(score->GetH(), sixteen.GetH());
    // Both lookups hand out one object, not two fonts made from the same section.
    EXPECT_EQ(ConfigImageLoader::RegisteredFont(L"scorefont"), score);

    fw.CreateFonts();  // made again: the old ones are deleted first
    EXPECT_TRUE(fw.GetFont(8)->IsOpen());
    fw.OnExit();
  }
  // The lookup answers null once the engine object is gone, not a pointer to a deleted font.
  EXPECT_EQ(ConfigFile::GetRegisteredFont(L"titlefont"), nullptr);
  EXPECT_NE(&ConfigImageLoader::Current(), ConfigFile::SettingsImageLoader());
}

TEST_F(FrameworkFonts, SheetsTakeTheFrameCacheSwitchFromTheGameSettings) {
  // -1 forces neither answer: both values in the loop are still taken from game.cfg.
  ImageResource::SetFrameCacheSetting(-1);
  for (const char* value : {"0", "1"}) {
    WriteFile("game.cfg", std::string("[game]\nfullscreen=0\nusenewsetframe=") + value + "\n");
    Framework fw;
    ASSERT_TRUE(fw.OnInit(1, nullptr));
    EXPECT_EQ(ImageResource::FrameCacheSetting(), value[0] == '1') << value;
    ImageResource sheet(3, 1, 4, 4, nullptr, true);
    EXPECT_EQ(sheet.HasFrameCache(), value[0] == '1') << value;
    fw.OnExit();
  }
  // The last round had the switch on, so false here shows that it does not outlive the engine
  // object.
  EXPECT_FALSE(ImageResource::FrameCacheSetting()) << "no engine object";
}

// A font file that does not open, or opens but cannot give the letters of
// plain text, is told once, naming the file, however many sizes and styles
// open it; one that gives them is not.
TEST(FontFiles, ADamagedFontFileIsToldOnce) {
  if (!std::filesystem::exists(kxtest::kDejaVuSans)) GTEST_SKIP() << "no DejaVu Sans";
  std::ifstream in(kxtest::kDejaVuSans, std::ios::binary);
  const std::string face((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string turned = face;
  // XOR with a value other than zero changes each byte it touches; the first quarter stays as it
  // was.
  for (size_t i = turned.size() / 4; i < turned.size(); ++i) turned[i] = char(turned[i] ^ 0x5a);
  // The letters' outlines overwritten, the tables that open the font kept:
  // it opens, and fails letter by letter.
  std::string outlines = face;
  // The length stays the same, so tables in the second half are still at their offsets, unlike in
  // the cut file.
  for (size_t i = outlines.size() / 12; i < outlines.size() / 2; ++i) outlines[i] = char(0xff);
  const struct {
    const char* what;
    const char* file;
    std::string bytes;
    bool told;
  } cases[] = {
      {"a font", "Sans.ttf", face, false},
      {"cut to half", "Cut.ttf", face.substr(0, face.size() / 2), true},
      {"turned over from a quarter on", "Turned.ttf", turned, true},
      {"its outlines overwritten", "Outlines.ttf", outlines, true},
  };
  const std::filesystem::path folder = std::filesystem::path(KX_TEST_BINARY_DIR) / "damagedfonts";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  ASSERT_EQ(TTF_Init(), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = (folder / c.file).string();
    // The temporary stream closes at the end of the statement, so the bytes are on disk before a
    // Font opens them.
    std::ofstream(path, std::ios::binary) << c.bytes;
    const std::wstring wide(path.begin(), path.end());
    ::testing::internal::CaptureStderr();
    // Each Font is destroyed before the next is made, so the file is opened anew three times and
    // the single message must be remembered beyond one Font.
    for (int size : {12, 16, 24}) Font font(wide, size, size == 16 ? 1 : 0);
    const std::string err = ::testing::internal::GetCapturedStderr();
    size_t lines = 0;
    // Both wordings count towards one total: a file told of once in each wording gives 2 and
    // fails.
    for (const std::string& said : {"Font " + path + " is damaged: ", "Cannot create " + path})
      for (size_t at = err.find(said); at != std::string::npos; at = err.find(said, at + 1)) ++lines;
    EXPECT_EQ(lines, c.told ? 1u : 0u) << err;
  }
  TTF_Quit();
}

}  // namespace
