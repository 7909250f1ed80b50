// The engine-wide defaults that sounds read when their own patch lacks a key.
#include "audio/Hash.h"
#include "audio/WhorlSoundSystem.h"

namespace Whorl {

namespace {

// These helpers fix the value's type through their parameter, so a literal is stored as the bool,
// float or int the call names. Writing a key that is already present replaces its value.
void Put(cPropertySet& set, const char* key, const tVariant& value) { set[HashSymbolName(key)] = value; }
void PutBool(cPropertySet& set, const char* key, bool v) { set[HashSymbolName(key)] = v; }
void PutFloat(cPropertySet& set, const char* key, float v) { set[HashSymbolName(key)] = v; }
void PutInt(cPropertySet& set, const char* key, int32_t v) { set[HashSymbolName(key)] = v; }

}  // namespace

// Writes each default under its hashed name, overwriting those keys in the set and leaving others
// alone. Readers must look a key up by the same hash and expect the type stored here.
void FillDefaultProperties(cPropertySet& s) {
    for (const char* k : {"Expanded", "Enabled", "Live", "Mute", "Solo"}) PutBool(s, k, false);
    PutFloat(s, "Volume", 1.0f);
    PutFloat(s, "Pan", 0.5f);
    PutFloat(s, "Pitch", 0.0f);
    for (const char* k : {"SendLevel0", "SendLevel1", "SendLevel2", "SendLevel3", "SendLevel4", "SendLevel5",
                          "SendLevel6", "SendLevel7", "SendLevel8", "SendLevel9"})
        PutFloat(s, k, 1.0f);
    PutFloat(s, "FloatMinimum", 0.0f);
    PutFloat(s, "FloatMaximum", 1.0f);
    PutFloat(s, "FloatTransformMinimum", 0.0f);
    PutFloat(s, "FloatTransformMaximum", 1.0f);
    PutFloat(s, "FloatArgument", 1.0f);
    PutFloat(s, "FloatDefault", 1.0f);
    // The channel is stored as the hash of its name; the cast to signed keeps the 32 bits, so a
    // reader gets the same hash back by converting to unsigned.
    PutInt(s, "OutputBusMixerChannel", static_cast<int32_t>(HashSymbolName("Master Bus")));
    // With these zeros an envelope rises to full level within a millisecond and ends at once on
    // Stop, as its release is under the 20 ms limit.
    for (const char* k : {"Attack", "Decay", "Sustain", "Release"}) PutFloat(s, k, 0.0f);
    PutInt(s, "IntervalMin", 0);
    PutInt(s, "IntervalMax", 1000);
    PutInt(s, "RepeatsMin", 1);
    PutInt(s, "RepeatsMax", 1);
    PutInt(s, "MidiChannel", 0);
    // Each vary range has equal ends, so it has no width, and it sits on the plain default of its
    // parameter: 0 for pitch, 1 for volume, 0.5 for pan.
    PutFloat(s, "PitchVaryMin", 0.0f);
    PutFloat(s, "PitchVaryMax", 0.0f);
    PutFloat(s, "VolumeVaryMin", 1.0f);
    PutFloat(s, "VolumeVaryMax", 1.0f);
    PutFloat(s, "PanVaryMin", 0.5f);
    PutFloat(s, "PanVaryMax", 0.5f);
    PutInt(s, "Steps", 9542595);
    PutInt(s, "Color", 9542595);
    PutInt(s, "TimeUnitsType", 0);
    PutFloat(s, "Tempo", 120.0f);
    PutBool(s, "TempoEnabled", false);
    PutInt(s, "BeatsPerBar", 4);
    PutInt(s, "BeatsPerBarDenominator", 4);
    PutInt(s, "ResourceEndPosition", 5292000);
    PutInt(s, "TimeLineEndPosition", 5292000);
    PutInt(s, "TimeLineStartPosition", 0);
    PutInt(s, "ResourceStartPosition", 0);
    PutInt(s, "TimeLineLoopStartPosition", 0);
    // As an unsigned 32-bit number -1 is 0xFFFFFFFF, the same value cClipPlayer keeps for a loop
    // end that is not set.
    PutInt(s, "TimeLineLoopEndPosition", -1);
    PutBool(s, "TimeLineLoopEnabled", false);
    PutInt(s, "ResourceLoopStartPosition", 0);
    PutInt(s, "ResourceLoopEndPosition", -1);
    for (const char* k : {"ResourceLoopEnabled", "MutualExclusionEnabled", "Stream", "Preload", "Override",
                          "MasterModeSyncOverride", "SourceModeSyncOverride"})
        PutBool(s, k, false);
    // Both modes get the same set of keys, built by prefixing: "SourceMode" and "SyncEnabled" give
    // "SourceModeSyncEnabled", the key cClipPlayer::Play looks up. A changed suffix here must be
    // changed at its readers too.
    for (const char* mode : {"MasterMode", "SourceMode"}) {
        std::string m(mode);
        PutBool(s, (m + "SyncEnabled").c_str(), true);
        PutInt(s, (m + "SyncNumerator").c_str(), 1);
        Put(s, (m + "SyncDenominator").c_str(), tVariant("Measures"));
        Put(s, (m + "SyncSlave").c_str(), tVariant("None"));
        Put(s, (m + "SyncSlaveMode").c_str(), tVariant("Stop"));
        Put(s, (m + "SyncSource").c_str(), tVariant("CurrentArrangement"));
        Put(s, (m + "SyncSourceMode").c_str(), tVariant("Stop"));
    }
    for (const char* k : {"Immediate", "Infinite", "Random", "RandomInterval", "RandomRepeats"}) PutBool(s, k, false);
}

}  // namespace Whorl
