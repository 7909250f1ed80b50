#include "shell/Mutex.h"

namespace ts {

namespace {

// The one lock behind every ts::Mutex.  Never destroyed: threads that still
// log while the process exits must find it intact.
std::recursive_mutex& SharedLock() {
    static auto* lock = new std::recursive_mutex;
    return *lock;
}

}  // namespace

Mutex gShellMutex;

Mutex::~Mutex() { ReleaseAllHeldByCaller(); }

void Mutex::Create() {
    std::recursive_mutex* expected = nullptr;
    handle_.compare_exchange_strong(expected, &SharedLock(), std::memory_order_acq_rel);
}

void Mutex::Close() {
    ReleaseAllHeldByCaller();
    handle_.store(nullptr, std::memory_order_release);
}

void Mutex::Lock() {
    std::recursive_mutex* lock = handle_.load(std::memory_order_acquire);
    if (!lock) return;
    lock->lock();
    owner_.store(std::this_thread::get_id(), std::memory_order_relaxed);
    depth_.fetch_add(1, std::memory_order_release);
}

void Mutex::Unlock() {
    // Always the shared lock: levels taken before a Close by another thread
    // can still be given back.
    if (depth_.load(std::memory_order_acquire) == 0 ||
        owner_.load(std::memory_order_relaxed) != std::this_thread::get_id()) {
        return;
    }
    if (depth_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        owner_.store(std::thread::id(), std::memory_order_relaxed);
    }
    SharedLock().unlock();
}

void Mutex::ReleaseAllHeldByCaller() {
    while (IsLocked() && owner_.load(std::memory_order_relaxed) == std::this_thread::get_id()) {
        Unlock();
    }
}

}  // namespace ts
