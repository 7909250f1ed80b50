// cSyncSystem: musical sync between arrangement clips.  A clip that asks for
// sync starts on the next grid point (beat, bar, second, loop...) of the
// music that plays already, and its mode decides what happens to that
// music: stopped (with a fade), queued behind, or played together.  The
// first entry of the arrangement list is the current sync source.  Its
// lists are process-wide; everything runs under the engine lock.
#pragma once

#include <cstdint>
#include <vector>

#include "audio/PropertySet.h"
#include "audio/String.h"

namespace Whorl {

class cClipPlayer;
class cSound;

// One clip in the sync lists: the clip patch's "Name" and "ResourceName".
// The sound is looked up by the name whenever it is needed, so an entry
// never points at an object that a project unload has dropped.
struct tSyncEntry {
    cString name;
    cString resourceName;
    // The clip's sound, or null when its patch is no longer loaded.
    cSound* FindSound() const;
};

class cSyncSystem {
public:
    using tEntryList = std::vector<tSyncEntry>;

    // The sync start of a clip player: finds its start time on the grid of
    // the current source, applies its mode and plays it.
    static int32_t Play(cClipPlayer* clip);
    // Writes the start time of patch p's sound on the sync grid: 0, or 2
    // (time untouched) when the current source does not play.
    static int32_t GetNextSyncTime(const cPropertySet* patch, int64_t* time);
    // Stops (or fades out) the arrangement list's sounds whose master mode is
    // "Stop", stops every unison sound, then empties both lists.
    static int32_t StopAll(int64_t time);
    static void AddToArrangementList(const tSyncEntry& entry, bool atFront);
    // Removes the first entry whose resource name is name.
    static void RemoveFromArrangementList(const cString& name);
    // Whether an entry of the arrangement list, then of the unison list, has
    // this name hash (or, with byResource, this resource name hash).
    static bool IsInSyncLists(uint32_t nameHash, bool byResource);
    // The first entry's name, empty when the list is empty.
    static cString GetCurrentSyncSource();
    // The per-block step, first in the engine update: drops the first
    // stopping-list entry whose sound no longer plays (one per call).
    static void Update();
    // Empties the arrangement and unison lists (project unloading).
    static void ClearLists();
    // Forgets everything.
    static void Shutdown();

    static const tEntryList& ArrangementList() { return s_arrangements; }
    static const tEntryList& UnisonList() { return s_unison; }
    static const tEntryList& StoppingList() { return s_stopping; }

private:
    static tEntryList s_arrangements;
    static tEntryList s_unison;
    static tEntryList s_stopping;  // nothing in the engine adds to it
};

}  // namespace Whorl
