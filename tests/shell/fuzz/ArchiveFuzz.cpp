// Feeds arbitrary bytes to the data archive as the file system mounts it:
// the directory, each entry it names (found through the lower-cased index),
// stored and deflated data, the traditional encryption and sizes that lie.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "shell/FileSystemWin32.h"
#include "shell/TextUtils.h"
#include "shell/ZipArchive.h"
#include "tests/shell/fuzz/FuzzSupport.h"

namespace {

// The names the central directory records carry (as the harness reads them
// itself, to know what to ask for), at most a few dozen.
std::set<std::string> DirectoryNames(const uint8_t* data, size_t size) {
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& folder = shellfuzz::WorkFolder();
    if (!shellfuzz::WriteFile(folder + "/data.zip", data, size))
        return 0;
    const std::set<std::string> names = DirectoryNames(data, size);

    // The archive itself, with and without the password.
    for (const char* password : {"qopa", static_cast<const char*>(nullptr)}) {
        ZipArchive archive;
        if (!archive.Open(password, (folder + "/data.zip").c_str()))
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

    // Through the file system, as every read of the game goes.
    ts::FileSystemWin32 files;
    files.SetDataRoot(ts::ToWide(folder));
    files.MountArchive("qopa", L"data.zip");
    for (const std::string& name : names) {
        ts::ByteVector out;
        files.ReadAll(out, ts::ToWide(name));
        std::uint32_t size32 = 0;
        files.QuerySize(ts::ToWide(name), size32);
    }
    return 0;
}
