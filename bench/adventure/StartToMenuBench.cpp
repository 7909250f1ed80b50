// The real program from the application's start to the first frame drawn in
// the main menu (state 105), on the built sample game folder with the
// offscreen video (unless SDL_VIDEODRIVER names another, e.g. x11 under
// xvfb-run) and dummy audio drivers, for three user folders: a fresh one (a
// first start: no folder at all, so the game starts full screen), the one
// such a start left (a second start), and one whose latest-user file keeps
// the window (a player who unticked "Full screen").  Each start is split
// into: mount and display (until the game object sets its first loading
// step), the loading run's groups and its build of the persistent screens,
// and the first frames after the loading screen hands back; each part in
// seconds and as a share of the half-second goal.  The application takes its
// single-instance lock for the whole process, so every start runs in a
// process of its own: this program started again (not a fork, which would
// keep only one thread of a display another benchmark opened before) and
// told by its environment to make one start and hand the figures back
// through a pipe.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <fcntl.h>
#include <string>

#include "adventure/app/MinGame.h"
#include "adventure/flow/MinGameScript.h"
#include "shell/ApplicationWin32.h"

namespace {

namespace fs = std::filesystem;
using MenuBenchClock = std::chrono::steady_clock;

constexpr double kMenuBenchGoalSeconds = 0.5;
// The step the loading run sets once its groups are loaded.
constexpr int kMenuBenchAfterGroupsStep = 29;
// A start that takes longer than this is given up.
constexpr auto kMenuBenchLimit = std::chrono::seconds(60);

enum MenuBenchFolder { kFreshFolder = 0, kSecondStart = 1, kWindowedPlayer = 2 };

fs::path MenuBenchGameFolder() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path().parent_path() / "game";
}

// The start's milestones in ns from the game object's creation; the loading
// thread's are written from that thread.  Outlives the game object, which
// the application deletes when its loop ends.
struct MenuBenchTimes {
    using Nanos = std::atomic<long long>;
    Nanos firstStep{0};
    Nanos groupsStart{0};
    Nanos groupsEnd{0};
    Nanos handedBack{0};
    long long menuDrawn = 0;
};

// The environment that makes a started benchmark program one start: the
// pipe's write end, and the user home.
constexpr const char* kMenuBenchChildPipe = "KX_MENUBENCH_PIPE";
constexpr const char* kMenuBenchChildHome = "KX_MENUBENCH_HOME";

// The figures a start's process hands back through its pipe.
struct MenuBenchResult {
    long long groupsStart = 0, groupsEnd = 0, handedBack = 0, menuDrawn = 0;
};

class MenuBenchGame : public MinGame {
public:
    explicit MenuBenchGame(MenuBenchTimes& times) : t(times) {}

    void SetLoadingStep(int step) override {
        const long long now = Now();
        long long unset = 0;
        // The game's own start sets step 0 once; the loading run's first
        // group sets it again.
        if (!t.firstStep.compare_exchange_strong(unset, now) && step == 0) {
            unset = 0;
            t.groupsStart.compare_exchange_strong(unset, now);
        }
        if (step == kMenuBenchAfterGroupsStep) {
            unset = 0;
            t.groupsEnd.compare_exchange_strong(unset, now);
        }
        MinGame::SetLoadingStep(step);
    }
    void SetLoading(bool loading) override {
        if (!loading && t.groupsEnd.load() != 0 && t.handedBack.load() == 0) t.handedBack.store(Now());
        MinGame::SetLoading(loading);
    }
    int Render(ts::Display* display) override {
        const int result = MinGame::Render(display);
        MinGameScript* script = GetScript();
        if (t.menuDrawn == 0 && script && !IsLoading() && script->GetState() == 105) {
            t.menuDrawn = Now();
            ts::ApplicationWin32::GetInstance()->PostQuit();
        }
        if (MenuBenchClock::now() - begin > kMenuBenchLimit) ts::ApplicationWin32::GetInstance()->PostQuit();
        return result;
    }
    long long Now() const {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(MenuBenchClock::now() - begin).count();
    }

    MenuBenchTimes& t;
    MenuBenchClock::time_point begin = MenuBenchClock::now();
};

// The start a started program makes: on its home, in the game folder; the
// figures go to the pipe and the process ends without tearing anything down.
[[noreturn]] void MenuBenchRunChild(const fs::path& gameFolder, const char* pipeEnd, const char* home) {
    const int fd = std::atoi(pipeEnd);
    ::setenv("XDG_DATA_HOME", (std::string(home) + "/data").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", home, 1);
    MenuBenchResult r;
    if (::chdir(gameFolder.c_str()) == 0) {
        MenuBenchTimes times;
        ts::ApplicationWin32::GetInstance()->Run(new MenuBenchGame(times), "");  // deletes the game
        r = MenuBenchResult{times.groupsStart.load(), times.groupsEnd.load(), times.handedBack.load(),
                            times.menuDrawn};
    }
    const bool written = fd > 2 && ::write(fd, &r, sizeof r) == ssize_t(sizeof r);
    std::_Exit(written ? 0 : 1);
}

// One start in a process of its own, on the user home `home`; false when the
// process failed or reached no menu.
bool MenuBenchStart(const fs::path&, const std::string& home, MenuBenchResult* out) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return false;
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) {
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        return false;
    }
    // The program again, running only this benchmark, which makes the start.
    std::string filter = "--benchmark_filter=^BM_StartToMainMenu/folder:0/";
    std::string selfPath = self.string();
    char* argv[] = {selfPath.data(), filter.data(), nullptr};
    ::setenv(kMenuBenchChildPipe, std::to_string(pipeEnds[1]).c_str(), 1);
    ::setenv(kMenuBenchChildHome, home.c_str(), 1);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, selfPath.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::unsetenv(kMenuBenchChildPipe);
    ::unsetenv(kMenuBenchChildHome);
    ::close(pipeEnds[1]);
    if (spawned != 0) {
        ::close(pipeEnds[0]);
        return false;
    }
    MenuBenchResult r;
    const bool read = ::read(pipeEnds[0], &r, sizeof r) == ssize_t(sizeof r);
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!read || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || r.menuDrawn == 0) return false;
    *out = r;
    return true;
}

void BM_StartToMainMenu(benchmark::State& state) {
    const fs::path folder = MenuBenchGameFolder();
    if (!fs::exists(folder / "data.zip")) {
        state.SkipWithError("no built game folder beside the benchmark");
        return;
    }
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    const char* childPipe = std::getenv(kMenuBenchChildPipe);
    const char* childHome = std::getenv(kMenuBenchChildHome);
    if (childPipe && childHome) MenuBenchRunChild(folder, childPipe, childHome);
    const auto kind = MenuBenchFolder(state.range(0));
    state.SetLabel(kind == kFreshFolder ? "fresh folder" : kind == kSecondStart ? "second start" : "windowed player");
    MenuBenchResult r;
    bool reached = true;
    for (auto _ : state) {
        state.PauseTiming();
        char pattern[] = "/tmp/kx-menubench-XXXXXX";
        const char* home = ::mkdtemp(pattern);
        if (!home) {
            state.SkipWithError("no temporary folder");
            return;
        }
        if (kind == kWindowedPlayer) {
            const fs::path saved = fs::path(home) / "data/Tovo/KXN2/Saved Games";
            fs::create_directories(saved);
            std::ofstream(saved / "LatestUser.xml") << "<KXN2><FullScreen data=\"false\" /></KXN2>";
        }
        MenuBenchResult first;
        if (kind == kSecondStart && !MenuBenchStart(folder, home, &first)) reached = false;
        state.ResumeTiming();
        if (!MenuBenchStart(folder, home, &r)) reached = false;
        state.SetIterationTime(r.menuDrawn * 1e-9);
        std::error_code ec;
        fs::remove_all(home, ec);
    }
    if (!reached || r.groupsStart == 0 || r.handedBack == 0) {
        state.SkipWithError("the main menu was not drawn");
        return;
    }
    const double mount = r.groupsStart * 1e-9;
    const double groups = (r.groupsEnd - r.groupsStart) * 1e-9;
    const double build = (r.handedBack - r.groupsEnd) * 1e-9;
    const double frames = (r.menuDrawn - r.handedBack) * 1e-9;
    const double total = r.menuDrawn * 1e-9;
    state.counters["mount_display_s"] = mount;
    state.counters["groups_s"] = groups;
    state.counters["build_s"] = build;
    state.counters["first_frames_s"] = frames;
    state.counters["total_s"] = total;
    state.counters["total_share_of_goal"] = total / kMenuBenchGoalSeconds;
    state.counters["mount_share"] = mount / kMenuBenchGoalSeconds;
    state.counters["groups_share"] = groups / kMenuBenchGoalSeconds;
    state.counters["build_share"] = build / kMenuBenchGoalSeconds;
    state.counters["frames_share"] = frames / kMenuBenchGoalSeconds;
}

}  // namespace

BENCHMARK(BM_StartToMainMenu)
    ->ArgName("folder")
    ->Arg(kFreshFolder)
    ->Arg(kSecondStart)
    ->Arg(kWindowedPlayer)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
