/*
 * Replays recorded moves one per call. The list and the replay position both live in the opponent
 * source, so the mover keeps no progress of its own.
 */
#include "match3/opponents/JewelMover.h"

#include "match3/board/JewelGame.h"
#include "match3/opponents/JewelOpponentSource.h"
#include "match3/opponents/MoveInfo.h"

bool JewelMoverHistorical::GetNextMove(MoveInfo& move, bool final) {
  JewelOpponentSource* source = _owner ? _owner->GetOpponentSource() : nullptr;
  if (!source) return false;
  const std::vector<MoveInfo>& moves = source->GetOpponentMoves();
  const int position = source->GetReplayPosition();
  if (position < 0 || static_cast<size_t>(position) >= moves.size()) return false;
  const MoveInfo& next = moves[static_cast<size_t>(position)];
  // With the clock at 1200, a move of time 1000 goes out and one of time 1500 waits. The position
  // stays put, so the waiting move is tried again at the next call.
  if (!final && next.time > move.time) return false;
  move.points = next.points;
  move.goldGained = next.goldGained;
  move.goldUsed = next.goldUsed;
  move.bonus = next.bonus;
  move.cells = next.cells;
  source->SetReplayPosition(position + 1);
  return true;
}

int JewelMoverHistorical::GetScore() {
  JewelOpponentSource* source = _owner ? _owner->GetOpponentSource() : nullptr;
  if (!source) return 0;
  int total = 0;
  for (const MoveInfo& m : source->GetOpponentMoves()) total += m.points;
  return total;
}
