// cISound: what can be played, stopped and given mixing values: every sound
// of the sound tree and the bus mixers of the mixing graph.  Times are sample
// frames of the global mix time (44100 per second); -1 means now.  Positions
// are sample frames into the material.  All calls run under the engine lock.
#pragma once

#include <cstdint>

namespace Whorl {

// A sample time of -1 means now.
constexpr int64_t kNow = -1;

class cISound {
public:
    virtual ~cISound() = default;
    virtual int32_t SetPendingPlayPosition(uint32_t position) = 0;
    virtual int32_t GetPendingPlayPosition(uint32_t* position) = 0;
    virtual int32_t Play(int64_t time) = 0;
    virtual int32_t StopNow() = 0;
    virtual int32_t Stop(int64_t time) = 0;
    virtual int32_t CancelPendingPlay() = 0;
    virtual int32_t Kill() = 0;
    virtual bool IsPlaying() = 0;
    virtual int32_t GetChannelLevel(int32_t channel, float* level, bool reset) = 0;
    virtual int32_t SetParameter(uint32_t key, float value, bool propagate) = 0;
    virtual int32_t ApplyInheritedParameters() = 0;
    virtual int32_t PushParametersDown() = 0;
};

}  // namespace Whorl
