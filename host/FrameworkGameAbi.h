// The host boundary between the main program and the plug-in library: the
// native SDL 1.2 event record of this platform, built here without SDL 1.2's
// headers, the codes of the host's commands and of the game's host events,
// and the C types of the library's seven entry points and of its host-event
// callback.  Both sides are built by the same compiler.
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

// The commands the host sends to the hosted game: the code of an SDL user
// event, with two data words.
enum HostUserEventCode : int32_t {
    kHostUserPlayBoard = 1,          // data: the level and the round
    kHostUserFreeGoldClick = 2,      // data: the screen point
    kHostUserUpgradeLevel = 3,       // data 1: the cells the next round turns to gold
    kHostUserFreeGoldButton = 4,
    kHostUserVolumes = 5,            // data: sound and music volume
    kHostUserBoardOut = 6,
    kHostUserComplete = 7,
    kHostUserPlayerName = 8,         // data 1: the address of the host's wide string
    kHostUserShowTips = 9,           // data 1: 1 lets the board show its tips, 0 shows none
    kHostUserAbort = -1,
    kHostUserLeaveOnTimeout = -2,
};

// The events the hosted game reports to the host's callback.  Where a value
// points to an int, the int lives only during the call.
enum HostEventCode : int {
    kHostEventCounterChanged = 662,  // a: the free-gold charges just added
    kHostEventCoins = 663,           // a: the coins just collected
    kHostEventFirstOutcome = 664,    // the board ended with its quest completed
    kHostEventSecondOutcome = 665,   // the board ended with its quest not completed
    kHostEventBoardGone = 666,       // the board is gone; the game waits for the next start
    kHostEventButtonsOff = 667,
    kHostEventCoinPosition = 668,    // a, b: the x and y of a coin leaving its cell
    kHostEventLeaveAnswered = 669,   // the leave request found the quest completed
    kHostEventLeaveCarriedOut = 670, // a pending leave request was carried out
    kHostEventBoardNotSetUp = 671,   // the board cannot be set up from its files; a: the address of
                                     // the wide name of the file it could not use (or 0); the board
                                     // is taken down and the game waits for the next start
    kHostEventFilesDamaged = 672,    // some of the game's files were found damaged (sent once, before
                                     // the event that follows); a: the address of the wide name of
                                     // the first of them
    kHostEventFreeGoldApplied = 1000,
    kHostEventFreeGoldNotApplied = 1001,
    kHostEventPlayStarts = 1005,     // the round's start lets the player move
    kHostEventBoardComplete = 1006,
    kHostEventPickHeld = 1007,       // a jewel of the board is picked: Escape is the board's
    kHostEventPickDropped = 1008,    // the pick is gone (swapped, dropped or the board ended)
    kHostEventNoMeaning = 1969,
};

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
