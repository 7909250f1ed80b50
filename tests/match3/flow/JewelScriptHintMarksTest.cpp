// A hint spent on the board shows a swap: the board's own free-gold button
// and the host's (the adventure's hint) both mark the two items of a swap
// that makes a match, on the tutorial board, a later board and a versus
// board alike; the marks end when the player moves or after their time, and
// a board without a swap marks nothing.
#include <gtest/gtest.h>

#include "host/FrameworkGameAbi.h"
#include "match3/board/JewelBoardHost.h"
#include "match3/board/JewelGame.h"
#include "match3/board/JewelItem.h"
#include "match3/flow/JewelStates.h"
#include "tests/match3/flow/JewelScriptRoundSupport.h"

namespace hintmarks {

using L = JewelGameLogic;

class HintMarks : public roundtest::RoundFixture {
 protected:
  JewelGame* View() { return Script()->GetBoardView(); }
  // Items of five kinds that no swap can line up three of.
  void NoMovesBoard() {
    for (int c = 0; c < L::kColumns; ++c)
      for (int r = 0; r < 3; ++r) Logic()->SetItem(c, r, 2 + (c + 2 * r) % 5);
  }
  // One swap lines up three: (0,0), (1,0) and, once (2,0) and (3,0)
  // change places, (3,0)'s item.
  void OneSwapBoard() {
    NoMovesBoard();
    Logic()->SetItem(0, 0, 7);
    Logic()->SetItem(1, 0, 7);
    Logic()->SetItem(3, 0, 7);
  }
  void Show() {
    View()->OnBoardRebuilt(Logic()->Items());
    View()->SetMovesAllowed(true);
    Script()->SetRoundInProgress(true);
  }
  // The shine of an item: busy while it runs.
  static bool Shines(JewelItem* item) { return item && item->IsBusy(); }
  // Runs the items' animations for `ms` of the engine's clock.
  void Animate(unsigned ms) {
    for (unsigned t = 0; t < ms; t += 30) Frame(30);
  }
};

TEST_F(HintMarks, ASpentHintMarksTheTwoItemsOfASwapOnEveryKindOfBoard) {
  enum class Spent { kBoardsButton, kHostsHint };
  struct Case {
    const char* what;
    int level, round, gameMode;  // gameMode 0: the board's own
    Spent spent;
  } const cases[] = {
      {"the tutorial board, its own button", 1, 1, 0, Spent::kBoardsButton},
      {"the tutorial board, the host's hint", 1, 1, 0, Spent::kHostsHint},
      {"a later board, the host's hint", 1, 2, 0, Spent::kHostsHint},
      {"a versus board, the host's hint", 1, 2, 4, Spent::kHostsHint},
      {"a versus board, its own button", 1, 2, 4, Spent::kBoardsButton},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUpToItems(c.level, c.round);
    ASSERT_TRUE(View() && Logic());
    if (c.gameMode) Script()->SetGameMode(c.gameMode);
    OneSwapBoard();
    Show();
    JewelItem* a = View()->GetItemSprite(2, 0);
    JewelItem* b = View()->GetItemSprite(3, 0);
    ASSERT_TRUE(a && b);
    ASSERT_FALSE(Shines(a));
    if (c.spent == Spent::kBoardsButton)
      Script()->OnFreeGoldButton();
    else
      PushUser(kHostUserFreeGoldButton, 0, 0), Frame();
    // The swap's two items, in either order.
    JewelItem* const marked[2] = {Script()->GetHintedItem(0), Script()->GetHintedItem(1)};
    EXPECT_TRUE((marked[0] == a && marked[1] == b) || (marked[0] == b && marked[1] == a));
    EXPECT_TRUE(Shines(a));
    EXPECT_TRUE(Shines(b));
    for (int col = 0; col < L::kColumns; ++col)
      if (col != 2 && col != 3) EXPECT_FALSE(Shines(View()->GetItemSprite(col, 0))) << "column " << col;
    Script()->SetFreeGoldMode(1);  // the wand put away for the next case
    Script()->ReleaseHintedItems();
    Animate(400);
  }
}

TEST_F(HintMarks, TheMarksEndWhenThePlayerMovesOrTheirTimeIsOver) {
  for (bool moves : {true, false}) {
    SCOPED_TRACE(moves ? "a move" : "the time");
    SetUpToItems(1, 2);
    ASSERT_TRUE(View() && Logic());
    OneSwapBoard();
    Show();
    ASSERT_TRUE(Script()->MarkHintSwap());
    JewelItem* a = Script()->GetHintedItem(0);
    JewelItem* b = Script()->GetHintedItem(1);
    Animate(1000);
    ASSERT_TRUE(Shines(a) && Shines(b)) << "the shine goes on";
    if (moves) {
      // The board tells its host of each move the player makes.
      Script()->GetBoardHost()->ReleaseHintedItems();
    } else {
      Animate(JewelScript::kHintMarkMs);
      Script()->UpdateHintMarks();
    }
    EXPECT_EQ(Script()->GetHintedItem(0), nullptr);
    Animate(400);  // the shine's last turn
    EXPECT_FALSE(Shines(a));
    EXPECT_FALSE(Shines(b));
  }
}

TEST_F(HintMarks, ABoardWithoutASwapMarksNothing) {
  SetUpToItems(1, 2);
  ASSERT_TRUE(View() && Logic());
  NoMovesBoard();
  Show();
  EXPECT_FALSE(Script()->MarkHintSwap());
  EXPECT_EQ(Script()->GetHintedItem(0), nullptr);
  for (int col = 0; col < L::kColumns; ++col) EXPECT_FALSE(Shines(View()->GetItemSprite(col, 0)));
}

}  // namespace hintmarks
