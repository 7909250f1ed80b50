// The board picture made ahead at slow frame rates: the wait before the
// state that shows the board (127) lasts a set time, so long frames leave
// fewer of them for the picture's steps, and 127 may come before the cell
// frames, the borders or the overlays are drawn into it.  Whatever the
// frame rate, the picture 127 shows is the whole one (the picture drawn at
// once): a picture still unfinished is not taken.
#include "tests/match3/flow/HostedSampleRun.h"
#include "tests/match3/flow/HostedBoardPicture.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "framework/scene/Canvas.h"
#include "framework/scene/CastMemberImage.h"
#include "framework/scene/Image.h"
#include "framework/scene/ImageResource.h"
#include "match3/flow/JewelStates.h"
#include "match3/levels/RoundRecord.h"
#include "match3/rules/JewelGameLogic.h"

#ifdef KX_SAMPLE_GAME_DIR

namespace slowframes {

using hostedrun::FirstDifferentRow;
using hostedrun::PictureDrawnAtOnce;

using HostedBoardPictureSlowFrames = hostedrun::HostedSampleRun;

TEST_F(HostedBoardPictureSlowFrames, TheBoardShowsItsWholePictureAtEveryFrameRate) {
  ASSERT_NO_FATAL_FAILURE(TurnOffLoadingThreads());
  ASSERT_NO_FATAL_FAILURE(Start());
  static const wchar_t* const kPlayer = L"Ann";
  // Frame lengths from the host's own to a slow machine's; level 1's first
  // and third boards (plain boards) in turn.
  const unsigned frameMs[] = {10, 40, 70, 100, 130, 160, 200, 230, 260, 290, 330, 420};
  int round = 1, ready = 0, notReady = 0;
  for (unsigned ms : frameMs) {
    SCOPED_TRACE(testing::Message() << ms << " ms a frame, round " << round);
    PushUser(kHostUserPlayerName, reinterpret_cast<intptr_t>(kPlayer), 0);
    PushUser(kHostUserPlayBoard, 1, round);
    PushUser(kHostUserVolumes, 0, 0);
    PushUser(kHostUserUpgradeLevel, 0, 0);
    ASSERT_TRUE(RunUntil([&] { return State() == JewelState::kBoardImage; }, kFrameLimit, ms)) << State();
    JewelScript* script = Script();
    ASSERT_EQ(script->GetBoardImageMember(), nullptr);
    (script->GetBoardPictureAhead() ? ready : notReady) += 1;
    // State 127 runs.
    ASSERT_TRUE(RunUntil([&] { return script->GetBoardImageMember() != nullptr; }, 1, ms));
    CastMemberImage* member = script->GetBoardImageMember();
    ASSERT_NE(member->GetImage(), nullptr);
    ImageResource* shown = member->GetImage()->GetImageResource();
    ASSERT_NE(shown, nullptr);
    const RoundRecord* record = script->GetLogic()->GetRoundRecord();
    ASSERT_NE(record, nullptr);
    std::unique_ptr<ImageResource> atOnce = PictureDrawnAtOnce(script, record->backImageKey);
    ASSERT_NE(atOnce, nullptr);
    EXPECT_EQ(FirstDifferentRow(*shown, *atOnce), -1) << "the board shows its whole picture";
    EXPECT_EQ(script->GetBoardPictureAhead(), nullptr);

    ASSERT_TRUE(RunUntil([&] { return Count(kHostEventPlayStarts) > 0; }, kFrameLimit, ms)) << State();
    ASSERT_NO_FATAL_FAILURE(LeaveBoard(kHostUserLeaveOnTimeout, ms));
    hostedjewel::Events().clear();
    round = 4 - round;
  }
  // The frame rates reach both sides: the picture made in time, and 127
  // before it was done.
  EXPECT_GT(ready, 0);
  EXPECT_GT(notReady, 0);
}

}  // namespace slowframes

#endif  // KX_SAMPLE_GAME_DIR
