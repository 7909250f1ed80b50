// cCriticalSection: the engine's re-entrant lock, and its scoped holder.
#pragma once

#include <mutex>

namespace Whorl {

class cCriticalSection {
public:
    cCriticalSection() = default;
    cCriticalSection(const cCriticalSection&) = delete;
    cCriticalSection& operator=(const cCriticalSection&) = delete;
    virtual ~cCriticalSection() = default;
    int Enter() {
        m_mutex.lock();
        return 0;
    }
    int Leave() {
        m_mutex.unlock();
        return 0;
    }

private:
    std::recursive_mutex m_mutex;
};

class cAutoCriticalSection {
public:
    explicit cAutoCriticalSection(cCriticalSection* section) : m_section(section) { m_section->Enter(); }
    cAutoCriticalSection(const cAutoCriticalSection&) = delete;
    cAutoCriticalSection& operator=(const cAutoCriticalSection&) = delete;
    virtual ~cAutoCriticalSection() { m_section->Leave(); }

private:
    cCriticalSection* m_section;
};

// The engine lock: serialises every change of the sound graph.
cCriticalSection& EngineLock();

}  // namespace Whorl
