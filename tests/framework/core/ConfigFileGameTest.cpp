/*
 * Checks the game's settings object from the outside: text goes into game.cfg in the current
 * folder, a ConfigFileGame is built, and its fields are compared with the expected values. The
 * fixture gives every fixture test a working folder of its own and an emptied user folder, because
 * reading looks at both and prefers the written copy in the user folder. Setter tests therefore
 * build a second object to prove what reached the disk. The debug switch and the forced stretch
 * outlive a single object, so they are put back around each test. The last test covers MultiType,
 * the conversion between text and numbers, without any file.
 */
#include "framework/core/ConfigFileGame.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>

#include "framework/core/SDL_VideoWrapper.h"
#include "tests/framework/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// A game folder and a distributor folder of the test's own.
class GameConfigTest : public ::testing::Test {
 protected:
  // Order matters here. The user folder is emptied first, since a copy left there by an earlier
  // run would be preferred to the file a test puts down. The working folder carries the test's
  // name, so two tests of this fixture do not share a game.cfg.
  void SetUp() override {
    testsupport::UseTestVendor();
    fs::remove_all(testsupport::AppDataPath(L""));
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    root = fs::path(KX_TEST_BINARY_DIR) / "gamecfg" / name;
    fs::remove_all(root);
    fs::create_directories(root);
    // Kept for TearDown, which must leave the root folder again so that later tests in the same
    // process start where they expect to.
    saved = fs::current_path();
    fs::current_path(root);
    ConfigFile::DeleteGlobalConfigs();
    Debug::UseDebugVar(false);
    SDL_VideoWrapper::ForceStretch(1);
  }
  void TearDown() override {
    Debug::UseDebugVar(false);
    SDL_VideoWrapper::ForceStretch(1);
    fs::current_path(saved);
  }
  // The relative name makes this the game folder's copy, so it depends on SetUp having changed the
  // current folder. Written() reads the other copy, the one in the user folder that a flush
  // produces.
  static void Put(const std::string& bytes) { testsupport::WriteAll("game.cfg", bytes); }
  static std::string Written() { return testsupport::ReadAll(testsupport::AppDataPath(L"game.cfg")); }

  fs::path root, saved;
};

// One row of the settings table: a file's text, one field of the resulting object and the value it
// must have. The field is read as a long, so int and bool members fit the same column.
struct SettingCase {
  const char* what;
  std::optional<std::string> file;  // no file when empty
  std::function<long(const ConfigFileGame&)> field;
  long expected;
};

TEST_F(GameConfigTest, SettingsTable) {
  using G = const ConfigFileGame&;
  // Out-of-range values are pulled to the nearest limit and not replaced by the default: an audio
  // buffer of 5000 becomes 4096 and 100 becomes 256, not 1024. A value inside the range is then
  // cut down to a multiple of four, so 1023 gives 1020. Switches differ in how they read a
  // fraction: 0.5 leaves splashbypass off but turns fps on.
  const std::vector<SettingCase> cases = {
      {"no file: music", std::nullopt, [](G g) { return g.musicvol; }, 64},
      {"no file: sounds", std::nullopt, [](G g) { return g.soundsvol; }, 64},
      {"no file: voice", std::nullopt, [](G g) { return g.voicevol; }, 64},
      {"no file: full screen", std::nullopt, [](G g) { return g.fullscreen; }, 1},
      {"no file: width", std::nullopt, [](G g) { return g.appwidth; }, 800},
      {"no file: height", std::nullopt, [](G g) { return g.appheight; }, 600},
      {"no file: depth", std::nullopt, [](G g) { return g.appbytesperpixel; }, 32},
      {"no file: audio buffer", std::nullopt, [](G g) { return g.audiobuffersize; }, 1024},
      {"no file: cpu threshold", std::nullopt, [](G g) { return g.cputhreshold; }, 400},
      {"no file: loading thread", std::nullopt, [](G g) { return g.allowloadingthread; }, 1},
      {"no file: web updater", std::nullopt, [](G g) { return g.allowwebupdater; }, 0},
      {"no file: try-catch", std::nullopt, [](G g) { return g.usecastanimatetrycatch; }, 1},
      {"key missing from the file", "[game]\nappwidth=1024\n", [](G g) { return g.videomemthreshold; }, 4096},
      {"another section is not read", "[other]\nappwidth=1024\n", [](G g) { return g.appwidth; }, 800},
      {"audio buffer above the range", "[game]\naudiobuffersize=5000\n", [](G g) { return g.audiobuffersize; }, 4096},
      {"audio buffer below the range", "[game]\naudiobuffersize=100\n", [](G g) { return g.audiobuffersize; }, 256},
      {"audio buffer to a multiple of four", "[game]\naudiobuffersize=1023\n", [](G g) { return g.audiobuffersize; }, 1020},
      {"music below the range", "[game]\nmusicvol=-5\n", [](G g) { return g.musicvol; }, 0},
      {"sounds above the range", "[game]\nsoundsvol=200\n", [](G g) { return g.soundsvol; }, 127},
      {"voice truncated", "[game]\nvoicevol=99.9\n", [](G g) { return g.voicevol; }, 99},
      {"splash bypass 0.5 is off", "[game]\nsplashbypass=0.5\n", [](G g) { return g.splashbypass; }, 0},
      {"splash bypass 1 is on", "[game]\nsplashbypass=1\n", [](G g) { return g.splashbypass; }, 1},
      {"fps 0.5 is on", "[game]\nfps=0.5\n", [](G g) { return g.fps; }, 1},
      {"a word is no number", "[game]\nfullscreen=yes\n", [](G g) { return g.fullscreen; }, 0},
      {"negative int truncates towards zero", "[game]\ntestslow=-2.7\n", [](G g) { return g.testslow; }, -2},
      {"huge number saturates", "[game]\nappwidth=1e300\n", [](G g) { return g.appwidth; }, INT_MAX},
      {"scrolling background forces paint-all", "[game]\nscrollbackground=1\n", [](G g) { return g.paintall; }, 1},
      {"only 1 forces paint-all", "[game]\nscrollbackground=2\n", [](G g) { return g.paintall; }, 0},
      {"comment ends the value", "[game]\nappheight=768 # tall\n", [](G g) { return g.appheight; }, 768},
  };
  for (const SettingCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this the previous row's file would still be there for a row that wants none.
    fs::remove("game.cfg");
    if (c.file) Put(*c.file);
    ConfigFileGame game;
    EXPECT_EQ(c.field(game), c.expected);
    // A missing file counts as exactly one error, while a missing key, a wrong section or a
    // malformed number counts as none.
    EXPECT_EQ(game.NumErrors(), c.file ? 0 : 1);
  }
}

// SetUp forces the stretch to 1, so a 0 in the wrapper can come only from this file being read.
TEST_F(GameConfigTest, StretchSettingReachesTheVideoWrapper) {
  Put("[game]\nstretchwidescreen=0\n");
  ConfigFileGame game;
  EXPECT_EQ(game.stretchwidescreen, 0);
  EXPECT_EQ(SDL_VideoWrapper::_forceStretch, 0);
}

TEST_F(GameConfigTest, DebugVariableSwitchTakesOnlyOneAndOnlyForLaterObjects) {
  struct Case {
    const char* value;
    // 1.5 switches on and 2 does not, which fits a value truncated to an integer and then compared
    // with 1.
    bool on;
  } cases[] = {{"1", true}, {"2", false}, {"0", false}, {"1.5", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // The switch is shared by all objects, so a case that turned it on would otherwise leak into
    // the next one.
    Debug::UseDebugVar(false);
    Put(std::string("[game]\nusedebugvar=") + c.value + "\n");
    ConfigFileGame game;
    EXPECT_FALSE(game.UsesDebugVar()) << "the file keeps the switch it was built with";
    Debug later;
    EXPECT_EQ(later.UsesDebugVar(), c.on);
  }
}

TEST_F(GameConfigTest, SetterWithFlushRewritesTheFileInTheUserFolder) {
  const std::string shipped = "[game]\nmusicvol=10\nappwidth=1024\n";
  Put(shipped);
  {
    // The inner scope ends this object before the file is read again, so the second object below
    // depends on the disk alone.
    ConfigFileGame game;
    // 300 is above the range and is stored as 127; the flush must write that limited value, not
    // the number passed in, and must carry over keys the setter did not touch.
    game.SetMusicVolume(300, true);
    EXPECT_EQ(game.musicvol, 127);
    const std::string written = Written();
    EXPECT_NE(written.find("musicvol=127"), std::string::npos) << written;
    EXPECT_NE(written.find("appwidth=1024"), std::string::npos) << written;
    EXPECT_FALSE(game.IsChanged());
  }
  EXPECT_EQ(testsupport::ReadAll("game.cfg"), shipped) << "the game folder is never written";
  // The game folder still says musicvol=10, so reading 127 proves that the user folder's copy was
  // chosen.
  ConfigFileGame again;
  EXPECT_EQ(again.musicvol, 127) << "the written copy is preferred";
  EXPECT_EQ(again.appwidth, 1024);
}

// With false as the last argument a setter changes the field at once but leaves the disk alone;
// the pending changes are written when the object is destroyed at the end of the inner scope.
TEST_F(GameConfigTest, SettersWithoutFlushWriteWhenTheFileGoes) {
  {
    ConfigFileGame game;
    game.SetSoundsVolume(-4, false);
    game.SetVoiceVolume(70, false);
    game.SetHighDetail(false, false);
    game.SetFullScreen(false, false);
    game.SetAllowDoubleBuffered(false, false);
    EXPECT_EQ(game.soundsvol, 0);
    EXPECT_FALSE(game.highdetail);
    EXPECT_FALSE(fs::exists(testsupport::AppDataPath(L"game.cfg")));
  }
  ConfigFileGame again;
  EXPECT_EQ(again.soundsvol, 0);
  EXPECT_EQ(again.voicevol, 70);
  EXPECT_FALSE(again.highdetail);
  EXPECT_FALSE(again.checkcpu) << "choosing the detail ends the processor test";
  EXPECT_FALSE(again.fullscreen);
  EXPECT_FALSE(again.allowdoublebuffered);
  again.SetFullScreen(true, true);
  EXPECT_NE(Written().find("fullscreen=1"), std::string::npos);
}

TEST_F(GameConfigTest, WrittenBackInEightBitFormEvenFromUtf16) {
  // The length is given because the text holds zero bytes, at which a plain C string would end: 2
  // bytes of mark plus 19 characters of 2 bytes make 40. The digits are written as hex escapes
  // since a digit right after \0 would be read as part of an octal escape.
  Put(std::string("\xFF\xFE[\0g\0a\0m\0e\0]\0\n\0m\0u\0s\0i\0c\0v\0o\0l\0=\0\x33\0\x30\0\n\0", 40));
  ConfigFileGame game;
  EXPECT_EQ(game.musicvol, 30);
  game.SetMusicVolume(31, true);
  const std::string written = Written();
  // A file shorter than two bytes would differ from the mark trivially, so the next check needs
  // this one.
  ASSERT_GE(written.size(), 2u);
  EXPECT_NE(written.substr(0, 2), "\xFF\xFE");
  EXPECT_NE(written.find("musicvol=31"), std::string::npos) << written;
}

// ---- MultiType --------------------------------------------------------------

TEST(MultiTypeTest, NumbersAsTextAndTextAsNumbers) {
  struct Case {
    double number;
    const wchar_t* text;
  } written[] = {{128.0, L"128"}, {64, L"64"}, {0.25, L"0.25"}, {1234567, L"1.23457e+06"}, {-0.5, L"-0.5"}};
  for (const Case& c : written) {
    SCOPED_TRACE(c.number);
    MultiType m(c.number);
    EXPECT_EQ(m.Text(), c.text);
    // The text keeps six significant digits, so the way back is not exact: 1234567 returns as
    // 1234570, off by 3, where the relative tolerance allows about 12.
    EXPECT_NEAR(static_cast<double>(m), c.number, std::abs(c.number) * 1e-5);
    MultiType assigned;
    assigned = c.number;
    EXPECT_EQ(assigned.Text(), c.text);
  }
  // Reading skips leading blanks, takes the longest number at the start and ignores the rest; with
  // no number there the result is 0. The wide rows would go wrong if characters were cut to their
  // low byte: U+0130 would turn 5 into 50, and U+012E, ending in the code of a full stop, would
  // turn 1 into 1.5.
  struct Read {
    const wchar_t* text;
    double number;
  } read[] = {
      {L"abc", 0},        {L"", 0},          {L"  42", 42},       {L"\t-7.5x", -7.5},
      {L"3e2", 300},      {L"12abc", 12},    {L"0x10", 16},       {L"+5", 5},
      // A character outside 7-bit ASCII never belongs to a number, even
      // when its low byte is a digit (U+0131 and U+0132 end in 0x31, 0x32).
      {L"\u0131\u0132", 0}, {L"5\u0130", 5},  {L"1\u012E5", 1},    {L"\u00A0" L"7", 0},
  };
  for (const Read& c : read) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.text[0]));
    EXPECT_EQ(static_cast<double>(MultiType(c.text)), c.number);
  }
  MultiType copy(std::wstring(L"9"));
  // The copy must hold its own text: giving other a new value leaves the source at 9.
  MultiType other = copy;
  other = std::wstring(L"10");
  EXPECT_EQ(static_cast<std::wstring>(copy), L"9");
  EXPECT_EQ(static_cast<double>(other), 10);
}

}  // namespace
