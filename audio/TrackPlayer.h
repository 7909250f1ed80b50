// cTrackPlayer: a track of an arrangement.  Its members are the sounds of
// its clips ("SoundList"); one clip entry per clip places that sound on the
// track's timeline.  While it plays, the track advances its position every
// block (looping a section when asked, jumping to a pending play position
// when a play request comes due), lets every entry schedule its sound and
// applies its automation at the position.  All calls run under the engine
// lock.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "audio/ClipEntry.h"
#include "audio/MixerSound.h"

namespace Whorl {

class cBus;

class cTrackPlayer : public cMixer {
public:
    cTrackPlayer() = default;
    ~cTrackPlayer() override;

    // cPatchHolder.
    int32_t HandleParameterChange(uint32_t key, const tVariant& value, bool propagate) override;

    // cISound.
    int32_t SetPendingPlayPosition(uint32_t position) override;
    int32_t Play(int64_t time) override;
    int32_t Stop(int64_t time) override;
    int32_t Kill() override;
    int32_t GetChannelLevel(int32_t channel, float* level, bool reset) override;
    int32_t SetParameter(uint32_t key, float value, bool propagate) override;
    int32_t ApplyInheritedParameters() override;
    int32_t PushParametersDown() override;
    // cIUpdate: the per-block step.
    int32_t Update() override;
    // cSound.
    int32_t SetPosition(uint32_t position) override;
    int32_t GetCurrentPosition(uint32_t* position) override;
    int32_t ClearParameter(uint32_t key, bool propagate) override;
    int32_t SetUpEffectsChain(const tEffectMap& effects) override;
    void ForgetLinked(cPatchHolder* gone) override;

    // Rebuilds the clip entries from "SoundList" (after the members).
    int32_t UpdateOrderedList();
    // The arrangement's timeline, for the track and every entry.
    void SetTimeline(uint32_t start, uint32_t end, uint32_t loopStart, uint32_t loopEnd, bool loopEnabled);

    const std::vector<std::unique_ptr<cClipEntry>>& Entries() const { return m_entries; }
    uint32_t Position() const { return m_position; }
    uint32_t PendingPlayPosition() const { return m_pendingPosition; }
    cBus* InsertBus() const { return m_insertBus; }

private:
    void ForEachEntry(void (cClipEntry::*set)(uint32_t), uint32_t value);

    std::vector<std::unique_ptr<cClipEntry>> m_entries;
    int64_t m_trackPlayTime = -1;
    int64_t m_stopTime = 0;   // 0: none
    int64_t m_playStart = 0;  // the global mix time when it started to play
    uint32_t m_pendingPosition = cClipEntry::kNoPosition;
    uint32_t m_position = 0;
    uint32_t m_timeLineStart = 0;
    uint32_t m_timeLineEnd = cClipEntry::kNoPosition;
    uint32_t m_loopStart = 0;
    uint32_t m_loopEnd = cClipEntry::kNoPosition;
    bool m_loopEnabled = false;
    cBus* m_insertBus = nullptr;  // not owned
    int64_t m_updateTime = 0;     // the global mix time of the last update
};

}  // namespace Whorl
