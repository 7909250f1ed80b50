// cBusMixer: construction, controllers, play and stop, and block mixing.
#include "audio/BusMixer.h"

#include <cmath>
#include <cstring>
#include <string>

#include "audio/BlockMixPlan.h"
#include "audio/Hash.h"
#include "audio/MixBuffers.h"
#include "audio/MixSoundSystem.h"
#include "audio/MixTime.h"

namespace WhorlMix {

namespace {
const uint32_t kVolumeKey = Whorl::HashSymbolName("Volume");
const uint32_t kPanKey = Whorl::HashSymbolName("Pan");
const uint32_t kMuteKey = Whorl::HashSymbolName("Mute");

// The keys of the four send levels, hashed once.
const uint32_t kSendKeys[kSendCount] = {Whorl::HashSymbolName("SendLevel0"), Whorl::HashSymbolName("SendLevel1"),
                                        Whorl::HashSymbolName("SendLevel2"), Whorl::HashSymbolName("SendLevel3")};
uint32_t SendKey(int index) { return kSendKeys[index]; }

// Controller mixers are one-channel at the graph's rate.
const tWaveFormat kControllerFormat = Whorl::MakeWaveFormat(1, 44100, 32, Whorl::kWaveFormatPcm);

}  // namespace

cBusMixer::cBusMixer(const tWaveFormat& format, bool master) : cWaveMixer(format, master) {
    MakeControllers();
    if (!master) {
        if (cWhorlSoundSystem* system = cWhorlSoundSystem::Get()) SetOutputBus(system->MasterBus());
    }
}

cBusMixer::~cBusMixer() {
    Detach();
    // Nothing may keep pointing at this mixer once it is gone: the mixers
    // that add into it (its return buses among them) and its owner's slots.
    for (cBusMixer* feeder : m_feeders) {
        feeder->m_outputBus = nullptr;
        feeder->m_attached = false;
    }
    if (m_outputBus) {
        for (int i = 0; i < kSendCount; ++i) {
            if (m_outputBus->m_returnBuses[i] == this) m_outputBus->m_returnBuses[i] = nullptr;
            if (cBusMixer* target = m_outputBus->m_returnBuses[i]) target->m_senders[i].erase(this);
        }
        m_outputBus->RemoveInput(this);
        m_outputBus->m_feeders.erase(this);
    }
}

void cBusMixer::MakeControllers() {
    if (m_controllersMade) return;
    m_controllersMade = true;
    for (float& level : m_sendLevels) level = 0.0f;
    for (cBusMixer*& bus : m_returnBuses) bus = nullptr;
    m_peaks[0] = m_peaks[1] = 0.0f;
    AddStaticController(kMuteKey, 1.0f);
    AddStaticController(kVolumeKey, 1.0f);
    for (int i = 0; i < kSendCount; ++i) AddStaticController(SendKey(i), 1.0f);
    AddStaticController(kPanKey, 0.5f);
}

cWaveMixer* cBusMixer::ControllerMixer(uint32_t key) {
    auto& mixer = m_controllerMixers[key];
    if (!mixer) mixer = std::make_unique<cWaveMixer>(kControllerFormat, false);
    return mixer.get();
}

void cBusMixer::AddStaticController(uint32_t key, float initial) {
    m_ownedStatics.push_back(std::make_unique<cStaticValueWaveSource>(initial));
    cStaticValueWaveSource* source = m_ownedStatics.back().get();
    m_staticControllers[key] = source;
    ControllerMixer(key)->AddInput(source);
}

int32_t cBusMixer::AddController(uint32_t key, cIWaveSource* source) { return ControllerMixer(key)->AddInput(source); }

int32_t cBusMixer::RemoveController(uint32_t key, cIWaveSource* source) {
    auto mixer = m_controllerMixers.find(key);
    return mixer == m_controllerMixers.end() ? 2 : mixer->second->RemoveInput(source);
}

int32_t cBusMixer::SetParameter(uint32_t key, float value, bool propagate) {
    auto it = m_staticControllers.find(key);
    if (it == m_staticControllers.end()) return 2;
    it->second->SetValue(value);
    return 0;
}

int32_t cBusMixer::SetVolume(float volume) { return SetParameter(kVolumeKey, volume, true); }
int32_t cBusMixer::SetPan(float pan) { return SetParameter(kPanKey, pan, true); }
int32_t cBusMixer::SetMute(bool muted) { return SetParameter(kMuteKey, muted ? 0.0f : 1.0f, true); }

int32_t cBusMixer::SetSendLevel(int index, float level) {
    if (index < 0 || index >= kSendCount) return 0;
    SetParameter(SendKey(index), level, true);
    const float old = m_sendLevels[index];
    m_sendLevels[index] = level;
    if (m_attached) {
        if (old == 0.0f && level != 0.0f) ConnectSend(index);
        if (old != 0.0f && level == 0.0f) DisconnectSend(index);
    }
    return 0;
}

int32_t cBusMixer::GetChannelLevel(int32_t channel, float* level, bool reset) {
    float value = channel >= 0 && channel < 2 ? m_peaks[channel] : 0.0f;
    if (reset && channel >= 0 && channel < 2) m_peaks[channel] = 0.0f;
    if (level) *level = value;
    return 0;
}

int32_t cBusMixer::Prepare() {
    for (auto& controller : m_controllerMixers) controller.second->Prepare();
    for (cBusMixer* bus : m_returnBuses)
        if (bus) bus->Prepare();
    return cWaveMixer::Prepare();
}

int32_t cBusMixer::Play(int64_t time) {
    const int64_t now = Whorl::MixTimeNow();
    // A start now is a start like any other, made at the next block: the
    // start arms the source again and moves it to the pending position, so
    // a resource that has ended (or plays) is heard again from there.
    m_startTime = time;
    if (m_stopTime != 0 && m_stopTime < now) m_stopTime = 0;
    if (!m_attached) Attach();
    if (!m_active && (m_startTime == 0 || m_startTime == now)) m_active = true;
    return 0;
}

int32_t cBusMixer::Stop(int64_t time) {
    if (time != 0 && time > Whorl::MixTimeNow()) {
        m_stopTime = time;
        return 0;
    }
    return Kill();
}

int32_t cBusMixer::Kill() {
    m_stopTime = 0;
    m_active = false;
    Detach();
    return 0;
}

int32_t cBusMixer::CancelPendingPlay() {
    if (m_startTime > Whorl::MixTimeNow()) m_startTime = 0;
    return 0;
}

int32_t cBusMixer::Mix(float* destination, uint32_t length, uint32_t* produced, float gain, uint32_t flags) {
    const uint32_t align = m_format.blockAlign ? m_format.blockAlign : 8;
    const int64_t g = Whorl::MixTimeNow();
    const int64_t n = length / align;
    bool handled = false;
    uint32_t got = 0;
    if (produced) *produced = 0;

    // A stop inside this block: the frames before it, then stop.
    if (m_stopTime != 0 && m_stopTime <= g + n) {
        const int64_t before = m_stopTime - g - 1;
        if (m_stopTime > g && before > 0) {
            MixBlock(destination, static_cast<uint32_t>(before * align), &got);
            if (produced) *produced = got;
        }
        m_stopTime = 0;
        m_active = false;
        OnStopped();
        handled = true;
    }
    // A start inside this block: from its frame to the end.
    if (m_startTime != 0 && m_startTime < g + n) {
        const int64_t start = m_startTime;
        // A copy (room made when listeners were added): a listener may
        // change the set.
        m_notifying.assign(m_listeners.begin(), m_listeners.end());
        for (cIMixNotify* listener : m_notifying) listener->OnMixNotify(start);
        OnStarted();
        // The start may have armed a source: classify the inputs again so
        // that it mixes from its first frame in this very block.
        Prepare();
        int64_t offset = (start == Whorl::kNow || start < g) ? 0 : start - g;
        MixBlock(destination + offset * align / sizeof(float), static_cast<uint32_t>((n - offset) * align), &got);
        if (produced) *produced = length;
        m_startTime = 0;
        m_active = true;
        handled = true;
    }
    if (m_active && !handled) {
        MixBlock(destination, length, &got);
        if (produced) *produced = got;
    }
    if (m_master) Whorl::AdvanceGlobalMixTime(static_cast<uint64_t>(n));
    return 0;
}

int32_t cBusMixer::MixBlock(float* destination, uint32_t length, uint32_t* produced) {
    float volume = 1.0f, pan = 0.0f, mute = 1.0f;
    bool panMode = false;
    const uint32_t frames = m_format.blockAlign ? length / m_format.blockAlign : 0;
    for (auto& controller : m_controllerMixers) {
        if (controller.second->GetState() != kStateStatic) continue;
        float value = 1.0f;
        controller.second->GetValue(&value, frames);
        if (controller.first == kVolumeKey) {
            volume = value;
        } else if (controller.first == kPanKey) {
            pan = value;
            panMode = value != 0.5f;
        } else if (controller.first == kMuteKey) {
            mute = value;
        }
    }
    m_volume = volume;
    m_pan = panMode ? pan : 0.5f;
    m_muteGain = mute;

    float left = volume, right = volume;
    if (panMode) {
        if (pan < 0.5f)
            right = std::fmin(volume * (1.0f - (0.5f - pan) * 2.0f), 1.0f);
        else
            left = std::fmin(volume * (1.0f - (pan - 0.5f) * 2.0f), 1.0f);
    }
    // Any mute gain but exactly 1.0 silences this mixer's contribution.
    float* into = mute == 1.0f ? destination : nullptr;
    // The block's path (cBlockMixPlan states the rule).
    const cBlockMixPlan plan = cBlockMixPlan::Choose(
        OneInputWritesTheBlock(), HasReturnsOrSenders() || m_effects.HasPlugins(), m_sendTargets > 0);
    uint32_t got = 0;
    // One pass whose scaled block nobody reads again: a voice may go
    // straight from its samples into the destination.
    if (plan.onePass && !plan.keepScaled && MixOnePassInto(into, length, left, right, &got)) {
        FinishBlock(got, length, produced);
        return 0;
    }
    // The own buffer only grows: a part block (a start or stop inside the
    // block) reuses it.
    if (m_buffer.Size() < length) m_buffer.Allocate(length);
    float* own = reinterpret_cast<float*>(m_buffer.Data());
    if (!own && length) {
        if (produced) *produced = 0;
        return 0;
    }
    if (length && plan.clearFirst) std::memset(own, 0, length);
    got = MixInputs(own, length, 1.0f, plan.clearFirst ? 0 : kMixReplace);
    if (plan.onePass) {
        ScalePeakAdd(own, length, left, right, into, m_peaks, plan.keepScaled);
    } else {
        ScaleStereo(own, length, left, right);
        for (cBusMixer* bus : m_returnBuses) {
            if (!bus || bus->GetState() != kStateAudio) continue;
            uint32_t returned = 0;
            bus->Mix(own, length, &returned, 1.0f, 0);
        }
        for (int i = 0; i < kSendCount; ++i) {
            // MixIntoSend only reads the sender: the set stays as it is.
            for (cBusMixer* sender : m_senders[i]) sender->MixIntoSend(i, own, length);
        }
        if (m_effects.HasPlugins()) m_effects.Process(own, length);
        ScalePeakAdd(own, length, 1.0f, 1.0f, into, m_peaks);
    }

    FinishBlock(got, length, produced);
    return 0;
}

void cBusMixer::FinishBlock(uint32_t got, uint32_t length, uint32_t* produced) {
    if (produced) *produced = got;
    m_lastLength = got;
    if (got < length && m_startTime == 0 && IsResourcePlayer()) Kill();  // the resource has ended
}

bool cBusMixer::HasReturnsOrSenders() const {
    for (int i = 0; i < kSendCount; ++i)
        if (m_returnBuses[i] || !m_senders[i].empty()) return true;
    return false;
}

int32_t cBusMixer::MixIntoSend(int index, float* buffer, uint32_t length) {
    if (index < 0 || index >= kSendCount) return 0;
    auto it = m_staticControllers.find(SendKey(index));
    if (it == m_staticControllers.end() || !m_active || m_lastLength == 0) return 0;
    const uint32_t bytes = m_lastLength < length ? m_lastLength : length;
    if (m_buffer.Size() < bytes) return 0;
    AddScaled(reinterpret_cast<const float*>(m_buffer.Data()), bytes, buffer, it->second->Current());
    return 0;
}

}  // namespace WhorlMix
