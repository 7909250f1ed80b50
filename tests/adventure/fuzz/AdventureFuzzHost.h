// What the adventure's fuzz targets run on, made once per process: the
// game's file system held in memory, and for the data readers a display that
// draws nothing, the image loader and no system cursor to show.
#pragma once

#include <string>

#include "scene/CursorActor.h"
#include "shell/ImageLoaderDX.h"
#include "shell/TextUtils.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/NullDisplay.h"

namespace kxtest {

// Installs a file system held in memory as the game's (once per process):
// the saved-game targets put their input there and read it back without
// touching the disk.
inline MemoryFileSystem& InstallMemoryFileSystem() {
    static MemoryFileSystem* files = [] {
        auto* f = new MemoryFileSystem;
        ts::SetActiveFileSystem(f);
        return f;
    }();
    return *files;
}

struct ReaderFuzzHost {
    explicit ReaderFuzzHost(MemoryFileSystem& files) : fileSystem(files) {}
    MemoryFileSystem& fileSystem;
    NullDisplay display;
    ts::ImageLoaderDX loader;
};

// The data readers' host over the file system held in memory: a target puts
// its input in the data root with fileSystem.PutData.
inline ReaderFuzzHost& InstallReaderFuzzHost() {
    static ReaderFuzzHost* host = [] {
        auto* h = new ReaderFuzzHost(InstallMemoryFileSystem());
        CursorActor::SetCursorVisibility([](bool) {});
        return h;
    }();
    return *host;
}

}  // namespace kxtest
