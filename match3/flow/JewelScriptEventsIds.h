// The numbers the game script's event handlers name: the dialog and button
// ids the script listens to, the cue values its dialogs and sprites send and
// the fade times of its room changes.  The states they ask for are the game
// flow's (JewelState).
#pragma once

#include <cstdint>

#include "match3/flow/JewelStates.h"
#include "match3/meta/MetaNumbers.h"

namespace JewelEvents {

// The delays of the handlers' state changes, in milliseconds.
struct Wait {
  static constexpr int kAfterFall = 500;
  static constexpr int kAfterBoardFallOut = 700;
  static constexpr int kAfterRefill = 160;
  static constexpr int kBoardFadeOutEnded = 3000;
  static constexpr int kTournamentFadedIn = 500;
  static constexpr int kTournamentFadedTo = 600;
  static constexpr int kReady = 1500;
  static constexpr int kFadeNotStarted = 500;
  static constexpr int kBeforeBoardOut = 600;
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
  static constexpr int kRoundNotDealt = 109;  // the word that a board could not be dealt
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
  static constexpr int kFirstTrophy = MetaButton::kFirstTrophy;
  static constexpr int kLastTrophy = 119;
  static constexpr int kFirstJewel = MetaButton::kFirstJewel;
  static constexpr int kLastJewel = 150;
  static constexpr int kFirstArtifact = MetaButton::kFirstArtifact;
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
