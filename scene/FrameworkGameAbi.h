// The host boundary between the main program and the plug-in library: the
// native SDL 1.2 event record of this platform, built here without SDL 1.2's
// headers, and the C types of the library's seven entry points and of its
// host-event callback.  Both sides are built by the same compiler.
#pragma once

#include <cstddef>
#include <cstdint>

// SDL 1.2 event types that the host builds.
enum HostSdlEventType : uint8_t {
    kHostSdlKeyDown = 2,
    kHostSdlKeyUp = 3,
    kHostSdlMouseMotion = 4,
    kHostSdlButtonDown = 5,
    kHostSdlButtonUp = 6,
    kHostSdlUserEvent = 24,
};

// One SDL 1.2 event record as the plug-in's SDL reads it on x86-64: 24 bytes.
// The fields overlay the union members of the same kind:
//   keys      type, which, state; scan code 4-7, key 8-11, modifiers 12-15,
//             character 16-19 (whole 32-bit words)
//   motion    type, which, button mask; x 4-5, y 6-7, dx 8-9, dy 10-11
//   buttons   type, which, button, state; x 4-5, y 6-7
//   user      type; code 4-7, data 1 8-15, data 2 16-23 (pointer-sized)
struct HostSdlEvent {
    uint8_t type;
    uint8_t which;   // device: always 0
    uint8_t state;   // keys: pressed; motion: button mask; buttons: the button
    uint8_t extra;   // buttons: pressed
    union {          // bytes 4-7
        uint32_t scanCode;
        int32_t code;
        struct {
            uint16_t x;
            uint16_t y;
        } pos;
    };
    union {          // bytes 8-15
        struct {
            uint32_t key;
            uint32_t modifiers;
        } keys;
        struct {
            int16_t dx;
            int16_t dy;
        } motion;
        intptr_t data1;
    };
    union {          // bytes 16-23
        uint32_t character;
        intptr_t data2;
    };
};

static_assert(sizeof(void*) == 8, "the host boundary is laid out for x86-64");
static_assert(sizeof(HostSdlEvent) == 24, "SDL 1.2's SDL_Event is 24 bytes on x86-64");
static_assert(offsetof(HostSdlEvent, scanCode) == 4, "scan code word at byte 4");
static_assert(offsetof(HostSdlEvent, keys.key) == 8, "key code at byte 8");
static_assert(offsetof(HostSdlEvent, keys.modifiers) == 12, "modifiers at byte 12");
static_assert(offsetof(HostSdlEvent, character) == 16, "character at byte 16");
static_assert(offsetof(HostSdlEvent, pos.x) == 4 && offsetof(HostSdlEvent, pos.y) == 6, "pointer at 4 and 6");
static_assert(offsetof(HostSdlEvent, motion.dx) == 8 && offsetof(HostSdlEvent, motion.dy) == 10,
              "motion at 8 and 10");
static_assert(offsetof(HostSdlEvent, code) == 4, "user code at byte 4");
static_assert(offsetof(HostSdlEvent, data1) == 8 && offsetof(HostSdlEvent, data2) == 16,
              "user data words at 8 and 16");

extern "C" {
// The host-event callback: context, event number, two values valid during
// the call only.
typedef void (*FrameworkGameHostEventFn)(void* context, int event, intptr_t value1, intptr_t value2);

typedef bool (*FrameworkGameStartupFn)();
typedef bool (*FrameworkGameDoItFn)(int32_t nowMs);
typedef bool (*FrameworkGameShutdownFn)();
typedef int (*FrameworkGameDisplayUpdatedFn)();
typedef bool (*FrameworkGameBlitDisplaySurfaceFn)(void* pixels, int width, int height, int pitch);
typedef bool (*FrameworkGameSdlPushEventFn)(const HostSdlEvent* event);
typedef bool (*FrameworkGameSetSendHostEventCallbackFn)(void* context, FrameworkGameHostEventFn callback);
}
