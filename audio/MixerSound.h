// The mixer family of sounds: cMixer plays its members together, with an
// optional mutual exclusion between them; cMixerChannel combines its
// patch's mixing values with the values it is given and takes part in its
// parent mixer's exclusion; cMutualExclusion has no behaviour of its own.
// All calls run under the engine lock.
#pragma once

#include <cstdint>

#include "audio/Sound.h"

namespace Whorl {

class cMixer : public cSound {
public:
    bool IsPlaying() override;
    int32_t SetParameter(uint32_t key, float value, bool propagate) override;
    int32_t ClearParameter(uint32_t key, bool propagate) override;
    int32_t ApplyInheritedParameters() override;
    int32_t HandleParameterChange(uint32_t key, const tVariant& value, bool propagate) override;
    void ForgetLinked(cPatchHolder* gone) override;

    // Run by a mixer channel before it plays: with exclusion on, every
    // other member stops at time, unless channel was the last one started.
    int32_t MutualExclusionPlay(cSound* channel, int64_t time);

    bool IsMutualExclusionEnabled() const { return m_mutualExclusion; }
    cSound* LastStartedChannel() const { return m_lastStarted; }

private:
    bool m_mutualExclusion = false;   // "MutualExclusionEnabled"
    cSound* m_lastStarted = nullptr;  // not owned
};

class cMixerChannel : public cSound {
public:
    int32_t Play(int64_t time) override;
    int32_t UpdateEffectiveParameter(uint32_t key) override;

private:
    cString m_unused;  // kept empty
};

// A plain sound under its own player type.
class cMutualExclusion : public cSound {};

// Removes a key from a property set (no-op when absent).
void EraseProperty(cPropertySet& set, uint32_t key);

}  // namespace Whorl
