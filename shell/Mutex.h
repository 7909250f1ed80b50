// The shell's lock.  Every ts::Mutex that has been created, and the log's
// gLogMutex, lock one and the same process-local recursive mutex: holding
// any of them excludes the users of all the others on other threads, while
// the holding thread may still take the others (it can log while it holds
// the resource manager's lock).  The lock is private to this process, so no
// other program can block the log or the resource store.
#pragma once

#include <atomic>
#include <mutex>
#include <thread>

namespace ts {

class Mutex {
public:
    Mutex() = default;
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;
    // Releases what the destroying thread still holds through this object.
    ~Mutex();

    // Attaches the object to the shared lock (nothing when already done).
    virtual void Create();
    // Releases what the calling thread holds through this object and
    // detaches it; Lock does nothing afterwards until the next Create.
    virtual void Close();
    // Blocks until the calling thread owns the lock; without Create it
    // returns at once (no exclusion).
    virtual void Lock();
    // Releases one Lock of the calling thread; nothing when the calling
    // thread holds no lock through this object.
    virtual void Unlock();

    bool IsCreated() const { return handle_.load(std::memory_order_acquire) != nullptr; }
    // True while some thread holds the lock through this object.
    bool IsLocked() const { return depth_.load(std::memory_order_acquire) > 0; }

private:
    void ReleaseAllHeldByCaller();

    std::atomic<std::recursive_mutex*> handle_{nullptr};
    // Owner and depth change only while the lock is held.
    std::atomic<std::thread::id> owner_{};
    std::atomic<int> depth_{0};
};

// The lock of the item leak detector, created (attached) by the detector.
extern Mutex gShellMutex;

}  // namespace ts
