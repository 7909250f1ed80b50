// A check of a shared library's file before it is loaded: the loader maps
// each of the file's segments straight from the file, so a file cut short
// (a broken copy, a full disk during an update) would fault inside dlopen
// when it touches a page past the file's end.  The check reads the file's own
// ELF headers and refuses one whose headers or segments do not lie wholly
// inside it.  Any thread; reads a few kilobytes.
#pragma once

#include <string>

class SharedLibraryFile {
public:
    // Most program headers a library of ours has (a few dozen at most).
    static constexpr unsigned kMaxProgramHeaders = 256;

    // True when `path` is a 64-bit ELF shared object of this machine's byte
    // order whose program headers, loaded segments and section headers all
    // lie inside the file.  False otherwise, with the reason in `why` (when
    // given) in plain words for the log.
    static bool IsWhole(const std::string& path, std::string* why = nullptr);
};
