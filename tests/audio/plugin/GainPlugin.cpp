// A small effect plug-in library for the host's tests: two channels in and
// out, one parameter "Gain" (0.5 at first) by which processing multiplies.
#include "audio/VstEffect.h"

#include <cstring>

using namespace WhorlVst;

namespace {

float g_gain = 0.5f;

intptr_t Dispatch(AEffect*, int32_t opcode, int32_t index, intptr_t, void* ptr, float) {
    if (opcode == effGetParamName && index == 0) std::strcpy(static_cast<char*>(ptr), "Gain");
    return 0;
}

void SetParameter(AEffect*, int32_t index, float value) {
    if (index == 0) g_gain = value;
}

float GetParameter(AEffect*, int32_t index) { return index == 0 ? g_gain : 0.0f; }

void ProcessReplacing(AEffect*, float** inputs, float** outputs, int32_t frames) {
    for (int c = 0; c < 2; ++c)
        for (int32_t i = 0; i < frames; ++i) outputs[c][i] = inputs[c][i] * g_gain;
}

AEffect g_effect{};

}  // namespace

extern "C" __attribute__((visibility("default"))) AEffect* VSTPluginMain(audioMasterCallback host) {
    if (host(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) < 2400) return nullptr;
    g_effect.magic = kEffectMagic;
    g_effect.dispatcher = Dispatch;
    g_effect.setParameter = SetParameter;
    g_effect.getParameter = GetParameter;
    g_effect.processReplacing = ProcessReplacing;
    g_effect.numParams = 1;
    g_effect.numInputs = g_effect.numOutputs = 2;
    return &g_effect;
}
