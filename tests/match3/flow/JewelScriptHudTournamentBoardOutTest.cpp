// A tournament round's results and their "on" button, in sequence: the
// results hide the board and keep it hidden, the "on" button brings it back,
// and the board-out that follows lets its items fall in sight.
#include <vector>

#include "match3/board/JewelGame.h"
#include "match3/board/JewelItem.h"
#include "match3/flow/JewelScriptEventsIds.h"
#include "match3/rules/JewelGameLogic.h"
#include "tests/match3/board/JewelSpriteRig.h"
#include "tests/match3/board/RecordingBoardHost.h"
#include "tests/match3/flow/JewelScriptRoundEndSupport.h"

namespace {

using roundendtest::RoundEndFixture;

constexpr int kResultsOnButton = 147;

class HudTournamentBoardOut : public RoundEndFixture {
 protected:
  void SetUp() override {
    RoundEndFixture::SetUp();
    S()->Play(1, 1, 1);
    UsePlayer("");
    S()->SetTournamentMode(true);
    JewelGameLogic* logic = S()->GetLogic();
    for (int c = 0; c < JewelGameLogic::kColumns; ++c)
      for (int r = 0; r < JewelGameLogic::kRows; ++r) {
        logic->SetSpace(c, r, 1);
        logic->SetItem(c, r, 2);
      }
    // The items' pictures: cels of 40 x 40.
    strip.Make(11);
    levelImages = S()->Levels()->itemImages;
    for (int k = 0; k < JewelConfigFile::kItemKinds; ++k) S()->Levels()->itemImages[k] = strip.image.get();
    host.cast = S()->GetCast();
    ASSERT_NE(host.cast, nullptr);
    host.shown = false;
    board = std::make_unique<JewelGame>(&host, logic, S()->Levels(), nullptr, FrPoint(200, 500));
    board->BuildSpaceGrid();
    // Items in the two bottom rows.
    for (int c = 2; c < 6; ++c) {
      board->PlaceItem(c, 0, 2, true);
      board->PlaceItem(c, 1, 2, true);
    }
    for (JewelItem* item : Items()) {
      item->SetAlpha(255);
      item->Show();
    }
    S()->SetBoard(board.get());
  }
  void TearDown() override {
    S()->SetBoard(nullptr);
    board.reset();
    // The level description's own pictures come back, for it to free.
    S()->Levels()->itemImages = levelImages;
    strip.Reset();
    RoundEndFixture::TearDown();
  }
  std::vector<JewelItem*> Items() const {
    std::vector<JewelItem*> items;
    for (int c = 0; c < JewelGame::kColumns; ++c)
      for (int r = 0; r < JewelGame::kRows; ++r)
        if (JewelItem* item = board->GetItemSprite(c, r)) items.push_back(item);
    return items;
  }
  // How many of the board's items are on screen at full alpha.
  int ItemsInSight() const {
    int n = 0;
    for (JewelItem* item : Items()) n += item->IsVisible() && item->GetAlpha() == 255;
    return n;
  }
  void Run(int ms) {
    for (int t = 0; t < ms; t += 10) Frame(10);
  }

  jeweltest::Strip strip;
  JewelConfigFile::ImageTable levelImages{};
  jeweltest::RecordingBoardHost host;
  std::unique_ptr<JewelGame> board;
};

TEST_F(HudTournamentBoardOut, TheOnButtonBringsTheBoardBackForItsBoardOut) {
  const int items = static_cast<int>(Items().size());
  ASSERT_EQ(items, 8);
  ASSERT_EQ(ItemsInSight(), items);

  // The results: the board fades out and is kept hidden.
  Enter(JewelState::kTournamentResults);
  Run(1000);
  EXPECT_EQ(ItemsInSight(), 0);
  S()->ShowBoardFaded();
  Run(1000);
  EXPECT_EQ(ItemsInSight(), 0) << "kept hidden while the results show";

  // The results dialog's "on" button: the board-out follows after 600 ms,
  // and the board fades back in meanwhile.
  S()->DialogButtonClicked(JewelEvents::Dialog::kResults, kResultsOnButton, 0);
  EXPECT_EQ(S()->Requested(), JewelState::kBoardOutStart);
  EXPECT_EQ(S()->Delay(), 600);
  S()->ChangeState(JewelState::kBoardOutStart, 100000);  // held: the fade plays out
  Run(1000);
  EXPECT_EQ(ItemsInSight(), items);

  // The board-out: the bottom row falls first, in sight, below the screen.
  Enter(JewelState::kBoardOutStart);
  EXPECT_EQ(S()->Requested(), JewelState::kBoardOut);
  Enter(JewelState::kBoardOut);
  EXPECT_EQ(S()->GetFallingCount(), 4);
  JewelItem* falling = board->GetItemSprite(2, 0);
  ASSERT_NE(falling, nullptr);
  const int startY = falling->GetY();
  S()->ChangeState(JewelState::kBoardOut, 100000);  // held: the fall plays out
  Run(300);
  EXPECT_TRUE(falling->IsVisible());
  EXPECT_EQ(falling->GetAlpha(), 255);
  EXPECT_GT(falling->GetY(), startY);
}

}  // namespace
