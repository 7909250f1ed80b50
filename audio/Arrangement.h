// cArrangement: a mixer of tracks with one timeline (start, end and an
// optional loop) that it hands to every track, the clip that plays it now,
// a fade of its volume (in from silence or out to a stop) and its own
// argument set, which every member and everything below uses for the event
// arguments.  All calls run under the engine lock.
#pragma once

#include <cstdint>

#include "audio/MixerSound.h"
#include "audio/PropertySet.h"

namespace Whorl {

class cArrangement : public cMixer {
public:
    cArrangement();
    ~cArrangement() override;

    // cPatchHolder.
    int32_t HandleParameterChange(uint32_t key, const tVariant& value, bool propagate) override;
    void OnEndSetPatch() override;
    void ForgetPatchData(const std::set<const cPropertySet*>& sets) override;

    // cISound.
    int32_t Play(int64_t time) override;
    int32_t Stop(int64_t time) override;
    int32_t Kill() override;
    // cIUpdate: advances a fade; leaves the update list once silent.
    int32_t Update() override;
    // cSound.
    int32_t Fade(float durationMs, bool stopWhenDone, bool fadeOut, int64_t time) override;
    cPropertySet* GetArgumentSet() override { return &m_arguments; }
    int32_t UpdateEffectiveParameter(uint32_t key) override;

    double FadeLevel() const { return m_level; }
    double FadeRate() const { return m_rate; }
    const cPropertySet* CurrentClip() const { return m_currentClip; }
    uint32_t TimeLineStart() const { return m_timeLineStart; }
    uint32_t TimeLineEnd() const { return m_timeLineEnd; }
    uint32_t LoopStart() const { return m_loopStart; }
    uint32_t LoopEnd() const { return m_loopEnd; }
    bool IsLoopEnabled() const { return m_loopEnabled; }

private:
    // Hands the timeline to every track among the members.
    void PassTimelineToTracks();
    // Sets "Volume" again (its parameter value, 1.0 when none), so that the
    // fade level reaches the members.
    void ReapplyVolume();

    uint32_t m_timeLineStart = 0;
    uint32_t m_timeLineEnd = 0xFFFFFFFFu;
    uint32_t m_loopStart = 0;
    uint32_t m_loopEnd = 0xFFFFFFFFu;
    bool m_loopEnabled = false;
    const cPropertySet* m_currentClip = nullptr;  // the patch of the clip playing it, not owned
    double m_startLevel = 1.0;
    double m_level = 1.0;
    double m_squaredLevel = 1.0;
    double m_rate = 0.0;  // per frame; 0 at rest
    double m_target = 1.0;
    int64_t m_fadeStart = 0;
    bool m_stopWhenDone = false;
    cPropertySet m_arguments;
};

}  // namespace Whorl
