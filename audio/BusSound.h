// cBus: the sound that owns one bus mixer of the mixing graph and routes it:
// into the bus named by its insert bus (by default the master bus mixer),
// or, as an effects return bus, into the bus whose "SoundList" names it.
// Its mixing values go to the bus mixer.  All calls run under the engine
// lock.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "audio/BusMixer.h"
#include "audio/Sound.h"

namespace Whorl {

class cBus : public cSound {
public:
    cBus();
    ~cBus() override;

    // cISound: the same operation on the bus mixer.
    int32_t Play(int64_t time) override;
    int32_t StopNow() override;
    int32_t Stop(int64_t time) override;
    int32_t Kill() override;
    bool IsPlaying() override { return true; }
    int32_t GetChannelLevel(int32_t channel, float* level, bool reset) override;
    int32_t ApplyInheritedParameters() override { return 3; }

    int32_t HandleParameterChange(uint32_t key, const tVariant& value, bool propagate) override;
    int32_t ApplyMixParameter(uint32_t key) override;
    int32_t HandleOutputBusChange() override;
    int32_t SetUpEffectsChain(const tEffectMap& effects) override;
    void ForgetLinked(cPatchHolder* gone) override;

    // Makes the named bus's mixer this bus mixer's output and starts it (an
    // effects return bus only takes its return number).  Returns 0.
    int32_t ConnectToBus(uint32_t busHash);

    WhorlMix::cBusMixer* Mixer() const { return m_mixer.get(); }
    int32_t EffectsReturnNumber() const { return m_effectsReturnNumber; }

private:
    void ReadReturnList(const tVariant& value);

    std::unique_ptr<WhorlMix::cBusMixer> m_mixer;
    // The effect programs whose plug-ins are in the chain (each linked).
    std::multimap<const cPatchHolder*, cVstPlugin*> m_effectPrograms;
    int32_t m_effectsReturnNumber = -1;  // -1: not an effects return bus
};

}  // namespace Whorl
