// JewelGameTournament: the board view of a tournament game and of an
// opponent game.  All board behaviour is JewelGame's; it adds the two
// sides' records (TournamentPlayerRecord, with each side's moves), the
// opponent's score, the server's reply values and, through
// JewelOpponentSource, the opponent that the opponents replay or stand for.
//
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "match3/JewelGame.h"
#include "match3/meta/JewelOpponentSource.h"
#include "match3/meta/MoveInfo.h"

// One side of a tournament game: who plays and the moves they made.
struct TournamentPlayerRecord {
  // Empties both texts, sets every number to 0 and empties the moves.
  void Reset() { *this = TournamentPlayerRecord(); }

  int flag = 0;  // always 0
  std::wstring name;
  std::wstring location;
  int rating = 0;
  int experience = 0;
  int wins = 0;
  int losses = 0;
  int ties = 0;
  int currentStreak = 0;
  int spare = 0;  // always 0
  std::vector<MoveInfo> moves;
};

class JewelGameTournament : public JewelGame, public JewelOpponentSource {
 public:
  static constexpr int kStartRating = 1500;

  JewelGameTournament(JewelBoardHost* script, JewelGameLogic* logic, JewelConfigFile* config, JewelMarker* marker,
                      FrPoint origin);
  ~JewelGameTournament() override;

  // Appends a copy of the move to the record's moves; always 1.
  int RecordMove(TournamentPlayerRecord& record, const MoveInfo& move);

  TournamentPlayerRecord& GetPlayerRecord() { return _player; }
  TournamentPlayerRecord& GetOpponentRecord() { return _opponent; }
  int GetOpponentScore() const { return _opponentScore; }
  void AddOpponentScore(int points) { _opponentScore += points; }
  int GetNewRating() const { return _newRating; }
  float GetResult() const { return _result; }
  void SetComputerOpponent(bool on) { _aiOpponent = on ? 1 : 0; }

  // ---- JewelOpponentSource -------------------------------------------------------
  JewelOpponentSource* GetOpponentSource() override { return this; }
  const std::vector<MoveInfo>& GetOpponentMoves() const override { return _opponent.moves; }
  int GetReplayPosition() const override { return _replayPosition; }
  void SetReplayPosition(int position) override { _replayPosition = position < 0 ? 0 : position; }
  int GetOpponentRating() const override { return _opponent.rating; }
  bool IsComputerOpponent() const override { return _aiOpponent != 0; }

 private:
  float _result = 0.0f;
  int _newRating = kStartRating;
  int _referenceScore = 0;
  int _reservedInt1 = 0;
  std::wstring _reservedText1;
  std::wstring _reservedText2;
  int _reservedInt2 = 0;
  std::wstring _topScoreName;
  std::wstring _topScoreLocation;
  int _todaysTopScore = 0;
  std::wstring _todaysTopScoreName;
  std::wstring _todaysTopScoreLocation;
  int _aiOpponent = 1;
  TournamentPlayerRecord _player;
  TournamentPlayerRecord _opponent;
  int _opponentScore = 0;
  std::wstring _replyText;
  int _requestKind = 0;
  std::wstring _requestText;
  int _replayPosition = 0;
};
