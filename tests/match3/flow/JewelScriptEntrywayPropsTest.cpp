// The outside museum's entry door and the lobby's rope on the script's own
// clock: the door's hover and press frames with their sounds, nothing of
// them while it is off or the game is won, its opening (at once on the open
// frame, else at the end of its cycle) into the entryway, the menu's way
// through it and a description without its open frame; the rope's opening
// to frame 8 that starts the game, or hands it to a start button.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "framework/scene/AnimationManager.h"
#include "match3/meta/CEntrywayDoor.h"
#include "match3/meta/CLobbyRope.h"
#include "tests/match3/flow/JewelScriptEntrywaySupport.h"

namespace {

using entrywaytest::kDoorLastFrame;

// Builds an outside museum or a lobby, then drives its door or rope by direct calls and by frames
// on the test's clock. Each test calls MakeOutside or MakeLobby first, since the script does not
// exist before that. Results are read from the prop's frame, the script's pending and current
// state, and the calls PropsScript records.
class JewelScriptEntrywayProps : public entrywaytest::EntrywayFixture {
 protected:
  void MakeOutside() {
    MakeScript();
    // MakeScript leaves the screen kind at kScreenEntryway. Without this change, the later checks
    // that opening the door leads to kScreenEntryway would pass even if the door did nothing.
    script->SetScreenKind(JewelScript::kScreenOutsideMuseum);
    host->GetMainAnimationManager()->SetCurrentCast(script->GetMenuCast());
    script->ShowEntrywayDoor();
    Frames(1, 1);
  }
  void MakeLobby() {
    MakeScript();
    host->GetMainAnimationManager()->SetCurrentCast(script->GetMenuCast());
    script->ShowLobbyProps();
    Frames(1, 1);
  }
  // Asks the script each time instead of keeping a pointer, so after a removal the tests see null
  // and not a deleted prop.
  CEntrywayDoor* Door() { return script->GetEntrywayDoor(); }
  CLobbyRope* Rope() { return script->GetLobbyRope(); }
  // Looks at the pending state, so it turns true as soon as the change is asked for, without the
  // state having to run.
  bool Entering() { return script->GetPendingState() == CEntrywayDoor::kBuildMuseumState; }
};

TEST_F(JewelScriptEntrywayProps, TheDoorIsMadeAtItsLayoutPlaceClickableAndClosed) {
  MakeOutside();
  ASSERT_NE(Door(), nullptr);
  // The position comes from enter_button_pos=340,260 in the fixture's menu.cfg, so a change there
  // must be made here too.
  EXPECT_EQ(Door()->GetX(), 340);
  EXPECT_EQ(Door()->GetY(), 260);
  EXPECT_EQ(Door()->GetPriority(), 85);
  EXPECT_EQ(Door()->GetID(), 101);
  EXPECT_TRUE(Door()->GetEnabled());
  EXPECT_EQ(Door()->GetFrame(), 0);
  EXPECT_TRUE(Door()->IsVisible());
  EXPECT_EQ(Door()->LastFrame(), kDoorLastFrame);
  script->DeleteOutsideMuseumObjects();
  EXPECT_EQ(Door(), nullptr);
}

TEST_F(JewelScriptEntrywayProps, TheDoorsMouseHandlersShowTheirFrameAndPlayTheirSound) {
  OpenAudio();
  MakeOutside();
  struct Row {
    const char* event;
    void (*act)(CEntrywayDoor*);
    int frame;
    const wchar_t* sound;
  } rows[] = {
      {"mouse comes over", [](CEntrywayDoor* d) { d->OnMouseOver(0, 0, true); }, 1, L"AU_DOOR_CLICK"},
      {"mouse leaves", [](CEntrywayDoor* d) { d->OnMouseOver(0, 0, false); }, 0, L"AU_DOOR_CLICK1"},
      {"press", [](CEntrywayDoor* d) { d->OnMouseDown(0, 0, 1); }, 2, L"AU_DOOR_CLICK2"},
      {"back over while pressed", [](CEntrywayDoor* d) { d->OnMouseEnter(0, 0); }, 2, L"AU_DOOR_CLICK2"},
      {"off while pressed", [](CEntrywayDoor* d) { d->OnMouseExit(0, 0); }, 1, L"AU_DOOR_CLICK1"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.event);
    // No row expects frame 3, so a handler that sets no frame fails the check.
    Door()->SetFrame(3, 0);
    // Besides silencing the channels, this moves the clock past Sound::kDuplicateMs. Two rows in
    // succession expect AU_DOOR_CLICK2, and the second must not count as a repeat of the first.
    StopSounds();
    row.act(Door());
    EXPECT_EQ(Door()->GetFrame(), row.frame);
    EXPECT_EQ(PlayingNames(), std::vector<std::wstring>{row.sound});
  }
}

TEST_F(JewelScriptEntrywayProps, TheDoorShowsNothingWhileOffOrOnceTheGameIsWon) {
  OpenAudio();
  MakeOutside();
  struct {
    const char* why;
    bool museumInput, won;
  } cases[] = {{"museum input off", false, false}, {"game won", true, true}};
  // The won case keeps the museum input on, so there the win alone has to silence the door.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    script->SetMuseumInputEnabled(c.museumInput);
    script->SetCelebrationDue(c.won);
    Door()->SetFrame(3, 0);
    StopSounds();
    Door()->OnMouseOver(0, 0, true);
    Door()->OnMouseOver(0, 0, false);
    Door()->OnMouseDown(0, 0, 1);
    Door()->OnMouseEnter(0, 0);
    Door()->OnMouseExit(0, 0);
    // One check after all five handlers is enough: they would set frames 0, 1 or 2, never 3.
    EXPECT_EQ(Door()->GetFrame(), 3);
    EXPECT_TRUE(PlayingNames().empty());
  }
  script->SetCelebrationDue(false);
  script->SetMuseumInputEnabled(true);
  EXPECT_TRUE(Door()->GetEnabled()) << "the museum's input gives the door back";
}

TEST_F(JewelScriptEntrywayProps, OpeningTheOpenDoorEntersAtOnce) {
  OpenAudio();
  MakeOutside();
  // With the door already on its open frame and no frames run afterwards, the entry can only come
  // from Open itself.
  Door()->SetFrame(kDoorLastFrame, 0);
  StopSounds();
  Door()->Open(true, false);
  EXPECT_TRUE(Entering());
  EXPECT_EQ(script->GetPendingRoom(), JewelScript::kScreenEntryway);
  EXPECT_EQ(script->GetScreenKind(), JewelScript::kScreenEntryway);
  EXPECT_FALSE(Door()->EntersWhenOpen());
  EXPECT_EQ(Playing(L"AU_DOOR_OPEN"), 1);
}

TEST_F(JewelScriptEntrywayProps, TheDoorsButtonOpensItAndTheEndOfItsCycleEntersTheEntryway) {
  MakeOutside();
  script->ButtonClicked(CEntrywayDoor::kButtonId, 1);
  EXPECT_FALSE(Door()->GetEnabled()) << "the museum's input is off while it opens";
  EXPECT_EQ(script->GetScreenKind(), JewelScript::kScreenEntryway);
  EXPECT_TRUE(Door()->EntersWhenOpen());
  // Three frames of 50 ms make 150 ms of the 250 ms cycle; the four after them bring it to 350 ms,
  // past its end.
  Frames(3, 50);
  EXPECT_FALSE(Entering()) << "still opening";
  Frames(4, 50);
  EXPECT_EQ(Door()->GetFrame(), kDoorLastFrame);
  EXPECT_TRUE(Entering());
  EXPECT_FALSE(Door()->EntersWhenOpen());
}

TEST_F(JewelScriptEntrywayProps, TheMenusEntrywayChoiceOpensTheDoorAndItsEndCallsTheChoiceBack) {
  MakeOutside();
  // The qualified name skips PropsScript's override, which only records. The real method runs, and
  // the call made when the door is open lands in menuChoices as {2, true}.
  script->JewelScript::ConfirmMenuChoice(2, false);
  EXPECT_TRUE(Props()->menuChoices.empty());
  Frames(8, 50);
  EXPECT_EQ(Door()->GetFrame(), kDoorLastFrame);
  EXPECT_EQ(Props()->menuChoices, (std::vector<std::pair<int, bool>>{{2, true}}));
  EXPECT_FALSE(Entering()) << "the choice, not the door, leads on";
}

TEST_F(JewelScriptEntrywayProps, ADoorWithoutItsOpenFrameNeverEnters) {
  // Replaces the fixture's file with one that has the same cycle but no LASTFRAME. It must be
  // written before MakeOutside, which creates the door.
  WriteFile("cfg/animations/entrywaydoor.cfg", "[State10]\nCycle=1\nCycleTime=250\nCycleStopFrame=5\nCycleCue=1\n");
  MakeOutside();
  EXPECT_EQ(Door()->LastFrame(), -1);
  // With the usual file, frame 5 would enter at once; here LastFrame is -1, so it does not count
  // as open, and the request is still waiting after 400 ms.
  Door()->SetFrame(kDoorLastFrame, 0);
  Door()->Open(true, false);
  Frames(8, 50);
  EXPECT_FALSE(Entering());
  EXPECT_TRUE(Door()->EntersWhenOpen());
}

TEST_F(JewelScriptEntrywayProps, TheRopeOpensToFrame8AndStartsTheGame) {
  MakeLobby();
  ASSERT_NE(Rope(), nullptr);
  EXPECT_EQ(Rope()->GetX(), 300);
  EXPECT_EQ(Rope()->GetPriority(), 59);
  EXPECT_FALSE(Rope()->AllowInput());
  script->OpenLobbyRope();
  EXPECT_EQ(script->GetScreenKind(), JewelScript::kScreenMapRoom);
  EXPECT_EQ(script->GetPendingRoom(), JewelScript::kScreenMapRoom);
  EXPECT_NE(script->GetState(), CLobbyRope::kStartGameState);
  // The first frame already shows frame 8, but the cue point sits in State11, 100 ms later. The
  // next three frames add 150 ms and reach it.
  Frames(1, 1);
  EXPECT_EQ(Rope()->GetFrame(), CLobbyRope::kOpenFrame);
  EXPECT_EQ(Props()->playAsNames, 0) << "the start waits for the cue point";
  Frames(3, 50);
  EXPECT_EQ(Props()->playAsNames, 1);
  EXPECT_EQ(script->GetGameVariant(), 1);
  EXPECT_EQ(script->GetState(), CLobbyRope::kStartGameState);
}

TEST_F(JewelScriptEntrywayProps, AnOpenRopeStartsAtOnceAndAStartButtonOfTheScriptsOwnTakesOver) {
  MakeLobby();
  Rope()->SetFrame(CLobbyRope::kOpenFrame, 0);
  // Makes HandleOptionalStartButtonBehavior return true: the names are still set, but the script
  // does not go to kStartGameState.
  Props()->startButtonTakesOver = true;
  script->OpenLobbyRope();
  EXPECT_EQ(Props()->playAsNames, 1);
  EXPECT_NE(script->GetState(), CLobbyRope::kStartGameState);
  Props()->startButtonTakesOver = false;
  script->OpenLobbyRope();
  EXPECT_EQ(Props()->playAsNames, 2);
  EXPECT_EQ(script->GetState(), CLobbyRope::kStartGameState);
  // A rope not on frame 8 starts nothing, whatever calls it.
  script->ChangeState(0, 1000);
  // The state was put back to 0 above, so a start by either of the next two calls would show in
  // the state as well as in the count, which stays at 2.
  Rope()->SetFrame(3, 0);
  Rope()->CompleteOpening();
  Rope()->CuePoint(Rope(), 13, CLobbyRope::kOpenCuePoint);
  EXPECT_EQ(Props()->playAsNames, 2);
  EXPECT_EQ(script->GetState(), 0);
}

TEST_F(JewelScriptEntrywayProps, TheLobbysRemovalTakesTheBookAndTheRope) {
  MakeLobby();
  ASSERT_NE(script->GetGuestbook(), nullptr);
  script->DeleteLobbyObjects();
  EXPECT_EQ(script->GetGuestbook(), nullptr);
  EXPECT_EQ(Rope(), nullptr);
  script->ShowLobbyProps();
  EXPECT_NE(Rope(), nullptr) << "made again with the next lobby";
}

}  // namespace
