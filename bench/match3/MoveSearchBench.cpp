// The move search on a full 13 by 11 board of ordinary kinds: the complete
// list (hints, opponents) next to the search that stops at the first move
// (every refill).
#include <benchmark/benchmark.h>

#include <memory>

#include "framework/Framework.h"
#include "match3/JewelConfigFile.h"
#include "match3/JewelGameLogic.h"

namespace {

// Builds one full board in memory and times FindPossibleMoves on it in both modes. FilledBoard
// assembles a config of one level with one round, passes it to a JewelGameLogic and has the items
// chosen before any timing starts. The logic gets a raw pointer to the config, which is declared
// first and so outlives it.
struct FilledBoard {
  std::unique_ptr<JewelConfigFile> config;
  std::unique_ptr<JewelGameLogic> logic;

  FilledBoard() {
    config = std::make_unique<JewelConfigFile>(L"cfg/no-such-bench-jewel.cfg", false);
    config->levels.clear();
    auto level = std::make_unique<JewelLevelRecord>();
    level->image = L"map";
    level->number = 1;
    auto round = std::make_unique<RoundRecord>();
    round->backImageKey = L"back";
    round->levelNumber = 1;
    round->number = 1;
    round->goal = 1;
    round->rows.assign(RoundRecord::kRows, L"3333333333333");
    for (auto* rows : {&round->goldQuestRows, &round->bRows, &round->iRows, &round->dRows, &round->tRows})
      rows->assign(RoundRecord::kRows, RoundRecord::EmptyRow());
    // Slot k gives kind k + 1, so slot 1 is kind 2 and slot 5 is kind 6.
    for (int k = 1; k <= 5; ++k) {
      ItemSlot& s = round->items[k];
      s.type = k + 1;  // kinds 2 to 6
      s.freq = s.freqInGoldQuest = s.bonusModeFreq = -1;
      s.max = s.bonusModeMax = 99;
      s.row = s.bonusModeRow = 1;
      s.minNumInSequence = 3;
      s.inBonusMode = s.inGoldQuest = s.inNonBonusMode = s.inSilverQuest = true;
    }
    // Taken before the move: moving the unique_ptr leaves the round at its address, and the config
    // keeps it alive.
    const RoundRecord* raw = round.get();
    level->rounds.push_back(std::move(round));
    config->levels.push_back(std::move(level));
    logic = std::make_unique<JewelGameLogic>(nullptr, nullptr, config.get(), false);
    // Seeded before the round is set up, so that random draws repeat for each board built.
    Framework::SetSeed(2026);
    logic->SetLevelAndRound(1, 1);
    logic->InitRound(raw);
    logic->ChooseRoundItems();
  }
};

void BM_FindPossibleMovesComplete(benchmark::State& state) {
  FilledBoard board;
  for (auto _ : state) benchmark::DoNotOptimize(board.logic->FindPossibleMoves(false));
  // Read once after the loop, so it reports the last search's list and adds nothing to the time.
  state.counters["moves"] = static_cast<double>(board.logic->GetFirstCells().size());
}
BENCHMARK(BM_FindPossibleMovesComplete)->Unit(benchmark::kMicrosecond);

void BM_FindPossibleMovesFirst(benchmark::State& state) {
  FilledBoard board;
  for (auto _ : state) benchmark::DoNotOptimize(board.logic->FindPossibleMoves(true));
}
BENCHMARK(BM_FindPossibleMovesFirst)->Unit(benchmark::kMicrosecond);

}  // namespace
