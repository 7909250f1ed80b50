// The game's own files found damaged while they are read are noted once for
// the player: a settings file beside the program that is cut short or holds
// lines that are no setting (read plain or through its scrambled copy), a
// music file or a font that is there and does not load.  A whole file, a
// missing one and a damaged file of the user's own folder are not the
// game's damage.
#include "framework/core/DamagedGameFiles.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "framework/core/Audio.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/File.h"
#include "framework/core/Music.h"
#include "framework/scene/Font.h"
#include "tests/framework/support/EngineTestSupport.h"
#include "tests/framework/support/TestSupport.h"
#include "tests/framework/support/WavTestSupport.h"
#include "tests/support/ConfigFolder.h"
#include "tests/support/TestFonts.h"

namespace {

namespace fs = std::filesystem;

class DamagedGameFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    File::SetVendor(L"KxDamaged-" + NativePath::FromUtf8(name));
    fs::remove_all(testsupport::AppDataPath(L""));
    File::GetAppDataFolder();
    root = kxtest::EnterConfigFolder("damagedgamefiles", name, saved);
    DamagedGameFiles::Reset();
  }
  void TearDown() override {
    DamagedGameFiles::Reset();
    ConfigFile::TurnEncryption(true);
    fs::current_path(saved);
  }
  fs::path root, saved;
};

std::string Settings() {
  std::string lines = "[texts]\n";
  for (int i = 0; i < 40; ++i) lines += "text" + std::to_string(i) + "=The text number " + std::to_string(i) + "\n";
  return lines;
}

TEST_F(DamagedGameFilesTest, ASettingsFileOfTheGameThatDoesNotReadWholeIsNotedOnce) {
  const std::string whole = Settings();
  // Cut in the middle of a key: its last line is no whole setting.
  const std::string half = whole.substr(0, whole.find("text20=") + 3);
  std::string control = whole;
  control[whole.size() / 2] = '\x01';
  const struct {
    const char* what;
    bool scrambled;
    bool inUserFolder;  // the file stands in the user's folder only
    std::string bytes;
    bool noted;
  } cases[] = {
      {"whole, scrambled copy", true, false, whole, false},
      {"whole, plain", false, false, whole, false},
      {"cut to half, scrambled copy", true, false, half, true},
      {"cut to half, plain", false, false, half, true},
      {"cut after a whole line, plain", false, false, whole.substr(0, whole.find("text20=")), false},
      {"a control code, scrambled copy", true, false, control, true},
      {"cut to half, the user's own file", false, true, half, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DamagedGameFiles::Reset();
    fs::remove_all(testsupport::AppDataPath(L"cfg"));
    fs::remove_all("cfg");
    ConfigFile::TurnEncryption(c.scrambled);
    const fs::path file = c.inUserFolder ? fs::path(testsupport::AppDataPath(L"cfg/texts.cfg")) : "cfg/texts.cfg";
    fs::create_directories(file.parent_path());
    testsupport::WriteAll(file.string(), c.bytes);
    for (int read = 0; read < 2; ++read) {  // the copy made, then the copy read
      ConfigFile cfg(L"cfg/texts.cfg");
      EXPECT_EQ(cfg.Value(L"texts", L"text1", L"").Text(), L"The text number 1");
    }
    std::wstring first;
    EXPECT_EQ(DamagedGameFiles::TakeUntold(first), c.noted);
    if (c.noted) EXPECT_EQ(first, L"cfg/texts.cfg");
    EXPECT_FALSE(DamagedGameFiles::TakeUntold(first)) << "told once";
  }
}

TEST_F(DamagedGameFilesTest, AMusicFileOrFontOfTheGameThatDoesNotLoadIsNoted) {
  enginetest::UseSdl12DummyDrivers();
  ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0);
  ASSERT_TRUE(Audio::Open(256, 22050, AUDIO_S16SYS, 2));
  ASSERT_EQ(TTF_Init(), 0);
  std::string face;
  if (fs::exists(kxtest::kDejaVuSans)) {
    std::ifstream in(kxtest::kDejaVuSans, std::ios::binary);
    face.assign(std::istreambuf_iterator<char>(in), {});
  }
  const std::string wav = wavtest::MonoWav(300);
  const struct {
    const char* what;
    const char* file;
    std::string bytes;  // none: the file is missing
    bool noted;
  } cases[] = {
      {"music", "snd/theme.wav", wav, false},
      {"music cut short of its header", "snd/theme.wav", wav.substr(0, 20), true},
      {"music of noise", "snd/theme.wav", std::string(4000, '\x5a'), true},
      {"no music file", "snd/none.wav", "", false},
      {"a font", "fonts/sans.ttf", face, false},
      {"a font cut to half", "fonts/sans.ttf", face.substr(0, face.size() / 2), true},
      {"no font file", "fonts/none.ttf", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (std::string(c.file).find(".ttf") != std::string::npos && face.empty()) continue;
    DamagedGameFiles::Reset();
    fs::remove_all("snd");
    fs::remove_all("fonts");
    if (!c.bytes.empty()) {
      fs::create_directories(fs::path(c.file).parent_path());
      testsupport::WriteAll(c.file, c.bytes);
    }
    const std::wstring name = NativePath::FromUtf8(c.file);
    if (name.find(L".ttf") != std::wstring::npos) {
      Font font(name, 16);
    } else {
      Music music(name.c_str());
    }
    std::wstring first;
    EXPECT_EQ(DamagedGameFiles::TakeUntold(first), c.noted);
    if (c.noted) EXPECT_EQ(first, name);
  }
  TTF_Quit();
  Audio::Close();
  SDL_Quit();
}

}  // namespace
