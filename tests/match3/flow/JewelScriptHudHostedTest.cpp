// The free-gold button of the host pressed twice in the hosted game: the
// host took a hint at each press; the second press is not applied and puts
// the unspent wand away, and the host hears one "not applied" for each.
#include <gtest/gtest.h>

#include "framework/scene/CastMemberCursor.h"
#include "match3/board/JewelBoardHost.h"
#include "tests/match3/flow/HostedJewelSupport.h"

namespace {

class HudHosted : public hostedjewel::HostedJewelFixture {};

TEST_F(HudHosted, TheSecondFreeGoldButtonPressPutsTheWandAwayAndGivesBothHintsBack) {
  StartAndWait();
  ASSERT_NE(Game()->GetCursor(), nullptr);
  PushUser(kHostUserFreeGoldButton, 0, 0);
  Frame();
  EXPECT_EQ(Game()->GetCursor()->GetCursor(), JewelBoardHost::kCursorWand);
  EXPECT_TRUE(Script()->IsFreeGoldOut());
  EXPECT_EQ(Count(kHostEventFreeGoldNotApplied), 0);
  PushUser(kHostUserFreeGoldButton, 0, 0);
  Frame();
  EXPECT_EQ(Game()->GetCursor()->GetCursor(), JewelBoardHost::kCursorNormal);
  EXPECT_EQ(Count(kHostEventFreeGoldNotApplied), 2) << "one refund for each press";
  EXPECT_FALSE(Script()->IsFreeGoldOut());
}

}  // namespace
