// cBusMixer: a mixer of the graph that the sound tree can play, stop and
// give mixing values.  It adds into its output bus (by default the master
// bus mixer) while attached, starts and stops sample-exactly inside a block,
// applies volume, pan and mute from its static controllers, mixes its
// return buses and the sends that arrive at them.  Which of the two block
// paths a block takes is cBlockMixPlan's rule (BlockMixPlan.h).  Times are global mix
// time frames.  All calls run under the engine lock.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>

#include "audio/ISound.h"
#include "audio/ReaderBuffer.h"
#include "audio/WaveMixer.h"

namespace WhorlMix {

constexpr int kSendCount = 4;

class cBusMixer : public cWaveMixer, public Whorl::cISound {
public:
    cBusMixer(const tWaveFormat& format, bool master);
    ~cBusMixer() override;

    // cIWaveSource.
    int32_t Prepare() override;
    int32_t Mix(float* destination, uint32_t length, uint32_t* produced, float gain, uint32_t flags) override;

    virtual void OnStarted() {}
    virtual void OnStopped() {}
    // Mixes one block (or part of one) of length bytes at destination.
    virtual int32_t MixBlock(float* destination, uint32_t length, uint32_t* produced);
    // Adds this mixer's last block, times send level i, into buffer.
    virtual int32_t MixIntoSend(int index, float* buffer, uint32_t length);
    virtual int32_t Attach();
    virtual int32_t Detach();
    virtual bool IsAttached() const { return m_attached; }
    virtual int32_t SetReturnBus(int index, cBusMixer* bus);
    virtual int32_t ClearReturnBus(int index);
    virtual cBusMixer* GetReturnBus(int index) const;
    virtual int32_t AddSender(int index, cBusMixer* sender);
    virtual int32_t RemoveSender(int index, cBusMixer* sender);
    virtual int32_t ClearReturnBuses();
    virtual int32_t ConnectSend(int index);
    virtual int32_t DisconnectSend(int index);
    virtual int32_t DisconnectAllSends();
    virtual int32_t SetMute(bool muted);
    virtual int32_t SetVolume(float volume);
    virtual int32_t SetPan(float pan);
    virtual int32_t SetSendLevel(int index, float level);
    virtual int32_t SetOutputBus(cBusMixer* bus);
    virtual cBusMixer* GetOutputBus() const { return m_outputBus; }
    virtual int32_t SetReturnNumber(int32_t number);
    virtual cBusMixer* GetSendTarget(int index) const;
    // A further input of the key's controller mixer (made when absent).
    virtual int32_t AddController(uint32_t key, cIWaveSource* source);
    // Takes a source given by AddController back (compared, never called).
    int32_t RemoveController(uint32_t key, cIWaveSource* source);
    // A resource player detaches itself when its resource ends.
    virtual bool IsResourcePlayer() const { return false; }
    // The block's one active input writes the whole block (kMixReplace), so
    // the own buffer needs no clearing first (cBlockMixPlan).
    virtual bool OneInputWritesTheBlock() const { return false; }
    // The one-pass block (cBlockMixPlan) without the own buffer: the input
    // read, scaled by left and right, added into the destination (null:
    // muted) and measured into m_peaks at once.  False when the mixer
    // cannot: the block is then mixed through the own buffer.
    virtual bool MixOnePassInto(float* destination, uint32_t length, float left, float right, uint32_t* produced) {
        return false;
    }
    // A return bus or a sender adds into this mixer's block after scaling:
    // the block takes cBlockMixPlan's full path.
    bool HasReturnsOrSenders() const;
    // The end of a block of `got` bytes: what it produced, and a resource
    // that ended detaches.
    void FinishBlock(uint32_t got, uint32_t length, uint32_t* produced);

    // Whorl::cISound.
    int32_t SetPendingPlayPosition(uint32_t position) override { return 3; }
    int32_t GetPendingPlayPosition(uint32_t* position) override { return 3; }
    int32_t Play(int64_t time) override;
    int32_t StopNow() override { return Stop(0); }
    int32_t Stop(int64_t time) override;
    int32_t CancelPendingPlay() override;
    int32_t Kill() override;
    bool IsPlaying() override { return m_attached; }
    int32_t GetChannelLevel(int32_t channel, float* level, bool reset) override;
    int32_t SetParameter(uint32_t key, float value, bool propagate) override;
    int32_t ApplyInheritedParameters() override { return 0; }
    int32_t PushParametersDown() override { return 0; }

    // State, for the sound kinds and for inspection.
    bool IsActive() const { return m_active; }
    int64_t StartTime() const { return m_startTime; }
    int64_t StopTime() const { return m_stopTime; }
    float SendLevel(int index) const { return index >= 0 && index < kSendCount ? m_sendLevels[index] : 0.0f; }
    const std::set<cBusMixer*>& Senders(int index) const { return m_senders[index]; }
    int32_t ReturnNumber() const { return m_returnNumber; }

protected:
    void MakeControllers();
    void AddStaticController(uint32_t key, float initial);
    cWaveMixer* ControllerMixer(uint32_t key);

    cBusMixer* m_outputBus = nullptr;  // not owned
    bool m_active = true;              // mixing happens only while set
    int64_t m_startTime = 0;           // 0 none, -1 now
    int64_t m_stopTime = 0;            // 0 none
    bool m_controllersMade = false;
    bool m_attached = false;           // an input of the output bus
    Whorl::cAutoBuffer m_buffer;       // this mixer's own block
    uint32_t m_lastLength = 0;         // bytes produced by the last block
    float m_volume = 1.0f, m_pan = 0.5f, m_muteGain = 1.0f;  // of the current block
    float m_peaks[2] = {0.0f, 0.0f};   // per channel, of the last block
    float m_sendLevels[kSendCount] = {};
    cBusMixer* m_returnBuses[kSendCount] = {};  // not owned
    std::set<cBusMixer*> m_senders[kSendCount];
    // The sender sets of other mixers that hold this one: while any does,
    // its scaled block stays in its buffer for them to read (cBlockMixPlan).
    int m_sendTargets = 0;
    std::map<uint32_t, std::unique_ptr<cWaveMixer>> m_controllerMixers;
    std::map<uint32_t, cStaticValueWaveSource*> m_staticControllers;  // owned through m_ownedStatics
    std::vector<std::unique_ptr<cStaticValueWaveSource>> m_ownedStatics;
    int32_t m_returnNumber = -1;  // the return input this bus feeds, -1 none
    // The mixers whose output bus is this one (attached or not), so that
    // none keeps a dangling output bus when this mixer goes first.
    std::set<cBusMixer*> m_feeders;
};

}  // namespace WhorlMix
