// The sprite's painting: rebuilding the rotated picture of a 256 x 256
// sprite every frame (what a rotating sub-scene member does), and a skewed
// paint of the same sprite next to a plain one (ratio: skewed / plain).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "framework/scene/Canvas.h"
#include "framework/scene/Cast.h"
#include "framework/scene/CastMemberImage.h"
#include "framework/scene/ImageResource.h"

namespace {

constexpr int kSide = 256;

// SDL 1.2 on its dummy driver, a 32-bit default format, one striped sheet.
struct SpriteScene {
  SpriteScene() {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_Init(SDL_INIT_VIDEO);
    format = SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
    Canvas::SetDefaultPixelFormat(format->format);
    ImageResource::SetFrameCacheSetting(0);
    sheet = std::make_unique<ImageResource>(1, 1, kSide, kSide, nullptr, false);
    SDL_Surface* s = sheet->GetSurface();
    for (int y = 0; y < s->h; ++y) {
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
      for (int x = 0; x < s->w; ++x) row[x] = ((x / 16 + y / 16) % 2) ? 0xFFC040u : 0x4080FFu;
    }
    screen = std::make_unique<Canvas>(800, 600, nullptr);
    cast = std::make_unique<Cast>();
    sprite = new CastMemberImage(cast.get(), 200, 150, 1, sheet.get(), 0, 0);
    sprite->UseTransparency(false);
  }
  ~SpriteScene() {
    cast.reset();
    screen.reset();
    sheet.reset();
    Canvas::SetDefaultPixelFormat(nullptr);
    SDL_FreeSurface(format);
    SDL_Quit();
  }
  void Paint() {
    Fr::Rectangle all(0, 0, 800, 600);
    sprite->Paint(screen.get(), &all);
  }
  SDL_Surface* format = nullptr;
  std::unique_ptr<ImageResource> sheet;
  std::unique_ptr<Canvas> screen;
  std::unique_ptr<Cast> cast;
  CastMemberImage* sprite = nullptr;  // the cast's
};

void BM_RotatedPictureRebuiltEveryFrame(benchmark::State& state) {
  SpriteScene scene;
  float angle = 0;
  for (auto _ : state) {
    angle += 3;
    SDL_Surface* rotated = scene.sprite->CreateScaledSurface(angle, 1.0f, 1.0f, true);
    benchmark::DoNotOptimize(rotated);
    Canvas::FreeSurface(rotated);
  }
}
BENCHMARK(BM_RotatedPictureRebuiltEveryFrame)->Unit(benchmark::kMicrosecond);

void BM_PaintPlain(benchmark::State& state) {
  SpriteScene scene;
  for (auto _ : state) scene.Paint();
}
BENCHMARK(BM_PaintPlain)->Unit(benchmark::kMicrosecond);

void BM_PaintSkewed(benchmark::State& state) {
  SpriteScene scene;
  scene.sprite->SetSkew(50, false);
  for (auto _ : state) scene.Paint();
}
BENCHMARK(BM_PaintSkewed)->Unit(benchmark::kMicrosecond);

}  // namespace
