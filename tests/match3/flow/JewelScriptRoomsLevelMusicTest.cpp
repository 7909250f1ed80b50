// The museum's first state lets go of the last board's level music once
// the menu is ready: the museum plays its own, and the next board loads its
// level's music afresh.
#include <gtest/gtest.h>

#include "framework/core/Music.h"
#include "match3/flow/JewelStates.h"
#include "tests/match3/flow/JewelScriptRoomsSupport.h"

namespace {

class JewelScriptRoomsLevelMusic : public roomstest::RoomsFixture {};

TEST_F(JewelScriptRoomsLevelMusic, TheMuseumDropsTheLastBoardsMusicOnceTheMenuIsReady) {
  const struct {
    const char* what;
    bool menuLoaded;
    bool musicKept;
  } cases[] = {
      {"menu ready", true, false},
      {"menu still loading", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Make(false);
    if (c.menuLoaded) {
      script->LoadMenuResources(false);
      ASSERT_TRUE(script->MenuLoaded());
    } else {
      ASSERT_FALSE(script->MenuLoaded());
    }
    // The music of level 3, as the last board's set-up loaded it.
    script->_levelMusic = new Music(nullptr);
    script->_levelMusicLevel = 3;
    script->DoState(JewelState::kMuseumShow);
    EXPECT_EQ(script->_levelMusic != nullptr, c.musicKept);
    if (!c.musicKept) EXPECT_EQ(script->_levelMusicLevel, -1) << "no level's music is loaded";
  }
}

}  // namespace
