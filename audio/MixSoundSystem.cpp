/*
 * Keeps the one sound system behind an atomic pointer: a second Init changes nothing, and Get
 * gives null before Init and after Shutdown.
 */
#include "audio/MixSoundSystem.h"

#include <atomic>

namespace WhorlMix {

namespace {
std::atomic<cWhorlSoundSystem*> g_system{nullptr};  // changed only by Init and Shutdown
}

void cWhorlSoundSystem::Init() {
    if (!g_system.load()) g_system.store(new cWhorlSoundSystem());
}

void cWhorlSoundSystem::Shutdown() {
    // The pointer is cleared before the delete, so Get already returns null while the destructor
    // runs.
    delete g_system.exchange(nullptr);
}

cWhorlSoundSystem* cWhorlSoundSystem::Get() { return g_system; }

cWhorlSoundSystem::cWhorlSoundSystem() : m_master(std::make_unique<cBusMixer>(kMasterFormat, true)) {}

cWhorlSoundSystem::~cWhorlSoundSystem() = default;

}  // namespace WhorlMix
