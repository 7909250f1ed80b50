// The hosted jewel game on a copy of the sample game folder, as a process of
// its own has it: SDL 1.2's dummy drivers, the test's stepped clock, every
// host event noted, and the host's user events pushed as the adventure
// pushes them.  The suites of hosted sample runs derive from it.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "framework/core/ConfigFile.h"
#include "framework/core/Debug.h"
#include "framework/core/Rectangle.h"
#include "host/FrameworkGameAbi.h"
#include "match3/flow/EmbeddedJewel.h"
#include "match3/flow/EmbeddedJewelScript.h"
#include "match3/flow/FrameworkGame.h"
#include "tests/match3/SampleGameFolder.h"
#include "tests/match3/flow/HostedJewelSupport.h"

#ifdef KX_SAMPLE_GAME_DIR

namespace hostedsample {

class HostedSampleGame : public ::testing::Test {
 protected:
  void SetUp() override {
    enginetest::UseSdl12DummyDrivers();
    Debug::SetClock(&enginetest::FakeTicks);
    hostedjewel::Events().clear();
    // A folder of each case's own: suites, and the cases of one suite when
    // each case runs as a process of its own, run side by side.
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root = std::filesystem::path(KX_TEST_BINARY_DIR) /
           (std::string("hosted-") + info->test_suite_name() + "-" + info->name());
    folder.Make(KX_SAMPLE_GAME_DIR, root);
    ConfigFile::DeleteGlobalConfigs();
    // As in a process of its own: no screen area known until the game sets
    // its video mode (other tests of this program set one).
    Fr::Rectangle::SetScreenWH(0, 0);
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
    folder.Restore();
    enginetest::UseSdl12DummyDrivers();
  }
  EmbeddedJewelScript* Script() const {
    auto* game = dynamic_cast<EmbeddedJewel*>(FrameworkGame_Current());
    return game ? game->GetEmbeddedScript() : nullptr;
  }
  int State() const { return Script() ? Script()->GetState() : -1; }
  static void PushUser(int code, intptr_t data1, intptr_t data2) {
    SDL_Event e{};
    e.type = SDL_USEREVENT;
    e.user.code = code;
    e.user.data1 = reinterpret_cast<void*>(data1);
    e.user.data2 = reinterpret_cast<void*>(data2);
    FrameworkGame_SDL_PushEvent(&e);
  }
  static size_t Count(int event) {
    size_t n = 0;
    for (const auto& e : hostedjewel::Events()) n += e.event == event;
    return n;
  }

  std::filesystem::path root;
  match3test::SampleGameCopy folder;
  int callbacks = 0;
};

}  // namespace hostedsample

#endif  // KX_SAMPLE_GAME_DIR
