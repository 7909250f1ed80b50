// Headless rounds of model, view and sprites on the hand-driven clock, the
// script double playing the game flow's part (swapping by the first found
// move, moving falling sprites onto their cells, the next wave at state
// 138); the view's destruction after the layout changed; and the board
// drawn into the off-screen display.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <fstream>
#include <vector>
#include <string>

#include "framework/core/Framework.h"
#include "framework/scene/Canvas.h"
#include "framework/scene/Image.h"
#include "framework/scene/ImageResource.h"
#include "match3/board/JewelGame.h"
#include "platform/imaging/ImagingPicture.h"
#include "tests/match3/board/JewelSpriteRig.h"
#include "tests/match3/SampleGameFolder.h"

namespace jeweltest {
namespace {

using L = JewelGameLogic;

// The view with its reports counted.
class ReportingView : public JewelGame {
 public:
  using JewelGame::JewelGame;
  int settled = 0;
  void OnItemSettled(JewelItem* item) override {
    ++settled;
    JewelGame::OnItemSettled(item);
  }
};

class RoundTest : public SpriteFixture {
 protected:
  void SetUp() override {
    SpriteFixture::SetUp();
    board.reset();
    rig.config->normalSpaceImage = rig.config->silverSpaceImage = rig.config->goldSpaceImage = space.image.get();
  }
  void TearDown() override {
    rig.logic->SetListener(&rig.listener);
    view.reset();
    rig.config->normalSpaceImage = rig.config->silverSpaceImage = rig.config->goldSpaceImage = nullptr;
    SpriteFixture::TearDown();
  }
  // A fresh round of level 1 with the common kinds and free gold, seeded.
  // `dealt` may change the dealt board before the view is built on it.
  void StartRound(unsigned seed, const std::function<void()>& dealt = nullptr) {
    rig.logic->SetListener(&rig.listener);  // not the view about to go
    view.reset();
    Framework::SetSeed(static_cast<int>(seed));
    rig.logic->ResetScores();
    rig.logic->SetLevelAndRound(1, 1);
    ASSERT_TRUE(rig.logic->InitRound(rig.round));
    ASSERT_TRUE(rig.logic->ChooseRoundItems());
    if (dealt) dealt();
    host.events.clear();
    host.eventPoints.clear();
    host.states.clear();
    view = std::make_unique<ReportingView>(&host, rig.logic.get(), rig.config.get(), marker, FrPoint(140, 500));
    board.reset();
    rig.logic->SetListener(view.get());
    view->OnBoardRebuilt(rig.logic->Items());
    Land();
    view->SetStopped(false);
  }
  // The game flow lets every sprite of the grid fall onto its cell.
  void Land() {
    for (int c = 0; c < L::kColumns; ++c)
      for (int r = 0; r < L::kRows; ++r)
        if (JewelItem* i = view->GetItemSprite(c, r)) i->Move(view->GetSpace(c, r)->GetX(), view->GetSpace(c, r)->GetY(), true);
  }
  // Swaps the two cells' sprites as a committed swap does.
  void SwapSprites(int c1, int r1, int c2, int r2) {
    JewelItem* a = view->GetItemSprite(c1, r1);
    JewelItem* b = view->GetItemSprite(c2, r2);
    view->SetItemSprite(c1, r1, b);
    view->SetItemSprite(c2, r2, a);
    view->GetSpace(c1, r1)->SetItem(b);
    view->GetSpace(c2, r2)->SetItem(a);
    if (a) a->SetSpace(view->GetSpace(c2, r2));
    if (b) b->SetSpace(view->GetSpace(c1, r1));
  }
  // One move of the first found swap and every wave after it; false when
  // the board has no move.  Counts the animations started and the passes.
  bool PlayMove(int& started, int& passes) {
    if (!rig.logic->FindPossibleMoves(true)) return false;
    const FrPoint a = rig.logic->GetFirstCells()[0], b = rig.logic->GetSecondCells()[0];
    return PlaySwap(a, b, started, passes);
  }
  // The swap of cells a and b and every wave after it.
  bool PlaySwap(FrPoint a, FrPoint b, int& started, int& passes) {
    if (rig.logic->TrySwap(a.x, a.y, b.x, b.y) <= 0) return false;
    SwapSprites(a.x, a.y, b.x, b.y);
    for (int wave = 0; wave < 40; ++wave) {
      const int n = view->AnimateMatchedCells();
      if (n == 0) {  // the game flow settles a pass that started nothing itself
        rig.logic->RemoveMatchedItems();
        view->SettleBoard();
      }
      started += n;
      const size_t before = host.states.size();
      for (int t = 0; t < 400 && host.states.size() == before; ++t) Run(10);
      EXPECT_EQ(host.states.size(), before + 1) << "a settling pass never reached the wave check";
      if (host.states.size() == before) return false;
      ++passes;
      Land();
      if (rig.logic->ResolveMatches() <= 0) return true;
    }
    return true;
  }
  std::unique_ptr<ReportingView> view;
};

TEST_F(RoundTest, EverySettlingPassReportsEachAnimationOnceAndReachesTheWaveCheck) {
  rig.round->items[6] = Slot(L::kFreeGold, 12);
  for (unsigned seed = 1; seed <= 6; ++seed) {
    StartRound(seed);
    int started = 0, passes = 0, scoreChanges = 0, coinTotal = 0;
    for (int move = 0; move < 6; ++move)
      if (!PlayMove(started, passes)) break;
    Run(2000);  // stragglers of the last pass
    EXPECT_GT(passes, 0) << seed;
    EXPECT_EQ(view->settled, started) << seed;
    for (size_t i = 0; i < host.events.size(); ++i)
      if (host.events[i] == kHostEventCoins) {
        ++scoreChanges;
        coinTotal += host.eventPoints[i].first;
        EXPECT_EQ(host.eventPoints[i].second, 2);
      }
    // 663 follows every score change with the cells' points: together they
    // are the round's score.
    EXPECT_GT(scoreChanges, 0) << seed;
    EXPECT_EQ(coinTotal, rig.logic->GetScore()) << seed;
  }
}

// A level whose silver quest opens goal locks by runs: the player's run
// beside the lock marks it, the settling pass opens it (with the lock's
// animation or at once without it), its cell takes a falling jewel and the
// settling counts stay balanced, so the waves go on to the wave check.
TEST_F(RoundTest, ARunBesideAGoalLockOpensItAndItsCellFills) {
  rig.config->levels[0]->silverQuestGoal = JewelLevelRecord::kGoalLocksOpenByRuns;
  rig.round->rows[0][6] = L'6';
  auto lockAnims = Description("[State25]\nChangeState=26,100\n[State26]\nCuePoint=25\n");
  for (bool animated : {true, false}) {
    host.anims[static_cast<int>(JewelBoardHost::Anim::kGoalLock)] = animated ? lockAnims.get() : nullptr;
    host.sounds.clear();
    StartRound(3, [&] {
      // Row 0 right of the lock: 2 2 3 4, a 2 over the 3.
      const int kinds[][3] = {{7, 0, 2}, {8, 0, 2}, {9, 0, 3}, {9, 1, 2}, {10, 0, 4}};
      for (const auto& k : kinds) rig.logic->SetItem(k[0], k[1], k[2]);
    });
    ASSERT_EQ(rig.logic->GetSpace(6, 0), L::kGoalLock);
    EXPECT_EQ(view->GetItemSprite(6, 0), nullptr);
    const int left = rig.logic->CountSpacesLeft();
    view->GetSpace(6, 0)->AddGoalLockOverlay(6, false);
    int started = 0, passes = 0;
    ASSERT_TRUE(PlaySwap(FrPoint(9, 0), FrPoint(9, 1), started, passes)) << animated;
    Run(2000);
    EXPECT_EQ(rig.logic->GetSpace(6, 0), L::kPlain) << animated;
    EXPECT_EQ(rig.logic->CountGoalLocks(), 0) << animated;
    EXPECT_EQ(view->GetSpace(6, 0)->GetGoalLockOverlay(), nullptr) << animated;
    EXPECT_FALSE(view->GetSpace(6, 0)->IsGoalLockOpening()) << animated;
    EXPECT_EQ(host.Count(L"AU_LOCK_UNLOCKED"), 1u) << animated;
    // The opened cell holds a jewel, drawn, and is one of the cells to turn.
    EXPECT_GT(rig.logic->GetItem(6, 0), 0) << animated;
    EXPECT_NE(view->GetItemSprite(6, 0), nullptr) << animated;
    EXPECT_LT(rig.logic->CountSpacesLeft(), left) << animated;
    EXPECT_GT(rig.logic->CountSpacesLeft(), 0) << animated;
    // Every animation and the lock's opening settled once.
    EXPECT_EQ(view->settled, started + 1) << animated;
  }
  host.anims[static_cast<int>(JewelBoardHost::Anim::kGoalLock)] = nullptr;
}

// Layout changes by add-space (22) and remove-space (30) items: the cells'
// sprites stand as they stood until UpdateSpaceVisibility, and the view's
// destruction frees each exactly once (AddressSanitizer watches).
TEST_F(RoundTest, DestructionAfterTheLayoutChangedFreesEachCellOnce) {
  for (bool updated : {false, true}) {
    rig.Board({"234", "345", "2#3"});
    view = std::make_unique<ReportingView>(&host, rig.logic.get(), rig.config.get(), marker, FrPoint(200, 500));
    ASSERT_EQ(view->GetSpace(1, 0)->GetCast(), nullptr);
    // Kind 22 made (1, 0) a cell; kind 30 took (2, 2) away.
    rig.logic->SetItem(1, 0, 0);
    rig.logic->SetSpace(1, 0, 0);
    rig.logic->SetItem(2, 2, L::kNoCell);
    rig.logic->SetSpace(2, 2, L::kNoCell);
    if (updated) {
      view->UpdateSpaceVisibility();
      EXPECT_EQ(view->GetSpace(1, 0)->GetCast(), cast.get());
      EXPECT_EQ(view->GetSpace(2, 2)->GetCast(), nullptr);
      EXPECT_FALSE(view->GetSpace(2, 2)->IsPresent());
    } else {
      EXPECT_EQ(view->GetSpace(2, 2)->GetCast(), cast.get());
    }
    view.reset();
    Run(20);  // the cast completes the removals
  }
}

// The sample set's board art (the game folder beside the test's build).
struct SampleArt {
  std::vector<std::unique_ptr<ImageResource>> sheets;
  std::vector<std::unique_ptr<Image>> images;
  Image* Load(const std::string& name, int frames) {
    const std::string path = match3test::SampleGameFolder() + "/img/jewel/" + name + ".png";
    if (!std::ifstream(path)) return nullptr;
    sheets.push_back(std::make_unique<ImageResource>(std::wstring(path.begin(), path.end()), frames, 1,
                                                     Canvas::kPerPixelAlphaFormat, false, false));
    images.push_back(std::make_unique<Image>(sheets.back().get(), 0, 0, false, false));
    return images.back().get();
  }
  void Reset() {
    images.clear();
    sheets.clear();
  }
};

// A round of the sample art settled after one move, drawn.
TEST_F(RoundTest, ASettledBoardIsDrawnIntoTheOffScreenDisplay) {
  SampleArt art;
  Image* plain = art.Load("normalspaceimg", 4);
  if (!plain) GTEST_SKIP() << "no sample content built";
  rig.config->normalSpaceImage = plain;
  rig.config->silverSpaceImage = art.Load("silverspaceimg", 9);
  rig.config->goldSpaceImage = art.Load("goldspaceimg", 9);
  for (int k : {2, 3, 4, 5, 6, 19}) {
    rig.config->itemImages[k] = art.Load("item" + std::to_string(k), 11);
    rig.config->itemImagesM[k] = art.Load("item" + std::to_string(k) + "m", 9);
  }
  rig.round->items[6] = Slot(L::kFreeGold, 12);
  // A backdrop of the board's frame colour (plum), under the cells.
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0x6C, 0x4A, 0x78));
  StartRound(3);
  int started = 0, passes = 0;
  PlayMove(started, passes);
  Run(1500);
  Land();
  Run(30);
  for (int i = 0; i < 2; ++i) {
    manager->DoIt();
    manager->Render();
  }
  const std::string out = ::testing::TempDir() + "jewel_board.png";
  ASSERT_EQ(SDL_LockSurface(surface), 0);
  // The display is opaque: the picture takes its colours, not its alpha bytes.
  std::vector<Uint32> opaque(static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h));
  for (int y = 0; y < surface->h; ++y)
    for (int x = 0; x < surface->w; ++x)
      opaque[static_cast<size_t>(y * surface->w + x)] =
          static_cast<const Uint32*>(surface->pixels)[y * surface->pitch / 4 + x] | 0xFF000000u;
  std::vector<std::uint8_t> png;
  const bool encoded = ImagingEncodePng(reinterpret_cast<const std::uint8_t*>(opaque.data()), surface->w, surface->h,
                                        surface->w * 4, png, nullptr);
  // Every cell of a row is painted by its space and item, not the backdrop.
  int painted = 0;
  const Uint32 backdrop = SDL_MapRGB(surface->format, 0x6C, 0x4A, 0x78);
  for (int c = 0; c < L::kColumns; ++c) {
    const int x = 140 + 40 * c + 20, y = 500 - 40 * 5 + 20;
    const auto* p = static_cast<const Uint32*>(surface->pixels) + y * surface->pitch / 4 + x;
    painted += (*p & 0xFFFFFF) != (backdrop & 0xFFFFFF);
  }
  SDL_UnlockSurface(surface);
  ASSERT_TRUE(encoded);
  std::ofstream(out, std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  std::printf("board picture: %s\n", out.c_str());
  EXPECT_EQ(painted, L::kColumns);
  rig.logic->SetListener(&rig.listener);
  view.reset();
  board.reset();
  cast.reset();
  rig.config->itemImages.fill(nullptr);
  rig.config->itemImagesM.fill(nullptr);
  rig.config->normalSpaceImage = rig.config->silverSpaceImage = rig.config->goldSpaceImage = nullptr;
  art.Reset();
}

}  // namespace
}  // namespace jeweltest
