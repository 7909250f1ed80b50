// The display's start against a real X server (an Xvfb, say): the window,
// its map, the OpenGL context and full screen or the window, as the game's
// start makes them (800 x 600, fitted to the monitor).  Each iteration makes
// a display and lets it go again.  The first start of the process, which the
// game pays, also starts the window system and loads OpenGL: the benchmark
// that runs first (choose it with --benchmark_filter) counts it apart, in
// milliseconds and as a share of the half-second goal of the whole
// start to the main menu.  A start shows no picture of its own (the window
// is black by itself): the pictures it copied to the window are counted.
// Without an X display (DISPLAY unset, as in CI) the benchmarks skip.  The
// label says whether a window manager runs there: full screen waits on one.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "platform/d3d8/D3D8WindowManager.h"
#include "platform/d3d8/Direct3DDevice8.h"
#include "platform/win32/Win32Window.h"
#include "shell/DisplayDX.h"

namespace {

constexpr double kStartGoalMs = 500.0;

bool UseX11()
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        return false;
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    return true;
}

void BM_InitDisplayOnX11(benchmark::State& state)
{
    if (!UseX11()) {
        state.SkipWithError("no X display (DISPLAY is not set)");
        return;
    }
    const bool fullScreen = state.range(0) != 0;
    bool managed = false;
    static bool processStarted = false;
    double firstMs = -1.0;
    int presents = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        auto display = std::make_unique<ts::DisplayDX>();
        if (!display->Init(800, 600, fullScreen, true, false)) {
            state.SkipWithError("the display did not start");
            return;
        }
        if (!processStarted) {
            processStarted = true;
            firstMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
        }
        presents += display->GetDevice()->TestWindowPresents();
        managed = D3D8WindowManagerRuns(Win32GetSdlWindow(display->GetWindowHandle()));
        display.reset();
    }
    state.SetLabel(managed ? "a window manager runs" : "no window manager");
    state.counters["window_presents_at_start"] = benchmark::Counter(presents, benchmark::Counter::kAvgIterations);
    if (firstMs >= 0) {
        state.counters["first_start_ms"] = firstMs;
        state.counters["first_start_share_of_goal"] = firstMs / kStartGoalMs;
    }
}
BENCHMARK(BM_InitDisplayOnX11)->ArgName("fullscreen")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
