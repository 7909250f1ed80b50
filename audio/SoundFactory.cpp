/*
 * Turns the hash of a player type name into a new sound object. CreatePlayerObject looks the hash
 * up in a constant table whose rows pair a name with a result code and a maker function, and each
 * maker is an instance of the Make template. The result code and the object are separate answers:
 * some known types give a code but no object. Supporting another type takes one more row in the
 * table.
 */
#include "audio/SoundFactory.h"

#include "audio/Arrangement.h"
#include "audio/AutomationClip.h"
#include "audio/BusSound.h"
#include "audio/ClipPlayer.h"
#include "audio/EngineMessage.h"
#include "audio/Envelope.h"
#include "audio/EventParameter.h"
#include "audio/Hash.h"
#include "audio/LoopBox.h"
#include "audio/MixerSound.h"
#include "audio/Repeater.h"
#include "audio/Selector.h"
#include "audio/Sound.h"
#include "audio/TrackPlayer.h"
#include "audio/VstProgram.h"

namespace Whorl {

namespace {

using tMaker = cIPatchHolder* (*)();

// Gives each class a plain function of the same signature, so its address fits in the table. The
// new object is handed out as a raw pointer, and nothing here deletes it.
template <class T>
cIPatchHolder* Make() {
    return new T();
}

// One row of the table; result is returned for a matching name whether or not there is a maker.
struct tPlayerKind {
    const char* playerType;
    int32_t result;
    tMaker maker;  // null: no object of this kind is made by this build
};

// Every player type the engine knows, with the maker of its object.
const tPlayerKind kPlayerKinds[] = {
    {"Mixer", kFactoryCreated, Make<cMixer>},
    {"MixerChannel", kFactoryCreated, Make<cMixerChannel>},
    {"Repeater", kFactoryCreated, Make<cRepeater>},
    {"LoopBox", kFactoryCreated, Make<cLoopBox>},
    {"AutomationClip", kFactoryCreated, Make<cAutomationClip>},
    {"VstEffectPlugin", kFactoryCreated, Make<cVstProgram>},
    {"VstInstrumentPlugin", kFactoryCreated, Make<cVstProgram>},
    {"VstProgram", kFactoryCreated, Make<cVstProgram>},
    {"ArrangementClip", kFactoryCreated, Make<cClipPlayer>},
    {"Bus", kFactoryCreated, Make<cBus>},
    {"Randomizer", kFactoryCreated, Make<cRandomizer>},
    {"Arrangement", kFactoryCreated, Make<cArrangement>},
    {"Parameter", kFactoryCreated, Make<cEventParameter>},
    {"TrackPlayer", kFactoryCreated, Make<cTrackPlayer>},
    {"RandomSelector", kFactoryCreated, Make<cRandomSelector>},
    {"MutualExclusion", kFactoryCreated, Make<cMutualExclusion>},  // no behaviour of its own
    {"Envelope", kFactoryCreated, Make<cEnvelope>},
    {"EditList", kFactoryCreated, nullptr},
    {"SampleResource", kFactoryResourceType, nullptr},
    {"MidiResource", kFactoryResourceType, nullptr},
};

}  // namespace

// A caller must test the object as well as the code: "EditList" returns kFactoryCreated and leaves
// the object null.
int32_t CreatePlayerObject(uint32_t playerTypeHash, cIPatchHolder** object) {
    *object = nullptr;
    // Event clips have no row in the table, so without this test they would be reported as
    // unknown.
    if (playerTypeHash == kEventClipHash) return kFactoryResourceType;
    for (const tPlayerKind& kind : kPlayerKinds) {
        // The first matching row decides, so names must be unique in the table.
        if (HashSymbolName(kind.playerType) != playerTypeHash) continue;
        if (kind.maker) {
            *object = kind.maker();
        } else if (kind.result == kFactoryCreated && HashSymbolName("EditList") != playerTypeHash) {
            LogEngineLine("player type '%s' is not available; its patch makes no sound", kind.playerType);
        }
        return kind.result;
    }
    return kFactoryUnknownType;
}

}  // namespace Whorl
