/*
 * Plays a list of clips on one timeline, keeping the track's own position in frames.
 * UpdateOrderedList turns the patch's sound list into clip entries, and the track hands them its
 * timeline, loop and pending position, both when they are made and when one changes. Play
 * schedules the start and registers the track for updates; Update then advances the position by
 * the mix time that has passed and drives the entries and the automation. While an insert bus is
 * set, mixing values go to that bus instead of through cMixer.
 */
#include "audio/TrackPlayer.h"

#include <algorithm>
#include <set>

#include "audio/BusSound.h"
#include "audio/EngineMessage.h"
#include "audio/Hash.h"
#include "audio/MixTime.h"
#include "audio/PatchPropertyKeys.h"
#include "audio/SoundFactory.h"
#include "audio/WhorlSoundSystem.h"

namespace Whorl {

namespace {
const uint32_t kPriorityKey = HashSymbolName("Priority");
const uint32_t kDontKillChildrenKey = HashSymbolName("DontKillChildren");
const uint32_t kLoopBoxHash = HashSymbolName("LoopBox");



// Lets a cleared property return to its default: the starts pass 0 as fallback, the ends
// kNoPosition.
uint32_t PositionOr(const tVariant& value, uint32_t fallback) {
    return value.Kind() == kVariantEmpty ? fallback : value.Value();
}
}  // namespace

cTrackPlayer::~cTrackPlayer() = default;

// Takes the setter as a member pointer, so one loop serves the four position properties.
void cTrackPlayer::ForEachEntry(void (cClipEntry::*set)(uint32_t), uint32_t value) {
    for (auto& entry : m_entries) (entry.get()->*set)(value);
}

// The track keeps its own copy, because entries made later by UpdateOrderedList are set up from
// these fields.
void cTrackPlayer::SetTimeline(uint32_t start, uint32_t end, uint32_t loopStart, uint32_t loopEnd, bool loopEnabled) {
    m_timeLineStart = start;
    m_timeLineEnd = end;
    m_loopStart = loopStart;
    m_loopEnd = loopEnd;
    m_loopEnabled = loopEnabled;
    for (auto& entry : m_entries) entry->SetTimeline(start, end, loopStart, loopEnd, loopEnabled);
}

int32_t cTrackPlayer::HandleParameterChange(uint32_t key, const tVariant& value, bool propagate) {
    if (key == kTimeLineStartKey) {
        m_timeLineStart = PositionOr(value, 0);
        ForEachEntry(&cClipEntry::SetTimeLineStart, m_timeLineStart);
    } else if (key == kTimeLineEndKey) {
        m_timeLineEnd = PositionOr(value, cClipEntry::kNoPosition);
        ForEachEntry(&cClipEntry::SetTimeLineEnd, m_timeLineEnd);
    } else if (key == kLoopStartKey) {
        m_loopStart = PositionOr(value, 0);
        ForEachEntry(&cClipEntry::SetLoopStart, m_loopStart);
    } else if (key == kLoopEndKey) {
        m_loopEnd = PositionOr(value, cClipEntry::kNoPosition);
        ForEachEntry(&cClipEntry::SetLoopEnd, m_loopEnd);
    } else if (key == kLoopEnabledKey) {
        m_loopEnabled = value.Kind() != kVariantEmpty && value.AsBool();
        for (auto& entry : m_entries) entry->SetLoopEnabled(m_loopEnabled);
    } else if (key == kSoundListKey) {
        // cMixer handles the new list before the entries are rebuilt from the patch.
        cMixer::HandleParameterChange(key, value, propagate);
        UpdateOrderedList();
    } else if (key == kDontKillChildrenKey || key == kInsertBusKey) {
        // Read from the patch where they matter.
    } else {
        // Tempo, time units, rows and heights have no effect on a track;
        // cSound ignores them as well.
        return cMixer::HandleParameterChange(key, value, propagate);
    }
    return 0;
}

// Rebuilds the entries from nothing. Names without a patch are logged and left out, so an entry's
// index need not match its place in the sound list.
int32_t cTrackPlayer::UpdateOrderedList() {
    m_entries.clear();
    cWhorlSoundSystem* engine = cWhorlSoundSystem::Get();
    const tVariant* list = FindValue(m_patch, kSoundListKey);
    const cStringSet* names = list ? list->ObjectAs<cStringSet>() : nullptr;
    if (!names || !engine) return 0;
    for (const cString& name : *names) {
        cPropertySet* patch = nullptr;
        if (engine->FindPatchData(name, &patch) != 0 || !patch) {
            const tVariant* own = FindValue(m_patch, kNameKey);
            LogEngineLine("track '%s': clip '%s' names no patch; it is left out", own ? own->ToString().c_str() : "",
                          name.c_str());
            continue;
        }
        // The last patch of the "ChildName" chain places the clip (a chain
        // that comes back on itself ends where it does).
        std::set<const cPropertySet*> seen{patch};
        // If A names B and B names C, C places the clip. If B names A again, the insertion into
        // seen fails and B is used, so the loop ends.
        while (const tVariant* child = FindValue(patch, kChildNameKey)) {
            cPropertySet* next = engine->FindPatchDataByVariant(*child);
            if (!next || !seen.insert(next).second) break;
            patch = next;
        }
        const tVariant* start = FindValue(patch, kTimeLineStartKey);
        const tVariant* end = FindValue(patch, kTimeLineEndKey);
        const tVariant* priority = FindValue(patch, kPriorityKey);
        const uint32_t type = patch->GetValue(kPlayerTypeKey, 0);
        // The sound can stay null: a type other than the two below looks none up, and a lookup can
        // fail. The entry is made all the same, so code that uses entry->Sound() has to test it.
        cSound* sound = nullptr;
        bool sampleExact = true;
        if (type == kLoopBoxHash) {
            if (const tVariant* own = FindValue(patch, kNameKey)) engine->FindSound(*own, &sound);
        } else if (type == kEventClipHash) {
            if (const tVariant* resource = FindValue(patch, kResourceNameKey)) engine->FindSound(*resource, &sound);
            // For an event clip the sound is that of its resource, and the entry is marked as not
            // sample-exact.
            sampleExact = false;
        }
        // Linked because the entry keeps a plain pointer to the sound; ForgetLinked clears that
        // pointer when the sound goes.
        LinkTo(sound);
        auto entry = std::make_unique<cClipEntry>(this, sound);
        entry->SetTimeline(m_timeLineStart, m_timeLineEnd, m_loopStart, m_loopEnd, m_loopEnabled);
        entry->SetPendingPlayPosition(m_pendingPosition);
        // The flags tell a missing position from a given one; kNoPosition only fills the slot.
        entry->SetClipWindow(start ? start->Value() : cClipEntry::kNoPosition, start != nullptr,
                             end ? end->Value() : cClipEntry::kNoPosition, end != nullptr,
                             priority ? priority->AsInt() : 0);
        entry->SetSampleExact(sampleExact);
        m_entries.push_back(std::move(entry));
    }
    // A second pass, so that the list is complete before any entry is set up.
    for (auto& entry : m_entries) entry->SetUpClipEntry();
    return 0;
}

int32_t cTrackPlayer::SetPendingPlayPosition(uint32_t position) {
    m_pendingPosition = position;
    for (auto& entry : m_entries) entry->SetPendingPlayPosition(position);
    return 0;
}

int32_t cTrackPlayer::ApplyInheritedParameters() {
    // Set before the base call, so a play position left over from earlier gives way to the start
    // of the timeline.
    m_pendingPosition = m_timeLineStart;
    return cMixer::ApplyInheritedParameters();
}

int32_t cTrackPlayer::Play(int64_t time) {
    const int64_t now = MixTimeNow();
    m_trackPlayTime = time;
    // A stop planned for the new start or later is cancelled, and an earlier one is kept: a stop
    // at 5000 goes when playing from 4000 but stays when playing from 6000. 0 means that no stop
    // is planned.
    if (m_stopTime != 0 && m_stopTime >= time) m_stopTime = 0;
    // Playing again while the track already plays keeps the first start time.
    if (!IsPlaying()) m_playStart = now;
    m_playTime = time == kNow ? now : time;
    if (m_parent) TakeArgumentSet(m_parent);
    StartAutomation(m_playTime);
    for (auto& entry : m_entries) entry->Play(time);
    if (!m_registered) {
        // Sets the position back by the delay, so it reaches the pending position just when
        // playback starts: with 10000 pending and a start 4000 frames away, it begins at 6000. A
        // track that is already registered keeps counting, and Update makes the jump.
        const uint64_t delay = static_cast<uint64_t>(m_playTime - now);
        if (delay <= m_pendingPosition)
            m_position = m_pendingPosition - static_cast<uint32_t>(delay);
        else if (delay <= m_loopEnd)
            m_position = m_loopEnd - static_cast<uint32_t>(delay);
        m_updateTime = now;  // the position counts from here
        RegisterForUpdates();
    }
    return 0;
}

int32_t cTrackPlayer::Stop(int64_t time) {
    // Only remembered here; the track stays registered until Update sees that this time has
    // passed, while the entries get the same time for their own stop.
    m_stopTime = time;
    for (auto& entry : m_entries) entry->Stop(time);
    return 0;
}

int32_t cTrackPlayer::Kill() {
    UnregisterFromUpdates();
    const tVariant* keep = FindValue(m_patch, kDontKillChildrenKey);
    // With this property set the call ends here: the clips are left alone and cMixer::Kill is not
    // run either.
    if (keep && keep->AsBool()) return 0;
    for (auto& entry : m_entries)
        if (cSound* sound = entry->Sound()) sound->Kill();
    return cMixer::Kill();
}

int32_t cTrackPlayer::Update() {
    const int64_t now = MixTimeNow();
    const int64_t last = m_updateTime;
    m_updateTime = now;
    if (m_stopTime != 0 && m_stopTime < now) {
        // The rest of this update still runs, so the entries and the automation get one last step.
        UnregisterFromUpdates();
        m_stopTime = 0;
    }
    // Taken before the position moves, so only a position that crosses the loop end from below
    // wraps. One that already lies past the end runs on.
    const bool looping = m_loopEnabled && m_position < m_loopEnd;
    m_position += static_cast<uint32_t>(now - last);
    // The planned start has been reached. The frames past it are added, so a start at 1000 seen at
    // 1256 puts the position 256 after the pending one. Setting m_playTime to kNow afterwards
    // keeps this from happening twice.
    if (m_playTime != kNow && now >= m_playTime) {
        const uint32_t pending = m_pendingPosition == cClipEntry::kNoPosition ? m_timeLineStart : m_pendingPosition;
        m_position = pending + static_cast<uint32_t>(now - m_playTime);
        m_playTime = kNow;
    } else if (looping && m_position >= m_loopEnd) {
        // Carries the overshoot over, so no frames are lost: in a loop from 0 to 88200, position
        // 88300 becomes 100.
        m_position = m_loopStart + (m_position - m_loopEnd);
    }
    for (auto& entry : m_entries) entry->Update();
    // Comes last, since it needs the position after any jump or wrap.
    ApplyAutomation(m_position);
    return 0;
}

int32_t cTrackPlayer::SetPosition(uint32_t position) {
    m_position = position;
    if (IsPlaying()) Play(kNow);
    return 0;
}

int32_t cTrackPlayer::GetCurrentPosition(uint32_t* position) {
    // The position of the last update, moved on by the frames rendered since.
    uint32_t p = m_position;
    if (m_registered) p += static_cast<uint32_t>(MixTimeNow() - m_updateTime);
    if (position) *position = p;
    return 0;
}

// Reports the loudest clip, not a sum. Clips without a sound or with a failing result are passed
// over, and a track with no entries gives 0.
int32_t cTrackPlayer::GetChannelLevel(int32_t channel, float* level, bool reset) {
    float loudest = 0.0f;
    for (auto& entry : m_entries) {
        float part = 0.0f;
        if (cSound* sound = entry->Sound(); sound && sound->GetChannelLevel(channel, &part, reset) == 0)
            loudest = std::max(loudest, part);
    }
    if (level) *level = loudest;
    return 0;
}

int32_t cTrackPlayer::SetParameter(uint32_t key, float value, bool propagate) {
    if (!m_insertBus) return cMixer::SetParameter(key, value, propagate);
    // The track stores the value itself without propagation, then hands it to the bus, so
    // cMixer::SetParameter is not involved while a bus is set.
    cSound::SetParameter(key, value, false);
    if (propagate) m_insertBus->SetParameter(key, EffectiveFloat(key, value), true);
    return 0;
}

int32_t cTrackPlayer::ClearParameter(uint32_t key, bool propagate) {
    if (!m_insertBus) return cMixer::ClearParameter(key, propagate);
    cSound::ClearParameter(key, false);
    if (propagate) m_insertBus->ClearParameter(key, true);
    return 0;
}

int32_t cTrackPlayer::PushParametersDown() {
    if (!m_insertBus) return cMixer::PushParametersDown();
    const std::map<uint32_t, tVariant> values = m_effectiveValues.Values();
    for (const auto& entry : values) m_insertBus->SetParameter(entry.first, NumericFloat(entry.second), false);
    return 0;
}

// Drops the track's plain pointers to the object before the base class does its part, so no later
// call can reach it through them. The entry itself stays in the list without a sound.
void cTrackPlayer::ForgetLinked(cPatchHolder* gone) {
    if (AsHolder(m_insertBus) == gone) m_insertBus = nullptr;
    for (auto& entry : m_entries)
        if (AsHolder(entry->Sound()) == gone) entry->ForgetSound();
    cMixer::ForgetLinked(gone);
}

int32_t cTrackPlayer::SetUpEffectsChain(const tEffectMap& effects) {
    // Dropped first, so each early return below leaves the track without a bus and its parameters
    // go through cMixer again.
    m_insertBus = nullptr;
    const tVariant* insert = FindValue(m_patch, kInsertBusKey);
    cWhorlSoundSystem* engine = cWhorlSoundSystem::Get();
    if (!insert || effects.empty() || !engine) return 0;
    cSound* sound = nullptr;
    engine->FindSoundByHash(insert->Value(), &sound);
    // A failed lookup leaves sound null and the cast passes that on, so a missing sound and one
    // that is no bus end the same way.
    auto* bus = dynamic_cast<cBus*>(sound);
    if (!bus) return 0;
    m_insertBus = bus;
    LinkTo(bus);
    bus->SetUpEffectsChain(effects);
    uint32_t busHash = 0;
    GetInsertBus(&busHash);
    bus->ConnectToBus(busHash);
    // The members inherit the insert bus, so they are routed to the bus that holds the effects.
    for (cSound* member : m_members) member->SetInheritedInsertBus(insert->Value());
    return 0;
}

}  // namespace Whorl
