// The title, the frame overlays, the win banner and celebration, the game
// logo with the marker, the board's overlay switches and the in-game
// menu's restart entry.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/dialogs/CastMemberDialogResizable.h"
#include "framework/scene/Cast.h"
#include "framework/scene/CastMemberButton.h"
#include "framework/scene/CastMemberImage.h"
#include "match3/board/GoalLock.h"
#include "tests/match3/flow/JewelScriptHudSupport.h"

namespace {

// Drives a JewelScript with two casts, the fixture's game cast and a menu cast made here, and
// checks what each screen call puts into them. A test makes the script, calls a Show, Create or
// Set method, then reads the result back through the script's getters and the cast's member list.
// Several tests make the same call twice and compare pointers or member counts to tell whether the
// object was reused. The script holds the menu cast by raw pointer, so the order of teardown
// matters.
class Screens : public hudtest::HudFixture {
 protected:
  void SetUp() override {
    HudFixture::SetUp();
    menuCast = std::make_unique<Cast>(manager.get());
  }
  // The script goes before menuCast because its menu member points into that cast. HudFixture's
  // own teardown comes last, since menuCast was built on the manager it provides.
  void TearDown() override {
    ForgetSprites();
    script.reset();
    menuCast.reset();
    HudFixture::TearDown();
  }
  // Make() has to run first, as it provides the script whose menu is set here. menuCast keeps the
  // ownership.
  void MakeScreens() {
    Make();
    script->menu = menuCast.get();
  }
  std::unique_ptr<Cast> menuCast;
};

TEST_F(Screens, TheFirstTitleAfterTheCelebrationThanksThePlayerAndTheNextShowsTheLogo) {
  MakeScreens();
  struct Case {
    bool due;
    const wchar_t* logo;
    int logoState;
    const wchar_t* shine;
    int shineState;
  };
  // Both cases run on one script, so the second ShowTitle must replace the thanks pictures and
  // states of the first: 51 and 15 become 1 and 14. The flag is set by hand in each pass, so the
  // loop does not show whether ShowTitle clears it.
  for (const Case c : {Case{true, L"img_bigtext_thanks", 51, L"img_bigtext_thanks_shine", 15},
                       Case{false, L"img_title_logo", 1, L"img_title_logo_shine", 14}}) {
    SCOPED_TRACE(c.due);
    script->SetCelebrationDue(c.due);
    script->ShowTitle();
    CastMemberImage* logo = script->GetTitleLogo();
    CastMemberImage* shine = script->GetTitleShine();
    ASSERT_NE(logo, nullptr);
    ASSERT_NE(shine, nullptr);
    EXPECT_EQ(logo->GetImageResourceKey(), c.logo);
    EXPECT_EQ(logo->GetNextState(), c.logoState);
    EXPECT_EQ(shine->GetImageResourceKey(), c.shine);
    EXPECT_EQ(shine->GetNextState(), c.shineState);
    EXPECT_TRUE(menuCast->Contains(logo));
    EXPECT_EQ(logo->GetPriority(), 50);
    EXPECT_EQ(shine->GetPriority(), 49);
    EXPECT_TRUE(script->IsTitleShowing());
  }
}

TEST_F(Screens, EachCastsOverlaysAreMadeOnceTheMenusFadingInTheGamesAtOnce) {
  for (const char* name : {"img_overlay_top", "img_overlay_left", "img_overlay_bottom", "img_overlay_right"})
    Sheet(name, 1, 1, 1, 8, 8);
  Registry();
  MakeScreens();
  script->ShowOverlays(menuCast.get());
  // The menu's count is taken after its first call, so the repeat must add nothing. The game's
  // count below is taken before both of its calls, which together may add only four members, one
  // for each side.
  const size_t menuMembers = menuCast->GetCastMembers().size();
  script->ShowOverlays(menuCast.get());
  EXPECT_EQ(menuCast->GetCastMembers().size(), menuMembers) << "made once";
  const size_t gameMembers = cast->GetCastMembers().size();
  script->ShowOverlays(cast.get());
  script->ShowOverlays(cast.get());
  EXPECT_EQ(cast->GetCastMembers().size(), gameMembers + 4);
  for (int side = 0; side < 4; ++side) {
    SCOPED_TRACE(side);
    // The first argument picks the cast's set: true gives the menu's overlay, false the game's.
    CastMemberImage* m = script->GetOverlay(true, side);
    CastMemberImage* g = script->GetOverlay(false, side);
    ASSERT_NE(m, nullptr);
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(menuCast->Contains(m));
    EXPECT_TRUE(cast->Contains(g));
    EXPECT_TRUE(m->FadingIn());
    EXPECT_FALSE(g->FadingIn());
    EXPECT_TRUE(g->IsVisible());
    EXPECT_FALSE(m->AllowClicks());
    EXPECT_FALSE(g->AllowMouseMoves());
    EXPECT_EQ(g->GetPriority(), -7);
  }
  // The fade follows the current cast. With the menu current, its overlay starts to fade and the
  // game's stays as it was.
  script->current = menuCast.get();
  script->FadeOutOverlays();
  EXPECT_TRUE(script->GetOverlay(true, 0)->FadingOut());
  EXPECT_FALSE(script->GetOverlay(false, 0)->FadingOut());
}

TEST_F(Screens, TheBannerIsClickableOnlyWhileNoCelebrationIsDue) {
  struct Case {
    bool due;
    int id;
    int state;
  };
  // The order is flag, expected ID, expected state: with no celebration due the banner carries ID
  // 162 and state 1, with one due both are 0.
  for (const Case c : {Case{false, 162, 1}, Case{true, 0, 0}}) {
    SCOPED_TRACE(c.due);
    // Dropping the old script first gives the second case one without a banner, and does so while
    // the menu cast it points to still exists.
    script.reset();
    MakeScreens();
    script->SetCelebrationDue(c.due);
    script->ShowWinBanner();
    CastMemberImage* banner = script->GetWinBanner();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->GetID(), c.id);
    EXPECT_EQ(banner->GetNextState(), c.state);
    // The way into the entryway blocks it; the way back out lets it take
    // input again.
    script->BlockWinBanner(true);
    EXPECT_FALSE(banner->AllowClicks());
    EXPECT_FALSE(banner->AllowInput());
    script->BlockWinBanner(false);
    EXPECT_TRUE(banner->AllowClicks());
    EXPECT_TRUE(banner->AllowInput());
    script->DeleteWinBanner();
    // From here on the banner pointer is only a value to look up in the cast; nothing is read
    // through it any more.
    EXPECT_FALSE(menuCast->Contains(banner));
    EXPECT_EQ(script->GetWinBanner(), nullptr);
    script->BlockWinBanner(true);  // none: nothing to block
  }
}

TEST_F(Screens, TheCelebrationIsMadeOnceAndRestartsItsAnimationsEveryTime) {
  MakeScreens();
  script->ShowWinCelebration();
  CastMemberImage* characters = script->GetCelebrationCharacters();
  ASSERT_NE(characters, nullptr);
  const size_t members = menuCast->GetCastMembers().size();
  // State 99 is a marker. Without it the 20 expected below could be left over from the first call,
  // and a second call that restarted nothing would go unnoticed.
  characters->ChangeState(99, 1);
  script->ShowWinCelebration();
  EXPECT_EQ(menuCast->GetCastMembers().size(), members);
  EXPECT_EQ(script->GetCelebrationCharacters(), characters);
  EXPECT_EQ(characters->GetNextState(), 20);
  script->DeleteNewspaper();
  EXPECT_EQ(menuCast->GetCastMembers().size(), members - 2) << "the newspaper and its close button";
}

TEST_F(Screens, TheLogoAndMarkerAreMadeOnceAndTheLogoShowsEveryTime) {
  MakeScreens();
  script->CreateLogoAndMarker();
  JewelMarker* first = script->GetMarker();
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(first->IsVisible());
  EXPECT_EQ(first->GetPriority(), 50);
  EXPECT_EQ(script->GetGameLogo(), nullptr) << "no main menu layout: no logo";
  // Comparing the pointer with the first marker catches a second call that builds a replacement.
  script->CreateLogoAndMarker();
  EXPECT_EQ(script->GetMarker(), first);
}

TEST_F(Screens, TheMenuLayoutPlacesTheOverlaysTheLogoAndTheMuseumMenuButton) {
  WriteFile("cfg/menu.cfg",
            "[overlays]\ntoppos=1,2\nleftpos=3,4\nbottompos=5,6\nrightpos=7,8\nlogopos=650,470\n"
            "[menubutton]\npos=660,540\npri=60\nimgname=img_btn_menu0\n");
  MakeScreens();
  // The layout must be in use before the overlays, the logo and the button are made, because their
  // positions are checked against it.
  script->UseMenuLayout(new ConfigFileMenu(L"cfg/menu.cfg", nullptr, false));
  script->ShowOverlays(cast.get());
  // The rows run top, left, bottom, right, the order of the side index. All eight numbers differ,
  // so swapped sides or swapped axes would show up.
  const int expected[4][2] = {{1, 2}, {3, 4}, {5, 6}, {7, 8}};
  for (int side = 0; side < 4; ++side) {
    EXPECT_EQ(script->GetOverlay(false, side)->GetX(), expected[side][0]) << side;
    EXPECT_EQ(script->GetOverlay(false, side)->GetY(), expected[side][1]) << side;
  }
  script->CreateLogoAndMarker();
  ASSERT_NE(script->GetGameLogo(), nullptr);
  // The 650 comes from logopos=650,470. The priority of 100 is not in the layout text, unlike the
  // button's 60 below, which is its pri entry.
  EXPECT_EQ(script->GetGameLogo()->GetX(), 650);
  EXPECT_EQ(script->GetGameLogo()->GetPriority(), 100);
  script->CreateMenuObjects();
  CastMemberButton* button = script->GetMuseumMenuButton();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->GetID(), 100);
  EXPECT_EQ(button->GetName(), L"EntrywayMenuButton");
  EXPECT_EQ(button->GetImageResourceKey(), L"img_btn_menu0");
  EXPECT_EQ(button->GetX(), 660);
  EXPECT_EQ(button->GetPriority(), 60);
  EXPECT_FALSE(button->IsVisible());
  script->CreateMenuObjects();
  EXPECT_EQ(script->GetMuseumMenuButton(), button) << "made once";
}

TEST_F(Screens, ALoopingGoalLockIsNotRestartedAndHidingStopsIt) {
  Sheet("img_space5_goallock", 1, 4, 1, 8, 8);
  Registry();
  Make();
  Sprites({"22"}, {"l."});
  JewelSpace* space = board->GetSpace(0, 0);
  space->AddGoalLockOverlay(0, false);
  CastMemberImage* lock = space->GetGoalLockOverlay();
  ASSERT_NE(lock, nullptr);
  script->SetGoalLockOverlaysVisible(true);
  EXPECT_TRUE(lock->IsVisible());
  ASSERT_TRUE(lock->GetLooping());
  // The loop speed is checked as a range, 61 to 71 with both ends allowed, not as one exact value.
  const unsigned speed = lock->GetLoopSpeed();
  EXPECT_GE(speed, 61u);
  EXPECT_LE(speed, 71u);
  lock->Loop(500);  // a loop of its own that showing again must leave alone
  script->SetGoalLockOverlaysVisible(true);
  // 500 lies outside 61 to 71, so a second call that started the loop anew would be seen here.
  EXPECT_EQ(lock->GetLoopSpeed(), 500u);
  EXPECT_TRUE(script->GetGoalLockOverlaysShown());
  script->SetGoalLockOverlaysVisible(false);
  EXPECT_FALSE(lock->GetLooping());
  EXPECT_FALSE(lock->IsVisible());
  EXPECT_FALSE(script->GetGoalLockOverlaysShown());
}

TEST_F(Screens, OverlaySwitchesAndBoardOutEffectsKeepTheirFlagsWithoutABoard) {
  Make();
  // None of these four calls may depend on a board being there; each still has to record its flag,
  // which is read back below.
  script->SetCatcherOverlaysVisible(true);
  script->SetTrapOverlaysVisible(true);
  script->PlayIceOverlayAnimations();
  script->OpenMonkeyTraps();
  EXPECT_TRUE(script->GetCatcherOverlaysShown());
  EXPECT_TRUE(script->GetTrapOverlaysShown());
  EXPECT_TRUE(script->IsIceHandled());
  EXPECT_TRUE(script->AreMonkeysFreed());
}

// The in-game menu noting what its restart entry is told.
class MenuDialog : public CastMemberDialogResizable {
 public:
  using CastMemberDialogResizable::CastMemberDialogResizable;
  // Each call is kept as a pair of entry ID and inactive flag, in the order received. The override
  // does not pass the call on to the base class.
  std::vector<std::pair<int, bool>> inactive;
  void SetInactive(int id, bool on) override { inactive.emplace_back(id, on); }
};

TEST_F(Screens, RestartIsStoredAndTheOpenInGameMenusEntryFollowsIt) {
  Make();
  script->SetRestartAllowed(true);
  EXPECT_TRUE(script->IsRestartAllowed()) << "no dialog: only stored";
  auto* other = new MenuDialog(nullptr, cast.get(), 7, nullptr, nullptr);
  other->SetID(101);
  cast->SetDialog(0, other);
  script->SetRestartAllowed(false);
  EXPECT_TRUE(other->inactive.empty()) << "another dialog is left alone";
  // The slot is emptied before the dialog is handed to SafeDelete, so the cast's slot is not left
  // pointing at it.
  cast->SetDialog(0, nullptr);
  cast->SafeDelete(other);
  auto* menu = new MenuDialog(nullptr, cast.get(), 7, nullptr, nullptr);
  menu->SetID(102);
  cast->SetDialog(0, menu);
  // The flag arrives inverted: forbidding the restart sends (5, true) for inactive, allowing it
  // sends (5, false). The list must hold exactly these two, in this order.
  script->SetRestartAllowed(false);
  script->SetRestartAllowed(true);
  EXPECT_EQ(menu->inactive, (std::vector<std::pair<int, bool>>{{5, true}, {5, false}}));
  cast->SetDialog(0, nullptr);
}

}  // namespace
