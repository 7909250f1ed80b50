/*
 * Holds the engine's lifetime, its per-block step and the firing of events. Init builds the mixing
 * graph before the engine, and Shutdown takes them down in reverse. Between the two, Update runs
 * once per block on the output's thread under the engine lock.
 */
#include "audio/WhorlSoundSystem.h"

#include <atomic>

#include "audio/EngineMessage.h"
#include "audio/Hash.h"
#include "audio/Lock.h"
#include "audio/MixSoundSystem.h"
#include "audio/Random.h"
#include "audio/SyncSystem.h"
#include "audio/Unhasher.h"

namespace Whorl {

namespace {
// Changed only by Init and Shutdown; read by the output thread's update.
std::atomic<cWhorlSoundSystem*> g_engine{nullptr};
}

void cWhorlSoundSystem::Init() {
    cAutoCriticalSection lock(&EngineLock());
    WhorlMix::cWhorlSoundSystem::Init();
    if (!g_engine.load()) g_engine.store(new cWhorlSoundSystem());
}

void cWhorlSoundSystem::Shutdown() {
    // Stopped before the lock is taken: Update needs the same lock on the output's thread, so a
    // Stop that waited for that thread while holding it could not return.
    if (cWhorlSoundSystem* engine = g_engine.load()) engine->StopRendering();
    cAutoCriticalSection lock(&EngineLock());
    // Unloading projects in the destructor still uses cSyncSystem, so that is shut down
    // afterwards.
    delete g_engine.load();
    g_engine.store(nullptr);
    cSyncSystem::Shutdown();
    WhorlMix::cWhorlSoundSystem::Shutdown();
}

cWhorlSoundSystem* cWhorlSoundSystem::Get() { return g_engine.load(); }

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
    m_soundUpdates.Clear();
    // Released last, because unloading can still create sounds, and property lookups may fall back
    // on these defaults.
    m_defaults.reset();
}

int32_t cWhorlSoundSystem::Update() {
    cAutoCriticalSection lock(&EngineLock());
    cSyncSystem::Update();
    m_soundUpdates.Run();
    // Prepared last, so the mixer rebuilds its input lists after the sounds have made this block's
    // changes.
    if (WhorlMix::cWhorlSoundSystem* mix = WhorlMix::cWhorlSoundSystem::Get()) mix->MasterBus()->Prepare();
    return kOk;
}

int32_t cWhorlSoundSystem::SetRenderer(cIAudioRenderer* renderer) {
    m_renderer = renderer;
    return kOk;
}

void cWhorlSoundSystem::StartRendering() {
    if (!m_renderer) return;
    m_renderer->Start();
    // One output update at once, on the caller's thread.
    if (auto* output = dynamic_cast<cIUpdate*>(m_renderer)) output->Update();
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
        // Arguments are stored by position: two declared parameters read two doubles into keys 0
        // and 1. The caller must pass a floating-point value for each declared parameter, since
        // va_arg cannot check type or count.
        for (size_t i = 0; i < parameters->Size(); ++i, ++index) {
            double value = va_arg(args, double);
            (*arguments)[index] = static_cast<float>(value);
        }
    }
    sound->Play(kNow);
}

}  // namespace Whorl
