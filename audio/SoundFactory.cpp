#include "audio/SoundFactory.h"

#include "audio/EngineMessage.h"
#include "audio/EventParameter.h"
#include "audio/Hash.h"
#include "audio/Sound.h"
#include "audio/VstProgram.h"

namespace Whorl {

namespace {

using tMaker = cIPatchHolder* (*)();

template <class T>
cIPatchHolder* Make() {
    return new T();
}

struct tPlayerKind {
    const char* playerType;
    int32_t result;
    tMaker maker;  // null: no object of this kind is made by this build
};

// Every player type the engine knows.  The kinds whose classes join the
// engine later have no maker yet: their patches give no object.
const tPlayerKind kPlayerKinds[] = {
    {"Mixer", kFactoryCreated, nullptr},
    {"MixerChannel", kFactoryCreated, nullptr},
    {"Repeater", kFactoryCreated, nullptr},
    {"LoopBox", kFactoryCreated, nullptr},
    {"AutomationClip", kFactoryCreated, nullptr},
    {"VstEffectPlugin", kFactoryCreated, nullptr},
    {"VstInstrumentPlugin", kFactoryCreated, nullptr},
    {"VstProgram", kFactoryCreated, Make<cVstProgram>},
    {"ArrangementClip", kFactoryCreated, nullptr},
    {"Bus", kFactoryCreated, nullptr},
    {"Randomizer", kFactoryCreated, nullptr},
    {"Arrangement", kFactoryCreated, nullptr},
    {"Parameter", kFactoryCreated, Make<cEventParameter>},
    {"TrackPlayer", kFactoryCreated, nullptr},
    {"RandomSelector", kFactoryCreated, nullptr},
    {"MutualExclusion", kFactoryCreated, Make<cSound>},  // no behaviour of its own
    {"Envelope", kFactoryCreated, nullptr},
    {"EditList", kFactoryCreated, nullptr},
    {"SampleResource", kFactoryResourceType, nullptr},
    {"MidiResource", kFactoryResourceType, nullptr},
};

}  // namespace

int32_t CreatePlayerObject(uint32_t playerTypeHash, cIPatchHolder** object) {
    *object = nullptr;
    if (playerTypeHash == kEventClipHash) return kFactoryResourceType;
    for (const tPlayerKind& kind : kPlayerKinds) {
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
