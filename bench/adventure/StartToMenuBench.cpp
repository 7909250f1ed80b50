// The real program from the application's start to the first frame drawn in
// the main menu (state 105), on the built sample game folder with the
// offscreen video and dummy audio drivers, split into: mount and display
// (until the game object sets its first loading step), the loading run's
// groups and its build of the persistent screens, and the first frames
// after the loading screen hands back.  Each part is reported in seconds and
// as a share of the one-second goal.  The application takes its
// single-instance lock for the whole process, so the run happens once.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "adventure/app/MinGame.h"
#include "adventure/flow/MinGameScript.h"
#include "shell/ApplicationWin32.h"

namespace {

namespace fs = std::filesystem;
using MenuBenchClock = std::chrono::steady_clock;

constexpr double kMenuBenchGoalSeconds = 1.0;
// The step the loading run sets once its groups are loaded.
constexpr int kMenuBenchAfterGroupsStep = 29;
// A start that takes longer than this is given up.
constexpr auto kMenuBenchLimit = std::chrono::seconds(60);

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

void BM_StartToMainMenu(benchmark::State& state) {
    const fs::path folder = MenuBenchGameFolder();
    if (!fs::exists(folder / "data.zip")) {
        state.SkipWithError("no built game folder beside the benchmark");
        return;
    }
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    char pattern[] = "/tmp/kx-menubench-XXXXXX";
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

    MenuBenchTimes times;
    for (auto _ : state) {
        const auto began = MenuBenchClock::now();
        ts::ApplicationWin32::GetInstance()->Run(new MenuBenchGame(times), "");  // deletes the game
        const double seconds = std::chrono::duration<double>(MenuBenchClock::now() - began).count();
        state.SetIterationTime(times.menuDrawn ? times.menuDrawn * 1e-9 : seconds);
    }
    if (times.menuDrawn == 0 || times.groupsStart == 0 || times.handedBack == 0) {
        state.SkipWithError("the main menu was not drawn");
    } else {
        const double mount = times.groupsStart * 1e-9;
        const double groups = (times.groupsEnd - times.groupsStart) * 1e-9;
        const double build = (times.handedBack - times.groupsEnd) * 1e-9;
        const double frames = (times.menuDrawn - times.handedBack) * 1e-9;
        const double total = times.menuDrawn * 1e-9;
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
    if (!previous.empty() && ::chdir(previous.c_str()) != 0) state.SkipWithError("cannot go back");
    std::error_code ec;
    fs::remove_all(home, ec);
}

}  // namespace

BENCHMARK(BM_StartToMainMenu)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
