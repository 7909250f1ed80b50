// One full-screen frame (every pixel repainted) of an 800 x 600 scene with
// a background: plainly, and in the middle of a cross-fade, which draws the
// old picture and the new one over black in every dirty area.  Compare the
// two times: the ratio is the cross-fade's cost.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "framework/scene/AnimationManager.h"
#include "framework/scene/Canvas.h"
#include "framework/scene/Cast.h"
#include "framework/core/Debug.h"
#include "framework/scene/Image.h"
#include "framework/core/Rectangle.h"
#include "framework/scene/ScreenTransitionCrossFade.h"

namespace {

uint32_t gBenchNow = 0;
uint32_t BenchTicks() { return gBenchNow; }

Image* ScenePicture(Uint8 r, Uint8 g, Uint8 b) {
  SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 800, 600, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
  SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, r, g, b));
  auto* image = new Image(new Canvas(s));
  image->ForceCanvasDelete();
  return image;
}

struct Scene {
  Scene() {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_Init(SDL_INIT_VIDEO);
    Debug::SetClock(BenchTicks);
    Fr::Rectangle::SetScreenWH(800, 600);  // dirty areas must be on screen
    gBenchNow = 0;
    SDL_Surface* screen = SDL_CreateRGBSurface(SDL_SWSURFACE, 800, 600, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
    manager = std::make_unique<AnimationManager>(nullptr, screen, false, false);
    manager->GetCast()->SetBackground(ScenePicture(200, 40, 40));
    manager->DoIt();
  }
  ~Scene() {
    manager.reset();
    Debug::SetClock(nullptr);
    SDL_Quit();
  }
  void FullFrame() {
    manager->RepaintAll(false);
    manager->DoIt();
    manager->Render();
  }
  std::unique_ptr<AnimationManager> manager;
};

void BM_FullFrameNoTransition(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) scene.FullFrame();
}
BENCHMARK(BM_FullFrameNoTransition)->Unit(benchmark::kMillisecond);

void BM_FullFrameCrossFade(benchmark::State& state) {
  Scene scene;
  Image* next = ScenePicture(40, 40, 200);
  ScreenTransitionCrossFade fade(scene.manager.get(), next, 1000000, nullptr);
  fade.DeletePrevBackgroundImage();
  fade.Start();
  scene.FullFrame();
  // Half way: the clock stands still there, so every frame mixes at alpha 128.
  gBenchNow = 500000;
  for (auto _ : state) scene.FullFrame();
  state.counters["master_alpha"] = scene.manager->GetMasterAlpha();
  state.counters["red"] = Canvas::GetPixel(scene.manager->GetSurface(), 10, 10).GetR();
}
BENCHMARK(BM_FullFrameCrossFade)->Unit(benchmark::kMillisecond);

}  // namespace
