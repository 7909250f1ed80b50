// The adventure object's use test when it misses: every opaque pixel of a
// 128 x 128 object is tried against the hit test of a 256 x 256 target that
// is transparent where they overlap, to set against a 16.7 ms frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>

#include "adventure/flow/MinGameScript.h"
#include "scene/Actor.h"
#include "scene/RootItem.h"
#include "shell/ImageData.h"
#include "shell/MemorySurface.h"

namespace {

constexpr double kUseFrameSeconds = 0.0167;
constexpr int kObjectSide = 128;
constexpr int kTargetSide = 256;

// A memory surface of the side with every pixel at this alpha.
RefPtr<ts::Surface> UseSurface(int side, uint8_t alpha) {
    auto* surface = new ts::MemorySurface(side, side);
    const ImageData& image = surface->GetImageData();
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            uint8_t* p = image.data + size_t(y) * image.pitch + size_t(x) * 4;
            p[0] = p[1] = p[2] = 128;
            p[3] = alpha;
        }
    return RefPtr<ts::Surface>(surface);
}

void BM_AdventureUseMiss(benchmark::State& state) {
    RootItem root;
    RootItem* previous = gRootItem;
    gRootItem = &root;
    Actor object;
    Actor target;
    object.SetSurface(UseSurface(kObjectSide, 255));
    // Transparent everywhere: no pixel of the object ever hits.
    target.SetSurface(UseSurface(kTargetSide, 0));
    object.SetPosition(ts::Point(100, 100));
    target.SetPosition(ts::Point(50, 50));
    root.AddChild(&target);
    root.AddChild(&object);
    bool hit = false;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        hit = MinGameScript::ObjectOverlapsTarget(object, target);
        benchmark::DoNotOptimize(hit);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    root.RemoveChild(&object);
    root.RemoveChild(&target);
    gRootItem = previous;
    if (hit) state.SkipWithError("the transparent target was hit");
    // Percent of a 16.7 ms frame that one miss takes.
    if (state.iterations() > 0)
        state.counters["frame_share_percent"] = seconds / double(state.iterations()) / kUseFrameSeconds * 100.0;
}
BENCHMARK(BM_AdventureUseMiss)->Unit(benchmark::kMicrosecond);

}  // namespace
