// The deal's own fall (the rows of a new board falling in, one row a step):
// a delicate item dealt onto a catcher shows the catcher picture of its own
// column ("img_space4_<column counted from 1>top"), the first and the last
// column's included, as the settle's fall does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match3/board/JewelCatcher.h"
#include "match3/board/JewelGame.h"
#include "match3/board/JewelItem.h"
#include "match3/board/JewelSpace.h"
#include "match3/flow/JewelStates.h"
#include "framework/scene/CastMemberImage.h"
#include "tests/match3/flow/JewelScriptRoundSupport.h"

namespace dealcatchers {

using roundtest::RoundFixture;
using S = JewelState;
using L = JewelGameLogic;

class DealCatchers : public RoundFixture {
 protected:
  JewelGame* View() { return Script()->GetBoardView(); }
};

TEST_F(DealCatchers, ADelicateItemDealtOntoACatcherShowsItsOwnColumnsCatcher) {
  const std::vector<int> columns = {0, 1, 4, 11, 12};
  // Level 1's first board set up to the deal's fall (its items chosen).
  Board(1, 1);
  RunSetUp(S::kPlayerState, S::kGameModeBranch);
  RunSetUp(S::kGameModeBranch, S::kBakeBoard);
  RunSetUp(S::kBakeBoard, S::kItemsFall);
  ASSERT_EQ(next, S::kItemsFall);
  ASSERT_EQ(Script()->GetFallRow(), 0);
  ASSERT_NE(View(), nullptr);
  // Catchers under the bottom row of those columns, each with a delicate
  // item dealt onto it.
  for (int c : columns) {
    Logic()->SetSpace(c, 0, L::kCatcher);
    JewelItem* item = View()->CreateItemSprite(L::kDelicate);
    ASSERT_NE(item, nullptr);
    if (JewelItem* old = View()->GetItemSprite(c, 0)) old->Hide();
    View()->SetItemSprite(c, 0, item);
    ASSERT_EQ(View()->GetSpace(c, 0)->GetCatcherOverlay(), nullptr);
  }
  // The deal's first row falls: each catcher shows its own column's picture.
  Step(S::kItemsFall);
  EXPECT_EQ(Script()->GetFallRow(), 1);
  for (int c : columns) {
    JewelSpace* space = View()->GetSpace(c, 0);
    ASSERT_NE(space, nullptr);
    ASSERT_NE(space->GetCatcherOverlay(), nullptr) << "column " << c;
    EXPECT_EQ(space->GetCatcherOverlay()->GetImageResourceKey(), L"img_space4_" + std::to_wstring(c + 1) + L"top")
        << "column " << c;
  }
  // The next rows have no catcher: none shows there.
  Step(S::kItemsFall);
  for (int c = 0; c < L::kColumns; ++c)
    if (JewelSpace* space = View()->GetSpace(c, 1)) EXPECT_EQ(space->GetCatcherOverlay(), nullptr) << c;
}

}  // namespace dealcatchers
