// The numbers the meta-game's rooms, props and dialogs share with the game
// script: the game-flow states they ask the script for, the first ids of the
// collection pages' buttons and the free-gold charge caps.  The script's own
// tables (JewelState, JewelEvents) name these values from here, so each
// number is written once.
#pragma once

struct MetaState {
  static constexpr int kStartTournament = 111;        // a tournament game starts
  static constexpr int kBoardImage = 127;             // the board picture fades in
  static constexpr int kAwardTrophies = 161;          // the tournament's result: trophies
  static constexpr int kBuildMuseumRoom = 172;        // a museum room is built
  static constexpr int kToTournamentRoom = 176;       // the round's members go, then the tournament room
  static constexpr int kTournamentSend = 186;         // the request goes on its thread
  static constexpr int kTournamentConnectError = 187; // the connection error message
  static constexpr int kTournamentConnect = 188;      // the connecting message
  static constexpr int kTournamentReply = 189;        // the server's answer is read
};

struct MetaButton {
  static constexpr int kFirstTrophy = 117;
  static constexpr int kFirstJewel = 121;
  static constexpr int kFirstArtifact = 151;
};

struct MetaFreeGold {
  static constexpr int kMaxCharges = 99;
  static constexpr int kMaxBonusCharges = 399;
};
