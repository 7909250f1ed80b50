// cSound: the output bus, insert effects, event arguments and automation.
#include "audio/EventParameter.h"
#include "audio/Hash.h"
#include "audio/PatchPropertyKeys.h"
#include "audio/Sound.h"
#include "audio/WaveMixer.h"
#include "audio/WhorlSoundSystem.h"

namespace Whorl {

namespace {
const uint32_t kTargetKey = HashSymbolName("AutomationTarget");
const uint32_t kMixerChannelHash = HashSymbolName("MixerChannel");

// The names of a list property of the patch (none when it is not a list).
const cStringSet* ListOf(const cPropertySet* patch, uint32_t key) {
    const tVariant* value = patch ? patch->Find(key) : nullptr;
    return value ? value->ObjectAs<cStringSet>() : nullptr;
}
}  // namespace

// Finds the bus by precedence: the patch's own insert bus, then the override from
// SetOutputBusName, then the bus inherited from above. With no patch entry, no override and an
// inherited hash of 7, the result is 7. A patch entry that is not empty ends the search even if
// its value is 0.
uint32_t cSound::ResolveInsertBus() const {
    if (const tVariant* insert = m_patch ? m_patch->Find(kInsertBusKey) : nullptr) {
        if (insert->Kind() != kVariantEmpty) return insert->Value();
    }
    if (m_outputBusOverride != 0) return m_outputBusOverride;
    return m_inheritedInsertBus;
}

int32_t cSound::GetInsertBus(uint32_t* busHash) {
    uint32_t bus = ResolveInsertBus();
    // Written even when the result is 2, so a caller that ignores the result still gets a defined
    // 0.
    if (busHash) *busHash = bus;
    return bus != 0 ? 0 : 2;
}

// With apply false the hash is only stored; it takes effect at the next HandleOutputBusChange.
int32_t cSound::SetOutputBusName(uint32_t busHash, bool apply) {
    m_outputBusOverride = busHash;
    if (apply) HandleOutputBusChange();
    return 0;
}

// Called by the sound above. As HandleOutputBusChange calls this again on the sounds below, a bus
// travels down the tree until a sound's own patch entry or override replaces it for its branch.
int32_t cSound::SetInheritedInsertBus(uint32_t busHash) {
    m_inheritedInsertBus = busHash;
    return HandleOutputBusChange();
}

int32_t cSound::HandleOutputBusChange() {
    uint32_t bus = ResolveInsertBus();
    // Bus 0 is not handed down, so the sounds below keep what they inherited before.
    if (bus != 0) {
        if (cSound* chain = ChainSound()) chain->SetInheritedInsertBus(bus);
        for (cSound* member : m_members) member->SetInheritedInsertBus(bus);
    }
    return SetUpInsertEffects();
}

int32_t cSound::HandleChildnameChange() {
    cWhorlSoundSystem* engine = cWhorlSoundSystem::Get();
    const tVariant* childName = m_patch ? m_patch->Find(kChildNameKey) : nullptr;
    if (childName && engine) {
        cSound* found = nullptr;
        if (engine->FindSound(*childName, &found) == 0 && found) SetChild(found);
    }
    // Runs even when no child was found; after a successful SetChild it brings the current bus to
    // the new child's side.
    return HandleOutputBusChange();
}

int32_t cSound::SetUpInsertEffects() {
    tEffectMap effects;
    cWhorlSoundSystem* engine = cWhorlSoundSystem::Get();
    if (const cStringSet* names = ListOf(m_patch, kInsertEffectsKey); names && engine) {
        for (const cString& name : *names) {
            cIPatchHolder* effect = nullptr;
            if (engine->FindPatch(HashSymbolName(name), &effect) != 0 || !effect) continue;
            // An effect without an index goes to slot 100, which is behind one with index 2, for
            // example. Two effects without an index therefore share a slot.
            int32_t index = 100;
            if (const cPropertySet* patch = effect->GetPatch())
                if (const tVariant* v = patch->Find(kIndexKey)) index = v->AsInt();
            effects[index] = effect;  // a later name with the same index wins
        }
    }
    // An empty map is passed on too, so removed effects take effect: cTrackPlayer then lets go of
    // its insert bus.
    return SetUpEffectsChain(effects);
}

int32_t cSound::SetUpParameterList() {
    m_parameterList = cPropertySet();
    cWhorlSoundSystem* engine = cWhorlSoundSystem::Get();
    const cStringSet* names = ListOf(m_patch, kParameterListKey);
    if (!names || !engine) return 0;
    for (const cString& name : *names) {
        cIPatchHolder* holder = nullptr;
        if (engine->FindPatch(HashSymbolName(name), &holder) != 0) continue;
        // The cast also yields null for a null holder, so one test covers a missing patch and one
        // of another kind.
        auto* parameter = dynamic_cast<cEventParameter*>(holder);
        if (!parameter) continue;
        uint32_t index = parameter->GetPatch() ? parameter->GetPatch()->GetValue(kIndexKey, 0) : 0;
        m_parameterList[index].SetReference(parameter);
        LinkTo(parameter);
    }
    return 0;
}

// Builds a two-level map, from target hash to controller key to clip. A later clip for the same
// pair replaces the earlier one, and a missing property counts as 0.
int32_t cSound::SetUpAutomation() {
    m_automation.clear();
    cWhorlSoundSystem* engine = cWhorlSoundSystem::Get();
    const cStringSet* names = ListOf(m_patch, kAutomationKey);
    if (!names || !engine) return 0;
    for (const cString& name : *names) {
        cIPatchHolder* clip = nullptr;
        if (engine->FindPatch(HashSymbolName(name), &clip) != 0 || !clip || !clip->GetPatch()) continue;
        const cPropertySet* patch = clip->GetPatch();
        m_automation[patch->GetValue(kTargetKey, 0)][patch->GetValue(kControllerKey, 0)] = clip;
        if (auto* holder = dynamic_cast<cPatchHolder*>(clip)) LinkTo(holder);
    }
    return 0;
}

int32_t cSound::StartAutomation(int64_t time) {
    for (const auto& target : m_automation) {
        for (const auto& entry : target.second) {
            if (auto* clip = dynamic_cast<cSound*>(entry.second)) {
                // The arguments are handed over before Play, so the clip starts with this sound's
                // set.
                clip->TakeArgumentSet(this);
                clip->Play(time);
            }
        }
    }
    return 0;
}

// Samples each automation clip at position and sends the value to its target. Targets are looked
// up by hash on every call, so one that is not loaded is passed over and picked up again once it
// can be found.
int32_t cSound::ApplyAutomation(uint32_t position) {
    cWhorlSoundSystem* engine = cWhorlSoundSystem::Get();
    if (!engine) return 0;
    for (const auto& target : m_automation) {
        cIPatchHolder* holder = nullptr;
        if (engine->FindPatch(target.first, &holder) != 0 || !holder) continue;
        const cPropertySet* patch = holder->GetPatch();
        bool mixerChannel = patch && patch->GetValue(kPlayerTypeKey, 0) == kMixerChannelHash;
        for (const auto& entry : target.second) {
            auto* clipSound = dynamic_cast<cSound*>(entry.second);
            auto* clipSource = dynamic_cast<WhorlMix::cIWaveSource*>(entry.second);
            if (!clipSource) continue;
            // The clip is moved first, so that GetValue below reads the value for this position.
            if (clipSound) clipSound->SetPosition(position);
            float value = 0.0f;
            // A clip that gives no value leaves the target's parameter as it is.
            if (clipSource->GetValue(&value, 0) != 0) continue;
            auto* targetSound = dynamic_cast<cSound*>(holder);
            // A mixer channel stores the value as a run-time parameter and passes it to its child.
            // Other targets handle it like a changed property, with propagation off.
            if (mixerChannel && targetSound) {
                targetSound->SetParameter(entry.first, value, true);
            } else {
                tVariant v;
                v = value;
                holder->HandleParameterChange(entry.first, v, false);
            }
        }
    }
    return 0;
}

}  // namespace Whorl
