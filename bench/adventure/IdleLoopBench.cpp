// The idle main menu off-screen (the offscreen video and dummy audio
// drivers, unless SDL_VIDEODRIVER names another): the real program on the
// built sample game folder reaches the main menu, settles for a second and
// then idles for three, shown and then minimised (or, in a second run, with
// the focus in another window).  Each phase gives the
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
#include <cstdio>
#include <thread>
#include <memory>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "adventure/app/MinGame.h"
#include "adventure/content/MyButton.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "platform/win32/Win32Window.h"
#include "scene/Item.h"
#include "shell/ApplicationWin32.h"
#include "shell/DisplayDX.h"
#include "shell/FrameCap.h"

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

// What a phase's figures are counted from: the process's CPU time and the
// display's and the game's frame counts at its start, and the updates since.
struct IdleMark {
    double cpu = 0;
    int drawn = 0, unchanged = 0, renders = 0, updates = 0;
    void Start(ts::DisplayDX& display, int rendersNow) {
        cpu = IdleCpuSeconds();
        drawn = display.GetFramesDrawn();
        unchanged = display.GetFramesUnchanged();
        renders = rendersNow;
        updates = 0;
    }
    // The phase's figures but its wall time.  Off a device, each drawn
    // frame is one call of the game's draw.
    void Finish(IdlePhase& p, ts::DisplayDX& display, int rendersNow) const {
        p.cpu = IdleCpuSeconds() - cpu;
        p.drawn = display.GetDevice() ? display.GetFramesDrawn() - drawn : rendersNow - renders;
        p.unchanged = display.GetFramesUnchanged() - unchanged;
        p.updates = updates;
    }
};

struct IdleResult {
    IdlePhase phases[2];  // shown, minimised
    bool reached = false;
};

class IdleGame : public MinGame {
public:
    // `away` is the window event that sends the window away for the second
    // phase: minimised, or another window taking the focus.
    explicit IdleGame(IdleResult& result, Uint8 away = SDL_WINDOWEVENT_MINIMIZED) : r(result), awayEvent(away) {}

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
            if (phase == 1) SendAway(app->GetWindowHandle(), awayEvent);
            startWall = now;
            mark.Start(display, renders);
        }
        ++mark.updates;
    }
    int Render(ts::Display* display) override {
        auto* dx = dynamic_cast<ts::DisplayDX*>(display);
        if (!dx || !dx->InFrameCheck()) ++renders;
        return MinGame::Render(display);
    }

    void Close(int phase, double now, ts::DisplayDX& display) {
        IdlePhase& p = r.phases[phase];
        p.wall = now - startWall;
        mark.Finish(p, display, renders);
    }
    // The off-screen window never had the focus to lose: it is given it
    // first, as a shown window has it.
    static void SendAway(HWND window, Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(Win32GetSdlWindow(window));
        if (event == SDL_WINDOWEVENT_FOCUS_LOST) {
            e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
            SDL_PushEvent(&e);
        }
        e.window.event = event;
        SDL_PushEvent(&e);
    }

    IdleResult& r;
    Uint8 awayEvent;
    IdleClock::time_point begin = IdleClock::now();
    double menuAt = -1, startWall = 0;
    int current = -1, renders = 0;
    IdleMark mark;
};

constexpr const char* kIdleGameFolder = "KX_IDLEBENCH_GAME";

// The built game folder beside this program's, or the one the parent named.
fs::path IdleGameFolder() {
    if (const char* named = std::getenv(kIdleGameFolder)) return named;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path().parent_path() / "game";
}

// A game folder with this program in it, under `base`: each entry of the
// game folder linked, and this program linked beside them.  The board
// library is opened from the program's own folder, as the game's program
// finds the built plug-in beside it; this program's folder holds the
// board-host benchmark's stand-in board instead, which never reports.
// Empty when a link cannot be made.
fs::path IdleLinkedGameFolder(const fs::path& game, const fs::path& base) {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    const fs::path folder = base / "game";
    if (ec || !fs::create_directories(folder, ec)) return {};
    for (const auto& entry : fs::directory_iterator(game, ec)) {
        fs::create_symlink(entry.path(), folder / entry.path().filename(), ec);
        if (ec) return {};
    }
    if (ec) return {};
    const fs::path program = folder / self.filename();
    fs::create_hard_link(self, program, ec);
    if (ec) fs::copy_file(self, program, ec);
    return ec ? fs::path() : folder;
}

// The run in the started program: its own home, the game folder, the
// figures to the pipe; the process ends without tearing anything down.
// `windowed` keeps the window at 800 x 600, where the screen's items are.
template <class Result, class Game>
[[noreturn]] void IdleRunGameChild(const fs::path& folder, int fd, bool windowed = false) {
    char pattern[] = "/tmp/kx-idlebench-XXXXXX";
    const char* home = ::mkdtemp(pattern);
    Result r;
    if (home && windowed) {
        const fs::path saved = fs::path(home) / "data/Tovo/KXN2/Saved Games";
        std::error_code ec;
        fs::create_directories(saved, ec);
        std::ofstream(saved / "LatestUser.xml") << "<KXN2><FullScreen data=\"false\" /></KXN2>";
    }
    if (home && ::chdir(folder.c_str()) == 0) {
        ::setenv("XDG_DATA_HOME", (std::string(home) + "/data").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", home, 1);
        ts::ApplicationWin32::GetInstance()->Run(new Game(r), "");  // deletes the game
    }
    if (home) {
        std::error_code ec;
        fs::remove_all(home, ec);
    }
    const bool written = fd > 2 && ::write(fd, &r, sizeof r) == ssize_t(sizeof r);
    std::_Exit(written ? 0 : 1);
}

[[noreturn]] void IdleRunChild(const fs::path& folder, int fd) { IdleRunGameChild<IdleResult, IdleGame>(folder, fd); }

// The menu with another window in front: the focus leaves the game's.
class BackgroundIdleGame : public IdleGame {
public:
    explicit BackgroundIdleGame(IdleResult& result) : IdleGame(result, SDL_WINDOWEVENT_FOCUS_LOST) {}
};

// Starts this program (or its link `program`) again running only
// `benchmark`, with the pipe's end named in kIdleChildPipe; reads `size`
// bytes of figures into `out`.
bool IdleRunChildProgram(const char* benchmark, void* out, size_t size, const fs::path& program = {}) {
    int ends[2];
    if (::pipe(ends) != 0) return false;
    std::error_code ec;
    std::string self = program.empty() ? fs::read_symlink("/proc/self/exe", ec).string() : program.string();
    std::string filter = std::string("--benchmark_filter=^") + benchmark + "/";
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
    // Figures larger than the pipe's atomic write may come in parts.
    size_t got = 0;
    while (spawned == 0 && got < size) {
        const ssize_t n = ::read(ends[0], static_cast<char*>(out) + got, size - got);
        if (n <= 0) break;
        got += size_t(n);
    }
    const bool read = spawned == 0 && got == size;
    ::close(ends[0]);
    int status = 0;
    if (spawned == 0) ::waitpid(pid, &status, 0);
    return read && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool IdleRunParent(IdleResult* out, const char* benchmark) {
    IdleResult r;
    if (!IdleRunChildProgram(benchmark, &r, sizeof r) || !r.reached) return false;
    *out = r;
    return true;
}

// The built game folder with the headless drivers chosen, or an empty path
// when there is none (the benchmark is skipped).  In the started program
// `child` plays the run and never returns.
template <class Child>
fs::path IdleBenchFolder(benchmark::State& state, Child child) {
    const fs::path folder = IdleGameFolder();
    if (!fs::exists(folder / "data.zip")) {
        state.SkipWithError("no built game folder beside the benchmark");
        return {};
    }
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (const char* fd = std::getenv(kIdleChildPipe)) child(folder, std::atoi(fd));
    return folder;
}

// The main menu's run in its own program, once per iteration.
bool IdleMenuRuns(benchmark::State& state, const char* benchmark, IdleResult* r) {
    bool ok = true;
    for (auto _ : state) ok = IdleRunParent(r, benchmark);
    if (!ok) state.SkipWithError("the main menu was not reached");
    return ok;
}

void BM_IdleMainMenuShownThenMinimised(benchmark::State& state) {
    if (IdleBenchFolder(state, [](const fs::path& folder, int fd) { IdleRunChild(folder, fd); }).empty()) return;
    IdleResult r;
    if (!IdleMenuRuns(state, "BM_IdleMainMenuShownThenMinimised", &r)) return;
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

// The shown menu, then the same menu with the focus in another window (the
// window stays on screen, behind another): 0.05 of a core, and a frame
// drawn only when the picture changed.
void BM_IdleMainMenuShownThenInTheBackground(benchmark::State& state) {
    const auto child = [](const fs::path& folder, int fd) { IdleRunGameChild<IdleResult, BackgroundIdleGame>(folder, fd); };
    if (IdleBenchFolder(state, child).empty()) return;
    IdleResult r;
    if (!IdleMenuRuns(state, "BM_IdleMainMenuShownThenInTheBackground", &r)) return;
    const IdlePhase& shown = r.phases[0];
    const IdlePhase& away = r.phases[1];
    const double shownShare = shown.wall > 0 ? shown.cpu / shown.wall : 0;
    const double awayShare = away.wall > 0 ? away.cpu / away.wall : 0;
    state.counters["shown_cpu_share"] = shownShare;
    state.counters["shown_drawn"] = shown.drawn;
    state.counters["background_cpu_share"] = awayShare;
    state.counters["background_share_of_goal"] = awayShare / kMinimisedShareGoal;
    state.counters["background_drawn"] = away.drawn;
    state.counters["background_unchanged"] = away.unchanged;
    state.counters["background_updates"] = away.updates;
}

// ---- the map, a scene and a board ----------------------------------------
// A new player ("Ann") starts from the main menu's play button and plays
// level 1 as a person would: the journal is left for the map, the map for the gardens'
// scene, and the scene is taken as won, which leads to level 1's board on
// the built plug-in.  On each of the three screens, once it takes input
// and has settled for two seconds, the loop idles for three: the share of
// a core against the 0.5-core goal, the frames drawn and found unchanged.

// In a window a fourth: the board paused because its window lost the
// focus (to another window that stays in front), where the goal is 0.1.
constexpr int kScreenPhases = 4;  // map, scene, board, paused
constexpr int kScreenPausedPhase = 3;
constexpr double kScreenSettleSeconds = 2.0;
constexpr int kScreenSettleFrames = 20;
constexpr auto kScreensLimit = std::chrono::seconds(90);

struct ScreensResult {
    IdlePhase phases[kScreenPhases];
    int stepsDone = 0;
    int lastState = 0;  // the script's state when the run ended
    bool reached = false;
};

Uint32 ScreensWindowId() {
    SDL_Window* window = Win32GetSdlWindow(ts::ApplicationWin32::GetInstance()->GetWindowHandle());
    return window ? SDL_GetWindowID(window) : 0;
}

Item* ScreensButton(Item* item, int clickId) {
    if (!item || !item->Item::IsVisible()) return nullptr;
    if (item->GetClickID() == clickId && item->IsEnabled()) return item;
    for (Item* child : item->GetChildren())
        if (Item* found = ScreensButton(child, clickId)) return found;
    return nullptr;
}

void ScreensClickAt(const Item& item) {
    const ts::Rect r = item.GetScreenRect();
    const int x = r.x + r.width / 2, y = r.y + r.height / 2;
    for (Uint32 type : {Uint32(SDL_MOUSEMOTION), Uint32(SDL_MOUSEBUTTONDOWN), Uint32(SDL_MOUSEBUTTONUP)}) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = ScreensWindowId();
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.windowID = ScreensWindowId();
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
}

void ScreensClick(MinGameScript& s, int clickId) {
    if (Item* button = ScreensButton(&s, clickId)) ScreensClickAt(*button);
}

void ScreensText(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = ScreensWindowId();
    SDL_strlcpy(e.text.text, text, sizeof e.text.text);
    SDL_PushEvent(&e);
}

bool ScreensInState(MinGameScript& s, int state) { return s.GetState() == state && !s.IsChangePending(); }

// One step of the route: when `ready` has held for the settle frames, the
// loop idles (when `phase` is one) and then `act` runs.
struct ScreensStep {
    std::function<bool(MinGameScript&)> ready;
    std::function<void(MinGameScript&)> act;
    int phase;  // -1: none
};

std::vector<ScreensStep> ScreensRoute(bool window) {
    std::vector<ScreensStep> route = {
        {[](MinGameScript& s) { return ScreensInState(s, State::kMainMenu) && ScreensButton(&s, ClickId::kPlay); },
         [](MinGameScript& s) { ScreensClick(s, ClickId::kPlay); }, -1},
        {[](MinGameScript& s) { return ScreensInState(s, State::kNameEntry) && ScreensButton(&s, ClickId::kNameAccept); },
         [](MinGameScript&) {
             for (const char* c : {"A", "n", "n"}) ScreensText(c);
         },
         -1},
        {[](MinGameScript& s) { return ScreensInState(s, State::kNameEntry) && ScreensButton(&s, ClickId::kNameAccept); },
         [](MinGameScript& s) { ScreensClick(s, ClickId::kNameAccept); }, -1},
        {[](MinGameScript& s) {
             return ScreensInState(s, State::kJournal) && s.currentLevel == 1 && ScreensButton(&s, ClickId::kJournalBack);
         },
         [](MinGameScript& s) {
             s.toolTipsEnabled = false;
             ScreensClick(s, ClickId::kJournalBack);
         },
         -1},
        // The map's first tip, when it shows, is closed as a player closes it.
        {[](MinGameScript& s) {
             return ScreensInState(s, State::kMap) && s.mapReady &&
                    (!s.tutorialTipBusy || ScreensButton(&s, ClickId::kToolTipDone));
         },
         [](MinGameScript& s) { ScreensClick(s, ClickId::kToolTipDone); }, -1},
        {[](MinGameScript& s) { return ScreensInState(s, State::kMap) && s.mapReady && !s.tutorialTipBusy; },
         [](MinGameScript& s) {
             for (size_t i = 0; i < s.mapLocItems.size(); ++i)
                 if (s.mapLocItems[i] && s.mapLocItems[i]->locationName == L"tajMahalGardens" && s.mapItems[i]) {
                     ScreensClickAt(*s.mapItems[i]);
                 }
         },
         0},
        {[](MinGameScript& s) { return ScreensInState(s, State::kSearchScene) && !s.sceneInputLocked; },
         [](MinGameScript& s) {
             s.levelCompleteShown = true;
             s.itemsLeft = 0;
             s.advItemFinished = true;
             for (auto& record : s.levelItems)
                 if (record) record->dragonFlyFound = true;
             s.coins = 0;
             s.SetState(State::kSceneJudgement, 0);
         },
         1},
        {[](MinGameScript& s) { return ScreensInState(s, State::kBoardPlay) && ScreensButton(&s, ClickId::kBoardSkip); },
         [](MinGameScript&) {}, 2},
    };
    if (window) {
        // The focus goes to another window: the board pauses, and the pause
        // screen stands in the background.
        route.push_back({[](MinGameScript& s) { return ScreensInState(s, State::kBoardPlay); },
                         [](MinGameScript&) {
                             IdleGame::SendAway(ts::ApplicationWin32::GetInstance()->GetWindowHandle(),
                                                SDL_WINDOWEVENT_FOCUS_LOST);
                         },
                         -1});
        route.push_back({[](MinGameScript& s) { return ScreensInState(s, State::kPauseMenu); },
                         [](MinGameScript&) {}, kScreenPausedPhase});
    }
    return route;
}

class ScreensGame : public MinGame {
public:
    explicit ScreensGame(ScreensResult& result, bool window = false) : r(result), route(ScreensRoute(window)) {}

    // A picture held in the background is not drawn at all: the route goes
    // on from the update.
    void Update() override {
        MinGame::Update();
        if (ts::ApplicationWin32::GetInstance()->GetDisplayDX().HoldsPicture()) Drive();
    }

    // The route is driven after each frame's draw, as a person's clicks come
    // between frames.
    void Drive() {
        ts::ApplicationWin32* app = ts::ApplicationWin32::GetInstance();
        const double now = std::chrono::duration<double>(IdleClock::now() - begin).count();
        if (IdleClock::now() - begin > kScreensLimit) app->PostQuit();
        MinGameScript* script = GetScript();
        if (!script || IsLoading()) return;
        r.lastState = script->GetState();
        if (size_t(r.stepsDone) >= route.size()) {
            r.reached = true;
            app->PostQuit();
            return;
        }
        // A promotion's pop-up over a screen is put away first, as a
        // player would, one click and the frames its answer takes.
        if (script->promoPopupOpen && script->promoPopupButton) {
            Item* ok = ScreensButton(script, ClickId::kPromotionOk);
            if (ok && ok == static_cast<Item*>(script->promoPopupButton.get()) && ok->GetModifiers().empty() && ++promotionWait > 10) {
                ScreensClickAt(*ok);
                promotionWait = 0;
            }
            settle = 0;
            return;
        }
        const ScreensStep& step = route[size_t(r.stepsDone)];
        ts::DisplayDX& display = app->GetDisplayDX();
        if (idleFrom >= 0) {  // settling, then idling on the screen
            if (now < idleFrom) return;
            if (!measuring) {
                measuring = true;
                mark.Start(display, renders);
            }
            ++mark.updates;
            if (now < idleFrom + kIdlePhaseSeconds) return;
            IdlePhase& p = r.phases[step.phase];
            p.wall = now - idleFrom;
            mark.Finish(p, display, renders);
            idleFrom = -1;
            measuring = false;
            Act(*script, step);
            return;
        }
        if (!step.ready(*script)) {
            settle = 0;
            return;
        }
        if (++settle < kScreenSettleFrames) return;
        settle = 0;
        if (step.phase >= 0) {
            idleFrom = now + kScreenSettleSeconds;
            return;
        }
        Act(*script, step);
    }
    int Render(ts::Display* display) override {
        auto* dx = dynamic_cast<ts::DisplayDX*>(display);
        if (!dx || !dx->InFrameCheck()) ++renders;
        const int result = MinGame::Render(display);
        Drive();
        return result;
    }

    void Act(MinGameScript& script, const ScreensStep& step) {
        step.act(script);
        ++r.stepsDone;
    }

    ScreensResult& r;
    std::vector<ScreensStep> route;
    IdleClock::time_point begin = IdleClock::now();
    double idleFrom = -1;
    bool measuring = false;
    int settle = 0, renders = 0, promotionWait = 0;
    IdleMark mark;
};

// The route in a real window (the x11 video driver), played as in the
// benchmark below.
class WindowScreensGame : public ScreensGame {
public:
    explicit WindowScreensGame(ScreensResult& result) : ScreensGame(result, true) {}
};

// A linked game folder for one benchmark's child runs, named to them in
// kIdleGameFolder while it lives; its links (never what they point at) go
// with it.
class IdleRunFolder {
public:
    explicit IdleRunFolder(const fs::path& folder) {
        char pattern[] = "/tmp/kx-idlebench-folder-XXXXXX";
        if (const char* base = ::mkdtemp(pattern)) {
            base_ = base;
            linked_ = IdleLinkedGameFolder(folder, base_);
        }
        if (!linked_.empty()) ::setenv(kIdleGameFolder, linked_.c_str(), 1);
    }
    ~IdleRunFolder() {
        if (!linked_.empty()) ::unsetenv(kIdleGameFolder);
        std::error_code removed;
        if (!base_.empty()) fs::remove_all(base_, removed);
    }
    IdleRunFolder(const IdleRunFolder&) = delete;
    IdleRunFolder& operator=(const IdleRunFolder&) = delete;
    bool Made() const { return !linked_.empty(); }
    // This program in the linked folder.
    fs::path Program() const {
        std::error_code ec;
        return linked_ / fs::read_symlink("/proc/self/exe", ec).filename();
    }

private:
    fs::path base_, linked_;
};

// Plays the route in the started program `benchmark` names, on a linked
// game folder, and reports each screen reached.
void ScreensBench(benchmark::State& state, const char* benchmark, const fs::path& folder) {
    // The child plays on a linked game folder, where it opens the built board.
    const IdleRunFolder run(folder);
    if (!run.Made()) {
        state.SkipWithError("no game folder could be linked for the run");
        return;
    }
    ScreensResult r;
    bool ok = true;
    for (auto _ : state) ok = IdleRunChildProgram(benchmark, &r, sizeof r, run.Program());
    // The screens the route reached are reported; a route that stopped
    // before a screen says where.
    int reachedPhases = 0;
    while (reachedPhases < kScreenPhases && r.phases[reachedPhases].wall > 0) ++reachedPhases;
    if (!ok || reachedPhases == 0) {
        state.SkipWithError(("the route stopped before its step " + std::to_string(r.stepsDone + 1) + " in state " +
                             std::to_string(r.lastState))
                                .c_str());
        return;
    }
    state.counters["screens_reached"] = reachedPhases;
    if (reachedPhases < kScreenPhases) state.counters["stopped_in_state"] = r.lastState;
    const char* names[kScreenPhases] = {"map", "scene", "board", "paused"};
    for (int i = 0; i < reachedPhases; ++i) {
        const IdlePhase& p = r.phases[i];
        const double share = p.wall > 0 ? p.cpu / p.wall : 0;
        const std::string name = names[i];
        state.counters[name + "_cpu_share"] = share;
        state.counters[name + "_share_of_goal"] = share / (i == kScreenPausedPhase ? kStillShareGoal : kIdleShareGoal);
        if (p.wall > 0) state.counters[name + "_drawn_per_second"] = p.drawn / p.wall;
        state.counters[name + "_drawn"] = p.drawn;
        state.counters[name + "_unchanged"] = p.unchanged;
    }
}

void BM_IdleOnTheMapASceneAndABoard(benchmark::State& state) {
    const auto child = [](const fs::path& folder, int fd) { IdleRunGameChild<ScreensResult, ScreensGame>(folder, fd, true); };
    const fs::path folder = IdleBenchFolder(state, child);
    if (!folder.empty()) ScreensBench(state, "BM_IdleOnTheMapASceneAndABoard", folder);
}

// A window case runs only on an X server with the x11 video driver (under
// xvfb-run); elsewhere it is skipped with the reason.
bool OnAnXServer(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (!display || !*display || (driver && std::string(driver) != "x11")) {
        state.SkipWithError("needs an X server and the x11 video driver: run it under xvfb-run");
        return false;
    }
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    return true;
}

// The same screens in a real window on an X server (run it under xvfb-run,
// software GL), and then the board paused by a lost focus: 0.5 of a core
// on each screen, 0.1 paused in the background, where nothing is drawn
// until the window is uncovered.
void BM_IdleOnTheMapASceneAndABoardInAWindow(benchmark::State& state) {
    if (!OnAnXServer(state)) return;
    const auto child = [](const fs::path& folder, int fd) {
        IdleRunGameChild<ScreensResult, WindowScreensGame>(folder, fd, true);
    };
    const fs::path folder = IdleBenchFolder(state, child);
    if (!folder.empty()) ScreensBench(state, "BM_IdleOnTheMapASceneAndABoardInAWindow", folder);
}

// ---- the loop's frames from the won scene to the board's play ----------
// The same route in a real window (software GL under xvfb-run), timed
// frame by frame from the scene taken as won (its last find) through the
// won scene's screens, the board's entry and its first attempt to the
// start of play: each frame of the loop (the update, the drawing and the
// picture shown, the events read) on the steady clock, less the loop's
// own wait for the display's period, which the benchmark's pace records.
// The figures: the frames, the worst and the median frame, and the frames
// over 10 ms and over the display's 16.7 ms, whose goal is none.
constexpr int kEntryMaxFrames = 4096;
constexpr size_t kEntrySceneStep = 6;  // the route's step that wins the scene
constexpr double kEntryFrameGoalMs = 1000.0 / 60.0;

struct EntryFramesResult {
    ScreensResult screens;
    int frames = 0;
    float frameMs[kEntryMaxFrames] = {};
    short frameState[kEntryMaxFrames] = {};  // the script's state in the frame
    bool reached = false;
};

int64_t EntryNowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(IdleClock::now().time_since_epoch()).count();
}

// What the loop's pace slept since the frame began.
int64_t gEntrySleptUs = 0;

class EntryFramesGame : public ScreensGame {
public:
    // The scene is won as its last find wins it: everything found, then the
    // scene's completion (its banner, the won scene's wait, in which the
    // board's library opens and its game starts, and the judgement).
    explicit EntryFramesGame(EntryFramesResult& result) : ScreensGame(result.screens, true), e(result) {
        route[kEntrySceneStep].act = [](MinGameScript& s) {
            s.itemsLeft = 0;
            s.advItemFinished = true;
            for (auto& record : s.levelItems)
                if (record) record->dragonFlyFound = true;
            s.coins = 0;
            s.CompleteSearchScene();
        };
    }

    void Update() override {
        const int64_t now = EntryNowUs();
        if (!paced) {
            paced = true;
            ts::ApplicationWin32::GetInstance()->SetFrameCap(ts::FrameCap(EntryNowUs, [](int64_t us) {
                if (us <= 0) return;
                const int64_t from = EntryNowUs();
                std::this_thread::sleep_for(std::chrono::microseconds(us));
                gEntrySleptUs += EntryNowUs() - from;
            }));
        }
        if (measuring_ && frameStart_ >= 0 && e.frames < kEntryMaxFrames) {
            e.frameState[e.frames] = short(frameState_);
            e.frameMs[e.frames++] = float(double(now - frameStart_ - gEntrySleptUs) / 1000.0);
        }
        frameStart_ = now;
        gEntrySleptUs = 0;
        MinGameScript* before = GetScript();
        frameState_ = before ? before->GetState() : 0;
        ScreensGame::Update();
        MinGameScript* script = GetScript();
        if (!script || IsLoading()) return;
        if (!measuring_ && size_t(r.stepsDone) == kEntrySceneStep + 1) measuring_ = true;
        if (measuring_ && !e.reached && ScreensInState(*script, State::kBoardPlay)) {
            e.reached = true;
            measuring_ = false;
            ts::ApplicationWin32::GetInstance()->PostQuit();
        }
    }

private:
    EntryFramesResult& e;
    bool paced = false;
    bool measuring_ = false;
    int64_t frameStart_ = -1;
    int frameState_ = 0;
};

void BM_LoopFramesFromTheWonSceneToBoardPlayInAWindow(benchmark::State& state) {
    if (!OnAnXServer(state)) return;
    const auto child = [](const fs::path& folder, int fd) {
        IdleRunGameChild<EntryFramesResult, EntryFramesGame>(folder, fd, true);
    };
    const fs::path folder = IdleBenchFolder(state, child);
    if (folder.empty()) return;
    const IdleRunFolder run(folder);
    if (!run.Made()) {
        state.SkipWithError("no game folder could be linked for the run");
        return;
    }
    auto r = std::make_unique<EntryFramesResult>();
    bool ok = true;
    for (auto _ : state)
        ok = IdleRunChildProgram("BM_LoopFramesFromTheWonSceneToBoardPlayInAWindow", r.get(), sizeof *r, run.Program());
    if (!ok || !r->reached || r->frames == 0) {
        state.SkipWithError(("the route stopped before play, at its step " + std::to_string(r->screens.stepsDone + 1) +
                             " in state " + std::to_string(r->screens.lastState))
                                .c_str());
        return;
    }
    std::vector<float> ms(r->frameMs, r->frameMs + r->frames);
    int over10 = 0, overGoal = 0;
    for (float f : ms) {
        over10 += f > 10.0f;
        overGoal += f > kEntryFrameGoalMs;
    }
    std::sort(ms.begin(), ms.end());
    state.counters["frames"] = double(ms.size());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["worst_ms"] = ms.back();
    state.counters["worst_share_of_goal"] = ms.back() / kEntryFrameGoalMs;
    state.counters["frames_over_10ms"] = over10;
    state.counters["frames_over_16_7ms"] = overGoal;
    if (std::getenv("KX_BENCH_FRAME_TRACE"))
        for (int i = 0; i < r->frames; ++i) std::fprintf(stderr, "frame %d (state %d): %.2f ms\n", i, r->frameState[i], r->frameMs[i]);
}

}  // namespace

BENCHMARK(BM_IdleOnTheMapASceneAndABoardInAWindow)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoopFramesFromTheWonSceneToBoardPlayInAWindow)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleOnTheMapASceneAndABoard)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleMainMenuShownThenMinimised)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleMainMenuShownThenInTheBackground)->Iterations(1)->Unit(benchmark::kMillisecond);
