// The cell sprites' input beyond the plain click: clicks on traps,
// catchers, locks and stubborn items, the wand, dimmed and stopped boards,
// the drag's reduction to one axis, which items a swap may send, the
// lifted unmatchable item, and the cue points of the cells' animations in
// high and low detail.
#include <gtest/gtest.h>

#include "match3/board/MonkeyTrap.h"
#include "match3/board/GoalLock.h"
#include "match3/board/JewelCatcher.h"
#include "tests/match3/board/JewelSpriteRig.h"

namespace jeweltest {
namespace {

using SpaceInputTest = SpriteFixture;

// Items: 'i' monkey (18), 'o' delicate (24), 'p' unswappable (25),
// 's' unmatchable (28).
TEST_F(SpaceInputTest, TrapsCatchersLocksAndStubbornItemsTakeNoSelection) {
  Build({"ipo237"}, {"t.cl.b"});
  S(0, 0)->AddMonkeyTrapOverlay(0, true);
  S(3, 0)->AddGoalLockOverlay(3, true);
  struct Case {
    int column;
    const wchar_t* sound;  // the item's or cell's own sound, or null
    bool selects;
  } cases[] = {
      {0, L"AU_MONKEY_TRAP_CLICK", false},   // a monkey in a trap
      {1, L"AU_UNSWAPPABLE_CLICKED", false},  // an unswappable item
      {2, L"AU_DELICATE_CLICKED", false},     // a catcher cell
      {3, nullptr, false},                    // a goal lock
      {4, nullptr, true},                     // a plain cell
      {5, L"AU_BURIEDUNMATCHED", false},      // a buried crow: its cell's sound ends the click
  };
  for (const Case& c : cases) {
    host.sounds.clear();
    host.markerSpace = nullptr;
    marker->SetMode(JewelGame::kMarkerParked);
    Click(c.column, 0);
    if (c.sound) {
      EXPECT_EQ(host.Count(c.sound), 1u) << c.column;
    }
    EXPECT_EQ(host.markerSpace == S(c.column, 0), c.selects) << c.column;
    EXPECT_EQ(host.Count(L"AU_GEMCLICK"), c.selects ? 1u : 0u) << c.column;
  }
  EXPECT_EQ(host.Count(L"AU_CROW_CLICKED"), 0u) << "the buried crow is not reached";
}

// A click on a buried cell next to the marked one starts no swap and leaves
// the mark where it was.
TEST_F(SpaceInputTest, ABuriedCellNextToTheMarkedOneDoesNotSwap) {
  Build({"23"}, {".b"});
  board->SetMovesAllowed(true);
  host.markerSpace = S(0, 0);
  marker->SetMode(JewelGame::kMarkerMouse);
  host.sounds.clear();
  Click(1, 0);
  EXPECT_FALSE(I(0, 0)->IsMoving());
  EXPECT_FALSE(I(1, 0)->IsMoving());
  EXPECT_TRUE(board->IsPlayerMoveAllowed());
  EXPECT_EQ(host.markerSpace, S(0, 0));
  EXPECT_EQ(marker->GetMode(), JewelGame::kMarkerMouse);
  EXPECT_EQ(host.Count(L"AU_BURIEDUNMATCHED"), 1u);
  EXPECT_EQ(host.Count(L"AU_GEMCLICK"), 0u);
}

TEST_F(SpaceInputTest, DimmedStoppingAndStoppedBoardsIgnoreClicks) {
  Build({"23"});
  struct Case {
    bool dimmed, stopping, stopped;
  } cases[] = {{true, false, false}, {false, true, false}, {false, false, true}};
  for (const Case& c : cases) {
    host.dimmed = c.dimmed;
    board->SetStopping(c.stopping);
    board->SetStopped(c.stopped);
    Click(0, 0);
    EXPECT_TRUE(host.sounds.empty()) << c.dimmed << c.stopping << c.stopped;
    EXPECT_EQ(host.markerSpace, nullptr);
  }
  host.dimmed = false;
  board->SetStopping(false);
  board->SetStopped(false);
  Click(0, 0);
  EXPECT_EQ(host.markerSpace, S(0, 0));
}

TEST_F(SpaceInputTest, TheWandMatchesAnItemOrGildsAnEmptyCell) {
  Build({"2..."}, {"...t"});
  struct Case {
    int column;
    bool spends;
    int spaceAfter;  // the model's space value of the cell (kNoCell: the match's business)
  } cases[] = {
      {0, true, JewelGameLogic::kNoCell},  // an item: matched where it stands
      {1, true, JewelGameLogic::kGold},   // an empty plain cell turns gold
      {2, false, JewelGameLogic::kPlain}, // an empty cell already shown gold: the wand is put away
      {3, true, JewelGameLogic::kTrap},   // traps, catchers and locks stay as they are
  };
  S(2, 0)->ResetState(2);
  for (const Case& c : cases) {
    host.cursor = JewelBoardHost::kCursorWand;
    host.sounds.clear();
    host.freeGoldModes.clear();
    const int used = host.chargesUsed, settled = board->GetSettleCount();
    Click(c.column, 0);
    EXPECT_EQ(host.chargesUsed - used, c.spends ? 1 : 0) << c.column;
    EXPECT_EQ(host.Count(L"AU_FREE_GOLD_AWARDED"), c.spends ? 1u : 0u) << c.column;
    EXPECT_EQ(host.freeGoldModes, std::vector<int>{1}) << c.column;
    if (c.spaceAfter != JewelGameLogic::kNoCell) {
      EXPECT_EQ(rig.logic->GetSpace(c.column, 0), c.spaceAfter) << c.column;
    }
    EXPECT_EQ(board->GetSettleCount() - settled, c.spaceAfter == JewelGameLogic::kGold ? 1 : 0) << c.column;
    if (c.spaceAfter == JewelGameLogic::kGold) {
      EXPECT_TRUE(rig.logic->IsCellChanged(c.column, 0)) << "the gilded cell carries its changed mark";
    }
    EXPECT_EQ(host.markerSpace, nullptr) << c.column;  // the wand never selects
  }
  EXPECT_EQ(host.sparkles, 30);  // only the item's match
  EXPECT_EQ(host.matchCount, 1);
}

// A drag from the pressed cell (0, 0) to a pointer on another cell.
TEST_F(SpaceInputTest, DragsAreReducedToOneAxisAndRefuseBuriedCells) {
  struct Case {
    const char* name;
    Board items, spaces;
    int pc, pr;                                // the pointer's cell
    std::vector<std::pair<int, int>> moving;  // cells whose items fly
  } cases[] = {
      {"diagonal, kinds differ: along the row", {"34", "25"}, {}, 1, 1, {{0, 0}, {1, 0}}},
      {"diagonal, its own kind along the row: nothing", {"34", "22"}, {}, 1, 1, {}},
      {"diagonal onto its own kind, the column free", {"32", "24"}, {}, 1, 1, {{0, 0}, {0, 1}}},
      {"diagonal, the row's cell buried: up the column", {"34", "25"}, {"..", ".b"}, 1, 1, {{0, 0}, {0, 1}}},
      {"diagonal onto an empty cell: along the row", {"3.", "25"}, {}, 1, 1, {{0, 0}, {1, 0}}},
      {"straight onto a buried cell", {"34", "25"}, {"..", ".b"}, 1, 0, {}},
      {"straight onto its own kind", {"34", "22"}, {}, 1, 0, {}},
      {"straight up", {"34", "25"}, {}, 0, 1, {{0, 0}, {0, 1}}},
      {"on itself: up", {"34", "25"}, {}, 0, 0, {{0, 0}, {0, 1}}},
  };
  for (const Case& c : cases) {
    Build(c.items, c.spaces);
    board->SetMovesAllowed(true);
    host.markerSpace = S(0, 0);
    S(0, 0)->OnMouseExit(S(c.pc, c.pr)->GetX() + 5, S(c.pc, c.pr)->GetY() + 5);
    std::vector<std::pair<int, int>> moving;
    for (int r = 0; r < 2; ++r)
      for (int col = 0; col < 2; ++col)
        if (I(col, r) && I(col, r)->IsMoving()) moving.emplace_back(col, r);
    std::sort(moving.begin(), moving.end());
    EXPECT_EQ(moving, c.moving) << c.name;
    EXPECT_EQ(board->IsPlayerMoveAllowed(), c.moving.empty()) << c.name;
    Run(300);  // the swap is judged before the next case
    host.resolving = false;
  }
}

// Which items a click swap sends: locks keep theirs, a monkey may enter an
// empty trap, a delicate item an empty catcher below it.
TEST_F(SpaceInputTest, SwapsSendOnlyTheItemsThatMayMove) {
  struct Case {
    const char* name;
    Board items, spaces;
    int marked[2], clicked[2];
    std::vector<std::pair<int, int>> moving;
  } cases[] = {
      {"into a goal lock", {"23"}, {".l"}, {0, 0}, {1, 0}, {}},
      {"out of a goal lock", {"23"}, {"l."}, {1, 0}, {0, 0}, {}},
      {"a monkey into an empty trap", {"i."}, {".t"}, {0, 0}, {1, 0}, {{0, 0}}},
      {"a jewel into an empty trap", {"2."}, {".t"}, {0, 0}, {1, 0}, {}},
      {"a delicate item down into a catcher", {"o", "."}, {".", "c"}, {0, 0}, {0, 1}, {{0, 1}}},
      {"a delicate item up into a catcher", {".", "o"}, {"c", "."}, {0, 1}, {0, 0}, {}},
  };
  for (const Case& c : cases) {
    Build(c.items, c.spaces);
    board->SetMovesAllowed(true);
    // The marked cell is the script's (a catcher cannot be clicked to select it).
    host.markerSpace = S(c.marked[0], c.marked[1]);
    marker->SetMode(JewelGame::kMarkerMouse);
    Click(c.clicked[0], c.clicked[1]);
    std::vector<std::pair<int, int>> moving;
    for (int r = 0; r < 2; ++r)
      for (int col = 0; col < 2; ++col)
        if (I(col, r) && I(col, r)->IsMoving()) moving.emplace_back(col, r);
    EXPECT_EQ(moving, c.moving) << c.name;
    if (c.moving.empty()) {
      EXPECT_TRUE(board->IsPlayerMoveAllowed()) << c.name;
      EXPECT_EQ(host.markerSpace, S(c.clicked[0], c.clicked[1])) << c.name;  // selected instead
    }
    Run(300);
    host.resolving = false;
  }
}

TEST_F(SpaceInputTest, ADelicateItemEnteringACatcherAimsAboveItAndShowsTheCatcher) {
  Build({"o", "."}, {".", "c"});
  S(0, 0)->AddCatcherOverlay(0, false);
  S(0, 0)->GetCatcherOverlay()->SetImage(space.image.get());  // no image registry here
  S(0, 0)->GetCatcherOverlay()->Hide();
  host.markerSpace = S(0, 0);
  marker->SetMode(JewelGame::kMarkerMouse);
  Click(0, 1);
  JewelItem* delicate = I(0, 1);
  ASSERT_TRUE(delicate->IsMoving());
  EXPECT_EQ(delicate->GetPriority(), 20);
  EXPECT_TRUE(S(0, 0)->GetCatcherOverlay()->IsVisible());
  Run(230);
  EXPECT_EQ(delicate->GetX(), S(0, 0)->GetX());
  EXPECT_EQ(delicate->GetY(), S(0, 0)->GetY() - 13);
}

// Overlays let the pointer's moves through to the cell and its item below.
TEST_F(SpaceInputTest, OverlaysLetMovesPassThrough) {
  Build({"23"});
  S(0, 0)->AddGoalLockOverlay(0, true);
  S(1, 0)->AddCatcherOverlay(1, true);
  S(0, 0)->AddMonkeyTrapOverlay(0, true);
  CastMemberImage* overlays[] = {S(0, 0)->GetGoalLockOverlay(), S(1, 0)->GetCatcherOverlay(),
                                 S(0, 0)->GetTrapOverlay()};
  for (CastMemberImage* o : overlays) {
    ASSERT_NE(o, nullptr);
    EXPECT_FALSE(o->MouseMove(o->GetX() + 5, o->GetY() + 5, true)) << o->GetClassMemberType();
  }
  EXPECT_FALSE(S(0, 0)->GetTrapOverlay()->JoystickButtonDown(0, 0, JewelGameLogic::kUp));
  EXPECT_FALSE(S(0, 0)->GetTrapOverlay()->JoystickButtonUp(0, 0, JewelGameLogic::kUp));
}

// A refused swap with an unmatchable item: the other item flies back in
// 500 ms; the unmatchable one lifts 20 pixels up and left in its lifted
// strip, floats home and lands in its own strip.
TEST_F(SpaceInputTest, TheUnmatchableItemIsLiftedAndLandsAtHome) {
  Strip lifted(24);
  rig.config->itemImagesM1[28] = lifted.image.get();
  Build({"s4"});
  JewelItem* stone = I(0, 0);
  const int homeX = S(0, 0)->GetX(), homeY = S(0, 0)->GetY();
  Click(1, 0);
  Click(0, 0);  // the stone goes to (1, 0), the 4 to (0, 0)
  Run(230);     // judged: no match
  EXPECT_EQ(stone->GetNumFrames(), 24);  // the lifted strip
  EXPECT_EQ(stone->GetX(), S(1, 0)->GetX() - 20);
  EXPECT_EQ(stone->GetY(), S(1, 0)->GetY() - 20);
  EXPECT_EQ(stone->GetPriority(), 65);
  EXPECT_FALSE(board->IsPlayerMoveAllowed());
  Run(260 + 510);  // the time cue, then the float home
  EXPECT_EQ(stone->GetX(), homeX - 20);
  EXPECT_EQ(stone->GetY(), homeY - 20);
  EXPECT_TRUE(board->IsPlayerMoveAllowed());
  Run(300);  // lands
  EXPECT_EQ(stone->GetNumFrames(), 11);  // its own strip
  EXPECT_EQ(stone->GetX(), homeX);
  EXPECT_EQ(stone->GetY(), homeY);
  EXPECT_EQ(stone->GetPriority(), 70);
  EXPECT_EQ(S(0, 0)->GetItem(), stone);
  EXPECT_FALSE(S(1, 0)->IsSwappingBack());
}

// A pending gold cell: its glow reports cue point 3, the cell shows the
// fading gold and continues state 20, whose cue point 20 makes it plain.
// In low detail nothing is drawn and cue point 3 comes at once.
TEST_F(SpaceInputTest, PendingGoldCuePointsInHighAndLowDetail) {
  auto spaceAnims = Description(
      "[Init]\nShow=1\n[Init3]\nFirstState=3\n[State3]\nChangeState=4,200\n"
      "[State4]\nCuePoint=3\nDone=1\n[State20]\nChangeState=21,300\n[State21]\nCuePoint=20\n");
  host.anims[static_cast<int>(JewelBoardHost::Anim::kSpace)] = spaceAnims.get();
  Strip fading(7);
  rig.config->goldSpaceImage3 = fading.image.get();
  for (bool high : {true, false}) {
    host.highDetail = high;
    Build({"2"}, {"p"});
    JewelSpace* s = S(0, 0);
    const int members = cast->Size();
    s->ResetState(3);
    EXPECT_TRUE(s->IsPendingGold());
    EXPECT_EQ(cast->Size() - members, high ? 1 : 0) << high;  // the glow
    Run(high ? 250 : 10);
    EXPECT_EQ(s->GetNumFrames(), 7) << high;  // the fading gold: cue point 3
    EXPECT_TRUE(s->IsPendingGold()) << high;
    Run(350);
    EXPECT_FALSE(s->IsPendingGold()) << high;  // cue point 20
    EXPECT_EQ(rig.logic->GetSpace(0, 0), JewelGameLogic::kPlain) << high;
    EXPECT_EQ(cast->Size(), members) << high;  // the glow deleted itself
  }
  rig.config->goldSpaceImage3 = nullptr;
}

TEST_F(SpaceInputTest, TheTrapLetsItsMonkeyOutAtCuePointTen) {
  auto trapAnims = Description("[State5]\nAlpha=255\n[State10]\nChangeState=11,100\n[State11]\nCuePoint=10\n");
  host.anims[static_cast<int>(JewelBoardHost::Anim::kMonkeyTrap)] = trapAnims.get();
  Build({"i"}, {"t"});
  S(0, 0)->AddMonkeyTrapOverlay(0, true);
  JewelItem* monkey = I(0, 0);
  S(0, 0)->TrapMonkey();
  EXPECT_FALSE(monkey->IsVisible());
  EXPECT_FALSE(S(0, 0)->IsTrapArmed());
  EXPECT_EQ(host.Count(L"AU_MONKEY_TRAPPED"), 1u);
  S(0, 0)->StartOverlayAnimation(monkey, false);
  EXPECT_TRUE(S(0, 0)->IsTrapArmed());
  Run(50);
  EXPECT_EQ(host.Count(L"AU_MONKEY_ESCAPED"), 0u);
  Run(100);
  EXPECT_EQ(host.Count(L"AU_MONKEY_ESCAPED"), 1u);
  EXPECT_TRUE(monkey->IsVisible());
  EXPECT_GE(monkey->GetState(), 1);  // the escapee starts its match
}

TEST_F(SpaceInputTest, AGoalLockOpensAtCuePointTwentyFiveOrAtOnceWithoutItsAnimation) {
  auto lockAnims = Description("[State25]\nChangeState=26,100\n[State26]\nCuePoint=25\n");
  for (bool animated : {true, false}) {
    host.anims[static_cast<int>(JewelBoardHost::Anim::kGoalLock)] = animated ? lockAnims.get() : nullptr;
    Build({"2"}, {"l"});
    S(0, 0)->AddGoalLockOverlay(0, true);
    const int finished = board->GetRemovalsFinished();
    S(0, 0)->UnlockGoalLock();
    EXPECT_EQ(host.Count(L"AU_LOCK_UNLOCKED"), 1u) << animated;
    EXPECT_EQ(S(0, 0)->IsGoalLockOpening(), animated);
    EXPECT_EQ(S(0, 0)->GetGoalLockOverlay() != nullptr, animated);
    Run(150);
    EXPECT_FALSE(S(0, 0)->IsGoalLockOpening()) << animated;
    EXPECT_EQ(S(0, 0)->GetGoalLockOverlay(), nullptr) << animated;
    EXPECT_NE(rig.logic->GetSpace(0, 0), JewelGameLogic::kGoalLock) << animated;
    EXPECT_EQ(board->GetRemovalsFinished() - finished, 1) << animated;
  }
}

}  // namespace
}  // namespace jeweltest
