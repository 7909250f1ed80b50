#include "audio/WaveMixer.h"

#include <cstring>

#include "audio/MixTime.h"
#include "audio/MixSoundSystem.h"
#include "audio/WhorlSoundSystem.h"

namespace WhorlMix {

namespace {
// A mixer at this rate or below is a controller: it produces its value.
constexpr uint32_t kControlRateLimit = 1000;
constexpr float kPluginScale = 32768.0f;
}  // namespace

int32_t cStaticValueWaveSource::GetValue(float* value, uint32_t frames) {
    if (value) *value = m_current;
    return 0;
}

int32_t cStaticValueWaveSource::SetValue(float value) {
    m_current = value;
    return 0;
}

void cEffectsChain::Process(float* buffer, uint32_t length) {
    if (m_plugins.empty()) return;
    const uint32_t frames = length / (2 * sizeof(float));
    for (auto& pair : m_buffers)
        for (auto& channel : pair) channel.resize(frames);
    for (uint32_t i = 0; i < frames; ++i) {
        m_buffers[0][0][i] = buffer[2 * i] / kPluginScale;
        m_buffers[0][1][i] = buffer[2 * i + 1] / kPluginScale;
    }
    int from = 0;
    for (Whorl::cVstPlugin* plugin : m_plugins) {
        float* in[2] = {m_buffers[from][0].data(), m_buffers[from][1].data()};
        float* out[2] = {m_buffers[1 - from][0].data(), m_buffers[1 - from][1].data()};
        plugin->Process(in, out, frames);
        from = 1 - from;
    }
    for (uint32_t i = 0; i < frames; ++i) {
        buffer[2 * i] = m_buffers[from][0][i] * kPluginScale;
        buffer[2 * i + 1] = m_buffers[from][1][i] * kPluginScale;
    }
}

cWaveMixer::cWaveMixer(const tWaveFormat& format, bool master) : m_master(master) { SetWaveFormat(format); }

int32_t cWaveMixer::Prepare() {
    m_staticInputs.clear();
    m_activeInputs.clear();
    for (cIWaveSource* input : m_inputs) {
        input->Prepare();
        int32_t state = input->GetState();
        if (state == kStateStatic) m_staticInputs.push_back(input);
        if (state == kStateAudio) m_activeInputs.push_back(input);
        if (state > m_state) m_state = state;
    }
    if (m_effects.HasPlugins()) m_state = kStateAudio;
    return 0;
}

int32_t cWaveMixer::GetState() {
    if (m_master) {
        // The master's question starts the engine's per-block step, which
        // ends with this mixer's Prepare; without an engine it prepares itself.
        if (Whorl::cWhorlSoundSystem* engine = Whorl::cWhorlSoundSystem::Get())
            engine->Update();
        else
            Prepare();
    }
    return m_state;
}

int32_t cWaveMixer::GetValue(float* value, uint32_t frames) {
    float product = 1.0f;
    for (cIWaveSource* input : m_staticInputs) {
        float v = 1.0f;
        if (input->GetValue(&v, frames) == 0) product *= v;
    }
    m_value = product;
    if (value) *value = product;
    return 0;
}

int32_t cWaveMixer::Mix(float* destination, uint32_t length, uint32_t* produced, float gain, uint32_t flags) {
    const uint32_t n = length / sizeof(float);
    if (m_format.samplesPerSec <= kControlRateLimit) {
        for (uint32_t i = 0; i < n; ++i) destination[i] = m_value;
    } else {
        std::memset(destination, 0, n * sizeof(float));
    }
    const uint32_t most = MixInputs(destination, length, gain, flags);
    if (produced) *produced = most;
    return 0;
}

uint32_t cWaveMixer::MixInputs(float* destination, uint32_t length, float gain, uint32_t flags) {
    uint32_t most = 0;
    if (m_activeInputs.empty()) return 0;
    // A copy: an input that ends may remove itself while it mixes.
    m_mixing.assign(m_activeInputs.begin(), m_activeInputs.end());
    // Each input's samples are asked for while the one before it mixes, so
    // the wait for memory overlaps with work.  Only an input still in the
    // set is touched: one removed by an earlier input may be gone.
    m_mixing.front()->PrefetchBlock(length);
    for (size_t k = 0; k < m_mixing.size(); ++k) {
        cIWaveSource* input = m_mixing[k];
        if (k + 1 < m_mixing.size() && m_inputs.count(m_mixing[k + 1])) m_mixing[k + 1]->PrefetchBlock(length);
        if (!m_inputs.count(input)) continue;  // removed by an earlier input this block
        uint32_t got = 0;
        input->Mix(destination, length, &got, gain, flags);
        if (got > most) most = got;
    }
    return most;
}

int32_t cWaveMixer::Skip(uint32_t frames) {
    if (m_master) Whorl::AdvanceGlobalMixTime(frames);
    return 0;
}

int32_t cWaveMixer::AddInput(cIWaveSource* input) {
    if (!m_inputs.insert(input).second) return 9;
    // Room for every input in the per-block lists, made here, not in a tick.
    m_staticInputs.reserve(m_inputs.size());
    m_activeInputs.reserve(m_inputs.size());
    m_mixing.reserve(m_inputs.size());
    return 0;
}

int32_t cWaveMixer::RemoveInput(cIWaveSource* input) {
    if (!m_inputs.erase(input)) return 2;
    std::erase(m_activeInputs, input);
    std::erase(m_staticInputs, input);
    return 0;
}

int32_t cWaveMixer::AddMixNotifyListener(cIMixNotify* listener) {
    m_listeners.insert(listener);
    m_notifying.reserve(m_listeners.size());
    return 0;
}

int32_t cWaveMixer::RemoveMixNotifyListener(cIMixNotify* listener) {
    m_listeners.erase(listener);
    return 0;
}

}  // namespace WhorlMix
