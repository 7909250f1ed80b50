// A game object for the application tests: it records every call the
// application makes into a trace kept by the test (the object deletes
// itself in DeleteSelf) and runs the test's hooks at each call.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "shell/ApplicationWin32.h"
#include "shell/Game.h"
#include "shell/InputEvent.h"

// Points the user data folder and the runtime folder (lock files) at a
// private folder for the test's lifetime.
class AppTestHome {
public:
    // Creates a uniquely named folder with "data" and "run" inside and points the two XDG
    // variables at them. The old values are saved first so the destructor can put them back.
    AppTestHome()
    {
        std::string tmpl = KX_TEST_BINARY_DIR "/apphome-XXXXXX";
        // mkdtemp replaces the X characters in place, so it needs a writable buffer with a
        // terminating zero.
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        const char* made = ::mkdtemp(buf.data());
        path_ = made ? made : "";
        std::filesystem::create_directories(path_ + "/data");
        std::filesystem::create_directories(path_ + "/run");
        Save("XDG_DATA_HOME", saved_[0]);
        Save("XDG_RUNTIME_DIR", saved_[1]);
        ::setenv("XDG_DATA_HOME", (path_ + "/data").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", (path_ + "/run").c_str(), 1);
    }
    ~AppTestHome()
    {
        Restore("XDG_DATA_HOME", saved_[0]);
        Restore("XDG_RUNTIME_DIR", saved_[1]);
        std::error_code ec;
        // With an error code a failed removal does not throw, which would end the program from
        // within a destructor.
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    // Keeps a variable that was unset apart from one set to an empty text, so Restore can unset
    // the former.
    struct Saved {
        bool set = false;
        std::string value;
    };
    static void Save(const char* name, Saved& out)
    {
        const char* v = std::getenv(name);
        out.set = v != nullptr;
        out.value = v ? v : "";
    }
    static void Restore(const char* name, const Saved& in)
    {
        if (in.set)
            ::setenv(name, in.value.c_str(), 1);
        else
            ::unsetenv(name);
    }
    std::string path_;
    Saved saved_[2];
};

// Owned by the test, because it is read after the game object has deleted itself.
struct AppTrace {
    std::vector<std::string> calls;
    struct Message {
        unsigned int message;
        uintptr_t wParam;
        intptr_t lParam;
    };
    std::vector<Message> messages;  // OnWindowMessage calls
    int frames = 0;                 // Update calls
};

// Must be created with new, since DeleteSelf ends in "delete this". Hooks left empty are skipped.
class AppTestGame : public ts::Game {
public:
    // Iterations after which a runaway loop is stopped.
    static constexpr int kFrameGuard = 2000;

    explicit AppTestGame(AppTrace& trace) : trace_(trace) {}

    std::function<void()> onInitialize, onStart;
    std::function<void(InputEvent&)> onEvent;
    std::function<void(int frame)> onUpdate, onRender;

    GameProfile* GetSettings() override { return nullptr; }
    void Update() override
    {
        // Counted before the hooks run, so onUpdate sees 1 on the first call and onRender gets the
        // number of the latest update.
        ++trace_.frames;
        trace_.calls.push_back("Update");
        // The first update past the limit, number 2001, asks the application to quit and leaves
        // "guard" in the trace, so a test can tell a stopped runaway from a normal end.
        if (trace_.frames > kFrameGuard) {
            trace_.calls.push_back("guard");
            ts::ApplicationWin32::GetInstance()->Quit();
        }
        if (onUpdate)
            onUpdate(trace_.frames);
    }
    int Initialize(ts::Application2*) override
    {
        trace_.calls.push_back("Initialize");
        if (onInitialize)
            onInitialize();
        return 0;
    }
    int Render(ts::Display*) override
    {
        trace_.calls.push_back("Render");
        if (onRender)
            onRender(trace_.frames);
        return 0;
    }
    int OnEvent(InputEvent* event) override
    {
        // Type 3 with w1 65 is recorded as "Event 3:65".
        trace_.calls.push_back("Event " + std::to_string(event->type) + ":" + std::to_string(event->w1));
        if (onEvent)
            onEvent(*event);
        return 0;
    }
    void Shutdown() override { trace_.calls.push_back("Shutdown"); }
    void DeleteSelf() override
    {
        // Recorded before the delete, as no member may be used after it.
        trace_.calls.push_back("DeleteSelf");
        delete this;
    }
    void Start() override
    {
        trace_.calls.push_back("Start");
        if (onStart)
            onStart();
    }
    intptr_t OnWindowMessage(HWND, unsigned int message, uintptr_t wParam, intptr_t lParam) override
    {
        // Kept apart from calls, so window messages do not disturb the order checked there.
        trace_.messages.push_back({message, wParam, lParam});
        return 0;
    }

private:
    AppTrace& trace_;
};
