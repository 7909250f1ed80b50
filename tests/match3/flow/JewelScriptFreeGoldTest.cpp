// The round's free-gold charges in the hosted game: what an award adds and
// reports to the host, the caps, spending, the grant a matched free-gold
// item makes once a frame, and the button's refresh.
#include "match3/flow/JewelScript.h"

#include "match3/board/JewelBoardHost.h"
#include "match3/rules/JewelGameLogic.h"
#include "match3/meta/FreeGoldButton.h"
#include "tests/match3/flow/JewelScriptPauseSupport.h"

namespace {

using hostedjewel::Events;

class JewelScriptFreeGold : public pausetest::PauseFixture {
 protected:
  void SetUp() override {
    PauseFixture::SetUp();
    // The button's four faces, so its frame shows whether it takes clicks.
    SDL_Surface* faces = SDL_CreateRGBSurface(SDL_SWSURFACE, 4 * 60, 30, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    SDL_FillRect(faces, nullptr, 0x3366CC);
    WriteFile("img/button.bmp", "");
    SDL_SaveBMP(faces, (root / "img/button.bmp").string().c_str());
    SDL_FreeSurface(faces);
    WriteFile("cfg/images.cfg", "[images]\nimg_btn_special=img/button.bmp,4,1,perpixel\n");
  }
  // The hosted board of that level and round is requested and its model
  // set up with the round's item table, as the round's set-up does.
  void Board(int level, int round) {
    ASSERT_NO_FATAL_FAILURE(Begin());
    PushUser(kHostUserPlayBoard, level, round);
    Frame();
    // The round's own set-up, which 118 leads on to, is not these cases': held.
    Script()->ChangeState(Script()->GetState(), 0);
    JewelGameLogic* logic = Script()->GetLogic();
    ASSERT_NE(logic, nullptr);
    logic->InitRound(logic->SetLevelAndRound(level, round));
    ASSERT_NE(logic->GetRoundRecord(), nullptr);
  }
  FreeGoldButton* Button() {
    auto* button = new FreeGoldButton(Script(), Script()->GetCast(), L"img_btn_special", L"img_specialnums",
                                      L"img_btn_silver", L"img_silvernums", 114, 600, 500, FrPoint(20, 8), 78);
    Script()->SetFreeGoldButton(button);
    return button;
  }
  // The numbers the free-gold host events carried, read as the host reads
  // them: through the address, after the call.
  std::vector<int> Reported() const {
    std::vector<int> added;
    for (const auto& e : Events()) {
      if (e.event == JewelScript::kFreeGoldHostEvent) {
        EXPECT_EQ(e.b, 2);
        added.push_back(*reinterpret_cast<const int*>(e.a));
      }
    }
    return added;
  }
};

TEST_F(JewelScriptFreeGold, AnAwardAddsAndReportsThenCapsTheCharges) {
  ASSERT_NO_FATAL_FAILURE(Begin());
  const struct {
    const char* name;
    bool bonus;
    int before;
    int pending;
    int reported;
    int after;
  } cases[] = {
      {"one charge", false, 4, 0, 1, 5},
      {"99 plus one keeps 99", false, 99, 0, 1, 99},
      {"bonus mode takes the collected items", true, 10, 3, 3, 13},
      {"bonus mode without items takes one", true, 10, 0, 1, 11},
      {"bonus mode stops at 399", true, 398, 3, 3, 399},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Events().clear();
    Script()->SetBonusMode(c.bonus);
    Script()->SetFreeGoldCharges(c.before);
    for (int i = 0; i < c.pending; ++i) Script()->AddPendingFreeGoldCharge();
    Script()->AddFreeGoldCharges();
    EXPECT_EQ(Reported(), std::vector<int>{c.reported});
    EXPECT_EQ(Script()->GetFreeGoldCharges(), c.after);
    EXPECT_EQ(Script()->GetPendingFreeGoldAward(), c.bonus ? 0 : c.pending);
  }
}

TEST_F(JewelScriptFreeGold, SpendingAChargeNeverGoesBelowNothing) {
  ASSERT_NO_FATAL_FAILURE(Begin());
  Script()->SetFreeGoldCharges(1);
  Script()->UseFreeGoldCharge();
  EXPECT_EQ(Script()->GetFreeGoldCharges(), 0);
  EXPECT_TRUE(Script()->IsFreeGoldUsed());
  Script()->UseFreeGoldCharge();
  EXPECT_EQ(Script()->GetFreeGoldCharges(), 0);
}

// The board's items read the charge spent this move where the script set
// it, and a free-gold item's end clears it for the script too.
TEST_F(JewelScriptFreeGold, TheBoardSeesTheChargeTheScriptSpentThisMove) {
  ASSERT_NO_FATAL_FAILURE(Begin());
  JewelBoardHost* host = Script()->GetBoardHost();
  ASSERT_NE(host, nullptr);
  Script()->SetFreeGoldCharges(2);
  ASSERT_FALSE(host->IsFreeGoldUsed());
  Script()->UseFreeGoldCharge();
  EXPECT_TRUE(host->IsFreeGoldUsed()) << "the board reads the script's flag";
  host->SetFreeGoldUsed(false);
  EXPECT_FALSE(Script()->IsFreeGoldUsed()) << "and clears it for the script";
}

TEST_F(JewelScriptFreeGold, TwoGrantsInAFrameGiveOneChargeAndTwoFramesTwo) {
  ASSERT_NO_FATAL_FAILURE(Board(2, 2));  // the round deals free-gold items (kind 19)
  FreeGoldButton* button = Button();
  Script()->GrantRoundFreeGold();
  Script()->GrantRoundFreeGold();
  EXPECT_EQ(Script()->GetFreeGoldCharges(), 1);
  EXPECT_EQ(button->GetCharges(), 1);
  Frame();
  Script()->GrantRoundFreeGold();
  EXPECT_EQ(Script()->GetFreeGoldCharges(), 2);
  EXPECT_EQ(Reported(), (std::vector<int>{1, 1}));
}

TEST_F(JewelScriptFreeGold, ARoundWithoutFreeGoldItemsNeverGrants) {
  ASSERT_NO_FATAL_FAILURE(Board(1, 1));
  Button();
  Script()->GrantRoundFreeGold();
  EXPECT_EQ(Script()->GetFreeGoldCharges(), 0);
  EXPECT_TRUE(Reported().empty());
}

TEST_F(JewelScriptFreeGold, TheRefreshEnablesTheButtonOnlyWhileUsableWithChargesLeft) {
  ASSERT_NO_FATAL_FAILURE(Begin());
  FreeGoldButton* button = Button();
  ASSERT_EQ(button->GetNumFrames(), 4);
  const struct {
    bool usable;
    int charges;
    bool enabled;
    int frame;
  } cases[] = {{true, 3, true, 0}, {true, 0, false, 3}, {false, 3, false, 3}, {false, 0, false, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "usable " << c.usable << ", charges " << c.charges);
    Script()->SetFreeGoldButtonUsable(c.usable);
    Script()->SetFreeGoldCharges(c.charges);
    Script()->SetFreeGoldMode(2);
    Script()->UpdateFreeGoldButton(false);
    EXPECT_EQ(button->GetEnabled(), c.enabled);
    EXPECT_EQ(button->GetFrame(), c.frame);
    EXPECT_EQ(button->GetCharges(), c.charges);
    EXPECT_EQ(Script()->GetFreeGoldMode(), 1) << "the cursor becomes the normal one";
  }
  Script()->SetFreeGoldButtonUsable(true);
  Script()->SetFreeGoldCharges(5);
  Script()->ResetFreeGoldCharges();
  EXPECT_FALSE(Script()->IsFreeGoldButtonUsable());
  EXPECT_FALSE(button->GetEnabled());
  EXPECT_EQ(button->GetCharges(), 0);
}

TEST_F(JewelScriptFreeGold, EveryTwelfthChargeSparklesOnAFullRefresh) {
  ASSERT_NO_FATAL_FAILURE(Begin());
  Button();
  Cast* cast = Script()->GetCast();
  const struct {
    int charges;
    bool full;
    int sparkles;
  } cases[] = {{23, true, 1}, {23, false, 0}, {11, true, 1}, {12, true, 0}, {22, true, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.charges << (c.full ? " full" : ""));
    const int before = cast->Size();
    Script()->SetFreeGoldCharges(c.charges);
    Script()->UpdateFreeGoldButton(c.full);
    EXPECT_EQ(cast->Size() - before, c.sparkles);
  }
}

TEST_F(JewelScriptFreeGold, WithoutAButtonTheRefreshLeavesTheCursorAlone) {
  ASSERT_NO_FATAL_FAILURE(Begin());
  Script()->SetFreeGoldMode(2);
  Script()->SetFreeGoldCharges(23);
  Script()->UpdateFreeGoldButton(true);
  EXPECT_EQ(Script()->GetFreeGoldMode(), 2);
}

}  // namespace
