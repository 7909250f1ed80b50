// cSound: the common base of every sound kind.  Sounds form a tree built
// from names: one wrapped child ("ChildName") and an ordered member list
// ("SoundList").  Play, stop and kill requests, the mixing values ("Volume",
// "Pan", "Pitch", "Mute", "SendLevel0".."SendLevel9") and the output bus
// travel down that tree.  A cSound makes no audio itself: the leaves that
// own mixing objects do.  Every sound belongs to the engine's patch cache,
// so the tree's pointers are not owned.  All calls run under the engine lock.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "audio/AudioRenderer.h"
#include "audio/ISound.h"
#include "audio/PatchHolder.h"
#include "audio/PropertySet.h"

namespace Whorl {

class cSound : public cISound, public cIUpdate, public cPatchHolder {
public:
    // Insert effects by their "Index" (100 when absent).
    using tEffectMap = std::map<int32_t, cIPatchHolder*>;
    // Target patch hash -> controller key -> automation clip.
    using tAutomationMap = std::map<uint32_t, std::map<uint32_t, cIPatchHolder*>>;

    cSound() = default;
    cSound(const cSound&) = delete;
    cSound& operator=(const cSound&) = delete;
    ~cSound() override;

    // cISound.
    int32_t SetPendingPlayPosition(uint32_t position) override;
    int32_t GetPendingPlayPosition(uint32_t* position) override;
    int32_t Play(int64_t time) override;
    int32_t StopNow() override;
    int32_t Stop(int64_t time) override;
    int32_t CancelPendingPlay() override;
    int32_t Kill() override;
    bool IsPlaying() override;
    int32_t GetChannelLevel(int32_t channel, float* level, bool reset) override;
    int32_t SetParameter(uint32_t key, float value, bool propagate) override;
    int32_t ApplyInheritedParameters() override;
    int32_t PushParametersDown() override;

    // cIUpdate: nothing in cSound.
    int32_t Update() override { return 0; }

    // cPatchHolder.
    int32_t HandleParameterChange(uint32_t key, const tVariant& value, bool propagate) override;
    void OnEndSetPatch() override;

    // Returns 10: a plain sound cannot fade.
    virtual int32_t Fade(float durationMs, bool stopWhenDone, bool fadeOut, int64_t time) { return 10; }
    virtual cPropertySet* GetParameterList() { return &m_parameterList; }
    virtual cPropertySet* GetArgumentSet() { return m_argumentSet; }
    virtual int32_t SetPosition(uint32_t position);
    virtual int32_t GetCurrentPosition(uint32_t* position);
    virtual int32_t ClearParameter(uint32_t key, bool propagate);
    virtual int32_t UpdateEffectiveParameter(uint32_t key);
    virtual int32_t ApplyMixParameter(uint32_t key) { return 0; }
    virtual int32_t HandleOutputBusChange();
    virtual int32_t SetUpEffectsChain(const tEffectMap& effects) { return 0; }
    virtual int32_t SetUpAutomation();
    virtual int32_t SetUpParameterList();
    virtual int32_t ApplyAutomation(uint32_t position);

    int32_t RegisterForUpdates();
    int32_t UnregisterFromUpdates();
    int32_t SetOutputBusName(uint32_t busHash, bool apply);
    int32_t SetInheritedInsertBus(uint32_t busHash);
    // 0 and the bus the sound plays into, or 2 when it has none.
    int32_t GetInsertBus(uint32_t* busHash);
    int32_t HandleChildnameChange();
    int32_t SetUpInsertEffects();
    int32_t StartAutomation(int64_t time);

    // The first enabled sound of the child chain (child, child's child...):
    // a disabled sound with a child of its own is passed over; the last
    // sound of the chain is used even when disabled.  Null without a child.
    cSound* ChainSound() const;

    // The tree's pointers, each linked (cPatchHolder::LinkTo) so that the
    // sounds at both ends may be deleted in either order.
    void SetChild(cSound* child);
    void AddMember(cSound* member);
    void SetParent(cSound* parent);
    // Plays with the argument set of from (an event's values), kept by the
    // sound that owns the set (linked, so its deletion clears the pointer).
    void TakeArgumentSet(cSound* from);
    void ForgetLinked(cPatchHolder* gone) override;

    // State, for the sound kinds and for inspection.
    const std::vector<cSound*>& Members() const { return m_members; }
    cSound* Child() const { return m_child; }
    cSound* Parent() const { return m_parent; }
    // An argument set that its caller keeps alive.
    void SetArgumentSet(cPropertySet* arguments) {
        m_argumentSet = arguments;
        m_argumentOwner = nullptr;
    }
    bool IsActive() const { return m_active; }
    void SetActive(bool active) { m_active = active; }
    bool IsEnabled() const { return m_enabled; }
    bool IsRegistered() const { return m_registered; }
    int64_t PlayTime() const { return m_playTime; }
    const cPropertySet& ParameterValues() const { return m_parameterValues; }
    const cPropertySet& EffectiveValues() const { return m_effectiveValues; }
    uint32_t InheritedInsertBus() const { return m_inheritedInsertBus; }
    uint32_t OutputBusOverride() const { return m_outputBusOverride; }
    const tAutomationMap& AutomationMap() const { return m_automation; }

protected:
    // The bus named by "InsertBus", else the override, else the inherited one.
    uint32_t ResolveInsertBus() const;
    // The effective value of a key as a float (fallback when it has none).
    float EffectiveFloat(uint32_t key, float fallback) const;
    void ReadSoundList(const tVariant& value);

    std::vector<cSound*> m_members;  // from "SoundList", not owned
    bool m_active = false;           // a container runs on its own; Stop clears it
    bool m_enabled = false;          // "Enabled"
    cSound* m_child = nullptr;       // from "ChildName", not owned
    cSound* m_parent = nullptr;      // whose child or member this last became
    bool m_registered = false;       // in the engine's sound update list
    int64_t m_playTime = -1;         // the resolved time of the last Play
    cPropertySet m_parameterValues;  // floats set through SetParameter
    cPropertySet m_effectiveValues;  // the values the sound plays with
    uint32_t m_inheritedInsertBus = 0;
    uint32_t m_outputBusOverride = 0;  // from "OutputBusMixerChannel"
    tAutomationMap m_automation;
    cPropertySet m_parameterList;          // argument index -> cEventParameter (kind 6)
    cPropertySet* m_argumentSet = nullptr;  // not owned
    cSound* m_argumentOwner = nullptr;      // the sound that owns m_argumentSet, when known
};

}  // namespace Whorl
