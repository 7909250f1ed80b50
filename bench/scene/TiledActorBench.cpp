// What tiling costs: one frame of a full-screen (800 x 600) TiledActor of
// 32 x 32 tiles (25 x 19 tiles, one draw each) next to one quad of the same
// area drawn straight through the display.  The ratio is the per-tile cost
// times the tile count: each tile is its own textured quad and cel change.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "scene/ResAnim.h"
#include "scene/RootItem.h"
#include "scene/TiledActor.h"
#include "shell/DisplayDX.h"
#include "shell/PixelFormat.h"

namespace {

constexpr int kTile = 32;

struct TiledScene {
    std::unique_ptr<ts::DisplayDX> display;
    std::unique_ptr<ResAnim> anim;
    RefPtr<ts::Surface> whole;
    std::unique_ptr<RootItem> root;
    std::unique_ptr<TiledActor> tiled;
};

TiledScene* GetTiledScene() {
    static TiledScene* scene = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        auto* s = new TiledScene;
        s->display = std::make_unique<ts::DisplayDX>();
        if (!s->display->Init(800, 600, false, false, false)) return s;
        // A 3 x 3 grid of 32 x 32 tiles, each its own shade.
        const int side = 3 * kTile;
        std::vector<uint32_t> pixels(size_t(side) * side);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                pixels[size_t(y) * side + x] = 0xFF000000u | uint32_t(x / kTile * 80) << 16 | uint32_t(y / kTile * 80);
        ImageData image(side, side, 4, side * 4, ts::kFormatBGRA, reinterpret_cast<uint8_t*>(pixels.data()));
        s->whole = s->display->CreateSurfaceFromImageData(image);
        s->anim = std::make_unique<ResAnim>();
        s->anim->SetSurface(s->display.get(), s->whole, 3, 3);
        s->root = std::make_unique<RootItem>();
        s->root->SetPaused(false);
        s->tiled = std::make_unique<TiledActor>();
        s->tiled->SetAnim(s->anim.get(), 0, 0);
        s->tiled->SetMinSize(ts::Point(800, 600));
        s->root->AddChild(s->tiled.get());
        s->root->Update();
        return s;
    }();
    return scene;
}

void BM_FullScreenTiledActor(benchmark::State& state) {
    TiledScene* s = GetTiledScene();
    if (!s->display->GetDevice()) {
        state.SkipWithError("no display");
        return;
    }
    for (auto _ : state) {
        s->display->BeginScene(nullptr);
        s->root->DrawRoot(s->display.get());
        s->display->EndScene();
    }
    state.SetItemsProcessed(state.iterations() * s->tiled->GetColumns() * s->tiled->GetRows());
}
BENCHMARK(BM_FullScreenTiledActor)->Unit(benchmark::kMicrosecond);

void BM_OneQuadOfTheSameArea(benchmark::State& state) {
    TiledScene* s = GetTiledScene();
    if (!s->display->GetDevice()) {
        state.SkipWithError("no display");
        return;
    }
    Matrix4 identity;
    identity.SetIdentity();
    const ts::Rect source(0, 0, kTile, kTile);
    const ts::Rect screen(0, 0, s->tiled->GetWidth(), s->tiled->GetHeight());
    for (auto _ : state) {
        s->display->BeginScene(nullptr);
        s->display->SetWorldTransform(identity);
        s->display->SetModulationColor(255, 255, 255, 255);
        s->whole->Draw(s->display.get(), &source, screen);
        s->display->EndScene();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OneQuadOfTheSameArea)->Unit(benchmark::kMicrosecond);

}  // namespace
