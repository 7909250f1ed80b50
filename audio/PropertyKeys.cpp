/*
 * Keeps the lists of property names and builds from them a map from name hash to value kind.
 * cUnhasher::RegisterPropertyNames empties the map and passes each list to Register, which hands
 * the names to cUnhasher::AddName and files the kind under the hash that comes back. IsPropertyKey
 * and GetPropertyKind read this map, so registration has to run before their answers mean
 * anything. The map has no lock, so registering or clearing must not overlap a lookup on another
 * thread.
 */
#include "audio/PropertyKeys.h"

#include <map>

#include "audio/Unhasher.h"
#include "audio/Variant.h"

namespace Whorl {

namespace {

// A static inside the function is built on the first call, so code that runs during static
// initialization elsewhere still finds a constructed map.
std::map<uint32_t, int32_t>& Registry() {
    static std::map<uint32_t, int32_t> registry;
    return registry;
}

// Mute is listed here, so its kind is float although it reads like a switch.
const char* const kFloatKeys[] = {
    "Mute", "Tempo", "Volume", "Pan", "Pitch", "Attack", "Decay", "Sustain", "Release", "SendLevel0",
    "SendLevel1", "SendLevel2", "SendLevel3", "SendLevel4", "SendLevel5", "SendLevel6", "SendLevel7",
    "SendLevel8", "SendLevel9", "PitchVaryMin", "PitchVaryMax", "VolumeVaryMin", "VolumeVaryMax",
    "PanVaryMin", "PanVaryMax", "FloatArgument", "FloatDefault", "Quality", "FloatMinimum", "FloatMaximum",
    "FloatTransformMinimum", "FloatTransformMaximum"};

const char* const kIntKeys[] = {
    "LoadPriority", "Steps", "MinimumUnsigned", "MaximumUnsigned", "Type", "DisplayStartPosition",
    "DisplayEndPosition", "MasterModeSyncNumerator", "SourceModeSyncNumerator", "MasterModeFadeTime",
    "SourceModeFadeTime", "SyncNumerator", "BeatsPerBar", "BeatsPerBarDenominator", "Index", "Width",
    "Height", "Offset", "Length", "TimeLineStartPosition", "TimeLineEndPosition", "CurrentClip",
    "ResourceStartPosition", "ResourceEndPosition", "ResourceLoopStartPosition", "ResourceLoopEndPosition",
    "TimeLineLoopStartPosition", "TimeLineLoopEndPosition", "FadeLength", "GridResolution", "TimeUnitsType",
    "Priority", "IntervalMin", "IntervalMax", "RepeatsMin", "RepeatsMax", "MidiChannel", "Id",
    "ProgramNumber", "NumPrograms", "NumParameters", "NumInputs", "NumOutputs", "EffectsReturnNumber",
    "RowNumber", "Color"};

const char* const kBoolKeys[] = {
    "Live", "Expanded", "ArrangementDetailsExpanded", "TreeNodeExpanded", "MasterModeSyncOverride",
    "SourceModeSyncOverride", "MasterModeSyncEnabled", "SourceModeSyncEnabled", "SyncEnabled",
    "HideRepeatsParameters", "TempoEnabled", "ResourceLoopEnabled", "TimeLineLoopEnabled", "Stream",
    "Preload", "Solo", "Enabled", "Immediate", "MutualExclusionEnabled", "Expand", "Infinite", "Random",
    "RandomInterval", "RandomRepeats", "DontKillChildren"};

// The three sync denominators are strings, while their numerators are in the integer list.
const char* const kStringKeys[] = {
    "Master", "MasterEnable", "SyncSource", "SyncSlave", "SyncSourceMode", "MasterModeSyncDenominator",
    "MasterModeSyncSource", "MasterModeSyncSourceMode", "MasterModeSyncSlave", "MasterModeSyncSlaveMode",
    "SourceModeSyncDenominator", "SourceModeSyncSlave", "SourceModeSyncSource", "SourceModeSyncSlaveMode",
    "SourceModeSyncSourceMode", "SyncSlaveMode", "SyncDenominator", "Caption", "Name", "Parent",
    "SourceUrl", "Url", "EffectName", "VendorString", "ProductString", "ProgramName", "VstPluginName",
    "ParameterName", "ParameterLabel", "ParameterDisplay", "OutputBus", "OutputBusMixerChannel",
    "Parameter", "Argument", "InsertBus", "ControllerId", "ControllerTarget", "AutomationTarget",
    "AutomationController", "AutomationObject", "Override", "This", "CurrentSyncSource",
    "PendingSyncSource", "Follow", "Precede", "PlayInUnison", "RoundTrip", "Fade", "Stop", "Play", "Kill",
    "Start", "Cancel", "DoNothing", "DoNothingOnce", "Samples", "Beats", "Measures", "Markers",
    "Milliseconds", "Seconds", "LoopPoints", "UserDefined", "PlayerType", "ChildName", "Exemplar",
    "Resource", "ResourceName", "SampleResource", "MidiResource", "ArrangementResource", "SampleClip",
    "MidiClip", "ArrangementClip", "VstEffectPlugin", "VstInstrumentPlugin", "VstProgram", "Bus",
    "WaveMixer", "EditList", "Track", "TrackPlayer", "QueryDef", "Arrangement", "ArrangementPlayer",
    "Session", "SessionPlayer"};

// These are registered with kVariantEmpty: the unhasher learns the names, but IsPropertyKey stays
// false for them.
const char* const kNamesOnly[] = {
    "AutomationPoints", "VstParameterList", "ProjectSettings", "MixerChannel", "SoundClip",
    "CurrentImportTags", "QueryStringList", "QueryStopStringList", "SoundList", "ParameterList",
    "ArgumentList", "AutomationObjectList", "InsertEffects", "Automation", "TagList", "Event",
    "Event Track", "Event Mixer", "New Arrangement", "AutomationClip", "AttackRelease", "Envelope",
    "MutualExclusion", "LoopBox", "MidiLoopBox", "Transform", "Mixer", "Repeater", "Randomizer",
    "RandomSelector", "Submix", "Submix Bus"};

// Adding or removing a name means changing its count here. The check also catches a lost comma,
// since adjacent literals join: "Mute" "Tempo" would become the single name "MuteTempo" and leave
// 31 float keys.
static_assert(std::size(kFloatKeys) == 32 && std::size(kIntKeys) == 46 && std::size(kBoolKeys) == 25 &&
              std::size(kStringKeys) == 88 && std::size(kNamesOnly) == 32);

template <size_t N>
void Register(const char* const (&names)[N], int32_t kind) {
    for (const char* name : names) {
        uint32_t hash = cUnhasher::AddName(name);
        // If two names gave the same hash, the kind registered last would win. Skipping
        // kVariantEmpty keeps it out of the map, so GetPropertyKind can use it to mean unknown.
        if (kind != kVariantEmpty) Registry()[hash] = kind;
    }
}

}  // namespace

bool IsPropertyKey(uint32_t hash) { return Registry().count(hash) != 0; }

int32_t GetPropertyKind(uint32_t hash) {
    // find, unlike operator[], adds no entry, so asking about an unknown hash does not turn it
    // into a property key.
    auto it = Registry().find(hash);
    return it == Registry().end() ? kVariantEmpty : it->second;
}

void ClearPropertyKeys() { Registry().clear(); }

void cUnhasher::RegisterPropertyNames() {
    // Starting from an empty map makes a repeated call end with the same contents as the first.
    Registry().clear();
    Register(kFloatKeys, kVariantFloat);
    Register(kIntKeys, kVariantInt);
    Register(kBoolKeys, kVariantBool);
    Register(kStringKeys, kVariantString);
    Register(kNamesOnly, kVariantEmpty);
}

}  // namespace Whorl
