#include "audio/WhorlSoundSystem.h"

#include "audio/EngineMessage.h"
#include "audio/Hash.h"
#include "audio/Lock.h"
#include "audio/Random.h"
#include "audio/Unhasher.h"

namespace Whorl {

namespace {
cWhorlSoundSystem* g_engine = nullptr;
}

void cWhorlSoundSystem::Init() {
    cAutoCriticalSection lock(&EngineLock());
    if (!g_engine) g_engine = new cWhorlSoundSystem();
}

void cWhorlSoundSystem::Shutdown() {
    if (g_engine) g_engine->StopRendering();
    cAutoCriticalSection lock(&EngineLock());
    delete g_engine;
    g_engine = nullptr;
}

cWhorlSoundSystem* cWhorlSoundSystem::Get() { return g_engine; }

cWhorlSoundSystem::cWhorlSoundSystem() {
    (void)m_unused;
    cAutoCriticalSection lock(&EngineLock());
    SeedRandom();
    cUnhasher::RegisterPropertyNames();
    m_defaults = std::make_unique<cPropertySet>();
    FillDefaultProperties(*m_defaults);
}

cWhorlSoundSystem::~cWhorlSoundSystem() {
    cAutoCriticalSection lock(&EngineLock());
    UnloadAllProjects();
    m_defaults.reset();
}

int32_t cWhorlSoundSystem::Update() {
    cAutoCriticalSection lock(&EngineLock());
    // The sync system, the sound update list and the master bus mixer
    // advance here once they exist in the engine.
    return kOk;
}

int32_t cWhorlSoundSystem::SetRenderer(cIAudioRenderer* renderer) {
    m_renderer = renderer;
    return kOk;
}

void cWhorlSoundSystem::StartRendering() {
    if (m_renderer) m_renderer->Start();
}

void cWhorlSoundSystem::StopRendering() {
    if (m_renderer) m_renderer->Stop();
}

void cWhorlSoundSystem::FireEvent(const char* name, va_list args) {
    cAutoCriticalSection lock(&EngineLock());
    cSound* sound = nullptr;
    if (FindSound(tVariant(name), &sound) != kOk || !sound) return;
    const cPropertySet* parameters = sound->GetParameterList();
    cPropertySet* arguments = sound->GetArgumentSet();
    if (arguments && parameters) {
        uint32_t index = 0;
        for (size_t i = 0; i < parameters->Size(); ++i, ++index) {
            double value = va_arg(args, double);
            (*arguments)[index] = static_cast<float>(value);
        }
    }
    sound->Play(kNow);
}

}  // namespace Whorl
