// The match-three script's game-flow states: one name for each number, said
// by what the state does.  The numbers are fixed (saved games, the host and
// the dialogs that change the script's state rely on them), so a value here
// never changes and no two names share one.  A new state gets its name here
// and its row in the state table of the match-three tests (JewelStatesTest).
#pragma once

#include "match3/meta/MetaNumbers.h"

struct JewelState {
  static constexpr int kStart = 0;                 // the engine's start-up
  static constexpr int kCreateLogic = 100;         // the board logic is made
  static constexpr int kMapRoom = 113;             // the map room waits for input
  static constexpr int kRoundSetUp = 118;          // a round's set-up begins: scores reset, logo and marker
  static constexpr int kTurnPoll = 141;            // the turn poll: race over, hints, the rival's choice
  static constexpr int kRoundEnded = 153;          // a round ends
  static constexpr int kBoardOutStart = 163;       // the board-out starts: marker parked, board shown
  static constexpr int kBoardOutEnd = 169;         // the round's members go and what follows is chosen
  // ==== rooms states ====
  static constexpr int kMuseumShow = 8;             // the title, or the museum room, after the menu loads
  static constexpr int kMuseumMenu = 11;            // back from the engine's menu: the room settles
  static constexpr int kMuseumStartPlay = 12;       // the museum's start of play
  static constexpr int kTitleSlide = 101;           // the title slides away to the outside museum
  static constexpr int kTitleSlideEnded = 102;      // the outside museum after the slide
  static constexpr int kOutsideMuseumFadeIn = 103;  // the outside museum fades in
  static constexpr int kOutsideMuseumSettled = 104; // the outside museum has settled
  static constexpr int kEntrywayFadeIn = 105;       // the entryway fades in
  static constexpr int kEntrywaySettled = 106;      // the entryway has settled
  static constexpr int kTournamentRoomDark = 107;   // the screen goes dark for the tournament room
  static constexpr int kTournamentRoomBuild = 108;  // waits for its images, then builds it
  static constexpr int kTournamentRoomFadeIn = 109; // the tournament room fades in
  static constexpr int kTournamentRoomSettled = 110;// the tournament room has settled
  static constexpr int kStartTournament = MetaState::kStartTournament;      // a tournament game starts
  static constexpr int kTournamentRoomDown = 112;   // the tournament room is taken down
  static constexpr int kMapRoomFadeIn = 114;        // the map room fades in
  static constexpr int kMapRoomSettled = 115;       // the map room has settled
  static constexpr int kLeaveBoardFade = 116;       // a board fades out to the next one
  static constexpr int kEndBoard = 117;             // the board is ended
  // ==== end rooms states ====

  // ==== round states ====
  static constexpr int kPlayerState = 119;         // the player's state is loaded
  static constexpr int kGameModeAndImages = 120;   // the round's game mode, the level's images asked for
  static constexpr int kLevelImagesWait = 121;     // waits for the level's images
  static constexpr int kRoundInit = 122;           // the HUD and the round's cells; a board's set-up again
  static constexpr int kBoardViewFadeIn = 123;     // the board view, the music, the fade-in
  static constexpr int kGameModeBranch = 124;      // versus and opponent rounds take their set-up
  static constexpr int kRivalSetUp = 125;          // the rival's avatar (versus and opponent rounds)
  static constexpr int kPlayerAvatarSetUp = 126;   // the player's avatar (versus rounds)
  static constexpr int kBoardImage = MetaState::kBoardImage;          // the board picture fades in
  static constexpr int kBakeBoard = 128;           // the board picture joins the background
  static constexpr int kClearCounters = 129;       // the round's counters are cleared
  static constexpr int kClearCountersAgain = 130;  // and once more
  static constexpr int kRoundItems = 131;          // the round's items are chosen
  static constexpr int kBuriedAndIce = 132;        // buried items and ice appear
  static constexpr int kBuriedOverlays = 133;      // the buried items' overlays
  static constexpr int kItemsFall = 134;           // the items fall in, one row a step
  static constexpr int kRoundOpening = 135;        // the opening big text
  static constexpr int kGo = 136;                  // "go", and the upgrade's gold cells
  static constexpr int kGoAgain = 137;             // "go" after the bonus-mode text
  static constexpr int kSettleFind = 138;          // after a swap: which items fall
  static constexpr int kSettleFall = 139;          // the falls start
  static constexpr int kSettleResolve = 140;       // matches resolved, what follows decided
  static constexpr int kRivalSwap = 144;           // the versus rival swaps
  static constexpr int kRivalSwapDone = 145;       // back to the turn poll
  static constexpr int kBonusStart = 146;          // the bonus count begins
  static constexpr int kBonusStep = 147;           // one counting step
  static constexpr int kBonusSettle = 148;         // the counters settle
  static constexpr int kBonusSettled = 149;        // every counter has settled
  static constexpr int kBonusForget = 150;         // the counters are forgotten
  static constexpr int kPlayEnd = 152;             // time is up or the race decided: the music stops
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
  static constexpr int kAwardTrophies = MetaState::kAwardTrophies;       // the tournament's result: trophies
  static constexpr int kTournamentResults = 162;   // the tournament results dialog
  static constexpr int kBoardOut = 164;            // ice, monkey traps, then the items fall
  static constexpr int kEndGoldShimmer = 165;      // the gold shimmer ends
  static constexpr int kDeleteBoardSprites = 166;  // the board's sprites go
  static constexpr int kDeleteBoard = 167;         // the board goes
  static constexpr int kFadeMusic = 168;           // the music fades, the mini board slides away
  static constexpr int kLeaveForMap = 170;         // a waiting jewel flies to the centre
  static constexpr int kFadeToMap = 171;           // region pictures load, the screen fades out
  static constexpr int kBuildMuseumRoom = MetaState::kBuildMuseumRoom;     // a museum room is built
  static constexpr int kTearDownGame = 173;        // the game screen goes, then the engine's menu
  static constexpr int kRemoveRound = 174;         // the round's members go, then the map room or the museum
  static constexpr int kWaitRegionImages = 175;    // waits for the region pictures
  static constexpr int kToTournamentRoom = MetaState::kToTournamentRoom;    // the round's members go, then the tournament room
  static constexpr int kCelebrate = 177;           // the win celebration starts
  static constexpr int kCelebrationWait = 178;     // waits for a click and the minimum time
  static constexpr int kCelebrationFade = 179;     // everything fades out
  static constexpr int kCelebrationNews = 180;     // the black screen with the newspaper
  static constexpr int kShowNewspaperClose = 181;  // the newspaper's close button shows
  static constexpr int kCelebrationLeave = 182;    // fades out over 7000 ms
  static constexpr int kCelebrationDone = 183;     // back to the title
  static constexpr int kTournamentExchange = 184;  // hands a tournament board over to its request exchange
  // Outside the round end's own range.
  static constexpr int kEngineMenu = 18;           // the engine's menu state
  // ==== end roundend states ====

  // ==== tournament states ====
  static constexpr int kTournamentStart = 185;         // the start request is built
  static constexpr int kTournamentSend = MetaState::kTournamentSend;          // the request goes on its thread
  static constexpr int kTournamentConnectError = MetaState::kTournamentConnectError;  // the connection error message
  static constexpr int kTournamentConnect = MetaState::kTournamentConnect;       // the connecting message
  static constexpr int kTournamentReply = MetaState::kTournamentReply;         // the server's answer is read
  static constexpr int kTournamentDone = 190;          // the board's done request is built
  // ==== end tournament states ====

  // ==== museum states ====
  // ==== end museum states ====

  static constexpr int kContestPrompt = 191;       // the contest prompts as its sign's press does
  static constexpr int kLeaveBoard = 1191;         // hosted: the board is taken down
  static constexpr int kWaitForHost = 1192;        // hosted: wait for the host's next board
};

// The script's own states run from 0 to this one; above it (the hosted
// states included) only the engine's part and the contest check run.
constexpr int kLastOwnJewelState = JewelState::kTournamentDone;
