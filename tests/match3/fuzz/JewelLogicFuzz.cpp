// Plays arbitrary boards and moves through the board model the way the
// computer opponent does, with cells that may lie outside the grid (replayed
// moves come from a server).  Input: a goal byte, then one byte per cell for
// the items (0 no cell, n kind n - 1) and one for the spaces, then (column, row, column, row) signed
// bytes per move.
#include <cstdint>
#include <memory>

#include "framework/core/Framework.h"
#include "match3/levels/JewelConfigFile.h"
#include "match3/rules/JewelGameLogic.h"
#include "tests/framework/fuzz/FuzzDebugNames.h"
#include "tests/match3/levels/JewelTestRound.h"
#include "tests/framework/fuzz/FuzzQuietLog.h"

namespace {

constexpr int kCells = JewelGameLogic::kColumns * JewelGameLogic::kRows;
constexpr int kMaxMoves = 64;
constexpr int kMaxWaves = 32;

const int kSpaces[] = {JewelGameLogic::kNoCell,
                       JewelGameLogic::kBuriedFreed,
                       JewelGameLogic::kIceMelted,
                       JewelGameLogic::kThickIce,
                       JewelGameLogic::kThinIce,
                       -3,
                       -2,
                       -1,
                       0,
                       1,
                       2,
                       3,
                       4,
                       5,
                       6};

struct Fixture {
  std::unique_ptr<JewelConfigFile> config = jeweltest::MakeConfig();
  RoundRecord* round = nullptr;
  Fixture() {
    std::vector<ItemSlot> slots;
    for (int kind : {2, 3, 4, 7, 18, 19, 20, 21}) slots.push_back(jeweltest::Slot(kind));
    round = jeweltest::AddRound(*config, jeweltest::MakeRound(1, 1, 1, slots));
  }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kxtest::QuietEngineLog();
  kxtest::FillDebugNameSlots();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Fixture fixture;
  if (size < 1 + 2 * kCells) return 0;
  fixture.round->goal = data[0] % 4;
  fixture.round->hasKind27 = data[0] & 4;
  JewelGameLogic logic(nullptr, nullptr, fixture.config.get(), false);
  logic.SetSilent(true);
  logic.SetLevelAndRound(1, 1);
  if (!logic.InitRound(fixture.round)) return 0;
  Framework::SetSeed(data[0]);
  for (int i = 0; i < kCells; ++i) {
    const int c = i % JewelGameLogic::kColumns, r = i / JewelGameLogic::kColumns;
    const uint8_t item = data[1 + i], space = data[1 + kCells + i];
    const int v = item % 33;  // 0 no cell, 1..31 kinds 0..30, 32 empty
    logic.SetItem(c, r, v == 0 ? JewelGameLogic::kNoCell : v == 32 ? 0 : v - 1);
    logic.SetSpace(c, r, kSpaces[space % (sizeof kSpaces / sizeof kSpaces[0])]);
  }
  logic.LoadItemStreams(nullptr, 0);
  const uint8_t* moves = data + 1 + 2 * kCells;
  const size_t count = (size - 1 - 2 * kCells) / 4;
  // The opponent's search of the whole board tries every swap: it runs once,
  // on the board as given (every cell of which comes from the input), not
  // before each move, where it cost most of the input.
  logic.FindPossibleMoves(false);
  for (size_t m = 0; m < count && m < kMaxMoves; ++m) {
    const auto* v = reinterpret_cast<const int8_t*>(moves + 4 * m);
    logic.SwapGain(v[0], v[1], v[2], v[3]);
    logic.WouldMatchAt(v[0], v[1]);
    if (logic.TrySwap(v[0], v[1], v[2], v[3]) <= 0) continue;
    logic.RemoveMatchedItems();
    logic.CollapseAndRefill();
    logic.ClearTransitionalSpaces();
    for (int wave = 0; wave < kMaxWaves && logic.ResolveMatches() > 0; ++wave) {
      logic.PromoteLeavingItems();
      logic.RemoveMatchedItems();
      logic.CollapseAndRefill();
      logic.ClearTransitionalSpaces();
    }
    logic.CountSpacesLeft();
  }
  return 0;
}
