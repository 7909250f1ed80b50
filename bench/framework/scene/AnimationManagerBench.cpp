// The animation manager's frame: coalescing 50, 100 and 200 dirty
// rectangles, and one hosted frame of 300 moving members measured as a
// share of the host's 10 ms frame interval (counter "share_of_10ms").
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <list>
#include <vector>

#include "framework/scene/AnimationManager.h"
#include "framework/scene/Cast.h"
#include "framework/scene/CastMember.h"
#include "framework/core/Rectangle.h"
#include "framework/core/SDL_VideoWrapper.h"

namespace {

constexpr int kScreenW = 800, kScreenH = 600;
constexpr double kHostFrameSeconds = 0.010;

// Rectangles of 8 to 40 pixels scattered over the screen, the same each run.
std::vector<Fr::Rectangle> Scatter(int n) {
  std::vector<Fr::Rectangle> out;
  unsigned seed = 12345;
  auto next = [&seed](int range) {
    seed = seed * 214013u + 2531011u;
    return static_cast<int>((seed >> 16) & 0x7FFF) % range;
  };
  for (int i = 0; i < n; ++i) {
    const int w = 8 + next(33), h = 8 + next(33);
    out.emplace_back(static_cast<short>(next(kScreenW - w)), static_cast<short>(next(kScreenH - h)),
                     static_cast<short>(w), static_cast<short>(h));
  }
  return out;
}

// Each iteration builds the list afresh (the allocations are part of a
// frame's cost too) and coalesces it.
void BM_CoalesceDirtyRects(benchmark::State& state) {
  const std::vector<Fr::Rectangle> rects = Scatter(static_cast<int>(state.range(0)));
  size_t left = 0;
  for (auto _ : state) {
    std::list<Fr::Rectangle*> list;
    for (const Fr::Rectangle& r : rects) list.push_back(new Fr::Rectangle(r));
    AnimationManager::CoalesceDirtyRects(list);
    left = list.size();
    for (Fr::Rectangle* r : list) delete r;
  }
  state.counters["left"] = static_cast<double>(left);
}
BENCHMARK(BM_CoalesceDirtyRects)->Arg(50)->Arg(100)->Arg(200);

// A member that paints its rectangle in one colour.
class SquareMember : public CastMember {
 public:
  SquareMember(Cast* cast, int x, int y, Uint8 shade) : CastMember(L"Square"), color(shade, 255 - shade, 128) {
    SetDimensions(24, 24);
    Move(x, y, false);
    SetCast(cast);
    Show();
  }
  void Paint(Canvas* canvas, Fr::Rectangle* clip) override {
    Fr::Rectangle r(GetRect());
    if (clip) r.Intersect(*clip);
    if (!r.IsEmpty()) canvas->FillRect(r, color);
  }
  Color color;
};

// Every member moves by a pixel each frame, so every frame repaints them.
void BM_HostedFrame300Members(benchmark::State& state) {
  SDL_VideoWrapper::SetHosted(true);
  Fr::Rectangle::SetScreenWH(kScreenW, kScreenH);
  SDL_Surface* screen = SDL_VideoWrapper::SDL_SetVideoModeWrapper(false, kScreenW, kScreenH, 32, 0);
  {
    AnimationManager manager(nullptr, screen, false, true);
    std::vector<SquareMember*> members;
    const std::vector<Fr::Rectangle> spots = Scatter(300);
    for (size_t i = 0; i < spots.size(); ++i) {
      members.push_back(new SquareMember(manager.GetCast(), spots[i].x, spots[i].y, static_cast<Uint8>(i)));
    }
    int step = 1;
    double seconds = 0;
    for (auto _ : state) {
      const auto start = std::chrono::steady_clock::now();
      for (SquareMember* m : members) m->MoveRel(step, 0);
      step = -step;
      manager.DoIt();
      manager.Render();
      seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["share_of_10ms"] = seconds / static_cast<double>(state.iterations()) / kHostFrameSeconds;
  }
  SDL_VideoWrapper::SetHosted(false);
}
BENCHMARK(BM_HostedFrame300Members)->Unit(benchmark::kMillisecond);

}  // namespace
