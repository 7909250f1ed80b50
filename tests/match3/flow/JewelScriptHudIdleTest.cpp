// The idle effects: only in high detail with a round in play, paced by the
// game clock, on the cells of their kind.
#include <gtest/gtest.h>

#include "framework/core/Framework.h"
#include "match3/board/JewelItem.h"
#include "tests/match3/flow/JewelScriptHudSupport.h"

namespace {

class HudIdle : public hudtest::HudFixture {
 protected:
  // Items of the board that started their idle animation (frame 1).
  int Idling() {
    int n = 0;
    for (int c = 0; c < JewelScript::kGridColumns; ++c)
      for (int r = 0; r < JewelScript::kGridRows; ++r)
        if (JewelItem* i = board->GetItemSprite(c, r)) n += i->GetFrame() == 1;
    return n;
  }
};

TEST_F(HudIdle, CrowsAndMonkeysIdleOnlyInHighDetailWhileTheRoundIsInPlayAndPaced) {
  Make();
  jeweltest::Board crows(11, std::string(13, '7'));
  Sprites(crows);
  Framework::SetSeed(7);
  script->SetRoundInPlay(true);
  script->clock = 1000;
  script->PlayItemIdleAnimations();
  EXPECT_EQ(Idling(), 0) << "low detail";
  framework->highDetail = true;
  script->SetRoundInPlay(false);
  script->PlayItemIdleAnimations();
  EXPECT_EQ(Idling(), 0) << "no round in play";
  script->SetRoundInPlay(true);
  script->PlayItemIdleAnimations();
  const int first = Idling();
  EXPECT_GE(first, 1);
  EXPECT_LE(first, 2) << "two tries";
  script->clock += 99;  // the next idle is 100 to 200 ms away
  script->PlayItemIdleAnimations();
  EXPECT_EQ(Idling(), first);
  script->clock += 101;
  script->PlayItemIdleAnimations();
  EXPECT_GT(Idling(), first);
}

TEST_F(HudIdle, PlainItemsNeverIdle) {
  Make();
  jeweltest::Board plain(11, std::string(13, '2'));
  Sprites(plain);
  framework->highDetail = true;
  script->SetRoundInPlay(true);
  for (unsigned t = 0; t < 3000; t += 200) {
    script->clock = t;
    script->PlayItemIdleAnimations();
  }
  EXPECT_EQ(Idling(), 0);
}

}  // namespace
