// The names of a TrueType font file, read from its 'name' table.
#pragma once

#include <string>

namespace ts {

struct TrueTypeNames {
    std::wstring fullName;   // name id 4 (the family name when the file has none)
    std::wstring notice;     // name id 0
    std::wstring trademark;  // name id 7
    std::wstring family;     // name id 1

    // Reads the names of the file at `path` (UTF-8 on disk).  True when a
    // family name was found; false for a file that cannot be read, that is
    // not a version 1.0 TrueType file (CFF outlines, collections) or that
    // has no family name.
    bool Read(const std::wstring& path);
    // The same on the file's bytes.
    bool ReadBytes(const unsigned char* bytes, size_t count);
};

}  // namespace ts
