// Resource manager: loading a group of 200 images from a password-protected
// archive, then unloading it; and id look-ups among many definitions.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "scene/ResAnim.h"
#include "scene/ResourceManager.h"
#include "scene/XmlData.h"
#include "shell/Display.h"
#include "tests/support/NullDisplay.h"
#include "shell/FileSystemWin32.h"
#include "shell/ImageLoader.h"
#include "shell/ImageLoaderDX.h"
#include "shell/MemorySurface.h"
#include "shell/PixelFormat.h"
#include "shell/TextUtils.h"

namespace {

namespace fs = std::filesystem;

// BenchData writes the ids img0 to img199 from this count and the load loop asks for the same
// ones, so both have to keep using it.
constexpr int kGroupImages = 200;
constexpr int kLookups = 100000;
// The archive is encrypted with this and mounted with it, so the two uses must agree.
constexpr const char* kPassword = "bench";

// Textures are kept as memory copies (no GL in a benchmark).
class MemoryDisplay : public kxtest::NullDisplay {
public:
    void GetScreenSize(int* w, int* h) override { *w = 800; *h = 600; }
    int GetSupportedFormat(int format) override { return ts::SupportedTextureFormat(format); }
    void WindowToLogical(ts::Point* out, const ts::Point& p) override { *out = p; }
    RefPtr<ts::Surface> CreateSurfaceFromImageData(const ImageData& image) override
    {
        // The caller's pixels are copied into a surface of the same size and format, and the
        // returned RefPtr takes over the raw pointer.
        auto* s = new ts::MemorySurface;
        s->Create(image.width, image.height, image.bytesPerPixel, image.format);
        ImageData target = s->GetImageData();
        ts::CopyPixels(image, target);
        return s;
    }
};

// A data root with "data.zip" holding img/0.png .. img/199.png (64 x 64,
// each with its own colours) and the resource list beside it.
class BenchData {
public:
    BenchData()
    {
        // mkdtemp fills in the X's in place, so the pattern has to be a writable array.
        char pattern[] = "/tmp/kx-resbench-XXXXXX";
        root_ = ::mkdtemp(pattern) ? pattern : "";
        fs::create_directories(root_ + "/img");
        std::string list = "<res><group>";
        for (int i = 0; i < kGroupImages; ++i) {
            const std::string name = "img/" + std::to_string(i) + ".png";
            WritePng(root_ + "/" + name, i);
            list += "<image id='img" + std::to_string(i) + "' file='" + name + "' cels='4' loops='2'/>";
        }
        list += "</group></res>";
        // This has to come after the last WritePng and before img is removed; list.xml is written
        // later and stays outside the archive.
        ok_ = Zip();
        fs::remove_all(root_ + "/img");  // only the archive holds the images
        std::ofstream(root_ + "/list.xml") << list;
    }
    ~BenchData()
    {
        // With an error_code, remove_all reports file errors there instead of throwing out of the
        // destructor.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    const std::string& root() const { return root_; }
    bool ok() const { return ok_; }

private:
    static void WritePng(const std::string& path, int seed)
    {
        std::vector<uint8_t> pixels(64 * 64 * 4);
        // Each byte is i * 7 + seed modulo 256, so image 3 begins 3, 10, 17. Seeds run from 0 to
        // 199, below 256, so no two images are alike.
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<uint8_t>(i * 7 + seed);
        // The 256 is the row pitch: 64 pixels of 4 bytes.
        ImageData image(64, 64, 4, 256, 3, pixels.data());
        std::vector<uint8_t> bytes;
        ts::EncodePngBytes(image, bytes);
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
    }
    bool Zip() const
    {
        // Only the child changes directory, which makes the entry names relative (img/0.png), as
        // the list's file attributes spell them.
        const pid_t pid = ::fork();
        // execlp returns only when it fails; _exit then ends the child without running the
        // parent's exit handlers, and the 127 makes Zip return false.
        if (pid == 0) {
            if (::chdir(root_.c_str()) != 0)
                ::_exit(127);
            ::execlp("zip", "zip", "-q", "-r", "-P", kPassword, "data.zip", "img", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = 0;
        // A failed fork gives -1 and stops at the first test, before any wait.
        return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    std::string root_;
    bool ok_ = false;
};

struct BenchWorld {
    BenchWorld()
    {
        fileSystem.SetDataRoot(ts::ToWide(data.root()));
        fileSystem.SetUserRoot(nullptr);
        mounted = data.ok() && fileSystem.MountArchive(kPassword, L"data.zip");
        ts::SetActiveFileSystem(&fileSystem);
    }
    // Runs before the members are destroyed, so the global pointer is cleared while fileSystem
    // still exists.
    ~BenchWorld() { ts::SetActiveFileSystem(nullptr); }

    // Declared first so that the archive and list exist before the constructor body mounts them,
    // and the folder is deleted only after fileSystem is gone.
    BenchData data;
    ts::FileSystemWin32 fileSystem;
    MemoryDisplay display;
    ts::ImageLoaderDX loader;
    bool mounted = false;
};

void BM_LoadGroupFromArchive(benchmark::State& state)
{
    BenchWorld world;
    if (!world.mounted) {
        state.SkipWithError("could not build or mount the archive");
        return;
    }
    // Declared after world, so it is destroyed before the loader, display and file system it was
    // given.
    ResourceManager manager(&world.loader, &world.display, &world.fileSystem);
    gResourceManager = &manager;
    manager.LoadDefinitionsFile(L"list.xml:group");
    for (auto _ : state) {
        for (int i = 0; i < kGroupImages; ++i) {
            ResAnim* anim = manager.LoadAnim(L"img" + std::to_wstring(i));
            benchmark::DoNotOptimize(anim);
        }
        // Unloading runs with the clock stopped, so the reported time covers loading alone.
        state.PauseTiming();
        manager.UnloadAll(false);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kGroupImages);
    gResourceManager = nullptr;
}
BENCHMARK(BM_LoadGroupFromArchive)->Unit(benchmark::kMillisecond);

// One iteration is 100,000 look-ups, so a reported 5 ms means 50 ns for each.
void BM_IdLookups(benchmark::State& state)
{
    const int definitions = static_cast<int>(state.range(0));
    ResourceManager manager(nullptr, nullptr, nullptr);
    std::string list = "<r>";
    for (int i = 0; i < definitions; ++i)
        list += "<image id='res" + std::to_string(i) + "' file='x.png'/>";
    list += "</r>";
    XmlData xml;
    xml.Parse(list, L"");
    manager.LoadDefinitions(xml, nullptr);
    std::vector<std::wstring> ids;
    // The id strings are built ahead so that the timed loop does not pay for making them.
    for (int i = 0; i < definitions; ++i)
        ids.push_back(L"res" + std::to_wstring(i));
    for (auto _ : state) {
        // The ids are taken in turn: with 200 definitions each is asked for 500 times a pass, with
        // 2,000 it is 50 times. All were defined above, so no miss is measured.
        for (int i = 0; i < kLookups; ++i)
            benchmark::DoNotOptimize(manager.FindDefinition(ids[static_cast<size_t>(i) % ids.size()]));
    }
    state.SetItemsProcessed(state.iterations() * kLookups);
}
BENCHMARK(BM_IdLookups)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
