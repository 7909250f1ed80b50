// MoveInfo: one recorded move of a player.  The tournament keeps each
// side's moves as a list of these; the opponents hand theirs to the panel
// one record at a time.  Plain value: copying copies every field and the
// cell list.
#pragma once

#include <vector>

#include "framework/core/FrPoint.h"

class MoveInfo {
 public:
  MoveInfo() = default;
  MoveInfo(const MoveInfo&) = default;
  MoveInfo& operator=(const MoveInfo&) = default;

  // Empties the cell list and sets every other field to 0 or false.
  void Clear() {
    time = 0;
    cells.clear();
    points = 0;
    goldGained = 0;
    goldUsed = 0;
    bonus = false;
  }

  int time = 0;                // game clock in milliseconds when the move was recorded
  std::vector<FrPoint> cells;  // cells (column, row) that turned during the move
  int points = 0;              // the move's points; in the bonus record the bonus (-1: none)
  int goldGained = 0;          // free-gold matches made (charges gained) during the move
  int goldUsed = 0;            // free-gold charges spent during the move
  bool bonus = false;          // the end-of-board bonus record
};
