// The end of a hosted board's board-out: whatever the stand-alone game
// would do next (a jewel's flight, the celebration, the map room), the
// hosted game goes back to its host's loop with its input untouched.
#include <gtest/gtest.h>

#include <memory>

#include "framework/scene/AnimationManager.h"
#include "match3/flow/EmbeddedJewel.h"
#include "match3/flow/EmbeddedJewelScript.h"
#include "match3/flow/JewelStates.h"
#include "tests/match3/flow/HostedJewelSupport.h"

namespace hostedboardout {

// The hosted script with a won board and the jewels it awarded.
class WonBoardScript : public EmbeddedJewelScript {
 public:
  using EmbeddedJewelScript::EmbeddedJewelScript;
  bool IsBoardWon() const override { return true; }
  void SetJewels(int a, int b) {
    _jewelPending[kSlotA] = a;
    _jewelPending[kSlotB] = b;
  }
};

class WonBoardGame : public EmbeddedJewel {
 protected:
  std::unique_ptr<JewelScript> MakeScript() override {
    AnimationManager* manager = GetMainAnimationManager();
    return std::make_unique<WonBoardScript>(this, manager ? manager->GetGameTime() : nullptr);
  }
};

Framework* MakeWonBoardGame() { return new WonBoardGame(); }

class HostedBoardOut : public hostedjewel::HostedJewelFixture {
 protected:
  void SetUp() override {
    HostedJewelFixture::SetUp();
    WriteFile("cfg/animations/jewelawarded.cfg",
              "[Defines]\nMOVE_TO_CENTER_X=400\nMOVE_TO_CENTER_Y=300\n\n[State101]\nCuePoint=101\n");
    FrameworkGame_SetGameMaker(&MakeWonBoardGame);
    ASSERT_TRUE(Start());
    Frame();
  }
  WonBoardScript* S() const { return dynamic_cast<WonBoardScript*>(Script()); }
};

TEST_F(HostedBoardOut, AWonBoardWithAJewelWaitingGoesBackToTheHostWithItsInputOn) {
  ASSERT_NE(S(), nullptr);
  AnimationManager* main = FrameworkGame_Current()->GetMainAnimationManager();
  ASSERT_NE(main, nullptr);
  main->SetMasterInput(true);
  S()->SetJewels(3, 0);
  S()->ChangeState(JewelState::kBoardOutEnd, 1);
  Frame(10);
  ASSERT_EQ(S()->GetPrevState(), JewelState::kBoardOutEnd);
  EXPECT_EQ(S()->GetNextState(), JewelState::kMapRoom);
  EXPECT_TRUE(main->GetMasterInput()) << "the next board's input is the host's to give";
  EXPECT_EQ(S()->GetPendingState(), 0) << "no fade of the stand-alone game waits to lead on";
  EXPECT_FALSE(S()->IsCelebrationDue());
}

}  // namespace hostedboardout
