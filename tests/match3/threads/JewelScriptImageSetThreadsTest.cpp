// An image set loaded on a real loading thread while the main thread polls
// the family's flags (run under ThreadSanitizer too).
#include <SDL.h>
#include <gtest/gtest.h>

#include "tests/match3/flow/JewelScriptRoomsSupport.h"

using roomstest::SetInRegistry;

namespace {

class JewelScriptImageSetThreads : public roomstest::RoomsFixture {};

TEST_F(JewelScriptImageSetThreads, ASetLoadsOnALoadingThreadWhileTheMainThreadPolls) {
  Make(true);
  ASSERT_TRUE(script->LoadTournamentRoomImages(true));
  ASSERT_EQ(script->GetLoadingThreadCount(), 1u);
  EXPECT_TRUE(script->LoadTournamentRoomImages(true)) << "a second request while the first runs";
  for (int i = 0; i < 2000 && !script->AreTournamentRoomImagesLoaded(); ++i) SDL_Delay(1);
  ASSERT_TRUE(script->AreTournamentRoomImagesLoaded());
  EXPECT_TRUE(SetInRegistry("tournament_room_images"));
  EXPECT_FALSE(script->TournamentRoomSet().requested);
  EXPECT_EQ(script->GetLoadingThreadCount(), 1u) << "no second thread for the same set";
  script->JoinLoadingThreads();
}

TEST_F(JewelScriptImageSetThreads, AThreadAndTheForegroundNeverLoadTheSameFamilyTwice) {
  Make(true);
  ASSERT_TRUE(script->LoadJewelAwardedImages(12, true));
  // The foreground asks for the same set while the thread may be at it.
  EXPECT_TRUE(script->LoadJewelAwardedImages(12, false));
  for (int i = 0; i < 2000 && !script->IsJewelAwardedSetLoaded(12); ++i) SDL_Delay(1);
  script->JoinLoadingThreads();
  EXPECT_TRUE(script->IsJewelAwardedSetLoaded(12));
  EXPECT_TRUE(script->AreAwardEffectsLoaded());
  EXPECT_EQ(registry->loads.load(), 2) << "the kind's sheet and the effects, each loaded once";
}

}  // namespace
