// Pieces shared by the fuzz targets: a private folder of the process's own
// for the files a target writes, removed when the process exits.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace kxtest {

// Removes the folder (one made by mkdtemp, never a shared one) when the
// process exits.
inline void RemoveAtExit(const char* folder) {
    static std::string path;
    path = folder;
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    });
}

// Makes "/tmp/kx-<name>-XXXXXX", removed at exit; "/tmp" when it cannot be
// made.  Call it once per process.
inline std::string MakeFuzzFolder(const std::string& name) {
    std::string pattern = "/tmp/kx-" + name + "-XXXXXX";
    const char* made = ::mkdtemp(pattern.data());
    if (made)
        RemoveAtExit(made);
    return made ? std::string(made) : std::string("/tmp");
}

}  // namespace kxtest
