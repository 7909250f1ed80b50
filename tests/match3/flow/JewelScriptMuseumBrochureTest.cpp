// The entryway's brochures on the script's own clock: each kiosk opens its
// brochure with its own state and the close goes with state 100, the keys
// that close it and the keys it swallows, presses during the close, the
// place under the mouse, a kiosk pressed while its brochure closes, the
// deletion at the close's end and what is left to the lobby's removal.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "framework/scene/AnimationManager.h"
#include "framework/scene/CastMemberButton.h"
#include "match3/meta/CKX3BrochureDialog.h"
#include "tests/match3/flow/JewelScriptEntrywaySupport.h"

namespace {

// Presses kiosk and close buttons, sends keys and moves the mouse, then runs frames on the test's
// clock and looks at the brochure dialogs that result. A press on a kiosk opens a dialog in its
// own state and blocks the museum. A close switches it to State100, gives the museum back at once
// and, when the animation ends in the entryway, deletes the dialog. Presses need a frame before
// the new state can be read, and a dialog pointer is no longer valid once its close has run out.
struct BrochureCase {
  // `closeId` is the id of the dialog's own close button and also the one sent to the script;
  // `openState` is the number after "State" in the section name.
  int kiosk, closeId, openState;
  const char* background;
};
constexpr BrochureCase kBrochures[] = {
    {104, 701, 30, "img_kiosk_back"},
    {105, 801, 40, "img_credits_back"},
    {106, 1101, 70, "img_jewel_basic_play_back"},
    {107, 1201, 80, "img_tournament_info_back"},
};

class JewelScriptMuseumBrochure : public entrywaytest::EntrywayFixture {
 protected:
  // The 1 ms frame lets the press take effect before the dialog is read. The result is null if the
  // kiosk has no brochure, and it may be a dialog that already existed.
  CKX3BrochureDialog* PressKiosk(int kiosk) {
    script->ButtonClicked(kiosk, 1);
    Frames(1, 1);
    return script->GetBrochure(kiosk);
  }
  static std::wstring State(CKX3BrochureDialog* b) { return b->GetStateSection(); }
};

TEST_F(JewelScriptMuseumBrochure, EachKioskOpensItsBrochureWithItsStateAndItsCloseButtonClosesItWith100) {
  MakeScript();
  for (const BrochureCase& c : kBrochures) {
    SCOPED_TRACE(c.kiosk);
    // The counters run on through all four brochures, so each round compares with the values from
    // before its own press.
    const int offBefore = Props()->museumOff, onBefore = Props()->museumOn;
    CKX3BrochureDialog* b = PressKiosk(c.kiosk);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(State(b), L"State" + std::to_wstring(c.openState));
    EXPECT_TRUE(b->IsVisible());
    EXPECT_EQ(Props()->museumOff, offBefore + 1) << "the museum is blocked";
    EXPECT_TRUE(b->GetSecondaryAnim()->MasterInput());
    EXPECT_TRUE(b->AllowDragging());
    // The image sets are not numbered in kiosk order: 104 uses 3, 105 uses 4, 106 uses 1 and 107
    // uses 2.
    EXPECT_EQ(script->GetLoadedBrochure(), c.kiosk == 104 ? 3 : c.kiosk == 105 ? 4 : c.kiosk - 105);
    ASSERT_NE(b->GetCloseButton(), nullptr);
    EXPECT_EQ(b->GetCloseButton()->GetID(), c.closeId);
    EXPECT_TRUE(b->GetCloseButton()->GetEnabled());

    script->ButtonClicked(c.closeId, 1);
    Frames(1, 1);
    EXPECT_EQ(State(b), L"State100");
    EXPECT_FALSE(b->GetSecondaryAnim()->MasterInput());
    EXPECT_EQ(Props()->museumOn, onBefore + 1) << "the museum comes back as the close starts";
    // Three frames of 100 ms outlast the 200 ms close. From here on `b` points to a deleted
    // dialog, so the script is asked instead.
    Frames(3, 100);
    EXPECT_EQ(script->GetBrochure(c.kiosk), nullptr) << "cue point 2 in the entryway deletes it";
  }
}

TEST_F(JewelScriptMuseumBrochure, TheLayoutPlacesTheCloseButtonAndAMissingOneGivesNoImageAtTheCorner) {
  MakeScript();
  CKX3BrochureDialog* info = PressKiosk(104);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->GetLayout()->closeButtonImg, L"img_close");
  EXPECT_EQ(info->GetCloseButton()->GetX(), 150);
  EXPECT_EQ(info->GetCloseButton()->GetY(), 70);
  CKX3BrochureDialog* tournament = PressKiosk(107);
  ASSERT_NE(tournament, nullptr);
  EXPECT_EQ(tournament->GetLayout()->closeButtonImg, L"");
  EXPECT_EQ(tournament->GetCloseButton()->GetX(), 0);
  EXPECT_EQ(tournament->GetCloseButton()->GetY(), 0);
}

TEST_F(JewelScriptMuseumBrochure, ReturnEscapeAndKeypadEnterCloseWithOneSoundAndOtherKeysAreSwallowed) {
  OpenAudio();
  MakeScript();
  for (int key : {13, 27, 271}) {
    SCOPED_TRACE(key);
    CKX3BrochureDialog* b = PressKiosk(105);
    ASSERT_NE(b, nullptr);
    // Silences whatever is still playing, so that the checks below hear only what the keys cause.
    StopSounds();
    for (int other : {32, int{'a'}, 9, 8}) {
      EXPECT_TRUE(b->KeyDown(static_cast<SDLKey>(other), KMOD_NONE, static_cast<unsigned short>(other), other == 'a'));
    }
    Frames(1, 1);
    EXPECT_EQ(State(b), L"State40") << "other keys leave it open";
    EXPECT_TRUE(PlayingNames().empty());

    // The sound and the loss of input come within KeyDown itself, while State100 shows only after
    // the next frame.
    EXPECT_TRUE(b->KeyDown(static_cast<SDLKey>(key), KMOD_NONE, 0, false));
    EXPECT_EQ(Playing(L"AU_BROCHURE_CLOSE"), 1);
    EXPECT_FALSE(b->GetSecondaryAnim()->MasterInput());
    Frames(1, 1);
    EXPECT_EQ(State(b), L"State100");
    // While it closes every key is swallowed and none plays or closes again.
    const int on = Props()->museumOn;
    // Moves past the time in which a repeated sound counts as a duplicate. Otherwise a second play
    // might be dropped, and the count of 1 would prove nothing.
    Advance(Sound::kDuplicateMs + 1);
    EXPECT_TRUE(b->KeyDown(static_cast<SDLKey>(key), KMOD_NONE, 0, false));
    EXPECT_TRUE(b->KeyDown(SDLK_a, KMOD_NONE, 'a', true));
    EXPECT_EQ(Playing(L"AU_BROCHURE_CLOSE"), 1);
    EXPECT_EQ(Props()->museumOn, on);
    Frames(3, 100);
    // The dialog has to be gone before the next key's turn, or the kiosk would reopen this one
    // instead of building another.
    ASSERT_EQ(script->GetBrochure(105), nullptr);
  }
}

TEST_F(JewelScriptMuseumBrochure, ASecondClosePressOrAnotherBrochuresIdDoesNothing) {
  MakeScript();
  CKX3BrochureDialog* info = PressKiosk(104);
  ASSERT_NE(info, nullptr);
  const int on = Props()->museumOn;
  // Another brochure's close button, to this one and to the script.
  info->OnButton(801);
  script->ButtonClicked(801, 1);
  script->ButtonClicked(1201, 1);
  Frames(1, 1);
  EXPECT_TRUE(info->GetSecondaryAnim()->MasterInput());
  EXPECT_EQ(State(info), L"State30");
  EXPECT_EQ(Props()->museumOn, on);

  script->ButtonClicked(701, 1);
  Frames(1, 150);
  ASSERT_EQ(State(info), L"State100");
  Frames(1, 100);
  // If this press restarted the close, it would have run only 1 + 120 = 121 of its 200 ms by the
  // last check, and the brochure would still be there.
  script->ButtonClicked(701, 1);
  Frames(1, 1);
  EXPECT_EQ(Props()->museumOn, on + 1) << "the second press is ignored";
  // The first close ends 200 ms after it began; a restarted one would not yet.
  Frames(1, 120);
  EXPECT_EQ(script->GetBrochure(104), nullptr) << "the first close runs on, not restarted by the second";
}

TEST_F(JewelScriptMuseumBrochure, ItOpensCentredOnTheMouseWithHalvesCutTowardZero) {
  MakeScript();
  struct {
    // For the mouse at x 400, a width of 200 gives 400 - 100 = 300. A width of 201 has its half
    // cut from 100.5 to 100 and lands on 300 too.
    int kiosk, width, x, y;
  } cases[] = {{104, 200, 300, 250}, {105, 201, 300, 250}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kiosk);
    WarpMouse(400, 300);
    CKX3BrochureDialog* b = PressKiosk(c.kiosk);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetW(), c.width);
    EXPECT_EQ(b->GetX(), c.x);
    EXPECT_EQ(b->GetY(), c.y);
  }
}

// A kiosk near an edge: the page slides back so that it lies wholly inside
// the 16 px frame around the 800 x 600 screen, as close to centred on the
// mouse as it can.
TEST_F(JewelScriptMuseumBrochure, ItStaysInsideTheScreensFrameWhenTheMouseIsNearAnEdge) {
  MakeScript();
  struct {
    // For a page of 200 x 100 the left edge may lie from 16 to 800 - 16 - 200 = 584 and the top
    // from 16 to 600 - 16 - 100 = 484. The mouse at 790,595 would centre the page at 690,545, so
    // both are pulled back to 584,484.
    int mouseX, mouseY, x, y;
  } cases[] = {{20, 300, 16, 250}, {790, 595, 584, 484}, {5, 5, 16, 16}, {700, 40, 584, 16}, {400, 560, 300, 484}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mouseX << "," << c.mouseY);
    WarpMouse(c.mouseX, c.mouseY);
    CKX3BrochureDialog* b = PressKiosk(104);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->GetW(), 200);
    ASSERT_EQ(b->GetH(), 100);
    EXPECT_EQ(b->GetX(), c.x);
    EXPECT_EQ(b->GetY(), c.y);
    b->OnButton(701);
    // 400 ms let the close finish, so the next case builds a new brochure and places it by its own
    // mouse position.
    Frames(20, 20);
  }
}

TEST_F(JewelScriptMuseumBrochure, AKioskPressedDuringTheCloseReopensTheSameBrochure) {
  MakeScript();
  CKX3BrochureDialog* b = PressKiosk(106);
  ASSERT_NE(b, nullptr);
  script->ButtonClicked(1101, 1);
  // Only 50 ms into the 200 ms close, the dialog still exists and the second press can find it.
  Frames(1, 50);
  ASSERT_EQ(State(b), L"State100");
  const int off = Props()->museumOff;
  EXPECT_EQ(PressKiosk(106), b) << "no second brochure";
  EXPECT_EQ(State(b), L"State70");
  EXPECT_TRUE(b->GetSecondaryAnim()->MasterInput());
  EXPECT_EQ(Props()->museumOff, off + 1);
  // These 500 ms are longer than a whole close. Had the interrupted one gone on, its end would
  // have deleted the reopened brochure.
  Frames(5, 100);
  EXPECT_EQ(script->GetBrochure(106), b) << "the open animation tells nobody: it stays";
  EXPECT_TRUE(b->IsVisible());
}

TEST_F(JewelScriptMuseumBrochure, AfterTheCloseInTheEntrywayTheNextPressBuildsAFreshBrochure) {
  MakeScript();
  CKX3BrochureDialog* first = PressKiosk(107);
  ASSERT_NE(first, nullptr);
  script->ButtonClicked(1201, 1);
  Frames(4, 100);
  ASSERT_EQ(script->GetBrochure(107), nullptr);
  // The mouse moves so that the new position shows a fresh dialog. Comparing pointers would not
  // do, since the new object may get the old one's address.
  WarpMouse(500, 400);
  CKX3BrochureDialog* second = PressKiosk(107);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->MembersBuilt());
  EXPECT_EQ(State(second), L"State80");
  EXPECT_EQ(second->GetX(), 500 - 100);
  EXPECT_TRUE(second->GetSecondaryAnim()->MasterInput());
}

TEST_F(JewelScriptMuseumBrochure, ACloseEndingOutsideTheEntrywayLeavesTheBrochureToTheLobbysRemoval) {
  MakeScript();
  CKX3BrochureDialog* b = PressKiosk(104);
  ASSERT_NE(b, nullptr);
  script->ButtonClicked(701, 1);
  // Changed after the press but before any frame, so that the close runs to its end outside the
  // entryway, where that end deletes nothing.
  script->SetScreenKind(JewelScript::kScreenOutsideMuseum);
  Frames(4, 100);
  ASSERT_EQ(script->GetBrochure(104), b);
  EXPECT_TRUE(b->MembersBuilt());
  // A close end of another member, or of no member, deletes nothing.
  script->SetScreenKind(JewelScript::kScreenEntryway);
  EXPECT_FALSE(script->CloseBrochure(nullptr));
  EXPECT_FALSE(script->CloseBrochure(b->GetCloseButton()));
  EXPECT_EQ(script->GetBrochure(104), b);
  script->DeleteLobbyObjects();
  EXPECT_EQ(script->GetBrochure(104), nullptr);
  // One more frame after the removal, in which anything still holding the deleted brochure would
  // be run.
  Frames(1, 1);
}

TEST_F(JewelScriptMuseumBrochure, QuittingDisposesOfOpenAndClosingBrochures) {
  MakeScript();
  ASSERT_NE(PressKiosk(104), nullptr);
  ASSERT_NE(PressKiosk(105), nullptr);
  // Leaves 104 open and puts 105 just 1 ms into its close, so that quitting meets both kinds at
  // once.
  script->ButtonClicked(801, 1);
  Frames(1, 1);
  script->PrepareToQuit();
  for (int kiosk = 104; kiosk <= 107; ++kiosk) EXPECT_EQ(script->GetBrochure(kiosk), nullptr);
  Frames(2, 100);  // nothing runs on a deleted brochure (the sanitizers watch)
}

}  // namespace
