// One frame of an 800 x 600 scene with a shown dialog: with a focused text
// input (the dialog repaints itself every frame for the caret) and the same
// dialog without one, in one process.  The ratio is the focused input's cost.
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "framework/core/Debug.h"
#include "framework/core/Rectangle.h"
#include "framework/dialogs/CastMemberDialog.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/scene/AnimationManager.h"
#include "framework/scene/Canvas.h"
#include "framework/scene/Cast.h"
#include "framework/scene/Font.h"
#include "tests/support/TestFonts.h"

namespace {

// Simulated clock shared by the scenes: each scene resets it to 0 and Frame advances it, so both
// benchmarks see the same sequence of times whatever the machine's speed.
uint32_t gBenchNow = 0;
uint32_t BenchTicks() { return gBenchNow; }

struct DialogScene {
  explicit DialogScene(bool withInput) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_Init(SDL_INIT_VIDEO);
    // SDL_ttf stays initialised after a scene ends, so a later scene skips this call.
    if (!TTF_WasInit()) TTF_Init();
    Debug::SetClock(BenchTicks);
    Fr::Rectangle::SetScreenWH(800, 600);
    gBenchNow = 0;
    SDL_Surface* screen = SDL_CreateRGBSurface(SDL_SWSURFACE, 800, 600, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
    manager = std::make_unique<AnimationManager>(nullptr, screen, false, false);
    font = std::make_unique<Font>(kxtest::kDejaVuSansWide, 14, 0);
    Cast* cast = manager->GetCast();
    dialog = new CastMemberDialog(cast, 1, nullptr, nullptr);
    Color text(20, 20, 40, 255), box(250, 250, 240, 255);
    dialog->AddText(L"Enter your name", 10, 10, 0, text, font.get());
    dialog->AddText(L"It is shown on the high-score table.", 10, 34, 0, text, font.get());
    if (withInput) {
      dialog->AddTextInput(L"Player", 10, 60, 260, 24, 2, font.get(), text, box, 16, true, 0);
    } else {
      // The same word at the same position keeps the two dialogs alike except for the input
      // itself.
      dialog->AddText(L"Player", 10, 60, 0, text, font.get());
    }
    dialog->Show(0, 0, -1, -1, false);
    // Two frames run before measurement, keeping first-display work out of the timed loop.
    Frame();
    Frame();
  }
  ~DialogScene() {
    // The manager goes before the font because the dialog's texts were given a raw pointer to it;
    // SDL shuts down last.
    manager.reset();  // the cast and the dialog go with it
    font.reset();
    Debug::SetClock(nullptr);
    SDL_Quit();
  }
  void Frame() {
    // Time moves before the update, so DoIt and Render of one frame read the same value.
    gBenchNow += 16;
    manager->DoIt();
    manager->Render();
  }
  std::unique_ptr<AnimationManager> manager;
  std::unique_ptr<Font> font;
  CastMemberDialog* dialog = nullptr;
};

void BM_DialogFrameWithFocusedInput(benchmark::State& state) {
  DialogScene scene(true);
  // Without a focused input this would measure the same work as the plain dialog, so the run is
  // reported as an error instead.
  if (!scene.dialog->IsShown() || !scene.dialog->GetFocusedInput()) {
    state.SkipWithError("the dialog did not show");
    return;
  }
  for (auto _ : state) scene.Frame();
}
BENCHMARK(BM_DialogFrameWithFocusedInput);

void BM_DialogFrameWithoutInput(benchmark::State& state) {
  DialogScene scene(false);
  if (!scene.dialog->IsShown()) {
    state.SkipWithError("the dialog did not show");
    return;
  }
  // Scene construction and teardown lie outside this loop, so only whole frames are timed.
  for (auto _ : state) scene.Frame();
}
BENCHMARK(BM_DialogFrameWithoutInput);

}  // namespace
