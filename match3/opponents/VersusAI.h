// VersusAI: the rival of a versus round (game mode 4), who takes turns with
// the player on the player's own board.  When the game flow gives it the
// turn it waits its thinking time (speed plus a random extra delay, by the
// script's game time), picks a swap on the shared board and hands the two
// cells back for the game flow to animate; or it spends one of its
// free-gold charges on a cell.  It also counts the gold cells each side
// turned, for the rival's reactions and the round's result.
//
// Settings: section "versus" of the opponent settings ("cfg/jewelmover.cfg");
// the rating comes from the level description.  Depends on the board view
// (JewelGame), its rules model and the script through JewelBoardHost.
// Main thread only.
#pragma once

#include <vector>

#include "framework/core/Debug.h"
#include "framework/core/FrPoint.h"

class JewelBoardHost;
class JewelGame;
class JewelGameLogic;

class VersusAI : public Debug {
 public:
  static constexpr int kDefaultRating = 1;
  static constexpr int kDefaultMaxSpecials = 399;
  static constexpr int kBonusCellDraws = 25;  // random tries for a free-gold cell in the bonus part
  static constexpr int kFreeGoldRows = 2;     // a random free-gold cell lies in row 0 or 1
  static constexpr int kGreedySpaces = 10;    // fewer spaces left than this make the rival greedier

  // `script` and `board` (the player's board view, which gives the shared
  // model and the level description) are held, not owned.  Runs Init.
  VersusAI(JewelBoardHost* script, JewelGame* board);
  ~VersusAI() override = default;
  VersusAI(const VersusAI&) = delete;
  VersusAI& operator=(const VersusAI&) = delete;

  // The rival's turn: true with the chosen cells once the thinking time is
  // over; false while it thinks, when it spent a charge instead (the turn
  // is then over) or when it finds nothing to do.
  virtual bool ChooseMove();
  // A free-gold match made during the rival's move earns it a charge.
  virtual void OnSpecialResolved();
  virtual int GetRivalGoldCount() { return _rivalGold; }
  virtual int GetPlayerGoldCount() { return _playerGold; }
  // Counts a gold cell for the side whose move it is and forgets the target.
  virtual void OnSpaceTurned(int column, int row, int item, int points, bool hold);
  virtual void Init();
  virtual int SwapGain(int move);
  virtual int RankMoves();
  // As the computer opponent's, on the shared board.
  virtual bool WouldLineUp(int kind, int column, int row, int fromColumn, int fromRow);
  virtual void ReadSkillLevels(int rating);
  virtual bool UseFreeGold();

  // The chosen move (first cell's column -1: none).
  FrPoint GetFirstCell() const { return _first; }
  FrPoint GetSecondCell() const { return _second; }
  // Set by the game flow once the round's bonus part begins.
  void SetBonus(bool on) { _bonus = on; }
  bool IsBonus() const { return _bonus; }
  bool IsInitialised() const { return _initialised; }
  // The counts at the last rival reaction (kept by the game flow).
  int GetLastRivalReactionCount() const { return _rivalGoldAtReaction; }
  int GetLastPlayerReactionCount() const { return _playerGoldAtReaction; }
  void SetReactionCounts(int rival, int player) {
    _rivalGoldAtReaction = rival;
    _playerGoldAtReaction = player;
  }
  int GetSkill() const { return _skill; }
  int GetSpeed() const { return _speed; }
  int GetSpread() const { return _spread; }
  int GetExtraDelay() const { return _extraDelay; }
  int GetCharges() const { return _charges; }
  void SetCharges(int n) { _charges = n; }
  int GetMaxSpecials() const { return _maxSpecials; }
  const std::vector<FrPoint>& GetTargets() const { return _targets; }
  // The rating the level description gives the current round's rival.
  static int RoundRating(JewelBoardHost* script, JewelGame* board);

 private:
  JewelGameLogic* Logic() const;
  bool HasItem(int column, int row) const;
  int FreeGoldKind() const;
  // The move with the largest gain among the moves (first on ties), -1 when none.
  int BestGain(bool targetsOnly);
  int GreedPercent();
  // The turn played: a new thinking delay, and the clock starts again.
  void EndTurn();

  FrPoint _first{-1, -1};
  FrPoint _second{-1, -1};
  bool _bonus = false;
  bool _initialised = false;
  bool _refine = false;
  int _forceRate = 0;
  int _maxSpecials = kDefaultMaxSpecials;
  int _rivalGoldAtReaction = 0;
  int _playerGoldAtReaction = 0;
  int _rivalGold = 0;
  int _playerGold = 0;
  int _skill = 0;
  JewelBoardHost* _script;
  JewelGame* _board;
  int _charges = 0;
  int _speed = 1000;
  int _spread = 1000;
  int _extraDelay = 0;
  unsigned _turnStart = 0;
  std::vector<FrPoint> _targets;
};
