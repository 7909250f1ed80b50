// cEnvelope: ramps its child's volume up when it plays and down when it
// stops.  The level rises (attack) or falls (release) linearly in time,
// measured on the global mix time; the volume follows the square of the
// level.  Update runs once per rendered block while registered; everything
// runs under the engine lock.
#pragma once

#include <cstdint>

#include "audio/Sound.h"

namespace Whorl {

class cEnvelope : public cSound {
public:
    enum ePhase : int32_t { kIdle = 0, kAttack = 1, kSustain = 3, kRelease = 4 };

    cEnvelope();

    int32_t Play(int64_t time) override;
    int32_t StopNow() override;
    int32_t Stop(int64_t time) override;
    int32_t Kill() override;
    int32_t UpdateEffectiveParameter(uint32_t key) override;
    int32_t Update() override;
    int32_t HandleParameterChange(uint32_t key, const tVariant& value, bool propagate) override;

    // State, for inspection.
    int32_t Phase() const { return m_phase; }
    double Level() const { return m_level; }
    double Attack() const { return m_attack; }
    double Release() const { return m_release; }

private:
    void ApplyEnvelopeLevel();
    void FinishEnvelope();

    double m_attack = 1.0;   // ms
    double m_release = 1.0;  // ms
    uint64_t m_lastTime = 0;  // global mix time of the previous step
    uint32_t m_controlledKey;  // always "Volume"
    int32_t m_phase = kIdle;
    double m_level = 0.0;
    double m_rate = 0.0;  // level change per millisecond
};

}  // namespace Whorl
