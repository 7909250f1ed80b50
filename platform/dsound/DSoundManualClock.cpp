/*
 * Replaces the audio callback with output pulled by hand. Manual devices enter a registry when
 * created and leave it when destroyed; AdvanceManualClock renders each of them and sums the
 * results. The registry's mutex is held throughout, so a device being destroyed on another thread
 * waits in UnregisterManualDevice until the advance is over. The mode flag and the cursor read
 * count are atomics outside that mutex.
 */
#include "platform/dsound/DSoundManualClock.h"

#include "platform/dsound/DSoundDevice.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

namespace dsound {

namespace {

std::atomic<bool> g_manual{false};
std::atomic<std::uint64_t> g_cursorReads{0};

struct Registry {
    std::mutex mutex;
    std::vector<DSoundDevice*> devices;
};

// Built on first use, which C++ makes thread-safe.
Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

} // namespace

void SetManualClock(bool on)
{
    g_manual.store(on, std::memory_order_release);
}

bool IsManualClock()
{
    return g_manual.load(std::memory_order_acquire);
}

void AdvanceManualClock(std::uint8_t* out, std::size_t bytes)
{
    // Render writes its output over `out`; with several devices their
    // outputs are summed as the output hardware would.
    constexpr std::size_t kChunk = 4096;
    std::uint8_t block[kChunk];
    Registry& r = TheRegistry();
    // Taken before the device and buffer mutexes that Render goes on to lock; taking them in the
    // opposite order elsewhere could deadlock.
    std::lock_guard lock(r.mutex);
    if (out)
        std::memset(out, 0, bytes);
    for (std::size_t done = 0; done < bytes;) {
        const std::size_t n = std::min(kChunk, bytes - done);
        // Whole frames only: a partial frame at the very end stays silent.
        const std::size_t whole = n - n % kOutputFrameBytes;
        // For 4098 bytes the first pass plays 4096 and the second finds 2, less than a frame;
        // without the break `done` would stop growing.
        if (whole == 0)
            break;
        for (DSoundDevice* d : r.devices) {
            d->Render(block, whole);
            if (!out)
                continue;
            for (std::size_t i = 0; i + 1 < whole; i += 2) {
                std::int16_t a, b;
                std::memcpy(&a, out + done + i, 2);
                std::memcpy(&b, block + i, 2);
                // The sum is formed in int, so clamping comes before narrowing to 16 bits.
                const int sum = std::clamp(a + b, -32768, 32767);
                const auto s = static_cast<std::int16_t>(sum);
                std::memcpy(out + done + i, &s, 2);
            }
        }
        done += whole;
    }
}

std::uint64_t ManualCursorReads()
{
    return g_cursorReads.load(std::memory_order_acquire);
}

void NoteManualCursorRead()
{
    g_cursorReads.fetch_add(1, std::memory_order_acq_rel);
}

// Stores a bare pointer, so registration does not keep the device alive.
void RegisterManualDevice(DSoundDevice* device)
{
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    r.devices.push_back(device);
}

void UnregisterManualDevice(DSoundDevice* device)
{
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    r.devices.erase(std::remove(r.devices.begin(), r.devices.end(), device), r.devices.end());
}

} // namespace dsound
