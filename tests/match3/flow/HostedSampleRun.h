// Boards of the sample game folder hosted one after another on the test's
// clock, stepped by whole frames as the host steps it: each asked for as
// the adventure asks (the player, the board, the volumes), played to the
// start of play and left at the host's word.  Each frame's own time on the
// wall clock is noted beside the state the game was in, so a test can see
// a frame that held the host up.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "framework/core/ConfigFile.h"
#include "framework/core/Debug.h"
#include "framework/core/Rectangle.h"
#include "match3/flow/EmbeddedJewel.h"
#include "match3/flow/EmbeddedJewelScript.h"
#include "match3/flow/FrameworkGame.h"
#include "host/FrameworkGameAbi.h"
#include "tests/match3/SampleGameFolder.h"
#include "tests/match3/flow/HostedJewelSupport.h"
#include "tests/match3/flow/HostedSampleGame.h"

#ifdef KX_SAMPLE_GAME_DIR

namespace hostedrun {

// The slowest frame of a stretch of frames, and the state it ran in.
struct SlowestFrame {
  double ms = 0;
  int state = -1;
  int frames = 0;
  void Note(double frameMs, int inState) {
    ++frames;
    if (frameMs > ms) {
      ms = frameMs;
      state = inState;
    }
  }
};

class HostedSampleRun : public hostedsample::HostedSampleGame {
 protected:
  // The host's frame: 10 ms of its time.
  static constexpr unsigned kFrameMs = 10;
  static constexpr int kFrameLimit = 3000;

  // The game folder's settings with the loading threads turned off: the
  // game's own frames read what the threads would.
  void TurnOffLoadingThreads() {
    const std::filesystem::path file = root / "game.cfg";
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    std::string settings = text.str();
    const std::string on = "allowloadingthread=1";
    const size_t at = settings.find(on);
    ASSERT_NE(at, std::string::npos) << "the sample's settings allow loading threads";
    settings.replace(at, on.size(), "allowloadingthread=0");
    std::ofstream(file, std::ios::trunc) << settings;
  }

  // Frames of `ms` of the test's clock until `done`, at most `limit`; each
  // frame's wall time goes to `slowest` when given.
  bool RunUntil(const std::function<bool()>& done, int limit = kFrameLimit, unsigned ms = kFrameMs,
                SlowestFrame* slowest = nullptr) {
    using Wall = std::chrono::steady_clock;
    for (int i = 0; i < limit && !done(); ++i) {
      const int before = State();
      enginetest::Now() += ms;
      const Wall::time_point start = Wall::now();
      FrameworkGame_DoIt(0);
      const double frameMs = std::chrono::duration<double, std::milli>(Wall::now() - start).count();
      if (slowest) slowest->Note(frameMs, before);
    }
    return done();
  }

  // The plug-in started, waiting for its first board.
  void Start() {
    ASSERT_TRUE(FrameworkGame_Startup());
    ASSERT_TRUE(FrameworkGame_SetSendHostEventCallback(&callbacks, &hostedjewel::NoteEvent));
    ASSERT_TRUE(RunUntil([] { return Count(kHostEventBoardGone) > 0; }, 400, 50));
  }
  // The board asked for as the adventure asks, played to its start of play.
  void PlayBoard(int level, int round, unsigned ms = kFrameMs, SlowestFrame* slowest = nullptr) {
    static const wchar_t* const kPlayer = L"Ann";
    const size_t started = Count(kHostEventPlayStarts);
    PushUser(kHostUserPlayerName, reinterpret_cast<intptr_t>(kPlayer), 0);
    PushUser(kHostUserPlayBoard, level, round);
    PushUser(kHostUserVolumes, 0, 0);
    PushUser(kHostUserUpgradeLevel, 0, 0);
    ASSERT_TRUE(RunUntil([&] { return Count(kHostEventPlayStarts) > started; }, kFrameLimit, ms, slowest))
        << "level " << level << " round " << round << " in state " << State();
  }
  // The board in play left at the host's word (`how`: an abort or the
  // time-out of the host's clock) until the game waits for the next.
  void LeaveBoard(int how, unsigned ms = kFrameMs, SlowestFrame* slowest = nullptr) {
    const size_t gone = Count(kHostEventBoardGone);
    PushUser(how, 0, 0);
    ASSERT_TRUE(RunUntil([&] { return Count(kHostEventBoardGone) > gone; }, kFrameLimit, ms, slowest))
        << "in state " << State();
  }

};

}  // namespace hostedrun

#endif  // KX_SAMPLE_GAME_DIR
