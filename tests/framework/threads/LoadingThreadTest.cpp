// Threads and the loading thread: the started flag, job 3 over a test image
// registry with and without its extra section, and threads that are
// deleted or killed before they were ever started.
#include <gtest/gtest.h>

#include <chrono>

#include "framework/core/LoadingThread.h"
#include "tests/framework/support/AssetTestSupport.h"
#include "tests/support/ConfigFolder.h"

using assettest::TestImageRegistry;

namespace {

// Polls the running flag once a millisecond, with no limit of its own: a worker that never clears
// the flag hangs the test. A return means only that the flag is clear, so the worker may still be
// in its stop hook.
void WaitWhileRunning(Thread& t) {
  while (t.IsRunning()) SDL_Delay(1);
}

class LoadingThreadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Fills saved_ with the folder to go back to. The list and the registry below use relative
    // paths, so this has to come first.
    root_ = kxtest::EnterConfigFolder("loading", info->name(), saved_);
    assettest::WriteList(root_ / "cfg/images.cfg", "[main]\na=a.png\nb=b.png\n[extra]\nx=x.png\n");
    registry_ = std::make_unique<TestImageRegistry>(L"cfg/images.cfg", L"main", true);
  }
  void TearDown() override {
    // The registry goes while the test's folder is still the current one. The current folder
    // belongs to the whole process, so it is put back for the next test.
    registry_.reset();
    std::filesystem::current_path(saved_);
  }

  std::filesystem::path root_;
  std::filesystem::path saved_;
  std::unique_ptr<TestImageRegistry> registry_;
};

TEST_F(LoadingThreadTest, MadeWithStartFalseItWaitsForStartLoading) {
  LoadingThread t(nullptr, LoadingThread::kJobImageSection, false, L"main");
  EXPECT_TRUE(t.IsRunning());
  EXPECT_FALSE(t.WasStarted());
  // Three poll periods give the held worker several chances to look at its flag; a job that
  // ignored the flag would show up in the asset count.
  SDL_Delay(3 * LoadingThread::kPollMs);
  EXPECT_EQ(registry_->AssetCount(), 0u) << "nothing happens before StartLoading";
  EXPECT_TRUE(t.IsRunning());
  t.StartLoading();
  EXPECT_TRUE(t.WasStarted());
  WaitWhileRunning(t);
  EXPECT_EQ(t.GetReturnValue(), 1);
  EXPECT_EQ(registry_->AssetCount(), 2u);
}

TEST_F(LoadingThreadTest, ImageSectionJobLoadsTheExtraSectionOnlyWhenGiven) {
  struct Case {
    const wchar_t* extra;
    size_t assets;
  } cases[] = {{L"", 2}, {L"extra", 3}};
  for (const Case& c : cases) {
    // One registry serves both rounds, so it is emptied first: a and b give 2, and x from the
    // extra section makes 3.
    registry_->DeleteAll();
    LoadingThread t(nullptr, LoadingThread::kJobImageSection, true, L"main", c.extra);
    WaitWhileRunning(t);
    EXPECT_EQ(t.GetReturnValue(), 1);
    EXPECT_EQ(registry_->AssetCount(), c.assets) << "extra section \"" << c.extra << "\"";
    EXPECT_EQ(registry_->GetAsset(L"x") != nullptr, c.assets == 3);
  }
}

TEST_F(LoadingThreadTest, ImageSectionJobWithoutARegistryReportsZero) {
  // Must happen before the thread is made, since the job starts at once. TearDown's second reset
  // of the empty pointer does nothing.
  registry_.reset();
  LoadingThread t(nullptr, LoadingThread::kJobImageSection, true, L"main");
  WaitWhileRunning(t);
  EXPECT_EQ(t.GetReturnValue(), 0);
}

TEST_F(LoadingThreadTest, UnknownJobsReportZero) {
  for (int job : {0, 4, 99}) {
    LoadingThread t(nullptr, job, true);
    WaitWhileRunning(t);
    EXPECT_EQ(t.GetReturnValue(), 0) << "job " << job;
  }
}

// Deleting a thread that was never told to start must not wait for ever.
TEST_F(LoadingThreadTest, AnUnstartedThreadDeletedGivesUp) {
  // Taken outside the block so that the time spent in the thread's destructor is measured too.
  auto before = std::chrono::steady_clock::now();
  {
    LoadingThread t(nullptr, LoadingThread::kJobImageSection, false, L"main");
    EXPECT_TRUE(t.IsRunning());
  }
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5));
  EXPECT_EQ(registry_->AssetCount(), 0u) << "the job gave up without loading";
}

TEST_F(LoadingThreadTest, AnUnstartedThreadKilledGivesUpAndIsForgotten) {
  LoadingThread t(nullptr, LoadingThread::kJobImageSection, false, L"main");
  ASSERT_NE(t.GetThread(), nullptr);
  EXPECT_NE(t.GetThreadID(), 0u);
  t.Kill();
  EXPECT_FALSE(t.IsRunning());
  EXPECT_EQ(t.GetThread(), nullptr);
  EXPECT_EQ(t.GetThreadID(), 0u);
  // -1 sets a killed job apart from one that ran and reported 0 or 1.
  EXPECT_EQ(t.GetReturnValue(), -1);
  EXPECT_EQ(registry_->AssetCount(), 0u);
}

// The plain thread: the flags, the hooks and the end of the work.
class HookThread : public Thread {
 public:
  // Waits here and not in the base class: the worker still calls this class's overrides and reads
  // its atomics, which are gone once this destructor is done. A started worker needs release set
  // first, or this never returns.
  ~HookThread() override { WaitForEnd(); }
  using Thread::WaitForEnd;
  void OnStart() override { ++starts; }
  void OnStop() override { ++stops; }
  void OnPause() override { ++pauses; }
  void OnResume() override { ++resumes; }
  int OnExecute() override {
    while (!release.load()) SDL_Delay(1);
    SetReturnValue(42);
    return 42;
  }
  std::atomic<bool> release{false};
  std::atomic<int> starts{0}, stops{0}, pauses{0}, resumes{0};
};

TEST(ThreadTest, StartRunsTheWorkAndItsEndStopsTheThread) {
  HookThread t;
  EXPECT_FALSE(t.IsRunning());
  t.Start();
  t.Start();  // already running: nothing
  EXPECT_EQ(t.starts, 1);
  EXPECT_TRUE(t.IsRunning());
  t.Pause();
  EXPECT_TRUE(t.IsPaused());
  t.Resume();
  EXPECT_FALSE(t.IsPaused());
  EXPECT_EQ(t.pauses, 1);
  EXPECT_EQ(t.resumes, 1);
  t.release = true;
  WaitWhileRunning(t);
  t.WaitForEnd();  // the worker clears the flag before its stop hook runs
  EXPECT_EQ(t.GetReturnValue(), 42);
  EXPECT_EQ(t.stops, 1);
}

TEST(ThreadTest, ARestartWaitsForTheEarlierWorker) {
  HookThread t;
  t.release = true;
  t.Start();
  WaitWhileRunning(t);
  // The first worker may still be finishing here, since only its running flag is known to be
  // clear.
  t.Start();
  WaitWhileRunning(t);
  EXPECT_EQ(t.starts, 2);
  EXPECT_EQ(t.GetReturnValue(), 42);
}

SDL_Thread* NoThread(int (*)(void*), void*) { return nullptr; }

// A thread that could not be made is not running: waits for it end at once.
TEST(ThreadTest, AFailedStartLeavesTheThreadStopped) {
  Thread::SetCreator(&NoThread);
  {
    // release stays false, so if the failed start left the thread marked as running, the
    // destructor's wait would hang.
    HookThread t;
    t.Start();
    EXPECT_FALSE(t.IsRunning());
    EXPECT_EQ(t.GetThread(), nullptr);
    EXPECT_EQ(t.GetThreadID(), 0u);
    LoadingThread loading(nullptr, LoadingThread::kJobImageSection, true, L"main");
    EXPECT_FALSE(loading.IsRunning());
  }
  // The creator is shared by all threads. A null one brings back real thread creation, as the
  // start below shows.
  Thread::SetCreator(nullptr);
  HookThread t;
  t.release = true;
  t.Start();
  EXPECT_NE(t.GetThread(), nullptr);
  WaitWhileRunning(t);
}

}  // namespace
