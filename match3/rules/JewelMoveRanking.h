// JewelMoveRanking: the first ranking steps both board opponents share when
// they choose among the board's possible moves.
#pragma once

#include <vector>

#include "framework/core/FrPoint.h"

class JewelGameLogic;

namespace jewelranking {

// Whether an item of `kind` arriving at (column, row) from (fromColumn,
// fromRow) lines up with two of its kind; the cell it leaves is no partner.
bool WouldLineUp(const JewelGameLogic& board, int kind, int column, int row, int fromColumn, int fromRow);

// The first of the listed moves that brings free gold of `kind` into a line,
// else the first that moves into an empty cell; -1 when neither exists.
int GoldOrEmptyMove(const JewelGameLogic& board, const std::vector<FrPoint>& first,
                    const std::vector<FrPoint>& second, int kind);

}  // namespace jewelranking
