// The pointer's kinds, the selection marker and its hum, and the helper
// that matches every item of a kind at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/match3/flow/JewelScriptHudSupport.h"

namespace {

using S = JewelScript;

// Drives a real JewelScript through its pointer modes, its marker moves and its match-by-kind
// helper, and checks what reaches the outside. The fixture's script overrides the sound calls, so
// sounds and stopped channels land in lists, and host events land in the framework's list. Make
// comes first in the tests, then Cursor for the pointer tests or Sprites for those that need a
// board, because both work on what Make builds.
class HudMarker : public hudtest::HudFixture {};

TEST_F(HudMarker, TheWandTakenOutTwiceStartsItsSoundOnce) {
  Make();
  CastMemberCursor* cursor = Cursor();
  script->SetFreeGoldMode(S::kCursorWand);
  script->SetFreeGoldMode(S::kCursorWand);
  EXPECT_EQ(script->sounds, (std::vector<std::wstring>{L"AU_FREE_GOLD_WAND"}));
  EXPECT_EQ(cursor->GetCursor(), S::kCursorWand);
  EXPECT_TRUE(script->IsFreeGoldOut());
  EXPECT_TRUE(framework->events.empty());
}

TEST_F(HudMarker, TheArrowAfterAnUnspentWandStopsItsSoundAndTellsTheHostOnce) {
  Make();
  CastMemberCursor* cursor = Cursor();
  script->SetFreeGoldMode(S::kCursorWand);
  script->SetFreeGoldMode(S::kCursorArrow);
  EXPECT_EQ(framework->events, (std::vector<int>{kHostEventFreeGoldNotApplied}));
  // Recorded channels are numbered from 7, and the wand's sound is the first one played here.
  EXPECT_EQ(script->stopped, (std::vector<int>{7})) << "the wand's channel";
  EXPECT_EQ(cursor->GetCursor(), S::kCursorArrow);
  EXPECT_FALSE(script->IsFreeGoldOut());
  script->SetFreeGoldMode(S::kCursorWand);
  script->SetFreeGoldMode(S::kCursorArrow);
  EXPECT_EQ(framework->events.size(), 2u) << "once per wand taken out";
}

TEST_F(HudMarker, TheRivalsTurnShowsTheWaitPointerWithoutASoundOrHostEvent) {
  Make();
  CastMemberCursor* cursor = Cursor();
  script->SetFreeGoldMode(S::kCursorWait);
  EXPECT_EQ(cursor->GetCursor(), S::kCursorWait);
  EXPECT_TRUE(script->sounds.empty());
  EXPECT_TRUE(framework->events.empty());
  EXPECT_FALSE(script->IsFreeGoldOut());
}

TEST_F(HudMarker, TheMarkerOnAnAbsentCellIsDetachedAndTheSelectedSpaceStaysUntilNoSpaceIsGiven) {
  Make();
  Sprites({"2#u"});
  JewelSpace* first = board->GetSpace(0, 0);
  script->SetMarkerSpace(first);
  EXPECT_EQ(script->GetMarkerSpace(), first);
  EXPECT_EQ(marker->GetSpace(), first);
  EXPECT_EQ(marker->GetX(), first->GetX());
  // A mode other than 0 is set by hand, so the 0 expected after the next move shows that detaching
  // resets it.
  marker->SetMode(2);
  script->SetMarkerSpace(board->GetSpace(1, 0));
  EXPECT_EQ(marker->GetMode(), 0);
  EXPECT_EQ(marker->GetSpace(), nullptr);
  // The script's selected space and the marker's own space part ways here: the absent cell
  // detaches the marker, but the earlier selection survives.
  EXPECT_EQ(script->GetMarkerSpace(), first);
  // No space at all leaves nothing selected (a judged swap, a second click).
  script->SetMarkerSpace(nullptr);
  EXPECT_EQ(script->GetMarkerSpace(), nullptr);
  script->ParkMarker();
  EXPECT_EQ(marker->GetX(), JewelMarker::kParkedAt);
  EXPECT_EQ(marker->GetY(), JewelMarker::kParkedAt);
}

TEST_F(HudMarker, ADynamicSpaceItemHumsUntilTheMarkerMovesOn) {
  Make();
  Sprites({"2mu"});  // kinds 2, 22 (adds a space) and 30 (removes one)
  script->SetMarkerSpace(board->GetSpace(2, 0));
  script->SetMarkerSpace(board->GetSpace(1, 0));
  script->SetMarkerSpace(board->GetSpace(0, 0));
  // The marker walks from right to left, so kind 30 hums first on channel 7 and kind 22 next on
  // channel 8. Kind 2 adds no sound; moving onto it only stops channel 8.
  EXPECT_EQ(script->sounds, (std::vector<std::wstring>{L"AU_REMOVE_DYNAMIC_SPACE_HUM", L"AU_ADD_DYNAMIC_SPACE_HUM"}));
  EXPECT_EQ(script->stopped, (std::vector<int>{7, 8})) << "each hum stops when the marker moves";
}

TEST_F(HudMarker, MatchingAllItemsOfAKindScoresOneRunOfAtLeastThree) {
  struct Case {
    const char* name;
    jeweltest::Board items;
    int questType;
    // Counts the items really matched, without padding: two items return 2, yet they score as a
    // run of three, so the chain is 3 - 2 = 1. Four items give 4 - 2 = 2.
    int count;
    int chain;  // the model's chain value after the match (a run of n adds n - 2)
    bool finalLevel = false;  // the board's level is the final one
  };
  const std::vector<Case> cases = {
      {"two", {"a2a", "222"}, 1, 2, 1},
      {"four", {"aa2", "2aa"}, 1, 4, 2},
      {"none", {"222"}, 1, 0, 0},
      {"gold quest", {"a2a"}, 2, 0, 0},
      // The final level reads as a gold quest, but the board was set to silver.
      {"silver on the final level", {"a2a", "222"}, 1, 2, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Must run before the script goes: it drops the board view while the model lives, and clears
    // the strip's images from the level description, which does not own them.
    ForgetSprites();
    script.reset();
    Make();
    logic->SetQuestType(c.questType);
    if (c.finalLevel) MakeFinalLevel(1);
    // Naming the level final changes only what GetQuestType reports: the last case reads 2 here
    // and must still match its two items.
    ASSERT_EQ(logic->GetQuestType(), c.finalLevel ? 2 : c.questType);
    Sprites(c.items);
    // The host outlives each pass of the loop, so sounds of earlier cases would otherwise be
    // counted in this one.
    host.sounds.clear();
    EXPECT_EQ(script->MatchAllItemsOfKind(10), c.count);
    EXPECT_EQ(logic->GetChainValue(), c.chain);
    EXPECT_EQ(logic->GetWaveCount(), c.count > 0 ? 1 : 0);
    for (int col = 0; col < 3; ++col)
      EXPECT_EQ(logic->GetMatchMark(1, col, 1), c.count > 0 && logic->GetItem(col, 1) == 10 ? 1 : 0) << col;
    EXPECT_EQ(host.sounds.empty(), c.count == 0) << "the board plays the match's sound";
  }
}

}  // namespace
