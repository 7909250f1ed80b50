// The exported entry points and the library's process-wide state.
//
// Start-up order: engine, data folder, output device; without a device the
// start-up ends there (the library stays uninitialised and ignores events)
// and VelaShutdown still frees what was made.  With a device the projects
// load, the master bus starts, the output player plays the master reader
// and the 20 ms output timer runs.
#include "audio/VelaAPI.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "audio/EngineMessage.h"
#include "audio/Lock.h"
#include "audio/MixSoundSystem.h"
#include "audio/OutputPlayer.h"
#include "audio/OutputSystem.h"
#include "audio/Persist.h"
#include "audio/Unhasher.h"
#include "audio/WaveSourceReader.h"
#include "audio/WhorlSoundSystem.h"

namespace Whorl {

namespace {

// A plain flag written only by VelaInit and VelaShutdown, which callers must
// not run concurrently with any other call.
bool g_initialised = false;

// The output player (the looping buffer) and the master reader it plays,
// made by a start-up that found a device, freed by VelaShutdown.
cWhorlDirectSoundPlayer* g_player = nullptr;
WhorlMix::cWaveSourceReader* g_masterReader = nullptr;

// Starts the output system; makes the output player when it has a device.
bool OpenOutputDevice(void* window) {
    if (cWhorlDirectSoundSystem::Init(window) == 0 && !g_player)
        g_player = new cWhorlDirectSoundPlayer(cWhorlDirectSoundSystem::Get());
    return g_player != nullptr;
}

// At process exit without VelaShutdown the timer thread would go on
// rendering while the library's statics are destroyed.  This hook, registered
// after the first complete start-up (so after every static the tick uses was
// made, and so run before any of them is destroyed), stops the thread and
// the buffer.  Everything else stays allocated: the process is ending.
void StopOutputAtExit() {
    if (cWhorlDirectSoundSystem* output = cWhorlDirectSoundSystem::Get()) output->Stop();
    if (g_player) g_player->Pause();
}

// The steps after the output device exists: projects, the master bus, the
// master reader into the output player, then the timer.
void CompleteStartUp() {
    cWhorlSoundSystem* engine = cWhorlSoundSystem::Get();
    engine->UnloadAllProjects();
    engine->LoadProjectsFromDataFolder();
    engine->StartMasterBus();
    g_masterReader = new WhorlMix::cWaveSourceReader(WhorlMix::cWhorlSoundSystem::Get()->MasterBus(),
                                                     WhorlMix::kOutputFormat);
    g_player->SetReader(g_masterReader, g_masterReader);
    g_player->Play();
    engine->StartRendering();
    g_initialised = true;
    static bool s_exitHookRegistered = false;
    if (!s_exitHookRegistered) s_exitHookRegistered = std::atexit(StopOutputAtExit) == 0;
}

}  // namespace

eEventKind ClassifyEventName(const char* name) {
    if (std::strcmp(name, "Pause") == 0) return kEventPause;
    if (std::strcmp(name, "Unpause") == 0) return kEventUnpause;
    return kEventSound;
}

bool VelaIsInitialised() { return g_initialised; }

}  // namespace Whorl

using namespace Whorl;

VELA_EXPORT void VelaInit(const char* dataFolder, void* window) {
    if (g_initialised) return;
    // The messages of the start-up (a damaged container, a duplicate patch)
    // are shown on this thread once it is done, and later ones by the next
    // entry point this thread calls.
    BeginEngineMessages();
    cWhorlSoundSystem::Init();
    cPersist::Init(dataFolder);
    if (OpenOutputDevice(window)) CompleteStartUp();
    ShowQueuedEngineMessages();
}

VELA_EXPORT void VelaShutdown() {
    // The timer thread is stopped and joined before the engine lock is
    // taken and before anything a tick uses is freed.
    if (cWhorlSoundSystem* engine = cWhorlSoundSystem::Get()) engine->StopRendering();
    if (cWhorlDirectSoundSystem* output = cWhorlDirectSoundSystem::Get()) output->Stop();
    {
        cAutoCriticalSection lock(&EngineLock());
        if (g_player) {
            g_player->Pause();
            delete g_player;
            g_player = nullptr;
        }
        delete g_masterReader;
        g_masterReader = nullptr;
        // Also after a start-up without a device: whatever exists is freed.
        cWhorlDirectSoundSystem::Shutdown();
        cWhorlSoundSystem::Shutdown();
        g_initialised = false;
    }
    cPersist::Shutdown();
    cUnhasher::Clear();
    EndEngineMessages();
}

VELA_EXPORT void VelaEvent(const char* name, ...) {
    // What the output thread raised since the last call, outside the lock.
    ShowQueuedEngineMessages();
    if (!g_initialised || !name) return;
    switch (ClassifyEventName(name)) {
        // The output player stops or resumes; no engine lock is taken.
        case kEventPause:
            if (g_player) g_player->Pause();
            return;
        case kEventUnpause:
            if (g_player) g_player->Play();
            return;
        case kEventSound:
            break;
    }
    cWhorlSoundSystem* engine = cWhorlSoundSystem::Get();
    if (!engine) return;
    va_list args;
    va_start(args, name);
    engine->FireEvent(name, args);
    va_end(args);
    // What starting the sound raised under the lock.
    ShowQueuedEngineMessages();
}

VELA_EXPORT void VelaEvent_F(const char* name, float value) { VelaEvent(name, static_cast<double>(value)); }
