// cRandomSelector and cRandomizer.
#include "audio/Selector.h"

#include "audio/EngineMessage.h"
#include "audio/Hash.h"
#include "audio/MixerSound.h"
#include "audio/PatchPropertyKeys.h"
#include "audio/Random.h"
#include "audio/WhorlSoundSystem.h"

namespace Whorl {

namespace {
// Draws before the selector stops drawing and takes the next member that
// differs from the last pick: a list naming one sound under two names has
// few members that differ, and the draws must end.
constexpr int kMaxDraws = 64;

}  // namespace

// Draws a member at random, redraws while it equals the last pick, and falls back to a walk
// through the list when the draws run out. Members are compared by pointer, so one sound listed
// twice counts as the same pick.
int32_t cRandomSelector::Play(int64_t time) {
    if (!m_enabled) {
        cSound::Play(time);  // a disabled selector passes the play on and answers 0
        return 0;
    }
    // The cast also gives null when there is no child, so a selector with no child, another kind
    // of child or an empty mixer answers 0 and plays nothing.
    auto* mixer = dynamic_cast<cMixer*>(m_child);
    if (!mixer || mixer->Members().empty()) return 0;
    const std::vector<cSound*>& members = mixer->Members();
    const size_t count = members.size();
    // A lone member has to repeat; forgetting the last pick lets the first draw stand, without
    // redraws or the log line below.
    if (count == 1) m_lastPick = nullptr;

    size_t index = Random32() % static_cast<uint32_t>(count);
    // Counting starts at 1 because the draw above is the first, which makes kMaxDraws the total.
    for (int draw = 1; members[index] == m_lastPick && draw < kMaxDraws; ++draw)
        index = Random32() % static_cast<uint32_t>(count);
    if (members[index] == m_lastPick) {
        // Take the next member after the draw that is another sound.
        size_t next = index;
        // The walk wraps round and ends before it returns to the start: with 4 members and index 3
        // it tries 0, 1 and 2.
        for (size_t step = 1; step < count; ++step) {
            const size_t at = (index + step) % count;
            if (members[at] != m_lastPick) {
                next = at;
                break;
            }
        }
        if (members[next] == m_lastPick) {
            const tVariant* name = m_patch ? m_patch->Find(kNameKey) : nullptr;
            LogEngineLine("random selector '%s': every member is the same sound; it plays again",
                          name ? name->ToString().c_str() : "?");
        }
        index = next;
    }
    cSound* pick = members[index];
    m_lastPick = pick;
    // The link is what brings ForgetLinked here when the pick is deleted, so m_lastPick does not
    // dangle.
    LinkTo(pick);
    // A pick that is still sounding is left to run on rather than restarted, yet it counts as the
    // last pick.
    if (!pick->IsPlaying()) pick->Play(time);
    return 0;
}

// Clears this class's own pointer, then lets cSound clear the ones it keeps.
void cRandomSelector::ForgetLinked(cPatchHolder* gone) {
    if (AsHolder(m_lastPick) == gone) m_lastPick = nullptr;
    cSound::ForgetLinked(gone);
}

int32_t cRandomizer::HandleParameterChange(uint32_t key, const tVariant& value, bool propagate) {
    static const uint32_t kPitchMin = HashSymbolName("PitchVaryMin");
    static const uint32_t kPitchMax = HashSymbolName("PitchVaryMax");
    static const uint32_t kVolumeMin = HashSymbolName("VolumeVaryMin");
    static const uint32_t kVolumeMax = HashSymbolName("VolumeVaryMax");
    static const uint32_t kPanMin = HashSymbolName("PanVaryMin");
    static const uint32_t kPanMax = HashSymbolName("PanVaryMax");
    // Maps the key to the field it sets; a key that matches none goes to cSound unchanged.
    double* field = key == kPitchMin    ? &m_pitchVaryMin
                    : key == kPitchMax  ? &m_pitchVaryMax
                    : key == kVolumeMin ? &m_volumeVaryMin
                    : key == kVolumeMax ? &m_volumeVaryMax
                    : key == kPanMin    ? &m_panVaryMin
                    : key == kPanMax    ? &m_panVaryMax
                                        : nullptr;
    if (!field) return cSound::HandleParameterChange(key, value, propagate);
    const tVariant v = WithEngineDefault(key, value);
    *field = NumericFloat(v);
    return 0;
}

// Sets the random values on the child before the play is passed on, so they are in place when the
// sound starts. When disabled, the play goes down without any variation.
int32_t cRandomizer::Play(int64_t time) {
    if (!m_enabled) return cSound::Play(time);
    if (!m_child) return 2;
    // Only the exact pair 1.0 and 1.0 leaves the child's volume alone; 0.8 and 0.8 still sets it
    // on each play. Pan works the same way around 0.5.
    if (!(m_volumeVaryMin == 1.0 && m_volumeVaryMax == 1.0)) {
        const double v = RandomRange(m_volumeVaryMin, m_volumeVaryMax);
        m_child->SetParameter(kVolumeKey, static_cast<float>(v), true);
    }
    if (!(m_panVaryMin == 0.5 && m_panVaryMax == 0.5)) {
        const double pan = RandomRange(m_panVaryMin, m_panVaryMax);
        m_child->SetParameter(kPanKey, static_cast<float>(pan), true);
    }
    // The values went to m_child, but the play goes to ChainSound, which can lie deeper when
    // m_child is disabled.
    return cSound::Play(time);
}

}  // namespace Whorl
