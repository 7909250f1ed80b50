// The game script's cues that end the award sequences and the items'
// landings: the jewel and trophy award members' cue points, the items
// falling into a new board, and the win banner's click.
#include <gtest/gtest.h>

#include "framework/scene/CastMemberButton.h"
#include "framework/core/CueListener.h"
#include "match3/board/JewelItem.h"
#include "match3/flow/JewelScriptEventsIds.h"
#include "tests/match3/flow/JewelScriptEventsSupport.h"

namespace jewelevents {
namespace {

class JewelEventsAward : public EventsFixture {
 protected:
  // A member of the manager's cast.
  CastMemberImage* Member() {
    auto* member = new CastMemberImage(nullptr, static_cast<Image*>(nullptr), 0, 0, 5, false);
    member->SetCast(main->GetCast());
    return member;
  }
  Cast* TheCast() { return main->GetCast(); }
};

TEST_F(JewelEventsAward, TheFirstAwardsEndTakesItAndItsEffectsOffAndResumesTheMuseum) {
  for (int value : {107, 108}) {
    CastMemberImage* award = Member();
    CastMemberImage* effect = Member();
    script->_awardMembers[0] = award;
    script->_awardEffects[0] = {effect};
    script->_awardShown[0] = true;
    script->calls.clear();
    main->SetMasterInput(false);
    script->Place(150);
    script->CuePoint(award, Cues::kAnimScript, value);
    EXPECT_EQ(script->_awardMembers[0], nullptr);
    EXPECT_TRUE(script->_awardEffects[0].empty());
    EXPECT_FALSE(script->_awardShown[0]);
    EXPECT_FALSE(TheCast()->Contains(award));
    EXPECT_FALSE(TheCast()->Contains(effect));
    EXPECT_TRUE(main->MasterInput());
    EXPECT_EQ(script->calls, Calls{L"PlayRoomMusic"});
    Step();
  }
}

TEST_F(JewelEventsAward, OnlyValue109EndsTheSecondAward) {
  CastMemberImage* second = Member();
  script->_awardMembers[1] = second;
  script->_awardShown[1] = true;
  script->Place(150);
  script->CuePoint(second, Cues::kAnimScript, 107);  // the first award's end value
  EXPECT_EQ(script->_awardMembers[1], second);
  script->CuePoint(second, Cues::kAnimScript, 109);
  EXPECT_EQ(script->_awardMembers[1], nullptr);
  EXPECT_FALSE(script->_awardShown[1]);
  EXPECT_FALSE(TheCast()->Contains(second));
}

TEST_F(JewelEventsAward, AnAwardsLandingGoesBackToTheAwardStateWhileItRuns) {
  CastMemberImage* award = Member();
  script->_awardMembers[0] = award;
  for (int state : {154, 155, 156}) {
    script->Place(state);
    script->CuePoint(award, Cues::kAnimScript, 101);
    EXPECT_EQ(script->GetNextState(), 154) << state;
  }
  script->Place(157);
  script->CuePoint(award, Cues::kAnimScript, 102);  // no board view: nothing to settle
  EXPECT_FALSE(script->ChangePending());
  EXPECT_EQ(script->_awardMembers[0], award);
}

// The award sequence flies each slot's jewel with its shine and the shared
// effects: the jewel's cue points are the award member's, so its landing
// moves the sequence (or the settling board) on, and its arrival in the
// corner takes the jewel, its shine and the effects off.
TEST_F(JewelEventsAward, AJewelsFlightOfTheAwardSequenceIsItsSlotsAwardMember) {
  struct FlightCase {
    int slot;
    int landing, gone;
  };
  for (const FlightCase& k : {FlightCase{0, 101, 107}, FlightCase{1, 102, 109}}) {
    CastMemberImage* jewel = Member();
    CastMemberImage* shine = Member();
    CastMemberImage* sparkles = Member();
    script->_jewelSprite[k.slot] = jewel;
    script->_shineSprite[k.slot] = shine;
    script->_effectSprite[2] = sparkles;
    script->_jewelShown[k.slot] = 5;
    script->Place(155);
    script->CuePoint(jewel, Cues::kAnimScript, k.landing);
    EXPECT_EQ(script->GetNextState(), 154) << "slot " << k.slot << ": the next award follows its landing";
    main->SetMasterInput(false);
    script->calls.clear();
    script->Place(150);
    script->CuePoint(jewel, Cues::kAnimScript, k.gone);
    EXPECT_EQ(script->_jewelSprite[k.slot], nullptr) << "slot " << k.slot;
    EXPECT_EQ(script->_shineSprite[k.slot], nullptr) << "slot " << k.slot;
    EXPECT_EQ(script->_effectSprite[2], nullptr) << "slot " << k.slot;
    EXPECT_EQ(script->_jewelShown[k.slot], 0) << "slot " << k.slot;
    for (CastMember* m : {static_cast<CastMember*>(jewel), static_cast<CastMember*>(shine),
                          static_cast<CastMember*>(sparkles)})
      EXPECT_FALSE(TheCast()->Contains(m)) << "slot " << k.slot;
    EXPECT_TRUE(main->MasterInput());
    EXPECT_EQ(script->calls, Calls{L"PlayRoomMusic"});
    Step();
  }
}

TEST_F(JewelEventsAward, TheTrophiesEffectsGoWithTheLastTrophy) {
  CastMemberImage* first = Member();
  CastMemberImage* second = Member();
  CastMemberImage* shine = Member();
  script->_trophyMembers[0] = first;
  script->_trophyMembers[2] = second;
  script->_trophyCounters[0] = 3;
  script->_trophyCounters[2] = 1;
  script->_trophyEffects = {shine};
  script->Place(158);
  script->CuePoint(first, Cues::kAnimScript, 101);  // not the trophy's end value
  EXPECT_EQ(script->_trophyMembers[0], first);
  script->CuePoint(first, Cues::kAnimScript, 102);
  EXPECT_EQ(script->GetNextState(), 157);
  EXPECT_EQ(script->_trophyMembers[0], nullptr);
  EXPECT_EQ(script->_trophyCounters[0], 0);
  EXPECT_TRUE(TheCast()->Contains(shine));  // a trophy is still counting
  script->Place(160);
  script->CuePoint(second, Cues::kAnimScript, 102);
  EXPECT_FALSE(script->ChangePending());  // past the trophy states
  EXPECT_FALSE(TheCast()->Contains(shine));
  EXPECT_TRUE(script->_trophyEffects.empty());
}

TEST_F(JewelEventsAward, ItemsFallingIntoANewBoardDustAndTheLastOneLeadsOn) {
  fw->SetHighDetail(true);
  script->Place(134);
  auto* falls = new JewelItem(TheCast(), nullptr, nullptr, nullptr, nullptr, 2, 3);
  auto* last = new JewelItem(TheCast(), nullptr, nullptr, nullptr, nullptr, 2, 3);
  falls->SetCast(TheCast());
  last->SetCast(TheCast());
  falls->landingA = true;
  last->landingB = true;
  const int before = TheCast()->Size();
  script->Cue(falls, Cues::kMoveEnded, 0);
  EXPECT_FALSE(falls->landingA);
  EXPECT_EQ(TheCast()->Size(), before + 1);  // its dust
  EXPECT_FALSE(script->ChangePending());
  fw->SetHighDetail(false);
  falls->landingA = true;
  script->Cue(falls, Cues::kMoveEnded, 0);
  EXPECT_EQ(TheCast()->Size(), before + 1);  // no dust in low detail
  EXPECT_FALSE(falls->landingA);
  script->Cue(last, Cues::kMoveEnded, 0);
  EXPECT_EQ(script->GetNextState(), 135);
  EXPECT_EQ(script->PendingDelay(), 500);
}

TEST_F(JewelEventsAward, TheWinBannerStartsTheCelebrationAndStopsTheRoom) {
  CastMemberImage* roomMember = Member();
  script->_roomMembers = {roomMember, nullptr};
  // The museum's menu button stops; the round's, which the museum does not
  // show, is not the banner's business.
  auto* museumMenu = new CastMemberButton(TheCast(), static_cast<Image*>(nullptr), 100, 0, 0, 5);
  auto* roundMenu = new CastMemberButton(TheCast(), static_cast<Image*>(nullptr), 100, 0, 0, 5);
  script->_museumMenuButton = museumMenu;
  script->_menuButton = roundMenu;
  script->ButtonClicked(JewelEvents::Button::kWinBanner, 1);
  EXPECT_FALSE(museumMenu->GetEnabled());
  EXPECT_TRUE(roundMenu->GetEnabled());
  script->_museumMenuButton = script->_menuButton = nullptr;
  EXPECT_TRUE(script->_celebrationDue);
  EXPECT_TRUE(script->_celebrationReplay);
  EXPECT_EQ(script->calls,
            (Calls{L"BlockWinBanner(1)", L"ShowWinCelebration", L"DoorClickable(0)", L"ContestButton(0)"}));
  EXPECT_EQ(script->GetNextState(), 177);
  script->_roomMembers.clear();
}

}  // namespace
}  // namespace jewelevents
