// One press in the hidden-object scene on a stack of 60 listed objects of
// 128 x 128 pixels, of which only the bottom one is opaque at the press:
// the search tries every object topmost first, matching each against the
// search list's lines and reading its pixel.  Reported against a 16.7 ms
// frame.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "adventure/flow/MinGameScript.h"
#include "scene/CursorActor.h"
#include "scene/ResourceManager.h"
#include "scene/RootItem.h"
#include "scene/SceneTime.h"
#include "shell/ApplicationWin32.h"
#include "shell/FileSystemWin32.h"
#include "shell/ImageLoaderDX.h"
#include "shell/MemorySurface.h"
#include "shell/TextUtils.h"
#include "bench/adventure/BenchMemoryDisplay.h"

namespace {

namespace fs = std::filesystem;

constexpr int kStacked = 60;
constexpr int kSide = 128;
constexpr double kFrameSeconds = 0.0167;
// Every square's position is set half a side up and left of this point, at (336, 236), so with its
// corner there the press lands on its pixel (64, 64).
const ts::Point kPress(400, 300);

// Nothing advances this value, so the scene clock reads 1000 throughout and no time passes between
// one press and the next.
int gPressNow = 1000;
int PressNow() { return gPressNow; }
void PressIgnoreCursor(bool) {}

// The squares differ only in the fourth byte of each pixel, the alpha. Rows are stepped by the
// image's pitch, since a row may take more bytes than its 128 * 4 of pixels.
RefPtr<ts::Surface> SquareOfAlpha(uint8_t alpha) {
    auto* surface = new ts::MemorySurface(kSide, kSide);
    const ImageData& image = surface->GetImageData();
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            uint8_t* p = image.data + size_t(y) * image.pitch + size_t(x) * 4;
            p[0] = p[1] = p[2] = 128;
            p[3] = alpha;
        }
    return RefPtr<ts::Surface>(surface);
}

// The global pointers set here borrow objects that the members own, so only one scene may be alive
// at a time: a second would overwrite them, and its end would clear them for both.
struct PressScene {
    PressScene() {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array.
        char pattern[] = "/tmp/kx-pressbench-XXXXXX";
        folder = ::mkdtemp(pattern) ? pattern : "/tmp";
        fileSystem.SetDataRoot(ts::ToWide(folder));
        ts::SetActiveFileSystem(&fileSystem);
        manager = std::make_unique<ResourceManager>(&loader, &display, &fileSystem);
        gResourceManager = manager.get();
        gScreenWidth = 800;
        gScreenHeight = 600;
        SetSceneTimeSource(&PressNow);
        ts::ApplicationWin32::GetInstance();
        CursorActor::SetCursorVisibility(&PressIgnoreCursor);
        root = std::make_unique<RootItem>();
        gRootItem = root.get();
        root->SetPaused(false);
        script = std::make_unique<MinGameScript>();
        root->AddChild(script.get());
        // Bottom first: the bottom one opaque, the 59 above it clear.
        for (int i = 0; i < kStacked; ++i) {
            script->sceneItems.push_back(std::make_unique<HOGItem>());
            HOGItem* item = script->sceneItems.back().get();
            item->SetSurface(SquareOfAlpha(i == 0 ? 255 : 0));
            item->name = L"object " + std::to_wstring(i);
            item->toFind = true;
            item->position = ts::Point(kPress.x - kSide / 2, kPress.y - kSide / 2);
            item->SetPosition(item->position);
            // The node gets a raw pointer; sceneItems keeps the ownership.
            script->sceneNode->AddChild(item);
            script->AddSearchListLine(item->name, i);
        }
    }
    ~PressScene() {
        // The script goes before the root that has it as a child, and gRootItem still points at
        // the root while the root is destroyed.
        script.reset();
        root.reset();
        gRootItem = nullptr;
        SetSceneTimeSource(nullptr);
        gResourceManager = nullptr;
        manager.reset();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    std::string folder;
    ts::FileSystemWin32 fileSystem;
    benchsupport::MemoryDisplay display;
    ts::ImageLoaderDX loader;
    // Declared after the file system, display and loader whose addresses it is given, so they
    // outlive it.
    std::unique_ptr<ResourceManager> manager;
    std::unique_ptr<RootItem> root;
    std::unique_ptr<MinGameScript> script;
};

void BM_PressThroughSixtyStackedObjects(benchmark::State& state) {
    PressScene scene;
    bool decoy = false;
    int found = -1;
    for (auto _ : state) {
        found = scene.script->FindPressedSceneItem(kPress, &decoy);
        benchmark::DoNotOptimize(found);
    }
    // The bottom object was pushed first, so its index is 0; the initial -1 or any other index
    // fails the run.
    if (found != 0) state.SkipWithError("the press did not reach the bottom object");
    // The inverted rate comes to CPU seconds per press divided by 0.0167: a press of 167
    // microseconds gives 0.01, a hundredth of a frame.
    state.counters["frame_share"] = benchmark::Counter(kFrameSeconds, benchmark::Counter::kIsIterationInvariantRate |
                                                                          benchmark::Counter::kInvert);
}
BENCHMARK(BM_PressThroughSixtyStackedObjects)->Unit(benchmark::kMicrosecond);

}  // namespace
