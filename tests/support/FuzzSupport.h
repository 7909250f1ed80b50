// Pieces shared by the fuzz targets: a private folder of the process's own
// for the files a target writes, removed when the process exits.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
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

// A fuzz folder with the game's data and user roots: "<folder>/data",
// "<folder>/user" and "<folder>/user/Saved Games".
inline std::string MakeSaveFuzzFolder(const std::string& name) {
    const std::string folder = MakeFuzzFolder(name);
    for (const char* sub : {"/data", "/user", "/user/Saved Games"}) ::mkdir((folder + sub).c_str(), 0700);
    return folder;
}

// Writes the bytes as the whole file at path (nothing when it cannot open).
inline void PutFuzzFile(const std::string& path, const uint8_t* data, size_t size) {
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
}

}  // namespace kxtest
