// The loop's pace on a real display: the program runs from its start to the
// main menu on the built sample game folder, then (1) idles in the menu
// for a few seconds, measuring the whole process's CPU seconds over wall
// seconds and the frames drawn, and (2) draws a busy scene (the menu and
// 400 blended 64 x 64 rectangles each frame), measuring frames per second.
// Goals: an idle share of at most 0.5 of one core, a busy scene at 60 frames
// a second.  It needs an X server (run it under xvfb-run); the offscreen
// driver shows no frames and is not paced.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "adventure/app/MinGame.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/RootItem.h"
#include "shell/ApplicationWin32.h"
#include "shell/Display.h"
#include "shell/DisplayDX.h"
#include "shell/Rect.h"

namespace {

namespace fs = std::filesystem;
using PaceClock = std::chrono::steady_clock;

constexpr double kPaceIdleShareGoal = 0.5;
constexpr double kPaceBusyFpsGoal = 60.0;
constexpr double kPaceSettleSeconds = 1.0;
constexpr double kPacePhaseSeconds = 4.0;
constexpr int kPaceBusyRects = 400;
constexpr auto kPaceLimit = std::chrono::seconds(90);
constexpr int kPaceMainMenuState = 105;

double CpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

struct PacePhase {
    double wallStart = 0, cpuStart = 0;
    double wall = 0, cpu = 0;
    int frames = 0;
};

// The figures outlive the game object, which deletes itself when Run ends.
struct PaceFigures {
    PacePhase phases[2];  // idle, busy
};

class PaceGame : public MinGame {
public:
    explicit PaceGame(PaceFigures& figures) : phases(figures.phases) {}

    int Render(ts::Display* display) override {
        // The loop renders once a frame; the device notes the frame and
        // draws it only when its picture differs from the one shown, so only
        // the frames the device drew count as drawn.
        auto* dx = dynamic_cast<ts::DisplayDX*>(display);
        const double now = std::chrono::duration<double>(PaceClock::now() - begin).count();
        if (now > std::chrono::duration<double>(kPaceLimit).count())
            ts::ApplicationWin32::GetInstance()->PostQuit();
        MinGameScript* script = GetScript();
        const bool inMenu = script && !IsLoading() && script->GetState() == kPaceMainMenuState;
        if (inMenu && menuAt < 0) menuAt = now;
        const int phase = menuAt < 0 ? -1 : int((now - menuAt - kPaceSettleSeconds) / kPacePhaseSeconds);
        if (phase == 1 && gRootItem && display->BeginScene(nullptr)) {
            gRootItem->DrawRoot(display);
            for (int i = 0; i < kPaceBusyRects; ++i) {
                display->SetModulationColor(uint8_t(40 + i % 200), uint8_t(i * 7), uint8_t(200 - i % 150), 96);
                display->FillRect(ts::Rect((i * 37 + busyFrame * 3) % 736, (i * 53) % 536, 64, 64));
            }
            display->SetModulationColor(255, 255, 255, 255);
            display->EndScene();
            ++busyFrame;
        } else {
            MinGame::Render(display);
        }
        Track(phase, now, dx ? dx->GetFramesDrawn() : ++rendered);
        return 0;
    }

    // `drawn`: the frames drawn so far, the last one's drawing still to come.
    void Track(int phase, double now, int drawn) {
        if (phase < 0 || phase > 1) {
            if (phase > 1) ts::ApplicationWin32::GetInstance()->PostQuit();
            return;
        }
        PacePhase& p = phases[phase];
        if (p.wallStart == 0) {
            p.wallStart = now;
            p.cpuStart = CpuSeconds();
            drawnStart = drawn;
        }
        p.frames = drawn - drawnStart + 1;
        p.wall = now - p.wallStart;
        p.cpu = CpuSeconds() - p.cpuStart;
        if (phase == 1 && p.wall >= kPacePhaseSeconds * 0.98) ts::ApplicationWin32::GetInstance()->PostQuit();
    }

    PaceClock::time_point begin = PaceClock::now();
    double menuAt = -1;
    int busyFrame = 0;
    int rendered = 0, drawnStart = 0;
    PacePhase* phases;
};

fs::path PaceGameFolder() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path().parent_path() / "game";
}

void BM_IdleMenuAndBusySceneOnADisplay(benchmark::State& state) {
    const fs::path folder = PaceGameFolder();
    if (!fs::exists(folder / "data.zip")) {
        state.SkipWithError("no built game folder beside the benchmark");
        return;
    }
    const char* display = std::getenv("DISPLAY");
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (!display || !*display || (driver && std::string(driver) != "x11")) {
        state.SkipWithError("needs an X server and the x11 video driver: run it under xvfb-run");
        return;
    }
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    char pattern[] = "/tmp/kx-pacebench-XXXXXX";
    const char* home = ::mkdtemp(pattern);
    if (!home) {
        state.SkipWithError("no temporary folder");
        return;
    }
    ::setenv("XDG_DATA_HOME", (std::string(home) + "/data").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", home, 1);
    const fs::path saved = fs::path(home) / "data/Tovo/KXN2/Saved Games";
    fs::create_directories(saved);
    std::ofstream(saved / "LatestUser.xml") << "<KXN2><FullScreen data=\"false\" /></KXN2>";
    char here[4096];
    const std::string previous = ::getcwd(here, sizeof here) ? here : "";
    if (::chdir(folder.c_str()) != 0) {
        state.SkipWithError("cannot enter the game folder");
        return;
    }
    PaceFigures figures;
    for (auto _ : state) ts::ApplicationWin32::GetInstance()->Run(new PaceGame(figures), "");  // deletes the game
    const PacePhase& idle = figures.phases[0];
    const PacePhase& busy = figures.phases[1];
    if (idle.frames < 2 || busy.frames < 2 || idle.wall <= 0 || busy.wall <= 0) {
        state.SkipWithError("the main menu was not reached");
    } else {
        state.counters["idle_cpu_share"] = idle.cpu / idle.wall;
        state.counters["idle_share_of_goal"] = idle.cpu / idle.wall / kPaceIdleShareGoal;
        state.counters["idle_fps"] = (idle.frames - 1) / idle.wall;
        state.counters["busy_fps"] = (busy.frames - 1) / busy.wall;
        state.counters["busy_fps_of_goal"] = (busy.frames - 1) / busy.wall / kPaceBusyFpsGoal;
        state.counters["busy_cpu_share"] = busy.cpu / busy.wall;
    }
    if (!previous.empty() && ::chdir(previous.c_str()) != 0) state.SkipWithError("cannot go back");
    std::error_code ec;
    fs::remove_all(home, ec);
}

}  // namespace

BENCHMARK(BM_IdleMenuAndBusySceneOnADisplay)->Iterations(1)->Unit(benchmark::kMillisecond);
