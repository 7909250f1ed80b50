// JewelLogicListener: what the board model (JewelGameLogic) tells its owner.
// Every call is synchronous, on the thread that drives the model; every
// operation is empty here, so an owner overrides only what it shows.  The
// board view implements it for the player's board, the computer opponent
// for its working copy.
#pragma once

class JewelLogicListener {
 public:
  virtual ~JewelLogicListener() = default;

  // The round's first board is filled; the grid is indexed [column][row].
  virtual void OnBoardRebuilt(const int (*items)[11]) {}
  // A swap's own matches were scored.
  virtual void OnResetSpaceTotals(int matchedCells, int chainValue, int waveCount) {}
  // Monkeys left the board at the bottom in a cascade wave.
  virtual void OnAddCounterClamped(int count) {}
  // Delicate items fell off the board in the step (0 or negative).
  virtual void OnAddCounter(int count) {}
  virtual void OnScoreChanged(int score, int roundScore) {}
  // Never sent by the model (the game flow calls it on the board view).
  virtual void OnSilverNumberBumped(int number) {}
  // Cells were added by add-space items in the step.
  virtual void OnAddSecondCounterClamped(int count) {}
  virtual void OnBuriedLayerCleared(int column, int row, int item, int unused, int newValuePlusOne) {}
  virtual void OnIceCracked(int column, int row, int item, int unused, bool iceBreak) {}
  virtual void OnSpaceTurnedSilver(int column, int row, int item, int points) {}
  // A space turned gold (points > 0) or pending (hold).
  virtual void OnSpaceTurned(int column, int row, int item, int points, bool hold) {}
  // A crow or monkey match reverted a space (points negative).
  virtual void OnSpaceValueChanged(int column, int row, int item, int points, int formerValuePlusOne) {}
  // A goal lock opened.
  virtual void OnSpaceRefreshed(int column, int row) {}
  // A goal lock is to open (a level whose quest goal opens locks by runs,
  // JewelLevelRecord): sent instead of opening it only to a listener that
  // animates the opening and then calls JewelGameLogic::UnlockGoalLockAt.
  virtual void OnSpaceMarked(int column, int row) {}
  // Whether the listener opens marked goal locks itself (the board view);
  // otherwise the model opens them at once.
  virtual bool AnimatesGoalLocks() const { return false; }
  // A special item acted at that cell.
  virtual void OnItemFlagged(int column, int row) {}
  virtual void OnAddSpacePoints(int column, int row, int points) {}
  // Crows or monkeys were scored in a cascade.
  virtual void OnMatchedIndirectly(int kind) {}
  // A free-gold run matched.
  virtual void OnSpecialResolved() {}
  virtual void OnUnswappableFalls() {}
  // Never sent by the model.
  virtual void OnFreeGoldAwarded() {}
  virtual void OnAddDynamicSpent() {}
  virtual void OnAddDynamicMatched() {}
  virtual void OnRemoveDynamicMatched() {}
  // 1 when the matched delicate items were caught, 0 when they broke.
  virtual void OnDelicateBreaks(int caught) {}
  // Never sent by the model.
  virtual void OnDelicateCaught() {}
  virtual void OnAddTimeMatched() {}
  virtual void OnExclusiveMatched() {}
  virtual void OnUnmatchableMatched() {}
};
