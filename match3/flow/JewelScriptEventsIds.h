// The numbers the game script's event handlers name: the states they ask
// for (owned by the state files; named here until those files name them),
// the dialog and button ids the script listens to, the cue values its
// dialogs and sprites send and the fade times of its room changes.
#pragma once

#include <cstdint>

#include "match3/flow/JewelStates.h"

namespace JewelEvents {

// States the handlers change to: those the game flow names already under
// their names there, the others by what they do.
struct To {
  static constexpr int kGame = JewelState::kCreateLogic;  // the board logic is made
  static constexpr int kTitleDone = 101;                  // the title animation ended
  static constexpr int kTitleTransitionDone = 102;
  static constexpr int kPlayTournament = 111;  // the tournament board is entered
  static constexpr int kMapRoom = JewelState::kMapRoom;
  static constexpr int kRoundSetUp = JewelState::kRoundSetUp;
  static constexpr int kBoardFadeOut = JewelState::kMenuButtonOff;    // the room fades out before the board
  static constexpr int kBoardFadeIn = JewelState::kMenuButtonOffToo;  // the board fades in
  static constexpr int kReady = 124;                                  // the ready text after the fade-in
  static constexpr int kAvatarFaded = 127;                            // versus: the avatar fades in
  static constexpr int kAvatarShown = 128;
  static constexpr int kItemsFall = 134;  // items fall into a new board
  static constexpr int kFallEnded = 135;
  static constexpr int kAfterReady = 136;
  static constexpr int kBonusMode = 137;
  static constexpr int kRefill = 139;  // a pass of items falls in
  static constexpr int kRefillLanded = 140;
  static constexpr int kRoundCheck = JewelState::kRoundCheck;
  static constexpr int kBoardEnds = 146;
  static constexpr int kTimeIsUp = 152;
  static constexpr int kAwardJewel = 154;  // the jewel award sequence
  static constexpr int kAwardJewelLast = 156;
  static constexpr int kAwardTrophy = 157;  // the trophy award sequence
  static constexpr int kAwardTrophyLast = 159;
  static constexpr int kResults = JewelState::kResults;  // the results sequence begins
  static constexpr int kBoardFallsOut = 164;
  static constexpr int kBoardFallenOut = 165;
  static constexpr int kAvatarGone = 168;
  static constexpr int kResultsDone = JewelState::kResultsDone;
  static constexpr int kShowWaitingAward = 170;   // a waiting jewel award is shown
  static constexpr int kOutsideOrEntryway = 172;  // the outside museum or the entryway is built
  static constexpr int kEntrywayInside = 173;
  static constexpr int kToMap = 174;
  static constexpr int kToTournamentRoom = 176;
  static constexpr int kCelebration = 177;
  static constexpr int kNewspaper = 181;
  static constexpr int kNewspaperClosed = 182;
  static constexpr int kTournamentBoardShown = 184;
};

// The delays of those changes, in milliseconds.
struct Wait {
  static constexpr int kAfterFall = 500;
  static constexpr int kAfterBoardFallOut = 700;
  static constexpr int kAfterRefill = 160;
  static constexpr int kBoardFadeOutEnded = 3000;
  static constexpr int kTournamentFadedIn = 500;
  static constexpr int kTournamentFadedTo = 600;
  static constexpr int kReady = 1500;
  static constexpr int kFadeNotStarted = 500;
  static constexpr int kResults = 600;
  static constexpr int kPlayTournament = 50;
  static constexpr int kRoomFade = 1000;  // the screen's fade-out of a room change
  static constexpr int kMusicFade = 1000;
  static constexpr int kTournamentMusicFade = 2000;
  static constexpr int kNewspaperMusicFade = 300;
  static constexpr int kBannerFade = 500;
  static constexpr int kPopInScale = 60;  // a dialog's pop-in settles back to full size
};

// Screen kinds and the pending room.
struct Screen {
  static constexpr int kNoRoom = -1;
  static constexpr int kOutside = 2;
  static constexpr int kEntryway = 3;
  static constexpr int kMapRoom = 6;
  static constexpr int kTournamentRoom = 7;
};

// The dialogs that report to the script.
struct Dialog {
  static constexpr int kReturnMap = 100;
  static constexpr int kReturnTournament = 101;
  static constexpr int kMenu = 102;
  static constexpr int kTryAgain = 103;
  static constexpr int kRestart = 104;
  static constexpr int kPopupHint = 106;
  static constexpr int kQuit = 107;
  static constexpr int kFreeGold = 108;
  static constexpr int kConnectionError = 137;
  static constexpr int kResults = 145;
  static constexpr int kConnecting = 150;
  static constexpr int kConfirm = 1;  // a confirmation box's confirming button
};

// The buttons the script listens to.
struct Button {
  static constexpr int kMenu = 100;
  static constexpr int kEntryDoor = 101;
  static constexpr int kReturnToMap = 102;
  static constexpr int kGuestBook = 103;
  static constexpr int kInfoKiosk = 104;
  static constexpr int kCredits = 105;
  static constexpr int kBasicPlay = 106;
  static constexpr int kTournamentInfo = 107;
  static constexpr int kGuestBookToo = 108;
  static constexpr int kFreeGold = 114;
  static constexpr int kPlayTournament = 115;
  static constexpr int kStatistics = 116;
  static constexpr int kFirstTrophy = 117;
  static constexpr int kLastTrophy = 119;
  static constexpr int kFirstJewel = 121;
  static constexpr int kLastJewel = 150;
  static constexpr int kFirstArtifact = 151;
  static constexpr int kLastArtifact = 159;
  static constexpr int kNewspaperClose = 161;
  static constexpr int kWinBanner = 162;
  static constexpr int kPlayAs = 15;  // the engine's button that opens the sign-in
};

// The room and in-game menu's choices.
struct Choice {
  static constexpr int kOutside = 1;
  static constexpr int kEntryway = 2;
  static constexpr int kReturnMap = 3;
  static constexpr int kReturnTournament = 4;
  static constexpr int kRestart = 5;
  static constexpr int kQuit = 6;
  static constexpr int kOptions = 7;
  static constexpr int kLocationCard = 8;
  static constexpr int kBack = 9;
};

// Free-gold cursor modes.
struct Cursor {
  static constexpr int kArrow = 1;
  static constexpr int kWand = 2;
  static constexpr int kWandLoopSpeed = 32;
};

// The settings files of the script (JewelScript::kSettingsFileNames) the
// handlers read.
constexpr int kCelebrationSettings = 15;  // "cfg/animations/wincelebration.cfg"
constexpr int kTitleSettings = 16;        // "cfg/animations/titlescreen.cfg"
constexpr int kBigTextSettings = 17;      // "cfg/animations/bigtextbounce.cfg"
// The two values the game sends with its host events.
inline void* const kHostValueA = reinterpret_cast<void*>(intptr_t{1});
inline void* const kHostValueB = reinterpret_cast<void*>(intptr_t{2});

// Ids of member animations whose move end removes them.
constexpr int kCoinAnimationId = 4569;
constexpr int kAddTimeAnimationId = 4570;
constexpr int kOffScreen = 1000;
// A round counts as played (and saved, and charged in a tournament) from
// this many moves.
constexpr int kCountedMoves = 5;

}  // namespace JewelEvents
