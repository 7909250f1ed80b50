// Test helpers of the board model: boards written as short strings, a
// recording listener, a recording game-script double and a model on a round
// of its own (the level description in memory: JewelTestRound.h).
//
// Board strings are written as the board looks, top row first; the last
// string is row 0 and cells past the strings have no cell.
//   items:  '#' no cell, '.' empty, '1'..'9' kinds 1..9, 'a'..'u' kinds 10..30
//   spaces: '#' no cell, '.' plain, 's' silver, 'g' gold, 'p' pending, 't' trap,
//           'c' catcher, 'l' goal lock, 'b' buried (one layer), 'B' buried (two),
//           'x' buried (last layer broken), 'i' thin ice, 'I' thick ice
#pragma once

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "match3/levels/JewelConfigFile.h"
#include "match3/rules/JewelGameLogic.h"
#include "match3/rules/JewelLogicHost.h"
#include "match3/rules/JewelLogicListener.h"
#include "tests/match3/levels/JewelTestRound.h"

namespace jeweltest {

using Board = std::vector<std::string>;

inline int ItemOf(char ch) {
  if (ch == '#') return JewelGameLogic::kNoCell;
  if (ch == '.') return 0;
  if (ch >= '1' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'u') return 10 + (ch - 'a');
  return JewelGameLogic::kNoCell;
}

inline char ItemChar(int item) {
  if (item == JewelGameLogic::kNoCell) return '#';
  if (item == 0) return '.';
  if (item >= 1 && item <= 9) return static_cast<char>('0' + item);
  if (item >= 10 && item <= 30) return static_cast<char>('a' + item - 10);
  return '?';
}

inline int SpaceOf(char ch) {
  switch (ch) {
    case '.':
      return JewelGameLogic::kPlain;
    case 's':
      return JewelGameLogic::kSilver;
    case 'g':
      return JewelGameLogic::kGold;
    case 'p':
      return JewelGameLogic::kPending;
    case 't':
      return JewelGameLogic::kTrap;
    case 'c':
      return JewelGameLogic::kCatcher;
    case 'l':
      return JewelGameLogic::kGoalLock;
    case 'b':
      return JewelGameLogic::kBuried1;
    case 'B':
      return JewelGameLogic::kBuried2;
    case 'x':
      return JewelGameLogic::kBuriedBroken;
    case 'i':
      return JewelGameLogic::kThinIce;
    case 'I':
      return JewelGameLogic::kThickIce;
    default:
      return JewelGameLogic::kNoCell;
  }
}

// Character (column, row) of a board written top row first, or '#'.
inline char At(const Board& board, int column, int row) {
  const int index = static_cast<int>(board.size()) - 1 - row;
  if (index < 0 || column < 0) return '#';
  const std::string& line = board[static_cast<size_t>(index)];
  return static_cast<size_t>(column) < line.size() ? line[static_cast<size_t>(column)] : '#';
}

// Writes the item grid and the space grid (plain wherever an item cell
// exists and `spaces` says nothing).
inline void SetBoard(JewelGameLogic& logic, const Board& items, const Board& spaces = {}) {
  for (int c = 0; c < JewelGameLogic::kColumns; ++c)
    for (int r = 0; r < JewelGameLogic::kRows; ++r) {
      const int item = ItemOf(At(items, c, r));
      logic.SetItem(c, r, item);
      const char s = At(spaces, c, r);
      logic.SetSpace(c, r, spaces.empty() || s == '#' ? (item == JewelGameLogic::kNoCell ? item : 0) : SpaceOf(s));
    }
}

// The bottom `rows` rows of the item grid, top first, `columns` wide.
inline Board ItemsText(const JewelGameLogic& logic, int columns, int rows) {
  Board out;
  for (int r = rows - 1; r >= 0; --r) {
    std::string line;
    for (int c = 0; c < columns; ++c) line += ItemChar(logic.GetItem(c, r));
    out.push_back(line);
  }
  return out;
}

// Every listener call as one line, in order.
class RecordingListener : public JewelLogicListener {
 public:
  std::vector<std::string> calls;

  void Add(const char* format, ...) {
    char buffer[160];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    calls.emplace_back(buffer);
  }
  size_t Count(const std::string& prefix) const {
    size_t n = 0;
    for (const std::string& c : calls) n += c.rfind(prefix, 0) == 0;
    return n;
  }

  void OnBoardRebuilt(const int (*)[11]) override { Add("BoardRebuilt"); }
  void OnResetSpaceTotals(int m, int chain, int waves) override { Add("ResetSpaceTotals(%d,%d,%d)", m, chain, waves); }
  void OnAddCounterClamped(int n) override { Add("AddCounterClamped(%d)", n); }
  void OnAddCounter(int n) override { Add("AddCounter(%d)", n); }
  void OnScoreChanged(int s, int rs) override { Add("ScoreChanged(%d,%d)", s, rs); }
  void OnSilverNumberBumped(int n) override { Add("SilverNumberBumped(%d)", n); }
  void OnAddSecondCounterClamped(int n) override { Add("AddSecondCounterClamped(%d)", n); }
  void OnBuriedLayerCleared(int c, int r, int i, int z, int v) override {
    Add("BuriedLayerCleared(%d,%d,%d,%d,%d)", c, r, i, z, v);
  }
  void OnIceCracked(int c, int r, int i, int z, bool b) override { Add("IceCracked(%d,%d,%d,%d,%d)", c, r, i, z, b); }
  void OnSpaceTurnedSilver(int c, int r, int i, int p) override { Add("SpaceTurnedSilver(%d,%d,%d,%d)", c, r, i, p); }
  void OnSpaceTurned(int c, int r, int i, int p, bool h) override { Add("SpaceTurned(%d,%d,%d,%d,%d)", c, r, i, p, h); }
  void OnSpaceValueChanged(int c, int r, int i, int p, int f) override {
    Add("SpaceValueChanged(%d,%d,%d,%d,%d)", c, r, i, p, f);
  }
  void OnSpaceRefreshed(int c, int r) override { Add("SpaceRefreshed(%d,%d)", c, r); }
  void OnSpaceMarked(int c, int r) override { Add("SpaceMarked(%d,%d)", c, r); }
  // Whether this listener opens marked goal locks itself (as the board view).
  bool animatesLocks = false;
  bool AnimatesGoalLocks() const override { return animatesLocks; }
  void OnItemFlagged(int c, int r) override { Add("ItemFlagged(%d,%d)", c, r); }
  void OnAddSpacePoints(int c, int r, int p) override { Add("AddSpacePoints(%d,%d,%d)", c, r, p); }
  void OnMatchedIndirectly(int k) override { Add("MatchedIndirectly(%d)", k); }
  void OnSpecialResolved() override { Add("SpecialResolved"); }
  void OnUnswappableFalls() override { Add("UnswappableFalls"); }
  void OnFreeGoldAwarded() override { Add("FreeGoldAwarded"); }
  void OnAddDynamicSpent() override { Add("AddDynamicSpent"); }
  void OnAddDynamicMatched() override { Add("AddDynamicMatched"); }
  void OnRemoveDynamicMatched() override { Add("RemoveDynamicMatched"); }
  void OnDelicateBreaks(int caught) override { Add("DelicateBreaks(%d)", caught); }
  void OnDelicateCaught() override { Add("DelicateCaught"); }
  void OnAddTimeMatched() override { Add("AddTimeMatched"); }
  void OnExclusiveMatched() override { Add("ExclusiveMatched"); }
  void OnUnmatchableMatched() override { Add("UnmatchableMatched"); }
};

// The game script as the model sees it, with every call recorded.
class RecordingHost : public JewelLogicHost {
 public:
  bool allUnlocked = true;
  std::vector<int> awarded;  // kinds the player holds
  bool tournament = false;
  int tournamentTotal = 0;
  int playedMarks = 0;
  int timerPauses = 0;
  int awardAnimations = 0;

  bool IsAllUnlocked() override { return allUnlocked; }
  bool GetJewelAwarded(int kind) override {
    for (int k : awarded)
      if (k == kind) return true;
    return false;
  }
  bool PlayAwardAnimation() override {
    ++awardAnimations;
    return false;
  }
  bool IsTournamentMode() override { return tournament; }
  void AddTournamentTotal(int points) override { tournamentTotal += points; }
  void MarkTournamentPlayed() override { ++playedMarks; }
  void PauseRoundTimer() override { ++timerPauses; }
};

// The model with its sounds recorded instead of played.
class TestLogic : public JewelGameLogic {
 public:
  using JewelGameLogic::JewelGameLogic;
  std::vector<std::wstring> sounds;

 protected:
  void PlaySound(const wchar_t* name) override { sounds.emplace_back(name); }
};

}  // namespace jeweltest

namespace jeweltest {

// One model on a round of its own: the level description, the script
// double, the listener and the round, ready for InitRound.
struct BoardRig {
  std::unique_ptr<JewelConfigFile> config = MakeConfig();
  RecordingHost host;
  RecordingListener listener;
  RoundRecord* round = nullptr;
  std::unique_ptr<TestLogic> logic;

  static std::vector<ItemSlot> CommonKinds() { return {Slot(2), Slot(3), Slot(4), Slot(5), Slot(6)}; }

  // Adds the round as round 1 of level 1 and sets it up (no items yet).
  RoundRecord* Start(int goal, const std::vector<ItemSlot>& slots = CommonKinds(), bool primary = false) {
    round = AddRound(*config, MakeRound(1, 1, goal, slots));
    logic = std::make_unique<TestLogic>(nullptr, &host, config.get(), primary);
    logic->SetListener(&listener);
    logic->SetLevelAndRound(1, 1);
    logic->InitRound(round);
    return round;
  }
  // Writes the board over the set-up round (no item slots taken: every
  // kind matches in runs of three) and forgets the calls so far.
  void Board(const jeweltest::Board& items, const jeweltest::Board& spaces = {}) {
    SetBoard(*logic, items, spaces);
    listener.calls.clear();
    logic->sounds.clear();
  }
  // Loads column c's stream with columns[c] (kind 2 past it and in the
  // columns not given), all read from position 0.
  void Streams(const std::vector<std::vector<int>>& columns) {
    constexpr int kC = JewelGameLogic::kColumns;
    std::vector<int> draws(JewelGameLogic::kDraws, 2);
    for (size_t c = 0; c < columns.size() && c < kC; ++c)
      for (size_t p = 0; p < columns[c].size(); ++p) draws[p * kC + c] = columns[c][p];
    logic->LoadItemStreams(draws.data(), JewelGameLogic::kDraws);
    for (int c = 0; c < kC; ++c) logic->SetStreamPosition(c, 0);
  }
};

}  // namespace jeweltest
