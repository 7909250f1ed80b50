// The free-gold button of the host pressed twice in the hosted game: the
// second press puts the unspent wand away, which the host hears once, so
// that it refunds the free gold once.
#include <gtest/gtest.h>

#include "framework/scene/CastMemberCursor.h"
#include "match3/board/JewelBoardHost.h"
#include "tests/match3/flow/HostedJewelSupport.h"

namespace {

class HudHosted : public hostedjewel::HostedJewelFixture {};

TEST_F(HudHosted, TheSecondFreeGoldButtonPressPutsTheWandAwayAndTellsTheHostOnce) {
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
  EXPECT_EQ(Count(kHostEventFreeGoldNotApplied), 1) << "one refund for one press";
  EXPECT_FALSE(Script()->IsFreeGoldOut());
}

}  // namespace
