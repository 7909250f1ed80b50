// Building the tournament's done request on the main thread for a long
// game: 2,000 recorded moves of three cells each, written as pdata, its
// integrity value computed and every field enciphered.  The
// "of_frame" counter is the build's share of a 16.7 ms frame.
#include <benchmark/benchmark.h>

#include <string>

#include "match3/meta/TournamentRequest.h"

namespace {

constexpr double kFrameMs = 16.7;

void BM_DoneRequestOf2000Moves(benchmark::State& state) {
  TournamentRequest::Done done;
  done.seed = 4711;
  done.board = 3;
  done.name = L"A player with a long name";
  done.location = L"Somewhere far";
  done.rating = 1530;
  done.score = 98765;
  for (int i = 0; i < 2000; ++i) {
    MoveInfo m;
    m.time = i * 1500;
    m.points = 30 + i % 90;
    m.cells = {FrPoint(i % 13, i % 11), FrPoint(i % 13, (i + 1) % 11), FrPoint(i % 13, (i + 2) % 11)};
    m.goldGained = i % 2;
    done.moves.push_back(m);
  }
  size_t bytes = 0;
  for (auto _ : state) {
    const std::wstring body = TournamentRequest::DoneBody(done);
    bytes = body.size();
    benchmark::DoNotOptimize(body.data());
  }
  state.counters["request_bytes"] = static_cast<double>(bytes);
  state.counters["of_frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFrameMs / 1000.0,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DoneRequestOf2000Moves)->Unit(benchmark::kMillisecond);

}  // namespace
