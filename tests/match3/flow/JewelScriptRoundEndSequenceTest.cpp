// The award sequences in play and after the round: their order, their
// waits for pictures and the jewel kinds without pictures.
#include <string>

#include "framework/scene/Cast.h"
#include "framework/scene/CastMemberImage.h"
#include "match3/levels/JewelConfigFile.h"
#include "match3/meta/JewelGameTournament.h"
#include "match3/meta/KXResultsDialog.h"
#include "tests/match3/flow/JewelScriptRoundEndSupport.h"

namespace {

using roundendtest::RoundEndFixture;
using A = JewelScript;

// Starts each case with a board logic on level 1, round 1, quest 1 and a player file that already
// counts one jewel each of types 5 and 31. The cases then fill the pending slots by hand, which
// awards nothing, and step through the states with Enter().
class RoundEndSequence : public RoundEndFixture {
 protected:
  void SetUp() override {
    // The base has to start the game first, since S() is null until then.
    RoundEndFixture::SetUp();
    S()->Play(1, 1, 1);
    UsePlayer("[jewels]\ntype5=1\ntype31=1\n");
  }
};

TEST_F(RoundEndSequence, TwoJewelsFlyOneAfterTheOtherWith101Then102AndThenTheMapRoute) {
  S()->SetJewels(3, 5);
  Enter(JewelState::kNextJewel);
  CastMemberImage* a = S()->GetJewelSprite(A::kSlotA);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->GetState(), 101);
  EXPECT_EQ(S()->GetShineSprite(A::kSlotA)->GetState(), 103);
  EXPECT_EQ(S()->GetShownJewel(A::kSlotA), 3);
  // Starting the flight moves the kind from pending to shown, so entering the state again cannot
  // fly the same jewel twice.
  EXPECT_EQ(S()->GetPendingJewel(A::kSlotA), 0);
  EXPECT_EQ(S()->GetJewelSprite(A::kSlotB), nullptr);
  EXPECT_EQ(S()->Requested(), -1);  // the flight's cue point goes on
  // Slot A's flight ends at its corner; the next jewel goes.
  S()->JewelFlightEnded(A::kSlotA);
  EXPECT_EQ(S()->GetJewelSprite(A::kSlotA), nullptr);
  Enter(JewelState::kNextJewel);
  ASSERT_NE(S()->GetJewelSprite(A::kSlotB), nullptr);
  EXPECT_EQ(S()->GetJewelSprite(A::kSlotB)->GetState(), 102);
  EXPECT_EQ(S()->GetShineSprite(A::kSlotB)->GetState(), 104);
  // One big text for each flight, noted by the test script instead of being shown.
  EXPECT_EQ(S()->bigTexts, (std::vector<int>{126, 126}));
  S()->JewelFlightEnded(A::kSlotB);
  Enter(JewelState::kNextJewel);
  // With both slots empty the same state has nothing left to fly and asks for the map route after
  // a second.
  EXPECT_EQ(S()->Requested(), JewelState::kLeaveForMap);
  EXPECT_EQ(S()->Delay(), 1000);
}

TEST_F(RoundEndSequence, InPlayOnlySlotAFliesAndMissingPicturesWaitIn142And143) {
  // With the set empty, every kind counts as not loaded. The test script's loader only notes the
  // request and returns false, so the wait lasts until the case inserts the kind itself.
  S()->loadedJewels.clear();
  S()->SetJewels(3, 5);
  // 1 says that the sequence is held up by pictures; 0, as further down, says that there is
  // nothing to wait for.
  EXPECT_EQ(S()->RunAwardSequence(true), 1);
  EXPECT_EQ(S()->Requested(), JewelState::kAwardLoadInPlay);
  EXPECT_EQ(S()->GetShownJewel(A::kSlotA), 3);
  EXPECT_EQ(S()->GetPendingJewel(A::kSlotB), 5);  // slot B waits for the round's end
  Enter(JewelState::kAwardLoadInPlay);
  // Only slot A's kind is asked for; the 5 in slot B causes no load during play.
  EXPECT_EQ(S()->jewelLoads, std::vector<int>{3});
  EXPECT_EQ(S()->Requested(), JewelState::kAwardWaitInPlay);
  EXPECT_EQ(S()->Delay(), 50);
  // Each unsuccessful poll asks for the same state again 50 ms later, so the wait has no limit on
  // its number of polls here.
  for (int i = 0; i < 3; ++i) {
    Enter(JewelState::kAwardWaitInPlay);
    EXPECT_EQ(S()->Requested(), JewelState::kAwardWaitInPlay);
    EXPECT_EQ(S()->Delay(), 50);
  }
  // Loaded, and no board view to start the flight: the wait ends.
  S()->loadedJewels.insert(3);
  Enter(JewelState::kAwardWaitInPlay);
  EXPECT_EQ(S()->Requested(), -1);
  // The sequence called again (as the board view does) flies the jewel, 101 in play.
  EXPECT_EQ(S()->RunAwardSequence(true), 0);
  ASSERT_NE(S()->GetJewelSprite(A::kSlotA), nullptr);
  EXPECT_EQ(S()->GetJewelSprite(A::kSlotA)->GetState(), 101);
}

TEST_F(RoundEndSequence, AfterTheRoundMissingPicturesLoadIn155AndWaitIn156) {
  S()->loadedJewels.clear();
  // An empty slot A is passed over, so the first entry already deals with slot B.
  S()->SetJewels(0, 6);
  Enter(JewelState::kNextJewel);
  EXPECT_EQ(S()->Requested(), JewelState::kAwardLoad);
  Enter(JewelState::kAwardLoad);
  EXPECT_EQ(S()->jewelLoads, std::vector<int>{6});
  EXPECT_EQ(S()->Requested(), JewelState::kAwardWait);
  Enter(JewelState::kAwardWait);
  EXPECT_EQ(S()->Requested(), JewelState::kAwardWait);
  EXPECT_EQ(S()->Delay(), 50);
  S()->loadedJewels.insert(6);
  // Unlike the wait in play, this one starts the flight itself once the pictures are there.
  Enter(JewelState::kAwardWait);
  ASSERT_NE(S()->GetJewelSprite(A::kSlotB), nullptr);
  EXPECT_EQ(S()->GetJewelSprite(A::kSlotB)->GetState(), 102);
}

TEST_F(RoundEndSequence, AJewelKindWithoutPicturesIsSkippedInPlayAndAfterIt) {
  // In play: nothing to settle, nothing to wait for.
  S()->SetJewels(31, 0);
  // 31 is not among the loaded kinds, so treating it as merely missing would send the round into
  // the loading states. It is dropped instead, from both pending and shown.
  EXPECT_EQ(S()->RunAwardSequence(true), 0);
  EXPECT_EQ(S()->GetPendingJewel(A::kSlotA), 0);
  EXPECT_EQ(S()->GetShownJewel(A::kSlotA), 0);
  EXPECT_EQ(S()->GetJewelSprite(A::kSlotA), nullptr);
  EXPECT_NE(S()->Requested(), JewelState::kAwardLoadInPlay);
  // After the round: the other slot still flies, then the map route.
  S()->SetJewels(31, 6);
  // A single entry drops the 31 and starts slot B's flight, with no state change between.
  Enter(JewelState::kNextJewel);
  EXPECT_NE(S()->GetJewelSprite(A::kSlotB), nullptr);
  EXPECT_EQ(S()->GetShownJewel(A::kSlotA), 0);
  S()->JewelFlightEnded(A::kSlotB);
  S()->SetJewels(31, 0);
  Enter(JewelState::kNextJewel);
  EXPECT_EQ(S()->Requested(), JewelState::kLeaveForMap);
  // The count comes from the player file of SetUp(); skipping the flight does not take it back.
  EXPECT_EQ(PlayerInt(L"jewels", L"type31"), 1);  // still awarded
}

TEST_F(RoundEndSequence, TrophiesFlyInTheOrder123AndThenTheResults) {
  S()->SetTrophies(1, 2, 3);
  // Trophy slots count from 0 and types from 1: for type 1, sprite 0 exists while sprites 1 and 2
  // are still null. TrophyFlightEnded() takes the type, not the slot.
  for (int type = 1; type <= 3; ++type) {
    SCOPED_TRACE(type);
    Enter(JewelState::kNextTrophy);
    ASSERT_NE(S()->GetTrophySprite(type - 1), nullptr);
    EXPECT_EQ(S()->GetShownTrophy(type - 1), type);
    for (int later = type; later < 3; ++later) EXPECT_EQ(S()->GetTrophySprite(later), nullptr);
    S()->TrophyFlightEnded(type);
    EXPECT_EQ(S()->GetTrophySprite(type - 1), nullptr);
  }
  Enter(JewelState::kNextTrophy);
  EXPECT_EQ(S()->Requested(), JewelState::kTournamentResults);
  // A flown trophy is kept by type for the tournament room to announce later.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(S()->GetTrophyToAnnounce(i), i + 1);
}

TEST_F(RoundEndSequence, TheTournamentRoomAnnouncesOneTrophyAtATimeWhereItsButtonExists) {
  S()->SetTrophies(1, 2, 0);
  // The two flights are run through only to leave 1 and 2 waiting to be announced, which the
  // asserts below make sure of.
  Enter(JewelState::kNextTrophy);
  S()->TrophyFlightEnded(1);
  Enter(JewelState::kNextTrophy);
  S()->TrophyFlightEnded(2);
  ASSERT_EQ(S()->GetTrophyToAnnounce(0), 1);
  ASSERT_EQ(S()->GetTrophyToAnnounce(1), 2);
  AnimationManager* manager = FrameworkGame_Current()->GetMainAnimationManager();
  // Fully faded in, so the first call can be refused only for the screen kind; the second then has
  // the right screen but a half-faded picture.
  manager->SetMasterAlpha(255);
  CastMemberImage button(S()->GetCast(), 100, 100, 1, nullptr, 0, 0);
  // The array is indexed by type. Only type 2 has a button at first, so it is announced ahead of
  // type 1.
  S()->trophyButtons[2] = &button;
  S()->AnnounceTrophies();  // not the tournament room
  EXPECT_FALSE(S()->IsTrophyAnnouncing());
  S()->SetScreenKind(7);
  manager->SetMasterAlpha(128);
  S()->AnnounceTrophies();  // still fading
  EXPECT_FALSE(S()->IsTrophyAnnouncing());
  manager->SetMasterAlpha(255);
  S()->AnnounceTrophies();
  EXPECT_TRUE(S()->IsTrophyAnnouncing());
  EXPECT_EQ(S()->GetTrophyToAnnounce(0), 1);  // no button for it: kept
  EXPECT_EQ(S()->GetTrophyToAnnounce(1), 0);
  // Type 1 has its button now, but type 2's announcement still runs and holds it back until
  // TrophyAnnouncementEnded().
  S()->trophyButtons[1] = &button;
  S()->AnnounceTrophies();  // one at a time
  EXPECT_EQ(S()->GetTrophyToAnnounce(0), 1);
  S()->TrophyAnnouncementEnded();
  S()->AnnounceTrophies();
  EXPECT_EQ(S()->GetTrophyToAnnounce(0), 0);
  // The button is a local that sits in the game's cast, so the script's pointers and the cast must
  // let go of it before it is destroyed.
  S()->trophyButtons[1] = S()->trophyButtons[2] = nullptr;
  button.SetCast(nullptr);
}

TEST_F(RoundEndSequence, MissingTrophyPicturesLoadIn158AndWaitIn159) {
  S()->loadedTrophies.clear();
  // The empty first slot is skipped, and only type 2 is loaded and flown, from slot 1.
  S()->SetTrophies(0, 2, 0);
  Enter(JewelState::kNextTrophy);
  EXPECT_EQ(S()->Requested(), JewelState::kTrophyLoad);
  Enter(JewelState::kTrophyLoad);
  EXPECT_EQ(S()->trophyLoads, std::vector<int>{2});
  Enter(JewelState::kTrophyWait);
  EXPECT_EQ(S()->Requested(), JewelState::kTrophyWait);
  S()->loadedTrophies.insert(2);
  Enter(JewelState::kTrophyWait);
  EXPECT_NE(S()->GetTrophySprite(1), nullptr);
}

TEST_F(RoundEndSequence, State161AwardsTrophiesAndRunsTheirSequence) {
  // A streak of 7 earns trophy type 1 here: its count goes from the missing key's 0 to 1, and the
  // type becomes pending in slot 0.
  UsePlayer("[tournament]\ncurstreak=7\n");
  Enter(JewelState::kAwardTrophies);
  EXPECT_EQ(PlayerInt(L"trophies", L"type1"), 1);
  EXPECT_EQ(S()->GetPendingTrophy(0), 1);
  EXPECT_EQ(S()->Requested(), JewelState::kNextTrophy);
}

class RoundEndWithoutAwardSettings : public RoundEndFixture {
 protected:
  // Makes the fixture leave out both the jewel and the trophy award file, so the flights have no
  // settings to run from.
  bool WithAwardSettings() const override { return false; }
};

TEST_F(RoundEndWithoutAwardSettings, TheAwardStaysAndTheStatesGoOn) {
  S()->Play(1, 1, 1);
  UsePlayer("[quests]\nr1-q3=1\n");
  ASSERT_TRUE(S()->AwardJewels());
  EXPECT_EQ(PlayerInt(L"jewels", L"type3"), 1);
  // The jewel just awarded is pending, yet without settings the sequence returns 0 rather than
  // waiting for something that cannot come.
  EXPECT_EQ(S()->RunAwardSequence(false), 0);
  Enter(JewelState::kNextJewel);
  EXPECT_EQ(S()->Requested(), JewelState::kLeaveForMap);
  EXPECT_EQ(S()->Delay(), 1000);
  EXPECT_EQ(S()->GetJewelSprite(A::kSlotA), nullptr);
  // Trophies behave alike: the pending one is not flown and the results follow directly.
  S()->SetTrophies(1, 0, 0);
  Enter(JewelState::kNextTrophy);
  EXPECT_EQ(S()->Requested(), JewelState::kTournamentResults);
  // 169 with a pending jewel but no settings goes the map's way.
  Enter(JewelState::kBoardOutEnd);
  EXPECT_EQ(S()->Requested(), JewelState::kLeaveForMap);
}

// After the trophies the results come up over the game's own music and pop
// in as the game's other boxes do.
TEST_F(RoundEndWithoutAwardSettings, TheResultsPopInOverTheGamesOwnMusic) {
  // The game is already running, so this file has to be in place before the results state is
  // entered.
  WriteFile("cfg/dtournament.cfg", "[dialog]\ncontrols=1\n");
  S()->Play(1, 1, 2);
  ASSERT_NE(S()->GetCast(), nullptr);
  JewelGameTournament game(nullptr, nullptr, nullptr, nullptr, FrPoint(0, 0));
  S()->SetBoard(&game);
  // Starts from another value so that the 5 below can only have been set by the state.
  S()->SetMusicState(0);
  Enter(JewelState::kTournamentResults);
  EXPECT_EQ(S()->GetMusicState(), 5) << "the game's own music fades in";
  KXResultsDialog* results = dynamic_cast<KXResultsDialog*>(S()->GetResultsDialog());
  ASSERT_NE(results, nullptr);
  EXPECT_TRUE(results->IsVisible());
  // Enter() has run just one 10 ms frame, so the box is still at the start of its pop-in.
  EXPECT_EQ(results->GetAlpha(), 0) << "it fades in from nothing";
  EXPECT_FLOAT_EQ(results->GetScale(), 0.1f) << "and grows from a tenth";
  // The board is a local of this case; the script must not keep its pointer into the tear-down.
  S()->SetBoard(nullptr);
}

}  // namespace
