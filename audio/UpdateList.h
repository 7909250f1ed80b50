// cUpdateList: objects updated once per rendered block.  A change requested
// while a pass runs (also from inside an Update of that pass) takes effect
// after the pass; additions are applied before removals.
#pragma once

#include <atomic>
#include <mutex>
#include <vector>

#include "audio/AudioRenderer.h"

namespace Whorl {

class cUpdateList {
public:
    cUpdateList() = default;
    cUpdateList(const cUpdateList&) = delete;
    cUpdateList& operator=(const cUpdateList&) = delete;
    virtual ~cUpdateList() = default;

    int32_t Add(cIUpdate* object);
    // Removes every occurrence.
    int32_t Remove(cIUpdate* object);
    // One pass: Update of every entry in list order.
    int32_t Run();
    void Clear();
    bool Contains(const cIUpdate* object) const;

private:
    bool TryAcquire() { return m_busy.exchange(1, std::memory_order_acquire) == 0; }
    void Release() { m_busy.store(0, std::memory_order_release); }
    void ApplyPending();

    std::vector<cIUpdate*> m_entries;  // not owned, insertion order
    std::vector<cIUpdate*> m_pendingAdditions;
    std::vector<cIUpdate*> m_pendingRemovals;
    std::atomic<int> m_busy{0};  // 1 while a pass or a change owns the entries
    // Set (under the mutex) when a change waits: a pass with nothing
    // waiting takes no lock.
    std::atomic<bool> m_hasPending{false};
    mutable std::mutex m_pendingMutex;  // guards the two pending lists
};

}  // namespace Whorl
