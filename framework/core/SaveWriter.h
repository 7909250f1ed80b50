// SaveWriter: the game's saved-game files written on a thread of their own,
// so that a frame that makes a save does not wait on the disk.
//
// A save is handed in as a job that holds everything it writes (taken when
// the save was made) and writes it the durable way the engine always does
// (temporary file, sync, rename, sync of the folder).  Jobs run one at a
// time in the order they were handed in, so the last save made is the one
// left on disk.  Wait returns once every job handed in is done; the
// writer's deletion waits the same way, and so does the process's normal
// end (exit, or a return from main) for every writer still alive, so a
// save made just before the process ends is on disk when it has ended.
// The thread starts with the writer; without one (none could be started)
// a job runs at once on the caller's.  A process forked from the one that
// made the writer has no such thread: there a job runs at once too, the
// jobs queued at the fork are the parent's to write, and the writer's
// deletion does not wait for the thread.
//
// Post and Wait: any thread (the settings files' copies are posted by the
// loading threads' reads too; both take the queue's lock).  Jobs: the
// writer's thread.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class SaveWriter {
 public:
  using Job = std::function<void()>;

  SaveWriter();
  ~SaveWriter();
  SaveWriter(const SaveWriter&) = delete;
  SaveWriter& operator=(const SaveWriter&) = delete;

  // Queues the job behind those handed in before it.
  void Post(Job job);
  // Returns once every job handed in so far has run.
  void Wait() const;
  // Whether no job is queued or running.
  bool IsIdle() const;
  // While held, the jobs handed in stay queued (not started): a test's way
  // to look at the game while a save is still to be written.  Deletion and
  // the process's end let go of the hold.
  void Hold(bool on);

  // Waits for every writer still alive (the process's end calls this).
  static void WaitForAll();

 private:
  void Run();
  // Whether the thread runs in this process (not so in a forked child).
  bool OwnThread() const;

  mutable std::mutex _mutex;
  std::condition_variable _wake;          // a job queued, the hold let go, or the end
  mutable std::condition_variable _done;  // the queue ran empty
  std::deque<Job> _jobs;
  bool _running = false;  // a job taken off the queue is still running
  bool _held = false;
  bool _stop = false;
  std::once_flag _exitHook;
  int _threadProcess = 0;  // the process that started the thread
  std::thread _thread;
};
