// What hosting costs a frame: the hosting item's update when the hosted game
// blits its 800 x 600 display every engine frame (entry points, the blit into
// the item's memory picture, its comparison with the last one and the copy
// of what changed; the stand-in library's picture never changes, so after
// the first frame nothing is locked) followed by one drawn frame (upload and
// draw), next to a plain memcpy of the same 1.9 MB; the copy of pictures
// that change in a small box, in two boxes or everywhere, against the whole
// copy; and a movie item's per-draw render and conversion of a 640 x 480
// frame.
#include <benchmark/benchmark.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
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

// The hosted picture copied only where it changed: the item's update with a
// blit of the benchmark's own that alternates between two pictures, which
// differ nowhere, in one small box (a clock's digits), in two far boxes (the
// clock and a glint: one bounding rectangle holds both), or everywhere;
// against the whole copy the item made before (lock the whole surface, blit
// into it, unlock).  The second argument 1 adds a drawn frame (the texture's
// upload and the draw) to each update.
enum class BenchChange { kNone, kOneBox, kTwoBoxes, kEverything };

constexpr int kBenchWidth = 800;
constexpr int kBenchHeight = 600;
std::vector<uint8_t> gBenchPictures[2];
int gBenchShown = 0;

void InvertBox(std::vector<uint8_t>& picture, int x0, int y0, int w, int h) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) picture[(size_t(y) * kBenchWidth + size_t(x)) * 4] ^= 0xFF;
}

void MakeBenchPictures(BenchChange change) {
    gBenchPictures[0].resize(size_t(kBenchWidth) * kBenchHeight * 4);
    for (size_t i = 0; i < gBenchPictures[0].size(); ++i) gBenchPictures[0][i] = uint8_t(i * 2654435761u >> 24);
    gBenchPictures[1] = gBenchPictures[0];
    switch (change) {
        case BenchChange::kNone:
            break;
        case BenchChange::kOneBox:
            InvertBox(gBenchPictures[1], 700, 20, 48, 20);
            break;
        case BenchChange::kTwoBoxes:
            InvertBox(gBenchPictures[1], 700, 20, 48, 20);
            InvertBox(gBenchPictures[1], 300, 400, 16, 16);
            break;
        case BenchChange::kEverything:
            InvertBox(gBenchPictures[1], 0, 0, kBenchWidth, kBenchHeight);
            break;
    }
    gBenchShown = 0;
}

// As the library's blit, from the picture of this frame; the next frame
// takes the other one.
bool BenchBlit(void* pixels, int width, int height, int pitch) {
    const std::vector<uint8_t>& from = gBenchPictures[gBenchShown];
    gBenchShown ^= 1;
    const int w = std::min(width, kBenchWidth);
    const int h = std::min(height, kBenchHeight);
    for (int y = 0; y < h; ++y)
        std::memcpy(static_cast<uint8_t*>(pixels) + size_t(y) * size_t(pitch),
                    from.data() + size_t(y) * kBenchWidth * 4, size_t(w) * 4);
    return true;
}

void DrawFrame(Hosting* h) {
    h->display->BeginScene(nullptr);
    h->root->DrawRoot(h->display.get());
    h->display->EndScene();
}

// The benchmark's blit in place of the library's while it lives.
class BenchBlitInPlace {
public:
    explicit BenchBlitInPlace(Hosting* h) : data_(h->game->GetInstanceData()) {
        saved_ = data_->blitDisplaySurface;
        data_->blitDisplaySurface = &BenchBlit;
    }
    ~BenchBlitInPlace() { data_->blitDisplaySurface = saved_; }

private:
    FrameworkGameInstanceData* data_;
    FrameworkGameBlitDisplaySurfaceFn saved_ = nullptr;
};

void BM_HostedCopyChangedPart(benchmark::State& state) {
    Hosting* h = GetHosting();
    if (!h->ready) {
        state.SkipWithError("no display or no stand-in library beside the benchmark");
        return;
    }
    const auto change = BenchChange(state.range(0));
    MakeBenchPictures(change);
    BenchBlitInPlace blit(h);
    gBenchNow += 10;
    h->game->Update();  // the first copy of the pictures is whole
    const bool draw = state.range(1) != 0;
    for (auto _ : state) {
        gBenchNow += 10;
        h->game->Update();
        if (draw) DrawFrame(h);
    }
    static const char* const kLabels[] = {"unchanged", "one 48x20 box", "two far boxes", "every pixel"};
    state.SetLabel(std::string(kLabels[state.range(0)]) + (draw ? ", drawn" : ""));
}
BENCHMARK(BM_HostedCopyChangedPart)
    ->ArgsProduct({{int(BenchChange::kNone), int(BenchChange::kOneBox), int(BenchChange::kTwoBoxes),
                    int(BenchChange::kEverything)},
                   {0, 1}})
    ->Unit(benchmark::kMicrosecond);

void BM_HostedCopyWholeLock(benchmark::State& state) {
    Hosting* h = GetHosting();
    if (!h->ready) {
        state.SkipWithError("no display or no stand-in library beside the benchmark");
        return;
    }
    MakeBenchPictures(BenchChange::kOneBox);
    RefPtr<ts::Surface> surface = h->game->GetSurface();
    const bool draw = state.range(0) != 0;
    for (auto _ : state) {
        int pitch = 0;
        uint8_t* bits = nullptr;
        if (surface->Lock(ts::kLockWrite, nullptr, &pitch, &bits)) {
            if (bits) BenchBlit(bits, surface->GetWidth(), surface->GetHeight(), pitch);
            surface->Unlock();
        }
        if (draw) DrawFrame(h);
        benchmark::ClobberMemory();
    }
    state.SetLabel(std::string("one 48x20 box, copied whole") + (draw ? ", drawn" : ""));
}
BENCHMARK(BM_HostedCopyWholeLock)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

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
