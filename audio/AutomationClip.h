// cAutomationClip: turns a position on a timeline, or an event argument,
// into a parameter value.  A sound's automation plays it with the sound and
// reads its value at the track position; a loop box reads it once per block
// as a controller of its resource player ("Mixer" clips).  It is a sound of
// the tree (so the automation code reaches it as one) without any play
// behaviour of the tree: IsPlaying is always false.  All calls run under
// the engine lock.
#pragma once

#include <cstdint>
#include <map>

#include "audio/Sound.h"
#include "audio/WaveMixer.h"

namespace Whorl {

class cAutomationClip : public cSound, public WhorlMix::cIWaveSource, public WhorlMix::cIMixNotify {
public:
    using tPoints = std::map<uint32_t, float>;

    // cPatchHolder.
    int32_t HandleParameterChange(uint32_t key, const tVariant& value, bool propagate) override;
    void OnEndSetPatch() override { m_settingPatch = false; }

    // cISound.
    int32_t SetPendingPlayPosition(uint32_t position) override;
    int32_t GetPendingPlayPosition(uint32_t* position) override { return 3; }
    int32_t Play(int64_t time) override;
    int32_t StopNow() override { return 3; }
    int32_t Stop(int64_t time) override;
    int32_t CancelPendingPlay() override;
    int32_t Kill() override;
    bool IsPlaying() override { return false; }
    int32_t GetChannelLevel(int32_t channel, float* level, bool reset) override { return 3; }
    int32_t SetParameter(uint32_t key, float value, bool propagate) override { return 3; }
    int32_t ApplyInheritedParameters() override { return 3; }
    int32_t PushParametersDown() override { return 3; }
    // cSound: the position is the clip position.
    int32_t SetPosition(uint32_t position) override { return SetClipPosition(position); }
    int32_t GetCurrentPosition(uint32_t* position) override;

    // cIWaveSource: a static value per block.
    int32_t Prepare() override { return 0; }
    int32_t GetState() override { return WhorlMix::kStateStatic; }
    int32_t Mix(float*, uint32_t, uint32_t*, float, uint32_t) override { return 3; }
    // The value at the position (or of the event argument), then advances
    // the position by frames.
    int32_t GetValue(float* value, uint32_t frames) override;
    int32_t Skip(uint32_t frames) override;
    // cIMixNotify: no effect.
    int32_t OnMixNotify(int64_t time) override { return 0; }

    virtual int32_t SetPoints(const tPoints& points);
    virtual int32_t GetPoints(tPoints* points) const;
    virtual int32_t SetClipPosition(uint32_t position);
    virtual int32_t SetArgumentSet(cPropertySet* arguments);
    void ForgetPatchData(const std::set<const cPropertySet*>& sets) override;

    // The value of the points at a position (1.0 without points).
    float PointsValue(uint32_t position) const;

    bool IsSquared() const { return m_squared; }
    bool IsClipActive() const { return m_clipActive; }
    uint32_t ClipPosition() const { return m_position; }
    const cPropertySet* ParameterPatch() const { return m_parameterPatch; }

private:
    void Advance(uint32_t frames);

    bool m_squared = false;                     // "Volume" or a send level
    cPropertySet* m_parameterPatch = nullptr;   // first of "ParameterList", not owned
    float m_currentValue = 0.0f;
    float m_argumentValue = 0.0f;
    tPoints m_points;                           // "AutomationPoints"
    int64_t m_startTime = 0;  // 0 none, -1 now (at the next block)
    int64_t m_stopTime = 0;
    uint32_t m_pendingPosition = 0xFFFFFFFFu;
    bool m_clipActive = true;
    uint32_t m_position = 0;
};

}  // namespace Whorl
