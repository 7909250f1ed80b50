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
  // ==== end roundend states ====

  // ==== tournament states ====
  // ==== end tournament states ====

  // ==== museum states ====
  // ==== end museum states ====

  static constexpr int kLastOwnState = 190;        // above: no code of the script's own
  static constexpr int kLeaveBoard = 1191;         // hosted: the board is taken down
  static constexpr int kWaitForHost = 1192;        // hosted: wait for the host's next board
};
