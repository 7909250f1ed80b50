// The board screen cleared when a board is left (the hosted game's end of a
// board, a room shown after a board): what the next board finds of it, and
// the gold shimmer that sweeps the next board again.
#include <gtest/gtest.h>

#include "framework/core/Framework.h"
#include "framework/scene/CastMemberButton.h"
#include "framework/scene/CastMemberImage.h"
#include "match3/board/JewelMarker.h"
#include "match3/flow/EmbeddedJewelScript.h"
#include "match3/flow/JewelStates.h"
#include "match3/meta/FreeGoldButton.h"
#include "tests/match3/flow/JewelScriptRoundSupport.h"

namespace {

using S = JewelState;

class BoardClear : public roundtest::RoundFixture {
 protected:
  // The board set up and its opening text showing, as after state 135.
  void Opening(int level, int round) {
    ASSERT_NO_FATAL_FAILURE(SetUpToItems(level, round));
    Step(S::kRoundOpening);
    ASSERT_NE(Script()->GetShowingBigText(), 0) << "the opening text shows";
  }
};

// A board left while its "ready" (or, after it, its "go") showed: nothing
// of that text stays current, and the next board's "ready" shows at once.
TEST_F(BoardClear, ALeftBoardsOpeningTextDoesNotHoldTheNextBoardsReady) {
  struct Case {
    const char* name;
    bool go;  // "go" already asked for behind "ready"
  } cases[] = {{"ready", false}, {"ready then go", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Opening(1, 1));
    if (c.go) Script()->ShowBigText(JewelScript::kBigGo);
    Script()->ClearBoardSprites();
    EXPECT_EQ(Script()->GetShowingBigText(), 0);
    EXPECT_EQ(Script()->GetWaitingBigText(), 0) << "no text of the left board waits either";
    EXPECT_EQ(Script()->GetShowingBigTextMember(), nullptr);
    EXPECT_EQ(Script()->GetPausedBigTextState(), -1);
    ASSERT_NO_FATAL_FAILURE(Opening(1, 2));
    EXPECT_EQ(Script()->GetShowingBigText(), JewelScript::kBigReady);
    Script()->ClearBoardSprites();
  }
}

// The board's HUD, free-gold button and marker: gone or hidden and parked.
TEST_F(BoardClear, TheHudGoesTheFreeGoldButtonIsDeletedAndTheMarkerParked) {
  Step(S::kRoundSetUp);  // the logo and the marker
  ASSERT_NO_FATAL_FAILURE(Opening(1, 1));
  Script()->ShowBigText(JewelScript::kBigGo);
  if (!Script()->GetFreeGoldButton()) {
    // This round's HUD shows no button: one as a round with free gold has.
    Script()->SetFreeGoldButton(new FreeGoldButton(Script(), Script()->GetCast(), L"img_btn_special",
                                                   L"img_specialnums", L"img_btn_silver", L"img_silvernums", 114,
                                                   600, 500, FrPoint(20, 8), 78));
  }
  ASSERT_NE(Script()->GetMarker(), nullptr);
  Script()->GetMarker()->SetMode(2);
  Script()->GetMarker()->Move(300, 300, true);
  CastMemberButton* menu = Script()->GetMenuButton();
  ASSERT_NE(menu, nullptr);
  menu->Show();
  CastMemberImage* logo = Script()->GetGameLogo();
  if (logo) logo->Show();

  Script()->ClearBoardSprites();

  EXPECT_EQ(Script()->GetFreeGoldButton(), nullptr);
  EXPECT_EQ(Script()->GetSpecialLabel(), nullptr);
  EXPECT_FALSE(menu->IsVisible());
  if (logo) EXPECT_FALSE(logo->IsVisible());
  EXPECT_EQ(Script()->GetBigTextMember(JewelScript::kBigGo), nullptr) << "\"go\" is deleted";
  if (CastMemberImage* ready = Script()->GetBigTextMember(JewelScript::kBigReady)) EXPECT_FALSE(ready->IsVisible());
  EXPECT_EQ(Script()->GetMarker()->GetMode(), 0);
  EXPECT_EQ(Script()->GetMarker()->GetX(), JewelMarker::kParkedAt);
  EXPECT_EQ(Script()->GetMarkerSpace(), nullptr);
  EXPECT_EQ(Logic()->GetLevelNumber(), 0);
}

// The gold shimmer sweeps the next board: its opening clears the sweep and
// finds the board's sprites there, so a shimmer queued on it runs to its end.
TEST_F(BoardClear, TheShimmerSweepsTheBoardAfterAClearedOne) {
  Game()->SetHighDetail(true);
  for (int round : {1, 2}) {
    SCOPED_TRACE(round);
    ASSERT_NO_FATAL_FAILURE(Opening(1, round));
    EXPECT_FALSE(Script()->AreBoardSpritesAbsent());
    EXPECT_FALSE(Script()->IsShimmerSweeping()) << "the opening clears the sweep";
    Script()->ClearShimmerDone();
    Script()->QueueGoldShimmer(JewelScript::kShimmerSetKind);
    ASSERT_TRUE(Script()->IsShimmerSweeping());
    // One cell a frame: the whole grid, then it stops.
    for (int i = 0; i < JewelScript::kGridColumns * JewelScript::kGridRows + 5 && Script()->IsShimmerSweeping(); ++i)
      Script()->DoScript(0);
    EXPECT_FALSE(Script()->IsShimmerSweeping()) << "the sweep went over the board";
    Script()->ClearShimmerDone();
    Script()->QueueGoldShimmer(JewelScript::kShimmerSetKind);
    Script()->ClearBoardSprites();
    EXPECT_FALSE(Script()->IsShimmerSweeping()) << "a cleared board stops its sweep";
    EXPECT_TRUE(Script()->AreBoardSpritesAbsent());
  }
}

}  // namespace
