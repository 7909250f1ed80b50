// Feeds arbitrary bytes to the data archive as the file system mounts it
// from "data.zip" on disk: each entry the directory names is read and sized
// through the file system, as every read of the game goes (the archive's own
// reader has a faster target, ArchiveFuzz).
#include <cstdint>
#include <cstring>
#include <set>
#include <string>

#include "shell/FileSystemWin32.h"
#include "shell/TextUtils.h"
#include "shell/ZipArchive.h"
#include "tests/shell/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& folder = shellfuzz::WorkFolder();
    if (!shellfuzz::WriteFile(folder + "/data.zip", data, size))
        return 0;
    const std::set<std::string> names = shellfuzz::DirectoryNames(data, size);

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
