// The host's frames of one hosted board: the built plug-in opened by path
// as the host opens it, the sample game folder's data, and per frame what
// the host does (FrameworkGame_DoIt with the host's time in milliseconds,
// FrameworkGame_DisplayUpdated and, when the picture changed, the 800 x 600
// blit), paced at the host's 10 ms.  The counters give the mean and the
// worst frame as shares of those 10 ms, from the board's start to the start
// of play (of level 1's first round and of its versus round), from the
// host's time-out to the board gone and over the first turns of a new
// player's first board (the tutorial's popup hint opens), beside the
// plug-in's blit alone.  Beside each frame's wall time, the main thread's
// own time gives the worst frame and the frames over 5 ms ("_thread"): on a
// loaded machine the wall time of a frame holds other processes' turns.  A further case plays ten boards one after the
// other (level 1's rounds in turn, as the adventure hosts them: each
// started, played to the start of play and left, as a skip leaves it) on
// host time stepped a frame at a time, unpaced, and gives the heap and the
// resident memory after the third board and their growth a board from
// there, beside the goal of 1 MiB a board.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "host/FrameworkGameAbi.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 800, kHeight = 600;
constexpr double kHostFrameMs = 10.0;
constexpr int32_t kHostStartMs = 1000;
constexpr int kWaitFrames = 3000;   // 30 s of frames for the game to wait for the host
constexpr int kBoardFrames = 6000;  // 60 s of frames from the board's start to play
constexpr double kFrameBoundMs = 5.0;  // a hosted frame's budget in the host's 10 ms

struct Session;
void ResetThreadTime(Session& s);

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

struct Session {
  void* plugin = nullptr;
  FrameworkGameStartupFn startup = nullptr;
  FrameworkGameDoItFn doIt = nullptr;
  FrameworkGameShutdownFn shutdown = nullptr;
  FrameworkGameDisplayUpdatedFn displayUpdated = nullptr;
  FrameworkGameBlitDisplaySurfaceFn blit = nullptr;
  FrameworkGameSdlPushEventFn push = nullptr;
  FrameworkGameSetSendHostEventCallbackFn setCallback = nullptr;
  std::vector<int> events;
  std::vector<unsigned char> picture = std::vector<unsigned char>(size_t(kWidth) * kHeight * 4);
  std::string error;
  fs::path root;
  bool bound = false;  // the plug-in opened and its entry points found
  bool started = false;
  bool playing = false;
  // The host's time handed with each frame: it moves on by the real time
  // between paced frames, by a fixed step between stepped ones.
  double hostMs = kHostStartMs;
  Clock::time_point lastFrame{};
  // The main thread's own time in the frames since the figures were last
  // taken: the worst frame and the frames over kFrameBoundMs.  A loaded
  // machine stretches a frame's wall time by the other processes' turns;
  // the thread's time is the frame's own work (page faults included).
  double cpuWorstMs = 0;
  int cpuFramesOverBound = 0;
};

void ResetThreadTime(Session& s) {
  s.cpuWorstMs = 0;
  s.cpuFramesOverBound = 0;
}

void NoteEvent(void* context, int event, intptr_t, intptr_t) { static_cast<Session*>(context)->events.push_back(event); }

bool Seen(const Session& s, int event) { return std::find(s.events.begin(), s.events.end(), event) != s.events.end(); }

template <typename F>
bool Bind(Session& s, const char* name, F& fn) {
  fn = reinterpret_cast<F>(dlsym(s.plugin, name));
  if (!fn) s.error = std::string("the plug-in lacks ") + name;
  return fn != nullptr;
}

// The game folder's data (not its programs) in a folder of the benchmark's
// own, with a home of its own: the game writes its player files there.
bool EnterGameFolder(Session& s) {
  const fs::path root = fs::temp_directory_path() / ("kx-hosted-board-bench-" + std::to_string(getpid()));
  s.root = root;
  std::error_code ec;
  fs::remove_all(root, ec);
  fs::create_directories(root / "home" / "run", ec);
  for (const auto& entry : fs::directory_iterator(KX_BENCH_GAME_DIR, ec)) {
    const std::string name = entry.path().filename().string();
    if (name == "KXN2" || name.ends_with(".so")) continue;
    fs::copy(entry.path(), root / name, fs::copy_options::recursive, ec);
    if (ec) {
      s.error = "cannot copy the game folder: " + ec.message();
      return false;
    }
  }
  if (!fs::exists(root / "cfg" / "jewel.cfg")) {
    s.error = "no sample game folder (build the content)";
    return false;
  }
  ::setenv("HOME", (root / "home").c_str(), 1);
  ::setenv("XDG_DATA_HOME", (root / "home" / "data").c_str(), 1);
  ::setenv("XDG_RUNTIME_DIR", (root / "home" / "run").c_str(), 1);
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  fs::current_path(root, ec);
  return !ec;
}

void PushUser(Session& s, int code, intptr_t data1, intptr_t data2) {
  HostSdlEvent e{};
  e.type = kHostSdlUserEvent;
  e.code = code;
  e.data1 = data1;
  e.data2 = data2;
  s.push(&e);
}

// One host frame: the game's pass on the host's time, the question whether
// the picture changed and, when it did, the copy.  A frame with a step
// moves the host's time on by that step, one without by the real time
// since the previous frame.  Answers the frame's time in ms.
double HostFrame(Session& s, int32_t stepMs = 0) {
  const Clock::time_point start = Clock::now();
  const double cpuStart = ThreadCpuMs();
  if (stepMs > 0) {
    s.hostMs += stepMs;
  } else if (s.lastFrame != Clock::time_point{}) {
    s.hostMs += std::chrono::duration<double, std::milli>(start - s.lastFrame).count();
  }
  s.lastFrame = start;
  s.doIt(static_cast<int32_t>(static_cast<int64_t>(s.hostMs)));
  if (s.displayUpdated()) s.blit(s.picture.data(), kWidth, kHeight, kWidth * 4);
  benchmark::DoNotOptimize(s.picture.data());
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  const double cpuMs = ThreadCpuMs() - cpuStart;
  s.cpuWorstMs = std::max(s.cpuWorstMs, cpuMs);
  if (cpuMs > kFrameBoundMs) ++s.cpuFramesOverBound;
  // KX_BENCH_SLOW_FRAME_MS=N names each frame over N ms (its host time, and
  // its start on the monotonic clock in seconds, which a profile recorded
  // with "perf record -k CLOCK_MONOTONIC" shares).
  static const char* slow = std::getenv("KX_BENCH_SLOW_FRAME_MS");
  if (slow && ms > std::atof(slow))
    std::fprintf(stderr, "slow frame at host %.0f ms: %.2f ms (monotonic %.6f s), its thread %.2f ms\n", s.hostMs,
                 ms, std::chrono::duration<double>(start.time_since_epoch()).count(), cpuMs);
  return ms;
}

// Waits out the rest of the host's 10 ms frame.
void Pace(Clock::time_point frameStart) {
  std::this_thread::sleep_until(frameStart + std::chrono::microseconds(10000));
}

Session& GetSession() {
  static Session* session = [] {
    auto* s = new Session;
    if (!EnterGameFolder(*s)) return s;
    // KX_BENCH_PLUGIN names another build's plug-in, for a figure beside it.
    const char* path = std::getenv("KX_BENCH_PLUGIN") ? std::getenv("KX_BENCH_PLUGIN") : KX_PLUGIN_PATH;
    s->plugin = dlopen(path, RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND);
    if (!s->plugin) {
      s->error = std::string("cannot open the plug-in: ") + dlerror();
      return s;
    }
    if (!Bind(*s, "FrameworkGame_Startup", s->startup) || !Bind(*s, "FrameworkGame_DoIt", s->doIt) ||
        !Bind(*s, "FrameworkGame_Shutdown", s->shutdown) ||
        !Bind(*s, "FrameworkGame_DisplayUpdated", s->displayUpdated) ||
        !Bind(*s, "FrameworkGame_BlitDisplaySurface", s->blit) || !Bind(*s, "FrameworkGame_SDL_PushEvent", s->push) ||
        !Bind(*s, "FrameworkGame_SetSendHostEventCallback", s->setCallback))
      return s;
    // A plug-in that does not register its game when it loads is told to.
    if (auto use = reinterpret_cast<void (*)()>(dlsym(s->plugin, "FrameworkGame_UseJewelGame"))) use();
    s->bound = true;
    return s;
  }();
  return *session;
}

// The hosted game started: on the calling thread, or, `ahead`, as the
// adventure starts it, on a thread of its own while the won scene's last
// screens stand, the main thread waiting `aheadWaitMs` (the scene's wait)
// before it joins the thread and enters the board.  Answers the start's
// own time in ms (the thread's, ahead), or a negative time when the game
// could not start.
double StartGame(Session& s, bool ahead = false, int aheadWaitMs = 0) {
  if (s.started) return 0;
  if (!s.bound) return -1;
  const Clock::time_point start = Clock::now();
  bool startedOk = false;
  double ms = 0;
  if (ahead) {
    std::thread starter([&] {
      const double cpuStart = ThreadCpuMs();
      startedOk = s.startup();
      ms = ThreadCpuMs() - cpuStart;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(aheadWaitMs));
    starter.join();
  } else {
    startedOk = s.startup();
  }
  if (!startedOk || !s.setCallback(&s, &NoteEvent)) {
    s.error = "the hosted game did not start";
    s.bound = false;
    return -1;
  }
  s.started = true;
  if (!ahead) ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  s.lastFrame = Clock::now();
  // After the game's start: what it leaves for the end of the process goes
  // after its shut-down.
  std::atexit([] {
    Session& done = GetSession();
    if (done.started) done.shutdown();
    std::error_code ignored;
    fs::current_path(fs::temp_directory_path(), ignored);
    fs::remove_all(done.root, ignored);
  });
  return ms;
}

Session& GetStartedSession() {
  Session& s = GetSession();
  StartGame(s);
  return s;
}

// Host frames until the event is heard, at most `limit` of them: paced
// with no step, else unpaced on host time moved `stepMs` a frame.  The mean
// and the worst frame go to `total` and `worst` when given.
bool FramesUntil(Session& s, int event, int limit, int32_t stepMs = 0, double* total = nullptr,
                 double* worst = nullptr, int* frames = nullptr) {
  int n = 0;
  for (; n < limit && !Seen(s, event); ++n) {
    const Clock::time_point start = Clock::now();
    const double ms = HostFrame(s, stepMs);
    if (total) *total += ms;
    if (worst) *worst = std::max(*worst, ms);
    if (stepMs == 0) Pace(start);
  }
  if (frames) *frames = n;
  return Seen(s, event);
}

constexpr const wchar_t* kPlayer = L"Ann";
// A player of the first-turns case alone: no popup hint has been shown to
// her, so her first board opens the tutorial's.
constexpr const wchar_t* kNewPlayer = L"Tess";

// The game waits for the host (the board gone, or the empty board at the
// start): the host names the player and asks for the board.
bool StartBoard(Session& s, int level, int round, int32_t stepMs = 0, const wchar_t* player = kPlayer) {
  if (!FramesUntil(s, kHostEventBoardGone, kWaitFrames, stepMs)) {
    s.error = "the game never waited for the host (666)";
    return false;
  }
  s.events.clear();
  PushUser(s, kHostUserPlayerName, reinterpret_cast<intptr_t>(player), 0);
  PushUser(s, kHostUserPlayBoard, level, round);
  PushUser(s, kHostUserVolumes, 0, 0);
  PushUser(s, kHostUserUpgradeLevel, 0, 0);
  return true;
}

// A board started and played to the start of play (false with the error).
bool PlayBoard(Session& s, int level, int round, int32_t stepMs = 0, double* total = nullptr,
               double* worst = nullptr, int* frames = nullptr, const wchar_t* player = kPlayer) {
  if (!StartBoard(s, level, round, stepMs, player)) return false;
  ResetThreadTime(s);
  if (!FramesUntil(s, kHostEventPlayStarts, kBoardFrames, stepMs, total, worst, frames)) {
    s.error = "the board never reached play (1005)";
    return false;
  }
  s.playing = true;
  return true;
}

// The board in play left at the host's word (a time-out of its clock or an
// abort) until the game waits again.  The game's "board gone" stays noted,
// for the next start.
bool LeaveBoard(Session& s, int how, int32_t stepMs = 0, double* total = nullptr, double* worst = nullptr,
                int* frames = nullptr) {
  s.events.clear();
  ResetThreadTime(s);
  PushUser(s, how, 0, 0);
  if (!FramesUntil(s, kHostEventBoardGone, kBoardFrames, stepMs, total, worst, frames)) {
    s.error = "the board in play was not left (666)";
    return false;
  }
  s.playing = false;
  return true;
}

// A case's figures: its host frames' time, their mean and worst against
// the host's frame.
// The main thread's time in the frames since the last call: its worst
// frame as a share of the host's frame and the frames over the bound,
// under names beginning with `prefix`; the figures start again.
void ReportThreadTime(benchmark::State& state, Session& s, const std::string& prefix) {
  state.counters[prefix + "worst_thread_share"] = s.cpuWorstMs / kHostFrameMs;
  state.counters[prefix + "frames_over_5ms_thread"] = s.cpuFramesOverBound;
  ResetThreadTime(s);
}

void ReportFrames(benchmark::State& state, Session& s, double total, double worst, int frames) {
  state.SetIterationTime(total / 1000.0);
  state.counters["frames"] = frames;
  state.counters["mean_share"] = total / std::max(frames, 1) / kHostFrameMs;
  state.counters["worst_share"] = worst / kHostFrameMs;
  ReportThreadTime(state, s, "");
}

// The session for a case, or null with the case skipped when the game
// could not start.
Session* StartedSession(benchmark::State& state) {
  Session& s = GetStartedSession();
  if (s.started) return &s;
  state.SkipWithError(s.error.c_str());
  return nullptr;
}

// Skips the case with what went wrong; false.
bool Skip(benchmark::State& state, const Session& s) {
  state.SkipWithError(s.error.c_str());
  return false;
}

// No board left in play by the case before: false, the case skipped, when
// the one left could not be taken down.
bool NoBoardInPlay(benchmark::State& state, Session& s) {
  return !s.playing || LeaveBoard(s, kHostUserAbort) || Skip(state, s);
}

// The board's entry as the adventure makes it, for a player new to the
// game: the hosted game started on the board library's opening thread
// during the won scene's wait, the frame that enters the board takes it
// over; the host's
// frames until the game reports its (empty) board gone; the adventure's
// 50 ms before the attempt; the player's name and the first board asked
// for; the frames to the start of play; then the first swaps of play (the
// pointer pressed on a jewel and on its neighbour, as a player swaps),
// whose first sounds play.  The figures: the worst and mean frame from the
// entry to play and in the first swaps, the start's own frame, and the
// time from the entry to the game's wait and to play on the game's clock
// (the host's time handed to the game).  The first case of the run: the
// game starts in it.  "startup_ms" is the start's own time on its thread.
constexpr const wchar_t* kEntryPlayer = L"Nell";
constexpr int kAttemptDelayFrames = 5;  // the adventure's 50 ms before the attempt
constexpr int kWonSceneWaitMs = 4000;   // the won scene's wait, in which the game starts
constexpr int kSwapFrames = 100;        // 1 s of the host's frames after each swap
constexpr int kEntrySwaps = 3;
constexpr int kReadHintFrames = 300;    // 3 s to read the tutorial's hint
// Cells in the middle of the board (13 x 11 cells of 40 pixels): each
// swap presses a jewel and the one to its right.
constexpr int kSwapX = 380, kSwapY = 260, kCellPixels = 40;

void PushButton(Session& s, uint8_t type, int x, int y) {
  HostSdlEvent e{};
  e.type = type;
  e.state = 1;  // the left button
  e.extra = type == kHostSdlButtonDown ? 1 : 0;
  e.pos.x = static_cast<uint16_t>(x);
  e.pos.y = static_cast<uint16_t>(y);
  s.push(&e);
}

void PushMotion(Session& s, int x, int y) {
  HostSdlEvent e{};
  e.type = kHostSdlMouseMotion;
  e.pos.x = static_cast<uint16_t>(x);
  e.pos.y = static_cast<uint16_t>(y);
  s.push(&e);
}

// Paced host frames, `count` of them, into the totals.
void PacedFrames(Session& s, int count, double& total, double& worst) {
  for (int i = 0; i < count; ++i) {
    const Clock::time_point start = Clock::now();
    const double ms = HostFrame(s);
    total += ms;
    worst = std::max(worst, ms);
    Pace(start);
  }
}

void BM_HostedBoardEntryAsTheAdventureMakesIt(benchmark::State& state) {
  Session& s = GetSession();
  if (s.started) {
    state.SkipWithError("the game was started by a case before: run this case first");
    return;
  }
  for (auto _ : state) {
    const double startupMs = StartGame(s, true, kWonSceneWaitMs);
    if (startupMs < 0) {
      Skip(state, s);
      return;
    }
    const double enterMs = s.hostMs;
    // The game's frames (the start's own frame is counted apart).
    double total = 0, worst = 0;
    int frames = 0;
    if (!FramesUntil(s, kHostEventBoardGone, kWaitFrames, 0, &total, &worst, &frames)) {
      s.error = "the game never waited for the host (666)";
      Skip(state, s);
      return;
    }
    const double entryToWaitMs = s.hostMs - enterMs;
    PacedFrames(s, kAttemptDelayFrames, total, worst);
    s.events.clear();
    PushUser(s, kHostUserPlayerName, reinterpret_cast<intptr_t>(kEntryPlayer), 0);
    PushUser(s, kHostUserPlayBoard, 1, 1);
    PushUser(s, kHostUserVolumes, 100, 100);
    PushUser(s, kHostUserUpgradeLevel, 0, 0);
    int playFrames = 0;
    if (!FramesUntil(s, kHostEventPlayStarts, kBoardFrames, 0, &total, &worst, &playFrames)) {
      s.error = "the board never reached play (1005)";
      Skip(state, s);
      return;
    }
    s.playing = true;
    frames += kAttemptDelayFrames + playFrames;
    const double entryToPlayMs = s.hostMs - enterMs;
    ReportFrames(state, s, total, worst, frames);
    double swapTotal = 0, swapWorst = 0;
    // The tutorial's popup hint opens at the first turn: the player reads
    // it and closes it with a click before the first swap.
    PacedFrames(s, kReadHintFrames, swapTotal, swapWorst);
    PushMotion(s, kSwapX, kSwapY);
    PushButton(s, kHostSdlButtonDown, kSwapX, kSwapY);
    PushButton(s, kHostSdlButtonUp, kSwapX, kSwapY);
    PacedFrames(s, kSwapFrames, swapTotal, swapWorst);
    for (int swap = 0; swap < kEntrySwaps; ++swap) {
      const int x = kSwapX + swap * 2 * kCellPixels, y = kSwapY + swap * kCellPixels;
      PushMotion(s, x, y);
      PushButton(s, kHostSdlButtonDown, x, y);
      PushButton(s, kHostSdlButtonUp, x, y);
      PacedFrames(s, 2, swapTotal, swapWorst);
      PushMotion(s, x + kCellPixels, y);
      PushButton(s, kHostSdlButtonDown, x + kCellPixels, y);
      PushButton(s, kHostSdlButtonUp, x + kCellPixels, y);
      PacedFrames(s, kSwapFrames, swapTotal, swapWorst);
    }
    ReportThreadTime(state, s, "swaps_");
    state.counters["entry_to_play_ms"] = entryToPlayMs;
    state.counters["entry_to_wait_ms"] = entryToWaitMs;
    state.counters["startup_ms"] = startupMs;
    state.counters["swaps_mean_share"] =
        swapTotal / (kReadHintFrames + kSwapFrames + kEntrySwaps * (kSwapFrames + 2)) / kHostFrameMs;
    state.counters["swaps_worst_share"] = swapWorst / kHostFrameMs;
  }
}
BENCHMARK(BM_HostedBoardEntryAsTheAdventureMakesIt)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_HostedBoardFramesFromStartToPlay(benchmark::State& state) {
  Session* session = StartedSession(state);
  if (!session) return;
  Session& s = *session;
  for (auto _ : state) {
    if (!NoBoardInPlay(state, s)) return;
    double total = 0, worst = 0;
    int frames = 0;
    if (!PlayBoard(s, 1, static_cast<int>(state.range(0)), 0, &total, &worst, &frames)) {
      Skip(state, s);
      return;
    }
    ReportFrames(state, s, total, worst, frames);
  }
}
// Level 1's first round, and its second: the versus board, whose rival,
// player, turn displays and score boxes are set up on the way to play.
BENCHMARK(BM_HostedBoardFramesFromStartToPlay)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The board in play (played to it first when the case before left none)
// runs out of the host's time: the host's frames from its time-out to the
// board gone, the music's fade-out and the freeing of the board included.
void BM_HostedBoardFramesFromTimeOutToGone(benchmark::State& state) {
  Session* session = StartedSession(state);
  if (!session) return;
  Session& s = *session;
  for (auto _ : state) {
    if (!s.playing && !PlayBoard(s, 1, 1)) {
      Skip(state, s);
      return;
    }
    double total = 0, worst = 0;
    int frames = 0;
    if (!LeaveBoard(s, kHostUserLeaveOnTimeout, 0, &total, &worst, &frames)) {
      Skip(state, s);
      return;
    }
    ReportFrames(state, s, total, worst, frames);
  }
}
BENCHMARK(BM_HostedBoardFramesFromTimeOutToGone)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The first turns of play on the first board of a player new to the game,
// paced: the first turn poll opens the tutorial's popup hint (its pictures,
// its sound, the saved game written).  One iteration: the hint opens once
// for a player.
constexpr int kFirstTurnsFrames = 300;  // 3 s of the host's frames from the start of play

void BM_HostedBoardFramesOfFirstTurnsWithTutorialHint(benchmark::State& state) {
  Session* session = StartedSession(state);
  if (!session) return;
  Session& s = *session;
  for (auto _ : state) {
    if (!NoBoardInPlay(state, s)) return;
    if (!PlayBoard(s, 1, 1, 0, nullptr, nullptr, nullptr, kNewPlayer)) {
      Skip(state, s);
      return;
    }
    double total = 0, worst = 0;
    ResetThreadTime(s);
    for (int i = 0; i < kFirstTurnsFrames; ++i) {
      const Clock::time_point start = Clock::now();
      const double ms = HostFrame(s);
      total += ms;
      worst = std::max(worst, ms);
      Pace(start);
    }
    ReportFrames(state, s, total, worst, kFirstTurnsFrames);
  }
}
BENCHMARK(BM_HostedBoardFramesOfFirstTurnsWithTutorialHint)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A board in play, paced, as a player plays it: from the start of play
// (the popup hint closed with a click), a swap every second across the
// middle of the board for `kInPlaySeconds`, the rival's turns between on
// the versus board.  The figures: the mean and worst frame and the frames
// over 5 ms by the main thread's own time, of about as many frames as a
// player's minute of play gives.
constexpr int kInPlaySeconds = 40;
constexpr int kFramesASecond = 100;

void BM_HostedBoardFramesInPlay(benchmark::State& state) {
  Session* session = StartedSession(state);
  if (!session) return;
  Session& s = *session;
  for (auto _ : state) {
    if (!NoBoardInPlay(state, s)) return;
    if (!PlayBoard(s, 1, static_cast<int>(state.range(0)))) {
      Skip(state, s);
      return;
    }
    double total = 0, worst = 0;
    ResetThreadTime(s);
    PushMotion(s, kSwapX, kSwapY);
    PushButton(s, kHostSdlButtonDown, kSwapX, kSwapY);
    PushButton(s, kHostSdlButtonUp, kSwapX, kSwapY);
    for (int second = 0; second < kInPlaySeconds; ++second) {
      // Cells walk the board's middle rows; each swap a jewel with its
      // right-hand neighbour.
      const int x = kSwapX + (second % 5 - 2) * kCellPixels, y = kSwapY + (second / 5 % 4 - 1) * kCellPixels;
      PushMotion(s, x, y);
      PushButton(s, kHostSdlButtonDown, x, y);
      PushButton(s, kHostSdlButtonUp, x, y);
      PacedFrames(s, 2, total, worst);
      PushMotion(s, x + kCellPixels, y);
      PushButton(s, kHostSdlButtonDown, x + kCellPixels, y);
      PushButton(s, kHostSdlButtonUp, x + kCellPixels, y);
      PacedFrames(s, kFramesASecond - 2, total, worst);
    }
    ReportFrames(state, s, total, worst, kInPlaySeconds * kFramesASecond);
  }
}
// Level 1's first round and its versus round.
BENCHMARK(BM_HostedBoardFramesInPlay)->Arg(1)->Arg(2)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

constexpr int kHeapBoards = 10;
constexpr int kHeapRounds = 3;       // level 1's rounds, as the adventure hosts them
constexpr int kHeapWarmBoards = 3;   // the first boards fill the caches of pictures and sounds
constexpr int32_t kHeapStepMs = 40;  // host time a frame: a host that draws its own screen too
constexpr int kHeapSettleFrames = 20;
constexpr double kHeapGoalBytesPerBoard = 1024.0 * 1024.0;
constexpr double kMiB = 1024.0 * 1024.0;

size_t ResidentBytes() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return size_t(resident) * size_t(sysconf(_SC_PAGESIZE));
}

void BM_HeapAcrossTenBoards(benchmark::State& state) {
  Session* session = StartedSession(state);
  if (!session) return;
  Session& s = *session;
  size_t warmHeap = 0, lastHeap = 0, warmResident = 0, lastResident = 0, peakHeap = 0;
  for (auto _ : state) {
    // A board still in play from the case before is left first.
    if (s.playing && !LeaveBoard(s, kHostUserAbort, kHeapStepMs)) {
      Skip(state, s);
      return;
    }
    for (int board = 0; board < kHeapBoards; ++board) {
      if (!PlayBoard(s, 1, board % kHeapRounds + 1, kHeapStepMs) || !LeaveBoard(s, kHostUserAbort, kHeapStepMs)) {
        Skip(state, s);
        return;
      }
      for (int i = 0; i < kHeapSettleFrames; ++i) HostFrame(s, kHeapStepMs);
      const size_t heap = mallinfo2().uordblks, resident = ResidentBytes();
      if (std::getenv("KX_BENCH_HEAP_TRACE"))
        std::fprintf(stderr, "board %d (round %d): heap %.1f MiB, resident %.1f MiB\n", board + 1,
                     board % kHeapRounds + 1, double(heap) / kMiB, double(resident) / kMiB);
      if (board + 1 == kHeapWarmBoards) {
        warmHeap = heap;
        warmResident = resident;
      }
      if (board + 1 >= kHeapWarmBoards) peakHeap = std::max(peakHeap, heap);
      lastHeap = heap;
      lastResident = resident;
    }
  }
  const double boards = double(kHeapBoards - kHeapWarmBoards);
  const double heapPerBoard = (double(lastHeap) - double(warmHeap)) / boards;
  state.counters["heap_MiB_after_3"] = double(warmHeap) / kMiB;
  state.counters["heap_MiB_peak_from_3"] = double(peakHeap) / kMiB;
  state.counters["heap_bytes_a_board"] = heapPerBoard;
  state.counters["heap_share_of_goal"] = heapPerBoard / kHeapGoalBytesPerBoard;
  state.counters["resident_MiB_after_3"] = double(warmResident) / kMiB;
  state.counters["resident_bytes_a_board"] = (double(lastResident) - double(warmResident)) / boards;
}
BENCHMARK(BM_HeapAcrossTenBoards)->Iterations(1)->Unit(benchmark::kMillisecond);

// The plug-in's copy of its picture alone, as a share of the same 10 ms.
void BM_HostedBoardBlitAlone(benchmark::State& state) {
  Session* session = StartedSession(state);
  if (!session) return;
  Session& s = *session;
  double total = 0, worst = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    if (!s.blit(s.picture.data(), kWidth, kHeight, kWidth * 4)) {
      state.SkipWithError("the plug-in has no picture to copy");
      return;
    }
    benchmark::DoNotOptimize(s.picture.data());
    benchmark::ClobberMemory();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    total += ms;
    worst = std::max(worst, ms);
  }
  state.counters["mean_share"] = total / static_cast<double>(state.iterations()) / kHostFrameMs;
  state.counters["worst_share"] = worst / kHostFrameMs;
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(s.picture.size()));
}
BENCHMARK(BM_HostedBoardBlitAlone)->Unit(benchmark::kMillisecond);

}  // namespace
