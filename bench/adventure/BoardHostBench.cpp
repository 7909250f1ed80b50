// What the jewel board costs a frame: one hosted engine frame of the board
// host while the stand-in board blits its 800 x 600 display every frame
// (entry points, lock and copy into the huge surface) and the drawn frame
// that uploads and shows it.  Compare with a 16.7 ms frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "adventure/app/KX3WrapperItem.h"
#include "scene/RootItem.h"
#include "scene/SceneTime.h"
#include "shell/DisplayDX.h"

namespace {

int gBoardBenchNow = 1000;
int BoardBenchNow() { return gBoardBenchNow; }

struct BoardBench {
    std::unique_ptr<ts::DisplayDX> display;
    std::unique_ptr<RootItem> root;
    std::unique_ptr<KX3WrapperItem> board;
    bool ready = false;
};

BoardBench* GetBoardBench() {
    static BoardBench* bench = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        auto* b = new BoardBench;
        b->display = std::make_unique<ts::DisplayDX>();
        if (!b->display->Init(800, 600, false, false, false)) return b;
        SetSceneTimeSource(&BoardBenchNow);
        b->root = std::make_unique<RootItem>();
        gRootItem = b->root.get();
        b->root->SetPaused(false);
        b->board = std::make_unique<KX3WrapperItem>(nullptr);
        b->root->AddChild(b->board.get());
        b->board->StartGame(800, 600);
        b->ready = b->board->GetSurface() != nullptr;
        return b;
    }();
    return bench;
}

void BM_BoardHostFrame800x600(benchmark::State& state) {
    BoardBench* b = GetBoardBench();
    if (!b->ready) {
        state.SkipWithError("no display or no stand-in board beside the benchmark");
        return;
    }
    for (auto _ : state) {
        gBoardBenchNow += 17;  // one engine frame every drawn frame
        b->board->Update();
        b->display->BeginScene(nullptr);
        b->root->DrawRoot(b->display.get());
        b->display->EndScene();
    }
    state.counters["share_of_16.7ms"] = benchmark::Counter(
        double(state.iterations()) * 16.7e-3, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BoardHostFrame800x600)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
