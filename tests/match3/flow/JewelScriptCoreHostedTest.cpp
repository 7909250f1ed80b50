// The hosted game's own additions to the round's states: the host offers
// its menu, so the round's menu button stays off; between boards the map
// room's quiet picture stands behind the board and the board's music goes.
#include <gtest/gtest.h>

#include "framework/core/Debug.h"
#include "framework/scene/Cast.h"
#include "framework/scene/CastMemberButton.h"
#include "framework/scene/Image.h"
#include "match3/flow/JewelStates.h"
#include "tests/match3/flow/JewelScriptRoundSupport.h"

namespace corehosted {

using S = JewelState;

class CoreHosted : public roundtest::RoundFixture {};

TEST_F(CoreHosted, TheRoundsMenuButtonIsOffAndHiddenInAHostedBoard) {
  Board(1, 1);
  RunSetUp(S::kPlayerState, S::kGameModeBranch);
  CastMemberButton* button = Script()->GetMenuButton();
  ASSERT_NE(button, nullptr) << "the round's HUD has its menu button";
  EXPECT_FALSE(button->IsVisible());
  EXPECT_FALSE(button->GetEnabled());
}

TEST_F(CoreHosted, BetweenBoardsTheMapRoomsQuietPictureIsTheBackground) {
  Cast* game = Script()->GetGameCast();
  ASSERT_NE(game, nullptr);
  // Two boards and back: each time the picture is made anew (the old one goes).
  for (int board = 1; board <= 2; ++board) {
    PushUser(kHostUserPlayBoard, 1, 1);
    Frame();
    Script()->ChangeState(S::kPlayerState);
    ASSERT_TRUE(RunUntil(S::kBoardViewFadeIn, 50));
    Script()->ChangeState(S::kBoardOutEnd);
    ASSERT_TRUE(RunUntil(S::kWaitForHost, 50));
    ASSERT_NE(game->GetBackground(), nullptr);
    EXPECT_EQ(game->GetBackground()->GetName(), L"Image-IR-img_museum_maproom_alt") << board;
  }
}

TEST_F(CoreHosted, LosingTheFocusPausesTheGameBehindItsDimAndGettingItBackResumes) {
  auto focus = [&](bool gained) {
    SDL_Event e{};
    e.type = SDL_ACTIVEEVENT;
    e.active.gain = gained ? 1 : 0;
    e.active.state = SDL_APPINPUTFOCUS;
    FrameworkGame_SDL_PushEvent(&e);
    Frame();
  };
  ASSERT_FALSE(Script()->IsPaused());
  focus(false);
  EXPECT_TRUE(Script()->IsPaused());
  EXPECT_TRUE(Script()->IsFocusPause());
  focus(true);
  for (int i = 0; i < 300 && Script()->IsPaused(); ++i) Frame();
  EXPECT_FALSE(Script()->IsPaused());
  EXPECT_FALSE(Script()->IsFocusPause());
}

}  // namespace corehosted
