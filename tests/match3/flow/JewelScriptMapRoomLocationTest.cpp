// The location the map room offers when the board model names none: the
// player's next one (the first whose quest to play is open and not yet
// done), else the first open one, else the first of all; never a round of
// the tournament's level; a location already named stays.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>

#include "match3/rules/JewelGameLogic.h"
#include "match3/flow/JewelScript.h"
#include "tests/match3/flow/JewelScriptMuseumSupport.h"

namespace {

using Location = std::pair<int, int>;  // level, round

class MapRoomScript : public museumtest::MuseumScript {
 public:
  using MuseumScript::MuseumScript;
  bool IsQuestAvailable(int level, int round, int) override { return open.count({level, round}) != 0; }
  bool IsQuestCompleted(int level, int round, int) override { return done.count({level, round}) != 0; }
  void Choose() {
    EnsureLogic();
    ChooseMapLocation();
  }
  std::set<Location> open, done;
};

// Three rounds in level 1, two in level 2, and the tournament's level 3.
const char* const kLevels =
    "[game]\nnumlevels=3\nmaxroundsperlevel=3\ntournamentlevel=3\n"
    "[level1]\nimg=map1\nr1imgkey_back=b\nr2imgkey_back=b\nr3imgkey_back=b\n"
    "[level2]\nimg=map2\nr1imgkey_back=b\nr2imgkey_back=b\n"
    "[level3]\nimg=map3\nr1imgkey_back=b\n";

class JewelScriptMapRoomLocation : public museumtest::MuseumFixture {
 protected:
  MapRoomScript* MakeMapScript() {
    Make();
    auto own = std::make_unique<MapRoomScript>(host.get(), nullptr);
    MapRoomScript* raw = own.get();
    script = std::move(own);
    raw->UseLevels(kLevels);
    return raw;
  }
};

TEST_F(JewelScriptMapRoomLocation, OffersThePlayersNextLocation) {
  struct Case {
    const char* what;
    std::set<Location> open, done;
    Location expected;
  };
  const Case cases[] = {
      {"a new player: the first location", {{1, 1}}, {}, {1, 1}},
      {"the first done: the next open one", {{1, 1}, {1, 2}}, {{1, 1}}, {1, 2}},
      {"a level done: the next level's first", {{1, 1}, {1, 2}, {1, 3}, {2, 1}}, {{1, 1}, {1, 2}, {1, 3}}, {2, 1}},
      {"an open one past a locked one", {{1, 1}, {1, 3}}, {{1, 1}}, {1, 3}},
      {"every open one done: the first open", {{1, 2}, {2, 1}}, {{1, 2}, {2, 1}}, {1, 2}},
      {"nothing open: the first of all", {}, {}, {1, 1}},
      {"the tournament's level is not offered", {{1, 1}, {3, 1}}, {{1, 1}}, {1, 1}},
  };
  MapRoomScript* s = MakeMapScript();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    s->open = c.open;
    s->done = c.done;
    // Each room shown after a board starts from a board model naming none.
    if (s->GetLogic()) s->GetLogic()->ResetLevelAndRound();
    s->Choose();
    ASSERT_NE(s->GetLogic(), nullptr);
    EXPECT_EQ(s->GetLogic()->GetLevelNumber(), c.expected.first);
    EXPECT_EQ(s->GetLogic()->GetRoundNumber(), c.expected.second);
    EXPECT_EQ(s->GetLogic()->GetQuestType(), JewelScript::kSilverQuest);
  }
}

TEST_F(JewelScriptMapRoomLocation, AGoldRoundIsOfferedAsAGoldQuestAndANamedLocationStays) {
  MapRoomScript* s = MakeMapScript();
  s->open = {{1, 1}};
  s->goldRound = true;
  s->Choose();
  EXPECT_EQ(s->GetLogic()->GetQuestType(), JewelScript::kGoldQuest);
  // The board model names level 2, round 2: the room keeps it.
  s->GetLogic()->SetLevelAndRound(2, 2);
  s->Choose();
  EXPECT_EQ(s->GetLogic()->GetLevelNumber(), 2);
  EXPECT_EQ(s->GetLogic()->GetRoundNumber(), 2);
}

}  // namespace
