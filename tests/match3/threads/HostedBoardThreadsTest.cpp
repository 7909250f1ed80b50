// The hosted board's loading threads on the sample game folder, boards one
// after another in one game (run under ThreadSanitizer too): the game's
// resources, the room picture and the board's sheets are read on loading
// threads while the main thread runs the board's frames and draws the board
// picture made ahead.  Each board shows its whole picture, and the threads
// of a board that went are not kept (the game holds no more of them for
// the first board played again than it held the first time).
#include "tests/match3/flow/HostedSampleRun.h"
#include "tests/match3/flow/HostedBoardPicture.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/scene/Canvas.h"
#include "framework/scene/CastMemberImage.h"
#include "framework/scene/Image.h"
#include "framework/scene/ImageResource.h"
#include "match3/flow/JewelStates.h"
#include "match3/levels/RoundRecord.h"
#include "match3/rules/JewelGameLogic.h"

#ifdef KX_SAMPLE_GAME_DIR

namespace boardthreads {

using hostedrun::PictureDrawnAtOnce;


class HostedBoardThreads : public hostedrun::HostedSampleRun {
 protected:
  // Frames until `done`; each frame leaves the threads a moment of the
  // wall clock (a checked build's threads are slow), and the most loading
  // threads the game holds is noted.
  bool Frames(const std::function<bool()>& done, int limit = kFrameLimit) {
    return RunUntil(
        [&] {
          if (Script()) mostThreads = std::max(mostThreads, Script()->GetLoadingThreadCount());
          if (done()) return true;
          std::this_thread::sleep_for(std::chrono::microseconds(200));
          return false;
        },
        limit);
  }
  size_t mostThreads = 0;
};

TEST_F(HostedBoardThreads, BoardsInTurnReadOnLoadingThreadsAndShowTheirWholePictures) {
  ASSERT_NO_FATAL_FAILURE(Start());
  static const wchar_t* const kPlayer = L"Ann";
  const struct {
    int round;
    const char* what;
  } boards[] = {{1, "the small first board"}, {3, "the full-size third board"}, {1, "the first board again"}};
  std::vector<size_t> perBoard;  // the most loading threads held, board by board
  for (const auto& board : boards) {
    SCOPED_TRACE(board.what);
    PushUser(kHostUserPlayerName, reinterpret_cast<intptr_t>(kPlayer), 0);
    PushUser(kHostUserPlayBoard, 1, board.round);
    PushUser(kHostUserVolumes, 0, 0);
    PushUser(kHostUserUpgradeLevel, 0, 0);
    ASSERT_TRUE(Frames([&] { return State() == JewelState::kBoardImage; })) << "in state " << State();
    JewelScript* script = Script();
    ASSERT_TRUE(Frames([&] { return script->GetBoardImageMember() != nullptr; }, 1));
    ImageResource* shown = script->GetBoardImageMember()->GetImage()
                               ? script->GetBoardImageMember()->GetImage()->GetImageResource()
                               : nullptr;
    ASSERT_NE(shown, nullptr);
    const RoundRecord* record = script->GetLogic()->GetRoundRecord();
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->number, board.round);
    std::unique_ptr<ImageResource> atOnce = PictureDrawnAtOnce(script, record->backImageKey);
    ASSERT_NE(atOnce, nullptr);
    EXPECT_EQ(hostedrun::FirstDifferentRow(*shown, *atOnce), -1) << "the board shows its whole picture";
    ASSERT_TRUE(Frames([&] { return Count(kHostEventPlayStarts) > 0; })) << "in state " << State();
    const size_t gone = Count(kHostEventBoardGone);
    PushUser(kHostUserLeaveOnTimeout, 0, 0);
    ASSERT_TRUE(Frames([&] { return Count(kHostEventBoardGone) > gone; })) << "in state " << State();
    hostedjewel::Events().clear();
    perBoard.push_back(mostThreads);
    mostThreads = 0;
  }
  ASSERT_EQ(perBoard.size(), 3u);
  EXPECT_GT(perBoard[0], 0u) << "the first board's reading ran on loading threads";
  // The threads of a board that went are not kept: the first board played
  // again holds no more than it held the first time.
  EXPECT_LE(perBoard[2], perBoard[0]);
}

}  // namespace boardthreads

#endif  // KX_SAMPLE_GAME_DIR
