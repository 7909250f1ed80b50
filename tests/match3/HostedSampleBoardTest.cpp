// The hosted jewel game on the sample game folder: level 1's first board,
// asked for as the adventure asks, runs from the host's start through its
// own set-up, fades, big texts and cues to the start of play, with nothing
// stood in.
#include <gtest/gtest.h>

#include <functional>
#include <filesystem>
#include <string>
#include <vector>

#include "match3/JewelGameLogic.h"
#include "tests/match3/HostedJewelSupport.h"

#ifdef KX_SAMPLE_GAME_DIR

namespace hostedsample {

namespace fs = std::filesystem;
using hostedjewel::Events;

// Each test plays in its own copy of the sample folder, with HOME, the XDG directories, the
// working directory and the command line pointed away from the real ones. TearDown puts back what
// SetUp changed, so later tests in the same process start from the usual state.
class HostedSampleBoard : public ::testing::Test {
 protected:
  void SetUp() override {
    enginetest::UseSdl12DummyDrivers();
    Debug::SetClock(&enginetest::FakeTicks);
    Events().clear();
    root = fs::path(KX_TEST_BINARY_DIR) / "hosted-sample";
    fs::remove_all(root);
    fs::create_directories(root);
    // The game folder's data, not its programs.
    for (const auto& entry : fs::directory_iterator(KX_SAMPLE_GAME_DIR)) {
      const std::string name = entry.path().filename().string();
      if (name == "KXN2" || name.ends_with(".so")) continue;
      fs::copy(entry.path(), root / name, fs::copy_options::recursive);
    }
    fs::create_directories(root / "home" / "run");
    for (const char* var : {"XDG_RUNTIME_DIR", "XDG_DATA_HOME", "HOME"}) {
      const char* old = std::getenv(var);
      // An unset variable is stored as empty text, which TearDown reads as the order to unset it
      // again.
      saved.emplace_back(var, old ? old : "");
    }
    ::setenv("XDG_RUNTIME_DIR", (root / "home" / "run").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (root / "home" / "data").c_str(), 1);
    ::setenv("HOME", (root / "home").c_str(), 1);
    // Taken before the move into the copy, since TearDown has to leave that folder again.
    savedDir = fs::current_path();
    fs::current_path(root);
    ConfigFile::DeleteGlobalConfigs();
    Framework::UseArguments({L"game"}, false);
    FrameworkGame_UseJewelGame();
  }
  void TearDown() override {
    FrameworkGame_Shutdown();
    FrameworkGame_SetGameMaker(nullptr);
    Debug::SetClock(nullptr);
    Framework::ExitChecks();
    Framework::UseProcessCommandLine();
    ConfigFile::DeleteGlobalConfigs();
    fs::current_path(savedDir);
    for (const auto& [var, value] : saved)
      if (value.empty()) ::unsetenv(var.c_str()); else ::setenv(var.c_str(), value.c_str(), 1);
    enginetest::UseSdl12DummyDrivers();
  }
  EmbeddedJewelScript* Script() const {
    // Null while no game runs or when the current game is of another class; State then answers -1,
    // the same value lastState starts from, so such frames add nothing to the trace.
    auto* game = dynamic_cast<EmbeddedJewel*>(FrameworkGame_Current());
    return game ? game->GetEmbeddedScript() : nullptr;
  }
  int State() const { return Script() ? Script()->GetState() : -1; }
  void PushUser(int code, intptr_t data1, intptr_t data2) {
    SDL_Event e{};
    e.type = SDL_USEREVENT;
    e.user.code = code;
    // SDL's user events carry two pointers, so numbers travel as pointer-sized integers. The
    // player's name is a real address, while the board and volume values are the numbers
    // themselves.
    e.user.data1 = reinterpret_cast<void*>(data1);
    e.user.data2 = reinterpret_cast<void*>(data2);
    FrameworkGame_SDL_PushEvent(&e);
  }
  size_t Count(int event) const {
    size_t n = 0;
    for (const auto& e : Events()) n += e.event == event;
    return n;
  }
  // Frames of `ms` each until `done`, noting each state the game enters.
  bool RunUntil(const std::function<bool()>& done, int limit, unsigned ms = 10) {
    // The condition is tested before each frame and once more after the last, so one that already
    // holds runs no frame. Time moves on before the frame: 400 frames of 50 ms give the first wait
    // 20 seconds of game time, 3000 of 10 ms give the second 30.
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      enginetest::Now() += ms;
      FrameworkGame_DoIt(0);
      const int s = State();
      if (s != lastState) {
        // A change to state 5 at 1200 ms is kept as "5@1200 ", and the failure messages print the
        // whole path.
        trace += std::to_string(s) + "@" + std::to_string(enginetest::Now()) + " ";
        lastState = s;
      }
    }
    return done();
  }

  fs::path root, savedDir;
  std::vector<std::pair<std::string, std::string>> saved;
  std::string trace;
  int lastState = -1;
  int callbacks = 0;
};

TEST_F(HostedSampleBoard, LevelOnesFirstBoardReachesPlayOnItsOwnCues) {
  ASSERT_TRUE(FrameworkGame_Startup());
  ASSERT_TRUE(FrameworkGame_SetSendHostEventCallback(&callbacks, &hostedjewel::NoteEvent));
  ASSERT_TRUE(RunUntil([&] { return Count(kHostEventBoardGone) > 0; }, 400, 50)) << trace;
  // Only the address goes into the event. A literal lives as long as the program, so the text is
  // still there when a later frame takes the event.
  static const wchar_t* name = L"Ann";
  PushUser(kHostUserPlayerName, reinterpret_cast<intptr_t>(name), 0);
  PushUser(kHostUserPlayBoard, 1, 1);
  PushUser(kHostUserVolumes, 0, 0);
  PushUser(kHostUserUpgradeLevel, 0, 0);
  ASSERT_TRUE(RunUntil([&] { return Count(kHostEventPlayStarts) > 0; }, 3000)) << "states: " << trace;
  EXPECT_EQ(Events().front().event, kHostEventBoardGone);
  EXPECT_EQ(Count(kHostEventSecondOutcome), 0u) << "the board was not given up";
  EXPECT_EQ(Script()->GetLogic()->GetLevelNumber(), 1);
  // The board takes moves now: the round polls for the player's turn.
  EXPECT_EQ(State(), JewelState::kRoundCheck) << "states: " << trace;
}

}  // namespace hostedsample

#endif  // KX_SAMPLE_GAME_DIR
