// cRepeater: repetitions at intervals on the millisecond clock.
#include "audio/Repeater.h"

#include <atomic>
#include <cstdlib>

#include "audio/Hash.h"
#include "audio/Lock.h"
#include "audio/Random.h"
#include "audio/WhorlSoundSystem.h"
#include "platform/dsound/TimeGetTime.h"

namespace Whorl {

namespace {
// The keys are hashed once when the program loads, so HandleParameterChange only compares
// integers.
const uint32_t kIntervalMinKey = HashSymbolName("IntervalMin");
const uint32_t kIntervalMaxKey = HashSymbolName("IntervalMax");
const uint32_t kRepeatsMinKey = HashSymbolName("RepeatsMin");
const uint32_t kRepeatsMaxKey = HashSymbolName("RepeatsMax");
const uint32_t kImmediateKey = HashSymbolName("Immediate");
const uint32_t kInfiniteKey = HashSymbolName("Infinite");
const uint32_t kRandomRepeatsKey = HashSymbolName("RandomRepeats");
const uint32_t kRandomIntervalKey = HashSymbolName("RandomInterval");

uint32_t PlatformClock() { return static_cast<uint32_t>(dsound::timeGetTime()); }

// Read on the output thread, set by tests before rendering.
std::atomic<cRepeater::tClock> g_clock{&PlatformClock};

// The acquire load pairs with the release store in SetClock, so the output thread sees a newly
// installed clock complete.
uint32_t Now() { return g_clock.load(std::memory_order_acquire)(); }

// An integer property: integers as they are, floats truncated.
int32_t IntegerValue(const tVariant& value) {
    // The cast drops the fraction toward zero: 2.9 gives 2.
    if (value.Kind() == kVariantFloat) return static_cast<int32_t>(value.AsFloat());
    if (value.Kind() == kVariantBool) return value.AsBool() ? 1 : 0;
    return value.AsInt();
}
}  // namespace

void cRepeater::SetClock(tClock clock) { g_clock.store(clock ? clock : &PlatformClock, std::memory_order_release); }

int32_t cRepeater::HandleParameterChange(uint32_t key, const tVariant& value, bool propagate) {
    const bool mine = key == kIntervalMinKey || key == kIntervalMaxKey || key == kRepeatsMinKey ||
                      key == kRepeatsMaxKey || key == kImmediateKey || key == kInfiniteKey ||
                      key == kRandomRepeatsKey || key == kRandomIntervalKey;
    if (!mine) return cSound::HandleParameterChange(key, value, propagate);
    const tVariant v = WithEngineDefault(key, value);
    if (key == kIntervalMinKey) {
        m_intervalMin = static_cast<uint32_t>(IntegerValue(v));
        // A minimum raised past the maximum pulls the maximum along: with the maximum at 1000, a
        // minimum of 1500 makes both 1500, and PickInterval then has no random part to add.
        if (m_intervalMax < m_intervalMin) m_intervalMax = m_intervalMin;
    } else if (key == kIntervalMaxKey) {
        m_intervalMax = static_cast<uint32_t>(IntegerValue(v));
    } else if (key == kRepeatsMinKey) {
        m_repeatsMin = IntegerValue(v);
    } else if (key == kRepeatsMaxKey) {
        m_repeatsMax = IntegerValue(v);
    } else if (key == kImmediateKey) {
        m_immediate = v.AsBool();
    } else if (key == kInfiniteKey) {
        m_infinite = v.AsBool();
    } else if (key == kRandomRepeatsKey) {
        m_randomRepeats = v.AsBool();
    } else {
        m_randomInterval = v.AsBool();
    }
    return 0;
}

// Restarts the countdown from the present moment. The random part excludes the maximum: 200 and
// 500 give 200 plus 0 to 299, so 200 to 499 ms. Equal bounds skip the draw, which would otherwise
// divide by zero.
void cRepeater::PickInterval() {
    m_lastTick = Now();
    m_intervalLeft = m_intervalMin;
    if (m_randomInterval && m_intervalMax != m_intervalMin) m_intervalLeft += Random32() % (m_intervalMax - m_intervalMin);
}

int32_t cRepeater::Play(int64_t time) {
    // A disabled repeater only passes the play down; it neither registers nor counts.
    if (!m_enabled) return cSound::Play(time);
    if (!m_child) return 2;  // every repeater patch names its child
    m_repeatsLeft = m_repeatsMin;
    // Widened to 64 bits because the difference of two int32_t values can overflow. As with the
    // interval, the upper bound is left out: 2 and 5 give d = 3, so 2, 3 or 4 repeats.
    const int64_t d = std::llabs(static_cast<int64_t>(m_repeatsMax) - static_cast<int64_t>(m_repeatsMin));
    if (m_randomRepeats && d > 0)
        m_repeatsLeft = static_cast<int32_t>(m_repeatsMin + static_cast<int64_t>(Random32() % static_cast<uint64_t>(d)));
    // With m_immediate set, the first start waits one full interval, since PickInterval loads the
    // countdown.
    if (m_immediate) {
        PickInterval();
    } else {
        // No clock reading is needed here: an unsigned elapsed time is never below 0, so Update
        // finds the repetition due whatever m_lastTick holds.
        m_intervalLeft = 0;  // the first repetition comes at the next update
    }
    // A second Play while still registered restarts the counts without adding this sound to the
    // update list again.
    if (!m_registered) RegisterForUpdates();
    m_active = true;
    return 0;
}

int32_t cRepeater::Update() {
    const uint32_t now = Now();
    // Unsigned subtraction stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 is 32 ms.
    const uint32_t elapsed = now - m_lastTick;
    m_lastTick = now;
    if (!m_active) return 0;
    // The last repetition is allowed to finish: the repeater stays active until the child falls
    // silent, and only then stops itself.
    if (m_repeatsLeft == 0) {
        if (m_child && m_child->IsPlaying()) return 0;
        Stop(0);
        return 0;
    }
    if (elapsed < m_intervalLeft) {
        m_intervalLeft -= elapsed;
        return 0;
    }
    cAutoCriticalSection lock(&EngineLock());
    if (!m_infinite) --m_repeatsLeft;
    if (m_child && !m_child->IsPlaying()) m_child->Play(kNow);
    // Lateness is not carried over. With an interval of 100 ms, a repetition started at 130 puts
    // the next one at 230, not 200, and one update starts at most one repetition.
    PickInterval();
    return 0;
}

// The child gets the requested time, but the repeater itself leaves the update list and turns
// inactive at once, so no further repetition starts.
int32_t cRepeater::Stop(int64_t time) {
    if (m_registered) UnregisterFromUpdates();
    if (m_child) m_child->Stop(time);
    m_active = false;
    return 0;
}

int32_t cRepeater::StopNow() { return Stop(0); }

int32_t cRepeater::Kill() { return Stop(0); }

// Stays true in the silent gaps between repetitions, because m_active holds from Play to Stop.
bool cRepeater::IsPlaying() {
    if (m_active) return true;
    return m_child ? m_child->IsPlaying() : false;
}

}  // namespace Whorl
