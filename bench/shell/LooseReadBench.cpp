// 1,000 loose-file reads in a folder of 2,000 files through the file system:
// names in their exact case, names in another case, and missing names; next
// to the former lookup, which listed the folder on every read to look for
// the (normally absent) scrambled copy before opening the file.
#include "shell/FileSystemWin32.h"
#include "shell/TextUtils.h"

#include <benchmark/benchmark.h>

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kFiles = 2000;
constexpr int kReads = 1000;

struct Folder {
    std::string root;
    std::vector<std::wstring> exact, otherCase, missing;
    std::vector<std::string> native;
};

// Removes the folder (one made by mkdtemp, never a shared one) when the
// process exits.
void RemoveAtExit(const char* folder) {
    static std::string path;
    path = folder;
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    });
}

const Folder& TheFolder()
{
    static const Folder folder = [] {
        Folder f;
        char pattern[] = "/tmp/kx-loosebench-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        if (!made)
            std::abort();
        f.root = made;
        RemoveAtExit(made);
        ::mkdir((f.root + "/Images").c_str(), 0700);
        for (int i = 0; i < kFiles; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "Tile%04d.png", i);
            if (std::FILE* out = std::fopen((f.root + "/Images/" + name).c_str(), "wb")) {
                std::fputs("0123456789abcdef", out);
                std::fclose(out);
            }
            if (i % (kFiles / kReads) == 0) {
                std::string upper = name;
                for (char& c : upper)
                    c = char(std::toupper(static_cast<unsigned char>(c)));
                f.exact.push_back(L"Images\\" + ts::ToWide(name));
                f.otherCase.push_back(L"IMAGES\\" + ts::ToWide(upper));
                f.missing.push_back(L"Images\\Gone" + ts::ToWide(name));
                f.native.push_back(f.root + "/Images/" + name);
            }
        }
        return f;
    }();
    return folder;
}

void Reads(benchmark::State& state, const std::vector<std::wstring>& names)
{
    ts::FileSystemWin32 files;
    files.SetDataRoot(ts::ToWide(TheFolder().root));
    ts::ByteVector out;
    for (auto _ : state) {
        for (const std::wstring& name : names)
            benchmark::DoNotOptimize(files.ReadAll(out, name));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(names.size()));
}

void BM_ReadExactNames(benchmark::State& state) { Reads(state, TheFolder().exact); }
void BM_ReadNamesInAnotherCase(benchmark::State& state) { Reads(state, TheFolder().otherCase); }
void BM_ReadMissingNames(benchmark::State& state) { Reads(state, TheFolder().missing); }

// The former lookup of an existing file: a folder listing for name + "e",
// then the file itself.
void BM_FormerScanOnEveryRead(benchmark::State& state)
{
    const Folder& f = TheFolder();
    std::vector<char> buffer(64);
    for (auto _ : state) {
        for (const std::string& path : f.native) {
            const std::string wanted = path.substr(path.find_last_of('/') + 1) + "e";
            if (DIR* dir = ::opendir((f.root + "/Images").c_str())) {
                while (const dirent* e = ::readdir(dir))
                    if (::strcasecmp(e->d_name, wanted.c_str()) == 0)
                        break;
                ::closedir(dir);
            }
            const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd >= 0) {
                benchmark::DoNotOptimize(::read(fd, buffer.data(), buffer.size()));
                ::close(fd);
            }
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(f.native.size()));
}

}  // namespace

BENCHMARK(BM_ReadExactNames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadNamesInAnotherCase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadMissingNames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormerScanOnEveryRead)->Unit(benchmark::kMillisecond);
