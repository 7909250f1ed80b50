// The idle main menu off-screen (the offscreen video and dummy audio
// drivers, unless SDL_VIDEODRIVER names another): the real program on the
// built sample game folder reaches the main menu, settles for a second and
// then idles for three, shown and then minimised.  Each phase gives the
// process's CPU seconds over wall seconds, the frames drawn and the frames
// the loop found unchanged, and the share against its goal in the same run:
// 0.5 of a core for the shown menu (0.1 when nothing moves on it) and 0.05
// minimised, with no frame drawn.  The application takes its single-instance
// lock for the whole process, so the run is this program started again,
// running only this benchmark, its figures handed back through a pipe.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "adventure/app/MinGame.h"
#include "adventure/flow/MinGameScript.h"
#include "platform/win32/Win32Window.h"
#include "shell/ApplicationWin32.h"
#include "shell/DisplayDX.h"

namespace {

namespace fs = std::filesystem;
using IdleClock = std::chrono::steady_clock;

constexpr double kIdleShareGoal = 0.5;
constexpr double kStillShareGoal = 0.1;
constexpr double kMinimisedShareGoal = 0.05;
constexpr double kIdleSettleSeconds = 1.0;
constexpr double kIdlePhaseSeconds = 3.0;
constexpr int kIdleMainMenuState = 105;
constexpr auto kIdleLimit = std::chrono::seconds(90);
constexpr const char* kIdleChildPipe = "KX_IDLEBENCH_PIPE";

double IdleCpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

struct IdlePhase {
    double wall = 0, cpu = 0;
    int drawn = 0, unchanged = 0, updates = 0;
};

struct IdleResult {
    IdlePhase phases[2];  // shown, minimised
    bool reached = false;
};

class IdleGame : public MinGame {
public:
    explicit IdleGame(IdleResult& result) : r(result) {}

    void Update() override {
        MinGame::Update();
        const double now = std::chrono::duration<double>(IdleClock::now() - begin).count();
        if (IdleClock::now() - begin > kIdleLimit) ts::ApplicationWin32::GetInstance()->PostQuit();
        MinGameScript* script = GetScript();
        if (menuAt < 0 && script && !IsLoading() && script->GetState() == kIdleMainMenuState) menuAt = now;
        if (menuAt < 0) return;
        const int phase = int((now - menuAt - kIdleSettleSeconds) / kIdlePhaseSeconds);
        if (phase < 0) return;
        ts::ApplicationWin32* app = ts::ApplicationWin32::GetInstance();
        ts::DisplayDX& display = app->GetDisplayDX();
        if (phase != current) {
            if (current >= 0 && current < 2) Close(current, now, display);
            current = phase;
            if (phase >= 2) {
                r.reached = true;
                app->PostQuit();
                return;
            }
            if (phase == 1) Minimise(app->GetWindowHandle());
            startWall = now;
            startCpu = IdleCpuSeconds();
            startDrawn = display.GetFramesDrawn();
            startUnchanged = display.GetFramesUnchanged();
            startRenders = renders;
            updates = 0;
        }
        ++updates;
    }
    int Render(ts::Display* display) override {
        auto* dx = dynamic_cast<ts::DisplayDX*>(display);
        if (!dx || !dx->InFrameCheck()) ++renders;
        return MinGame::Render(display);
    }

    void Close(int phase, double now, ts::DisplayDX& display) {
        IdlePhase& p = r.phases[phase];
        p.wall = now - startWall;
        p.cpu = IdleCpuSeconds() - startCpu;
        // Off a device, each drawn frame is one call of the game's draw.
        p.drawn = display.GetDevice() ? display.GetFramesDrawn() - startDrawn : renders - startRenders;
        p.unchanged = display.GetFramesUnchanged() - startUnchanged;
        p.updates = updates;
    }
    static void Minimise(HWND window) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(Win32GetSdlWindow(window));
        e.window.event = SDL_WINDOWEVENT_MINIMIZED;
        SDL_PushEvent(&e);
    }

    IdleResult& r;
    IdleClock::time_point begin = IdleClock::now();
    double menuAt = -1, startWall = 0, startCpu = 0;
    int current = -1, startDrawn = 0, startUnchanged = 0, renders = 0, startRenders = 0, updates = 0;
};

fs::path IdleGameFolder() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path().parent_path() / "game";
}

// The run in the started program: its own home, the game folder, the
// figures to the pipe; the process ends without tearing anything down.
[[noreturn]] void IdleRunChild(const fs::path& folder, int fd) {
    char pattern[] = "/tmp/kx-idlebench-XXXXXX";
    const char* home = ::mkdtemp(pattern);
    IdleResult r;
    if (home && ::chdir(folder.c_str()) == 0) {
        ::setenv("XDG_DATA_HOME", (std::string(home) + "/data").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", home, 1);
        ts::ApplicationWin32::GetInstance()->Run(new IdleGame(r), "");  // deletes the game
    }
    if (home) {
        std::error_code ec;
        fs::remove_all(home, ec);
    }
    const bool written = fd > 2 && ::write(fd, &r, sizeof r) == ssize_t(sizeof r);
    std::_Exit(written ? 0 : 1);
}

bool IdleRunParent(IdleResult* out) {
    int ends[2];
    if (::pipe(ends) != 0) return false;
    std::error_code ec;
    std::string self = fs::read_symlink("/proc/self/exe", ec).string();
    std::string filter = "--benchmark_filter=^BM_IdleMainMenuShownThenMinimised/";
    char* argv[] = {self.data(), filter.data(), nullptr};
    ::setenv(kIdleChildPipe, std::to_string(ends[1]).c_str(), 1);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, ends[0]);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned = ec ? -1 : ::posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::unsetenv(kIdleChildPipe);
    ::close(ends[1]);
    IdleResult r;
    const bool read = spawned == 0 && ::read(ends[0], &r, sizeof r) == ssize_t(sizeof r);
    ::close(ends[0]);
    int status = 0;
    if (spawned == 0) ::waitpid(pid, &status, 0);
    if (!read || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || !r.reached) return false;
    *out = r;
    return true;
}

void BM_IdleMainMenuShownThenMinimised(benchmark::State& state) {
    const fs::path folder = IdleGameFolder();
    if (!fs::exists(folder / "data.zip")) {
        state.SkipWithError("no built game folder beside the benchmark");
        return;
    }
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (const char* fd = std::getenv(kIdleChildPipe)) IdleRunChild(folder, std::atoi(fd));
    IdleResult r;
    bool ok = true;
    for (auto _ : state) ok = IdleRunParent(&r);
    if (!ok) {
        state.SkipWithError("the main menu was not reached");
        return;
    }
    const IdlePhase& shown = r.phases[0];
    const IdlePhase& minimised = r.phases[1];
    const double shownShare = shown.wall > 0 ? shown.cpu / shown.wall : 0;
    const double minimisedShare = minimised.wall > 0 ? minimised.cpu / minimised.wall : 0;
    state.counters["shown_cpu_share"] = shownShare;
    state.counters["shown_share_of_goal"] = shownShare / kIdleShareGoal;
    state.counters["shown_share_of_still_goal"] = shownShare / kStillShareGoal;
    state.counters["shown_drawn"] = shown.drawn;
    state.counters["shown_unchanged"] = shown.unchanged;
    state.counters["shown_updates"] = shown.updates;
    state.counters["minimised_cpu_share"] = minimisedShare;
    state.counters["minimised_share_of_goal"] = minimisedShare / kMinimisedShareGoal;
    state.counters["minimised_drawn"] = minimised.drawn;
    state.counters["minimised_updates"] = minimised.updates;
}

}  // namespace

BENCHMARK(BM_IdleMainMenuShownThenMinimised)->Iterations(1)->Unit(benchmark::kMillisecond);
