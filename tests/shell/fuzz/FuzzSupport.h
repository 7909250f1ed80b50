// Shared pieces of the shell's fuzz targets: a private folder of the process
// in which inputs become files.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace shellfuzz {

// A folder of this process's own, made once.
inline const std::string& WorkFolder() {
    static const std::string folder = [] {
        char pattern[] = "/tmp/kx-shellfuzz-XXXXXX";
        const char* made = ::mkdtemp(pattern);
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
