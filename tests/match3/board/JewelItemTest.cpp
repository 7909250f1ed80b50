// The item sprites: removal codes and their timing, one report per started
// animation, hover timing and the lifetime of their effect sprites; the
// marker's frames and the score pop-up.
#include <gtest/gtest.h>

#include "match3/board/JewelScorePopup.h"
#include "tests/match3/board/JewelSpriteRig.h"

namespace jeweltest {
namespace {

// Counts the board's reports.
class CountingGame : public JewelGame {
 public:
  using JewelGame::JewelGame;
  int settled = 0;
  void OnItemSettled(JewelItem*) override { ++settled; }
};

class ItemTest : public SpriteFixture {
 protected:
  void SetUp() override {
    SpriteFixture::SetUp();
    board = std::make_unique<CountingGame>(&host, rig.logic.get(), rig.config.get(), marker, FrPoint(200, 500));
    board->SetMovesAllowed(true);
  }
  CountingGame& Game() { return static_cast<CountingGame&>(*board); }
};

TEST_F(ItemTest, FreeGoldCodesStartTheirMatch150MsApart) {
  Build({"11"});
  I(0, 0)->StartRemoval(51, false);
  I(1, 0)->StartRemoval(79, false);
  Frame(now_ + 1);
  EXPECT_EQ(I(0, 0)->GetStep(), 1);  // state 1 ran after 1 ms
  Run(4190);
  EXPECT_EQ(I(1, 0)->GetStep(), 0);
  Run(20);
  EXPECT_GE(I(1, 0)->GetStep(), 1);
}

TEST_F(ItemTest, IceCodesClampTheIceValue) {
  Build({"22"});
  struct Case {
    int code, before, after;
  } cases[] = {{20, -11, -10}, {20, -10, -10}, {21, -5, -10}, {21, -20, -11}};
  for (const Case& c : cases) {
    I(0, 0)->SetIce(c.before, nullptr, nullptr);
    I(0, 0)->StartRemoval(c.code, false);
    EXPECT_EQ(I(0, 0)->GetIce(), c.after) << c.code << " " << c.before;
    Run(20);
  }
}

// Every started removal reports once, whatever the strip's frame count.
TEST_F(ItemTest, EveryRemovalReportsOnceWithCountsShortLongAndZero) {
  struct Case {
    int kind, code;
    const wchar_t* frames;
  } cases[] = {{2, 1, L"9"},  {2, 1, L"3"}, {2, 1, L"0"}, {2, 1, L"99"}, {1, 51, L"2"},
               {19, 53, L"0"}, {7, 6, L"5"}, {18, 30, L"9"}, {25, 40, L"9"}, {28, 1, L"9"}};
  for (const Case& c : cases) {
    Game().settled = 0;
    Build({std::string(1, ItemChar(c.kind))});
    wchar_t key[32];
    swprintf(key, 32, L"item%dmframes", c.kind);
    rig.config->Write(L"spacesitems", key, c.frames);
    JewelItem* item = I(0, 0);
    item->StartRemoval(c.code, false);
    Run(4000);
    EXPECT_EQ(Game().settled, 1) << c.kind << " code " << c.code << " frames " << std::wstring(c.frames).size();
    EXPECT_FALSE(cast->Contains(item)) << c.kind << " code " << c.code;
  }
}

TEST_F(ItemTest, UnmatchableWithCodeOneLeavesThroughTheBottom) {
  Build({"s"});
  JewelItem* item = I(0, 0);
  item->StartRemoval(1, false);
  Run(800);
  EXPECT_EQ(item->GetState() >= 40, true);
  Run(1500);
  EXPECT_EQ(Game().settled, 1);
}

TEST_F(ItemTest, ItemsAndCellsDeletedMidRevealMidCurseAndWithABuriedOverlay) {
  auto reveal = Description("[Init]\nShow=1\n[State0]\nChangeState=1,500\n[State1]\nCuePoint=1\n");
  auto random = Description("[Init]\nShow=1\n[State0]\nChangeState=0,100\n");
  auto curse = Description("[Init]\nShow=1\n[Init1]\nShow=1\n[State0]\nChangeState=1,300\n[State1]\nCuePoint=7\n");
  host.anims[static_cast<int>(JewelBoardHost::Anim::kBuriedReveal)] = reveal.get();
  host.anims[static_cast<int>(JewelBoardHost::Anim::kBuriedRandom)] = random.get();
  host.anims[static_cast<int>(JewelBoardHost::Anim::kCurse)] = curse.get();
  Build({"234"});
  I(0, 0)->StartRemoval(10, false);  // a reveal with the item as listener
  I(1, 0)->CreateSpecialOverlay(0);  // the item is the overlay's remove listener
  S(2, 0)->PlayCurseAnimation(true);
  Run(50);
  JewelItem* a = I(0, 0);
  JewelItem* b = I(1, 0);
  a->SetCast(nullptr);  // items go mid-reveal and with their overlay
  b->SetCast(nullptr);
  JewelSpace* c = S(2, 0);
  c->SetCast(nullptr);  // a cell goes mid-curse
  Run(1000);  // the effects run on and call nobody (AddressSanitizer)
  EXPECT_FALSE(cast->Contains(a));
  EXPECT_FALSE(cast->Contains(b));
  EXPECT_FALSE(cast->Contains(c));
}

TEST_F(ItemTest, AnEffectOutlivingItsItemAndAnItemOutlivingItsEffect) {
  auto reveal = Description("[Init]\nShow=1\n[State0]\nChangeState=1,200\n[State1]\nCuePoint=2\n");
  host.anims[static_cast<int>(JewelBoardHost::Anim::kBuriedReveal)] = reveal.get();
  Build({"2"});
  I(0, 0)->StartRemoval(11, false);  // stays on its cell: reports at cue point 2
  Run(300);
  EXPECT_EQ(Game().settled, 1);
  EXPECT_TRUE(cast->Contains(I(0, 0)));
}

// The pointer must rest 75 ms on an item before its hover cycle starts.
TEST_F(ItemTest, HoverStartsAfterSeventyFiveMillisecondsAtRest) {
  Build({"2"});
  JewelItem* jewel = I(0, 0);
  const int x = jewel->GetX() + 5, y = jewel->GetY() + 5;
  struct Case {
    unsigned at;  // ms after the pointer came to rest
    bool cycling;
  } cases[] = {{0, false}, {74, false}, {75, true}};
  host.clock = 5000;
  for (const Case& c : cases) {
    host.clock = 5000 + c.at;
    jewel->OnMouseOver(x, y, true);
    EXPECT_EQ(jewel->IsCycling(), c.cycling) << c.at;
  }
  // Leaving forgets the rest: coming back waits 75 ms again.
  Run(200);
  jewel->OnMouseOver(x + 100, y, false);
  Run(200);
  EXPECT_EQ(jewel->GetFrame(), 0);
  host.clock = 9000;
  jewel->OnMouseOver(x, y, true);
  host.clock = 9074;
  jewel->OnMouseOver(x, y, true);
  EXPECT_FALSE(jewel->IsCycling());
  host.clock = 9075;
  jewel->OnMouseOver(x, y, true);
  EXPECT_TRUE(jewel->IsCycling());
}

// After the wand, free gold shows no coin and sends no 668 until a match
// animation has run to its end; the next one does.
TEST_F(ItemTest, NoCoinOrHostEventAfterTheWandUntilAMatchEnds) {
  Build({"jj"});  // free gold (19)
  rig.config->Write(L"spacesitems", L"item19mframes", L"9");
  host.freeGoldUsed = true;
  I(0, 0)->StartRemoval(51, false);  // starts at once
  I(1, 0)->StartRemoval(79, false);  // starts 4201 ms later
  Run(1000);
  EXPECT_TRUE(host.events.empty());
  EXPECT_EQ(Named(L"Special Coin Animation"), 0);
  EXPECT_FALSE(host.freeGoldUsed);  // the first match ended
  Run(4000);
  EXPECT_EQ(host.events, std::vector<int>{668});
  EXPECT_EQ(Game().settled, 2);
}

TEST_F(ItemTest, TheMarkerShowsItsFourFramesAt100MsEach) {
  Build({"2"});
  EXPECT_FALSE(marker->IsOnScreen());  // parked at (-10000, -10000)
  marker->MoveToSpace(S(0, 0));
  EXPECT_TRUE(marker->IsOnScreen());
  std::vector<int> frames;
  Run(50);
  for (int i = 0; i < 6; ++i) {
    frames.push_back(marker->GetFrame());
    Run(100);
  }
  EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 3, 0, 1}));
  marker->MoveToSpace(nullptr);  // forgets the cell and stays
  EXPECT_EQ(marker->GetX(), S(0, 0)->GetX());
  marker->Park();
  EXPECT_FALSE(marker->IsOnScreen());
  EXPECT_EQ(marker->GetMode(), 0);
}

TEST_F(ItemTest, ThePopUpRisesInTwoHalvesAndIsDeletedOnce) {
  rig.config->popupPointsTime = 1000;
  rig.config->popupPointsDistance = 40;
  auto* popup = new JewelScorePopup(rig.config.get(), cast.get(), L"+50", nullptr, Color(255, 255, 255, 255), 100,
                                    300);
  const int members = cast->Size();
  Run(100);
  Run(500);
  EXPECT_EQ(popup->GetY(), 280);
  Run(520);
  EXPECT_EQ(cast->Size(), members - 1);  // removed and deleted
}

}  // namespace
}  // namespace jeweltest
