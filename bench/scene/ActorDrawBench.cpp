// What an actor adds to drawing: one frame of 2,000 visible 64 x 64 actors
// from 16 textures drawn with DrawRoot, next to the same 2,000 quads drawn
// straight through the display (the same surfaces, places and order).  The
// ratio of the two times is the actor's own cost: the alpha product, the
// four display states and the world transform of every actor.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "scene/Actor.h"
#include "scene/RootItem.h"
#include "shell/DisplayDX.h"
#include "shell/PixelFormat.h"

namespace {

constexpr int kTextures = 16;
constexpr int kActors = 2000;
constexpr int kSide = 64;

struct Scene {
    std::unique_ptr<ts::DisplayDX> display;
    std::vector<RefPtr<ts::Surface>> surfaces;
    std::vector<ts::Rect> places;
    std::unique_ptr<RootItem> root;
    std::vector<std::unique_ptr<Actor>> actors;
};

Scene* GetScene() {
    static Scene* scene = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        auto* s = new Scene;
        s->display = std::make_unique<ts::DisplayDX>();
        if (!s->display->Init(800, 600, false, false, false)) return s;
        std::vector<uint32_t> pixels(kSide * kSide);
        for (int i = 0; i < kTextures; ++i) {
            // Blended: an alpha ramp over each texture.
            for (size_t p = 0; p < pixels.size(); ++p)
                pixels[p] = uint32_t(128 + (p & 127)) << 24 | uint32_t(i * 15) << 16 | uint32_t(p & 0xff);
            ImageData image(kSide, kSide, 4, kSide * 4, ts::kFormatBGRA, reinterpret_cast<uint8_t*>(pixels.data()));
            s->surfaces.push_back(s->display->CreateSurfaceFromImageData(image));
        }
        s->root = std::make_unique<RootItem>();
        s->root->SetPaused(false);
        for (int i = 0; i < kActors; ++i) {
            const ts::Rect place((i * 37) % (800 - kSide), (i * 53) % (600 - kSide), kSide, kSide);
            s->places.push_back(place);
            auto actor = std::make_unique<Actor>();
            actor->SetSurface(s->surfaces[i % kTextures]);
            actor->SetPosition(place.GetPosition());
            s->root->AddChild(actor.get());
            s->actors.push_back(std::move(actor));
        }
        s->root->Update();  // sorts the children once
        return s;
    }();
    return scene;
}

void BM_DrawRootOfActors(benchmark::State& state) {
    Scene* s = GetScene();
    if (!s->display->GetDevice()) {
        state.SkipWithError("no display");
        return;
    }
    for (auto _ : state) {
        s->display->BeginScene(nullptr);
        s->root->DrawRoot(s->display.get());
        s->display->EndScene();
    }
    state.SetItemsProcessed(state.iterations() * kActors);
}
BENCHMARK(BM_DrawRootOfActors)->Unit(benchmark::kMillisecond);

void BM_SameQuadsThroughTheDisplay(benchmark::State& state) {
    Scene* s = GetScene();
    if (!s->display->GetDevice()) {
        state.SkipWithError("no display");
        return;
    }
    Matrix4 identity;
    identity.SetIdentity();
    for (auto _ : state) {
        s->display->BeginScene(nullptr);
        s->display->SetModulationColor(255, 255, 255, 255);
        s->display->SetBlendState(0, 0, 0, 0);
        s->display->SetWorldTransform(identity);
        s->display->SetBlendMode(ts::kBlendNormal);
        for (int i = 0; i < kActors; ++i)
            s->surfaces[i % kTextures]->Draw(s->display.get(), nullptr, s->places[i]);
        s->display->EndScene();
    }
    state.SetItemsProcessed(state.iterations() * kActors);
}
BENCHMARK(BM_SameQuadsThroughTheDisplay)->Unit(benchmark::kMillisecond);

}  // namespace
