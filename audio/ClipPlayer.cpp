/*
 * Starts another sound, the resource, on a window described by the clip's own patch. Setting the
 * patch resolves the resource name to a sound and its patch data, both held as unowned pointers.
 * Play then copies the window and loop keys into that resource, sets its pending position and
 * starts it. Stop, Fade and the position and playing queries go straight to the resource, so the
 * clip keeps no play state of its own beyond the active flag. Without a resource the calls that
 * return a status give 2.
 */
#include "audio/ClipPlayer.h"

#include "audio/Hash.h"
#include "audio/PatchPropertyKeys.h"
#include "audio/SyncSystem.h"
#include "audio/WhorlSoundSystem.h"

namespace Whorl {

namespace {
const uint32_t kSyncEnabledKey = HashSymbolName("SourceModeSyncEnabled");

}  // namespace

cClipPlayer::cClipPlayer() { m_enabled = true; }

void cClipPlayer::OnBeginSetPatch(cPropertySet* patch) {
    // The arrangement first, so that the other keys find it.
    if (const tVariant* resource = FindValue(patch, kResourceNameKey)) {
        // Handed on as a copy, so the handler does not work on a reference into the patch's own
        // storage.
        tVariant copy(*resource);
        HandleParameterChange(kResourceNameKey, copy, false);
    }
    cSound::OnBeginSetPatch(patch);
}

int32_t cClipPlayer::HandleParameterChange(uint32_t key, const tVariant& value, bool propagate) {
    if (key == kResourceNameKey) {
        cWhorlSoundSystem* engine = cWhorlSoundSystem::Get();
        // Both pointers are cleared before the lookup, so an empty value or a failed FindSound
        // leaves the clip without a resource instead of on the previous one.
        m_resource = nullptr;
        m_resourcePatch = nullptr;
        if (engine && value.Kind() != kVariantEmpty) {
            cSound* sound = nullptr;
            if (engine->FindSound(value, &sound) == 0) m_resource = sound;
            LinkTo(m_resource);
            m_resourcePatch = engine->FindPatchDataByVariant(value);
        }
    } else if (key == kTimeLineStartKey) {
        m_timeLineStart = value.Kind() == kVariantEmpty ? 0 : value.Value();
    } else if (key == kTimeLineEndKey) {
        m_timeLineEnd = value.Kind() == kVariantEmpty ? 0xFFFFFFFFu : value.Value();
    } else if (key == kLoopStartKey) {
        m_loopStart = value.Kind() == kVariantEmpty ? 0 : value.Value();
    } else if (key == kLoopEndKey) {
        m_loopEnd = value.Kind() == kVariantEmpty ? 0xFFFFFFFFu : value.Value();
    } else if (key == kLoopEnabledKey) {
        m_loopEnabled = value.Kind() != kVariantEmpty && value.AsBool();
    } else if (cWhorlSoundSystem::IsMixParameter(key)) {
        // ApplyMixParameter does nothing in this class, so a mix change on the clip ends here and
        // reaches neither cSound's handler nor the resource.
        ApplyMixParameter(key);
    } else {
        // The sync, tempo and resource position keys are read from the
        // patch when playing; cSound ignores them too.
        return cSound::HandleParameterChange(key, value, propagate);
    }
    return 0;
}

int32_t cClipPlayer::Play(int64_t time) {
    // Only a start at kNow can be diverted to the sync system; a call with an explicit time goes
    // on to start the resource directly.
    if (time == kNow) {
        const tVariant* sync = FindValue(m_patch, kSyncEnabledKey);
        if (sync && sync->AsBool()) return cSyncSystem::Play(this);
    }
    if (!m_resource) return 2;
    m_active = true;
    auto hand = [this](uint32_t key, const tVariant* value) {
        // A missing key is still sent, as an empty variant, so the resource hears about each key
        // on each start, even if another clip gave it a value before.
        tVariant copy = value ? *value : tVariant();
        m_resource->HandleParameterChange(key, copy, false);
    };
    const tVariant* start = FindValue(m_patch, kResourceStartKey);
    const tVariant* end = FindValue(m_patch, kResourceEndKey);
    // The loop start falls back from the timeline key to the resource key and then to the window
    // start: with a start of 44100 and neither loop key set, the loop begins at 44100.
    const tVariant* loopStart = FindValue(m_patch, kLoopStartKey);
    if (!loopStart) loopStart = FindValue(m_patch, kResourceLoopStartKey);
    if (!loopStart) loopStart = start;
    const tVariant* loopEnd = FindValue(m_patch, kResourceLoopEndKey);
    if (!loopEnd) loopEnd = end;
    hand(kCurrentClipKey, FindValue(m_patch, kNameKey));
    hand(kTimeLineStartKey, start);
    hand(kTimeLineEndKey, end);
    hand(kLoopStartKey, loopStart);
    hand(kLoopEndKey, loopEnd);
    tVariant looping;
    const tVariant* loopEnabled = FindValue(m_patch, kLoopEnabledKey);
    looping = loopEnabled != nullptr && loopEnabled->AsBool();
    m_resource->HandleParameterChange(kLoopEnabledKey, looping, true);
    // Set before Play, so that the resource already has the window's start as its pending position
    // when it starts; no start key means 0.
    m_resource->SetPendingPlayPosition(start ? start->Value() : 0);
    return m_resource->Play(time);
}

void cClipPlayer::ForgetLinked(cPatchHolder* gone) {
    // The pointer is not owned, so it must be dropped here; Stop, Fade and IsPlaying would
    // otherwise call into a destroyed sound.
    if (AsHolder(m_resource) == gone) {
        m_resource = nullptr;
        m_resourcePatch = nullptr;  // the resource's own patch, unloaded with it
    }
    cSound::ForgetLinked(gone);
}

void cClipPlayer::ForgetPatchData(const std::set<const cPropertySet*>& sets) {
    if (sets.count(m_resourcePatch)) m_resourcePatch = nullptr;
    cSound::ForgetPatchData(sets);
}

int32_t cClipPlayer::Stop(int64_t time) { return m_resource ? m_resource->Stop(time) : 2; }

bool cClipPlayer::IsPlaying() { return m_resource ? m_resource->IsPlaying() : false; }

int32_t cClipPlayer::Fade(float durationMs, bool stopWhenDone, bool fadeOut, int64_t time) {
    return m_resource ? m_resource->Fade(durationMs, stopWhenDone, fadeOut, time) : 2;
}

int32_t cClipPlayer::GetCurrentPosition(uint32_t* position) {
    if (!m_resource) {
        if (position) *position = 0;
        return 2;
    }
    return m_resource->GetCurrentPosition(position);
}

}  // namespace Whorl
