// The jewel board's library opened ahead, on a thread of its own, while the
// won scene's last screens stand: opening it (the library and the SDL
// libraries it needs, their relocations and constructors) takes some 20 ms,
// which would otherwise be a frame of the board's entry.  The board host's
// own open then finds the library loaded; the same thread makes the host's
// buffers for the board's picture (HostedPicture::PrepareAhead), which the
// first copy of the board's display would otherwise make and first touch in
// the board's first frame.  Once the library is open the thread starts its
// game too (FrameworkGame_Startup, another 20 ms or more: the game's SDL,
// its settings and pictures), so the board's entry frame starts nothing.
// At the entry the opener hands its handle and the started game over to
// the host (HandOver), which then alone decides when the library goes; an
// opener let go without a hand-over shuts the game it started down and
// closes its handle.  Main thread, but for the open and the start.
//
// The game's start names SDL's "dummy" video driver in the environment for
// the while of its constructor and gives the variable back afterwards.  On
// the thread, adding a variable could move the environment's table under
// another thread's getenv: when the variable is not set, the opener sets
// it, empty (which names no driver to anyone reading it meanwhile), on the
// main thread before its thread starts, so the start only replaces a
// value, and takes it away again after the join.
#pragma once

#include <dlfcn.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "host/FrameworkGameAbi.h"

#include "scene/FrameworkGameItem.h"
#include "scene/SharedLibraryFile.h"

class BoardLibraryOpener {
public:
    // The hosted board's display, whose picture the thread prepares.
    static constexpr int kBoardPictureWidth = 800;
    static constexpr int kBoardPictureHeight = 600;

    BoardLibraryOpener() = default;
    BoardLibraryOpener(const BoardLibraryOpener&) = delete;
    BoardLibraryOpener& operator=(const BoardLibraryOpener&) = delete;
    ~BoardLibraryOpener() { Release(); }

    // Starts opening the library at `path` (nothing when one is opening or
    // open already, or the path is empty).
    void Start(const std::string& path) {
        if (started_ || path.empty()) return;
        started_ = true;
        path_ = path;
        if (!std::getenv(kVideoDriverVariable)) {
            ::setenv(kVideoDriverVariable, "", 1);
            videoDriverSet_ = true;
        }
        // A damaged file is left alone: the host's own open finds it so and
        // tells the player.
        thread_ = std::thread([this, path] {
            if (SharedLibraryFile::IsWhole(path)) handle_ = ::dlopen(path.c_str(), FrameworkGameItem::kLibraryOpenFlags);
            HostedPicture::PrepareAhead(kBoardPictureWidth, kBoardPictureHeight);
            if (!handle_) return;
            auto startup = reinterpret_cast<FrameworkGameStartupFn>(::dlsym(handle_, "FrameworkGame_Startup"));
            gameStarted_ = startup && startup();
        });
    }
    // Waits for the open and the start, which have long ended by the
    // board's entry.
    void Finish() {
        if (thread_.joinable()) thread_.join();
        if (videoDriverSet_) {
            ::unsetenv(kVideoDriverVariable);
            videoDriverSet_ = false;
        }
    }
    // Waits for the thread and gives the host the library and its game
    // (when the open succeeded); the opener keeps neither.
    void HandOver(FrameworkGameItem& host) {
        Finish();
        if (handle_) host.AdoptOpenedAhead(path_, handle_, gameStarted_);
        handle_ = nullptr;
        gameStarted_ = false;
    }
    // Waits for the thread and lets what was not handed over go: the game
    // started is shut down, the handle closed.
    void Release() {
        Finish();
        if (handle_) {
            if (gameStarted_) {
                if (auto shutdown = reinterpret_cast<FrameworkGameShutdownFn>(::dlsym(handle_, "FrameworkGame_Shutdown")))
                    shutdown();
            }
            ::dlclose(handle_);
        }
        handle_ = nullptr;
        gameStarted_ = false;
        started_ = false;
    }
    // Whether an open was started and not yet let go.
    bool Started() const { return started_; }
    // Whether the thread started the library's game (after Finish).
    bool GameStarted() const { return gameStarted_; }

private:
    static constexpr const char* kVideoDriverVariable = "SDL_VIDEODRIVER";

    std::thread thread_;
    std::string path_;
    void* handle_ = nullptr;     // written by the thread, read after the join
    bool gameStarted_ = false;   // likewise
    bool started_ = false;
    bool videoDriverSet_ = false;  // the opener set the variable, for the thread
};
