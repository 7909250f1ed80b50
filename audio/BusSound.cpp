// cBus: a bus mixer of the mixing graph driven by the sound tree.
#include "audio/BusSound.h"

#include "audio/EngineMessage.h"
#include "audio/Hash.h"
#include "audio/MixSoundSystem.h"
#include "audio/PatchPropertyKeys.h"
#include "audio/VstProgram.h"
#include "audio/WhorlSoundSystem.h"

namespace Whorl {

namespace {
const uint32_t kEffectsReturnKey = HashSymbolName("EffectsReturnNumber");
}  // namespace

cBus::cBus() : m_mixer(std::make_unique<WhorlMix::cBusMixer>(WhorlMix::kBusFormat, false)) {}

cBus::~cBus() {
    // The mixer is killed while still whole; m_mixer is released only after this body.
    if (m_mixer) m_mixer->Kill();
}

int32_t cBus::Play(int64_t time) { return m_mixer->Play(time); }
int32_t cBus::StopNow() { return m_mixer->StopNow(); }
int32_t cBus::Stop(int64_t time) { return m_mixer->Stop(time); }
int32_t cBus::Kill() { return m_mixer->Kill(); }

int32_t cBus::GetChannelLevel(int32_t channel, float* level, bool reset) {
    // Reports level 0 and code 3 without asking the mixer, whatever the channel.
    if (level) *level = 0.0f;
    return 3;
}

// Takes the two routing keys itself and leaves the others to cSound. A return number still empty
// after WithEngineDefault becomes -1, an ordinary bus. While a patch is being set, the list is
// read but the output bus is not connected from here.
int32_t cBus::HandleParameterChange(uint32_t key, const tVariant& value, bool propagate) {
    if (key == kEffectsReturnKey) {
        const tVariant v = WithEngineDefault(key, value);
        m_effectsReturnNumber = v.Kind() == kVariantEmpty ? -1 : v.AsInt();
        return 0;
    }
    if (key == kSoundListKey) {
        ReadReturnList(value);
        if (!m_settingPatch) HandleOutputBusChange();
        return 0;
    }
    return cSound::HandleParameterChange(key, value, propagate);
}

// Rebuilds the return buses from a set of channel names. Each name leads to a channel, then to its
// bus patch, which gives the number n and the name of the cBus. The old routing is cleared first,
// so a value without a string set leaves no return buses.
void cBus::ReadReturnList(const tVariant& value) {
    m_mixer->ClearReturnBuses();
    cWhorlSoundSystem* engine = cWhorlSoundSystem::Get();
    const cStringSet* names = value.ObjectAs<cStringSet>();
    if (!names || !engine) return;
    for (const cString& name : *names) {
        // The list names effects return channels; each names its bus.
        cPropertySet* channel = nullptr;
        if (engine->FindPatchData(name, &channel) != 0 || !channel) continue;
        cPropertySet* busPatch = engine->FollowPatchReference(channel, kChildNameKey);
        if (!busPatch) continue;
        const tVariant* number = busPatch->Find(kEffectsReturnKey);
        const int32_t n = number ? number->AsInt() : -1;
        // -1 is passed over without a log line, while a number such as 4, with kSendCount at 4, is
        // logged and skipped.
        if (n == -1) continue;
        if (n < 0 || n >= WhorlMix::kSendCount) {
            LogEngineLine("bus: return channel '%s' has the return number %d, outside 0..%d; skipped", name.c_str(), n,
                          WhorlMix::kSendCount - 1);
            continue;
        }
        const tVariant* busName = busPatch->Find(kNameKey);
        cIPatchHolder* holder = nullptr;
        if (busName) engine->FindPatch(busName->Value(), &holder);
        // Leaving out this bus keeps the mixer from becoming its own output.
        if (auto* returnBus = dynamic_cast<cBus*>(holder); returnBus && returnBus != this) {
            m_mixer->SetReturnBus(n, returnBus->Mixer());
            returnBus->Mixer()->SetOutputBus(m_mixer.get());
        }
        cSound* sound = nullptr;
        // The channel's sound becomes a member even when no return bus was found for it above.
        if (engine->FindSound(tVariant(name), &sound) == 0 && sound) {
            AddMember(sound);
        }
    }
}

int32_t cBus::HandleOutputBusChange() {
    uint32_t busHash = 0;
    // A return bus is left alone here, as ReadReturnList of the bus that lists it sets its output.
    if (m_effectsReturnNumber == -1 && GetInsertBus(&busHash) == 0) ConnectToBus(busHash);
    return 0;
}

int32_t cBus::ConnectToBus(uint32_t busHash) {
    cWhorlSoundSystem* engine = cWhorlSoundSystem::Get();
    cIPatchHolder* holder = nullptr;
    if (engine) engine->FindPatch(busHash, &holder);
    // When the hash finds no bus, or finds this one, the present output bus stays and the mixer is
    // still started or numbered below.
    if (auto* bus = dynamic_cast<cBus*>(holder); bus && bus->Mixer() != m_mixer.get())
        m_mixer->SetOutputBus(bus->Mixer());
    if (m_effectsReturnNumber == -1)
        m_mixer->Play(kNow);  // attached and mixing from now on
    else
        m_mixer->SetReturnNumber(m_effectsReturnNumber);
    return 0;
}

int32_t cBus::ApplyMixParameter(uint32_t key) {
    cWhorlSoundSystem* engine = cWhorlSoundSystem::Get();
    const float value = EffectiveFloat(key, engine ? engine->MixParameterDefault(key) : 0.0f);
    if (key == kPanKey) {
        m_mixer->SetPan(value);
    } else if (key == kVolumeKey) {
        m_mixer->SetVolume(value);
    } else if (key == kInsertEffectsKey) {
        SetUpInsertEffects();
    } else if (key == kMuteKey) {
        // Mute falls back to 1.0, not to the engine default used for value above.
        m_mixer->SetParameter(kMuteKey, EffectiveFloat(key, 1.0f), true);
    }
    return 0;
}

int32_t cBus::SetUpEffectsChain(const tEffectMap& effects) {
    WhorlMix::cEffectsChain& chain = m_mixer->EffectsChain();
    // The chain is built anew in map order; entries without a patch, name, program or plug-in are
    // skipped.
    chain.Clear();
    m_effectPrograms.clear();
    cWhorlSoundSystem* engine = cWhorlSoundSystem::Get();
    if (!engine) return 0;
    for (const auto& entry : effects) {
        const cPropertySet* patch = entry.second ? entry.second->GetPatch() : nullptr;
        const tVariant* name = patch ? patch->Find(kNameKey) : nullptr;
        if (!name) continue;
        cIPatchHolder* holder = nullptr;
        if (engine->FindPatch(name->Value(), &holder) != 0) continue;
        auto* program = dynamic_cast<cVstProgram*>(holder);
        cVstPlugin* plugin = nullptr;
        if (program && program->GetPlugin(&plugin) == 0 && plugin) {
            chain.Append(plugin);
            // The link lets ForgetLinked hear of the program's end, and m_effectPrograms then
            // tells which plug-ins to remove.
            LinkTo(program);
            m_effectPrograms.emplace(program, plugin);
        }
    }
    return 0;
}

void cBus::ForgetLinked(cPatchHolder* gone) {
    // A program's plug-in goes with it: it leaves the chain.
    auto range = m_effectPrograms.equal_range(gone);
    // A program used by two effects has two entries here, and both are taken out of the chain.
    for (auto it = range.first; it != range.second; ++it) m_mixer->EffectsChain().Remove(it->second);
    m_effectPrograms.erase(range.first, range.second);
    cSound::ForgetLinked(gone);
}

}  // namespace Whorl
