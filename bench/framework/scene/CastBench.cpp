// One frame of a cast of 300 members: Cast::Paint over 30 dirty areas
// against filling the same member areas straight into the canvas, and
// Cast::Animate against calling each member's Animate in a plain loop.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "framework/scene/Canvas.h"
#include "framework/scene/Cast.h"
#include "framework/scene/CastMember.h"
#include "framework/core/Rectangle.h"

namespace {

constexpr int kMembers = 300;
constexpr int kAreas = 30;

// A member that fills its square inside the clip, as a simple sprite would.
class Square : public CastMember {
 public:
  explicit Square(Color c) : color(c) {}
  void Paint(Canvas* canvas, Fr::Rectangle* clip) override {
    Fr::Rectangle r(GetRect());
    if (clip) r.Intersect(*clip);
    if (!r.IsEmpty()) canvas->FillRect(r, color);
  }
  Color color;
};

struct Scene {
  Scene() : screen(SDL_CreateRGBSurface(SDL_SWSURFACE, 800, 600, 32, 0xFF0000, 0xFF00, 0xFF, 0)) {
    Fr::Rectangle::SetScreenWH(800, 600);
    std::srand(7);
    for (int i = 0; i < kMembers; ++i) {
      auto* m = new Square(Color(static_cast<unsigned char>(i), 80, 160));
      m->SetDimensions(32, 32);
      m->Move(std::rand() % 768, std::rand() % 568, false);
      m->SetPriority(1 + std::rand() % 20, false);
      m->SetCast(&cast);
      members.push_back(m);
    }
    for (int i = 0; i < kAreas; ++i) {
      areas.emplace_back(static_cast<short>(std::rand() % 700), static_cast<short>(std::rand() % 500), 100, 100);
      screen.AddDirtyRect(new Fr::Rectangle(areas.back()), true);
    }
  }
  ~Scene() { screen.SetSurface(nullptr); }
  Cast cast;
  Canvas screen;
  std::vector<Square*> members;
  std::vector<Fr::Rectangle> areas;
};

void BM_CastPaint(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    for (Fr::Rectangle& a : scene.areas) scene.cast.MarkMoreDirty(&a);
    scene.cast.Paint(&scene.screen, false, -1000, 1000);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CastPaint);

// The dirty marking alone (part of BM_CastPaint's frame).
void BM_CastMarkDirty(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    for (Fr::Rectangle& a : scene.areas) scene.cast.MarkMoreDirty(&a);
    for (CastMember* m : scene.cast.GetCastMembers()) m->ResetDirty();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CastMarkDirty);

// The same fills without the cast: each member's area inside each dirty
// area it meets, back to front.
void BM_PlainPaint(benchmark::State& state) {
  Scene scene;
  std::vector<Square*> order(scene.cast.GetCastMembers().size());
  for (size_t i = 0; i < order.size(); ++i) {
    order[i] = static_cast<Square*>(scene.cast.GetCastMembers()[order.size() - 1 - i]);
  }
  for (auto _ : state) {
    for (Square* m : order) {
      for (Fr::Rectangle& a : scene.areas) {
        if (m->GetRect().QuickIntersects(a)) m->Paint(&scene.screen, &a);
      }
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PlainPaint);

void BM_CastAnimate(benchmark::State& state) {
  Scene scene;
  unsigned now = 0;
  for (auto _ : state) {
    scene.cast.Animate(now += 16, false, 60);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CastAnimate);

void BM_PlainAnimate(benchmark::State& state) {
  Scene scene;
  unsigned now = 0;
  for (auto _ : state) {
    now += 16;
    for (Square* m : scene.members) m->Animate(now);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PlainAnimate);

}  // namespace
