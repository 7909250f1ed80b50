#include "audio/OutputTimer.h"

#include <system_error>

namespace Whorl {

cCallbackTimer::cCallbackTimer() {
    m_timer = dsound::CreateWaitableTimer(nullptr, 0, nullptr);
    m_cancel = dsound::CreateEvent(nullptr, 0, 0, nullptr);
    m_cancelled = dsound::CreateEvent(nullptr, 0, 0, nullptr);
}

cCallbackTimer::~cCallbackTimer() {
    Stop();
    dsound::CloseHandle(m_timer);
    dsound::CloseHandle(m_cancel);
    dsound::CloseHandle(m_cancelled);
}

int32_t cCallbackTimer::Setup(cIUpdate* callback, uint32_t periodMs, uint32_t secondValue) {
    m_callback = callback;
    m_periodMs = periodMs;
    m_secondValue = secondValue;
    return 0;
}

int32_t cCallbackTimer::Start() {
    cAutoCriticalSection lock(&m_section);
    if (m_thread.joinable() || !m_timer || !m_cancel || !m_cancelled) return 1;
    m_stop.store(false, std::memory_order_release);
    // A previous run may have ended on its stop flag and left these set.
    dsound::WaitForSingleObject(m_cancel, 0);
    dsound::WaitForSingleObject(m_cancelled, 0);
    try {
        m_thread = std::thread(&cCallbackTimer::Loop, this);
    } catch (const std::system_error&) {
        return 1;
    }
    // Raising the thread above normal priority needs privileges a desktop
    // user does not have here; the 186 ms of buffered output covers it.
    return 0;
}

int32_t cCallbackTimer::Stop() {
    if (m_timer) dsound::CancelWaitableTimer(m_timer);
    if (!m_thread.joinable()) return 0;
    m_stop.store(true, std::memory_order_release);
    dsound::SetEvent(m_cancel);
    if (m_thread.get_id() == std::this_thread::get_id()) {
        m_thread.detach();  // a callback stopping its own timer: the loop ends after it
        return 0;
    }
    {
        // Taking the section waits for a callback in progress; the loop
        // checks the stop flag before it calls again.
        cAutoCriticalSection lock(&m_section);
    }
    dsound::WaitForSingleObject(m_cancelled, 2000);
    m_thread.join();
    return 0;
}

void cCallbackTimer::Loop() {
    // A positive due time is absolute; one period after the epoch lies in
    // the past, so the first signal comes at once, then every period.
    dsound::LARGE_INTEGER due;
    due.QuadPart = static_cast<dsound::LONGLONG>(m_periodMs) * 10000;
    dsound::SetWaitableTimer(m_timer, &due, static_cast<dsound::LONG>(m_periodMs), nullptr, nullptr, 0);
    const dsound::HANDLE handles[2] = {m_cancel, m_timer};
    for (;;) {
        const dsound::DWORD r = dsound::WaitForMultipleObjects(2, handles, 0, 2 * m_periodMs);
        if (r == dsound::WAIT_OBJECT_0 || r == dsound::WAIT_FAILED || m_stop.load(std::memory_order_acquire)) break;
        // The timer or the time-out: one tick.
        cAutoCriticalSection lock(&m_section);
        if (m_stop.load(std::memory_order_acquire)) break;
        try {
            if (m_callback) m_callback->Update();
        } catch (...) {
            // A failing tick is dropped; the next one runs normally.
        }
    }
    dsound::SetEvent(m_cancelled);
}

}  // namespace Whorl
