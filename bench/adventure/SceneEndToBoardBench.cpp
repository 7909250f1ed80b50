// From a hidden-object scene's last find to a board a player can use, on
// the game's clock: the found object's pulse, the won scene's 4000 ms, the
// coin offer, the cover's fade and the release, the board entered (its host
// made, the stand-in board beside the benchmark started), the board's first
// report, the attempt and the start of play.  The game's clock is the real
// time, frames paced at 10 ms, so a frame's own work lengthens the road as
// it does in the game.  Three roads, each with a new host; the median road
// beside the sum of the waits its steps ask for, what the road took beyond
// them, the worst frame and the frames over 5 ms.  Beside it, the open of
// the built board library (the real plug-in, with the SDL libraries it
// needs) as the board's entry frame makes it: cold, as when the entry
// opened it, and after the won scene's wait opened it ahead; each in a child
// process of its own (a library once opened stays in its process), median
// of three.
#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "adventure/app/KX3WrapperItem.h"
#include "adventure/content/GameScalers.h"
#include "adventure/flow/BoardLibraryOpener.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "shell/ImageLoader.h"
#include "bench/adventure/BenchScriptScene.h"
#include "host/FrameworkGameAbi.h"
#include "scene/FrameworkGameItem.h"
#include "shell/MemorySurface.h"

namespace {

using RoadClock = std::chrono::steady_clock;

constexpr int kRoadFrameMs = 10;
constexpr double kRoadSlowFrameMs = 5.0;
constexpr int kRoadLimitMs = 20000;
constexpr int kRoadRuns = 3;
// The waits the road's steps ask for: the found pulse (its scaler and four
// steps), the won scene's judgement, the coin offer without a tip, the
// cover's fade before the release, the first report to the attempt and the
// start of play to the play state.
constexpr int kRoadWaitsMs = (500 + 250 + 250 + 125 + 200) + 4000 + 50 + 600 + 50 + 50;

RoadClock::time_point gRoadStart = RoadClock::now();
int RoadNow() {
    return int(std::chrono::duration_cast<std::chrono::milliseconds>(RoadClock::now() - gRoadStart).count());
}

struct RoadFigures {
    int roadMs = -1;
    double worstFrameMs = 0;
    int slowFrames = 0;
};

RefPtr<ts::Surface> RoadSquare() {
    auto* surface = new ts::MemorySurface(20, 20);
    const ImageData& image = surface->GetImageData();
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            uint8_t* p = image.data + size_t(y) * image.pitch + size_t(x) * 4;
            p[0] = p[1] = p[2] = 128;
            p[3] = 255;
        }
    return RefPtr<ts::Surface>(surface);
}

// The stand-in board's script: a host event raised in a frame after a user
// event of the trigger's code (0: the next frame).
bool ScriptStandInBoard() {
    const std::string path = FrameworkGameItem::LibraryPath(FrameworkGameItem::ExecutableFolder(), L"KestrelCross3");
    void* handle = ::dlopen(path.c_str(), FrameworkGameItem::kLibraryOpenFlags | RTLD_NOLOAD);
    if (!handle) return false;
    auto add = reinterpret_cast<int (*)(int, int, int, int)>(::dlsym(handle, "FakeGame_AddScript"));
    const bool scripted = add && add(0, kHostEventBoardGone, 0, 0) && add(kHostUserPlayBoard, kHostEventPlayStarts, 0, 0);
    ::dlclose(handle);
    return scripted;
}

// One road in a scene of its own; roadMs stays -1 when play never began.
RoadFigures RunRoad() {
    RoadFigures f;
    benchsupport::ScriptScene scene("kx-roadbench", &RoadNow);
    MinGameScript& script = *scene.script;
    script.playerName = L"Ada";
    script.currentLevel = 1;
    script.timeLeft = 600000;
    script.toolTipsEnabled = false;
    script.itemsLeft = 0;
    script.locationId = 5001;
    script.levelItems.push_back(std::make_unique<LevelItemsRecord>());
    script.levelItems.back()->locationId = 5001;
    script.sceneItems.push_back(std::make_unique<HOGItem>());
    HOGItem* cup = script.sceneItems.back().get();
    cup->SetSurface(RoadSquare());
    cup->image = L"item_cup";
    cup->toFind = true;
    cup->collected = true;
    if (script.sceneNode) script.sceneNode->AddChild(cup);
    script.lastFrameTime = RoadNow();
    script.MakeStateCurrent(State::kSearchScene);

    const int start = RoadNow();
    cup->AddModifier(new MyScaler(500, 1, 1.25, 1.25, 1, 0, MakeFoundPulseSteps(), &script),
                     static_cast<TimeShift*>(nullptr));
    bool scripted = false;
    RoadClock::time_point frame = RoadClock::now();
    while (RoadNow() - start < kRoadLimitMs) {
        frame += std::chrono::milliseconds(kRoadFrameMs);
        std::this_thread::sleep_until(frame);
        const RoadClock::time_point workStart = RoadClock::now();
        scene.root->Update();
        scene.root->DrawRoot(&scene.display);
        if (!scripted && script.GetBoardHost()) scripted = ScriptStandInBoard();
        const double workMs = std::chrono::duration<double, std::milli>(RoadClock::now() - workStart).count();
        f.worstFrameMs = std::max(f.worstFrameMs, workMs);
        f.slowFrames += workMs > kRoadSlowFrameMs;
        // A frame that overran its 10 ms: the next one starts now.
        if (RoadClock::now() > frame) frame = RoadClock::now();
        if (script.GetState() == State::kBoardPlay) {
            f.roadMs = RoadNow() - start;
            break;
        }
    }
    script.boardHost.reset();
    return f;
}

void BM_SceneEndToBoardPlay(benchmark::State& state) {
    std::vector<RoadFigures> roads;
    for (auto _ : state)
        for (int i = 0; i < kRoadRuns; ++i) roads.push_back(RunRoad());
    for (const RoadFigures& r : roads)
        if (r.roadMs < 0) {
            state.SkipWithError("play never began: no stand-in board beside the benchmark");
            return;
        }
    std::sort(roads.begin(), roads.end(), [](const RoadFigures& a, const RoadFigures& b) { return a.roadMs < b.roadMs; });
    const RoadFigures& median = roads[roads.size() / 2];
    double worst = 0;
    int slow = 0;
    for (const RoadFigures& r : roads) {
        worst = std::max(worst, r.worstFrameMs);
        slow = std::max(slow, r.slowFrames);
    }
    state.counters["road_s"] = median.roadMs / 1000.0;
    state.counters["waits_s"] = kRoadWaitsMs / 1000.0;
    state.counters["beyond_waits_ms"] = median.roadMs - kRoadWaitsMs;
    state.counters["road_min_s"] = roads.front().roadMs / 1000.0;
    state.counters["road_max_s"] = roads.back().roadMs / 1000.0;
    state.counters["worst_frame_ms"] = worst;
    state.counters["frames_over_5ms"] = slow;
}
BENCHMARK(BM_SceneEndToBoardPlay)->Iterations(1)->Unit(benchmark::kSecond);

#ifdef KX_BOARD_PLUGIN_PATH
// The entry frame's open of the board library in a child process, in ms;
// `ahead`: the library was opened on the opener's thread first.  -1 when
// the child failed.
double EntryOpenMs(bool ahead) {
    int ends[2];
    if (::pipe(ends) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(ends[0]);
        BoardLibraryOpener opener;
        if (ahead) {
            opener.Start(KX_BOARD_PLUGIN_PATH);
            opener.Finish();
        }
        const RoadClock::time_point start = RoadClock::now();
        void* handle = ::dlopen(KX_BOARD_PLUGIN_PATH, FrameworkGameItem::kLibraryOpenFlags);
        double ms = std::chrono::duration<double, std::milli>(RoadClock::now() - start).count();
        if (!handle) ms = -1;
        const bool written = ::write(ends[1], &ms, sizeof ms) == ssize_t(sizeof ms);
        ::_exit(written ? 0 : 1);
    }
    ::close(ends[1]);
    double ms = -1;
    if (pid < 0 || ::read(ends[0], &ms, sizeof ms) != ssize_t(sizeof ms)) ms = -1;
    ::close(ends[0]);
    int status = 0;
    if (pid > 0) ::waitpid(pid, &status, 0);
    return ms;
}

void BM_BoardEntryFrameLibraryOpen(benchmark::State& state) {
    std::vector<double> cold, ahead;
    for (auto _ : state)
        for (int i = 0; i < kRoadRuns; ++i) {
            cold.push_back(EntryOpenMs(false));
            ahead.push_back(EntryOpenMs(true));
        }
    std::sort(cold.begin(), cold.end());
    std::sort(ahead.begin(), ahead.end());
    if (cold.empty() || cold.front() < 0 || ahead.front() < 0) {
        state.SkipWithError("the built board library did not open");
        return;
    }
    state.counters["entry_open_cold_ms"] = cold[cold.size() / 2];
    state.counters["entry_open_ahead_ms"] = ahead[ahead.size() / 2];
}
BENCHMARK(BM_BoardEntryFrameLibraryOpen)->Iterations(1)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
