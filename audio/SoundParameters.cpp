// cSound: properties of the patch, mixing values and their propagation.
#include "audio/Hash.h"
#include "audio/PatchPropertyKeys.h"
#include "audio/Sound.h"
#include "audio/WhorlSoundSystem.h"

namespace Whorl {

namespace {

// Mix keys are the ones HandleParameterChange and PushParametersDown treat as mixing values; the
// test itself belongs to the engine class, so both agree on the set.
bool IsMixKey(uint32_t key) { return cWhorlSoundSystem::IsMixParameter(key); }
}  // namespace

// Reads m_effectiveValues, so callers see what UpdateEffectiveParameter last settled. The fallback
// is returned only when the key has no entry; a stored 0 comes back as 0.
float cSound::EffectiveFloat(uint32_t key, float fallback) const {
    const tVariant* v = m_effectiveValues.Find(key);
    return v ? NumericFloat(*v) : fallback;
}

// Reacts to a changed property but does not store value. Mix keys leave early, and the child is
// sent the effective value, so one set through SetParameter outranks the new one: with 0.5 set at
// run time and 0.8 arriving, the child gets 0.5; with nothing set, it gets 0.8. An empty value
// clears the key in the child.
int32_t cSound::HandleParameterChange(uint32_t key, const tVariant& value, bool propagate) {
    if (IsMixKey(key)) {
        UpdateEffectiveParameter(key);
        if (propagate && m_child) {
            if (value.Kind() != kVariantEmpty)
                m_child->SetParameter(key, EffectiveFloat(key, NumericFloat(value)), true);
            else
                m_child->ClearParameter(key, true);
        }
        return 0;
    }
    cWhorlSoundSystem* engine = cWhorlSoundSystem::Get();
    const tVariant v = WithEngineDefault(key, value);
    if (key == kParameterListKey) {
        SetUpParameterList();
    } else if (key == kEnabledKey) {
        m_enabled = v.AsBool();
    } else if (key == kOutputBusKey) {
        uint32_t bus = 0;
        // A sound that names itself as its output bus gets bus 0, just like an empty value, so it
        // is not routed into itself. ResolveInsertBus reads 0 as "no override".
        const tVariant* ownName = m_patch ? m_patch->Find(kNameKey) : nullptr;
        if (v.Kind() != kVariantEmpty && !(ownName && v == *ownName) && engine)
            bus = engine->GetReferencedValue(v, kChildNameKey);
        SetOutputBusName(bus, propagate);
    } else if (key == kSoundListKey) {
        ReadSoundList(v);
        // While m_settingPatch is true, routing is left to OnEndSetPatch, which does it once the
        // child has been looked up.
        if (!m_settingPatch) HandleOutputBusChange();
    } else if (key == kAutomationKey) {
        SetUpAutomation();
    } else if (key == kInsertEffectsKey) {
        if (!m_settingPatch) SetUpInsertEffects();
    } else if (key == kChildNameKey) {
        if (m_child) HandleChildnameChange();
    }
    return 0;
}

void cSound::ReadSoundList(const tVariant& value) {
    // Cleared before the checks, so a value that is not a string set leaves the sound without
    // members rather than with the old ones.
    m_members.clear();
    cWhorlSoundSystem* engine = cWhorlSoundSystem::Get();
    const cStringSet* names = value.ObjectAs<cStringSet>();
    if (!names || !engine) return;
    for (const cString& name : *names) {
        cSound* sound = nullptr;
        if (engine->FindSound(tVariant(name), &sound) != 0 || !sound) continue;  // undefined: skipped
        AddMember(sound);
        sound->TakeArgumentSet(this);
    }
}

// Does the work that was held back while the patch was being set. The child is looked up before
// the bus is handed on; a name that finds no sound leaves m_child as it was.
void cSound::OnEndSetPatch() {
    m_settingPatch = false;
    cWhorlSoundSystem* engine = cWhorlSoundSystem::Get();
    const tVariant* childName = m_patch ? m_patch->Find(kChildNameKey) : nullptr;
    if (childName && engine) {
        cSound* found = nullptr;
        if (engine->FindSound(*childName, &found) == 0 && found) SetChild(found);
    }
    SetUpInsertEffects();
    HandleOutputBusChange();
}

int32_t cSound::SetParameter(uint32_t key, float value, bool propagate) {
    m_parameterValues[key] = value;  // assigning a float drops any owned object first
    // The effective copy must be refreshed before the child is served, since EffectiveFloat reads
    // it.
    UpdateEffectiveParameter(key);
    ApplyMixParameter(key);
    if (propagate && m_child) m_child->SetParameter(key, EffectiveFloat(key, value), true);
    return 0;
}

int32_t cSound::ClearParameter(uint32_t key, bool propagate) {
    // cPropertySet has no erase: rebuild without the key.
    if (m_parameterValues.Contains(key)) {
        cPropertySet kept;
        for (const auto& entry : m_parameterValues.Values())
            if (entry.first != key) kept[entry.first] = entry.second;
        m_parameterValues = kept;
    }
    UpdateEffectiveParameter(key);
    ApplyMixParameter(key);
    if (propagate && m_child) m_child->ClearParameter(key, true);
    return 0;
}

// Makes the effective entry mirror m_parameterValues: copied when the key is there, removed when
// it is not. The patch is not consulted, so after ClearParameter readers get their own fallback.
int32_t cSound::UpdateEffectiveParameter(uint32_t key) {
    if (const tVariant* value = m_parameterValues.Find(key)) {
        m_effectiveValues[key] = *value;
    } else if (m_effectiveValues.Contains(key)) {
        cPropertySet kept;
        for (const auto& entry : m_effectiveValues.Values())
            if (entry.first != key) kept[entry.first] = entry.second;
        m_effectiveValues = kept;
    }
    return 0;
}

int32_t cSound::PushParametersDown() {
    if (m_patch) {
        std::vector<uint32_t> keys;
        for (const auto& entry : m_patch->Values())
            if (IsMixKey(entry.first)) keys.push_back(entry.first);
        for (uint32_t key : keys) UpdateEffectiveParameter(key);
    }
    auto pushTo = [this](cSound* target) {
        // A copy: the target may not change our values, but stay safe.
        const std::map<uint32_t, tVariant> values = m_effectiveValues.Values();
        // Sent without propagation, because the recursive call below carries the values further
        // down.
        for (const auto& entry : values) target->SetParameter(entry.first, NumericFloat(entry.second), false);
        target->PushParametersDown();
    };
    if (m_child) {
        std::vector<uint32_t> keys;
        for (const auto& entry : m_parameterValues.Values()) keys.push_back(entry.first);
        for (uint32_t key : keys) UpdateEffectiveParameter(key);
        pushTo(m_child);
    }
    for (cSound* member : m_members) pushTo(member);
    return 0;
}

// Without a parent the sound only pushes its own values down. With one, the parent's effective
// values become run-time values here, replacing any under the same key, and travel on to the
// child.
int32_t cSound::ApplyInheritedParameters() {
    if (!m_parent) return PushParametersDown();
    const std::map<uint32_t, tVariant> values = m_parent->m_effectiveValues.Values();
    for (const auto& entry : values) SetParameter(entry.first, NumericFloat(entry.second), true);
    return 0;
}

}  // namespace Whorl
