// Shared pieces of the shell's fuzz targets: a private folder of the process
// in which inputs become files.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "shell/ZipArchive.h"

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

// The names the central directory records carry (as the harness reads them
// itself, to know what to ask for), at most a few dozen.
inline std::set<std::string> DirectoryNames(const uint8_t* data, size_t size) {
    std::set<std::string> names;
    for (size_t i = 0; i + 46 <= size && names.size() < 32; ++i) {
        if (std::memcmp(data + i, "PK\1\2", 4) != 0)
            continue;
        const size_t length = size_t(data[i + 28]) | size_t(data[i + 29]) << 8;
        if (i + 46 + length > size)
            continue;
        names.insert(ZipArchive::LowerName(std::string(reinterpret_cast<const char*>(data + i + 46), length)));
    }
    return names;
}

}  // namespace shellfuzz
