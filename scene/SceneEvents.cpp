/*
 * Carries only an object's address in the event's integer words; nothing here keeps the object
 * alive.
 */
#include "scene/SceneEvents.h"

#include <cstdint>

#include "shell/InputEvent.h"

void SetEventObject(InputEvent& event, const void* object) {
    const uint64_t bits = uint64_t(reinterpret_cast<uintptr_t>(object));
    event.w2 = int(uint32_t(bits));
    event.w5 = int(uint32_t(bits >> 32));
}

const void* GetEventObject(const InputEvent& event) {
    // The uint32_t casts stop a negative w2 from sign-extending over the high half.
    const uint64_t bits = (uint64_t(uint32_t(event.w5)) << 32) | uint64_t(uint32_t(event.w2));
    return reinterpret_cast<const void*>(uintptr_t(bits));
}
