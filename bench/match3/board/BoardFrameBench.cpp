// One frame of the board (update and draw into the off-screen display) with
// every item of a full 13 by 11 board in its match animation: high detail
// (scaled, rotated, faded) against low detail.  The "of_host_frame" counter
// is the frame's share of the host's 10 ms frame, "of_frame_goal" its share
// of the 5 ms a board frame may take, "zoom_made" the pictures turned or
// scaled a frame, "zoom_kept" the copies the zoom cache handed out instead
// and "zoom_hit_rate" their share of the pictures asked for; "zoom_pictures"
// and "zoom_MB" are the most the cache held at a board's end.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "framework/core/Debug.h"
#include "framework/core/Framework.h"
#include "framework/scene/AnimationManager.h"
#include "framework/scene/Canvas.h"
#include "framework/scene/CanvasZoomCache.h"
#include "framework/scene/Cast.h"
#include "framework/scene/Image.h"
#include "framework/scene/ImageResource.h"
#include "match3/board/JewelGame.h"
#include "match3/board/JewelItem.h"
#include "match3/board/JewelMarker.h"
#include "match3/board/JewelSpace.h"
#include "tests/match3/levels/JewelTestRound.h"
#include "tests/match3/board/AnimatedBoard.h"
#include "tests/match3/board/RecordingBoardHost.h"

namespace {

constexpr double kHostFrameMs = 10.0;
constexpr double kBoardFrameGoalMs = 5.0;
// The frames of one animated board before it is built again: every item is
// still animating (the first settles after 240 ms).
constexpr int kFramesPerBoard = 20;

// The board's clock, moved 10 ms a frame.
uint32_t gNow = 1000;
uint32_t BenchTicks() { return gNow; }

using Board = jeweltest::AnimatedBoard;

void Frame(benchmark::State& state, bool high) {
  Debug::SetClock(BenchTicks);
  std::unique_ptr<Board> board;
  int frame = kFramesPerBoard;
  const uint64_t made0 = CanvasZoomCache::Main().GetTransforms();
  const uint64_t kept0 = CanvasZoomCache::Main().GetHits();
  long frames = 0;
  double pictures = 0, pictureBytes = 0;
  for (auto _ : state) {
    if (frame == kFramesPerBoard) {
      state.PauseTiming();
      pictures = std::max(pictures, double(CanvasZoomCache::Main().GetEntryCount()));
      pictureBytes = std::max(pictureBytes, double(CanvasZoomCache::Main().GetBytes()));
      board.reset();
      // Each board starts with no turned pictures kept: the boards of a run
      // are alike, and a board must not be drawn from the last one's.
      CanvasZoomCache::Main().Clear();
      board = std::make_unique<Board>(high);
      board->StartAll();
      for (int i = 0; i < 6; ++i) {  // past the random start of each item
        gNow += 10;
        board->manager->DoIt();
        board->manager->Render();
        ++frames;
      }
      frame = 0;
      state.ResumeTiming();
    }
    gNow += 10;
    board->manager->DoIt();
    board->manager->Render();
    ++frame;
    ++frames;
  }
  board.reset();
  const double made = double(CanvasZoomCache::Main().GetTransforms() - made0);
  const double kept = double(CanvasZoomCache::Main().GetHits() - kept0);
  state.counters["zoom_made"] = made / double(frames);
  state.counters["zoom_kept"] = kept / double(frames);
  state.counters["zoom_pictures"] = pictures;
  state.counters["zoom_MB"] = pictureBytes / double(1 << 20);
  state.counters["zoom_hit_rate"] = made + kept > 0 ? kept / (made + kept) : 0.0;
  state.counters["of_frame_goal"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kBoardFrameGoalMs / 1000.0,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["of_host_frame"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kHostFrameMs / 1000.0,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_BoardFrameHighDetail(benchmark::State& state) { Frame(state, true); }
void BM_BoardFrameLowDetail(benchmark::State& state) { Frame(state, false); }
BENCHMARK(BM_BoardFrameHighDetail)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoardFrameLowDetail)->Unit(benchmark::kMicrosecond);

}  // namespace
