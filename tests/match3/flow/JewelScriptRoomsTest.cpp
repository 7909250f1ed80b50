// The museum's room states on the script's own clock: the tournament room's
// wait for its images and its one build, its trophies and buttons by the
// profile, the tournament's start and the room's removal, the releases of
// the settling states, a focus loss during a room change, the room menu,
// and the board screen's clearing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "framework/core/ConfigFile.h"
#include "framework/dialogs/MenuDialog.h"
#include "framework/scene/CastMemberButton.h"
#include "match3/rules/JewelGameLogic.h"
#include "match3/flow/JewelStates.h"
#include "tests/match3/flow/JewelScriptRoomsSupport.h"

namespace {

using roomstest::RoomsFixture;
using roomstest::SetInRegistry;

// RoomsFixture::SetUp only writes the image list, so script, host and registry are null until the
// test body calls Make or Remake.
class JewelScriptRooms : public RoomsFixture {};

// The build state is run three times: while the set is marked as loading, once the images are in,
// and again on a finished room. The first run must only ask for itself again after kRoomPollMs.
TEST_F(JewelScriptRooms, TheTournamentRoomWaitsForItsImagesAndIsBuiltOnce) {
  Make(false);
  // No loader has been called and threads are off, so nothing but the test changes this flag.
  script->TournamentRoomSet().loading = true;  // a loading thread has it
  script->DoState(JewelState::kTournamentRoomBuild);
  EXPECT_EQ(script->GetNextState(), JewelState::kTournamentRoomBuild);
  EXPECT_EQ(script->PendingDelay(), JewelScript::kRoomPollMs);
  EXPECT_EQ(script->GetTournamentRoomMenuButton(), nullptr) << "nothing is built before the images are in";

  // Clearing the flag plays the part of the thread ending. The set is then loaded on the calling
  // thread, so it is complete before the build state looks for it.
  script->TournamentRoomSet().loading = false;
  script->LoadTournamentRoomImages(false);
  script->DoState(JewelState::kTournamentRoomBuild);
  EXPECT_EQ(script->GetNextState(), JewelState::kTournamentRoomFadeIn);
  // The two buttons are kept by address, so that the second build can be shown to reuse the same
  // sprites and not equal new ones.
  CastMemberButton* menu = script->GetTournamentRoomMenuButton();
  CastMemberButton* play = script->GetTournamentButton(1);
  ASSERT_NE(menu, nullptr);
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(script->GetRoomMembers().size(), 2u) << "the room's two ambient sprites";
  // Buttons and ambience behave differently on a repeated build: the buttons survive, while the
  // two ambient sprites are made anew after the old ones go. The count would be 4 if the old pair
  // stayed.
  script->DoState(JewelState::kTournamentRoomBuild);
  EXPECT_EQ(script->GetTournamentRoomMenuButton(), menu) << "a second build keeps the room's sprites";
  EXPECT_EQ(script->GetTournamentButton(1), play);
  EXPECT_EQ(script->GetRoomMembers().size(), 2u) << "the ambience is replaced, not added to";
}

// Each trophy has two buttons, full (false) and empty (true), and exactly one of the pair is
// visible.
TEST_F(JewelScriptRooms, TrophiesShowFullOrEmptyAndTheStatisticsNeedTournamentGames) {
  for (int experience : {0, 3}) {
    SCOPED_TRACE(experience);
    // A fresh script resets the trophies and the experience to their defaults, so both must be set
    // after this call and before the room is built.
    Remake(false);
    script->trophies[1] = true;  // twenty wins only
    script->experience = experience;
    script->BuildTournamentRoom();
    for (int trophy = 1; trophy <= 3; ++trophy) {
      ASSERT_NE(script->GetTrophyButton(trophy, false), nullptr);
      ASSERT_NE(script->GetTrophyButton(trophy, true), nullptr);
      // The trophies array counts from 0 and the buttons from 1, so trophies[1] is trophy 2: its
      // full button shows and its empty one hides, and the other way round for trophies 1 and 3.
      EXPECT_EQ(script->GetTrophyButton(trophy, false)->IsVisible(), trophy == 2) << trophy;
      EXPECT_EQ(script->GetTrophyButton(trophy, true)->IsVisible(), trophy != 2) << trophy;
    }
    // Button 2 opens the statistics: hidden with an experience of 0, shown with 3. It exists in
    // both cases, so the priority comparison below is valid either way.
    EXPECT_EQ(script->GetTournamentButton(2)->IsVisible(), experience > 0);
    EXPECT_GT(script->GetReturnToMapButton()->GetPriority(), script->GetTournamentButton(2)->GetPriority());
    EXPECT_TRUE(script->GetReturnToMapButton()->GetEnabled());
  }
}

// A trophy earned since the last visit (here five wins in a row) is written
// to the profile as the room is built and stands in its case: its
// just-awarded mark goes, so no award sequence follows in the room.
TEST_F(JewelScriptRooms, ATrophyEarnedSinceTheLastVisitLeavesNoAwardToFollow) {
  // The level file has to be in the test's own folder before kCreateLogic makes the board model,
  // and the award rules give nothing without that model.
  std::ifstream levels(std::string(KX_TEST_DATA_DIR) + "/jewel.cfg", std::ios::binary);
  WriteFile("cfg/jewel.cfg", std::string(std::istreambuf_iterator<char>(levels), {}));
  // Both numbers sit exactly on their thresholds: a streak of 5 earns trophy 1 and 20 wins earn
  // trophy 2.
  WriteFile("player.cfg", "[tournament]\ncurstreak=5\nwins=20\n");
  Make(false);
  script->DoState(JewelState::kCreateLogic);
  ASSERT_NE(script->GetLogic(), nullptr);
  // The script takes ownership of the profile, so the test reads it back through GetPlayerFile. It
  // must be in place before the build, which writes the trophies into it.
  script->SetPlayerFile(std::make_unique<ConfigFile>(L"player.cfg", nullptr, false, false, false, false, false));
  script->BuildTournamentRoom();
  ConfigFile* profile = script->GetPlayerFile();
  ASSERT_NE(profile, nullptr);
  // Trophy 3 comes from the tournament level's gold quests, not from streaks or wins, so the loop
  // stops at 2.
  for (int trophy = 1; trophy <= 2; ++trophy) {
    SCOPED_TRACE(trophy);
    const std::wstring key = L"type" + std::to_wstring(trophy);
    EXPECT_EQ(static_cast<int>(static_cast<double>(profile->Value(L"trophies", key, 0.0))), 1) << "awarded";
    // Pending trophies are held in slots counted from 0, hence trophy 1 in slot 0. Zero means that
    // nothing waits to be shown.
    EXPECT_EQ(script->GetPendingTrophy(trophy - 1), 0) << "no award sequence";
  }
}

// Leaving the room takes two states: the start sets the mode and disables the buttons while they
// still exist, and only kTournamentRoomDown removes them.
TEST_F(JewelScriptRooms, ATournamentStartsAndTheRoomIsTakenDown) {
  Make(false);
  script->LoadTournamentRoomImages(false);
  script->BuildTournamentRoom();
  // A level other than 0 is requested first, so that the 0 checked below proves that the start
  // cleared it.
  script->SetRequestedLevelNumber(4);
  script->DoState(JewelState::kStartTournament);
  EXPECT_TRUE(script->IsTournamentMode());
  EXPECT_EQ(script->GetGameMode(), 2);
  EXPECT_EQ(script->GetRequestedLevelNumber(), 0);
  EXPECT_EQ(script->GetPendingState(), JewelState::kTournamentRoomDown);
  EXPECT_FALSE(script->GetTournamentButton(1)->GetEnabled()) << "the room takes no more clicks";

  script->DoState(JewelState::kTournamentRoomDown);
  EXPECT_EQ(script->GetTournamentButton(0), nullptr);
  EXPECT_EQ(script->GetReturnToMapButton(), nullptr);
  EXPECT_EQ(script->GetTrophyButton(1, true), nullptr);
  EXPECT_TRUE(script->GetRoomMembers().empty());
  // Unlike the other buttons, the menu button outlives the room and is merely hidden, so code that
  // finds it must not take its presence as a sign that the room is up.
  ASSERT_NE(script->GetTournamentRoomMenuButton(), nullptr);
  EXPECT_FALSE(script->GetTournamentRoomMenuButton()->IsVisible());
  EXPECT_EQ(script->GetNextState(), JewelState::kRoundSetUp);
}

TEST_F(JewelScriptRooms, SettlingStatesReleaseTheSetsTheNextRoomDoesNotNeed) {
  Make(false);
  // One set of each kind is loaded, unthreaded, so that every release below is seen on a set that
  // was really there.
  auto loadAll = [&] {
    script->LoadJewelAwardedImages(3, false);
    script->LoadTrophyAwardedImages(1, false);
    script->LoadRegionImages(2, false);
    script->LoadBrochureImages(1, false);
    script->LoadLevelImages(5, false);
    script->LoadTournamentRoomImages(false);
  };
  loadAll();
  // This room drops the award and region sets but leaves the brochure, which the map room's state
  // is then seen to release. The two states run on the same load, so their order matters here.
  script->DoState(JewelState::kTournamentRoomSettled);
  EXPECT_FALSE(SetInRegistry("jewel_awarded_type3"));
  EXPECT_FALSE(SetInRegistry("trophy_awarded_type1"));
  EXPECT_FALSE(SetInRegistry("region_images_2"));
  EXPECT_TRUE(SetInRegistry("jewel_awarded_effects")) << "the effects stay";
  EXPECT_TRUE(SetInRegistry("brochure_images_1"));

  script->DoState(JewelState::kMapRoomSettled);
  EXPECT_FALSE(SetInRegistry("brochure_images_1"));
  EXPECT_FALSE(SetInRegistry("level_images_5"));
  EXPECT_FALSE(SetInRegistry("tournament_room_images"));

  // The states above have emptied most sets, so without this second load the checks after the
  // round's set-up would pass on sets already gone.
  loadAll();
  script->DoState(JewelState::kRoundSetUp);
  EXPECT_EQ(script->GetNextState(), JewelState::kPlayerState) << "the round's set-up follows";
  EXPECT_FALSE(SetInRegistry("jewel_awarded_type3"));
  EXPECT_FALSE(SetInRegistry("region_images_2"));
  EXPECT_TRUE(SetInRegistry("level_images_5")) << "the round's own level set stays";
}

// A pause asked for while a room is pending is only remembered. The settling state has to clear
// the pending room before it pauses, because the counter in RoomsScript rises only when no room is
// pending after the call.
TEST_F(JewelScriptRooms, AFocusLossDuringARoomChangePausesOnceTheRoomHasSettled) {
  const int settling[] = {JewelState::kOutsideMuseumSettled, JewelState::kEntrywaySettled,
                          JewelState::kTournamentRoomSettled, JewelState::kMapRoomSettled};
  for (int state : settling) {
    SCOPED_TRACE(state);
    Remake(false);
    // The pending room is the same for all four states, which shows that each of them clears it
    // whichever room it names.
    script->SetPendingRoom(JewelScript::kScreenEntryway);
    script->PauseWithDim(true, false);
    EXPECT_TRUE(script->IsPausePending());
    EXPECT_EQ(script->pauses, 0) << "no pause while the room changes";
    script->DoState(state);
    EXPECT_EQ(script->GetPendingRoom(), JewelScript::kNoRoom);
    EXPECT_FALSE(script->IsPausePending());
    EXPECT_EQ(script->pauses, 1);
    // Running the state again finds no remembered pause, so the counter stays at 1 and the player
    // is not paused twice.
    script->DoState(state);
    EXPECT_EQ(script->pauses, 1) << "the remembered pause is carried out once";
  }
}

// The master alpha is set by hand in place of a running fade: at 255 the state keeps itself
// pending and loads nothing, at 0 it goes on.
TEST_F(JewelScriptRooms, TheTournamentRoomsFirstStateFadesOutUntilTheScreenIsDark) {
  Make(false);
  AnimationManager* manager = host->GetMainAnimationManager();
  manager->SetMasterAlpha(255);
  script->DoState(JewelState::kTournamentRoomDark);
  EXPECT_EQ(script->GetScreenKind(), JewelScript::kScreenTournamentRoom);
  EXPECT_EQ(script->GetPendingState(), JewelState::kTournamentRoomDark);
  EXPECT_FALSE(script->AreTournamentRoomImagesLoaded());
  // Loading and clearing the board wait for full darkness, so the player never sees the old screen
  // lose its sprites.
  manager->SetMasterAlpha(0);
  script->DoState(JewelState::kTournamentRoomDark);
  EXPECT_TRUE(script->AreTournamentRoomImagesLoaded()) << "threads not allowed: loaded at once";
  EXPECT_TRUE(script->AreBoardSpritesAbsent());
  EXPECT_EQ(script->GetNextState(), JewelState::kTournamentRoomBuild);
}

TEST_F(JewelScriptRooms, TheRoomMenuOpensUpwardOrDownwardFromItsPoint) {
  // Only the entryway has orientation=0, which opens downward. The outside menu gives no
  // orientation and opens upward, so upward is the default.
  WriteFile("cfg/menudialog.cfg",
            "[outsidemuseummenudialog]\npos=100,400\n[maproomaltdialog]\npos=200,300\n"
            "[entrywaymenudialog]\npos=100,400\norientation=0\n");
  struct MenuCase {
    int screenKind;
    const wchar_t* name;
    int x;
    bool upward;
  };
  const MenuCase cases[] = {
      {JewelScript::kScreenOutsideMuseum, L"OutsideMuseumMenuDialog", 100, true},
      {JewelScript::kScreenEntryway, L"EntrywayMenuDialog", 100, false},
  };
  for (const MenuCase& c : cases) {
    SCOPED_TRACE(c.screenKind);
    Remake(false);
    script->SetScreenKind(c.screenKind);
    script->SetTournamentAvailable(false);
    script->ShowRoomMenuDialog();
    MenuDialog* menu = script->GetRoomMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetName(), c.name);
    EXPECT_EQ(menu->GetX(), c.x);
    const int pointY = c.screenKind == JewelScript::kScreenMapRoom ? 300 : 400;
    // Upward, the menu's bottom edge rests on the point; downward, its top edge does. With the
    // point at 400, a menu 150 high would stand at Y 250 or at Y 400.
    EXPECT_EQ(menu->GetY(), c.upward ? pointY - menu->GetH() : pointY);
  }
  // The map room's menu follows the tournament's availability.
  Remake(false);
  script->SetScreenKind(JewelScript::kScreenMapRoom);
  script->SetTournamentAvailable(false);
  script->ShowRoomMenuDialog();
  ASSERT_NE(script->GetRoomMenu(), nullptr);
  EXPECT_EQ(script->GetRoomMenu()->GetName(), L"MapRoomMenuAltDialog");
  EXPECT_EQ(script->GetRoomMenu()->GetX(), 200);
}

// The model is first put on a real board, because zeros alone would not show that clearing the
// screen reset it.
TEST_F(JewelScriptRooms, ClearingTheBoardScreenLeavesTheModelAtLevelAndRoundZero) {
  std::ifstream levels(std::string(KX_TEST_DATA_DIR) + "/jewel.cfg", std::ios::binary);
  WriteFile("cfg/jewel.cfg", std::string(std::istreambuf_iterator<char>(levels), {}));
  Make(false);
  // Clearing acts on the model as well as on the sprites, so the model has to exist before
  // ClearBoardSprites is called.
  script->DoState(JewelState::kCreateLogic);  // the model is made
  JewelGameLogic* logic = script->GetLogic();
  ASSERT_NE(logic, nullptr);
  ASSERT_NE(logic->SetLevelAndRound(1, 1), nullptr);
  script->ClearBoardSprites();
  EXPECT_EQ(logic->GetLevelNumber(), 0);
  EXPECT_EQ(logic->GetRoundNumber(), 0);
  EXPECT_TRUE(script->AreBoardSpritesAbsent());
}

}  // namespace

#include <SDL.h>

#include "framework/dialogs/DialogItem.h"

namespace {

// A plain sheet of `frames` cels saved as BMP in the test's folder.
void SaveSheet(const std::filesystem::path& path, int frames, int w, int h) {
  // SDL_SaveBMP does not create folders, so the sheet's folder is made first.
  std::filesystem::create_directories(path.parent_path());
  // The cels lie side by side in one row: 4 cels of 80 by 30 make a sheet of 320 by 30.
  SDL_Surface* sheet = casttest::Make32(frames * w, h);
  SDL_FillRect(sheet, nullptr, SDL_MapRGB(sheet->format, 0x80, 0x60, 0x30));
  ASSERT_EQ(SDL_SaveBMP(sheet, path.c_str()), 0);
  SDL_FreeSurface(sheet);
}

// The menu is built from a layout of the test's own with six buttons, ids 1 to 6, of which id 5 is
// the restart item.
TEST_F(JewelScriptRooms, TheRestartItemIsInactiveWhileRestartingIsNotAllowed) {
  SaveSheet(root / "img/tile.bmp", 1, 20, 20);
  SaveSheet(root / "img/item.bmp", 4, 80, 30);
  std::string layout = "[bg]\ntype=background\nimg=img/tile.bmp\nheaderheight=0\n[list]\n0=bg\n";
  // Each pass adds a button section and one more entry to the list section, as "[item5]" with id=5
  // and then "5=item5". The repeated list headings add up to one list, with the background at 0.
  for (int id = 1; id <= 6; ++id) {
    const std::string name = "item" + std::to_string(id);
    layout += "[" + name + "]\ntype=button\nimg=img/item.bmp\nid=" + std::to_string(id) + "\n";
    layout += "[list]\n" + std::to_string(id) + "=" + name + "\n";
  }
  // The section belongs to the entryway's menu, so the screen kind set below must be
  // kScreenEntryway for this layout to be used.
  layout += "[entrywaymenudialog]\ncontrols=list\ntext=0\npos=100,500\n";
  WriteFile("cfg/menudialog.cfg", layout);
  for (bool allowed : {true, false}) {
    SCOPED_TRACE(allowed);
    Remake(false);
    // The answer must be set before the menu is shown, and after Remake, which brings back the
    // default of true.
    script->restartAllowed = allowed;
    script->SetScreenKind(JewelScript::kScreenEntryway);
    script->ShowRoomMenuDialog();
    MenuDialog* menu = script->GetRoomMenu();
    ASSERT_NE(menu, nullptr);
    for (int id = 1; id <= 6; ++id) {
      DialogItem* item = menu->GetItemByID(id);
      ASSERT_NE(item, nullptr) << id;
      // When restarting is allowed no item is inactive; otherwise item 5 alone is, which also
      // guards against disabling a neighbour.
      EXPECT_EQ(item->GetInactive(), id == 5 && !allowed) << id;
    }
    // Each pass has a new script whose counter starts at 0, and no room is pending, so opening the
    // menu counts as exactly one pause.
    EXPECT_EQ(script->pauses, 1) << "the game pauses behind the menu";
  }
}

}  // namespace
