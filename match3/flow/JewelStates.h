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
  static constexpr int kStartTournament = 111;      // a tournament game starts
  static constexpr int kTournamentRoomDown = 112;   // the tournament room is taken down
  static constexpr int kMapRoomFadeIn = 114;        // the map room fades in
  static constexpr int kMapRoomSettled = 115;       // the map room has settled
  static constexpr int kLeaveBoardFade = 116;       // a board fades out to the next one
  static constexpr int kEndBoard = 117;             // the board is ended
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
  // ==== end roundend states ====

  // ==== tournament states ====
  // ==== end tournament states ====

  // ==== museum states ====
  // ==== end museum states ====

  static constexpr int kLastOwnState = 190;        // above: no code of the script's own
  static constexpr int kLeaveBoard = 1191;         // hosted: the board is taken down
  static constexpr int kWaitForHost = 1192;        // hosted: wait for the host's next board
};
