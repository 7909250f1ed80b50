// The save writer: jobs run off the caller's thread in the order handed
// in, Wait and the writer's deletion wait for every one (the last one still
// running included), the wait for every writer alive finds them all, and
// the process's end waits for them.
#include "framework/core/SaveWriter.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// A job that keeps the writer busy until the gate opens.
SaveWriter::Job Held(const std::shared_future<void>& gate) {
  return [gate] { gate.wait(); };
}

TEST(SaveWriter, JobsRunOffTheCallersThreadInTheOrderHandedIn) {
  SaveWriter writer;
  std::promise<void> open;
  writer.Post(Held(open.get_future().share()));
  constexpr int kJobs = 40;
  std::mutex mutex;
  std::vector<int> order;
  std::vector<std::thread::id> threads;
  for (int i = 0; i < kJobs; ++i) {
    writer.Post([&, i] {
      std::lock_guard<std::mutex> lock(mutex);
      order.push_back(i);
      threads.push_back(std::this_thread::get_id());
    });
  }
  EXPECT_FALSE(writer.IsIdle()) << "the queue waits behind the held job";
  {
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_TRUE(order.empty());
  }
  open.set_value();
  writer.Wait();
  EXPECT_TRUE(writer.IsIdle());
  ASSERT_EQ(order.size(), static_cast<size_t>(kJobs));
  for (int i = 0; i < kJobs; ++i) EXPECT_EQ(order[i], i);
  for (const std::thread::id& id : threads) EXPECT_NE(id, std::this_thread::get_id());
}

// Wait with nothing queued but one job still running (taken off the
// queue): it returns only once that job has finished, so the caller never
// writes the file the job is writing.  Then a job running with others
// behind it, and the first writer's jobs while a second writer is busy.
TEST(SaveWriter, WaitReturnsOnlyOnceTheJobStillRunningHasFinished) {
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    SaveWriter writer;
    std::promise<void> started;
    std::atomic<bool> finished{false};
    writer.Post([&] {
      started.set_value();
      std::this_thread::sleep_for(std::chrono::milliseconds(40));
      finished.store(true);
    });
    std::atomic<int> behind{0};
    for (int i = 0; i < round; ++i) writer.Post([&behind] { ++behind; });
    // The job is taken off the queue and running.
    started.get_future().wait();
    if (round == 0) {
      EXPECT_FALSE(writer.IsIdle()) << "a running job keeps the writer busy";
    }
    writer.Wait();
    EXPECT_TRUE(finished.load()) << "Wait returned while the job was still running";
    EXPECT_EQ(behind.load(), round);
    EXPECT_TRUE(writer.IsIdle());
  }
}

TEST(SaveWriter, DeletionAndTheWaitForAllWritersFinishWhatWasHandedIn) {
  constexpr auto kSlow = std::chrono::milliseconds(30);
  // Deleted with a slow job and one behind it still queued.
  std::atomic<bool> last{false};
  {
    SaveWriter writer;
    writer.Post([kSlow] { std::this_thread::sleep_for(kSlow); });
    writer.Post([&last] { last.store(true); });
  }
  EXPECT_TRUE(last.load()) << "the writer's deletion waits for its queue";

  // Two writers alive, each busy: the process's end waits for both.
  std::atomic<int> done{0};
  auto first = std::make_unique<SaveWriter>();
  auto second = std::make_unique<SaveWriter>();
  for (SaveWriter* writer : {first.get(), second.get()}) {
    writer->Post([kSlow] { std::this_thread::sleep_for(kSlow); });
    writer->Post([&done] { ++done; });
  }
  SaveWriter::WaitForAll();
  EXPECT_EQ(done.load(), 2);
  // A writer that went is no longer waited for (nor touched).
  first.reset();
  second->Post([&done] { ++done; });
  SaveWriter::WaitForAll();
  EXPECT_EQ(done.load(), 3);
}

// The process's normal end (exit) waits for the jobs still queued: a
// writer left alive in a child process that exits runs its slow job, which
// leaves a file.
TEST(SaveWriter, TheProcesssEndWaitsForTheJobsStillQueued) {
  const std::filesystem::path mark =
      std::filesystem::temp_directory_path() / ("kx-save-writer-end-" + std::to_string(::getpid()));
  std::filesystem::remove(mark);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::alarm(20);
    auto* writer = new SaveWriter;  // never deleted: the process ends with it
    writer->Post([] { std::this_thread::sleep_for(std::chrono::milliseconds(100)); });
    writer->Post([mark] { std::ofstream(mark) << "written"; });
    std::exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_TRUE(std::filesystem::exists(mark)) << "the job queued before the end ran";
  std::filesystem::remove(mark);
}

// A process forked from one whose writer is running has no writer thread:
// its jobs are written at once, and its end neither waits for the parent's
// queue nor for the thread.
TEST(SaveWriter, AForkedChildWritesItsJobsAtOnceAndEnds) {
  const std::filesystem::path mark =
      std::filesystem::temp_directory_path() / ("kx-save-writer-fork-" + std::to_string(::getpid()));
  std::filesystem::remove(mark);
  static SaveWriter* writer = new SaveWriter;  // alive in the parent and, copied, in the child
  // The parent's job stays queued at the fork, its thread waiting for the
  // hold to go.
  writer->Hold(true);
  bool parentsJobRan = false;
  writer->Post([&parentsJobRan] { parentsJobRan = true; });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the thread is waiting by then
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::alarm(10);
    bool ranAtOnce = false;
    writer->Post([&ranAtOnce, mark] {
      std::ofstream(mark) << "written";
      ranAtOnce = true;
    });
    delete writer;
    std::exit(ranAtOnce ? 0 : 3);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  writer->Hold(false);
  writer->Wait();
  EXPECT_TRUE(parentsJobRan);
  ASSERT_TRUE(WIFEXITED(status)) << "the child ended by its alarm: it waited for a thread it does not have";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the child's job was not written at once";
  EXPECT_TRUE(std::filesystem::exists(mark));
  std::filesystem::remove(mark);
}

}  // namespace
