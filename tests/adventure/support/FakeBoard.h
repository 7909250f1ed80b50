// The tests' jewel board: the stand-in plug-in built as libKestrelCross3.so
// beside test_adventure (tests/scene/plugin/FakeFrameworkGame.c), reached
// through its control exports once the board host has loaded it.  Tests
// script the host events it raises from its frames and read the records
// pushed into it.
#pragma once

#include <dlfcn.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "host/FrameworkGameAbi.h"
#include "scene/FrameworkGameItem.h"

namespace adventuretest {

class FakeBoard {
public:
    FakeBoard() = default;
    FakeBoard(const FakeBoard&) = delete;
    FakeBoard& operator=(const FakeBoard&) = delete;
    ~FakeBoard() { Detach(); }

    static std::string Path() { return std::string(KX_TEST_BINARY_DIR) + "/libKestrelCross3.so"; }

    // A handle on the board the host opened; false when it is not loaded.
    bool Attach() {
        Detach();
        handle_ = ::dlopen(Path().c_str(), FrameworkGameItem::kLibraryOpenFlags | RTLD_NOLOAD);
        if (!handle_) return false;
        addScript_ = reinterpret_cast<int (*)(int, int, int, int)>(::dlsym(handle_, "FakeGame_AddScript"));
        scriptLeft_ = reinterpret_cast<int (*)()>(::dlsym(handle_, "FakeGame_ScriptLeft"));
        getEvents_ = reinterpret_cast<int (*)(unsigned char*, int)>(::dlsym(handle_, "FakeGame_GetEvents"));
        getPlayerName_ = reinterpret_cast<void (*)(wchar_t*, int)>(::dlsym(handle_, "FakeGame_GetPlayerName"));
        return addScript_ && scriptLeft_ && getEvents_ && getPlayerName_;
    }
    // Lets the library go (the host's own handle keeps it loaded meanwhile).
    void Detach() {
        if (handle_) ::dlclose(handle_);
        handle_ = nullptr;
    }

    // One host event raised in a frame after a user event of the trigger's
    // code was pushed (trigger 0: in the next frame); its values point to
    // ints holding value1 and value2.
    void Script(int trigger, int event, int value1 = 0, int value2 = 0) { addScript_(trigger, event, value1, value2); }
    int ScriptLeft() const { return scriptLeft_(); }

    // Every record pushed since the library was loaded (at most 64).
    std::vector<HostSdlEvent> Pushed() const {
        unsigned char buffer[kMaxRecords * sizeof(HostSdlEvent)];
        const int n = getEvents_(buffer, kMaxRecords);
        std::vector<HostSdlEvent> out;
        for (int i = 0; i < n && i < kMaxRecords; ++i) {
            HostSdlEvent e;
            std::memcpy(&e, buffer + size_t(i) * sizeof e, sizeof e);
            out.push_back(e);
        }
        return out;
    }
    // The user events pushed, as (code, data 1, data 2).
    struct UserEvent {
        int code;
        intptr_t data1, data2;
        bool operator==(const UserEvent&) const = default;
    };
    std::vector<UserEvent> UserEvents() const {
        std::vector<UserEvent> out;
        for (const HostSdlEvent& e : Pushed())
            if (e.type == kHostSdlUserEvent) out.push_back({e.code, e.data1, e.data2});
        return out;
    }
    // The name the last user event 8 carried, as the board copied it.
    std::wstring PlayerName() const {
        wchar_t name[64] = {};
        getPlayerName_(name, 64);
        return name;
    }

private:
    static constexpr int kMaxRecords = 64;
    void* handle_ = nullptr;
    int (*addScript_)(int, int, int, int) = nullptr;
    int (*scriptLeft_)() = nullptr;
    int (*getEvents_)(unsigned char*, int) = nullptr;
    void (*getPlayerName_)(wchar_t*, int) = nullptr;
};

}  // namespace adventuretest
