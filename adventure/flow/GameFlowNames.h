// The names of the adventure's fixed numbers: the states of the game's
// state machine (100 to 216), the click ids its buttons carry (2000 to 2108)
// and the script events it answers.  The numbers themselves are fixed: the
// XML scripts send the click ids and set states by number, saves keep the
// state a game was left in, so a value here never changes.
//
// States and ids are plain ints (the state machine, the input events and
// the XML scripts all carry ints); the namespaces only give them names.
#pragma once

namespace State {

// ---- start-up, main menu and players --------------------------------------
constexpr int kOpening = 100;                // the opening screen; starts the start-up loading once
constexpr int kWaitForLoading = 101;         // polls the start-up loading thread
constexpr int kWaitForLoadingAgain = 102;    // the other half of that poll: back to 101
constexpr int kLoadingWaitDone = 103;        // no entry actions: the start-up loading has finished
constexpr int kOpeningScriptDone = 104;      // no entry actions: the opening script's cue
constexpr int kMainMenu = 105;               // the main menu, waiting for clicks
constexpr int kClosingMovie = 106;           // the movie after the last level
constexpr int kAfterClosingMovie = 107;
constexpr int kMainMenuBoot = 108;           // builds the main menu after the closing movie
constexpr int kIdleAfterMenuBoot = 109;      // no entry actions
constexpr int kPlayChosen = 110;             // Play was clicked: the level loading follows
constexpr int kPlayerList = 111;
constexpr int kLeavePlayerList = 112;        // applies the chosen player's profile
constexpr int kNameEntry = 113;
constexpr int kFirstNameAccepted = 114;      // the first player's name: straight into the game
constexpr int kNameAccepted = 115;           // a further player's name: back to the list
constexpr int kDeletePlayerQuestion = 116;
constexpr int kAfterDeleteQuestion = 117;
constexpr int kMainMenuFromMap = 118;
constexpr int kMainMenuFromJournal = 119;    // quits a game in progress from the journal or inventory

// ---- options, help, high scores and exit ----------------------------------
constexpr int kCreditsClosed = 120;          // back to the options the credits came from
constexpr int kIdleAfterCredits = 121;       // no entry actions
constexpr int kOptionsFromPause = 122;
constexpr int kOptionsClosedToPause = 123;
constexpr int kOptionsFromMenu = 124;
constexpr int kOptionsClosedToMenu = 125;
constexpr int kCreditsFromOptions = 126;
constexpr int kHighScores = 127;
constexpr int kHighScoresClosed = 128;
constexpr int kHelpFromMenu = 129;
constexpr int kHelpClosedToMenu = 130;
constexpr int kHelpFromPause = 131;
constexpr int kHelpClosedToPause = 132;
constexpr int kExitQuestion = 133;
constexpr int kExitConfirmed = 134;          // the exit message; its script event quits
constexpr int kExitDeclined = 135;

// ---- the world map and its sequences --------------------------------------
constexpr int kMap = 136;                    // builds the map (or goes to the board) and is played
constexpr int kSunstoneFlies = 137;          // the won sunstone flies to its glow
constexpr int kSunstoneGlowLights = 138;
constexpr int kSunstoneSlotFrame = 139;
constexpr int kSunstoneSlotLights = 140;     // lights slot slotIndex
constexpr int kSunstoneNextSlot = 141;       // the next slot, or the map comes back
constexpr int kSunstoneMapScroll = 142;      // the map scrolls to the new location
constexpr int kSunstoneSitesAppear = 143;
constexpr int kSunstoneSequenceEnd = 144;    // makes the map current again
constexpr int kIntroPause = 145;             // the first visit's zoom-in starts
constexpr int kIntroZoom = 146;
constexpr int kIntroSitesAppear = 147;
constexpr int kIntroEnd = 148;               // makes the map current again

// ---- search scenes ---------------------------------------------------------
constexpr int kMapToSearchScene = 149;       // the cover fades in over the map
constexpr int kMapToSearchSceneStop = 150;
constexpr int kMapToMainMenu = 151;
constexpr int kMapToScrolling = 152;         // the cover fades in over the map
constexpr int kMapToScrollingStop = 153;
constexpr int kScrollingScreen = 154;        // builds the scrolling search screen and is played
constexpr int kScrollingResult = 155;
constexpr int kSearchScene = 156;            // builds the hidden-object scene and is played
constexpr int kSearchSceneStop = 157;        // reached only from a script: on to the judgement
constexpr int kScrollingToJournal = 158;
constexpr int kScrollingToJournalTeardown = 159;
constexpr int kScrollingToMapTeardown = 160;
constexpr int kScrollingRetry = 161;         // the screen is torn down and built again
constexpr int kScrollingToMap = 162;
constexpr int kScrollingDone = 163;          // the cover fades in after the result

// ---- journal, score tally and credits --------------------------------------
constexpr int kJournal = 164;
constexpr int kJournalToMap = 165;
constexpr int kJournalToMapTeardown = 166;
constexpr int kJournalToMainMenu = 167;
constexpr int kCredits = 168;
constexpr int kLeaveCredits = 169;
constexpr int kScoreTally = 170;
constexpr int kLeaveTally = 171;
constexpr int kAfterTally = 172;             // the shop, or the closing movie after the last level
constexpr int kMapToSearchSceneTeardown = 173;
constexpr int kMapToScrollingTeardown = 174;

// ---- leaving a hidden-object scene -----------------------------------------
constexpr int kSearchSceneToBoard = 175;     // reached only from a script
constexpr int kSceneJudgement = 176;         // judges the scene that was won or left
constexpr int kCoinToolTip = 177;            // the coin tooltip, when it is due
constexpr int kSceneTeardown = 178;          // the map, or the board when the level is complete
constexpr int kSceneToJournal = 179;
constexpr int kSceneToJournalTeardown = 180;
constexpr int kSceneTimeOut = 181;
constexpr int kSceneTimeOutTeardown = 182;
constexpr int kLevelRestart = 183;

// ---- the jewel board and the sunstone reveal -------------------------------
constexpr int kEnterBoard = 184;             // creates or shows the board host
constexpr int kBoardAttempt = 185;           // sends the board to the hosted game
constexpr int kBoardPlay = 186;
constexpr int kCoinFlights = 187;            // the scene's coins fly to the score
constexpr int kBoardCompleteWait = 188;      // no entry actions: waits for the board's end
constexpr int kRevealStart = 189;
constexpr int kRevealSunstone = 190;
constexpr int kRevealSmash = 191;
constexpr int kRevealJewelShows = 192;
constexpr int kRevealJewelEmerges = 193;
constexpr int kRevealCover = 194;
constexpr int kRevealEnd = 195;              // the board goes: the tally follows
constexpr int kBoardTimeOutRestart = 196;    // the level clock ran out on the board

// ---- movies, response page and more screen changes --------------------------
constexpr int kResponsePage = 197;           // after the start-up loading: on to the main menu
constexpr int kScrollingRelease = 198;       // a screen without layers is let go: the map
constexpr int kLeaveJournalForMap = 199;     // the journal screen goes: the map follows
constexpr int kMapToJournalTeardown = 200;
constexpr int kMapToJournal = 201;           // the cover fades in over the map
constexpr int kMapToJournalStop = 202;
constexpr int kMenuToCredits = 203;          // the main menu goes, the credits come
constexpr int kMenuCreditsWait = 204;
constexpr int kUpgradeShop = 205;
constexpr int kLeaveShop = 206;              // the next level, or the closing movie
constexpr int kIdleAfterShop = 207;          // no entry actions
constexpr int kLevelReady = 208;             // the next level's counters and clock: the journal
constexpr int kLevelChange = 209;            // the shop goes, the next level loads
constexpr int kOpeningMovie = 210;
constexpr int kAfterOpeningMovie = 211;
constexpr int kPauseMenu = 212;
constexpr int kQuitBoardToMenu = 213;
constexpr int kQuitSceneToMenu = 214;
constexpr int kQuitScrollingToMenu = 215;
constexpr int kLoadLevel = 216;              // starts the level loading thread

constexpr int kFirst = kOpening;
constexpr int kLast = kLoadLevel;

}  // namespace State

namespace ClickId {

// ---- main menu ----------------------------------------------------------------
constexpr int kHostLink = 2000;
constexpr int kPlay = 2001;
constexpr int kMenuCredits = 2002;
constexpr int kMenuOptions = 2003;
constexpr int kMenuHelp = 2004;
constexpr int kMenuExit = 2005;
constexpr int kMenuPlayers = 2058;           // opens the player list
constexpr int kMenuHighScores = 2063;

// ---- in-game buttons (their meaning depends on the screen) ---------------------
constexpr int kMapMainMenu = 2006;
constexpr int kJournalBack = 2008;           // the journal's way back to the map
constexpr int kJournal = 2009;               // on the board: the leave-board dialog
constexpr int kMenu = 2010;                  // the pause menu
constexpr int kCreditsBack = 2011;
constexpr int kHint = 2012;                  // on the board: free gold, which costs a hint
constexpr int kJournalPageBack = 2013;
constexpr int kJournalPageForward = 2014;
constexpr int kScrollingStart = 2022;
constexpr int kScrollingOk = 2030;
constexpr int kFreezeClock = 2050;           // freezes or thaws the scene's clock
constexpr int kMap = 2088;                   // on the board: the leave-board dialog
constexpr int kHeldObject = 2089;            // picks up or puts down the held object
constexpr int kShardBoard = 2094;            // the shard tab's board button: nothing answers it
constexpr int kBoardSkip = 2095;             // opens the leave-board dialog
constexpr int kLeaveBoardYes = 2096;
constexpr int kLeaveBoardNo = 2097;
constexpr int kScrollingRetry = 2107;
constexpr int kPromotionOk = 2108;

// ---- upgrade shop and score tally ------------------------------------------------
constexpr int kShopContinue = 2015;
constexpr int kBuyHints = 2016;              // the first of the five upgrades, in this order
constexpr int kBuyJewelBoard = 2017;
constexpr int kBuyJewelSense = 2018;
constexpr int kBuyDragonfly = 2019;
constexpr int kBuyFreezeTime = 2020;
constexpr int kFinishTally = 2055;

// ---- tooltips and the inventory panel -------------------------------------------
constexpr int kToolTipDone = 2056;
constexpr int kToolTipCheckBox = 2057;       // tips on or off
constexpr int kInventoryTab0 = 2098;         // shards
constexpr int kInventoryTab1 = 2099;         // items
constexpr int kInventoryTab2 = 2100;         // the adventure item
constexpr int kInventoryDown = 2101;
constexpr int kInventoryUp = 2102;
constexpr int kInventorySlot1 = 2103;        // picks up or drops the entry of that slot
constexpr int kInventorySlot2 = 2104;
constexpr int kInventorySlot3 = 2105;

// ---- options, help, high scores and exit -----------------------------------------
constexpr int kOptionsClose = 2059;
constexpr int kExitYes = 2060;
constexpr int kExitNo = 2061;
constexpr int kHelpClose = 2062;
constexpr int kHighScoresClose = 2064;
constexpr int kHelpPageBack = 2080;
constexpr int kHelpPageForward = 2081;
constexpr int kFullScreenCheckBox = 2085;
constexpr int kTipsCheckBox = 2086;
constexpr int kOptionsCredits = 2087;

// ---- player list, name entry and the delete question ------------------------------
constexpr int kPlayerListClose = 2065;       // without a change
constexpr int kNewPlayer = 2066;
constexpr int kNameCancel = 2067;
constexpr int kNameAccept = 2068;
constexpr int kDeletePlayer = 2069;
constexpr int kPlayerListDown = 2070;
constexpr int kPlayerListUp = 2071;
constexpr int kPlayerLine1 = 2072;           // the five visible lines, 2072 to 2076
constexpr int kPlayerLine2 = 2073;
constexpr int kPlayerLine3 = 2074;
constexpr int kPlayerLine4 = 2075;
constexpr int kPlayerLine5 = 2076;
constexpr int kTakePlayer = 2077;
constexpr int kDeleteYes = 2078;
constexpr int kDeleteNo = 2079;
constexpr int kNewPlayerToo = 2106;          // the list's second new-player button

// ---- pause menu ---------------------------------------------------------------------
constexpr int kPauseMainMenu = 2090;
constexpr int kPauseOptions = 2091;
constexpr int kPauseHelp = 2092;
constexpr int kPauseResume = 2093;

}  // namespace ClickId

namespace ScriptEvent {

// The click id of the script event that the exit message's script posts
// when it has been shown: the game quits.
constexpr int kQuitGame = 12321;

}  // namespace ScriptEvent
