// The host's copy of the hosted picture (800 x 600, 32-bit) against one
// memcpy of the same bytes: the row-by-row copy should cost about the same.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "match3/flow/FrameworkGame.h"
#include "framework/core/SDL_VideoWrapper.h"

namespace {

// Both benchmarks move 800 * 4 * 600 = 1,920,000 bytes an iteration and report bytes per second,
// so their rates compare directly. The first needs hosted mode switched on and a video surface
// made before its loop; the second works on plain vectors.
constexpr int kWidth = 800;
constexpr int kHeight = 600;

void BM_FrameworkGameBlitDisplaySurface(benchmark::State& state) {
  SDL_VideoWrapper::SetHosted(true);
  SDL_Surface* s = SDL_VideoWrapper::SDL_SetVideoModeWrapper(false, kWidth, kHeight, 32, 0);
  if (!s) {
    state.SkipWithError("no hosted surface");
    return;
  }
  // The surface's own pitch, not kWidth * 4, sizes the fill, so any padding at the row ends is
  // covered too.
  std::memset(s->pixels, 0x5A, static_cast<size_t>(s->pitch) * kHeight);
  std::vector<unsigned char> dst(static_cast<size_t>(kWidth) * 4 * kHeight);
  for (auto _ : state) {
    FrameworkGame_BlitDisplaySurface(dst.data(), kWidth, kHeight, kWidth * 4);
    // Nothing reads dst, so these two calls keep the compiler from dropping the copy.
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(dst.size()));
  SDL_VideoWrapper::SDL_FreeSurface(s);
  SDL_VideoWrapper::SetHosted(false);
}
BENCHMARK(BM_FrameworkGameBlitDisplaySurface);

void BM_MemcpyOfTheSamePicture(benchmark::State& state) {
  std::vector<unsigned char> src(static_cast<size_t>(kWidth) * 4 * kHeight, 0x5A);
  // The vector zeroes its bytes here, so its memory is first written outside the timed loop.
  std::vector<unsigned char> dst(src.size());
  for (auto _ : state) {
    std::memcpy(dst.data(), src.data(), src.size());
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(dst.size()));
}
BENCHMARK(BM_MemcpyOfTheSamePicture);

}  // namespace
