/*
 * Launches a worker, tracks it and waits for its end. Start joins a finished run, marks the object
 * running and launches ThreadMain, which clears the mark once Run returns; the mark and the result
 * are atomics because both threads touch them.
 */
#include "shell/Thread.h"

#include <system_error>

#include "shell/DebugStream.h"

namespace ts {

namespace {

std::thread DefaultLauncher(void (*entry)(Thread*), Thread* thread) {
    return std::thread(entry, thread);
}

std::atomic<ThreadLauncher> gLauncher{&DefaultLauncher};

}  // namespace

void SetThreadLauncher(ThreadLauncher launcher) {
    gLauncher.store(launcher ? launcher : &DefaultLauncher, std::memory_order_release);
}

void ThreadMain(Thread* thread) {
    thread->SetRunning(true);
    // Run's return value is dropped; the result is what SetResult stored.
    thread->Run();
    thread->SetRunning(false);
}

Thread::~Thread() { Join(); }

int Thread::Run() {
    SetResult(0);
    return 0;
}

void Thread::Join() {
    if (!handle_.joinable()) return;
    if (handle_.get_id() == std::this_thread::get_id()) {
        // Called from the worker itself: it cannot wait for its own end.
        DebugStream() << L"A thread cannot wait for itself to finish; it is left to end on its own.";
        handle_.detach();
        return;
    }
    handle_.join();
}

void Thread::Stop() {
    if (!handle_.joinable()) return;
    Join();
    SetResult(-1);
}

bool Thread::Start() {
    if (IsRunning()) return false;
    // A finished earlier run is released before the next starts.
    Join();
    // Set before the launch: a poll right after Start must see it, and setting it afterwards could
    // overwrite the false of a worker already done.
    SetRunning(true);
    SetResult(0);
    try {
        handle_ = gLauncher.load(std::memory_order_acquire)(&ThreadMain, this);
    } catch (const std::system_error& error) {
        SetRunning(false);
        DebugStream() << L"A worker thread could not be started: " << error.what();
        return false;
    }
    return true;
}

}  // namespace ts
