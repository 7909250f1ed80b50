// One frame with 30 flights in the air: the time to emit their bursts (a
// particle actor with its fader and mover, the animation looked up under
// the resource manager's lock), to set against a 16.7 ms frame; and the
// frame's whole update next to the same 30 flights as plain moves.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "adventure/content/Flights.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/CursorActor.h"
#include "scene/MoveTo.h"
#include "scene/ResourceManager.h"
#include "scene/RootItem.h"
#include "scene/SceneTime.h"
#include "scene/XmlData.h"
#include "shell/ApplicationWin32.h"
#include "shell/FileSystemWin32.h"
#include "shell/ImageData.h"
#include "shell/ImageLoader.h"
#include "shell/ImageLoaderDX.h"
#include "shell/MemorySurface.h"
#include "shell/PixelFormat.h"
#include "shell/TextUtils.h"
#include "bench/adventure/BenchScriptScene.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFlights = 30;
// Long enough that no flight lands while the benchmark runs.
constexpr int kFlightMs = 1000000000;
constexpr double kFrameSeconds = 0.0167;

int gBenchNow = 1000;
int BenchNow() { return gBenchNow; }

// The three particle images loaded, a game-flow object under a main root
// item and 30 flying actors: coins, jewels and score tokens.
struct Scene : benchsupport::ScriptScene {
    Scene() : ScriptScene("kx-burstbench", &BenchNow) {
        std::string list = "<res>";
        for (const char* id : {"coin_particle", "coin_particle2", "jewel_particle", "pointer"}) {
            benchsupport::WritePng(folder + "/" + id + ".png", 16);
            list += std::string("<image id='") + id + "' file='" + id + ".png'/>";
        }
        list += "</res>";
        Define(list);
        for (const wchar_t* id : {L"coin_particle", L"coin_particle2", L"jewel_particle"}) manager->LoadAnim(id);
    }
    ~Scene() { flying.clear(); }
    // The 30 flights; plain: MoveTo without bursts.
    void Launch(bool plain) {
        for (int i = 0; i < kFlights; ++i) {
            flying.push_back(std::make_unique<Actor>());
            Actor* a = flying.back().get();
            a->SetPosition(ts::Point(20 * i, 400));
            script->sceneNode->AddChild(a);
            const ts::Point to(700, 40);
            Modifier* m;
            if (plain) m = new MoveTo(kFlightMs, L"", to);
            else if (i % 3 == 0) m = new MyCoinMoveTo(kFlightMs, script.get(), to, to, 1);
            else if (i % 3 == 1) m = new MyJewelMoveTo(kFlightMs, script.get(), to, to);
            else m = new MyScoreMoveTo(kFlightMs, script.get(), to, to, 10, false);
            a->AddModifier(m, static_cast<TimeShift*>(nullptr));
        }
        root->Update();  // the flights take their start times
        script->flights.clear();
    }

    std::vector<std::unique_ptr<Actor>> flying;
};

// The bursts alone: 30 particles, as one frame of 30 flights emits.
void BM_EmitThirtyBursts(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        for (int i = 0; i < kFlights; ++i) {
            const ts::Point at(20 * i, 400);
            if (i % 3 == 1) scene.script->BurstJewelParticle(at);
            else scene.script->BurstCoinParticle2(at);
        }
        state.PauseTiming();
        scene.script->flights.clear();
        state.ResumeTiming();
    }
    state.counters["frame_share"] = benchmark::Counter(kFrameSeconds, benchmark::Counter::kIsIterationInvariantRate |
                                                                          benchmark::Counter::kInvert);
}
BENCHMARK(BM_EmitThirtyBursts)->Unit(benchmark::kMicrosecond);

void RunFrames(benchmark::State& state, bool plain) {
    Scene scene;
    scene.Launch(plain);
    for (auto _ : state) {
        gBenchNow += 16;
        scene.root->Update();
        state.PauseTiming();
        scene.script->flights.clear();
        state.ResumeTiming();
    }
}

// One frame's update with the 30 flights bursting.
void BM_FrameOfThirtyFlights(benchmark::State& state) { RunFrames(state, false); }
BENCHMARK(BM_FrameOfThirtyFlights)->Unit(benchmark::kMicrosecond);

// The same frame with 30 plain moves.
void BM_FrameOfThirtyPlainMoves(benchmark::State& state) { RunFrames(state, true); }
BENCHMARK(BM_FrameOfThirtyPlainMoves)->Unit(benchmark::kMicrosecond);

}  // namespace
