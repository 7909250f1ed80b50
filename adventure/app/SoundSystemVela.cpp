#include "adventure/app/SoundSystemVela.h"

#include "audio/VelaAPI.h"
#include "shell/FileSystem.h"
#include "shell/TextUtils.h"

namespace {

VelaEventSink gVelaEventSink = nullptr;

// The data root is at most this many characters.
constexpr size_t kMaxDataRoot = 512;

}  // namespace

SoundSystemVela::~SoundSystemVela() { VelaShutdown(); }

void SoundSystemVela::Init(const char* folder, void* window) { VelaInit(folder, window); }

int SoundSystemVela::Event(const char* name, double value) {
    SendVelaEvent(name, value);
    return 0;
}

int SoundSystemVela::Event(const char* name) {
    SendVelaEvent(name);
    return 0;
}

int SoundSystemVela::Event(const wchar_t* name) {
    if (!name) return 0;
    SendVelaEvent(NarrowEventName(name).c_str());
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

void SetVelaEventSink(VelaEventSink sink) { gVelaEventSink = sink; }

void SendVelaEvent(const char* name) {
    if (!name) return;
    if (gVelaEventSink) {
        gVelaEventSink(name, false, 0.0);
        return;
    }
    VelaEvent(name);
}

void SendVelaEvent(const char* name, double value) {
    if (!name) return;
    if (gVelaEventSink) {
        gVelaEventSink(name, true, value);
        return;
    }
    VelaEvent(name, value);
}

std::string AudioFolderPath(ts::FileSystem* fileSystem) {
    wchar_t root[kMaxDataRoot + 1] = {};
    std::wstring path;
    if (fileSystem && fileSystem->GetDataRoot(root, kMaxDataRoot + 1) == 0) path = root;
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
    }
    gSoundSystem = sound;
}
