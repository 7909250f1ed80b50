// The hosted jewel game in process: the game started through the entry
// points in a folder of the test's own, on SDL 1.2's dummy drivers and the
// test's clock, with the host events it sends noted in order.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "framework/core/ConfigFile.h"
#include "framework/core/Debug.h"
#include "match3/flow/EmbeddedJewel.h"
#include "match3/flow/EmbeddedJewelScript.h"
#include "match3/flow/FrameworkGame.h"
#include "match3/flow/JewelStates.h"
#include "host/FrameworkGameAbi.h"
#include "tests/framework/support/FrameworkTestSupport.h"

namespace hostedjewel {

struct HostEvent {
  int event;
  intptr_t a;
  intptr_t b;
};

inline std::vector<HostEvent>& Events() {
  static std::vector<HostEvent> events;
  return events;
}

inline void NoteEvent(void* context, int event, intptr_t a, intptr_t b) {
  Events().push_back({event, a, b});
  if (context) ++*static_cast<int*>(context);
}

class HostedJewelFixture : public fwtest::FrameworkFixture {
 protected:
  void SetUp() override {
    fwtest::FrameworkFixture::SetUp();
    Debug::SetClock(&enginetest::FakeTicks);
    Events().clear();
    // A lock folder of the test's own: other test programs that start a
    // hosted game at the same time hold the shared one's lock.
    if (const char* run = std::getenv("XDG_RUNTIME_DIR")) savedRun = run;
    std::filesystem::create_directories(root / "run");
    ::setenv("XDG_RUNTIME_DIR", (root / "run").c_str(), 1);
    WriteFile("game.cfg", "[game]\nfullscreen=0\nappwidth=800\nappheight=600\nappbytesperpixel=32\n"
                          "allowwebupdater=0\ncheckcpu=0\nallowloadingthread=0\nshowhints=0\n");
    std::ifstream levels(std::string(KX_TEST_DATA_DIR) + "/jewel.cfg", std::ios::binary);
    WriteFile("cfg/jewel.cfg", std::string(std::istreambuf_iterator<char>(levels), {}));
    FrameworkGame_UseJewelGame();
  }
  void TearDown() override {
    FrameworkGame_Shutdown();
    FrameworkGame_SetGameMaker(nullptr);
    Debug::SetClock(nullptr);
    if (savedRun.empty()) {
      ::unsetenv("XDG_RUNTIME_DIR");
    } else {
      ::setenv("XDG_RUNTIME_DIR", savedRun.c_str(), 1);
    }
    fwtest::FrameworkFixture::TearDown();
  }
  bool Start() {
    if (!FrameworkGame_Startup()) return false;
    ConfigFile::TurnEncryption(false);  // the fixture's files are plain
    return FrameworkGame_SetSendHostEventCallback(&callbacks, &NoteEvent);
  }
  EmbeddedJewel* Game() const { return dynamic_cast<EmbeddedJewel*>(FrameworkGame_Current()); }
  EmbeddedJewelScript* Script() const { return Game() ? Game()->GetEmbeddedScript() : nullptr; }
  int State() const { return Script() ? Script()->GetState() : -1; }
  // One frame of the host's loop after `ms` of the test's clock.
  void Frame(unsigned ms = 10) {
    enginetest::Now() += ms;
    FrameworkGame_DoIt(0);
  }
  // Frames until `state` is requested, at most `limit` of them, and one
  // more, in which a change at the next frame runs it.
  bool RunUntil(int state, int limit = 2000, unsigned stepMs = 10) {
    for (int i = 0; i < limit && State() != state; ++i) Frame(stepMs);
    if (State() != state) return false;
    Frame();
    return true;
  }
  void PushUser(int code, intptr_t data1, intptr_t data2) {
    SDL_Event e{};
    e.type = SDL_USEREVENT;
    e.user.code = code;
    e.user.data1 = reinterpret_cast<void*>(data1);
    e.user.data2 = reinterpret_cast<void*>(data2);
    FrameworkGame_SDL_PushEvent(&e);
  }
  int Count(int event) const {
    int n = 0;
    for (const HostEvent& e : Events()) n += e.event == event;
    return n;
  }

  // Starts the game and runs it to its wait for the host.
  void StartAndWait() {
    ASSERT_TRUE(Start());
    // Large steps through the start-up's pauses: fewer frames to draw.
    ASSERT_TRUE(RunUntil(JewelState::kWaitForHost, 200, 250));  // and its first step
  }

  int callbacks = 0;
  std::string savedRun;
};

}  // namespace hostedjewel
