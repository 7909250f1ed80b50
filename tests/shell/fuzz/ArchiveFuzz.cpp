// Feeds arbitrary bytes to the data archive, read from memory: the
// directory, each entry it names (found through the lower-cased index),
// stored and deflated data, the traditional encryption and sizes that lie.
// The archive mounted by the file system, read from a file, has a slower
// target of its own (ArchiveMountFuzz).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "shell/TextUtils.h"
#include "shell/ZipArchive.h"
#include "tests/shell/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::set<std::string> names = shellfuzz::DirectoryNames(data, size);

    // The archive itself, with and without the password.
    for (const char* password : {"qopa", static_cast<const char*>(nullptr)}) {
        ZipArchive archive;
        if (!archive.OpenBytes(password, data, size, "data.zip"))
            continue;
        for (const std::string& name : names) {
            std::uint32_t stated = 0;
            archive.GetEntrySize(name, stated);
            if (archive.Locate(name)) {
                std::vector<std::uint8_t> out;
                if (archive.ReadEntry(out) && out.size() != archive.LocatedSize())
                    std::abort();  // a read entry is exactly as long as stated
                archive.CloseEntry();
            }
        }
    }
    return 0;
}
