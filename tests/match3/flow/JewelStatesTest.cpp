// The numbers behind the match-three script's state names.  Saved games
// keep the state a round was left in, the host starts and ends its boards
// through fixed states, and the museum's dialogs change the script's state
// by number, so a name may move about in the code but its value may not.
// Each number has one name: two names for one state let two parts of the
// flow read it as two different steps.  Every JewelState name is listed here.
#include <gtest/gtest.h>

#include <map>

#include "match3/flow/JewelStates.h"

namespace {

struct NamedState {
  int value;
  int number;
  const char* name;
};

#define STATE(name, number) {JewelState::name, number, #name}
constexpr NamedState kNamedStates[] = {
    STATE(kStart, 0), STATE(kMuseumShow, 8), STATE(kMuseumMenu, 11), STATE(kMuseumStartPlay, 12),
    STATE(kEngineMenu, 18), STATE(kCreateLogic, 100), STATE(kTitleSlide, 101), STATE(kTitleSlideEnded, 102),
    STATE(kOutsideMuseumFadeIn, 103), STATE(kOutsideMuseumSettled, 104), STATE(kEntrywayFadeIn, 105),
    STATE(kEntrywaySettled, 106), STATE(kTournamentRoomDark, 107), STATE(kTournamentRoomBuild, 108),
    STATE(kTournamentRoomFadeIn, 109), STATE(kTournamentRoomSettled, 110), STATE(kStartTournament, 111),
    STATE(kTournamentRoomDown, 112), STATE(kMapRoom, 113), STATE(kMapRoomFadeIn, 114),
    STATE(kMapRoomSettled, 115), STATE(kLeaveBoardFade, 116), STATE(kEndBoard, 117), STATE(kRoundSetUp, 118),
    STATE(kPlayerState, 119), STATE(kGameModeAndImages, 120), STATE(kLevelImagesWait, 121),
    STATE(kRoundInit, 122), STATE(kBoardViewFadeIn, 123), STATE(kGameModeBranch, 124),
    STATE(kRivalSetUp, 125), STATE(kPlayerAvatarSetUp, 126), STATE(kBoardImage, 127), STATE(kBakeBoard, 128),
    STATE(kClearCounters, 129), STATE(kClearCountersAgain, 130), STATE(kRoundItems, 131),
    STATE(kBuriedAndIce, 132), STATE(kBuriedOverlays, 133), STATE(kItemsFall, 134), STATE(kRoundOpening, 135),
    STATE(kGo, 136), STATE(kGoAgain, 137), STATE(kSettleFind, 138), STATE(kSettleFall, 139),
    STATE(kSettleResolve, 140), STATE(kTurnPoll, 141), STATE(kAwardLoadInPlay, 142),
    STATE(kAwardWaitInPlay, 143), STATE(kRivalSwap, 144), STATE(kRivalSwapDone, 145), STATE(kBonusStart, 146),
    STATE(kBonusStep, 147), STATE(kBonusSettle, 148), STATE(kBonusSettled, 149), STATE(kBonusForget, 150),
    STATE(kPlayEnd, 152), STATE(kRoundEnded, 153), STATE(kNextJewel, 154), STATE(kAwardLoad, 155),
    STATE(kAwardWait, 156), STATE(kNextTrophy, 157), STATE(kTrophyLoad, 158), STATE(kTrophyWait, 159),
    STATE(kLeaveFinishedBoard, 160), STATE(kAwardTrophies, 161), STATE(kTournamentResults, 162),
    STATE(kBoardOutStart, 163), STATE(kBoardOut, 164), STATE(kEndGoldShimmer, 165),
    STATE(kDeleteBoardSprites, 166), STATE(kDeleteBoard, 167), STATE(kFadeMusic, 168),
    STATE(kBoardOutEnd, 169), STATE(kLeaveForMap, 170), STATE(kFadeToMap, 171), STATE(kBuildMuseumRoom, 172),
    STATE(kTearDownGame, 173), STATE(kRemoveRound, 174), STATE(kWaitRegionImages, 175),
    STATE(kToTournamentRoom, 176), STATE(kCelebrate, 177), STATE(kCelebrationWait, 178),
    STATE(kCelebrationFade, 179), STATE(kCelebrationNews, 180), STATE(kShowNewspaperClose, 181),
    STATE(kCelebrationLeave, 182), STATE(kCelebrationDone, 183), STATE(kTournamentExchange, 184),
    STATE(kTournamentStart, 185), STATE(kTournamentSend, 186), STATE(kTournamentConnectError, 187),
    STATE(kTournamentConnect, 188), STATE(kTournamentReply, 189), STATE(kTournamentDone, 190), STATE(kContestPrompt, 191),
    STATE(kLeaveBoard, 1191), STATE(kWaitForHost, 1192),
};
#undef STATE

}  // namespace

TEST(JewelStates, EachNamedStateKeepsItsNumber) {
  for (const NamedState& state : kNamedStates) EXPECT_EQ(state.value, state.number) << state.name;
  // The script's own range ends at the tournament's last state; the hosted
  // states lie above it.
  EXPECT_EQ(kLastOwnJewelState, 190);
  EXPECT_GT(JewelState::kLeaveBoard, kLastOwnJewelState);
  EXPECT_GT(JewelState::kWaitForHost, kLastOwnJewelState);
}

TEST(JewelStates, NoTwoNamesShareANumber) {
  std::map<int, const char*> named;
  for (const NamedState& state : kNamedStates) {
    const auto [first, fresh] = named.emplace(state.value, state.name);
    EXPECT_TRUE(fresh) << state.name << " and " << first->second << " both name state " << state.value;
  }
}
