// JewelOpponentSource: what a board view tells its opponents about the
// opponent it plays against: the recorded moves with the replay position,
// the opponent's rating and whether the opponent is the computer.  The
// tournament game implements it; a board view without one answers null
// from JewelGame::GetOpponentSource.
#pragma once

#include <vector>

#include "match3/opponents/MoveInfo.h"

class JewelOpponentSource {
 public:
  virtual ~JewelOpponentSource() = default;

  // The opponent's recorded moves, in their order.
  virtual const std::vector<MoveInfo>& GetOpponentMoves() const = 0;
  // Index of the next record to replay.
  virtual int GetReplayPosition() const = 0;
  virtual void SetReplayPosition(int position) = 0;
  virtual int GetOpponentRating() const = 0;
  // The opponent is the computer (the game flow then plays JewelMoverAI).
  virtual bool IsComputerOpponent() const = 0;
};
