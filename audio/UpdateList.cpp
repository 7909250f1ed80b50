/*
 * Updates a list of objects once per pass, with one busy flag owning the entries. A change that
 * finds the flag taken is queued instead of waiting, and the pass applies the queue before giving
 * the flag up. An Update can therefore add or remove objects, itself included, without blocking or
 * shifting the vector being walked.
 */
#include "audio/UpdateList.h"

#include <algorithm>
#include <thread>

namespace Whorl {

namespace {
void EraseAll(std::vector<cIUpdate*>& list, cIUpdate* object) {
    list.erase(std::remove(list.begin(), list.end(), object), list.end());
}
}  // namespace

void cUpdateList::Queue(cIUpdate* object, bool add) {
    std::lock_guard<std::mutex> lock(m_pendingMutex);
    m_pending.push_back(tPendingChange{object, add});
    m_hasPending.store(true, std::memory_order_release);
}

int32_t cUpdateList::Add(cIUpdate* object) {
    if (!TryAcquire()) {
        Queue(object, true);
        return 0;
    }
    m_entries.push_back(object);
    Release();
    return 0;
}

// A return of 0 may only mean queued: the object can still be updated in the current pass, so it
// must stay alive until that pass ends.
int32_t cUpdateList::Remove(cIUpdate* object) {
    if (!TryAcquire()) {
        Queue(object, false);
        return 0;
    }
    EraseAll(m_entries, object);
    Release();
    return 0;
}

void cUpdateList::ApplyPending() {
    if (!m_hasPending.load(std::memory_order_acquire)) return;
    std::lock_guard<std::mutex> lock(m_pendingMutex);
    // Queue sets the flag under the same mutex, so no change can slip in between this reset and
    // the clear below.
    m_hasPending.store(false, std::memory_order_relaxed);
    for (const tPendingChange& change : m_pending) {
        if (change.add)
            m_entries.push_back(change.object);
        else
            EraseAll(m_entries, change.object);
    }
    m_pending.clear();
}

int32_t cUpdateList::Run() {
    while (!TryAcquire()) std::this_thread::yield();
    // Index loop: the entries do not change during the pass (changes wait
    // in the pending lists), but an Update may read them.
    for (size_t i = 0; i < m_entries.size(); ++i) m_entries[i]->Update();
    // Runs with the busy flag still held, because it edits m_entries.
    ApplyPending();
    Release();
    return 0;
}

// Spins until the flag is free, so a call from inside an Update would never return.
void cUpdateList::Clear() {
    while (!TryAcquire()) std::this_thread::yield();
    m_entries.clear();
    {
        // A queued add left here would bring its object back after the next pass.
        std::lock_guard<std::mutex> lock(m_pendingMutex);
        m_pending.clear();
        m_hasPending.store(false, std::memory_order_relaxed);
    }
    Release();
}

bool cUpdateList::Contains(const cIUpdate* object) const {
    return std::find(m_entries.begin(), m_entries.end(), object) != m_entries.end();
}

}  // namespace Whorl
