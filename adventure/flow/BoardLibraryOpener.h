// The jewel board's library opened ahead, on a thread of its own, while the
// won scene's last screens stand: opening it (the library and the SDL
// libraries it needs, their relocations and constructors) takes some 20 ms,
// which would otherwise be a frame of the board's entry.  The board host's
// own open then finds the library loaded; the same thread makes the host's
// buffers for the board's picture (HostedPicture::PrepareAhead), which the
// first copy of the board's display would otherwise make and first touch in
// the board's first frame.  The opener's handle is let go
// once the host holds its own, so the host alone decides when the library
// goes.  Main thread, but for the open itself.
#pragma once

#include <dlfcn.h>

#include <string>
#include <thread>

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
        // A damaged file is left alone: the host's own open finds it so and
        // tells the player.
        thread_ = std::thread([this, path] {
            if (SharedLibraryFile::IsWhole(path)) handle_ = ::dlopen(path.c_str(), FrameworkGameItem::kLibraryOpenFlags);
            HostedPicture::PrepareAhead(kBoardPictureWidth, kBoardPictureHeight);
        });
    }
    // Waits for the open, which has long ended by the board's entry.
    void Finish() {
        if (thread_.joinable()) thread_.join();
    }
    // Waits for the open and lets the opener's handle go.
    void Release() {
        Finish();
        if (handle_) ::dlclose(handle_);
        handle_ = nullptr;
        started_ = false;
    }
    // Whether an open was started and not yet let go.
    bool Started() const { return started_; }

private:
    std::thread thread_;
    void* handle_ = nullptr;  // written by the thread, read after the join
    bool started_ = false;
};
