// Board after board on the sample game folder, as the adventure hosts them
// (level 1's rounds in turn, each asked for, played to the start of play
// and left by the host's abort): once the first round of rounds has filled
// the caches of pictures and sounds, the heap stays where it was.  The
// zoom cache's pictures are counted apart: they may grow up to the cache's
// own bound.
#include "tests/match3/flow/HostedSampleRun.h"

#include <malloc.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <sstream>
#include <vector>

#include "framework/core/LoadingThread.h"
#include "framework/core/Thread.h"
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

// The loading threads made while it is installed, counted as they start
// and as their work ends, so that a test can wait for the end of each one
// itself rather than for a stretch of time that a loaded machine may not
// give them.
class LoadingThreadEnds {
 public:
  LoadingThreadEnds() { Thread::SetCreator(&Create); }
  ~LoadingThreadEnds() { Thread::SetCreator(nullptr); }
  LoadingThreadEnds(const LoadingThreadEnds&) = delete;
  LoadingThreadEnds& operator=(const LoadingThreadEnds&) = delete;

  // Waits until every loading thread started so far has done its work;
  // false when one is still at it after `limit` (a hang, not a slow run).
  static bool WaitForAll(std::chrono::seconds limit = std::chrono::seconds(120)) {
    std::unique_lock<std::mutex> lock(Mutex());
    return Ended().wait_for(lock, limit, [] { return ended == started; });
  }

 private:
  struct Run {
    int (*function)(void*);
    void* data;
    bool counted;
  };
  static std::mutex& Mutex() {
    static std::mutex mutex;
    return mutex;
  }
  static std::condition_variable& Ended() {
    static std::condition_variable ended;
    return ended;
  }
  static int RunThread(void* argument) {
    Run* run = static_cast<Run*>(argument);
    // The thread's own function clears its running flag before it returns,
    // so a thread counted here has ended as its owner sees it.
    const int result = run->function(run->data);
    if (run->counted) {
      std::lock_guard<std::mutex> lock(Mutex());
      ++ended;
      Ended().notify_all();
    }
    delete run;
    return result;
  }
  // On the thread that starts it, inside the new thread's construction:
  // `data` is the starting Thread.
  static SDL_Thread* Create(int (*function)(void*), void* data) {
    const bool counted = dynamic_cast<LoadingThread*>(static_cast<Thread*>(data)) != nullptr;
    auto* run = new Run{function, data, counted};
    if (counted) {
      std::lock_guard<std::mutex> lock(Mutex());
      ++started;
    }
    SDL_Thread* thread = SDL_CreateThread(&RunThread, run);
    if (!thread) {
      delete run;
      if (counted) {
        std::lock_guard<std::mutex> lock(Mutex());
        --started;
      }
    }
    return thread;
  }
  static inline int started = 0;  // both under Mutex()
  static inline int ended = 0;
};

// Each board starts loading threads for its room and its picture sets; a
// thread that has done its set is joined and goes with the board, so no
// ended thread keeps its record and its stack from board to board.  Each
// board is left once its threads' work has ended, however long that takes.
TEST_F(HostedBoardsHeap, EndedLoadingThreadsGoWithTheirBoard) {
  const LoadingThreadEnds ends;
  ASSERT_NO_FATAL_FAILURE(Start());
  std::vector<size_t> threads;
  for (int board = 0; board < 2 * kRounds; ++board) {
    ASSERT_NO_FATAL_FAILURE(PlayBoard(1, board % kRounds + 1, kStepMs)) << "board " << board + 1;
    ASSERT_TRUE(LoadingThreadEnds::WaitForAll()) << "a loading thread of board " << board + 1 << " hangs";
    ASSERT_NO_FATAL_FAILURE(LeaveBoard(kHostUserAbort, kStepMs)) << "board " << board + 1;
    RunUntil([] { return false; }, kSettleFrames, kStepMs);
    threads.push_back(Script()->GetLoadingThreadCount());
  }
  for (int board = 1; board < 2 * kRounds; ++board)
    EXPECT_EQ(threads[size_t(board)], threads[0]) << "board " << board + 1;
}

}  // namespace

#endif  // KX_SAMPLE_GAME_DIR
