#include "framework/core/SaveWriter.h"

#include <unistd.h>

#include <algorithm>
#include <new>
#include <cstdlib>
#include <exception>
#include <system_error>
#include <utility>
#include <vector>

namespace {

// The writers alive in the process, waited for at its end.  Made once and
// never freed, so the end of the process finds it whatever it destroys
// first.
struct LiveWriters {
  std::mutex mutex;
  std::vector<SaveWriter*> writers;
};

LiveWriters& Live() {
  static LiveWriters* live = new LiveWriters;
  return *live;
}

}  // namespace

SaveWriter::SaveWriter() {
  {
    LiveWriters& live = Live();
    std::lock_guard<std::mutex> lock(live.mutex);
    live.writers.push_back(this);
  }
  // Started now, so the frame of the first save does not start it.
  try {
    _threadProcess = static_cast<int>(::getpid());
    _thread = std::thread(&SaveWriter::Run, this);
  } catch (const std::system_error&) {
    // No thread: every save is written at once on the caller's.
  }
}

SaveWriter::~SaveWriter() {
  {
    LiveWriters& live = Live();
    std::lock_guard<std::mutex> lock(live.mutex);
    live.writers.erase(std::remove(live.writers.begin(), live.writers.end(), this), live.writers.end());
  }
  if (!OwnThread()) {
    // A forked child's copy of the thread's handle names no thread of this
    // process: it is let go unjoined (never destroyed, which would end the
    // process).  The lock and the conditions are copies of the parent's as
    // that thread left them (held, or waited on: destroying a condition
    // waits for its waiters), so fresh ones take their place first.
    if (_thread.joinable()) {
      // Kept where a static names it: never destroyed, and never taken
      // for a leak by a leak checker at the child's exit.
      static std::vector<std::thread>* const letGo = new std::vector<std::thread>;
      letGo->push_back(std::move(_thread));
    }
    new (&_mutex) std::mutex;
    new (&_wake) std::condition_variable;
    new (&_done) std::condition_variable;
    return;
  }
  Hold(false);
  Wait();
  {
    std::lock_guard<std::mutex> lock(_mutex);
    _stop = true;
  }
  _wake.notify_all();
  if (_thread.joinable()) _thread.join();
}

bool SaveWriter::OwnThread() const {
  return _thread.joinable() && _threadProcess == static_cast<int>(::getpid());
}

void SaveWriter::Post(Job job) {
  if (!job) return;
  if (!OwnThread()) {
    job();
    return;
  }
  // The process's end waits for this writer before it destroys what the
  // jobs use: exit runs its handlers in the reverse order of their
  // registration (objects' destructors included), so the hook is
  // registered when the first save is handed in, after what the game set
  // up before it.
  std::call_once(_exitHook, [] { std::atexit(&SaveWriter::WaitForAll); });
  {
    std::lock_guard<std::mutex> lock(_mutex);
    _jobs.push_back(std::move(job));
  }
  _wake.notify_one();
}

void SaveWriter::Hold(bool on) {
  if (!OwnThread()) return;
  {
    std::lock_guard<std::mutex> lock(_mutex);
    _held = on;
  }
  _wake.notify_all();
}

void SaveWriter::Wait() const {
  // In a forked child nothing of this process runs the queue.
  if (!OwnThread()) return;
  std::unique_lock<std::mutex> lock(_mutex);
  _done.wait(lock, [this] { return _jobs.empty() && !_running; });
}

bool SaveWriter::IsIdle() const {
  if (!OwnThread()) return true;
  std::lock_guard<std::mutex> lock(_mutex);
  return _jobs.empty() && !_running;
}

void SaveWriter::WaitForAll() {
  LiveWriters& live = Live();
  std::lock_guard<std::mutex> lock(live.mutex);
  for (SaveWriter* writer : live.writers) {
    writer->Hold(false);
    writer->Wait();
  }
}

void SaveWriter::Run() {
  std::unique_lock<std::mutex> lock(_mutex);
  for (;;) {
    _wake.wait(lock, [this] { return _stop || (!_held && !_jobs.empty()); });
    if (_jobs.empty()) return;  // stopped, with nothing left to write
    Job job = std::move(_jobs.front());
    _jobs.pop_front();
    _running = true;
    lock.unlock();
    try {
      job();
    } catch (const std::exception&) {
      // That save is lost (the file it replaces stays whole); the saves
      // behind it are still written.
    }
    lock.lock();
    _running = false;
    if (_jobs.empty()) _done.notify_all();
  }
}
