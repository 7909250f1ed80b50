// JewelMover: a source of the opponent's moves in an opponent or a
// tournament game.  Each frame the game flow hands it an empty move record
// stamped with the round clock; a move that comes back is added to the
// opponent's score and replayed on the opponent panel.
//
// JewelMoverHistorical replays the moves a player recorded in an earlier
// game, by the round clock (or all at once while flushing).  The computer
// opponent is JewelMoverAI.  Main thread only.
#pragma once

#include "framework/core/Debug.h"

class JewelGame;
class MoveInfo;

class JewelMover : public Debug {
 public:
  static constexpr int kDefaultScore = 2000;

  // `owner` is the player's board view (held, not owned).
  explicit JewelMover(JewelGame* owner, const wchar_t* name = L"JewelMover") : Debug(name), _owner(owner) {}
  ~JewelMover() override = default;
  JewelMover(const JewelMover&) = delete;
  JewelMover& operator=(const JewelMover&) = delete;

  // Fills `move` (its time set to the round clock) with the next move due;
  // with `final` set, the next move whatever its time.  False: none.
  virtual bool GetNextMove(MoveInfo& move, bool final) { return false; }
  virtual void PrepareBoard() {}
  virtual int GetScore() { return kDefaultScore; }

  JewelGame* GetOwner() const { return _owner; }

 protected:
  JewelGame* _owner;
};

class JewelMoverHistorical : public JewelMover {
 public:
  explicit JewelMoverHistorical(JewelGame* owner) : JewelMover(owner, L"JewelMoverHistorical") {}

  bool GetNextMove(MoveInfo& move, bool final) override;
  // The points of every recorded move, replayed yet or not.
  int GetScore() override;
};
