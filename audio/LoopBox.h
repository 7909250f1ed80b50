// cLoopBox: the leaf of the sound tree that makes audio.  It owns the
// resource player of one sample resource (named by "ResourceName"; the
// resource patch gives its "Url"), hands it the start, end and loop frames,
// streams or preloads it, routes it into the bus of its insert bus and
// passes its mixing values and its "Mixer" automation clips to it.  All
// calls run under the engine lock.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>

#include "audio/MixSound.h"
#include "audio/Sound.h"

namespace Whorl {

class cLoopBox : public cSound {
public:
    cLoopBox();
    ~cLoopBox() override;

    // cISound.
    int32_t SetPendingPlayPosition(uint32_t position) override;
    int32_t Play(int64_t time) override;
    int32_t StopNow() override;
    int32_t Stop(int64_t time) override;
    int32_t CancelPendingPlay() override;
    int32_t Kill() override;
    bool IsPlaying() override;
    int32_t GetChannelLevel(int32_t channel, float* level, bool reset) override;
    int32_t ApplyInheritedParameters() override;

    // cSound.
    int32_t SetPosition(uint32_t position) override;
    int32_t GetCurrentPosition(uint32_t* position) override;
    int32_t ApplyMixParameter(uint32_t key) override;
    int32_t HandleOutputBusChange() override;
    int32_t SetUpAutomation() override;
    void ForgetLinked(cPatchHolder* gone) override;

    // The resource player's reader buffer: 0, or 2 without a player.  The
    // loop box's own fields stay as they are.
    virtual int32_t SetResourceStart(uint32_t frame);
    virtual int32_t SetResourceEnd(uint32_t frame);
    virtual int32_t SetResourceLoopStart(uint32_t frame);
    virtual int32_t SetResourceLoopEnd(uint32_t frame);
    virtual int32_t SetResourceLoopEnabled(bool looping);
    virtual int32_t GetResourceStart(uint32_t* frame);
    virtual int32_t GetResourceEnd(uint32_t* frame);
    virtual int32_t GetResourceLoopStart(uint32_t* frame);
    virtual int32_t GetResourceLoopEnd(uint32_t* frame);
    virtual int32_t GetResourceLoopEnabled(bool* looping);

    // cPatchHolder.
    int32_t HandleParameterChange(uint32_t key, const tVariant& value, bool propagate) override;
    bool IsSkippedKey(uint32_t key) override;
    void OnEndSetPatch() override;

    // State, for inspection.
    WhorlMix::cSound* Player() const { return m_player.get(); }
    uint32_t Resource() const { return m_resource; }
    bool IsPreparedByPlay() const { return m_preparedByPlay; }
    bool IsStream() const { return m_stream; }
    bool IsPreload() const { return m_preload; }
    uint32_t StartPosition() const { return m_start; }
    uint32_t EndPosition() const { return m_end; }
    const std::set<cSound*>& Clips() const { return m_clips; }

private:
    void CreatePlayer(uint32_t resourceHash);

    // One handler per key the loop box handles itself (see the table in
    // LoopBox.cpp); the value is the patch's, or the engine default when
    // empty.  Keys without a handler go to cSound.
    using tKeyHandler = void (cLoopBox::*)(const tVariant& value);
    static tKeyHandler HandlerOf(uint32_t key);
    void Ignore(const tVariant&) {}
    void ApplyStart(const tVariant& v);
    void ApplyEnd(const tVariant& v);
    void ApplyLoopStart(const tVariant& v);
    void ApplyLoopEnd(const tVariant& v);
    void ApplyLoopEnabled(const tVariant& v);
    void ApplyOffset(const tVariant& v);
    void ApplyStream(const tVariant& v);
    void ApplyPreload(const tVariant& v);
    void ApplyResourceName(const tVariant& v);
    void ApplySoundList(const tVariant& v);

    // What was last handed to the player's reader buffer (it keeps the
    // values without offering them back); the getters answer from here.
    struct tBufferValues {
        uint32_t start = 0;
        uint32_t end = 0xFFFFFFFFu;
        uint32_t loopStart = 0;
        uint32_t loopEnd = 0xFFFFFFFFu;
        bool looping = false;
    };
    void ApplyBufferValues();
    tBufferValues m_bufferValues;

    std::set<cSound*> m_clips;  // the "Mixer" automation clips, not owned
    // What each clip gave the player, taken back when the clip goes first.
    struct tClipParts {
        uint32_t key;
        WhorlMix::cIWaveSource* source;
        WhorlMix::cIMixNotify* notify;
    };
    std::map<const cPatchHolder*, tClipParts> m_clipParts;
    std::unique_ptr<WhorlMix::cSound> m_player;
    uint32_t m_resource = 0;
    bool m_preparedByPlay = false;
    bool m_stream = false;
    bool m_preload = false;
    bool m_loopEnabled = false;
    uint32_t m_offset = 0;
    uint32_t m_start = 0;
    uint32_t m_end = 0xFFFFFFFFu;
    uint32_t m_loopStart = 0;
    uint32_t m_loopEnd = 0xFFFFFFFFu;
};

// The preload size in bytes of a resource end frame (4 bytes per stereo
// 16-bit frame); 0, the whole resource, when the frame count does not fit.
uint32_t PreloadBytesOfFrames(uint32_t frames);

}  // namespace Whorl
