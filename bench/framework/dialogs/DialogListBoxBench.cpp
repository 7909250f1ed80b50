// A list box of 20 entries painted into its dialog's canvas (every entry is
// rendered anew at every paint) against a blit of the same area, in one
// process.
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/dialogs/CastMemberDialog.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/scene/Canvas.h"
#include "framework/scene/Font.h"
#include "tests/support/TestFonts.h"

namespace {

// Times two ways of filling the same 240 by 400 area of a dialog's canvas. Both benchmarks build a
// ListBoxDialog first, outside the timed loop, and stop with an error if it has no list or canvas.
// One then repaints the list item in each pass; the other blits a surface of the same size and
// pixel layout to the same place.
constexpr int kBoxW = 240, kBoxH = 400;

// A dialog with its canvas (showing comes with the input layer), no cast.
class BenchDialog : public CastMemberDialog {
 public:
  BenchDialog() : CastMemberDialog(nullptr, 1, nullptr, nullptr) {}
  void MakeCanvas(int w, int h) {
    _canvas.reset(CreateCanvas(w, h));
    SetDimensions(w, h);
    InitCanvas();
  }
};

struct ListBoxDialog {
  ListBoxDialog() {
    if (!TTF_WasInit()) TTF_Init();
    font = std::make_unique<Font>(kxtest::kDejaVuSansWide, 14, 0);
    dialog = std::make_unique<BenchDialog>();
    // The canvas is 260 by 420, so the box placed at (10, 10) keeps a margin of 10 pixels on every
    // side.
    dialog->MakeCanvas(kBoxW + 20, kBoxH + 20);
    std::vector<std::wstring> entries;
    for (int i = 0; i < 20; ++i) entries.push_back(L"Player number " + std::to_wstring(i + 1));
    Color text(20, 20, 40, 255), box(250, 250, 240, 255), bar(120, 160, 255, 255);
    list = dialog->AddListBox(entries, 3, 10, 10, kBoxW, kBoxH, 1, font.get(), text, box, bar, 16);
  }
  // The dialog was given a raw pointer to the font, so it goes first.
  ~ListBoxDialog() { dialog.reset(); }
  std::unique_ptr<Font> font;
  std::unique_ptr<BenchDialog> dialog;
  DialogItem* list = nullptr;
};

void BM_ListBoxPaint20Entries(benchmark::State& state) {
  ListBoxDialog d;
  if (!d.list || !d.dialog->GetCanvas()) {
    state.SkipWithError("no list box");
    return;
  }
  Canvas* canvas = d.dialog->GetCanvas();
  for (auto _ : state) {
    d.list->SetDirty();
    benchmark::DoNotOptimize(d.list->Paint(canvas, 0, 0, true));
  }
}
BENCHMARK(BM_ListBoxPaint20Entries);

void BM_BlitOfTheListBoxArea(benchmark::State& state) {
  ListBoxDialog d;
  if (!d.list || !d.dialog->GetCanvas()) {
    state.SkipWithError("no list box");
    return;
  }
  Canvas* canvas = d.dialog->GetCanvas();
  d.list->Paint(canvas, 0, 0, true);
  SDL_Surface* s = canvas->GetSurface();
  // Taking the canvas's depth and masks spares the blit a pixel format conversion.
  SDL_Surface* copy = SDL_CreateRGBSurface(SDL_SWSURFACE, kBoxW, kBoxH, s->format->BitsPerPixel, s->format->Rmask,
                                           s->format->Gmask, s->format->Bmask, s->format->Amask);
  // With the alpha flag off, the blit copies pixels instead of blending them.
  SDL_SetAlpha(copy, 0, SDL_ALPHA_OPAQUE);
  for (auto _ : state) {
    // SDL writes the clipped rectangle back into its target argument, so each pass starts with a
    // new one.
    SDL_Rect to{10, 10, 0, 0};
    benchmark::DoNotOptimize(SDL_BlitSurface(copy, nullptr, s, &to));
  }
  SDL_FreeSurface(copy);
}
BENCHMARK(BM_BlitOfTheListBoxArea);

}  // namespace
