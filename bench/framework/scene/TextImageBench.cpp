// A fade of an 800-pixel-wide rendered line against a memcpy of its pixels,
// and an Image's frame change with and without the frame cache.
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/scene/Canvas.h"
#include "framework/scene/Font.h"
#include "framework/scene/Image.h"
#include "framework/scene/ImageResource.h"
#include "framework/scene/TextSurface.h"
#include "tests/support/TestFonts.h"

namespace {

// A line of DejaVu Sans about 800 pixels wide.
struct WideLine {
  WideLine() {
    if (!TTF_WasInit()) TTF_Init();
    font = std::make_unique<Font>(kxtest::kDejaVuSansWide, 24, 0);
    const std::wstring words = L"The quick brown fox jumps over the lazy dog. ";
    std::wstring text;
    // Adds one character at a time until the measured width reaches 800, so the text overshoots by
    // less than one character's advance. The index wraps at the sentence's 45 characters: i = 45
    // starts again with "T".
    for (size_t i = 0; font->TextDim(text).w < 800; ++i) text += words[i % words.size()];
    line = std::make_unique<TextSurface>(text, font.get(), Color(255, 240, 200, 255), 255, 0);
  }
  // Declared before the line, which was built with a raw pointer to it, so it is destroyed after
  // the line.
  std::unique_ptr<Font> font;
  std::unique_ptr<TextSurface> line;
};

void BM_TextSurfaceSetAlpha800(benchmark::State& state) {
  WideLine wide;
  // The pointer is read again after the loop for the size, which relies on SetAlpha keeping the
  // same surface.
  SDL_Surface* s = wide.line->GetSurface();
  if (!s) {
    state.SkipWithError("no rendering");
    return;
  }
  int alpha = 100;
  for (auto _ : state) {
    wide.line->SetAlpha(alpha);
    // Alternates 100 and 101 so that no call repeats the last value, which a setter could skip as
    // no change.
    alpha = alpha == 100 ? 101 : 100;
    benchmark::ClobberMemory();
  }
  state.SetLabel(std::to_string(s->w) + "x" + std::to_string(s->h));
  state.SetBytesProcessed(state.iterations() * s->w * s->h * 4);
}
BENCHMARK(BM_TextSurfaceSetAlpha800);

void BM_MemcpyOf800Line(benchmark::State& state) {
  WideLine wide;
  SDL_Surface* s = wide.line->GetSurface();
  if (!s) {
    state.SkipWithError("no rendering");
    return;
  }
  // One Uint32 a pixel, copied in a single run, which takes the rows to lie without gaps.
  std::vector<Uint32> to(static_cast<size_t>(s->w) * s->h);
  for (auto _ : state) {
    std::memcpy(to.data(), s->pixels, to.size() * 4);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * s->w * s->h * 4);
}
BENCHMARK(BM_MemcpyOf800Line);

// Argument 0: frames copied into the Image's canvas; 1: the frame cache.
void BM_ImageNextFrame(benchmark::State& state) {
  // Needed only for its pixel format, which the default then points into; the surface must stay
  // until that default is cleared.
  SDL_Surface* formatSurface = SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
  Canvas::SetDefaultPixelFormat(formatSurface->format);
  ImageResource::SetFrameCacheSetting(static_cast<int>(state.range(0)));
  {
    // The inner scope destroys the image, then its sheet, before the settings they were built
    // under are undone.
    ImageResource sheet(8, 4, 64, 64, nullptr, true);
    Image image(&sheet, 0, 0, false, false);
    for (auto _ : state) {
      benchmark::DoNotOptimize(image.NextFrame());
      benchmark::ClobberMemory();
    }
  }
  ImageResource::SetFrameCacheSetting(-1);
  Canvas::SetDefaultPixelFormat(nullptr);
  SDL_FreeSurface(formatSurface);
}
BENCHMARK(BM_ImageNextFrame)->Arg(0)->Arg(1);

}  // namespace
