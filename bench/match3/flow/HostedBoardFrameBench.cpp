// The host's frames of one hosted board, from the board's start to the
// start of play: the built plug-in opened by path as the host opens it, the
// sample game folder's data, and per frame what the host does
// (FrameworkGame_DoIt, FrameworkGame_DisplayUpdated and, when the picture
// changed, the 800 x 600 blit), paced at the host's 10 ms.  The counters
// give the mean and the worst frame as shares of those 10 ms, beside the
// plug-in's blit alone.  A second case plays ten boards one after the
// other (each started, played to the start of play and left, as a skip
// leaves it) and gives the heap's growth a board beside a flat limit.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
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
constexpr int kWaitFrames = 3000;   // 30 s of frames for the game to wait for the host
constexpr int kBoardFrames = 6000;  // 60 s of frames from the board's start to play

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
  bool started = false;
  bool playing = false;
};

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

// One host frame: the game's pass, the question whether the picture
// changed and, when it did, the copy.  Answers its time in ms.
double HostFrame(Session& s) {
  const Clock::time_point start = Clock::now();
  s.doIt(0);
  if (s.displayUpdated()) s.blit(s.picture.data(), kWidth, kHeight, kWidth * 4);
  benchmark::DoNotOptimize(s.picture.data());
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Waits out the rest of the host's 10 ms frame.
void Pace(Clock::time_point frameStart) {
  std::this_thread::sleep_until(frameStart + std::chrono::microseconds(10000));
}

Session& GetSession() {
  static Session* session = [] {
    auto* s = new Session;
    if (!EnterGameFolder(*s)) return s;
    s->plugin = dlopen(KX_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND);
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
    if (!s->startup() || !s->setCallback(s, &NoteEvent)) {
      s->error = "the hosted game did not start";
      return s;
    }
    s->started = true;
    std::atexit([] {
      Session& done = GetSession();
      if (done.started) done.shutdown();
      std::error_code ignored;
      fs::current_path(fs::temp_directory_path(), ignored);
      fs::remove_all(done.root, ignored);
    });
    return s;
  }();
  return *session;
}

// The game waits for the host: the host names the player and the board.
bool StartBoard(Session& s) {
  for (int i = 0; i < kWaitFrames && !Seen(s, kHostEventBoardGone); ++i) {
    const Clock::time_point start = Clock::now();
    HostFrame(s);
    Pace(start);
  }
  if (!Seen(s, kHostEventBoardGone)) {
    s.error = "the game never waited for the host (666)";
    return false;
  }
  static const wchar_t* const kPlayer = L"Ann";
  PushUser(s, kHostUserPlayerName, reinterpret_cast<intptr_t>(kPlayer), 0);
  PushUser(s, kHostUserPlayBoard, 1, 1);
  PushUser(s, kHostUserVolumes, 0, 0);
  PushUser(s, kHostUserUpgradeLevel, 0, 0);
  return true;
}

void BM_HostedBoardFramesFromStartToPlay(benchmark::State& state) {
  Session& s = GetSession();
  if (!s.started) {
    state.SkipWithError(s.error.c_str());
    return;
  }
  for (auto _ : state) {
    if (s.playing || !StartBoard(s)) {
      state.SkipWithError(s.playing ? "the board is in play already" : s.error.c_str());
      return;
    }
    s.events.clear();
    double total = 0, worst = 0;
    int frames = 0;
    for (; frames < kBoardFrames && !Seen(s, kHostEventPlayStarts); ++frames) {
      const Clock::time_point start = Clock::now();
      const double ms = HostFrame(s);
      total += ms;
      worst = std::max(worst, ms);
      Pace(start);
    }
    if (!Seen(s, kHostEventPlayStarts)) {
      state.SkipWithError("the board never reached play (1005)");
      return;
    }
    s.playing = true;
    state.SetIterationTime(total / 1000.0);
    state.counters["frames"] = frames;
    state.counters["mean_share"] = total / frames / kHostFrameMs;
    state.counters["worst_share"] = worst / kHostFrameMs;
  }
}
BENCHMARK(BM_HostedBoardFramesFromStartToPlay)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

constexpr int kHeapBoards = 10;
constexpr int kHeapWarmBoards = 2;  // the first boards fill the caches of pictures and sounds
constexpr double kHeapFlatBytesPerBoard = 16 * 1024;

// Host frames, paced, until the event is heard; false after `limit`.
bool FramesUntil(Session& s, int event, int limit) {
  for (int i = 0; i < limit && !Seen(s, event); ++i) {
    const Clock::time_point start = Clock::now();
    HostFrame(s);
    Pace(start);
  }
  return Seen(s, event);
}

void BM_HeapAcrossTenBoards(benchmark::State& state) {
  Session& s = GetSession();
  if (!s.started) {
    state.SkipWithError(s.error.c_str());
    return;
  }
  size_t warm = 0, last = 0;
  for (auto _ : state) {
    // A board still in play from the case before is left first.
    if (s.playing) {
      s.events.clear();
      PushUser(s, kHostUserAbort, 0, 0);
      if (!FramesUntil(s, kHostEventBoardGone, kBoardFrames)) {
        state.SkipWithError("the board in play was not left (666)");
        return;
      }
      s.playing = false;
    }
    for (int board = 0; board < kHeapBoards; ++board) {
      if (!StartBoard(s)) {
        state.SkipWithError(s.error.c_str());
        return;
      }
      s.events.clear();
      if (!FramesUntil(s, kHostEventPlayStarts, kBoardFrames)) {
        state.SkipWithError("a board never reached play (1005)");
        return;
      }
      s.events.clear();
      PushUser(s, kHostUserAbort, 0, 0);
      if (!FramesUntil(s, kHostEventBoardGone, kBoardFrames)) {
        state.SkipWithError("a board was not left (666)");
        return;
      }
      const size_t heap = mallinfo2().uordblks;
      if (board + 1 == kHeapWarmBoards) warm = heap;
      last = heap;
    }
  }
  const double perBoard =
      (double(last) - double(warm)) / double(kHeapBoards - kHeapWarmBoards);
  state.counters["heap_bytes_a_board"] = perBoard;
  state.counters["share_of_flat_limit"] = perBoard / kHeapFlatBytesPerBoard;
}
BENCHMARK(BM_HeapAcrossTenBoards)->Iterations(1)->Unit(benchmark::kMillisecond);

// The plug-in's copy of its picture alone, as a share of the same 10 ms.
void BM_HostedBoardBlitAlone(benchmark::State& state) {
  Session& s = GetSession();
  if (!s.started) {
    state.SkipWithError(s.error.c_str());
    return;
  }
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
