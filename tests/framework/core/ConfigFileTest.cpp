#include "framework/core/ConfigFile.h"

#include <gtest/gtest.h>

#include <thread>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <tuple>
#include <vector>

#include "framework/core/EngineSecrets.h"
#include "framework/core/File.h"
#include "framework/core/InputFile.h"
#include "framework/core/SaveWriter.h"
#include "tests/framework/support/TestSupport.h"
#include "tests/support/ConfigFolder.h"

namespace {

namespace fs = std::filesystem;

// Each test works in a game folder of its own (the working folder) and with
// a distributor folder of its own, so tests may run side by side.
class ConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    File::SetVendor(L"KxCfg-" + NativePath::FromUtf8(name));
    fs::remove_all(testsupport::AppDataPath(L""));
    File::GetAppDataFolder();
    root = kxtest::EnterConfigFolder("cfgtest", name, saved);
    ConfigFile::_disableCfgBackupGeneration = true;
    ConfigFile::_fastFailure = false;
  }
  void TearDown() override {
    ConfigFile::WriteMadeCopiesAside(false);
    ConfigFile::MadeCopyWriter().Hold(false);
    ConfigFile::WaitForMadeCopies();
    ConfigFile::DeleteGlobalConfigs();
    ConfigFile::TurnEncryption(true);
    ConfigFile::_disableCfgBackupGeneration = true;
    ConfigFile::_fastFailure = false;
    EngineSecrets::RestoreDefaults();
    fs::current_path(saved);
  }
  static void Put(const std::string& path, const std::string& bytes) { testsupport::WriteAll(path, bytes); }
  static std::string User(const std::string& path) { return testsupport::AppDataPath(NativePath::FromUtf8(path)); }
  static void LoadGlobals(const std::string& globals, const std::string& strings) {
    Put("cfg/globals.cfg", globals);
    Put("cfg/strings.cfg", strings);
    ConfigFile::LoadGlobals();
  }

  fs::path root, saved;
};

using Entry = std::tuple<std::wstring, std::wstring, std::wstring>;  // section, key, value

std::vector<Entry> Entries(ConfigFile& cfg) {
  std::vector<Entry> out;
  std::vector<std::wstring> sections = cfg.GetSectionsThatStartWith(L"");
  std::wstring last = L"\x1";
  for (const std::wstring& s : sections) {
    if (s == last) continue;
    last = s;
    for (const std::wstring& k : cfg.GetKeysInSection(s)) out.emplace_back(s, k, cfg.Value(s, k, L"?").Text());
  }
  return out;
}

struct GrammarCase {
  const char* what;
  std::string content;
  std::vector<Entry> expected;
};

const std::vector<GrammarCase>& GrammarCases() {
  static const std::vector<GrammarCase> cases = {
      {"inline comment keeps blanks before globals", "[menu]\ntitle = Main  # shown on top\n",
       {{L"menu", L"title ", L" Main  "}}},
      {"value keeps further equals", "x=a=b\n", {{L"", L"x", L"a=b"}}},
      {"empty key", "=5\n", {{L"", L"", L"5"}}},
      {"section without bracket", "[open\nk=v\n", {{L"open", L"k", L"v"}}},
      {"text after bracket ignored", "[a]tail\nk=1\n", {{L"a", L"k", L"1"}}},
      {"comments blank lines and CR LF", "# c\r\n; c=1\r\n\r\n[s]\r\nk=v\r\n", {{L"s", L"k", L"v"}}},
      {"odd lines skipped", "no equals here\n   \nk=1\n", {{L"", L"k", L"1"}}},
      {"later line replaces", "k=1\nk=2\n", {{L"", L"k", L"2"}}},
      {"whole-line comment after section", "[s]\n#k=1\nj=2#x=3\n", {{L"s", L"j", L"2"}}},
      {"last line without line feed", "[s]\nk=end", {{L"s", L"k", L"end"}}},
      {"8-bit bytes", "k=caf\xe9\n", {{L"", L"k", L"caf\u00e9"}}},
      {"UTF-8 with mark", "\xEF\xBB\xBFk=\xC4\x8D\xE2\x82\xAC\n", {{L"", L"k", L"\u010d\u20ac"}}},
      {"UTF-16 with mark", std::string("\xFF\xFEk\0=\0\x0d\x01\r\0\n\0", 12), {{L"", L"k", L"\u010d"}}},
      {"cut UTF-8 sequence ends the reading", "\xEF\xBB\xBF" "a=1\nb=\xE2\x82", {{L"", L"a", L"1"}}},
  };
  return cases;
}

TEST_F(ConfigTest, GrammarBeforeGlobals) {
  for (const GrammarCase& c : GrammarCases()) {
    Put("g.cfg", c.content);
    ConfigFile cfg(L"g.cfg");
    EXPECT_EQ(Entries(cfg), c.expected) << c.what;
    EXPECT_EQ(cfg.NumErrors(), 0) << c.what;
  }
}

TEST_F(ConfigTest, GrammarAfterGlobalsTrimsKeysAndValues) {
  LoadGlobals("[x]\ny=1\n", "[text]\nHELLO= Hello there \n");
  ASSERT_NE(ConfigFile::GlobalConfig(), nullptr);
  ASSERT_NE(ConfigFile::StringsConfig(), nullptr);
  Put("g.cfg", "[menu]\ntitle = Main  # shown on top\n tabbed\t=\t v \t\n");
  ConfigFile cfg(L"g.cfg");
  EXPECT_EQ(Entries(cfg), (std::vector<Entry>{{L"menu", L" tabbed\t", L"v"}, {L"menu", L"title", L"Main"}}));
  // The string table, read before it was loaded, keeps the blanks of its values.
  EXPECT_EQ(ConfigFile::GetString(L"HELLO"), L" Hello there ");
}

TEST_F(ConfigTest, BareLinesAreKeptWhenAsked) {
  Put("b.cfg", "[list]\nalpha\nbeta=2\n");
  ConfigFile cfg(L"b.cfg", false, false, false, false, true);
  EXPECT_EQ(cfg.Value(L"list", L"alpha", L"").Text(), L"alpha");
  cfg.Write(L"list", L"beta", 3);
  ASSERT_TRUE(cfg.Flush());
  EXPECT_EQ(testsupport::ReadAll(User("b.cfg")), "\n[list]\r\nalpha=alpha\r\nbeta=3\r\n");
}

TEST_F(ConfigTest, MissingFile) {
  ConfigFile cfg(L"nothere.cfg", false, false, false, true);
  EXPECT_FALSE(cfg.HasContent());
  EXPECT_EQ(cfg.NumErrors(), 1);
  EXPECT_EQ(cfg.Value(L"a", L"b", L"dflt").Text(), L"dflt");
}

TEST_F(ConfigTest, LineScramblerRoundTrips) {
  std::wstring edges;
  for (wchar_t c = 1; c < 0x21; ++c) edges += c;
  for (wchar_t c = 0xF0; c <= 0xFF; ++c) edges += c;
  const std::wstring lines[] = {L"", L"key=value", L"   ", L"  x  ", edges, L"\u0100\u20ac\U0001F600", L"[sec]"};
  for (const std::wstring& line : lines) {
    for (int n = 0; n < 12; ++n) {
      std::wstring scrambled = ConfigFile::EncryptLine(line, n);
      EXPECT_EQ(ConfigFile::DecryptLine(scrambled, n), line) << "line number " << n;
      // Raised characters never land on a control code (those of the
      // original line stay as they are).
      for (wchar_t c : line == edges ? std::wstring() : scrambled) {
        EXPECT_FALSE(c == 0 || (c >= 8 && c <= 13) || c == 26) << "control code " << int(c) << " in line " << n;
      }
    }
  }
  EXPECT_EQ(ConfigFile::EncryptLine(L"", 3), L"");
  // A character that would rise above 255 stays as it is behind two blanks.
  EXPECT_EQ(ConfigFile::EncryptLine(L"\xFF", 0), L"  \xFF");
  EXPECT_NE(ConfigFile::EncryptLine(L"abc", 0), L"abc");
}

TEST_F(ConfigTest, ScrambledCopyIsMadeOnceThenRead) {
  ConfigFile::TurnEncryption(true);
  Put("cfg/jewel.cfg", "[a]\nk=first\n\nz=3\n");
  {
    ConfigFile cfg(L"cfg/jewel.cfg");
    EXPECT_EQ(cfg.Value(L"a", L"k", L"").Text(), L"first");
    EXPECT_EQ(cfg.Value(L"a", L"z", L"").Text(), L"3");
  }
  std::string copy = testsupport::ReadAll(User("cfg/jewel.cfge"));
  ASSERT_FALSE(copy.empty());
  EXPECT_EQ(copy.find("first"), std::string::npos);
  EXPECT_FALSE(fs::exists("cfg/jewel.cfge"));  // nothing is written into the game folder
  // The copy carries the file's time: it is read as it is, not made again.
  EXPECT_EQ(fs::last_write_time(User("cfg/jewel.cfge")), fs::last_write_time("cfg/jewel.cfg"));
  const auto madeAt = fs::last_write_time(User("cfg/jewel.cfge"));
  fs::last_write_time(User("cfg/jewel.cfge"), madeAt - std::chrono::hours(1));
  ConfigFile again(L"cfg/jewel.cfg");
  EXPECT_EQ(again.Value(L"a", L"k", L"").Text(), L"first");
}

// The copy made in the user's folder of a file of the game folder, as a
// later start finds it: damaged on disk, older than the file of an updated
// game, or written back by the game.  A damaged copy is moved aside, never
// deleted; the file's own settings are read in its place.
TEST_F(ConfigTest, AMadeCopyThatDoesNotReadOrIsOlderThanTheGamesFileIsMadeAgain) {
  enum class Change { kRandomBytes, kCutToHalf, kFileUpdated, kFileUpdatedWithAnOlderTime, kWrittenBack, kNone };
  struct Case {
    const char* what;
    Change change;
    const wchar_t* expected;
    bool movedAside;
  };
  const Case cases[] = {
      {"random bytes", Change::kRandomBytes, L"first", true},
      {"cut to half", Change::kCutToHalf, L"first", true},
      {"the game's file updated", Change::kFileUpdated, L"second", false},
      {"updated with a time older than the copy's making", Change::kFileUpdatedWithAnOlderTime, L"second", false},
      {"written back by the game", Change::kWrittenBack, L"written", false},
      {"as made", Change::kNone, L"first", false},
  };
  ConfigFile::TurnEncryption(true);
  std::string lines = "[a]\nk=first\n";
  for (int i = 0; i < 40; ++i) lines += "key" + std::to_string(i) + "=some value " + std::to_string(i) + "\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(User("cfg"));
    Put("cfg/jewel.cfg", lines);
    const auto shipped = fs::file_time_type::clock::now() - std::chrono::hours(24);
    fs::last_write_time("cfg/jewel.cfg", shipped);
    { ConfigFile made(L"cfg/jewel.cfg"); }
    const std::string copy = User("cfg/jewel.cfge");
    ASSERT_TRUE(fs::exists(copy));
    switch (c.change) {
      case Change::kRandomBytes: {
        std::string noise;
        for (int i = 0; i < 2000; ++i) noise += char((i * 7919 + 13) % 256);
        Put(copy, noise);
        break;
      }
      case Change::kCutToHalf: {
        const std::string whole = testsupport::ReadAll(copy);
        Put(copy, whole.substr(0, whole.size() / 2));
        break;
      }
      case Change::kFileUpdated:
      case Change::kFileUpdatedWithAnOlderTime: {
        std::string updated = lines;
        updated.replace(updated.find("first"), 5, "second");
        Put("cfg/jewel.cfg", updated);
        if (c.change == Change::kFileUpdatedWithAnOlderTime)
          fs::last_write_time("cfg/jewel.cfg", shipped + std::chrono::hours(1));
        break;
      }
      case Change::kWrittenBack: {
        ConfigFile cfg(L"cfg/jewel.cfg");
        cfg.Write(L"a", L"k", std::wstring(L"written"));
        break;
      }
      case Change::kNone:
        break;
    }
    ConfigFile cfg(L"cfg/jewel.cfg");
    EXPECT_EQ(cfg.Value(L"a", L"k", L"").Text(), c.expected);
    EXPECT_EQ(cfg.Value(L"a", L"key39", L"").Text(), L"some value 39");
    int aside = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(copy).parent_path()))
      aside += entry.path().filename().string().rfind("jewel.cfge.damaged-", 0) == 0;
    EXPECT_EQ(aside, c.movedAside ? 1 : 0);
    // What stands in the user's folder now reads whole.
    ConfigFile next(L"cfg/jewel.cfg");
    EXPECT_EQ(next.Value(L"a", L"k", L"").Text(), c.expected);
  }
}

// Copies made aside: the read gives what the copy holds at once, the copy
// reaches the disk only when its writer gets to it, byte for byte the copy
// a read without the writer makes, with the game file's time.
TEST_F(ConfigTest, ACopyMadeAsideIsReadFromMemoryAndLandsAsTheCopyMadeAtOnce) {
  struct Case {
    const char* what;
    std::string content;
  };
  const Case cases[] = {
      {"8-bit with a blank line", "[a]\nk=first\n\nz=3\n"},
      {"UTF-8 with its mark", "\xEF\xBB\xBF[a]\nk=f\xC3\xBCrst\nz=3\n"},
      {"UTF-16 with its mark", std::string("\xFF\xFE[\0a\0]\0\n\0k\0=\0f\0\xFC\0\n\0z\0=\0" "3\0\n\0", 28)},
  };
  ConfigFile::TurnEncryption(true);
  SaveWriter& writer = ConfigFile::MadeCopyWriter();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(User("cfg"));
    Put("cfg/now.cfg", c.content);
    Put("cfg/aside.cfg", c.content);
    const auto shipped = fs::file_time_type::clock::now() - std::chrono::hours(24);
    fs::last_write_time("cfg/aside.cfg", shipped);
    std::vector<Entry> atOnce;
    {
      ConfigFile cfg(L"cfg/now.cfg");
      atOnce = Entries(cfg);
    }
    ASSERT_EQ(atOnce.size(), 2u);
    ConfigFile::WriteMadeCopiesAside(true);
    writer.Hold(true);
    {
      ConfigFile cfg(L"cfg/aside.cfg");
      EXPECT_EQ(cfg.NumErrors(), 0);
      EXPECT_EQ(Entries(cfg), atOnce);
    }
    EXPECT_FALSE(fs::exists(User("cfg/aside.cfge")));
    writer.Hold(false);
    ConfigFile::WaitForMadeCopies();
    ConfigFile::WriteMadeCopiesAside(false);
    ASSERT_TRUE(fs::exists(User("cfg/aside.cfge")));
    EXPECT_EQ(testsupport::ReadAll(User("cfg/aside.cfge")), testsupport::ReadAll(User("cfg/now.cfge")));
    EXPECT_EQ(fs::last_write_time(User("cfg/aside.cfge")), shipped);
    for (const auto& entry : fs::directory_iterator(User("cfg")))
      EXPECT_EQ(entry.path().filename().string().find(".kxtmp-"), std::string::npos) << entry.path();
    ConfigFile again(L"cfg/aside.cfg");
    EXPECT_EQ(Entries(again), atOnce);
  }
}

// A change written back while the file's made copy is still on its way to
// the disk is not lost under that copy: the write waits for it.
TEST_F(ConfigTest, AWriteBackWaitsForTheCopyMadeAside) {
  ConfigFile::TurnEncryption(true);
  Put("cfg/p.cfg", "[a]\nk=shipped\n");
  SaveWriter& writer = ConfigFile::MadeCopyWriter();
  ConfigFile::WriteMadeCopiesAside(true);
  writer.Hold(true);
  {
    ConfigFile cfg(L"cfg/p.cfg");
    cfg.Write(L"a", L"k", std::wstring(L"changed"));
    // The copy's writer is let go a moment after the write back starts.
    std::thread release([&writer] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      writer.Hold(false);
    });
    EXPECT_TRUE(cfg.Flush());
    release.join();
  }
  ConfigFile::WaitForMadeCopies();
  ConfigFile::WriteMadeCopiesAside(false);
  ConfigFile reread(L"cfg/p.cfg");
  EXPECT_EQ(reread.Value(L"a", L"k", L"").Text(), L"changed");
}

TEST_F(ConfigTest, RequiredScrambledCopyMissing) {
  ConfigFile::TurnEncryption(true);
  Put("cfg/r.cfg", "k=1\n");
  ConfigFile cfg(L"cfg/r.cfg", false, false, true, true);
  EXPECT_FALSE(cfg.HasContent());
  EXPECT_EQ(cfg.NumErrors(), 1);
  ConfigFile plain(L"cfg/r.cfg", false, true, true, true);  // a plain file has no scrambled copy
  EXPECT_EQ(plain.Value(L"", L"k", L"").Text(), L"1");
}

TEST_F(ConfigTest, ChoosesBetweenFileAndBackup) {
  ConfigFile::_disableCfgBackupGeneration = false;
  struct {
    const char* what;
    std::string file;  // empty: no file
    std::string backup;
    std::wstring expected;
  } cases[] = {
      {"good file wins", "k=file\n# long enough\n", "k=backup\n", L"file"},
      {"truncated file restored", "k=1\n", "k=backup\n", L"backup"},
      {"missing file restored", "", "k=backup\n", L"backup"},
      {"short file without backup", "k=1\n", "", L"1"},
      {"file exactly at the threshold kept", "k=eight\n", "k=backup\n", L"eight"},
      {"file one byte short of it restored", "k=seven", "k=backup\n", L"backup"},
  };
  ASSERT_EQ(std::string("k=eight\n").size(), static_cast<size_t>(ConfigFile::_cfgRestoreFromBackupIfSmallerThan));
  int i = 0;
  for (auto& c : cases) {
    std::string name = "c" + std::to_string(i++) + ".cfg";
    if (!c.file.empty()) Put(name, c.file);
    if (!c.backup.empty()) Put(name + "b", c.backup);
    ConfigFile cfg(NativePath::FromUtf8(name));
    EXPECT_EQ(cfg.Value(L"", L"k", L"none").Text(), c.expected) << c.what;
    if (!c.file.empty()) {
      EXPECT_EQ(testsupport::ReadAll(name), c.file) << "the shipped file stays: " << c.what;
    }
  }
}

TEST_F(ConfigTest, FallBacksWithGlobals) {
  LoadGlobals("[Defines]\nSPEED=12\n[globals]\nshared=fromglobal\n", "[text]\nHELLO=Hello\n");
  Put("p.cfg", "[s]\npk=parent\n[Defines]\nLOCAL=7\n");
  Put("c.cfg",
      "[globals]\nfilewide=mine\n[s]\nspeed=<SPEED>\nlocal=<LOCAL>\nundef=<NOPE>\ndice=[2,4]\nreal=[0.5,1.5]\n"
      "str=(HELLO)\nstr2==(HELLO)\nunclosed=<SPEED\npoint=10,20\nbadpoint=10,20,30\none=10\n"
      "color=255,128,0\nbright=300,0,0\nshort=1,2\n");
  ConfigFile parent(L"p.cfg");
  ConfigFile cfg(L"c.cfg", &parent);
  EXPECT_EQ(cfg.Value(L"s", L"filewide", L"").Text(), L"mine");
  EXPECT_EQ(cfg.Value(L"s", L"pk", L"").Text(), L"parent");
  EXPECT_EQ(cfg.Value(L"s", L"local", L"").Text(), L"7");  // define found through the parent
  EXPECT_EQ(cfg.Value(L"s", L"speed", L"").Text(), L"12");
  EXPECT_EQ(cfg.Value(L"s", L"undef", L"").Text(), L"-92573.000000");
  EXPECT_EQ(cfg.Value(L"s", L"str", L"").Text(), L"Hello");
  EXPECT_EQ(cfg.Value(L"s", L"str2", L"").Text(), L"Hello");
  EXPECT_EQ(cfg.Value(L"s", L"unclosed", L"").Text(), L"<SPEED");
  EXPECT_EQ(cfg.Value(L"s", L"missing", L"NoDefault").Text(), L"0");
  EXPECT_EQ(cfg.Value(L"s", L"missing", 3.5).Text(), L"3.500000");
  EXPECT_EQ(cfg.Find(L"s", L"missing").Text(), L"DoesNotExist");
  EXPECT_TRUE(cfg.ValueExists(L"s", L"point"));
  EXPECT_FALSE(cfg.ValueExists(L"s", L"pk"));
  // The parent answers; the global file is not asked when there is a parent.
  EXPECT_EQ(cfg.Value(L"s", L"shared", L"no").Text(), L"fromglobal");  // via the parent's fall-back
  std::set<std::wstring> dice;
  for (int i = 0; i < 200; ++i) {
    dice.insert(cfg.Value(L"s", L"dice", L"").Text());
    double r = cfg.Value(L"s", L"real", L"");
    ASSERT_GE(r, 0.5);
    ASSERT_LE(r, 1.5001);
  }
  EXPECT_EQ(dice, (std::set<std::wstring>{L"2", L"3", L"4"}));

  EXPECT_EQ(cfg.ValueAsPoint(L"s", L"point", FrPoint(-1, -1)), FrPoint(10, 20));
  int errors = cfg.NumErrors();
  EXPECT_EQ(cfg.ValueAsPoint(L"s", L"badpoint", FrPoint(-1, -1)), FrPoint(-1, -1));
  EXPECT_EQ(cfg.ValueAsPoint(L"s", L"one", FrPoint(-1, -1)), FrPoint(-1, -1));
  EXPECT_EQ(cfg.NumErrors(), errors + 2);
  EXPECT_EQ(cfg.ValueAsDimension(L"s", L"point", Dimension()), Dimension(10, 20));
  EXPECT_EQ(cfg.ValueAsColor(L"s", L"color", Color()), Color(255, 128, 0, 255));
  EXPECT_EQ(cfg.ValueAsColor(L"s", L"bright", Color()), Color(44, 0, 0, 0));
  EXPECT_EQ(cfg.ValueAsColor(L"s", L"short", Color(1, 1, 1, 1)), Color(1, 1, 1, 1));
  EXPECT_EQ(cfg.ValueAsColor(L"s", L"nope", Color(2, 2, 2, 2)), Color(2, 2, 2, 2));
}

TEST_F(ConfigTest, ExpansionWithoutGlobals) {
  Put("d.cfg", "[Defines]\nSPEED=9\n[s]\na=>>SPEED!\nb=[[2/4]]\nc=<SPEED>\nd=[1,2]\ne=(X)\n");
  ConfigFile cfg(L"d.cfg");
  EXPECT_EQ(cfg.Value(L"s", L"a", L"").Text(), L"9!");
  std::wstring b = cfg.Value(L"s", L"b", L"");
  EXPECT_TRUE(b == L"2" || b == L"3" || b == L"4") << std::string(b.begin(), b.end());
  EXPECT_EQ(cfg.Value(L"s", L"c", L"").Text(), L"<SPEED>");
  EXPECT_EQ(cfg.Value(L"s", L"d", L"").Text(), L"[1,2]");
  EXPECT_EQ(cfg.Value(L"s", L"e", L"").Text(), L"(X)");  // no string table
}

TEST_F(ConfigTest, DefineCyclesEnd) {
  LoadGlobals("[x]\ny=1\n", "[text]\n");
  Put("loop.cfg", "[Defines]\nA=<B>\nB=<A>\nSELF=<SELF><SELF>\n[s]\nk=<A>\nd=<SELF>\n");
  ConfigFile cfg(L"loop.cfg");
  auto start = std::chrono::steady_clock::now();
  std::wstring k = cfg.Value(L"s", L"k", L"");
  std::wstring d = cfg.Value(L"s", L"d", L"");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(k.find(L'<'), std::wstring::npos);
  EXPECT_LT(d.size(), 200000u);
}

// Each replacement rewrites its whole value: a long value with many defines
// stops once a look-up has copied and rewritten a quarter of a million
// characters, while the same defines in a short value are all replaced.
TEST_F(ConfigTest, ReplacementsInALongValueStopAtTheRewrittenCharacters) {
  auto markers = [](int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += "x>>E ";
    return text;
  };
  Put("long.cfg", "[Defines]\nE=\n[s]\nshort=" + markers(50) + "\nlong=" + markers(200) + std::string(4000, 'a') +
                      "\ntoolong=" + markers(200) + std::string(16000, 'a') + "\n");
  ConfigFile cfg(L"long.cfg");
  auto markersLeft = [&](const wchar_t* key) {
    const std::wstring value = cfg.Value(L"s", key, L"");
    size_t left = 0;
    for (size_t at = value.find(L">>E"); at != std::wstring::npos; at = value.find(L">>E", at + 1)) ++left;
    return left;
  };
  EXPECT_EQ(markersLeft(L"short"), 0u);
  EXPECT_EQ(cfg.Value(L"s", L"short", L"").Text().size(), 50u * 2);  // "x " fifty times
  // About fifty-five replacements of a 5,000-character value make the quarter million.
  const size_t left = markersLeft(L"long");
  EXPECT_GT(left, 120u);
  EXPECT_LT(left, 170u);
  // A value already longer than any expansion may grow is left as it is.
  EXPECT_EQ(markersLeft(L"toolong"), 200u);
}

// Run-time values are seen by look-ups and by references to them, but the
// file stays unchanged, and a later change by its owner writes only what
// the owner stored.
TEST_F(ConfigTest, RunTimeValuesAreNeverWrittenBack) {
  ConfigFile::TurnEncryption(false);
  Put("r.cfg", "[Defines]\nspeed=[[1/9]]\n[s]\nk=>>speed\n");
  {
    ConfigFile cfg(L"r.cfg");
    cfg.SetRunTimeValue(L"Defines", L"speed", L"7");
    EXPECT_EQ(cfg.Value(L"s", L"k", L"").Text(), L"7");
    EXPECT_FALSE(cfg.IsChanged());
    ASSERT_TRUE(cfg.Flush());
    EXPECT_FALSE(fs::exists(User("r.cfg")));
    cfg.Write(L"s", L"n", 1);
    ASSERT_TRUE(cfg.Flush());
  }
  ConfigFile reread(L"r.cfg");
  EXPECT_EQ(testsupport::ReadAll(User("r.cfg")), "\n[Defines]\r\nspeed=[[1/9]]\r\n\n[s]\r\nk=>>speed\r\nn=1\r\n");
  reread.SetRunTimeValue(L"s", L"n", L"run");
  reread.Write(L"s", L"n", 2);
  EXPECT_EQ(reread.Value(L"s", L"n", L"").Text(), L"2") << "the owner's write replaces the run-time value";
}

// A chain of defines that fans out, each naming the next ten times, neither
// nests deep nor grows, so only the replacement budget of one look-up stops
// it: the look-up returns at once and says so in the log.
TEST_F(ConfigTest, AFanOutOfDefinesStopsAtTheReplacementBudget) {
  LoadGlobals("[x]\ny=1\n", "[text]\n");
  Debug::CloseDebugFile();
  Debug::AllowDebugDotText(true);
  Debug on;
  on.DebugOn(true);
  auto tens = [](char next) {
    std::string text;
    for (int i = 0; i < 10; ++i) text += std::string("<") + next + ">";
    return text;
  };
  struct Case {
    const char* name;
    std::string chain;  // the defines from the one looked up to the last, which is empty
  } cases[] = {
      {"four levels (10^4 look-ups)", "ABCDZ"},
      {"eight levels (10^8 look-ups)", "ABCDEFGHZ"},
  };
  for (const Case& c : cases) {
    std::string text = "[Defines]\n";
    for (size_t i = 0; i + 1 < c.chain.size(); ++i) text += std::string(1, c.chain[i]) + "=" + tens(c.chain[i + 1]) + "\n";
    text += std::string(1, c.chain.back()) + "=\n[s]\nk=<A>\n";
    Put("fan.cfg", text);
    ConfigFile cfg(L"fan.cfg");
    Debug::DebugFlush();
    const size_t mark = testsupport::ReadAll(User("debug.txt")).size();
    const auto start = std::chrono::steady_clock::now();
    cfg.Value(L"s", L"k", L"");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << c.name;
    Debug::DebugFlush();
    // Stop before the long chain when the short one already runs unbudgeted.
    ASSERT_NE(testsupport::ReadAll(User("debug.txt")).find("stopped: its defines refer", mark), std::string::npos)
        << c.name;
  }
  Debug::CloseDebugFile();
  Debug::AllowDebugDotText(false);
}

TEST_F(ConfigTest, FlushWritesSortedSectionsAndBackup) {
  ConfigFile::_disableCfgBackupGeneration = false;
  Put("w.cfg", "# comment\n[b]\nk=old\n");
  ConfigFile cfg(L"w.cfg");
  cfg.Write(L"a", L"n", 5);
  cfg.Write(L"b", L"k", std::wstring(L"new"));
  cfg.Write(L"a", L"p", FrPoint(1, 2));
  cfg.Write(L"a", L"c", Color(1, 2, 3, 4));
  cfg.Write(L"a", L"f", 0.5f);
  EXPECT_TRUE(cfg.IsChanged());
  ASSERT_TRUE(cfg.Flush());
  EXPECT_FALSE(cfg.IsChanged());
  EXPECT_EQ(testsupport::ReadAll(User("w.cfg")),
            "\n[a]\r\nc=1,2,3\r\nf=0.500000\r\nn=5\r\np=1,2\r\n\n[b]\r\nk=new\r\n");
  EXPECT_EQ(testsupport::ReadAll(User("w.cfgb")), "# comment\n[b]\nk=old\n");
  EXPECT_EQ(testsupport::ReadAll("w.cfg"), "# comment\n[b]\nk=old\n");  // the shipped file is untouched
  cfg.DeleteSection(L"a");
  ASSERT_TRUE(cfg.Flush());
  ConfigFile reread(L"w.cfg");
  EXPECT_EQ(Entries(reread), (std::vector<Entry>{{L"b", L"k", L"new"}}));
  EXPECT_EQ(testsupport::ReadAll(User("w.cfgb")), "\n[a]\r\nc=1,2,3\r\nf=0.500000\r\nn=5\r\np=1,2\r\n\n[b]\r\nk=new\r\n");
}

TEST_F(ConfigTest, ScrambledFlushReadsBack) {
  ConfigFile::TurnEncryption(true);
  Put("cfg/s.cfg", "[z]\nq=1\n");
  {
    ConfigFile cfg(L"cfg/s.cfg");
    cfg.Write(L"a", L"key", std::wstring(L"value with \u00ff and blanks  "));
    cfg.Write(L"z", L"q", 2);
  }  // the destructor flushes
  std::string copy = testsupport::ReadAll(User("cfg/s.cfge"));
  EXPECT_EQ(copy.find("value"), std::string::npos);
  ConfigFile reread(L"cfg/s.cfg");
  EXPECT_EQ(reread.Value(L"a", L"key", L"").Text(), L"value with \u00ff and blanks  ");
  EXPECT_EQ(reread.Value(L"z", L"q", L"").Text(), L"2");
}

TEST_F(ConfigTest, FailedFlushKeepsTheChanges) {
  Put("blocked.cfg", "k=1\n");
  fs::create_directories(testsupport::AppDataPath(L""));
  Put(User("sub"), "a regular file where a folder should be");
  Put("sub.cfg", "k=1\n");
  fs::create_directories("sub");
  Put("sub/x.cfg", "k=1\n");
  ConfigFile cfg(L"sub/x.cfg");
  cfg.Write(L"", L"k", 2);
  EXPECT_FALSE(cfg.Flush());
  EXPECT_TRUE(cfg.IsChanged());
  EXPECT_EQ(cfg.Value(L"", L"k", L"").Text(), L"2");
  fs::remove(User("sub"));
  EXPECT_TRUE(cfg.Flush());
  EXPECT_FALSE(cfg.IsChanged());
  EXPECT_EQ(testsupport::ReadAll(User("sub/x.cfg")), "k=2\r\n");  // no line for the unnamed section
}

TEST_F(ConfigTest, FlushesCanBeForbidden) {
  Put("f.cfg", "k=1\n");
  ConfigFile cfg(L"f.cfg");
  cfg.AllowFlushes(false);
  cfg.Write(L"", L"k", 2);
  EXPECT_TRUE(cfg.Flush());
  EXPECT_FALSE(fs::exists(User("f.cfg")));
  EXPECT_TRUE(cfg.IsChanged());
  cfg.AllowFlushes(true);
  cfg.DeleteKey(L"", L"k");
  EXPECT_FALSE(cfg.ValueExists(L"", L"k"));
}

struct RecordingHandler : ConfigSoundHandler {
  void LoadSounds(ConfigFile&, const std::vector<ConfigSound>& s, bool pause) override {
    loaded = s;
    paused = pause;
  }
  void ReleaseSounds(ConfigFile&) override { ++released; }
  std::vector<ConfigSound> loaded;
  bool paused = false;
  int released = 0;
};

TEST_F(ConfigTest, SoundsSection) {
  Put("snd.cfg", "[soundvolume]\nbase=100\n[sounds]\nGROUP_HIT=sfx/hit,40\nclick=sfx/click.ogg\nDELAY_BOOM=sfx/b.ogg,7\n");
  RecordingHandler handler;
  ConfigFile::SetSoundHandler(&handler);
  {
    ConfigFile cfg(L"snd.cfg", true);
    ASSERT_EQ(cfg.GetSounds().size(), 22u);
    EXPECT_TRUE(handler.paused);
  }
  ConfigFile::SetSoundHandler(nullptr);
  EXPECT_EQ(handler.released, 1);
  ASSERT_EQ(handler.loaded.size(), 22u);
  // Key order: DELAY_BOOM, GROUP_HIT, click.
  EXPECT_EQ(handler.loaded[0].name, L"BOOM");
  EXPECT_EQ(handler.loaded[0].volume, 7);
  EXPECT_EQ(handler.loaded[1].name, L"HIT1");
  EXPECT_EQ(handler.loaded[1].file, L"sfx/hit1.ogg");
  EXPECT_EQ(handler.loaded[20].name, L"HIT20");
  EXPECT_EQ(handler.loaded[20].file, L"sfx/hit20.ogg");
  EXPECT_EQ(handler.loaded[20].volume, 40);
  EXPECT_EQ(handler.loaded[21].name, L"click");
  EXPECT_EQ(handler.loaded[21].volume, 100);
}

// The base volume stands for every sound without its own; one that no int
// holds (or no number) gives 0 instead of an undefined conversion.
TEST_F(ConfigTest, SoundsBaseVolumeOutsideIntIsZero) {
  const struct {
    const char* base;
    int volume;
  } cases[] = {{"100", 100},  {"-7.9", -7}, {"2147483647", 2147483647},
               {"1e40", 0},   {"-1e40", 0}, {"444444444444444444444444444444444444", 0},
               {"nan", 0}};
  for (const auto& c : cases) {
    const std::string bytes = std::string("[soundvolume]\nbase=") + c.base + "\n[sounds]\nclick=sfx/click.ogg\n";
    ConfigFile cfg(L"snd.cfg", bytes, nullptr, false, false);
    ASSERT_EQ(cfg.GetSounds().size(), 1u) << c.base;
    EXPECT_EQ(cfg.GetSounds()[0].volume, c.volume) << c.base;
  }
}

TEST_F(ConfigTest, InputFilePrefersTheUserCopyAndDetectsMarks) {
  Put("i.txt", "beside");
  fs::create_directories(testsupport::AppDataPath(L""));
  Put(User("i.txt"), "user");
  InputFile in(L"i.txt");
  ASSERT_TRUE(in.Open());
  std::string line;
  ASSERT_TRUE(in.ReadLine(line));
  EXPECT_EQ(line, "user");
  Put("mark.txt", "\xFF\xFE");
  InputFile mark(L"mark.txt");
  ASSERT_TRUE(mark.Open());
  EXPECT_EQ(mark.GetEncoding(), ENCODING_UTF16);
  EXPECT_EQ(mark.GetData(), nullptr);
  InputFile none(L"absent.txt");
  EXPECT_FALSE(none.Open());
}

// Text read from memory: carriage returns go wherever they stand (runs of
// them, at either end, right after a mark), each line ends at its line feed,
// and 8-bit bytes become the characters of the same codes.
TEST_F(ConfigTest, InputFileLinesDropCarriageReturns) {
  struct Case {
    std::string bytes;
    std::vector<std::wstring> lines;
  };
  const Case cases[] = {
      {"", {}},
      {"\r", {}},
      {"a\r\nb\r\n", {L"a", L"b"}},
      {"\r\r\ra\rb\r\r\nc", {L"ab", L"c"}},
      {"\n\nx\r", {L"", L"", L"x"}},
      {"\xE9t\xE9\r\n\xFF", {L"\u00E9t\u00E9", L"\u00FF"}},
      {"\xEF\xBB\xBF\rh\xC3\xA9\r\nz\r", {L"h\u00E9", L"z"}},
  };
  for (const Case& c : cases) {
    InputFile in(L"mem.txt");
    ASSERT_TRUE(in.OpenBytes(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size()));
    std::vector<std::wstring> lines;
    std::wstring line;
    int length = -1;
    while (in.ReadLine(line, &length)) {
      EXPECT_EQ(length, static_cast<int>(line.size()));
      lines.push_back(line);
    }
    EXPECT_EQ(lines, c.lines) << c.bytes;
  }
}

}  // namespace

namespace {

// A damaged settings file (the engine's "game.cfg", the string table) is
// named once with what it could not use; a sound one logs nothing.
TEST_F(ConfigTest, ADamagedFileIsNamedWithWhatItCouldNotUse) {
  ConfigFile::TurnEncryption(false);
  struct Case {
    const char* what;
    std::string bytes;
    bool told;
  } const cases[] = {
      {"sound", "[game]\nhighdetail=1\n# note\n\n", false},
      {"noise", "[game]\nhigh\x01\x02=1\n\x13\x8f\x7f\nfps=30\n", true},
      {"a line that is no setting", "[game]\nhighdetail\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Put("damaged.cfg", c.bytes);
    ::testing::internal::CaptureStderr();
    { ConfigFile cfg(L"damaged.cfg", false, true); }
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("damaged.cfg: ") != std::string::npos, c.told) << err;
    EXPECT_EQ(err.find("were not used") != std::string::npos, c.told) << err;
  }
}

}  // namespace

// A look-up made while a thread ends, after the thread's own objects went
// (a game shut down from an exit handler does this on the main thread),
// still finds its key.
TEST_F(ConfigTest, ALookUpWhileItsThreadEndsFindsItsKey) {
  Put("late.cfg", "[quests]\nr1-l2-q1=7\n");
  ConfigFile cfg(L"late.cfg");
  int late = -1;
  std::thread([&] {
    // Made before the thread's first look-up, so it goes after what that
    // look-up made for the thread.
    struct LateReader {
      ConfigFile* cfg;
      int* out;
      ~LateReader() { *out = static_cast<int>(static_cast<double>(cfg->Value(L"quests", L"r1-l2-q1", 0.0))); }
    };
    thread_local LateReader reader{nullptr, nullptr};
    reader.cfg = &cfg;
    reader.out = &late;
    EXPECT_EQ(static_cast<int>(static_cast<double>(cfg.Value(L"quests", L"r1-l2-q1", 0.0))), 7);
  }).join();
  EXPECT_EQ(late, 7);
}
