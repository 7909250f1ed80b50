// Shared pieces of the shell's fuzz targets: a private folder of the process
// in which inputs become files.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <string>

namespace shellfuzz {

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

// A folder of this process's own, made once and removed at exit.
inline const std::string& WorkFolder() {
    static const std::string folder = [] {
        char pattern[] = "/tmp/kx-shellfuzz-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        if (made)
            RemoveAtExit(made);
        return std::string(made ? made : "/tmp");
    }();
    return folder;
}

// Writes the bytes to path, replacing it.
inline bool WriteFile(const std::string& path, const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

}  // namespace shellfuzz
