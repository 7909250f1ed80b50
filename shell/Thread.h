// Base of the program's worker threads (the loading threads).  Derive, put
// the work in Run, Start it from the main thread and poll IsActive or
// IsRunning; Stop waits for the end.
//
// A derived class whose Run uses its own members must Stop in its own
// destructor: the base destructor waits too, but by then the derived part is
// gone.
#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace ts {

// A message for a worker thread: a code and two texts.
struct ThreadMessage {
    int code = 0;
    std::wstring text1;
    std::wstring text2;
};

class Thread {
public:
    Thread() = default;
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;
    // Waits for a thread that has not finished, then releases it.
    virtual ~Thread();

    virtual int GetResult() const { return result_.load(std::memory_order_acquire); }
    virtual bool IsRunning() const { return running_.load(std::memory_order_acquire); }
    virtual int GetStatus() const { return 0; }
    // The work, on the worker thread.  The base sets the result to 0.
    virtual int Run();
    virtual int HandleMessage(ThreadMessage message) { return 0; }
    // Main thread: when started and not yet released, waits until Run has
    // returned and the thread has ended, releases it and sets the result to
    // -1.  Otherwise nothing.
    virtual void Stop();
    // Main thread: when not running, marks the object running and starts a
    // thread that runs ThreadMain on it.  Returns false when it was already
    // running or when no thread could be started; a failed start is logged
    // and leaves the object not running, so a poll of IsActive ends.
    virtual bool Start();
    virtual bool IsActive() const { return IsRunning(); }
    virtual void SetRunning(bool running) { running_.store(running, std::memory_order_release); }

protected:
    void SetResult(int result) { result_.store(result, std::memory_order_release); }

private:
    // Waits for the worker (if any) and releases it.
    void Join();

    std::atomic<int> result_{0};
    std::atomic<bool> running_{false};
    std::thread handle_;
};

// The body of every worker thread: SetRunning(true), Run, SetRunning(false).
void ThreadMain(Thread* thread);

// How Start launches the worker: returns the started thread or throws
// std::system_error, as the std::thread constructor does.  Replaceable so
// that tests and embedders can supply their own facility; pass null to go
// back to the default.
using ThreadLauncher = std::thread (*)(void (*entry)(Thread*), Thread* thread);
void SetThreadLauncher(ThreadLauncher launcher);

}  // namespace ts
