// A headless round of the computer opponent (game mode 5) at skills 0, 4
// and 7 on a full 13 by 11 board: the round clock moves 10 ms a frame and
// the opponent is asked for its move every frame, as the game flow does.
// "slowest_call_ms" is the slowest GetNextMove call of the round (a move
// with its search and ranking, or a cascade wave); "of_host_frame" is its
// share of the host's 10 ms frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/ConfigFile.h"
#include "framework/core/Framework.h"
#include "match3/levels/JewelConfigFile.h"
#include "match3/board/JewelGame.h"
#include "match3/rules/JewelGameLogic.h"
#include "match3/opponents/JewelMoverAI.h"
#include "match3/opponents/JewelOpponentSource.h"
#include "match3/opponents/MoveInfo.h"
#include "tests/match3/levels/JewelTestRound.h"
#include "tests/match3/board/RecordingBoardHost.h"

namespace {

constexpr double kHostFrameMs = 10.0;
constexpr unsigned kFrameMs = 10;
// A round ends when every space is gold; this bounds one that never does.
constexpr int kMaxFrames = 60000;

class Rating : public JewelOpponentSource {
 public:
  explicit Rating(int rating) : _rating(rating) {}
  const std::vector<MoveInfo>& GetOpponentMoves() const override { return _none; }
  int GetReplayPosition() const override { return 0; }
  void SetReplayPosition(int) override {}
  int GetOpponentRating() const override { return _rating; }
  bool IsComputerOpponent() const override { return true; }

 private:
  int _rating;
  std::vector<MoveInfo> _none;
};

class Owner : public JewelGame {
 public:
  Owner(JewelBoardHost* host, JewelGameLogic* logic, JewelConfigFile* config, JewelOpponentSource* source)
      : JewelGame(host, logic, config, nullptr, FrPoint(0, 0)), _source(source) {}
  JewelOpponentSource* GetOpponentSource() override { return _source; }

 private:
  JewelOpponentSource* _source;
};

// Skill k for ratings up to 10 k: a move every 100 ms or so, waves 100 ms
// apart, forced matches as the sample settings have them.
std::string Settings() {
  std::string s = "[ai]\nchainSpeed=100\n";
  for (int k = 0; k <= 7; ++k) {
    const std::string n = std::to_string(k);
    s += "skill" + n + "maxplayerrating=" + std::to_string(10 * k) + "\nskill" + n + "speed=100\nskill" + n +
         "speedmaxmod=50\nskill" + n + "forcerate=" + std::to_string(k * 4) + "\n";
  }
  return s;
}

void BM_OpponentRound(benchmark::State& state) {
  const int skill = static_cast<int>(state.range(0));
  auto config = jeweltest::MakeConfig();
  std::vector<ItemSlot> slots;
  for (int kind = 2; kind <= 6; ++kind) slots.push_back(jeweltest::Slot(kind));
  RoundRecord* round = jeweltest::AddRound(*config, jeweltest::MakeRound(1, 1, 1, slots));
  round->aiRows.assign(RoundRecord::kRows, L"1234567654321");
  ConfigFile settings(L"cfg/jewelmover.cfg", Settings(), nullptr, false, false);
  jeweltest::RecordingBoardHost host;
  host.opponentSettings = &settings;
  host.gameMode = JewelBoardHost::kGameModeOpponent;
  Rating rating(10 * skill);
  double slowest = 0, moves = 0, frames = 0;
  int seed = 1;
  for (auto _ : state) {
    state.PauseTiming();
    Framework::SetSeed(seed++);
    JewelGameLogic player(nullptr, nullptr, config.get(), false);
    player.SetLevelAndRound(1, 1);
    player.InitRound(round);
    player.ChooseRoundItems();
    Owner owner(&host, &player, config.get(), &rating);
    owner.SetStopped(false);
    JewelMoverAI ai(&owner);
    state.ResumeTiming();
    unsigned clock = 0;
    for (int f = 0; f < kMaxFrames && !ai.IsFinished(); ++f) {
      clock += kFrameMs;
      MoveInfo move;
      move.time = static_cast<int>(clock);
      const auto start = std::chrono::steady_clock::now();
      const bool moved = ai.GetNextMove(move, false);
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      slowest = std::max(slowest, ms);
      moves += moved;
      frames += 1;
    }
  }
  state.counters["slowest_call_ms"] = slowest;
  state.counters["of_host_frame"] = slowest / kHostFrameMs;
  state.counters["moves_per_round"] = moves / static_cast<double>(state.iterations());
  state.counters["frames_per_round"] = frames / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OpponentRound)->Arg(0)->Arg(4)->Arg(7)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
