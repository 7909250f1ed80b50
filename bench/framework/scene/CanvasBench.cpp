// Canvas pixel loops against a plain memcpy of the same bytes: a 256 x 256
// frame copy out of a sheet, and the drop shadow of an 800 x 600 canvas.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "framework/core/Application.h"
#include "framework/scene/Canvas.h"

namespace {

SDL_Surface* Make32(int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000);
  auto* p = static_cast<Uint32*>(s->pixels);
  for (int i = 0; i < w * h; ++i) p[i] = 0x80000000u | static_cast<Uint32>(i * 2654435761u >> 8);
  return s;
}

// Argument 0: a plain copy; 1: mirrored both ways.
void BM_CopyFrame256(benchmark::State& state) {
  const bool mirror = state.range(0) != 0;
  Canvas sheet(Make32(1024, 256));
  Canvas frame(Make32(256, 256));
  SDL_Rect rect{256, 0, 256, 256};
  for (auto _ : state) {
    sheet.CopyFrame(&rect, &frame, mirror, mirror);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * 256 * 256 * 4);
}
BENCHMARK(BM_CopyFrame256)->Arg(0)->Arg(1);

void BM_Memcpy256(benchmark::State& state) {
  std::vector<Uint32> from(256 * 256, 1), to(256 * 256);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * 4);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * 256 * 256 * 4);
}
BENCHMARK(BM_Memcpy256);

void BM_CreateDropShadow800x600(benchmark::State& state) {
  Application::AllowDropShadows(true);
  Canvas canvas(Make32(800, 600));
  Color c(0, 0, 0);
  for (auto _ : state) {
    benchmark::DoNotOptimize(canvas.CreateDropShadow(c, 128));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * 800 * 600 * 4);
}
BENCHMARK(BM_CreateDropShadow800x600);

// What making and freeing the shadow's new surface costs by itself.
void BM_NewSurface800x600(benchmark::State& state) {
  for (auto _ : state) {
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 800, 600, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000);
    static_cast<Uint32*>(s->pixels)[0] = 1;
    benchmark::ClobberMemory();
    SDL_FreeSurface(s);
  }
}
BENCHMARK(BM_NewSurface800x600);

// The same bytes copied into a new surface each time, as the shadow is made.
void BM_MemcpyIntoNewSurface800x600(benchmark::State& state) {
  std::vector<Uint32> from(800 * 600, 1);
  for (auto _ : state) {
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 800, 600, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000);
    std::memcpy(s->pixels, from.data(), from.size() * 4);
    benchmark::ClobberMemory();
    SDL_FreeSurface(s);
  }
  state.SetBytesProcessed(state.iterations() * 800 * 600 * 4);
}
BENCHMARK(BM_MemcpyIntoNewSurface800x600);

void BM_Memcpy800x600(benchmark::State& state) {
  std::vector<Uint32> from(800 * 600, 1), to(800 * 600);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * 4);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * 800 * 600 * 4);
}
BENCHMARK(BM_Memcpy800x600);

}  // namespace
