// The display's start against a real X server (an Xvfb, say): the window,
// its map, the OpenGL context, full screen or the window, and the first
// black frame, as the game's start makes them (800 x 600, fitted to the
// monitor).  Each iteration makes a display and lets it go again.  Without
// an X display (DISPLAY unset, as in CI) the benchmarks skip.  The label
// says whether a window manager runs there: full screen waits on one.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <memory>

#include "platform/d3d8/D3D8WindowManager.h"
#include "platform/win32/Win32Window.h"
#include "shell/DisplayDX.h"

namespace {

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
    for (auto _ : state) {
        auto display = std::make_unique<ts::DisplayDX>();
        if (!display->Init(800, 600, fullScreen, true, false)) {
            state.SkipWithError("the display did not start");
            return;
        }
        managed = D3D8WindowManagerRuns(Win32GetSdlWindow(display->GetWindowHandle()));
        display.reset();
    }
    state.SetLabel(managed ? "a window manager runs" : "no window manager");
}
BENCHMARK(BM_InitDisplayOnX11)->ArgName("fullscreen")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
