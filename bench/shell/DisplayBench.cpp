// One frame of 1,000 actor-sized quads from 50 surfaces, drawn through the
// display and, for comparison, straight on the Direct3D stand-in's device
// (the same textures, states and vertices).  The ratio of the two times is
// the display's own cost.  The "Versus" benchmark draws the two frames
// alternately and reports the ratio of their times, which stays meaningful
// on a busy machine.  Each frame waits for its rendering to finish.
#include <benchmark/benchmark.h>
#include <GL/gl.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/d3d8/D3D8.h"
#include "shell/DisplayDX.h"
#include "shell/PixelFormat.h"

namespace {

// With 1,000 quads over 50 surfaces, a surface is drawn 20 times a frame. Stepping through them
// with i % kSurfaces changes the texture on every quad, so neighbouring quads never share one.
constexpr int kSurfaces = 50;
constexpr int kQuads = 1000;
constexpr int kActorWidth = 64;
constexpr int kActorHeight = 96;

// Quad i pairs places[i] with surfaces[i % kSurfaces]; both frame functions rely on that pairing
// to draw the same picture.
struct Scene {
    std::unique_ptr<ts::DisplayDX> display;
    std::vector<RefPtr<ts::Surface>> surfaces;
    std::vector<ts::Rect> places;
};

// Built once, on the first call, then shared by the benchmarks and never deleted. If Init fails,
// the scene comes back with empty vectors, so callers check GetDevice() before they draw.
Scene* GetScene()
{
    static Scene* scene = [] {
        // The last argument 0 keeps a driver already chosen in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        auto* s = new Scene;
        s->display = std::make_unique<ts::DisplayDX>();
        if (!s->display->Init(800, 600, false, false, false))
            return s;
        std::vector<uint32_t> pixels(kActorWidth * kActorHeight);
        for (int i = 0; i < kSurfaces; ++i) {
            for (size_t p = 0; p < pixels.size(); ++p)
                pixels[p] = 0xFF000000u | uint32_t(i * 5) << 16 | uint32_t(p & 0xff);
            ImageData image(kActorWidth, kActorHeight, 4, kActorWidth * 4, ts::kFormatBGRA,
                            reinterpret_cast<uint8_t*>(pixels.data()));
            s->surfaces.push_back(s->display->CreateSurfaceFromImageData(image));
        }
        for (int i = 0; i < kQuads; ++i)
            s->places.push_back(ts::Rect((i * 37) % (800 - kActorWidth), (i * 53) % (600 - kActorHeight),
                                         kActorWidth, kActorHeight));
        return s;
    }();
    return scene;
}

void FrameThroughDisplay(Scene* s)
{
    s->display->BeginScene(nullptr);
    for (int i = 0; i < kQuads; ++i)
        s->surfaces[i % kSurfaces]->Draw(s->display.get(), nullptr, s->places[i]);
    s->display->EndScene();
    // Without this wait the timing could end while the GPU still has work queued.
    glFinish();
}

// Sets only the texture per quad and draws with the render states the device already holds. The
// textures vector must have kSurfaces entries.
void FrameStraightOnDevice(Scene* s, const std::vector<Direct3DTexture8*>& textures)
{
    Direct3DDevice8* device = s->display->GetDevice();
    device->BeginScene();
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    for (int i = 0; i < kQuads; ++i) {
        TextVertex quad[4];
        // Built inside the loop, so the cost of making vertices counts on the device's side too.
        ts::BuildQuad(quad, ts::Rect(0, 0, kActorWidth, kActorHeight), kActorWidth, kActorHeight, s->places[i],
                      0xFFFFFFFFu);
        device->SetTexture(0, textures[i % kSurfaces]);
        // Two triangles in a strip use exactly the four vertices of the quad.
        device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(TextVertex));
    }
    device->EndScene();
    device->Present(nullptr, nullptr, nullptr, nullptr);
    glFinish();
}

// The cast is unchecked and relies on the display's surfaces being NativeSurfaceDX. Callers
// collect the textures before the timed loop, which keeps this lookup out of the device's time.
std::vector<Direct3DTexture8*> Textures(Scene* s)
{
    std::vector<Direct3DTexture8*> textures;
    for (auto& surface : s->surfaces)
        textures.push_back(static_cast<ts::NativeSurfaceDX*>(surface.Get())->GetTexture());
    return textures;
}

void BM_FrameThroughDisplay(benchmark::State& state)
{
    Scene* s = GetScene();
    if (!s->display->GetDevice()) {
        state.SkipWithError("no display");
        return;
    }
    FrameThroughDisplay(s);  // first frame: uploads and shader compiles
    for (auto _ : state)
        FrameThroughDisplay(s);
    state.SetItemsProcessed(state.iterations() * kQuads);
}
// Real time is used because waiting for rendering need not show up as CPU time of this thread.
BENCHMARK(BM_FrameThroughDisplay)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FrameStraightOnDevice(benchmark::State& state)
{
    Scene* s = GetScene();
    if (!s->display->GetDevice()) {
        state.SkipWithError("no display");
        return;
    }
    std::vector<Direct3DTexture8*> textures = Textures(s);
    FrameStraightOnDevice(s, textures);
    for (auto _ : state)
        FrameStraightOnDevice(s, textures);
    state.SetItemsProcessed(state.iterations() * kQuads);
}
BENCHMARK(BM_FrameStraightOnDevice)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DisplayVersusDevice(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    Scene* s = GetScene();
    if (!s->display->GetDevice()) {
        state.SkipWithError("no display");
        return;
    }
    std::vector<Direct3DTexture8*> textures = Textures(s);
    // One untimed frame on each path keeps first-use costs out of both sums.
    FrameThroughDisplay(s);
    FrameStraightOnDevice(s, textures);
    double display = 0, device = 0;
    for (auto _ : state) {
        Clock::time_point t0 = Clock::now();
        FrameThroughDisplay(s);
        // t1 closes the display's span and opens the device's, so nothing between the two frames
        // goes uncounted.
        Clock::time_point t1 = Clock::now();
        FrameStraightOnDevice(s, textures);
        Clock::time_point t2 = Clock::now();
        display += std::chrono::duration<double>(t1 - t0).count();
        device += std::chrono::duration<double>(t2 - t1).count();
    }
    double n = double(state.iterations());
    state.counters["display_ms"] = display * 1e3 / n;
    state.counters["device_ms"] = device * 1e3 / n;
    // A ratio of the summed times, not a mean of per-frame ratios: 5 ms against 4 ms gives 1.25.
    state.counters["display_over_device"] = display / device;
}
BENCHMARK(BM_DisplayVersusDevice)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
