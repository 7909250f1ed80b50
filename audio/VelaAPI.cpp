// The exported entry points and the library's process-wide state.
//
// Start-up order: engine, data folder, output device; without a device the
// start-up ends there (the library stays uninitialised and ignores events)
// and VelaShutdown still frees what was made.  This build has no output
// device yet, so it always takes that path.
#include "audio/VelaAPI.h"

#include <cstdarg>
#include <cstring>

#include "audio/Lock.h"
#include "audio/Persist.h"
#include "audio/Unhasher.h"
#include "audio/WhorlSoundSystem.h"

namespace Whorl {

namespace {

// A plain flag written only by VelaInit and VelaShutdown, which callers must
// not run concurrently with any other call.
bool g_initialised = false;

// The output device of this build: none yet.
bool OpenOutputDevice(void* window) { return false; }

// The steps after the output device exists: projects and the master bus.
void CompleteStartUp() {
    cWhorlSoundSystem* engine = cWhorlSoundSystem::Get();
    engine->UnloadAllProjects();
    engine->LoadProjectsFromDataFolder();
    engine->StartMasterBus();
    engine->StartRendering();
    g_initialised = true;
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
    cWhorlSoundSystem::Init();
    cPersist::Init(dataFolder);
    if (!OpenOutputDevice(window)) return;
    CompleteStartUp();
}

VELA_EXPORT void VelaShutdown() {
    if (cWhorlSoundSystem* engine = cWhorlSoundSystem::Get()) engine->StopRendering();
    {
        cAutoCriticalSection lock(&EngineLock());
        // Also after a start-up without a device: whatever exists is freed.
        cWhorlSoundSystem::Shutdown();
        g_initialised = false;
    }
    cPersist::Shutdown();
    cUnhasher::Clear();
}

VELA_EXPORT void VelaEvent(const char* name, ...) {
    if (!g_initialised || !name) return;
    switch (ClassifyEventName(name)) {
        case kEventPause:
        case kEventUnpause:
            // The output player stops or resumes; no engine lock is taken.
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
}

VELA_EXPORT void VelaEvent_F(const char* name, float value) { VelaEvent(name, static_cast<double>(value)); }
