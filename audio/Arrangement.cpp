/*
 * Keeps one timeline, one current clip and one volume fade for a group of tracks. Timeline values
 * are stored as they arrive and handed to the tracks, but while a patch is being set they wait for
 * OnEndSetPatch. Fade arms a fade, Update moves it on by the mix clock, and ReapplyVolume sets the
 * volume again so that UpdateEffectiveParameter can multiply in the squared level. A stop due now
 * is a fade out as well, so its Kill comes later, from Update.
 */
#include "audio/Arrangement.h"

#include "audio/Hash.h"
#include "audio/MixTime.h"
#include "audio/PatchPropertyKeys.h"
#include "audio/SyncSystem.h"
#include "audio/TrackPlayer.h"
#include "audio/WhorlSoundSystem.h"

namespace Whorl {

namespace {




// A time in milliseconds, written as an integer or a float.
float Milliseconds(const tVariant* value) {
    // No value means no length, which Fade turns into a fade of one frame.
    if (!value) return 0.0f;
    return value->Kind() == kVariantFloat ? value->AsFloat() : static_cast<float>(value->Value());
}

// An emptied parameter goes back to its default: 0 for a start, 0xFFFFFFFF for an end.
uint32_t PositionOr(const tVariant& value, uint32_t fallback) {
    return value.Kind() == kVariantEmpty ? fallback : value.Value();
}

// The track a member is or wraps through its "ChildName" chain.
cTrackPlayer* TrackOf(cSound* member) {
    // The limit of 64 steps ends the search even if the chain of children loops back on itself.
    for (int depth = 0; member && depth < 64; ++depth, member = member->Child())
        if (auto* track = dynamic_cast<cTrackPlayer*>(member)) return track;
    return nullptr;
}
}  // namespace

cArrangement::cArrangement() { SetArgumentSet(&m_arguments); }

cArrangement::~cArrangement() = default;

int32_t cArrangement::HandleParameterChange(uint32_t key, const tVariant& value, bool propagate) {
    bool timeline = true;
    if (key == kTimeLineStartKey) {
        m_timeLineStart = PositionOr(value, 0);
    } else if (key == kTimeLineEndKey) {
        m_timeLineEnd = PositionOr(value, 0xFFFFFFFFu);
    } else if (key == kLoopStartKey) {
        m_loopStart = PositionOr(value, 0);
    } else if (key == kLoopEndKey) {
        m_loopEnd = PositionOr(value, 0xFFFFFFFFu);
    } else if (key == kLoopEnabledKey) {
        m_loopEnabled = value.Kind() != kVariantEmpty && value.AsBool();
    } else if (key == kCurrentClipKey) {
        cWhorlSoundSystem* engine = cWhorlSoundSystem::Get();
        // An empty value or a missing engine clears the clip, and Stop then looks for its fade in
        // the arrangement's own patch.
        m_currentClip = engine && value.Kind() != kVariantEmpty ? engine->FindPatchDataByVariant(value) : nullptr;
        return 0;
    } else {
        // Tempo, time units, the sync and resource positions have no effect
        // here (cSound ignores them too); the rest is the mixer's.
        timeline = false;
        cMixer::HandleParameterChange(key, value, propagate);
    }
    if (timeline && !m_settingPatch) PassTimelineToTracks();
    return 0;
}

void cArrangement::OnEndSetPatch() {
    cMixer::OnEndSetPatch();
    PassTimelineToTracks();
}

void cArrangement::PassTimelineToTracks() {
    for (cSound* member : m_members)
        if (cTrackPlayer* track = TrackOf(member))
            track->SetTimeline(m_timeLineStart, m_timeLineEnd, m_loopStart, m_loopEnd, m_loopEnabled);
}

void cArrangement::ReapplyVolume() {
    const tVariant* own = m_parameterValues.Find(kVolumeKey);
    SetParameter(kVolumeKey, own ? NumericFloat(*own) : 1.0f, true);
}

void cArrangement::ForgetPatchData(const std::set<const cPropertySet*>& sets) {
    // The clip's patch is not owned, so the pointer must go with the set, or a later Stop would
    // read through it.
    if (sets.count(m_currentClip)) m_currentClip = nullptr;
    cMixer::ForgetPatchData(sets);
}

int32_t cArrangement::UpdateEffectiveParameter(uint32_t key) {
    // At rest the level is exactly 1.0 and the mixer's own rule applies; only a fade replaces it.
    if (key != kVolumeKey || m_level == 1.0) return cMixer::UpdateEffectiveParameter(key);
    const tVariant* own = m_parameterValues.Find(kVolumeKey);
    const double volume = own ? NumericFloat(*own) : 1.0;
    m_effectiveValues[kVolumeKey] = static_cast<float>(volume * m_squaredLevel);
    return 0;
}

int32_t cArrangement::Play(int64_t time) {
    // Ends a fade still running: with the rate at 0, Update can no longer reach the Kill of an
    // earlier stop.
    m_level = 1.0;
    m_squaredLevel = 1.0;
    m_rate = 0.0;
    ReapplyVolume();
    // As a cSound, but the arguments stay the arrangement's own.
    m_playTime = time == kNow ? MixTimeNow() : time;
    SetArgumentSet(&m_arguments);
    StartAutomation(m_playTime);
    int32_t result = 0;
    // A child plays in place of the members, and only its result can keep the arrangement off the
    // update list.
    if (m_child) {
        result = ChainSound()->Play(m_playTime);
    } else {
        for (cSound* member : m_members) member->Play(m_playTime);
    }
    if (result == 0 && !m_registered) RegisterForUpdates();
    return result;
}

int32_t cArrangement::Fade(float durationMs, bool stopWhenDone, bool fadeOut, int64_t time) {
    // A fade of no length takes one frame.
    const double frames = durationMs > 0.0f ? durationMs * kFramesPerMs : 1.0;
    m_startLevel = m_level = fadeOut ? 1.0 : 0.0;
    // For a fade out over 100 frames the rate is -0.01. After 25 frames the level is 0.75 and its
    // square 0.5625, so a volume of 0.8 is heard as 0.45.
    m_rate = (fadeOut ? -1.0 : 1.0) / frames;
    m_target = fadeOut ? 0.0 : 1.0;
    m_stopWhenDone = stopWhenDone;
    m_fadeStart = time == kNow ? MixTimeNow() : time;
    m_squaredLevel = m_level * m_level;
    ReapplyVolume();
    if (!m_registered) RegisterForUpdates();
    return 0;
}

int32_t cArrangement::Update() {
    const int64_t now = MixTimeNow();
    if (m_rate != 0.0 && now > m_fadeStart) {
        // Worked out from the fade's start rather than added up, so uneven gaps between updates do
        // not change its length.
        m_level = m_startLevel + static_cast<double>(now - m_fadeStart) * m_rate;
        bool kill = false;
        if ((m_rate < 0.0 && m_level <= 0.0) || (m_rate > 0.0 && m_level >= 1.0)) {
            // The last step may overshoot; the exact target gives true silence, or the 1.0 that
            // UpdateEffectiveParameter tests for.
            m_level = m_target;
            m_rate = 0.0;
            m_fadeStart = 0;
            kill = m_stopWhenDone;
        }
        m_squaredLevel = m_level * m_level;
        ReapplyVolume();
        if (kill) Kill();
    }
    if (!IsPlaying() && m_registered) UnregisterFromUpdates();
    return 0;
}

int32_t cArrangement::Stop(int64_t time) {
    if (time > MixTimeNow()) return cMixer::Stop(time);
    // The fade length of the current clip goes before the one in the arrangement's patch.
    const tVariant* fade = FindValue(m_currentClip, kMasterFadeKey);
    if (!fade) fade = FindValue(m_patch, kMasterFadeKey);
    return Fade(Milliseconds(fade), true, true, MixTimeNow());
}

int32_t cArrangement::Kill() {
    if (!IsPlaying())
        for (cSound* member : m_members) member->SetPosition(0);
    const tVariant* name = FindValue(m_patch, kNameKey);
    cSyncSystem::RemoveFromArrangementList(name ? name->ToString() : cString());
    UnregisterFromUpdates();
    return cMixer::Kill();
}

}  // namespace Whorl
