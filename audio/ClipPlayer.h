// cClipPlayer: an arrangement clip, the playable handle that starts an
// arrangement (its "ResourceName") on a window of its timeline.  With
// "SourceModeSyncEnabled" a start from an event goes through the sync
// system; otherwise the clip hands its window to the arrangement and plays
// it.  All calls run under the engine lock.
#pragma once

#include <cstdint>

#include "audio/Sound.h"

namespace Whorl {

class cClipPlayer : public cSound {
public:
    cClipPlayer();

    // cPatchHolder.
    void OnBeginSetPatch(cPropertySet* patch) override;
    int32_t HandleParameterChange(uint32_t key, const tVariant& value, bool propagate) override;

    // cISound: the arrangement's.
    int32_t Play(int64_t time) override;
    int32_t Stop(int64_t time) override;
    bool IsPlaying() override;
    // cSound.
    int32_t Fade(float durationMs, bool stopWhenDone, bool fadeOut, int64_t time) override;
    int32_t GetCurrentPosition(uint32_t* position) override;
    int32_t ApplyMixParameter(uint32_t key) override { return 0; }
    void ForgetLinked(cPatchHolder* gone) override;
    void ForgetPatchData(const std::set<const cPropertySet*>& sets) override;

    cSound* Resource() const { return m_resource; }
    cPropertySet* ResourcePatch() const { return m_resourcePatch; }

private:
    cSound* m_resource = nullptr;             // not owned
    cPropertySet* m_resourcePatch = nullptr;  // not owned
    // The timeline keys as set on the clip: kept, not used when playing.
    uint32_t m_timeLineStart = 0;
    uint32_t m_timeLineEnd = 0xFFFFFFFFu;
    bool m_loopEnabled = false;
    uint32_t m_loopStart = 0;
    uint32_t m_loopEnd = 0xFFFFFFFFu;
};

}  // namespace Whorl
