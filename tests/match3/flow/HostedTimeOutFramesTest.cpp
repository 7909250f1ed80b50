// A hosted board left while its music plays, on the sample game folder and
// the test's stepped clock: from the host's word to the board gone (the
// board falls out, its music fades out over two seconds and the level's
// music is freed mid-fade), no frame holds the host up.  A frame that
// waited for the fade would sleep on the wall clock, in steps of 100 ms,
// for as long as the fade still had to run.  The waiting picture that the
// leave puts up is read (decoded and converted, a whole screen) while the
// game waits for its first board, not in a frame of the leave.
#include "tests/match3/flow/HostedSampleRun.h"

#include "framework/core/Asset.h"
#include "framework/core/ImageResources.h"
#include "framework/core/Music.h"
#include "framework/scene/Cast.h"
#include "framework/scene/Image.h"

#ifdef KX_SAMPLE_GAME_DIR

namespace {

using hostedrun::SlowestFrame;

// Far above the cost of any frame of the leave, and below the shortest
// sleep of a wait on the fade.
constexpr double kHeldUpMs = 100.0;

class HostedTimeOutFrames : public hostedrun::HostedSampleRun {};

TEST_F(HostedTimeOutFrames, NoFrameFromTheHostsWordToTheBoardGoneWaitsForTheMusic) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const struct {
    const char* what;
    int how;
  } cases[] = {
      {"the host's clock ran out", kHostUserLeaveOnTimeout},
      {"the host aborted the board", kHostUserAbort},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(PlayBoard(1, 1));
    ASSERT_TRUE(Music::IsPlaying()) << "the level's music plays on the board";
    SlowestFrame leave;
    ASSERT_NO_FATAL_FAILURE(LeaveBoard(c.how, kFrameMs, &leave));
    EXPECT_GT(leave.frames, 50) << "the board falls out over many frames";
    EXPECT_LT(leave.ms, kHeldUpMs) << "the slowest frame ran in state " << leave.state;
    EXPECT_FALSE(Music::IsPlaying()) << "the level's music went with the board";
  }
}

TEST_F(HostedTimeOutFrames, TheWaitingPictureIsReadBeforeTheFirstBoardAndNotAgainAtItsEnd) {
  static const std::wstring kWaitingPicture = L"img_museum_maproom_alt";
  ASSERT_NO_FATAL_FAILURE(Start());
  // A loading thread reads it with the board's sounds as the wait begins.
  ASSERT_TRUE(RunUntil([&] { return !Script()->IsDecodingBoardSounds(); }, 2000, 10));
  // Looked up without reading: GetAsset answers only what is there.
  ASSERT_NE(ImageResources::_self, nullptr);
  Asset* ahead = ImageResources::_self->GetAsset(kWaitingPicture);
  ASSERT_NE(ahead, nullptr) << "the waiting picture is read while the game waits for its first board";
  ASSERT_NE(ahead->data, nullptr);
  for (int board = 1; board <= 2; ++board) {
    SCOPED_TRACE(board);
    ASSERT_NO_FATAL_FAILURE(PlayBoard(1, board));
    ASSERT_NO_FATAL_FAILURE(LeaveBoard(kHostUserLeaveOnTimeout));
    Cast* game = Script()->GetGameCast();
    ASSERT_NE(game, nullptr);
    ASSERT_NE(game->GetBackground(), nullptr);
    EXPECT_EQ(game->GetBackground()->GetImageResource(), ahead->data)
        << "the leave puts up the sheet read ahead, not one read anew";
    EXPECT_EQ(ImageResources::_self->GetAsset(kWaitingPicture), ahead);
  }
}

}  // namespace

#endif  // KX_SAMPLE_GAME_DIR
