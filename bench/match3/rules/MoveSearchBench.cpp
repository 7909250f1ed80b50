// The move search on a full 13 by 11 board of ordinary kinds: the complete
// list (hints, opponents) next to the search that stops at the first move
// (every refill).
#include <benchmark/benchmark.h>

#include <memory>

#include "framework/core/Framework.h"
#include "match3/levels/JewelConfigFile.h"
#include "match3/rules/JewelGameLogic.h"
#include "tests/match3/levels/JewelTestRound.h"

namespace {

struct FilledBoard {
  std::unique_ptr<JewelConfigFile> config;
  std::unique_ptr<JewelGameLogic> logic;

  FilledBoard() {
    config = jeweltest::MakeConfig();
    std::vector<ItemSlot> slots;
    for (int kind = 2; kind <= 6; ++kind) slots.push_back(jeweltest::Slot(kind));
    const RoundRecord* round = jeweltest::AddRound(*config, jeweltest::MakeRound(1, 1, 1, slots));
    logic = std::make_unique<JewelGameLogic>(nullptr, nullptr, config.get(), false);
    Framework::SetSeed(2026);
    logic->SetLevelAndRound(1, 1);
    logic->InitRound(round);
    logic->ChooseRoundItems();
  }
};

void BM_FindPossibleMovesComplete(benchmark::State& state) {
  FilledBoard board;
  for (auto _ : state) benchmark::DoNotOptimize(board.logic->FindPossibleMoves(false));
  state.counters["moves"] = static_cast<double>(board.logic->GetFirstCells().size());
}
BENCHMARK(BM_FindPossibleMovesComplete)->Unit(benchmark::kMicrosecond);

void BM_FindPossibleMovesFirst(benchmark::State& state) {
  FilledBoard board;
  for (auto _ : state) benchmark::DoNotOptimize(board.logic->FindPossibleMoves(true));
}
BENCHMARK(BM_FindPossibleMovesFirst)->Unit(benchmark::kMicrosecond);

}  // namespace
