// The hosted game started on a thread of its own, as the adventure starts
// it while the won scene waits (run under ThreadSanitizer too): the
// starting thread also does what the game's first state reads and starts
// (the splash settings, the cursors' pictures, the splash sheets' worker).
// The host's thread then takes the game over and plays boards in turn, or
// shuts it before its first frame; either way the worker started ahead is
// joined and what was made ahead is taken or freed.
#include "tests/match3/flow/HostedSampleRun.h"

#include <thread>

#include "framework/dialogs/ConfigFileSplash.h"
#include "framework/scene/CastMemberCursor.h"

#ifdef KX_SAMPLE_GAME_DIR

namespace startahead {

class HostedStartAhead : public hostedrun::HostedSampleRun {
 protected:
  // FrameworkGame_Startup on a thread of its own, joined.
  bool StartOnAThread() {
    bool started = false;
    std::thread starter([&] { started = FrameworkGame_Startup(); });
    starter.join();
    return started;
  }
};

TEST_F(HostedStartAhead, AGameStartedOnAThreadIsShutBeforeItsFirstFrame) {
  ASSERT_TRUE(StartOnAThread());
  ASSERT_NE(Script(), nullptr);
  EXPECT_NE(Script()->GetSplashConfig(), nullptr) << "the splash settings are read by the starting thread";
  EXPECT_EQ(FrameworkGame_Current()->GetCursor(), nullptr) << "the cursor is made by the first state, on the host's thread";
  EXPECT_TRUE(FrameworkGame_Shutdown());
  EXPECT_EQ(FrameworkGame_Current(), nullptr);
}

TEST_F(HostedStartAhead, AGameStartedOnAThreadIsTakenOverAndPlaysTwoBoards) {
  ASSERT_TRUE(StartOnAThread());
  ConfigFileSplash* read = Script()->GetSplashConfig();
  ASSERT_NE(read, nullptr);
  ASSERT_TRUE(FrameworkGame_SetSendHostEventCallback(&callbacks, &hostedjewel::NoteEvent));
  ASSERT_TRUE(RunUntil([] { return Count(kHostEventBoardGone) > 0; }, 400, 50));
  // The first state kept the settings read ahead and made the cursor.
  EXPECT_EQ(Script()->GetSplashConfig(), read);
  CastMemberCursor* cursor = FrameworkGame_Current()->GetCursor();
  ASSERT_NE(cursor, nullptr);
  EXPECT_GT(cursor->GetW(), 0);
  static const wchar_t* name = L"Ann";
  PushUser(kHostUserPlayerName, reinterpret_cast<intptr_t>(name), 0);
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    const size_t started = Count(kHostEventPlayStarts), gone = Count(kHostEventBoardGone);
    PushUser(kHostUserPlayBoard, 1, round);
    ASSERT_TRUE(RunUntil([&] { return Count(kHostEventPlayStarts) > started; }));
    PushUser(kHostUserAbort, 0, 0);
    ASSERT_TRUE(RunUntil([&] { return Count(kHostEventBoardGone) > gone; }));
  }
}

}  // namespace startahead

#endif  // KX_SAMPLE_GAME_DIR
