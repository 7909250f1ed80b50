// JewelGameLogic: the rules of one match-three board.  It draws nothing and
// never animates: its owner calls one step at a time (a swap, the removal
// of matched items, collapse and refill, the next cascade wave) and the
// model reports every change through its JewelLogicListener.
//
//   JewelGameLogic.cpp         state, construction, round set-up, counting queries
//   JewelGameLogicItems.cpp    the round's item kinds and the per-column item streams
//   JewelGameLogicMatch.cpp    swaps, runs, turning and reverting spaces, scoring
//   JewelGameLogicCascade.cpp  cascade waves, removal, gravity and refill, filling
//   JewelGameLogicMoves.cpp    the move search and its run measures
//
// Cells are (column, row); row 0 is the bottom row, every grid is indexed
// column first.  The grids are plain integer arrays inside the object, so no
// step allocates; only the move lists grow.  Cells outside the 13 by 11 grid
// are refused (swaps answer -2) or read as nothing (queries answer false or
// 0), since replayed moves come from outside.
//
// Depends on framework/ (Framework's random numbers, Sound, Debug,
// Application's seed), the level description (JewelConfigFile) and the game
// script through JewelLogicHost.  Main thread only.
#pragma once

#include <vector>

#include "framework/core/Debug.h"
#include "framework/core/FrPoint.h"
#include "match3/levels/ItemSlot.h"

class Application;
class JewelConfigFile;
class JewelLogicHost;
class JewelLogicListener;
struct JewelLevelRecord;
struct RoundRecord;

class JewelGameLogic : public Debug {
 public:
  static constexpr int kColumns = 13;
  static constexpr int kRows = 11;
  static constexpr int kStreamLength = 2000;  // draws per column stream
  static constexpr int kDraws = kColumns * kStreamLength;
  static constexpr int kSlots = 9;  // slot 0 is never filled by the level description

  // Item grid values.
  static constexpr int kNoCell = -99;
  static constexpr int kRemovingCell = -92;  // becomes kNoCell when the step ends
  static constexpr int kAddingCell = -91;    // becomes 0 when the step ends
  // Space grid values (SpaceValue).
  static constexpr int kBuriedFreed = -98;
  static constexpr int kIceMelted = -97;
  static constexpr int kThickIce = -11;
  static constexpr int kThinIce = -10;
  static constexpr int kBuried2 = -3;
  static constexpr int kBuried1 = -2;
  static constexpr int kBuriedBroken = -1;
  static constexpr int kPlain = 0;
  static constexpr int kSilver = 1;
  static constexpr int kGold = 2;
  static constexpr int kTrap = 3;
  static constexpr int kCatcher = 4;
  static constexpr int kGoalLock = 5;
  static constexpr int kPending = 6;
  // Item kinds with rules of their own.
  static constexpr int kGoalGold = 1, kCrow = 7, kMonkey = 18, kFreeGold = 19, kRationedGold = 20, kWarming = 21,
                       kAddSpace = 22, kAddTime = 23, kDelicate = 24, kUnswappable = 25, kExclusive = 27,
                       kUnmatchable = 28, kRemoveSpace = 30;
  // FindCellInDirection's directions.
  static constexpr int kUp = 111, kLeft = 115, kDown = 119, kRight = 123;

  // Bounds on loops that data could make endless: the draws one new item may
  // reject, the refills of a round's first board, the cascade waves of one
  // fill, the passes of one collapse or refill.
  static constexpr int kMaxDrawAttempts = 256;
  static constexpr int kMaxFillRestarts = 16;
  static constexpr int kMaxFillWaves = 50;
  static constexpr int kMaxPasses = 4 * kColumns * kRows;
  // A column's stream position stops growing here (live draws past it).
  static constexpr int kMaxStreamPosition = 1 << 30;

  using Grid = int[kColumns][kRows];

  // A primary board seeds the shared generator with the application's seed
  // plus the milliseconds since start.  `app`, `script` and `config` are
  // held, not owned; null app and script are allowed.
  JewelGameLogic(Application* app, JewelLogicHost* script, JewelConfigFile* config, bool primary);
  ~JewelGameLogic() override;
  JewelGameLogic(const JewelGameLogic&) = delete;
  JewelGameLogic& operator=(const JewelGameLogic&) = delete;

  void SetListener(JewelLogicListener* listener) { _listener = listener; }

  // ---- round set-up (JewelGameLogic.cpp, JewelGameLogicItems.cpp) ---------
  const RoundRecord* SetLevelAndRound(int level, int round);
  bool InitRound(const RoundRecord* round);
  bool ChooseRoundItems();
  int PickRandomItem(int position);
  int NextItemForColumn(int column, bool filling);
  // 13 x 2000 kinds, column fastest; true when all were taken.
  bool LoadItemStreams(const int* draws, int count);
  void CopyBoardFrom(const JewelGameLogic& other);

  // ---- queries -------------------------------------------------------------
  int GetQuestType() const;
  // The quest type the board was set to, without the final, bonus and
  // tournament levels' override of GetQuestType.
  int GetOwnQuestType() const { return _questType; }
  void SetQuestType(int type) { _questType = type; }
  int GetScore() const { return _score; }
  void SetScore(int score) { _score = score; }
  int GetRoundScore() const { return _roundScore; }
  void SetRoundScore(int score) { _roundScore = score; }
  void ResetScores() { _score = _roundScore = 0; }
  int AddScore(int points);
  int GetRoundNumber() const { return _roundNumber; }
  int GetLevelNumber() const { return _levelNumber; }
  // The game's first board, level 1's first round of quest 1: the one its
  // tutorial hints are given on.
  bool IsTutorialRound() const { return _levelNumber == 1 && _roundNumber == 1 && GetQuestType() == 1; }
  // No level or round: the board screen has been cleared.
  void ResetLevelAndRound() { _levelNumber = _roundNumber = 0; }
  int GetBoardId() const { return _boardId; }
  int GetMaxMultiple() const;
  int GetSilverPoints() const;
  int GetGoldPoints() const;
  int GetCurseBonusDeduction() const;
  int CountCells() const;
  int CountItemsOfKind(int kind) const;
  int CountGoldSpaces() const;
  int CountThickIce() const;
  int CountGoalLocks();
  int CountTrappedMonkeys() const;
  int CountSpacesLeft();
  FrPoint GetFirstSpaceLeft() const { return _firstSpaceLeft; }
  FrPoint GetLastGoalLock() const { return _lastGoalLock; }
  bool IsIceTwoCellsAway(int column, int row) const;
  bool FindCellInDirection(int& column, int& row, int direction) const;
  bool IsInBoard(int column, int row) const;
  int GetItem(int column, int row) const;                  // kNoCell outside the board
  int GetSpace(int column, int row) const;                 // kNoCell outside the board
  int GetMatchMark(int layer, int column, int row) const;  // layers 1..3; 0 outside
  int GetMovedMark(int column, int row) const;
  const Grid& Items() const { return _items; }
  const Grid& Spaces() const { return _spaces; }
  // Direct grid access for owners that place items (and for tests).
  void SetItem(int column, int row, int item);
  void SetSpace(int column, int row, int space);
  int GetStreamPosition(int column) const;
  void SetStreamPosition(int column, int position);
  int GetStreamEntry(int column, int position) const;
  const ItemSlot& GetSlot(int k) const { return _slots[k]; }
  const RoundRecord* GetRoundRecord() const { return _round; }

  // ---- play (JewelGameLogicMatch.cpp, JewelGameLogicCascade.cpp) ----------
  // 0 no match, -1 both empty, -2 a cell missing or not playable, -3 not
  // adjacent or trap rule, -4 goal lock, -5 catcher rule, > 0 matched cells.
  int TrySwap(int c1, int r1, int c2, int r2);
  static bool IsAdjacent(int c1, int r1, int c2, int r2);
  int ResolveSwap(int c1, int r1, int c2, int r2);
  bool CheckMatchesAt(int column, int row);
  int ResolveMatches();
  // Cells of the last resolve whose item left the board (first match mark
  // 2) and monkeys that left it (second match mark 2): the part of
  // ResolveMatches' count that is no match of the player's.
  int CountResolvedFirstLayer() const;
  int CountResolvedSecondLayer() const;
  void RemoveMatchedItems();
  void CollapseAndRefill();
  bool ClearTransitionalSpaces();
  // False, with a log line, when no board with a move could be made.
  bool FillBoardWithoutMatches();
  void TurnSpace(int column, int row, bool iceBreak, bool hold);
  void RevertSpace(int column, int row);
  void ScoreMatch(int matched, int reverting, bool swap);
  void FlagCellMatched(int column, int row);
  void MatchCellAndScore(int column, int row);
  void AwardGoldSpacePoints(int column, int row);
  void UnlockGoalLockAt(int column, int row);
  void ClearMatchLayers();
  void ClearChangedFlags();
  // First match marks 2 (items that left the board) become 1.
  void PromoteLeavingItems();

  // ---- move search (JewelGameLogicMoves.cpp) --------------------------------
  bool FindPossibleMoves(bool stopAtFirst);
  bool WouldMatchAt(int column, int row) const;
  int CountPlainCellsInRuns(int column, int row) const;
  int SwapGain(int c1, int r1, int c2, int r2);
  const std::vector<FrPoint>& GetFirstCells() const { return _firstCells; }
  const std::vector<FrPoint>& GetSecondCells() const { return _secondCells; }

  // ---- flags set by the owners ----------------------------------------------
  void SetBonusMode(bool on) { _bonusMode = on; }
  bool GetBonusMode() const { return _bonusMode; }
  void SetSilent(bool on) { _silent = on; }
  bool IsSilent() const { return _silent; }
  void SetPrimary(bool on) { _primary = on; }
  void SetSpawnHolds(bool specialsLeft, bool delicateCaught, bool monkeyLeft, bool monkeyOrCrowShown);
  // Raises one spawn hold, leaving the others as they are.
  enum class Hold { kSpecialsLeft, kDelicateCaught, kMonkeyLeft, kMonkeyOrCrowShown };
  void RaiseSpawnHold(Hold hold) {
    (hold == Hold::kSpecialsLeft       ? _holdSpecialsLeft
     : hold == Hold::kDelicateCaught   ? _holdDelicateCaught
     : hold == Hold::kMonkeyLeft       ? _holdMonkeyLeft
                                       : _holdMonkeyOrCrowShown) = true;
  }
  bool GetSpawnHold(Hold hold) const {
    return hold == Hold::kSpecialsLeft     ? _holdSpecialsLeft
           : hold == Hold::kDelicateCaught ? _holdDelicateCaught
           : hold == Hold::kMonkeyLeft     ? _holdMonkeyLeft
                                           : _holdMonkeyOrCrowShown;
  }
  // The first match mark of one cell (an item that left through the bottom
  // is set back to 1 after its effect, so its cell is emptied).
  void SetFirstMatchMark(int column, int row, int mark) {
    if (IsInBoard(column, row)) _match1[column][row] = mark;
  }
  // Marks one cell as changed in this step (a cell turned from outside the
  // rules, such as the host's free gold), so the step does not turn it again.
  void MarkCellChanged(int column, int row) {
    if (IsInBoard(column, row)) _changed[column][row] = 1;
  }
  bool IsCellChanged(int column, int row) const { return IsInBoard(column, row) && _changed[column][row] != 0; }
  bool GetBoardChanged() const { return _boardChanged; }
  // Reads and clears the board-changed flag.
  bool TakeBoardChanged();
  int GetSwapCount() const { return _swapCount; }
  int GetSwapsSinceFreeGold() const { return _swapsSinceFreeGold; }
  int GetStepCounter() const { return _stepCounter; }
  void AdvanceStepCounter() { ++_stepCounter; }
  int GetChainValue() const { return _chainValue; }
  int GetWaveCount() const { return _waveCount; }
  bool IsFilling() const { return _filling; }
  bool GetSwapStarted() const { return _swapStarted != 0; }
  FrPoint GetFreeGoldCell() const { return FrPoint(_freeGoldColumn, _freeGoldRow); }
  bool GetAddTimeMatched() const { return _addTimeMatched; }
  int GetCellsAdded() const { return _cellsAdded; }
  int GetDelicateCounter() const { return _delicateCounter; }
  // Cells whose third match mark was raised since the layers were cleared.
  int GetFreeGoldCounted() const { return _freeGoldCounted; }
  int GetIceBroken() const { return _iceBroken; }
  bool HasTwoLayerBuried() const { return _hasTwoLayerBuried; }
  FrPoint GetFirstTwoLayerBuried() const { return _firstTwoLayerBuried; }
  // The round is over (set by the board view's timed stop and by the play
  // loop, cleared by the play loop); the consecutive-loss count the game
  // script keeps with the board.
  bool IsRoundOver() const { return _roundOver; }
  void SetRoundOver(bool on) { _roundOver = on; }
  int GetConsecutiveLosses() const { return _consecutiveLosses; }
  void SetConsecutiveLosses(int n) { _consecutiveLosses = n; }
  // Swap i (0..2) of the round's first three: (c1, r1, c2, r2), -1 while not made.
  void GetRecordedSwap(int i, int out[4]) const;

 protected:
  // Plays a named sound effect (Sound::Play); callers skip it when silent.
  virtual void PlaySound(const wchar_t* name);

 private:
  // One pass of the run test along an axis: the anchor is the farthest cell
  // of the kind reached from the origin towards the high end (right, top) or
  // the low end without entering ice; the walk goes back from it.
  struct RunPass {
    int anchor = 0;  // column or row of the anchor cell
    int length = 0;
    int iceLength = 0;
    int plainCells = 0;  // cells of space 0 walked (the anchor not counted)
  };
  RunPass MeasureRun(int column, int row, int kind, bool vertical, bool anchorHigh) const;
  int MinRunLength(int kind) const;
  bool IsIce(int column, int row) const;
  bool HasIceNeighbour(int column, int row) const;
  bool IsTrapCatcherOrLock(int column, int row) const;
  void MarkThird(int column, int row);
  bool ProcessRunCell(int column, int row, int kind, int length, int originColumn, int originRow,
                      bool allowGoalGoldMark);
  void BottomEffects(int column, int row);
  void FlagSpecialCell(int column, int row, int kind);
  // The current quest's goal kind of the level (JewelLevelRecord).
  int QuestGoal() const;
  // Opens, or marks for the listener to open, the goal locks orthogonally
  // next to a matched cell, when the quest's goal kind says so.
  void OpenLocksBeside(int column, int row);
  bool PullDown(int column, int row);
  int TopExistingRow(int column) const;
  bool SlotEnabled(const ItemSlot& slot) const;
  const ItemSlot* RoundSlotOfKind(int kind) const;
  bool AcceptNextItem(int kind, bool filling, const int* kindCounts);
  void CountKinds(int* kindCounts) const;  // items of each kind 0..30 on the board
  // The kinds a random draw chooses among, with the figures it weighs them
  // by: the same for every draw while the slots, the mode and the quest stay.
  struct DrawChoices {
    struct Choice {
      int kind, freq, max, row;
    };
    Choice choice[kSlots];
    int count = 0;
  };
  DrawChoices CurrentDrawChoices() const;
  int PickRandomItemWith(int position, const int* kindCounts) {
    return PickRandomItemFrom(CurrentDrawChoices(), position, kindCounts);
  }
  int PickRandomItemFrom(const DrawChoices& choices, int position, const int* kindCounts);
  bool SubstituteSlot(ItemSlot& slot);
  bool IsKindOfSomeSlot(int kind) const;
  bool TryMove(int c1, int r1, int c2, int r2, bool requireBoth);
  bool RecordMove(int c1, int r1, int c2, int r2, bool stopAtFirst);
  void Notify(void (JewelLogicListener::*call)());
  void ForgetSwap();
  void ClearGrid(Grid& grid, int value);
  bool CellHoldsItem(int column, int row) const { return _items[column][row] > 0; }

  Application* _app;
  JewelLogicHost* _script;
  JewelConfigFile* _config;
  JewelLogicListener* _listener = nullptr;
  const JewelLevelRecord* _level = nullptr;
  const RoundRecord* _round = nullptr;
  int _boardId = 0;
  int _questType = 1;
  int _levelNumber = 0;
  int _roundNumber = 0;
  int _columns = 0;
  int _rows = 0;
  int _score = 0;
  int _roundScore = 0;
  int _chainValue = 0;
  int _waveCount = 0;
  int _swapStarted = 1;
  ItemSlot _slots[kSlots]{};
  std::vector<int> _draws;  // the flat buffer of one round's draws
  bool _filling = false;
  int _swapCount = 0;
  int _stepCounter = 0;
  int _streamPos[kColumns]{};
  Grid _items{};
  Grid _spaces{};
  Grid _changed{};
  Grid _match1{};
  Grid _match2{};
  Grid _match3{};
  Grid _moved{};
  std::vector<int> _streams;  // [column * kStreamLength + position]
  std::vector<FrPoint> _firstCells;
  std::vector<FrPoint> _secondCells;
  FrPoint _firstSpaceLeft{-1, -1};
  bool _hasTwoLayerBuried = false;
  FrPoint _firstTwoLayerBuried{-1, -1};
  int _freeGoldColumn = -1;
  int _freeGoldRow = -1;
  int _swapsSinceFreeGold = 0;
  int _freeGoldThreshold = 3;
  int _delicateCounter = 0;
  int _freeGoldCounted = 0;
  int _cellsAdded = 0;
  int _iceBroken = 0;
  bool _addTimeMatched = false;
  bool _holdSpecialsLeft = false;
  bool _holdDelicateCaught = false;
  bool _holdMonkeyLeft = false;
  bool _holdMonkeyOrCrowShown = false;
  bool _boardChanged = false;
  bool _bonusMode = false;
  bool _silent = false;
  bool _primary = false;
  bool _roundOver = false;
  int _consecutiveLosses = 0;
  int _swap[4] = {-1, -1, -1, -1};
  int _recordedSwaps[3][4] = {{-1, -1, -1, -1}, {-1, -1, -1, -1}, {-1, -1, -1, -1}};
  FrPoint _lastGoalLock{-1, -1};
  // Report flags of one CheckMatchesAt (the add-time flag of the step stays
  // in _addTimeMatched; each call reports only its own runs).
  struct MatchFlags {
    bool unswappable, addSpace, removeSpace, exclusive, unmatchable, caught, broken, addTime;
  } _flags{};
};
