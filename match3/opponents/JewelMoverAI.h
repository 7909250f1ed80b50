// JewelMoverAI: the computer opponent.  It plays the player's round on a
// board model of its own (silent, not primary, a copy of the player's
// board at the start) at a skill chosen from the opponent rating, with
// its timing taken from the round clock in each move record: a move every
// speed plus a random extra delay, cascade waves one interval apart.
// Settings: section "ai" of the opponent settings.  Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "framework/core/FrPoint.h"
#include "match3/rules/JewelLogicListener.h"
#include "match3/opponents/JewelMover.h"

class JewelBoardHost;
class JewelGameLogic;

class JewelMoverAI : public JewelMover, public JewelLogicListener {
 public:
  static constexpr int kDefaultAdvantagePercent = 50;
  static constexpr int kDefaultChainSpeedMs = 800;
  static constexpr int kDefaultBonusChainSpeedMs = 1200;
  static constexpr int kDefaultMaxSpecials = 399;
  static constexpr int kBonusCellDraws = 25;  // random tries for a free-gold cell in bonus mode
  static constexpr int kFreeGoldRows = 2;     // a random free-gold cell lies in row 0 or 1

  // Runs Init.
  explicit JewelMoverAI(JewelGame* owner);
  ~JewelMoverAI() override;

  bool GetNextMove(MoveInfo& move, bool final) override;
  // Bonus mode: every rationed gold item on its board becomes free gold.
  void PrepareBoard() override;
  int GetScore() override;

  virtual bool ChooseMove();
  virtual bool ResolveOwnBoard();
  virtual bool ForceTargetMatch();
  virtual int RankMoves();
  virtual void Init();
  // Whether `kind` at (column, row) meets two of its kind in a line, not
  // counting the cells in the source column (horizontally) or row.
  virtual bool WouldLineUp(int kind, int column, int row, int fromColumn, int fromRow);
  virtual void ReadSkillLevels(int rating);
  virtual bool ChooseSpecialMove();

  void OnSpaceTurned(int column, int row, int item, int points, bool hold) override;
  void OnSpecialResolved() override;

  // For the game flow and tests.
  bool IsInitialised() const { return _initialised; }
  bool IsFinished() const { return _finished; }
  bool IsBonusMode() const { return _bonusEntered; }
  bool IsResolving() const { return _resolving; }
  int GetSkill() const { return _skill; }
  int GetSpeed() const { return _speed; }
  int GetSpread() const { return _spread; }
  int GetForceRate() const { return _forceRate; }
  int GetExtraDelay() const { return _extraDelay; }
  int GetFirstMoveAdvantage() const { return _firstMoveAdvantage; }
  int GetSpecialsCounted() const { return _specialsCounted; }
  int GetMaxSpecials() const { return _maxSpecials; }
  const std::vector<FrPoint>& GetTargets() const { return _targets; }
  JewelGameLogic* GetBoard() const { return _board.get(); }

 private:
  JewelBoardHost* Host() const;
  bool PlayerBoardStopping() const;
  // Matches the cells as one line of three, scores it and starts resolving.
  void MatchCells(const std::vector<FrPoint>& cells);
  bool HasItem(int column, int row) const;
  int FreeGoldKind() const;
  int CountThirdMarks() const;
  bool CellIsTarget(const FrPoint& p) const;
  void FinishMove(MoveInfo& move, unsigned t);

  int _skill = 0;
  bool _bonusEntered = false;
  bool _finalAdded = false;
  bool _resolving = false;
  bool _initialised = false;
  bool _finished = false;      // an opponent game's AI with every space gold
  bool _clockStarted = false;  // the first call remembered its time
  bool _refine = false;
  int _forceRate = 0;
  int _maxSpecials = kDefaultMaxSpecials;
  int _cellsTurned = 0;
  std::unique_ptr<JewelGameLogic> _board;
  MoveInfo* _current = nullptr;
  int _specialsCounted = 0;
  int _firstMoveAdvantage = 0;
  int _scoreMark = 0;
  int _speed = 1000;
  int _cascadeInterval = kDefaultChainSpeedMs;
  int _spread = 1000;
  int _extraDelay = 0;
  unsigned _lastMoveTime = 0;
  std::vector<FrPoint> _targets;
};
