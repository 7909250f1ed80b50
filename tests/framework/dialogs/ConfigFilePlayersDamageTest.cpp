// The player list never loses a player to a damaged file: every write keeps
// the previous sound list as "players.cfgb", and a list that does not read
// whole and sound is moved aside and its backup read in its place.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "framework/core/File.h"
#include "framework/dialogs/ConfigFilePlayers.h"
#include "tests/framework/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::wstring>;
using Damage = ConfigFile::Damage;

const Names kThree = {L"Ann", L"Bo", L"Cy"};

class PlayersDamageTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    Debug::CloseDebugFile();
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name) c = c == '/' ? '-' : c;
    File::SetVendor(L"KxPlayersDamage-" + NativePath::FromUtf8(name));
    home = testsupport::AppDataPath(L"");
    fs::remove_all(home);
    fs::create_directories(home);
    ConfigFile::DeleteGlobalConfigs();
    ConfigFile::_disableCfgBackupGeneration = true;
    // Scrambled (as the hosted game runs) or plain.
    ConfigFile::TurnEncryption(GetParam());
    file = home + (GetParam() ? "players.cfge" : "players.cfg");
    backup = file + "b";
    Debug::AllowDebugDotText(true);
    Debug on;
    on.DebugOn(true);
  }
  void TearDown() override {
    Debug::CloseDebugFile();
    Debug::AllowDebugDotText(false);
    ConfigFile::TurnEncryption(true);
  }
  // Ann, Bo and Cy, with Cy current: the backup then holds the three
  // players (as they were before Cy was made current).
  void WriteThree() {
    ConfigFilePlayers players(L"players.cfg");
    for (const std::wstring& name : kThree) players.AddPlayer(name);
    players.SetCurrentPlayer(L"Cy");
  }
  std::string Log() {
    Debug::DebugFlush();
    return testsupport::ReadAll(home + "debug.txt");
  }
  // The text as the list's file holds it: line by line scrambled when
  // scrambling is on.
  std::string AsStored(const std::string& text) {
    if (!GetParam()) return text;
    std::string out;
    int number = 0;
    for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
      out += Debug::WS2S(ConfigFile::EncryptLine(NativePath::FromUtf8(text.substr(at, end - at)), number++)) + "\r\n";
    return out;
  }
  // The files moved aside as damaged, by name, with their content.
  std::map<std::string, std::string> Aside() {
    std::map<std::string, std::string> out;
    for (const auto& entry : fs::directory_iterator(home)) {
      const std::string name = entry.path().filename().string();
      if (name.find(".damaged-") != std::string::npos)
        out.emplace(name, entry.is_regular_file() ? testsupport::ReadAll(entry.path().string()) : "<folder>");
    }
    return out;
  }

  std::string home, file, backup;
};

// Every write keeps the list it replaces, whole, as its one backup copy.
TEST_P(PlayersDamageTest, EachWriteKeepsThePreviousListAsTheBackup) {
  ConfigFilePlayers players(L"players.cfg");
  players.AddPlayer(L"Ann");
  EXPECT_FALSE(fs::exists(backup));  // nothing was replaced
  const std::string first = testsupport::ReadAll(file);
  players.AddPlayer(L"Bo");
  EXPECT_EQ(testsupport::ReadAll(backup), first);
  const std::string second = testsupport::ReadAll(file);
  players.SetCurrentPlayer(L"Bo");
  EXPECT_EQ(testsupport::ReadAll(backup), second);
  EXPECT_TRUE(Aside().empty());
}

// The damaged kinds: each is moved aside as it was, the backup's players
// come back (on disk too), and the log says so in plain words.
TEST_P(PlayersDamageTest, DamagedListIsMovedAsideAndTheBackupRead) {
  WriteThree();
  const std::string sound = testsupport::ReadAll(file);
  const std::string held = testsupport::ReadAll(backup);
  ASSERT_FALSE(held.empty());
  struct Case {
    std::string what;
    std::string bytes;  // "<folder>": a folder in the file's place
  };
  std::vector<Case> cases = {
      {"empty", ""},
      {"garbage", std::string("\x8f\x01\xfe\x00zz\x13\n\x7f\xc3", 11)},
      {"a folder", "<folder>"},
      {"an id out of its range", AsStored("[playerid]\nAnn=-5\n[players]\nAnn=1\n")},
      {"a count that is not the list's", AsStored("[info]\ncount=3\nn=4\n[players]\nAnn=1\n")},
  };
  // Cut short at every length: mid-line and at the end of a line alike.
  for (size_t length = 1; length < sound.size(); ++length)
    cases.push_back({"cut at " + std::to_string(length), sound.substr(0, length)});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& [name, bytes] : Aside()) fs::remove_all(home + name);
    if (c.bytes == "<folder>") {
      fs::remove(file);
      fs::create_directories(file + "/inside");
    } else {
      testsupport::WriteAll(file, c.bytes);
    }
    const size_t logMark = Log().size();
    {
      ConfigFilePlayers players(L"players.cfg");
      EXPECT_EQ(players.DamageFound(), Damage::kRestored);
      EXPECT_EQ(players.GetSortedPlayers(), kThree);
      EXPECT_EQ(players.GetCurrentName(), L"");  // as the backup holds it
    }
    const auto aside = Aside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(aside.begin()->second, c.bytes);
    EXPECT_EQ(testsupport::ReadAll(file), held);
    const std::string log = Log().substr(logMark);
    EXPECT_NE(log.find("The player list " + fs::path(file).filename().string() + " was damaged: it was moved aside as " +
                       aside.begin()->first + ", and its last good copy"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Players back from the good copy: Ann, Bo, Cy."), std::string::npos) << log;
    if (::testing::Test::HasFailure()) break;  // one case's report is enough
  }
  // Read again: the list is sound now, and writing goes on as before.
  ConfigFilePlayers players(L"players.cfg");
  EXPECT_EQ(players.DamageFound(), Damage::kNone);
  players.AddPlayer(L"Di");
  EXPECT_EQ(testsupport::ReadAll(backup), held);
}

// With no sound copy left the damaged files are kept aside, the list
// starts empty, and the log says what was lost.
TEST_P(PlayersDamageTest, NoGoodCopyLeftKeepsTheDamageAndStartsEmpty) {
  WriteThree();
  const std::string cut = testsupport::ReadAll(file).substr(0, 20);
  testsupport::WriteAll(file, cut);
  testsupport::WriteAll(backup, "[players]\nAnn=x\n");
  ConfigFilePlayers players(L"players.cfg");
  EXPECT_EQ(players.DamageFound(), Damage::kLost);
  EXPECT_TRUE(players.GetSortedPlayers().empty());
  const auto aside = Aside();
  ASSERT_EQ(aside.size(), 2u);
  // players.cfg's before players.cfgb's
  EXPECT_EQ(aside.begin()->second, cut);
  EXPECT_EQ(aside.rbegin()->second, "[players]\nAnn=x\n");
  EXPECT_NE(Log().find("was damaged too and was moved aside as"), std::string::npos);
  EXPECT_NE(Log().find(", so it starts empty."), std::string::npos);
  players.AddPlayer(L"Eve");
  EXPECT_EQ(Aside().size(), 2u);
  EXPECT_FALSE(fs::exists(backup));  // nothing sound was replaced
}

// A list damaged on disk while the game runs is not written over either.
TEST_P(PlayersDamageTest, ListDamagedWhileOpenIsMovedAsideBeforeTheWrite) {
  ConfigFilePlayers players(L"players.cfg");
  players.AddPlayer(L"Ann");
  players.AddPlayer(L"Bo");
  const std::string kept = testsupport::ReadAll(backup);
  testsupport::WriteAll(file, "garbage without an equals sign\n");
  players.AddPlayer(L"Cy");
  const auto aside = Aside();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(aside.begin()->second, "garbage without an equals sign\n");
  EXPECT_EQ(testsupport::ReadAll(backup), kept);
  ConfigFilePlayers reopened(L"players.cfg");
  EXPECT_EQ(reopened.DamageFound(), Damage::kNone);
  EXPECT_EQ(reopened.GetSortedPlayers(), kThree);
}

INSTANTIATE_TEST_SUITE_P(PlainAndScrambled, PlayersDamageTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Scrambled" : "Plain"; });

}  // namespace
