// Reading every entry of a 50 MB data archive, plain and encrypted, next to
// plain zlib inflating of the same data.  The archives are generated once in
// /tmp with the system's zip tool.
#include "shell/ZipArchive.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <sys/wait.h>
#include <spawn.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

// POSIX leaves this declaration to the program; Zip hands it on so that the child gets this
// process's environment.
extern char** environ;

namespace {

// 50 files of 1 MiB each make 52,428,800 bytes of content.
constexpr int kFiles = 50;
constexpr std::size_t kFileSize = 1 << 20;

// The three vectors run in parallel: index i is the same file in each.
struct Corpus {
    std::string folder;
    std::vector<std::string> names;
    std::vector<std::string> contents;
    std::vector<std::string> deflated; // raw deflate streams of the contents
    std::size_t totalBytes = 0;
};

// Text-like data with some noise: compresses to roughly a third.
std::string MakeContent(unsigned seed)
{
    // Seeding with the file's index gives each file its own text and repeats that text on the next
    // run.
    std::mt19937 gen(seed);
    std::string s;
    s.reserve(kFileSize);
    while (s.size() < kFileSize) {
        s += "<item id=\"" + std::to_string(gen() % 5000) + "\" x=\"" + std::to_string(gen() % 800)
             + "\" tag=\"";
        for (int i = 0; i < 8; ++i)
            s += static_cast<char>('a' + gen() % 26);
        s += "\" />\n";
    }
    // The last item usually runs past the end; the cut makes every file exactly kFileSize, the
    // size of the output buffer in BM_ZlibInflateOnly.
    s.resize(kFileSize);
    return s;
}

std::string RawDeflate(const std::string& in)
{
    z_stream zs{};
    // Negative window bits leave out the zlib header and checksum, giving the bare deflate stream
    // that zip entries also use. The inflating side must pass the same negative value.
    deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&zs, in.size()), '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    zs.avail_in = static_cast<uInt>(in.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    // The buffer has deflateBound's worst-case size, so one call with Z_FINISH completes the
    // stream; total_out then gives its real length.
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

bool Zip(const std::string& folder, const std::string& archive, const std::string& password)
{
    std::vector<std::string> args = {"zip", "-q", "-X", "-r"};
    if (!password.empty()) {
        args.push_back("-P");
        args.push_back(password);
    }
    args.push_back(archive);
    args.push_back("files");
    // These pointers lead into the strings of args, so args must not change from here until the
    // spawn. The list ends with a null, as exec-style calls require.
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The directory changes in the child only, so entries are stored as files/Part0.xml and the
    // archive lands in folder.
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, "zip", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // If the spawn failed, pid names no child, so rc is tested before waiting.
    return rc == 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)
           && WEXITSTATUS(status) == 0;
}

const Corpus& GetCorpus()
{
    // Built at the first call and shared by all three benchmarks, which call it ahead of their
    // timed loops, so generation is not measured.
    static const Corpus corpus = [] {
        Corpus c;
        c.folder = "/tmp/kx-archive-bench";
        namespace fs = std::filesystem;
        fs::create_directories(c.folder + "/files");
        for (int i = 0; i < kFiles; ++i) {
            const std::string name = "files/Part" + std::to_string(i) + ".xml";
            // Look-ups use the LowerName form, while the file on disk, and so the zip entry, keeps
            // its capital P.
            c.names.push_back(ZipArchive::LowerName(name));
            c.contents.push_back(MakeContent(static_cast<unsigned>(i)));
            c.deflated.push_back(RawDeflate(c.contents.back()));
            c.totalBytes += c.contents.back().size();
            std::ofstream(c.folder + "/" + name, std::ios::binary) << c.contents.back();
        }
        // zip adds to an archive that already exists, so one left by an earlier run is removed
        // first; a missing file is no error here.
        fs::remove(c.folder + "/plain.zip");
        fs::remove(c.folder + "/encrypted.zip");
        if (!Zip(c.folder, "plain.zip", "") || !Zip(c.folder, "encrypted.zip", "qopa"))
            std::abort();
        return c;
    }();
    return corpus;
}

// Opening the archive is outside the timed loop; locating, reading and closing each entry are
// inside.
void ReadArchive(benchmark::State& state, const char* file, const char* password)
{
    const Corpus& c = GetCorpus();
    ZipArchive zip;
    if (!zip.Open(password, (c.folder + "/" + file).c_str())) {
        state.SkipWithError("archive did not open");
        return;
    }
    std::vector<std::uint8_t> out;
    for (auto _ : state) {
        for (const std::string& name : c.names) {
            // After SkipWithError the loop must be left at once, hence the return.
            if (!zip.Locate(name) || !zip.ReadEntry(out)) {
                state.SkipWithError("entry did not read");
                return;
            }
            zip.CloseEntry();
            benchmark::DoNotOptimize(out.data());
        }
    }
    // Counts unpacked bytes, as BM_ZlibInflateOnly does, so the rates compare directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * c.totalBytes));
}

void BM_ArchivePlain(benchmark::State& state)
{
    ReadArchive(state, "plain.zip", "");
}

void BM_ArchiveEncrypted(benchmark::State& state)
{
    ReadArchive(state, "encrypted.zip", "qopa");
}

void BM_ZlibInflateOnly(benchmark::State& state)
{
    const Corpus& c = GetCorpus();
    std::vector<std::uint8_t> out(kFileSize);
    for (auto _ : state) {
        for (const std::string& packed : c.deflated) {
            // A fresh stream for each file puts inflate's setup and teardown into the measured
            // time, once per entry.
            z_stream zs{};
            inflateInit2(&zs, -MAX_WBITS);
            zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
            zs.avail_in = static_cast<uInt>(packed.size());
            zs.next_out = out.data();
            zs.avail_out = static_cast<uInt>(out.size());
            // The whole input and a buffer of the exact unpacked size are at hand, so a single
            // Z_FINISH call inflates the file.
            inflate(&zs, Z_FINISH);
            inflateEnd(&zs);
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * c.totalBytes));
}

} // namespace

BENCHMARK(BM_ZlibInflateOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArchivePlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArchiveEncrypted)->Unit(benchmark::kMillisecond);
