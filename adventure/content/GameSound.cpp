#include "adventure/content/GameSound.h"

#include <cstring>

#include "audio/VelaAPI.h"

// The game links the audio library; programs that do not (the tests) send
// nothing.
#pragma weak VelaEvent

namespace {

// The audio library copies names into buffers of this size.
constexpr size_t kMaxSoundName = 255;

GameSoundObserver gGameSoundObserver = nullptr;
void* gGameSoundContext = nullptr;
GameSoundValueObserver gGameSoundValueObserver = nullptr;
void* gGameSoundValueContext = nullptr;

// The name cut to kMaxSoundName bytes.
void CutSoundName(const char* name, char (&cut)[kMaxSoundName + 1]) {
    const size_t length = strnlen(name, kMaxSoundName);
    std::memcpy(cut, name, length);
    cut[length] = '\0';
}

}  // namespace

void SendGameSound(const char* name) {
    if (!name) return;
    char cut[kMaxSoundName + 1];
    CutSoundName(name, cut);
    if (gGameSoundObserver) gGameSoundObserver(gGameSoundContext, cut);
    if (VelaEvent) VelaEvent(cut);
}

void SetGameSoundObserver(GameSoundObserver observer, void* context) {
    gGameSoundObserver = observer;
    gGameSoundContext = context;
}

void SendGameSound(const char* name, double value) {
    if (!name) return;
    char cut[kMaxSoundName + 1];
    CutSoundName(name, cut);
    if (gGameSoundValueObserver) gGameSoundValueObserver(gGameSoundValueContext, cut, value);
    if (VelaEvent) VelaEvent(cut, value);
}

void SetGameSoundValueObserver(GameSoundValueObserver observer, void* context) {
    gGameSoundValueObserver = observer;
    gGameSoundValueContext = context;
}
