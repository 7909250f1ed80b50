// cUpdateList: objects updated once per rendered block.  A change requested
// while a pass runs (also from inside an Update of that pass) takes effect
// after the pass, in the order the changes were asked for: an object added
// and then removed ends up removed, one removed and then added again (a sound
// stopped and restarted within the pass, a pause then an unpause during a
// tick) stays listed.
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
    void Queue(cIUpdate* object, bool add);

    std::vector<cIUpdate*> m_entries;  // not owned, insertion order
    struct tPendingChange {
        cIUpdate* object;
        bool add;  // else remove every occurrence
    };
    std::vector<tPendingChange> m_pending;  // in the order asked for
    std::atomic<int> m_busy{0};  // 1 while a pass or a change owns the entries
    // Set (under the mutex) when a change waits: a pass with nothing
    // waiting takes no lock.
    std::atomic<bool> m_hasPending{false};
    mutable std::mutex m_pendingMutex;  // guards the pending changes
};

}  // namespace Whorl
