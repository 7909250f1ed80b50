// What hosting costs a frame: the hosting item's update when the hosted game
// blits its 800 x 600 display every engine frame (entry points, lock, copy,
// unlock) followed by one drawn frame (upload and draw), next to a plain
// memcpy of the same 1.9 MB; and a movie item's per-draw render and
// conversion of a 640 x 480 frame.
#include <benchmark/benchmark.h>
#include <png.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "platform/flash/Flash.h"
#include "scene/FrameworkGameItem.h"
#include "scene/MovieActor.h"
#include "scene/RootItem.h"
#include "scene/SceneTime.h"
#include "shell/DisplayDX.h"

namespace {

int gBenchNow = 1000;
int BenchNow() { return gBenchNow; }

class BenchGame : public FrameworkGameItem {
public:
    std::wstring GetLibraryName() override { return L"FakeGame.dll"; }
};

struct Hosting {
    std::unique_ptr<ts::DisplayDX> display;
    std::unique_ptr<RootItem> root;
    std::unique_ptr<BenchGame> game;
    std::unique_ptr<MovieActor> movie;
    bool ready = false;
};

Hosting* GetHosting() {
    static Hosting* hosting = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        auto* h = new Hosting;
        h->display = std::make_unique<ts::DisplayDX>();
        if (!h->display->Init(800, 600, false, false, false)) return h;
        SetSceneTimeSource(&BenchNow);
        h->root = std::make_unique<RootItem>();
        gRootItem = h->root.get();
        h->root->SetPaused(false);
        h->game = std::make_unique<BenchGame>();
        h->root->AddChild(h->game.get());
        h->game->StartGame(800, 600);
        h->ready = h->game->GetSurface() != nullptr;
        return h;
    }();
    return hosting;
}

void BM_HostingFrameBlit800x600(benchmark::State& state) {
    Hosting* h = GetHosting();
    if (!h->ready) {
        state.SkipWithError("no display or no stand-in library beside the benchmark");
        return;
    }
    for (auto _ : state) {
        gBenchNow += 10;  // one engine frame every update
        h->game->Update();
        h->display->BeginScene(nullptr);
        h->root->DrawRoot(h->display.get());
        h->display->EndScene();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 800 * 600 * 4);
}
BENCHMARK(BM_HostingFrameBlit800x600)->Unit(benchmark::kMillisecond);

void BM_HostingUpdateOnly800x600(benchmark::State& state) {
    Hosting* h = GetHosting();
    if (!h->ready) {
        state.SkipWithError("no display or no stand-in library beside the benchmark");
        return;
    }
    for (auto _ : state) {
        gBenchNow += 10;
        h->game->Update();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 800 * 600 * 4);
}
BENCHMARK(BM_HostingUpdateOnly800x600)->Unit(benchmark::kMillisecond);

void BM_Memcpy1_9MB(benchmark::State& state) {
    std::vector<uint8_t> from(800 * 600 * 4, 0x5a), to(800 * 600 * 4);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(from.size()));
}
BENCHMARK(BM_Memcpy1_9MB)->Unit(benchmark::kMillisecond);

void BM_MovieDrawConversion640x480(benchmark::State& state) {
    Hosting* h = GetHosting();
    if (!h->display || !h->root) {
        state.SkipWithError("no display");
        return;
    }
    // One PNG frame named by a sidecar in a folder of the benchmark's own.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("kx-movie-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::vector<uint8_t> pixels(640 * 480 * 4, 0x80);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 640;
    image.height = 480;
    image.format = PNG_FORMAT_BGRA;
    png_image_write_to_file(&image, (dir / "f1.png").c_str(), 0, pixels.data(), 0, nullptr);
    std::ofstream(dir / "m.swf.cfg") << "rate=10\nframes=f%d.png\ncount=1\n";
    char here[4096];
    const bool back = ::getcwd(here, sizeof here) != nullptr;
    if (::chdir(dir.c_str()) != 0) {
        state.SkipWithError("no folder");
        return;
    }
    MovieActor movie;
    movie.SetDimension(ts::Point(640, 480));
    const bool opened = movie.LoadMovie(L"m.swf");
    if (back && ::chdir(here) != 0) {}
    if (!opened) {
        state.SkipWithError("movie did not open");
        return;
    }
    DrawContext context;
    context.display = h->display.get();
    h->display->BeginScene(nullptr);
    for (auto _ : state) movie.Draw(context);
    h->display->EndScene();
    std::filesystem::remove_all(dir);
    state.SetBytesProcessed(int64_t(state.iterations()) * 640 * 480 * 4);
}
BENCHMARK(BM_MovieDrawConversion640x480)->Unit(benchmark::kMillisecond);

}  // namespace
