/*
 * Tests a player list kept as keys of a settings file: its order, name lookup, current player,
 * deletion, and which names survive the file's syntax. Each test starts in emptied folders with
 * scrambling off, so it can plant plain text through PutUser and check the result through OnDisk,
 * which goes round the object under test. A player's order number sits under [players] and its id
 * under [playerid], while [info] holds the next order number and the current player. Vendor,
 * working directory and scrambling are process-wide; TearDown puts back only the last two.
 */
#include "framework/dialogs/ConfigFilePlayers.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "framework/core/EngineRandom.h"
#include "framework/core/File.h"
#include "tests/framework/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::wstring>;

// Each test has a game folder and a distributor folder of its own; the
// players file and the profiles live in the distributor folder.
class PlayersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // The vendor name is set before home is asked for, since the distributor folder follows from
    // it; a name per test keeps their files apart.
    File::SetVendor(L"KxPlayers-" + NativePath::FromUtf8(name));
    home = testsupport::AppDataPath(L"");
    fs::remove_all(home);
    fs::create_directories(home);
    root = fs::path(KX_TEST_BINARY_DIR) / "playerstest" / name;
    fs::remove_all(root);
    fs::create_directories(root);
    // Taken before the switch to root, because TearDown returns to it.
    saved = fs::current_path();
    fs::current_path(root);
    ConfigFile::DeleteGlobalConfigs();
    ConfigFile::TurnEncryption(false);
    ConfigFile::_disableCfgBackupGeneration = true;
  }
  void TearDown() override {
    ConfigFile::TurnEncryption(true);
    fs::current_path(saved);
  }
  void PutUser(const std::string& file, const std::string& text) { testsupport::WriteAll(home + file, text); }
  bool UserExists(const std::string& file) { return fs::exists(home + file); }
  // The file on disk, read afresh.
  std::wstring OnDisk(const std::wstring& section, const std::wstring& key) {
    ConfigFile again(L"players.cfg", nullptr, false, false, false, true);
    // The fallback text marks an absent key, so a test can tell a removed key from one with an
    // empty value.
    return again.Value(section, key, L"<none>").Text();
  }

  std::string home;
  fs::path root, saved;
};

TEST_F(PlayersTest, FirstPlayerGetsOrderOneAndIsWrittenAtOnce) {
  EngineRandom().Seed(7);
  ConfigFilePlayers players(L"players.cfg");
  EXPECT_EQ(players.GetNextOrder(), 1);
  EXPECT_TRUE(players.GetSortedPlayers().empty());
  EXPECT_EQ(players.GetCurrentName(), L"");
  EXPECT_EQ(players.NumErrors(), 1);  // the missing file, silently
  players.AddPlayer(L"Ann");
  EXPECT_EQ(players.GetNextOrder(), 2);
  EXPECT_EQ(OnDisk(L"players", L"Ann"), L"1");
  EXPECT_EQ(OnDisk(L"info", L"n"), L"2");
  // Started from the same seed as the engine's generator, so its first draw must equal Ann's id.
  // An extra engine draw before the id is made would break this check.
  RandomGenerator expected(7);
  EXPECT_EQ(OnDisk(L"playerid", L"Ann"), std::to_wstring(expected.RandInt(0, 2147483647)));
  players.SetCurrentPlayer(L"Ann");
  EXPECT_EQ(players.GetCurrentId(), std::stoi(OnDisk(L"playerid", L"Ann")));
  EXPECT_EQ(OnDisk(L"info", L"curplayerid"), OnDisk(L"playerid", L"Ann"));
  players.AddLocation(L"Ann", L"Harbour");
  players.AddRating(L"Ann", 1234);
  EXPECT_EQ(OnDisk(L"playerloc", L"Ann"), L"Harbour");
  EXPECT_EQ(OnDisk(L"info", L"curplayerrating"), L"1234");
  EXPECT_EQ(players.GetCurrentLocation(), L"");  // members keep what was opened

  // A new object loads its members from the file, so the location and rating that the first object
  // did not pick up are visible here.
  ConfigFilePlayers reopened(L"players.cfg");
  EXPECT_EQ(reopened.GetNextOrder(), 2);
  EXPECT_EQ(reopened.GetCurrentName(), L"Ann");
  EXPECT_EQ(reopened.GetCurrentLocation(), L"Harbour");
  EXPECT_EQ(reopened.GetCurrentRating(), L"1234");
}

TEST_F(PlayersTest, DeletedAndReaddedPlayerGoesLast) {
  ConfigFilePlayers players(L"players.cfg");
  for (const wchar_t* n : {L"A", L"B", L"C"}) players.AddPlayer(n);
  EXPECT_EQ(players.GetSortedPlayers(), (Names{L"A", L"B", L"C"}));
  // A, B and C took 1, 2 and 3, so this is 4. Deletion leaves a gap and does not turn the counter
  // back: B returns with 4, after C's 3, and the counter goes to 5.
  const int before = players.GetNextOrder();
  EXPECT_TRUE(players.DeletePlayer(L"B"));
  EXPECT_EQ(players.GetSortedPlayers(), (Names{L"A", L"C"}));
  EXPECT_EQ(OnDisk(L"players", L"B"), L"<none>");
  EXPECT_NE(OnDisk(L"playerid", L"B"), L"<none>");  // attributes stay
  players.AddPlayer(L"B");
  EXPECT_EQ(players.GetSortedPlayers(), (Names{L"A", L"C", L"B"}));
  EXPECT_EQ(players.GetNextOrder(), before + 1);
  EXPECT_EQ(OnDisk(L"players", L"B"), std::to_wstring(before));
  EXPECT_FALSE(players.DeletePlayer(L"nobody"));
}

TEST_F(PlayersTest, OrderRules) {
  struct Case {
    const char* players;
    Names expected;
  };
  // Names sort by ascending whole number, and ties by descending key text, not by place in the
  // file: X=3, Y=3 gives Y, X. 2.9 counts as 2 and so ties with q=2, which puts q before p.
  const Case cases[] = {
      {"X=3\nY=3\n", {L"Y", L"X"}},                     // equal values: the later key first
      {"a=2\nb=1\nc=3\n", {L"b", L"a", L"c"}},
      {"m=5\nk=5\nz=1\nb=5\n", {L"z", L"m", L"k", L"b"}},
      {"p=2.9\nq=2\nr=-1\n", {L"r", L"q", L"p"}},  // values are truncated
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.players);
    PutUser("players.cfg", std::string("[players]\n") + c.players);
    ConfigFilePlayers players(L"players.cfg");
    EXPECT_EQ(players.GetSortedPlayers(), c.expected);
  }
}

TEST_F(PlayersTest, ContainsPlayerFoldsCaseAndAnswersTheStoredName) {
  // The byte C9 is read as U+00C9, the letter that the lookup below spells as an escape.
  PutUser("players.cfg", "[players]\nABC=1\n\xC9lan=2\n");
  ConfigFilePlayers players(L"players.cfg");
  EXPECT_EQ(players.ContainsPlayer(L"abc"), L"ABC");
  EXPECT_EQ(players.ContainsPlayer(L"ABC"), L"ABC");
  EXPECT_EQ(players.ContainsPlayer(L"\u00c9LAN"), L"\u00c9lan");
  EXPECT_EQ(players.ContainsPlayer(L"abd"), L"");
  EXPECT_EQ(players.ContainsPlayer(L""), L"");
}

TEST_F(PlayersTest, DeleteIsExactAndRemovesTheProfiles) {
  PutUser("players.cfg", "[players]\nAnna=1\n");
  for (const char* ext : {".plr", ".plre", ".plrb"}) PutUser(std::string("Anna") + ext, "x");
  ConfigFilePlayers players(L"players.cfg");
  // Lookup folds case but deletion does not: "anna" must remove neither the key nor a profile file
  // of "Anna".
  EXPECT_FALSE(players.DeletePlayer(L"anna"));
  for (const char* ext : {".plr", ".plre", ".plrb"}) EXPECT_TRUE(UserExists(std::string("Anna") + ext)) << ext;
  EXPECT_EQ(players.GetSortedPlayers(), (Names{L"Anna"}));
  EXPECT_TRUE(players.DeletePlayer(L"Anna"));
  for (const char* ext : {".plr", ".plre", ".plrb"}) EXPECT_FALSE(UserExists(std::string("Anna") + ext)) << ext;
  EXPECT_TRUE(players.GetSortedPlayers().empty());
}

TEST_F(PlayersTest, DeletingTheCurrentPlayerKeepsInfo) {
  PutUser("players.cfg", "[info]\nn=3\n[players]\nA=1\nB=2\n[playerid]\nA=77\n");
  ConfigFilePlayers players(L"players.cfg");
  players.SetCurrentPlayer(L"A");
  EXPECT_EQ(players.GetCurrentId(), 77);
  EXPECT_TRUE(players.DeletePlayer(L"A"));
  EXPECT_EQ(players.GetCurrentName(), L"A");
  EXPECT_EQ(OnDisk(L"info", L"curplayer"), L"A");
  EXPECT_EQ(OnDisk(L"info", L"curplayerid"), L"77");
  // A player without a stored id gets 0, and that 0 is also written over the 77 left from A.
  players.SetCurrentPlayer(L"B");  // no id stored
  EXPECT_EQ(players.GetCurrentId(), 0);
  EXPECT_EQ(OnDisk(L"info", L"curplayerid"), L"0");
}

TEST_F(PlayersTest, UnsafeNameLosesItsKeyButDeletesNoFile) {
  // A profile beside the distributor folder that a "../" name would reach.
  const std::string outside = fs::path(home).parent_path().parent_path().string() + "/victim";
  for (const char* ext : {".plr", ".plre", ".plrb"}) testsupport::WriteAll(outside + ext, "keep");
  fs::create_directories(home + "sub");
  PutUser("sub/x.plr", "keep");
  PutUser("c.plr", "keep");
  PutUser("players.cfg", "[players]\n../victim=1\nsub/x=2\nc:=3\nsub\\x=4\nok=5\n");
  for (const char* ext : {".plr", ".plre", ".plrb"}) PutUser(std::string("ok") + ext, "x");
  ConfigFilePlayers players(L"players.cfg");
  ASSERT_EQ(players.GetSortedPlayers().size(), 5u);
  for (const wchar_t* name : {L"../victim", L"sub/x", L"c:", L"sub\\x"}) {
    EXPECT_TRUE(players.DeletePlayer(name)) << Debug::WS2S(name);
    EXPECT_EQ(OnDisk(L"players", name), L"<none>");
  }
  for (const char* ext : {".plr", ".plre", ".plrb"}) EXPECT_TRUE(fs::exists(outside + ext)) << ext;
  EXPECT_TRUE(UserExists("sub/x.plr"));
  EXPECT_TRUE(UserExists("c.plr"));
  // The harmless name does lose its profile, which shows that the files above survived because of
  // their names.
  EXPECT_TRUE(players.DeletePlayer(L"ok"));
  EXPECT_FALSE(UserExists("ok.plr"));
  // These lie outside home, so the next SetUp would not clear them.
  for (const char* ext : {".plr", ".plre", ".plrb"}) fs::remove(outside + ext);
}

TEST(PlayerNames, SafeFileNames) {
  for (const wchar_t* ok : {L"Ann", L"Mary Jane", L"J.R.", L"\u00c9lan"})
    EXPECT_TRUE(ConfigFilePlayers::IsSafeFileName(ok)) << Debug::WS2S(ok);
  // Two dots in a row are refused even inside a name, while the single dots of "J.R." pass.
  // Control characters are refused too, here a tab and 7F.
  for (const wchar_t* bad : {L"", L"..", L"a..b", L"a/b", L"a\\b", L"c:", L"tab\there", L"bell\x7f"})
    EXPECT_FALSE(ConfigFilePlayers::IsSafeFileName(bad)) << Debug::WS2S(bad);
}

// Names holding what the settings syntax reads (a section bracket, an equals
// sign, a comment mark, "%", blanks at the ends) are stored so that every
// name, and the current player, reads back equal, and the names after them
// are not lost.
TEST_F(PlayersTest, EveryNameTheDialogsAcceptReadsBackEqual) {
  // "%41" would come back as "A" if percent codes were undone without the name's own "%" being
  // stored as one. "Zed" needs no special care and shows that the list is not cut off by a name
  // before it.
  const Names names = {L"[Bo", L"Cy#1", L"Di=2", L"Ed;x", L"50%", L"%41", L" Fay ", L"Gil]", L"Zed"};
  {
    ConfigFilePlayers players(L"players.cfg");
    for (const std::wstring& name : names) players.AddPlayer(name);
    players.SetCurrentPlayer(L"Cy#1");
  }
  ConfigFilePlayers reopened(L"players.cfg");
  EXPECT_EQ(reopened.GetSortedPlayers(), names);
  EXPECT_EQ(reopened.GetCurrentName(), L"Cy#1");
  // An id that cannot be found under the name reads as 0, so this also checks the odd name as a
  // key of [playerid].
  EXPECT_NE(reopened.GetCurrentId(), 0);
  EXPECT_EQ(reopened.ContainsPlayer(L"di=2"), L"Di=2");
  EXPECT_TRUE(reopened.DeletePlayer(L"[Bo"));
  ConfigFilePlayers again(L"players.cfg");
  EXPECT_EQ(again.GetSortedPlayers(), Names(names.begin() + 1, names.end()));
}

}  // namespace
