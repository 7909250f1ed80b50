// cMixer and cMixerChannel: members played together, exclusion between
// them and the static mix of a channel.
#include "audio/MixerSound.h"

#include <vector>

#include "audio/Hash.h"
#include "audio/PatchPropertyKeys.h"

namespace Whorl {

namespace {
const uint32_t kMutualExclusionKey = HashSymbolName("MutualExclusionEnabled");
const uint32_t kSoloKey = HashSymbolName("Solo");

// The keys whose given and patch values are multiplied. The table is hashed once, on the first
// call.
bool IsGainKey(uint32_t key) {
    static const uint32_t kKeys[] = {
        kVolumeKey,                   HashSymbolName("SendLevel0"), HashSymbolName("SendLevel1"),
        HashSymbolName("SendLevel2"), HashSymbolName("SendLevel3"), HashSymbolName("SendLevel4"),
        HashSymbolName("SendLevel5"), HashSymbolName("SendLevel6"), HashSymbolName("SendLevel7"),
        HashSymbolName("SendLevel8"), HashSymbolName("SendLevel9")};
    for (uint32_t k : kKeys)
        if (k == key) return true;
    return false;
}
}  // namespace

// Rebuilds the set from its other entries; the early return saves that copy when the key is
// absent.
void EraseProperty(cPropertySet& set, uint32_t key) {
    if (!set.Contains(key)) return;
    cPropertySet kept;
    for (const auto& entry : set.Values())
        if (entry.first != key) kept[entry.first] = entry.second;
    set = kept;
}

// Mixer.

bool cMixer::IsPlaying() {
    for (cSound* member : m_members)
        if (member->IsPlaying()) return true;
    return false;
}

int32_t cMixer::SetParameter(uint32_t key, float value, bool propagate) {
    cSound::SetParameter(key, value, propagate);
    if (propagate) {
        // Read after the base call has stored the mixer's own value, so members receive the
        // effective value and not the raw argument.
        const float effective = EffectiveFloat(key, value);
        for (cSound* member : m_members) member->SetParameter(key, effective, true);
    }
    return 0;
}

int32_t cMixer::ClearParameter(uint32_t key, bool propagate) {
    cSound::ClearParameter(key, propagate);
    if (propagate)
        for (cSound* member : m_members) member->ClearParameter(key, true);
    return 0;
}

int32_t cMixer::ApplyInheritedParameters() {
    cSound::ApplyInheritedParameters();
    for (cSound* member : m_members) member->ApplyInheritedParameters();
    return 0;
}

// The exclusion switch is consumed here and does not reach the base class.
int32_t cMixer::HandleParameterChange(uint32_t key, const tVariant& value, bool propagate) {
    if (key == kMutualExclusionKey) {
        m_mutualExclusion = value.AsBool();
        return 0;
    }
    return cSound::HandleParameterChange(key, value, propagate);
}

// With members A, B and C and A started last, playing B stops A and C at the given time; playing B
// again returns at once. While exclusion is off, m_lastStarted is not updated.
int32_t cMixer::MutualExclusionPlay(cSound* channel, int64_t time) {
    if (!m_mutualExclusion || channel == m_lastStarted) return 0;
    // A copy: a stop may not change the list, but stay safe.
    const std::vector<cSound*> members = m_members;
    for (cSound* member : members)
        if (member != channel) member->Stop(time);
    m_lastStarted = channel;
    LinkTo(channel);
    return 0;
}

// m_lastStarted is not owned, so it is cleared when its channel goes; otherwise
// MutualExclusionPlay would compare against a stale pointer.
void cMixer::ForgetLinked(cPatchHolder* gone) {
    if (AsHolder(m_lastStarted) == gone) m_lastStarted = nullptr;
    cSound::ForgetLinked(gone);
}

// Mixer channel.

int32_t cMixerChannel::Play(int64_t time) {
    // The other members are stopped first, at the same time this channel is to start. A parent
    // that is not a mixer has no exclusion to run.
    if (auto* mixer = dynamic_cast<cMixer*>(m_parent)) mixer->MutualExclusionPlay(this, time);
    return cSound::Play(time);
}

// Merges the value given to the channel (p) with its patch's value (q) by a rule that depends on
// the key. Keys outside the four cases leave m_effectiveValues untouched.
int32_t cMixerChannel::UpdateEffectiveParameter(uint32_t key) {
    const tVariant* p = m_parameterValues.Find(key);
    const tVariant* q = m_patch ? m_patch->Find(key) : nullptr;
    // An empty patch value counts as absent, so the neutral defaults below apply.
    if (q && q->Kind() == kVariantEmpty) q = nullptr;
    if (IsGainKey(key)) {
        // A missing side counts as 1.0: given 0.5 and own 0.5 make 0.25, given 0.5 alone stays
        // 0.5.
        const float given = p ? NumericFloat(*p) : 1.0f;
        const float own = q ? NumericFloat(*q) : 1.0f;
        m_effectiveValues[key] = given * own;
    } else if (key == kPanKey) {
        // Pan adds offsets from the neutral 0.5: given 0.7 and own 0.6 make 0.8. The sum is not
        // clamped here.
        float pan = p ? NumericFloat(*p) : 0.5f;
        if (q) pan += NumericFloat(*q) - 0.5f;
        m_effectiveValues[key] = pan;
    } else if (key == kMuteKey) {
        // A gain factor, exactly 1.0 audible: a patch value that silences
        // wins; an audible one passes on what the channel is given, so a
        // muted parent is not made audible by its channel.
        const float own = q ? NumericFloat(*q) : 1.0f;
        m_effectiveValues[key] = own != 1.0f ? own : p ? NumericFloat(*p) : 1.0f;
    } else if (key == kSoloKey) {
        // Solo is not combined: the given value wins over the patch's. With neither, the key is
        // erased so that no value from an earlier update remains.
        if (p)
            m_effectiveValues[key] = *p;
        else if (q)
            m_effectiveValues[key] = *q;
        else
            EraseProperty(m_effectiveValues, key);
    }
    return 0;
}

}  // namespace Whorl
