// cEnvelope: attack and release of the child's volume.
#include "audio/Envelope.h"

#include "audio/EngineMessage.h"
#include "audio/Hash.h"
#include "audio/MixTime.h"
#include "audio/MixerSound.h"
#include "audio/PatchPropertyKeys.h"
#include "audio/WhorlSoundSystem.h"

namespace Whorl {

namespace {
const uint32_t kAttackKey = HashSymbolName("Attack");
const uint32_t kReleaseKey = HashSymbolName("Release");

// A release shorter than this stops the child at once.
constexpr double kShortestReleaseMs = 20.0;
}  // namespace

cEnvelope::cEnvelope() : m_controlledKey(kVolumeKey) {}

// The effective value is computed first, because the value sent to the child is read back from it.
void cEnvelope::ApplyEnvelopeLevel() {
    UpdateEffectiveParameter(m_controlledKey);
    ApplyMixParameter(m_controlledKey);
    if (m_child) m_child->SetParameter(m_controlledKey, EffectiveFloat(m_controlledKey, 1.0f), true);
}

// While enabled, the controlled value is the squared level times the envelope's own value: level
// 0.5 and volume 0.8 give 0.25 * 0.8 = 0.2. Other keys, and a disabled envelope, use cSound's
// calculation.
int32_t cEnvelope::UpdateEffectiveParameter(uint32_t key) {
    if (key != m_controlledKey || !m_enabled) return cSound::UpdateEffectiveParameter(key);
    const tVariant* own = m_parameterValues.Find(key);
    const double square = m_level * m_level;
    m_effectiveValues[key] = static_cast<float>(own ? square * NumericFloat(*own) : square);
    return 0;
}

int32_t cEnvelope::Play(int64_t time) {
    if (!m_enabled) return cSound::Play(time);
    if (!m_child) return 2;  // every envelope patch names its child
    // A second Play during the attack or sustain changes nothing. During a release it falls
    // through and starts a new attack from level 0.
    if (m_child->IsPlaying() && (m_phase == kAttack || m_phase == 2 || m_phase == kSustain)) return 0;
    m_phase = kAttack;
    m_level = 0.0;
    m_effectiveValues[m_controlledKey] = 0.0f;  // applied by the next update
    // Level per millisecond: an attack of 100 ms gives 0.01, and zero or less gives 1.0, which
    // also avoids the division by zero.
    m_rate = m_attack <= 0.0 ? 1.0 : 1.0 / m_attack;
    m_lastTime = GetGlobalMixTime();
    if (!m_registered) RegisterForUpdates();
    return cSound::Play(time);
}

int32_t cEnvelope::Update() {
    if (!m_enabled) return 0;
    if (!m_child || !m_child->IsPlaying()) {
        m_phase = kIdle;
        m_level = 1.0;
        return 0;
    }
    if (m_phase == kIdle) m_phase = kAttack;
    const uint64_t now = GetGlobalMixTime();
    // The unsigned 32-bit difference stays right when the low word wraps: from 0xFFFFFFF0 to
    // 0x100000010 it gives 0x20 frames.
    const uint32_t elapsed = static_cast<uint32_t>(now) - static_cast<uint32_t>(m_lastTime);
    m_lastTime = now;
    m_level += m_rate * elapsed / kFramesPerMs;
    if (m_phase == kAttack) {
        if (m_level >= 1.0) {
            m_level = 1.0;
            m_phase = kSustain;
            m_rate = 0.0;
        }
        ApplyEnvelopeLevel();
    } else if (m_phase == kRelease) {
        if (m_level <= 0.0) {
            FinishEnvelope();
        } else {
            ApplyEnvelopeLevel();
        }
    }
    return 0;
}

int32_t cEnvelope::Stop(int64_t time) {
    if (!m_enabled) return cSound::Stop(time);
    if (m_release < kShortestReleaseMs) {
        FinishEnvelope();
    } else {
        // The ramp starts from the current level, so a 200 ms release begun at level 0.5 reaches
        // zero after 100 ms. Update then finishes it.
        m_rate = -1.0 / m_release;
        m_phase = kRelease;  // the child plays on while the level falls
    }
    return 0;
}

int32_t cEnvelope::StopNow() { return m_enabled ? Stop(0) : cSound::StopNow(); }

// Kill comes first: it stops the child and puts the level back to 1.0, so the apply that follows
// leaves the child at its unfaded volume for a later start.
void cEnvelope::FinishEnvelope() {
    Kill();
    ApplyEnvelopeLevel();
    m_level = 1.0;
    m_effectiveValues[m_controlledKey] = 1.0f;
}

int32_t cEnvelope::Kill() {
    m_phase = kIdle;
    if (m_registered) UnregisterFromUpdates();
    cSound::Kill();
    m_level = 1.0;
    return 0;
}

int32_t cEnvelope::HandleParameterChange(uint32_t key, const tVariant& value, bool propagate) {
    if (key == kAttackKey || key == kReleaseKey) {
        // Only the stored time changes; a ramp already running keeps the rate that Play or Stop
        // computed for it.
        const tVariant v = WithEngineDefault(key, value);
        (key == kAttackKey ? m_attack : m_release) = NumericFloat(v);
        return 0;
    }
    // Any change of this key, on or off, settles a running ramp before cSound handles it: a
    // release ends at once, and an attack jumps to full level.
    if (key == kEnabledKey) {
        if (!IsPlaying()) {
            m_phase = kIdle;
        } else if (m_phase == kRelease) {
            FinishEnvelope();
        } else {
            m_phase = kSustain;
            m_level = 1.0;
            m_rate = 0.0;
        }
    }
    return cSound::HandleParameterChange(key, value, propagate);
}

}  // namespace Whorl
