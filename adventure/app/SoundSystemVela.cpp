#include "adventure/app/SoundSystemVela.h"

#include <SDL.h>

#include "adventure/content/GameSound.h"
#include "audio/VelaAPI.h"
#include "shell/FileSystem.h"
#include "shell/TextUtils.h"

// The game links the audio library; programs that do not (the tests) start
// and stop nothing.
#pragma weak VelaInit
#pragma weak VelaShutdown

namespace {

// The data root is at most this many characters.
constexpr size_t kSoundMaxDataRoot = 512;

// The audio library has been asked to start (main thread only).
bool gameAudioStarted = false;

}  // namespace

SoundSystemVela::~SoundSystemVela() {
    if (VelaShutdown) VelaShutdown();
}

void SoundSystemVela::Init(const char* folder, void* window) {
    if (VelaInit) VelaInit(folder, window);
}

int SoundSystemVela::Event(const char* name, double value) {
    SendGameSound(name, value);
    return 0;
}

int SoundSystemVela::Event(const char* name) {
    SendGameSound(name);
    return 0;
}

int SoundSystemVela::Event(const wchar_t* name) {
    if (!name) return 0;
    SendGameSound(NarrowEventName(name).c_str());
    return 0;
}

std::string SoundSystemVela::NarrowEventName(const wchar_t* name) {
    std::string text = ts::ToNarrow(name ? std::wstring(name) : std::wstring());
    if (text.size() > kMaxEventName) {
        size_t cut = kMaxEventName;
        // Back off to the first byte of a UTF-8 sequence.
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
        text.resize(cut);
    }
    return text;
}

std::string AudioFolderPath(ts::FileSystem* fileSystem) {
    wchar_t root[kSoundMaxDataRoot + 1] = {};
    std::wstring path;
    if (fileSystem && fileSystem->GetDataRoot(root, kSoundMaxDataRoot + 1) == 0) path = root;
    path = ts::ForwardSlashes(path);
    if (!path.empty() && path.back() != L'/') path += L'/';
    path += L"audio/";
    return ts::ToNarrow(path);
}

void StartGameAudio(ts::FileSystem* fileSystem, void* window) {
    static SoundSystemVela* sound = nullptr;
    if (!sound) {
        sound = new SoundSystemVela();
        sound->Init(AudioFolderPath(fileSystem).c_str(), window);
        gameAudioStarted = true;
    }
    gSoundSystem = sound;
}

bool GameAudioHasNoDevice() {
    // Before the start nothing is open yet, and that says nothing.
    return gameAudioStarted && VelaInit && SDL_WasInit(SDL_INIT_AUDIO) == 0;
}
