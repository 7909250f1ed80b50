/*
 * Drives one effect plug-in through its dispatcher, from opening to closing. Load takes the effect
 * record from the loader's entry point and indexes the parameter names by hash, so that
 * GetParameterIndex can give SetParameter its index. Load sends no resume: the first Process call
 * that has frames announces a block size and switches the effect on. The effect's functions lie in
 * the module the loader holds, so m_effect must be closed and forgotten before m_loader lets go of
 * it.
 */
#include "audio/VstPlugin.h"

#include <climits>
#include <cstring>

#include "audio/Hash.h"

namespace WhorlVst {

namespace {
constexpr float kSampleRate = 44100.0f;
// The block size announced is this many times the frames of the block.
constexpr int64_t kBlockSizeFactor = 8;
constexpr size_t kParamNameBufferSize = 256;
}  // namespace

cVstPlugin::~cVstPlugin() {
    (void)m_unused1, (void)m_unused2, (void)m_names;
    // The dispatcher is code in the loader's module, so these calls have to come before the module
    // is closed.
    CloseEffect();
    m_loader.Reset();
}

void cVstPlugin::CloseEffect() {
    if (m_effect) {
        m_effect->dispatcher(m_effect, effMainsChanged, 0, 0, nullptr, 0.0f);
        m_effect->dispatcher(m_effect, effClose, 0, 0, nullptr, 0.0f);
    }
    m_effect = nullptr;
    m_entryPoint = nullptr;
    m_blockSize = 0;
    m_parameterIndex.clear();
}

int32_t cVstPlugin::Load(const Whorl::cString& path) { return Load(path, std::make_unique<cVstPluginLoader>()); }

int32_t cVstPlugin::Load(const Whorl::cString& path, std::unique_ptr<cVstPluginLoader> loader) {
    // The effect lives in the library of the loader being replaced: it is
    // suspended and closed before that library goes, so a failed second
    // load leaves no effect pointing into freed code.
    CloseEffect();
    m_loader.Reset(loader.release());
    if (!m_loader || !m_loader->LoadLibrary(path)) return 2;
    m_entryPoint = m_loader->GetEntryPoint();
    AEffect* effect = m_entryPoint ? m_entryPoint(&HostCallback) : nullptr;
    // A record without a dispatcher is refused before m_effect is set, which is why the other
    // methods test only m_effect before calling the dispatcher.
    if (!effect || !effect->dispatcher) return 2;
    m_effect = effect;
    m_effect->dispatcher(m_effect, effOpen, 0, 0, nullptr, 0.0f);
    m_effect->dispatcher(m_effect, effSetSampleRate, 0, 0, nullptr, kSampleRate);
    m_effect->dispatcher(m_effect, effSetProgram, 0, 0, nullptr, 0.0f);
    ListParameters();
    return 0;
}

void cVstPlugin::ListParameters() {
    m_parameterIndex.clear();
    if (!m_effect) return;
    char name[kParamNameBufferSize];
    std::memset(name, 0, sizeof name);
    for (int32_t i = 0; i < m_effect->numParams; ++i) {
        m_effect->dispatcher(m_effect, effGetParamName, i, 0, name, 0.0f);
        name[sizeof name - 1] = '\0';  // a plug-in that fills the whole buffer stays bounded
        m_parameterIndex[Whorl::HashSymbolName(name)] = i;  // a later name replaces an earlier index
    }
}

int32_t cVstPlugin::SetProgram(int32_t program) {
    if (!m_effect) return 0;
    m_effect->dispatcher(m_effect, effSetProgram, 0, program, nullptr, 0.0f);
    ListParameters();
    return 0;
}

int32_t cVstPlugin::SetParameter(int32_t index, float value) {
    if (m_effect && m_effect->setParameter) m_effect->setParameter(m_effect, index, value);
    return 0;
}

int32_t cVstPlugin::GetParameterIndex(uint32_t nameHash, int32_t* index) const {
    auto it = m_parameterIndex.find(nameHash);
    if (!m_effect || it == m_parameterIndex.end()) return 2;
    if (index) *index = it->second;
    return 0;
}

int32_t cVstPlugin::Process(float** inputs, float** outputs, uint32_t frames) {
    if (!m_effect) return 0;
    // Widened to 64 bits before multiplying: 0x20000000 frames times 8 would wrap to 0 in 32 bits.
    const int64_t wanted = static_cast<int64_t>(frames) * kBlockSizeFactor;
    // The announced size only grows. A first block of 512 frames announces 4096, later blocks of
    // up to 512 frames skip this step, and one of 513 announces 4104. The effect is suspended
    // while its size changes and resumed afterwards.
    if (m_blockSize < wanted) {
        const int32_t size = wanted > INT32_MAX ? INT32_MAX : static_cast<int32_t>(wanted);
        m_effect->dispatcher(m_effect, effMainsChanged, 0, 0, nullptr, 0.0f);
        m_effect->dispatcher(m_effect, effSetBlockSize, 0, size, nullptr, 0.0f);
        m_blockSize = size;
        m_effect->dispatcher(m_effect, effMainsChanged, 0, 1, nullptr, 0.0f);
    }
    if (m_effect->processReplacing)
        m_effect->processReplacing(m_effect, inputs, outputs, static_cast<int32_t>(frames > INT32_MAX ? INT32_MAX : frames));
    return 0;
}

}  // namespace WhorlVst
