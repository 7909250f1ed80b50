// What the adventure's fuzz targets run on, made once per process: the
// game's file system over the target's private folder, and for the data
// readers a display that draws nothing, the image loader and no system
// cursor to show.
#pragma once

#include <sys/stat.h>

#include <string>

#include "scene/CursorActor.h"
#include "shell/FileSystemWin32.h"
#include "shell/ImageLoaderDX.h"
#include "shell/TextUtils.h"
#include "tests/support/FuzzSupport.h"
#include "tests/support/NullDisplay.h"

namespace kxtest {

// Installs the game's file system with its data root at dataRoot and its
// user root at userRoot (the first call's roots hold for the process).
inline ts::FileSystemWin32& InstallFuzzFileSystem(const std::string& dataRoot, const std::string& userRoot) {
    static ts::FileSystemWin32* files = [&] {
        auto* f = new ts::FileSystemWin32;
        f->SetDataRoot(ts::ToWide(dataRoot));
        f->SetUserRoot(ts::ToWide(userRoot).c_str());
        ts::SetActiveFileSystem(f);
        return f;
    }();
    return *files;
}

struct ReaderFuzzHost {
    explicit ReaderFuzzHost(ts::FileSystemWin32& files) : fileSystem(files) {}
    ts::FileSystemWin32& fileSystem;
    NullDisplay display;
    ts::ImageLoaderDX loader;
};

// The data readers' host over folder as data root and "<folder>/user" as
// user root.
inline ReaderFuzzHost& InstallReaderFuzzHost(const std::string& folder) {
    static ReaderFuzzHost* host = [&] {
        ::mkdir((folder + "/user").c_str(), 0700);
        auto* h = new ReaderFuzzHost(InstallFuzzFileSystem(folder, folder + "/user"));
        CursorActor::SetCursorVisibility([](bool) {});
        return h;
    }();
    return *host;
}

}  // namespace kxtest
