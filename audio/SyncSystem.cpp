/*
 * Works out when a clip starts against the music that plays already, and what becomes of that
 * music. Play scans the lists for the clip, asks GetNextSyncTime for the next grid point of the
 * source at the front of s_arrangements, picks a mode from layered patches, then plays the clip
 * and records it. In the stop mode StopAll empties the lists first, so the new entry must be added
 * after it. Entries hold names, not pointers, so a lookup can give null and its users have to test
 * for that.
 */
#include "audio/SyncSystem.h"

#include <cmath>
#include <initializer_list>

#include "audio/ClipPlayer.h"
#include "audio/Hash.h"
#include "audio/MixTime.h"
#include "audio/PatchPropertyKeys.h"
#include "audio/Sound.h"
#include "audio/WhorlSoundSystem.h"

namespace Whorl {

namespace {

// Times and positions here count frames, so one second is 44100 and half a second 22050.
constexpr double kFramesPerSecond = 44100.0;
// Grid steps from here on are beyond any 32-bit timeline (and beyond what
// the start-time arithmetic can hold).
constexpr double kLargestStep = 1e15;

const uint32_t kSourceModeKey = HashSymbolName("SourceModeSyncSourceMode");
const uint32_t kMasterModeKey = HashSymbolName("MasterModeSyncSourceMode");
const uint32_t kSourceFadeKey = HashSymbolName("SourceModeFadeTime");
const uint32_t kTempoKey = HashSymbolName("Tempo");
const uint32_t kBeatsPerBarKey = HashSymbolName("BeatsPerBar");
const uint32_t kMasterNumeratorKey = HashSymbolName("MasterModeSyncNumerator");
const uint32_t kMasterDenominatorKey = HashSymbolName("MasterModeSyncDenominator");
const uint32_t kMasterOverrideKey = HashSymbolName("MasterModeSyncOverride");
const uint32_t kSourceNumeratorKey = HashSymbolName("SourceModeSyncNumerator");
const uint32_t kSourceDenominatorKey = HashSymbolName("SourceModeSyncDenominator");
const uint32_t kSourceOverrideKey = HashSymbolName("SourceModeSyncOverride");

// Mode values, compared as hashes with what the patches store. kStop is also the mode Play uses
// when no layer names one.
const uint32_t kFollow = HashSymbolName("Follow");
const uint32_t kRoundTrip = HashSymbolName("RoundTrip");
const uint32_t kUnison = HashSymbolName("Unison");
const uint32_t kStop = HashSymbolName("Stop");

// Units a grid can be counted in; tGrid::Step turns them into frames, and an unknown unit gives no
// grid.
const uint32_t kSamples = HashSymbolName("Samples");
const uint32_t kMilliseconds = HashSymbolName("Milliseconds");
const uint32_t kSeconds = HashSymbolName("Seconds");
const uint32_t kBeats = HashSymbolName("Beats");
const uint32_t kMarkers = HashSymbolName("Markers");
const uint32_t kMeasures = HashSymbolName("Measures");
const uint32_t kLoopPoints = HashSymbolName("LoopPoints");



// A missing property or a null set counts as false, so override flags are off unless a patch turns
// them on.
bool IsTrue(const cPropertySet* set, uint32_t key) {
    const tVariant* v = FindValue(set, key);
    return v && v->AsBool();
}

cPropertySet* PatchNamed(const tVariant* name) {
    cWhorlSoundSystem* engine = cWhorlSoundSystem::Get();
    return name && engine ? engine->FindPatchDataByVariant(*name) : nullptr;
}

cPropertySet* PatchNamed(const cString& name) {
    cWhorlSoundSystem* engine = cWhorlSoundSystem::Get();
    cPropertySet* patch = nullptr;
    if (!engine || name.empty() || engine->FindPatchData(name, &patch) != 0) return nullptr;
    return patch;
}

// A time in milliseconds, written as an integer or a float (0 when absent).
float Milliseconds(const tVariant* value) {
    if (!value) return 0.0f;
    return value->Kind() == kVariantFloat ? value->AsFloat() : static_cast<float>(value->Value());
}

// Takes what the lists need from the clip's patch. Without a name the entry's FindSound returns
// null, so it cannot serve as a sync source.
tSyncEntry EntryOf(cClipPlayer* clip) {
    tSyncEntry entry;
    const cPropertySet* patch = clip->GetPatch();
    if (const tVariant* v = FindValue(patch, kNameKey)) entry.name = v->ToString();
    if (const tVariant* v = FindValue(patch, kResourceNameKey)) entry.resourceName = v->ToString();
    return entry;
}

// The grid settings gathered from the layers, each overriding the earlier
// ones only where it has the property.
struct tGrid {
    // With these defaults the step is one measure: 4 beats of 22050 frames at 120 beats per
    // minute, 88200 frames.
    double tempo = 120.0;
    uint32_t beatsPerBar = 4;
    uint32_t count = 1;
    uint32_t unit = kMeasures;
    uint32_t origin = 0;
    uint32_t start = 0, end = 0, loopStart = 0, loopEnd = 0;

    void Take(const cPropertySet* set, uint32_t key, double& field) {
        if (const tVariant* v = FindValue(set, key)) field = NumericFloat(*v);
    }
    void Take(const cPropertySet* set, uint32_t key, uint32_t& field) {
        // A float is cut to a whole number, so 4.7 becomes 4; other kinds are read through
        // Value().
        if (const tVariant* v = FindValue(set, key)) field = v->Kind() == kVariantFloat ? static_cast<uint32_t>(v->AsFloat()) : v->Value();
    }
    void TakeAlways(const cPropertySet* set, uint32_t key, uint32_t& field, uint32_t fallback) {
        // Reset first, so a value from an earlier layer cannot survive when this set lacks the
        // key.
        field = fallback;
        Take(set, key, field);
    }

    // Frames between grid points; 0 when the settings give none.
    double Step() const {
        const double n = count;
        if (unit == kSamples) return n;
        // Multiplied in 64 bits, since a 32-bit product would overflow from a count of about
        // 97400. 250 ms give 11025 frames; 1 ms gives 44, the fraction being dropped.
        if (unit == kMilliseconds) return static_cast<double>(static_cast<uint64_t>(count) * 44100u / 1000u);
        if (unit == kSeconds) return n * kFramesPerSecond;
        // A marker counts as a beat. The tempo test avoids dividing by zero; the 0 returned
        // instead makes GetNextSyncTime start the clip at once.
        if (unit == kBeats || unit == kMarkers) return tempo > 0.0 ? n * kFramesPerSecond * 60.0 / tempo : 0.0;
        if (unit == kMeasures) return tempo > 0.0 ? n * beatsPerBar * kFramesPerSecond * 60.0 / tempo : 0.0;
        // The step is the length of the loop, or of the whole timeline when no loop end is set.
        // The count plays no part for this unit.
        if (unit == kLoopPoints) return loopEnd != 0 ? static_cast<uint32_t>(loopEnd - loopStart) : static_cast<uint32_t>(end - start);
        return 0.0;
    }
};

}  // namespace

cSyncSystem::tEntryList cSyncSystem::s_arrangements;
cSyncSystem::tEntryList cSyncSystem::s_unison;
cSyncSystem::tEntryList cSyncSystem::s_stopping;

cSound* tSyncEntry::FindSound() const {
    cWhorlSoundSystem* engine = cWhorlSoundSystem::Get();
    cSound* sound = nullptr;
    if (!engine || name.empty() || engine->FindSoundByHash(HashSymbolName(name), &sound) != 0) return nullptr;
    return sound;
}

int32_t cSyncSystem::Play(cClipPlayer* clip) {
    if (!clip) return 2;
    // This start time stands when nothing is playing in sync: GetNextSyncTime leaves it untouched
    // when it returns 2, which is why its result is not tested below.
    int64_t time = MixTimeNow();
    const tSyncEntry entry = EntryOf(clip);
    const cPropertySet* patch = clip->GetPatch();
    const cPropertySet* resourcePatch = clip->ResourcePatch();
    const tVariant* resourcePatchName = FindValue(resourcePatch, kNameKey);
    const cString resourceName = resourcePatchName ? resourcePatchName->ToString() : cString();

    // sameArrangement means that a listed entry shares the clip's resource, either as its name or
    // as its resource name; sameClip means the clip itself is listed. The second is looked for
    // only after the first is found, and a clip without a resource name matches neither.
    bool sameArrangement = false, sameClip = false;
    if (!s_arrangements.empty()) {
        for (const tEntryList* list : {&s_arrangements, &s_unison})
            for (const tSyncEntry& e : *list) {
                if (!resourceName.empty() && (e.name == resourceName || e.resourceName == resourceName))
                    sameArrangement = true;
            }
        if (sameArrangement) {
            for (const tEntryList* list : {&s_arrangements, &s_unison})
                for (const tSyncEntry& e : *list)
                    if (e.name == entry.name) sameClip = true;
        }
        GetNextSyncTime(patch, &time);
    }

    // The mode: the clip, its arrangement, the playing source and its
    // arrangement, then the engine default.
    const cPropertySet* sourcePatch = nullptr;
    const cPropertySet* sourceResource = nullptr;
    if (!s_arrangements.empty()) {
        cSound* source = s_arrangements.front().FindSound();
        // A source that no longer plays has no say in the mode, so its two layers stay null and
        // are passed over.
        if (source && source->IsPlaying()) {
            sourcePatch = source->GetPatch();
            sourceResource = PatchNamed(FindValue(sourcePatch, kResourceNameKey));
        }
    }
    uint32_t mode = kStop;
    cWhorlSoundSystem* engine = cWhorlSoundSystem::Get();
    const cPropertySet* layers[] = {patch, resourcePatch, sourcePatch, sourceResource,
                                    engine ? engine->DefaultProperties() : nullptr};
    // The first layer that has the property decides. If the clip's patch says "Unison" and the
    // engine default says "Stop", the clip plays in unison.
    for (const cPropertySet* layer : layers)
        if (const tVariant* v = FindValue(layer, kSourceModeKey)) {
            mode = v->Value();
            break;
        }

    int32_t result = 0;
    if (mode == kFollow || mode == kRoundTrip) {
        if (!sameClip) {
            // "RoundTrip" puts the clip in front, which makes it the new sync source; "Follow"
            // puts it at the back, so the present source stays.
            AddToArrangementList(entry, mode == kRoundTrip);
            result = clip->Play(time);
        }
    } else if (mode == kUnison) {
        if (!sameClip) result = clip->Play(time);
    } else if (!sameClip) {
        // The old music is stopped at the same frame at which the clip starts, so the change falls
        // on the grid point.
        StopAll(time);
        result = clip->Play(time);
    }

    // The fade applies only when the clip's arrangement was not in the lists yet. The clip's own
    // fade time goes before that of its resource.
    if (!sameArrangement) {
        const tVariant* fade = FindValue(patch, kSourceFadeKey);
        if (!fade) fade = FindValue(resourcePatch, kSourceFadeKey);
        const float fadeMs = Milliseconds(fade);
        if (fadeMs > 0.0f) clip->Fade(fadeMs, false, false, time);
    }
    // A clip that does not loop gets its stop scheduled right away: from resource position 1000 to
    // 45100 it runs 44100 frames, so it stops one second after its start time.
    if (!IsTrue(patch, kLoopEnabledKey)) {
        const tVariant* start = FindValue(patch, kResourceStartKey);
        const tVariant* end = FindValue(patch, kResourceEndKey);
        const uint32_t length = (end ? end->Value() : 0) - (start ? start->Value() : 0);
        clip->Stop(time + length);
    }
    // "Follow" and "RoundTrip" were entered above. A clip in the stop mode goes to the front of
    // the list that StopAll has emptied and becomes the source.
    if (mode == kUnison)
        s_unison.push_back(entry);
    else if (mode != kFollow && mode != kRoundTrip)
        AddToArrangementList(entry, true);
    return result;
}

// Gathers the grid in layers, each overriding the one before: engine defaults, the source's
// resource, the source, then the new clip's resource and the clip. The source's position on that
// grid gives the frames left to the next point.
int32_t cSyncSystem::GetNextSyncTime(const cPropertySet* patch, int64_t* time) {
    if (s_arrangements.empty()) {
        if (time) *time = MixTimeNow();
        return 0;
    }
    cSound* source = s_arrangements.front().FindSound();
    if (!source || !source->IsPlaying()) return 2;
    cWhorlSoundSystem* engine = cWhorlSoundSystem::Get();

    tGrid grid;
    const cPropertySet* defaults = engine ? engine->DefaultProperties() : nullptr;
    grid.Take(defaults, kTempoKey, grid.tempo);
    grid.Take(defaults, kBeatsPerBarKey, grid.beatsPerBar);
    grid.Take(defaults, kMasterNumeratorKey, grid.count);
    grid.Take(defaults, kMasterDenominatorKey, grid.unit);

    const cPropertySet* sourcePatch = source->GetPatch();
    if (const tVariant* resource = FindValue(sourcePatch, kResourceNameKey)) {
        const cPropertySet* r = PatchNamed(resource);
        grid.Take(r, kTempoKey, grid.tempo);
        grid.Take(r, kBeatsPerBarKey, grid.beatsPerBar);
        grid.Take(r, kMasterNumeratorKey, grid.count);
        grid.Take(r, kMasterDenominatorKey, grid.unit);
        // The resource's ranges replace whatever was there, with 0 for a missing one; the source's
        // own patch can still override them below.
        grid.TakeAlways(r, kTimeLineStartKey, grid.start, 0);
        grid.TakeAlways(r, kTimeLineEndKey, grid.end, 0);
        grid.TakeAlways(r, kLoopStartKey, grid.loopStart, 0);
        grid.TakeAlways(r, kLoopEndKey, grid.loopEnd, 0);
        grid.TakeAlways(patch, kTimeLineStartKey, grid.origin, 0xFFFFFFFFu);
    }
    grid.Take(sourcePatch, kTempoKey, grid.tempo);
    grid.Take(sourcePatch, kBeatsPerBarKey, grid.beatsPerBar);
    // Tempo and beats per bar are taken whenever the source has them, but its count and unit only
    // under the override flag. Otherwise those of the resource or the defaults hold.
    if (IsTrue(sourcePatch, kMasterOverrideKey)) {
        grid.Take(sourcePatch, kMasterNumeratorKey, grid.count);
        grid.Take(sourcePatch, kMasterDenominatorKey, grid.unit);
    }
    grid.Take(sourcePatch, kTimeLineStartKey, grid.origin);
    grid.Take(sourcePatch, kTimeLineStartKey, grid.start);
    grid.Take(sourcePatch, kTimeLineEndKey, grid.end);
    grid.Take(sourcePatch, kLoopStartKey, grid.loopStart);
    grid.Take(sourcePatch, kLoopEndKey, grid.loopEnd);
    // The new clip may change the beats per bar and, with its own override flag, the count and
    // unit. The tempo stays that of the source, because the grid runs along the music being heard.
    if (patch != sourcePatch) {
        const cPropertySet* layers[] = {PatchNamed(FindValue(patch, kResourceNameKey)), patch};
        for (const cPropertySet* layer : layers) {
            grid.Take(layer, kBeatsPerBarKey, grid.beatsPerBar);
            if (IsTrue(layer, kSourceOverrideKey)) {
                grid.Take(layer, kSourceNumeratorKey, grid.count);
                grid.Take(layer, kSourceDenominatorKey, grid.unit);
            }
        }
    }

    const int64_t now = MixTimeNow();
    const double step = grid.Step();
    // Settings without a usable grid (an unknown unit, a zero count or
    // tempo, an empty loop, or a step beyond any timeline): start at once.
    if (!(step >= 1.0) || !(step < kLargestStep)) {
        if (time) *time = now;
        return 0;
    }
    uint32_t position = 0;
    source->GetCurrentPosition(&position);
    const uint32_t d = position - grid.origin;
    // Takes the first grid point after d. With a step of 88200 and d at 100000, floor gives 1, the
    // next point is 176400 and the wait 76400; exactly on 88200 the wait is a full step. Rounding
    // down comes after the multiplication so that fractions do not add up: at 130 beats per minute
    // the third beat is at 61061, not at 3 times 20353.
    const double next = std::trunc((std::floor(d / step) + 1.0) * step);
    const uint32_t wait = static_cast<uint32_t>(static_cast<uint64_t>(next) - d);
    if (time) *time = now + wait;
    return 0;
}

int32_t cSyncSystem::StopAll(int64_t time) {
    const tEntryList arrangements = s_arrangements;  // stopping may change the lists
    const tEntryList unison = s_unison;
    for (const tSyncEntry& e : arrangements) {
        cSound* sound = e.FindSound();
        if (!sound) continue;
        const cPropertySet* patch = sound->GetPatch();
        const cPropertySet* resource = PatchNamed(e.resourceName);
        const tVariant* mode = FindValue(patch, kMasterModeKey);
        if (!mode) mode = FindValue(resource, kMasterModeKey);
        // No mode anywhere counts as "Stop". A sound with another mode plays on, but its entry
        // still goes when the lists are emptied below, so it is no longer a sync source.
        if (mode && mode->Value() != kStop) continue;  // keeps playing
        const tVariant* fade = FindValue(patch, kMasterFadeKey);
        if (!fade) fade = FindValue(resource, kMasterFadeKey);
        const float fadeMs = Milliseconds(fade);
        if (fadeMs > 0.0f)
            sound->Fade(fadeMs, true, true, time);
        else
            sound->Stop(time);
    }
    // Unison sounds are stopped without a look at their mode or fade time.
    for (const tSyncEntry& e : unison)
        if (cSound* sound = e.FindSound()) sound->Stop(time);
    s_arrangements.clear();
    s_unison.clear();
    return 0;
}

// The front matters: Play, GetNextSyncTime and GetCurrentSyncSource take the first entry as the
// source.
void cSyncSystem::AddToArrangementList(const tSyncEntry& entry, bool atFront) {
    if (atFront)
        s_arrangements.insert(s_arrangements.begin(), entry);
    else
        s_arrangements.push_back(entry);
}

void cSyncSystem::RemoveFromArrangementList(const cString& name) {
    for (auto it = s_arrangements.begin(); it != s_arrangements.end(); ++it)
        if (it->resourceName == name) {
            // Erasing invalidates the iterator, so the loop has to end here; further entries of
            // the same resource stay.
            s_arrangements.erase(it);
            return;
        }
}

// The lists keep strings, so each one is hashed for the comparison.
bool cSyncSystem::IsInSyncLists(uint32_t nameHash, bool byResource) {
    for (const tEntryList* list : {&s_arrangements, &s_unison})
        for (const tSyncEntry& e : *list)
            if (HashSymbolName(byResource ? e.resourceName : e.name) == nameHash) return true;
    return false;
}

cString cSyncSystem::GetCurrentSyncSource() { return s_arrangements.empty() ? cString() : s_arrangements.front().name; }

// The list sizes that would go to the diagnostic calls are not reported:
// those calls produce no output in this engine.
void cSyncSystem::Update() {
    for (auto it = s_stopping.begin(); it != s_stopping.end(); ++it) {
        cSound* sound = it->FindSound();
        if (!sound || !sound->IsPlaying()) {
            s_stopping.erase(it);
            // The iterator is no longer valid after the erase; the next call goes on with the
            // rest.
            break;
        }
    }
}

// Leaves s_stopping alone; Shutdown empties that one as well.
void cSyncSystem::ClearLists() {
    s_arrangements.clear();
    s_unison.clear();
}

void cSyncSystem::Shutdown() {
    ClearLists();
    s_stopping.clear();
}

}  // namespace Whorl
