// Board after board on the sample game folder, as the adventure hosts them
// (level 1's rounds in turn, each asked for, played to the start of play
// and left by the host's abort): once the first round of rounds has filled
// the caches of pictures and sounds, the heap stays where it was.  The
// zoom cache's pictures are counted apart: they may grow up to the cache's
// own bound.
#include "tests/match3/flow/HostedSampleRun.h"

#include <malloc.h>

#include <sstream>
#include <vector>

#include "framework/scene/Cast.h"
#include "framework/scene/CanvasZoomCache.h"

#ifdef KX_SAMPLE_GAME_DIR

namespace {

constexpr int kRounds = 3;           // level 1's rounds, the boards the adventure hosts
constexpr int kBoards = 4 * kRounds;
// The boards that fill the caches: each round twice, since a sound played
// in order (the versus round's turn calls) loads its next variant on the
// round's next play.
constexpr int kWarmBoards = 2 * kRounds;
constexpr unsigned kStepMs = 40;      // frames of a host that draws its own screen too
constexpr int kSettleFrames = 20;
// A board's own pictures are several hundred kilobytes; what one keeps by
// mistake shows far above this.
constexpr size_t kFlatBytes = size_t(256) * 1024;

struct BoardMemory {
  size_t heap = 0;         // in use, the zoom cache's pictures apart
  size_t zoomBytes = 0;
  size_t castMembers = 0;
};

class HostedBoardsHeap : public hostedrun::HostedSampleRun {};

// True where the C library's allocator serves the heap (a sanitizer's
// allocator takes its place and leaves its counts empty).
bool LibraryHeapCounts() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  return false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
  return false;
#else
  return true;
#endif
#else
  return true;
#endif
}

TEST_F(HostedBoardsHeap, TheHeapLevelsOffOnceEachRoundWasPlayed) {
  if (!LibraryHeapCounts()) GTEST_SKIP() << "the heap is a sanitizer's: the C library counts none of it";
  ASSERT_NO_FATAL_FAILURE(Start());
  std::vector<BoardMemory> boards;
  std::ostringstream trace;
  for (int board = 0; board < kBoards; ++board) {
    const int round = board % kRounds + 1;
    ASSERT_NO_FATAL_FAILURE(PlayBoard(1, round, kStepMs)) << "board " << board + 1;
    ASSERT_NO_FATAL_FAILURE(LeaveBoard(kHostUserAbort, kStepMs)) << "board " << board + 1;
    RunUntil([] { return false; }, kSettleFrames, kStepMs);
    BoardMemory m;
    m.zoomBytes = CanvasZoomCache::Main().GetBytes();
    const size_t inUse = mallinfo2().uordblks;
    ASSERT_GE(inUse, m.zoomBytes) << "the zoom cache's pictures are on the heap";
    m.heap = inUse - m.zoomBytes;
    Cast* cast = Script()->GetGameCast();
    m.castMembers = cast ? cast->MemberCount() : 0;
    boards.push_back(m);
    trace << "board " << board + 1 << " (round " << round << "): heap " << m.heap << ", zoom cache " << m.zoomBytes
          << ", cast " << m.castMembers << "\n";
  }
  const BoardMemory& warm = boards[kWarmBoards - 1];
  for (int board = kWarmBoards; board < kBoards; ++board) {
    SCOPED_TRACE(testing::Message() << "board " << board + 1);
    EXPECT_LT(boards[size_t(board)].heap, warm.heap + kFlatBytes) << trace.str();
    EXPECT_EQ(boards[size_t(board)].castMembers, warm.castMembers) << trace.str();
    EXPECT_LE(boards[size_t(board)].zoomBytes, CanvasZoomCache::kMaxBytes);
  }
}

// Each board starts loading threads for its room and its picture sets; a
// thread that has done its set is joined and goes with the board, so no
// ended thread keeps its record and its stack from board to board.
TEST_F(HostedBoardsHeap, EndedLoadingThreadsGoWithTheirBoard) {
  ASSERT_NO_FATAL_FAILURE(Start());
  std::vector<size_t> threads;
  for (int board = 0; board < 2 * kRounds; ++board) {
    ASSERT_NO_FATAL_FAILURE(PlayBoard(1, board % kRounds + 1, kStepMs)) << "board " << board + 1;
    ASSERT_NO_FATAL_FAILURE(LeaveBoard(kHostUserAbort, kStepMs)) << "board " << board + 1;
    RunUntil([] { return false; }, kSettleFrames, kStepMs);
    threads.push_back(Script()->GetLoadingThreadCount());
  }
  for (int board = 1; board < 2 * kRounds; ++board)
    EXPECT_EQ(threads[size_t(board)], threads[0]) << "board " << board + 1;
}

}  // namespace

#endif  // KX_SAMPLE_GAME_DIR
