// Shared pieces of the shell's fuzz targets: a private folder of the process
// in which inputs become files.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "tests/support/FuzzSupport.h"

namespace shellfuzz {

// A folder of this process's own, made once and removed at exit.
inline const std::string& WorkFolder() {
    static const std::string folder = kxtest::MakeFuzzFolder("shellfuzz");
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
