// The outside museum and the entryway: the title skipped by "splashbypass",
// the outside museum's sprites at their places, the lobby's buttons at the
// main menu layout's places, and what is left out without that layout; the
// stand-alone game's wait for its resources.
#include <gtest/gtest.h>

#include "framework/scene/CastMemberButton.h"
#include "framework/scene/CastMemberImage.h"
#include "match3/flow/JewelStates.h"
#include "tests/match3/flow/JewelScriptRoomsSupport.h"

namespace {

using roomstest::RoomsFixture;

class JewelScriptMuseum : public RoomsFixture {
 protected:
  // The main menu's layout with the lobby's places.
  void WriteMenuLayout() {
    WriteFile("cfg/menu.cfg",
              "[museum_lobby]\nenter_map_button_pos=300,200\nenter_map_button_priority=60\n"
              "info_kiosk_button_pos=40,300\ninfo_kiosk_button_priority=61\n"
              "credits_button_pos=120,300\ncredits_button_priority=62\n"
              "jewel_basic_play_button_pos=600,300\njewel_basic_play_button_priority=63\n"
              "tournament_info_button_pos=680,300\ntournament_info_button_priority=64\n");
  }
};

struct Place {
  int x, y;
};

TEST_F(JewelScriptMuseum, SplashBypassBuildsTheOutsideMuseumWithoutATitle) {
  WriteMenuLayout();
  Make(false, "splashbypass=1\n");
  script->LoadMenuResources(false);
  ASSERT_TRUE(script->MenuLoaded());
  ASSERT_NE(script->GetMenuConfig(), nullptr);
  script->DoState(JewelState::kMuseumShow);
  EXPECT_EQ(script->GetState(), JewelState::kTitleSlideEnded) << "set without running it";
  EXPECT_EQ(script->GetScreenKind(), JewelScript::kScreenOutsideMuseum);
  EXPECT_TRUE(script->IsTitleShown());
  const Place places[] = {{650, 0}, {125, 132}, {715, 274}, {817, 429}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    CastMemberImage* sprite = script->GetOutsideSprite(i);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->GetX(), places[i].x);
    EXPECT_EQ(sprite->GetY(), places[i].y);
    EXPECT_EQ(sprite->GetCast(), script->GetMenuCast());
    EXPECT_EQ(sprite->Pauseable(), i != 0) << "the birds fly on through a pause";
  }
  EXPECT_EQ(script->GetRoomMembers().size(), 2u) << "the outside ambience";
}

TEST_F(JewelScriptMuseum, WithoutTheBypassTheFirstVisitShowsTheTitle) {
  WriteMenuLayout();
  Make(false);
  script->LoadMenuResources(false);
  script->DoState(JewelState::kMuseumShow);
  EXPECT_EQ(script->GetScreenKind(), JewelScript::kScreenTitle);
  EXPECT_TRUE(script->IsTitleShown());
  EXPECT_EQ(script->GetOutsideSprite(0), nullptr);
  EXPECT_NE(script->GetMenuBackground(), nullptr) << "the title's background";
  // The next visit builds the museum room the screen kind names.
  script->SetScreenKind(JewelScript::kScreenOutsideMuseum);
  script->DoState(JewelState::kMuseumShow);
  EXPECT_NE(script->GetOutsideSprite(0), nullptr);
}

// After the win celebration the title comes back once, with its thanks; the
// outside museum then builds as before, without replaying the celebration.
TEST_F(JewelScriptMuseum, AfterTheCelebrationTheTitleThanksOnceAndTheMuseumAnswersAgain) {
  WriteMenuLayout();
  Make(false);
  script->LoadMenuResources(false);
  script->DoState(JewelState::kMuseumShow);  // the run's first title
  ASSERT_TRUE(script->IsTitleShown());
  script->SetScreenKind(JewelScript::kScreenOutsideMuseum);
  script->SetCelebrationDue(true);  // the final level's gold quest was won
  script->DoState(JewelState::kCelebrationDone);
  EXPECT_TRUE(script->IsCelebrationEnded());

  script->DoState(JewelState::kMuseumShow);
  EXPECT_EQ(script->GetScreenKind(), JewelScript::kScreenTitle) << "the title, not the museum";
  EXPECT_NE(script->GetTitleLogo(), nullptr);
  EXPECT_FALSE(script->IsCelebrationDue()) << "the door and the banner answer again";
  EXPECT_FALSE(script->IsCelebrationEnded());
  EXPECT_TRUE(script->IsTitleShown());

  // The next visit to the outside museum is an ordinary one.
  script->SetScreenKind(JewelScript::kScreenOutsideMuseum);
  script->DoState(JewelState::kMuseumShow);
  EXPECT_NE(script->GetOutsideSprite(0), nullptr);
  EXPECT_NE(script->GetNextState(), JewelState::kCelebrate);
  EXPECT_FALSE(script->IsCelebrationDue());
}

TEST_F(JewelScriptMuseum, TheEntrywaysButtonsStandAtTheLayoutsPlacesAndTakeInput) {
  WriteMenuLayout();
  Make(false);
  script->LoadMenuResources(false);
  script->SetScreenKind(JewelScript::kScreenEntryway);
  script->BuildMuseumRoom(false);
  const Place places[] = {{300, 200}, {40, 300}, {120, 300}, {600, 300}, {680, 300}};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    CastMemberButton* button = script->GetLobbyButton(i);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetX(), places[i].x);
    EXPECT_EQ(button->GetY(), places[i].y);
    EXPECT_EQ(button->GetPriority(), 60 + i);
    EXPECT_TRUE(button->IsVisible());
    EXPECT_TRUE(button->GetEnabled());
  }
  script->SetMuseumInputEnabled(false);
  for (int i = 0; i < 5; ++i) {
    EXPECT_FALSE(script->GetLobbyButton(i)->GetEnabled()) << i;
    EXPECT_FALSE(script->GetLobbyButton(i)->AllowClicks()) << i;
  }
  EXPECT_EQ(script->GetRoomMembers().size(), 2u) << "the lobby ambience";

  // Back outside: the lobby is taken down, the outside sprites come.
  script->SetScreenKind(JewelScript::kScreenOutsideMuseum);
  script->BuildMuseumRoom(false);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(script->GetLobbyButton(i), nullptr) << i;
  EXPECT_NE(script->GetOutsideSprite(3), nullptr);
}

TEST_F(JewelScriptMuseum, WithoutTheMainMenuLayoutTheRoomsLeaveOutTheirSprites) {
  Make(false);
  ASSERT_EQ(script->GetMenuConfig(), nullptr);
  for (int kind : {JewelScript::kScreenOutsideMuseum, JewelScript::kScreenEntryway}) {
    SCOPED_TRACE(kind);
    script->SetScreenKind(kind);
    script->BuildMuseumRoom(false);
    EXPECT_EQ(script->GetOutsideSprite(0), nullptr);
    EXPECT_EQ(script->GetLobbyButton(0), nullptr);
    EXPECT_EQ(script->GetRoomMembers().size(), 2u) << "the ambience needs no layout";
  }
  EXPECT_TRUE(script->AreMapRoomImagesLoaded()) << "the entryway asks for the map room's images";
}

TEST_F(JewelScriptMuseum, TheStandAloneGameWaitsForItsResourcesAndTheMapRoomsImages) {
  Make(false);
  // Without loading threads nothing would ever load them: they load here.
  EXPECT_TRUE(script->WaitForGameResources());
  EXPECT_TRUE(script->AreMapRoomImagesLoaded());
}

TEST_F(JewelScriptMuseum, AWonGamesCelebrationTakesTheOutsideMuseumOverAndTheBannerNeedsItsFile) {
  WriteMenuLayout();
  for (bool due : {true, false}) {
    SCOPED_TRACE(due);
    Make(false);
    script->LoadMenuResources(false);
    script->SetScreenKind(JewelScript::kScreenOutsideMuseum);
    script->SetCelebrationDue(due);
    script->BuildMuseumRoom(false);
    EXPECT_EQ(script->GetNextState() == JewelState::kCelebrate, due);
    // Due, the banner is the celebration's to show; else only with its file.
    EXPECT_EQ(script->GetWinBanner(), nullptr);
  }
}

// The title's music plays once and is no room's: the outside museum built
// after the title's slide keeps no music state, so the rooms after it start
// their own.
TEST_F(JewelScriptMuseum, TheOutsideMuseumAfterTheTitleKeepsNoMusicState) {
  WriteMenuLayout();
  Make(false);
  script->LoadMenuResources(false);
  script->SetScreenKind(JewelScript::kScreenTitle);
  script->StartMenuMusic();
  ASSERT_EQ(script->GetMusicState(), 7) << "the title's music";
  script->SetScreenKind(JewelScript::kScreenOutsideMuseum);
  script->BuildMuseumRoom(true);
  ASSERT_NE(script->GetOutsideSprite(0), nullptr) << "built with the layout";
  EXPECT_EQ(script->GetMusicState(), 0);
}

}  // namespace
