/* A stand-in for the plug-in library, built beside the scene tests: it
 * exports the seven hosting entry points (less the one named by
 * FAKE_OMIT_<name>), tells every call to the recorder the test installs,
 * answers as the test sets, blits a pattern and raises a host event inside
 * DoIt.  Written in C so that dlclose really unloads it.
 *
 * Built again as the jewel board of the adventure's tests, it also plays a
 * script of host events: each entry waits for a user event of its code to
 * be pushed (code 0: none, it is due at once) and is then raised in a later
 * DoIt, one entry per DoIt in script order, its two values pointing to ints
 * that live during the call.  The wide player name of user event 8 is
 * copied during the push, as the real board does. */
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <wchar.h>

#define EXPORT __attribute__((visibility("default")))

typedef void (*Recorder)(const char* line);
typedef void (*HostEventFn)(void* context, int event, intptr_t value1, intptr_t value2);

enum { kMaxEvents = 64, kEventBytes = 24, kMaxScript = 64, kMaxName = 64 };
enum { kUserEventType = 24, kPlayerNameCode = 8 };

/* One scripted host event: waiting for its trigger, then due. */
typedef struct {
    int trigger;
    int event;
    int value1, value2;
    int due;
} ScriptEntry;

static Recorder gRecorder;
static int gStartupAnswer = 1;
static int gDisplayUpdatedAnswer = 1;
static int gHostEvent;
static intptr_t gHostValue1, gHostValue2;
static void* gContext;
static HostEventFn gCallback;
static unsigned char gEvents[kMaxEvents][kEventBytes];
static int gEventCount;
static ScriptEntry gScript[kMaxScript];
static int gScriptCount;
static wchar_t gPlayerName[kMaxName];

static void Note(const char* line) {
    if (gRecorder) gRecorder(line);
}

EXPORT void FakeGame_SetRecorder(Recorder recorder) { gRecorder = recorder; }
EXPORT void FakeGame_SetStartupAnswer(int answer) { gStartupAnswer = answer; }
EXPORT void FakeGame_SetDisplayUpdatedAnswer(int answer) { gDisplayUpdatedAnswer = answer; }
EXPORT void FakeGame_SetHostEvent(int event, intptr_t value1, intptr_t value2) {
    gHostEvent = event;
    gHostValue1 = value1;
    gHostValue2 = value2;
}
/* Copies up to `max` pushed records into `out`; answers how many there are. */
EXPORT int FakeGame_GetEvents(unsigned char* out, int max) {
    for (int i = 0; i < gEventCount && i < max; ++i) memcpy(out + i * kEventBytes, gEvents[i], kEventBytes);
    return gEventCount;
}
/* Appends one scripted host event; false when the script is full. */
EXPORT int FakeGame_AddScript(int trigger, int event, int value1, int value2) {
    if (gScriptCount >= kMaxScript) return 0;
    ScriptEntry* entry = &gScript[gScriptCount++];
    entry->trigger = trigger;
    entry->event = event;
    entry->value1 = value1;
    entry->value2 = value2;
    entry->due = trigger == 0;
    return 1;
}
/* The scripted events not raised yet. */
EXPORT int FakeGame_ScriptLeft(void) { return gScriptCount; }
/* The last player name pushed, copied into `out` (at most max - 1 characters). */
EXPORT void FakeGame_GetPlayerName(wchar_t* out, int max) {
    if (max <= 0) return;
    wcsncpy(out, gPlayerName, (size_t)max - 1);
    out[max - 1] = 0;
}
EXPORT void FakeGame_Reset(void) {
    gRecorder = 0;
    gStartupAnswer = 1;
    gDisplayUpdatedAnswer = 1;
    gHostEvent = 0;
    gContext = 0;
    gCallback = 0;
    gEventCount = 0;
    gScriptCount = 0;
    gPlayerName[0] = 0;
}

/* A pushed user event makes due the first waiting entry of its code, and
 * every entry after it of the same code that follows with no other
 * waiting entry between.  (The variants built without one of the entry
 * points may leave this and RaiseScripted unused.) */
__attribute__((unused)) static void TriggerScript(int code) {
    int i = 0;
    while (i < gScriptCount && (gScript[i].due || gScript[i].trigger != code)) ++i;
    for (; i < gScriptCount && (gScript[i].due || gScript[i].trigger == code); ++i) gScript[i].due = 1;
}

/* Raises the first due entry and takes it out of the script. */
__attribute__((unused)) static void RaiseScripted(void) {
    for (int i = 0; i < gScriptCount; ++i) {
        if (!gScript[i].due) continue;
        ScriptEntry entry = gScript[i];
        memmove(&gScript[i], &gScript[i + 1], (size_t)(gScriptCount - i - 1) * sizeof gScript[0]);
        --gScriptCount;
        if (gCallback) {
            int value1 = entry.value1, value2 = entry.value2;
            gCallback(gContext, entry.event, (intptr_t)&value1, (intptr_t)&value2);
        }
        return;
    }
}

#ifndef FAKE_OMIT_Startup
EXPORT _Bool FrameworkGame_Startup(void) {
    Note("Startup");
    return gStartupAnswer != 0;
}
#endif

#ifndef FAKE_OMIT_DoIt
EXPORT _Bool FrameworkGame_DoIt(int32_t now) {
    char line[64];
    snprintf(line, sizeof line, "DoIt %d", (int)now);
    Note(line);
    if (gHostEvent && gCallback) gCallback(gContext, gHostEvent, gHostValue1, gHostValue2);
    RaiseScripted();
    return 1;
}
#endif

#ifndef FAKE_OMIT_Shutdown
EXPORT _Bool FrameworkGame_Shutdown(void) {
    Note("Shutdown");
    return 1;
}
#endif

#ifndef FAKE_OMIT_DisplayUpdated
EXPORT int FrameworkGame_DisplayUpdated(void) {
    Note("DisplayUpdated");
    return gDisplayUpdatedAnswer;
}
#endif

#ifndef FAKE_OMIT_BlitDisplaySurface
/* Pixel (x, y) becomes B = x & 255, G = y & 255, R = 0x80, X = 0xFF. */
EXPORT _Bool FrameworkGame_BlitDisplaySurface(void* pixels, int width, int height, int pitch) {
    char line[64];
    snprintf(line, sizeof line, "Blit %dx%d %d", width, height, pitch);
    Note(line);
    for (int y = 0; y < height; ++y) {
        unsigned char* row = (unsigned char*)pixels + (size_t)y * (size_t)pitch;
        for (int x = 0; x < width; ++x) {
            row[x * 4 + 0] = (unsigned char)x;
            row[x * 4 + 1] = (unsigned char)y;
            row[x * 4 + 2] = 0x80;
            row[x * 4 + 3] = 0xFF;
        }
    }
    return 1;
}
#endif

#ifndef FAKE_OMIT_SDL_PushEvent
EXPORT _Bool FrameworkGame_SDL_PushEvent(const void* event) {
    char line[32];
    snprintf(line, sizeof line, "Push %d", (int)*(const unsigned char*)event);
    Note(line);
    if (gEventCount < kMaxEvents) memcpy(gEvents[gEventCount++], event, kEventBytes);
    const unsigned char* bytes = (const unsigned char*)event;
    if (bytes[0] == kUserEventType) {
        int32_t code;
        intptr_t data1;
        memcpy(&code, bytes + 4, sizeof code);
        memcpy(&data1, bytes + 8, sizeof data1);
        if (code == kPlayerNameCode && data1) {
            wcsncpy(gPlayerName, (const wchar_t*)data1, kMaxName - 1);
            gPlayerName[kMaxName - 1] = 0;
        }
        TriggerScript(code);
    }
    return 1;
}
#endif

#ifndef FAKE_OMIT_SetSendHostEventCallback
EXPORT _Bool FrameworkGame_SetSendHostEventCallback(void* context, HostEventFn callback) {
    Note("SetCallback");
    gContext = context;
    gCallback = callback;
    return 1;
}
#endif

__attribute__((destructor)) static void Unloaded(void) { Note("Unload"); }
