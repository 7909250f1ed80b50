// One frame of the board (update and draw into the off-screen display) with
// every item of a full 13 by 11 board in its match animation: high detail
// (scaled, rotated, faded) against low detail.  The "of_host_frame" counter
// is the frame's share of the host's 10 ms frame, "of_frame_goal" its share
// of the 5 ms a board frame may take, "zoom_made" the pictures turned or
// scaled a frame, "zoom_kept" the copies the zoom cache handed out instead
// and "zoom_hit_rate" their share of the pictures asked for; "zoom_pictures"
// and "zoom_MB" are the most the cache held at a board's end.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "framework/core/Debug.h"
#include "framework/core/Framework.h"
#include "framework/scene/AnimationManager.h"
#include "framework/scene/Canvas.h"
#include "framework/scene/CanvasZoomCache.h"
#include "framework/scene/Cast.h"
#include "framework/scene/Image.h"
#include "framework/scene/ImageResource.h"
#include "match3/board/JewelGame.h"
#include "match3/board/JewelItem.h"
#include "match3/board/JewelMarker.h"
#include "match3/board/JewelSpace.h"
#include "tests/match3/levels/JewelTestRound.h"
#include "tests/match3/board/RecordingBoardHost.h"

namespace {

constexpr double kHostFrameMs = 10.0;
constexpr double kBoardFrameGoalMs = 5.0;
// The frames of one animated board before it is built again: every item is
// still animating (the first settles after 240 ms).
constexpr int kFramesPerBoard = 20;

// The board's clock, moved 10 ms a frame.
uint32_t gNow = 1000;
uint32_t BenchTicks() { return gNow; }

// A strip of cels with a jewel of its own on each (a block in the kind's
// colour, its shade by cel, with a spot off the middle), so that scaling,
// turning and blending touch real pixels and each kind and cel is a
// picture of its own, as in the game.
struct Strip {
  std::unique_ptr<ImageResource> sheet;
  std::unique_ptr<Image> image;
  Strip(int frames, int kind) {
    sheet = std::make_unique<ImageResource>(frames, 1, 40, 40, Canvas::kPerPixelAlphaFormat, false);
    if (SDL_Surface* s = sheet->GetSurface()) {
      SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 0));
      for (int f = 0; f < frames; ++f) {
        const Uint8 shade = static_cast<Uint8>(120 + f * 12);
        SDL_Rect block{static_cast<Sint16>(f * 40 + 5), 5, 30, 30};
        SDL_FillRect(s, &block, SDL_MapRGBA(s->format, static_cast<Uint8>(kind * 53), shade, static_cast<Uint8>(255 - kind * 29), 0xFF));
        SDL_Rect spot{static_cast<Sint16>(f * 40 + 24), 9, 8, 8};
        SDL_FillRect(s, &spot, SDL_MapRGBA(s->format, 0xFF, 0xFF, 0xFF, 0xFF));
      }
    }
    image = std::make_unique<Image>(sheet.get(), 0, 0, false, false);
  }
  ~Strip() {
    image.reset();
    sheet.reset();
  }
};

struct Board {
  jeweltest::RecordingBoardHost host;
  std::unique_ptr<JewelConfigFile> config = jeweltest::MakeConfig();
  std::unique_ptr<JewelGameLogic> logic;
  SDL_Surface* surface = nullptr;
  std::unique_ptr<AnimationManager> manager;
  std::unique_ptr<Cast> cast;
  std::vector<std::unique_ptr<Strip>> items, matches;
  std::unique_ptr<Strip> space;
  std::unique_ptr<JewelGame> view;

  explicit Board(bool high) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SDL_Init(SDL_INIT_VIDEO);
    surface = SDL_CreateRGBSurface(SDL_SWSURFACE, 800, 600, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
    manager = std::make_unique<AnimationManager>(nullptr, surface, false, false);
    cast = std::make_unique<Cast>(manager.get());
    manager->SetCast(cast.get());
    manager->DoIt();
    space = std::make_unique<Strip>(4, 0);
    for (int k = 0; k < JewelConfigFile::kItemKinds; ++k) {
      items.push_back(std::make_unique<Strip>(11, k));
      matches.push_back(std::make_unique<Strip>(9, k));
      config->itemImages[k] = items.back()->image.get();
      config->itemImagesM[k] = matches.back()->image.get();
    }
    config->normalSpaceImage = config->silverSpaceImage = config->goldSpaceImage = space->image.get();
    std::vector<ItemSlot> slots;
    for (int kind = 2; kind <= 6; ++kind) slots.push_back(jeweltest::Slot(kind));
    const RoundRecord* round = jeweltest::AddRound(*config, jeweltest::MakeRound(1, 1, 1, slots));
    logic = std::make_unique<JewelGameLogic>(nullptr, nullptr, config.get(), false);
    Framework::SetSeed(2026);
    logic->SetLevelAndRound(1, 1);
    logic->InitRound(round);
    host.cast = cast.get();
    host.highDetail = high;
    view = std::make_unique<JewelGame>(&host, logic.get(), config.get(), nullptr, FrPoint(140, 500));
    logic->SetListener(view.get());
    logic->ChooseRoundItems();
    view->SetStopped(true);  // the animations run; the board never settles
  }
  // Every item starts its match animation where it stands.
  void StartAll() {
    for (int c = 0; c < JewelGame::kColumns; ++c)
      for (int r = 0; r < JewelGame::kRows; ++r)
        if (JewelItem* i = view->GetItemSprite(c, r)) {
          i->Move(view->GetSpace(c, r)->GetX(), view->GetSpace(c, r)->GetY(), true);
          i->StartRemoval(1, false);
        }
  }
  ~Board() {
    logic->SetListener(nullptr);
    view.reset();
    cast.reset();
    manager.reset();
    config->itemImages.fill(nullptr);
    config->itemImagesM.fill(nullptr);
    config->normalSpaceImage = config->silverSpaceImage = config->goldSpaceImage = nullptr;
    items.clear();
    matches.clear();
    space.reset();
  }
};

void Frame(benchmark::State& state, bool high) {
  Debug::SetClock(BenchTicks);
  std::unique_ptr<Board> board;
  int frame = kFramesPerBoard;
  const uint64_t made0 = CanvasZoomCache::Main().GetTransforms();
  const uint64_t kept0 = CanvasZoomCache::Main().GetHits();
  long frames = 0;
  double pictures = 0, pictureBytes = 0;
  for (auto _ : state) {
    if (frame == kFramesPerBoard) {
      state.PauseTiming();
      pictures = std::max(pictures, double(CanvasZoomCache::Main().GetEntryCount()));
      pictureBytes = std::max(pictureBytes, double(CanvasZoomCache::Main().GetBytes()));
      board.reset();
      // Each board starts with no turned pictures kept: the boards of a run
      // are alike, and a board must not be drawn from the last one's.
      CanvasZoomCache::Main().Clear();
      board = std::make_unique<Board>(high);
      board->StartAll();
      for (int i = 0; i < 6; ++i) {  // past the random start of each item
        gNow += 10;
        board->manager->DoIt();
        board->manager->Render();
        ++frames;
      }
      frame = 0;
      state.ResumeTiming();
    }
    gNow += 10;
    board->manager->DoIt();
    board->manager->Render();
    ++frame;
    ++frames;
  }
  board.reset();
  const double made = double(CanvasZoomCache::Main().GetTransforms() - made0);
  const double kept = double(CanvasZoomCache::Main().GetHits() - kept0);
  state.counters["zoom_made"] = made / double(frames);
  state.counters["zoom_kept"] = kept / double(frames);
  state.counters["zoom_pictures"] = pictures;
  state.counters["zoom_MB"] = pictureBytes / double(1 << 20);
  state.counters["zoom_hit_rate"] = made + kept > 0 ? kept / (made + kept) : 0.0;
  state.counters["of_frame_goal"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kBoardFrameGoalMs / 1000.0,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["of_host_frame"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kHostFrameMs / 1000.0,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_BoardFrameHighDetail(benchmark::State& state) { Frame(state, true); }
void BM_BoardFrameLowDetail(benchmark::State& state) { Frame(state, false); }
BENCHMARK(BM_BoardFrameHighDetail)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoardFrameLowDetail)->Unit(benchmark::kMicrosecond);

}  // namespace
