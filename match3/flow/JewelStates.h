// The match-three script's game-flow states that the hosted loop names, and
// the limits of the script's own state range.
#pragma once

struct JewelState {
  static constexpr int kStart = 0;                 // the engine's start-up
  static constexpr int kCreateLogic = 100;         // the board logic is made
  static constexpr int kMapRoom = 113;             // the map room waits for input
  static constexpr int kRoundSetUp = 118;          // a round's set-up begins
  static constexpr int kMenuButtonOff = 122;       // the in-game menu button is shown
  static constexpr int kMenuButtonOffToo = 123;
  static constexpr int kRoundCheck = 141;          // the round checks for its end
  static constexpr int kRoundEnded = 153;          // a round ends
  static constexpr int kResults = 163;             // the results sequence begins
  static constexpr int kResultsDone = 169;         // the results sequence ends
  // ==== rooms states ====
  // ==== end rooms states ====

  // ==== round states ====
  // ==== end round states ====

  // ==== versus states ====
  // ==== end versus states ====

  // ==== play states ====
  // ==== end play states ====

  // ==== pause states ====
  // ==== end pause states ====

  // ==== roundend states ====
  static constexpr int kAwardLoadInPlay = 142;     // in play: the jewel's pictures start loading
  static constexpr int kAwardWaitInPlay = 143;     // in play: waits for them, then the jewel flies
  static constexpr int kNextJewel = 154;           // after the round: the next jewel's sequence
  static constexpr int kAwardLoad = 155;           // the shown jewels' pictures start loading
  static constexpr int kAwardWait = 156;           // waits for them
  static constexpr int kNextTrophy = 157;          // the next trophy's sequence
  static constexpr int kTrophyLoad = 158;          // the shown trophies' pictures start loading
  static constexpr int kTrophyWait = 159;          // waits for them
  static constexpr int kLeaveFinishedBoard = 160;  // decides how a finished board leaves
  static constexpr int kAwardTrophies = 161;       // the tournament's result: trophies
  static constexpr int kTournamentResults = 162;   // the tournament results dialog
  static constexpr int kBoardOut = 164;            // ice, monkey traps, then the items fall
  static constexpr int kEndGoldShimmer = 165;      // the gold shimmer ends
  static constexpr int kDeleteBoardSprites = 166;  // the board's sprites go
  static constexpr int kDeleteBoard = 167;         // the board goes
  static constexpr int kFadeMusic = 168;           // the music fades, the mini board slides away
  static constexpr int kLeaveForMap = 170;         // a waiting jewel flies to the centre
  static constexpr int kFadeToMap = 171;           // region pictures load, the screen fades out
  static constexpr int kBuildMuseumRoom = 172;     // a museum room is built
  static constexpr int kTearDownGame = 173;        // the game screen goes, then the engine's menu
  static constexpr int kRemoveRound = 174;         // the round's members go, then the next room
  static constexpr int kWaitRegionImages = 175;    // waits for the region pictures
  static constexpr int kToTournamentRoom = 176;    // the round's members go, then the tournament room
  static constexpr int kCelebrate = 177;           // the win celebration starts
  static constexpr int kCelebrationWait = 178;     // waits for a click and the minimum time
  static constexpr int kCelebrationFade = 179;     // everything fades out
  static constexpr int kCelebrationNews = 180;     // the black screen with the newspaper
  static constexpr int kNewspaperClose = 181;      // the newspaper's close button shows
  static constexpr int kCelebrationLeave = 182;    // fades out over 7000 ms
  static constexpr int kCelebrationDone = 183;     // back to the title
  static constexpr int kToTournament = 184;        // hands over to the tournament
  // Outside the round end's own range.
  static constexpr int kRoundSetUpAgain = 122;     // round set-up for the board's level and round
  static constexpr int kNextTournamentBoard = 120; // the next tournament board's set-up
  static constexpr int kEntryway = 105;            // the museum's entryway
  static constexpr int kOutsideMuseum = 103;       // the outside museum
  static constexpr int kTournamentRoom = 107;      // the tournament room
  static constexpr int kEngineMenu = 18;           // the engine's menu state
  static constexpr int kTournamentHandOver = 185;  // the tournament's own step
  static constexpr int kTournamentBoardEnd = 190;  // the tournament board's end
  // ==== end roundend states ====

  // ==== tournament states ====
  // ==== end tournament states ====

  // ==== museum states ====
  // ==== end museum states ====

  static constexpr int kLastOwnState = 190;        // above: no code of the script's own
  static constexpr int kLeaveBoard = 1191;         // hosted: the board is taken down
  static constexpr int kWaitForHost = 1192;        // hosted: wait for the host's next board
};
