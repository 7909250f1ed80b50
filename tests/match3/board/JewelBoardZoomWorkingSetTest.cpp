// The high-detail board's match animation and the zoom cache: a frame drawn
// again at the same time makes no new picture, and a second board that
// plays the same animation (the same seed, the same frames) finds every
// picture it asks for kept from the first, so the cache holds a whole
// board's working set.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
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
#include "match3/board/JewelSpace.h"
#include "tests/match3/board/RecordingBoardHost.h"
#include "tests/match3/levels/JewelTestRound.h"

namespace {

uint32_t gNow = 1000;
uint32_t BoardTicks() { return gNow; }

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
    manager.reset();  // frees the display surface with its canvas
    config->itemImages.fill(nullptr);
    config->itemImagesM.fill(nullptr);
    config->normalSpaceImage = config->silverSpaceImage = config->goldSpaceImage = nullptr;
    items.clear();
    matches.clear();
    space.reset();
  }
};

constexpr int kFrames = 16;

class BoardZoomWorkingSet : public testing::Test {
 protected:
  void SetUp() override {
    Debug::SetClock(BoardTicks);
    CanvasZoomCache::Main().Clear();
  }
  void TearDown() override {
    CanvasZoomCache::Main().Clear();
    Debug::SetClock(nullptr);
  }
  static void Frame(Board& b) {
    b.manager->DoIt();
    b.manager->Render();
  }
  // The transforms a board's match animation makes over kFrames frames of
  // 10 ms, each frame drawn twice: the second drawing at the same time
  // makes none.
  static uint64_t Play() {
    CanvasZoomCache& cache = CanvasZoomCache::Main();
    auto board = std::make_unique<Board>(true);
    board->StartAll();
    const uint64_t made0 = cache.GetTransforms();
    for (int f = 0; f < kFrames; ++f) {
      SCOPED_TRACE(testing::Message() << "frame " << f);
      gNow += 10;
      Frame(*board);
      const uint64_t made = cache.GetTransforms();
      Frame(*board);
      EXPECT_EQ(cache.GetTransforms(), made) << "the same frame drawn again made a picture";
    }
    const uint64_t made = cache.GetTransforms() - made0;
    board.reset();
    return made;
  }
};

TEST_F(BoardZoomWorkingSet, AFrameDrawnAgainAndASecondBoardAlikeMakeNoNewPicture) {
  const uint64_t first = Play();
  EXPECT_GT(first, 100u) << "the jewels turn and grow";
  EXPECT_LE(CanvasZoomCache::Main().GetEntryCount(), CanvasZoomCache::kMaxEntries);
  const uint64_t hits = CanvasZoomCache::Main().GetHits();
  EXPECT_EQ(Play(), 0u) << "the second board's pictures were all kept from the first";
  EXPECT_GT(CanvasZoomCache::Main().GetHits(), hits);
}

}  // namespace
