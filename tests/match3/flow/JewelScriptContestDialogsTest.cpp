// The contest's sprite and dialogs: the sprite's making and switching, the
// prompt of state 191, the address check, the rules' scrolling and the
// way from the question through the form and the rules to sending.
#include <gtest/gtest.h>

#include <string>

#include "framework/dialogs/DialogItem.h"
#include "framework/scene/Canvas.h"
#include "framework/scene/Cast.h"
#include "framework/scene/CastMemberButton.h"
#include "framework/scene/CastMemberTextImage.h"
#include "framework/scene/Image.h"
#include "match3/meta/CKX3ContestConfirmationDialog.h"
#include "match3/meta/CKX3ContestEnterInformationDialog.h"
#include "match3/meta/CKX3ContestQuestionDialog.h"
#include "match3/meta/CKX3ContestRulesDialog.h"
#include "tests/match3/flow/JewelScriptContestSupport.h"

namespace {

using contesttest::ClockValue;
using contesttest::kMarch31Last;

// Plays the contest's dialogs by sending button and item messages to the script under a dialog's
// id, then reads which dialogs the contest still holds. The way runs from the sprite's button to
// the question, the form and the confirmation, each replacing the one before, while the rules open
// over the form. Running sets the clock and writes the files before it makes the contest, and
// OpenForm needs that done. For the scrolling checks the rules dialog is built directly, without
// the script.
class JewelScriptContestDialogs : public contesttest::ContestFixture {
 protected:
  void Running() {
    ClockValue() = kMarch31Last;
    WriteContest();
    MakeContest();
    ASSERT_NE(Contest(), nullptr);
  }
  // The form, opened through the question.
  CKX3ContestEnterInformationDialog* OpenForm() {
    // The form is reached in two steps: the sprite's button id opens the question, and the
    // question's enter button swaps it for the form. The result is null if either step fails, so
    // callers assert it.
    script->ButtonClicked(JewelScript::kContestButtonId, 1);
    script->DialogButtonClicked(CKX3ContestQuestionDialog::kDialogId, CKX3ContestQuestionDialog::kEnterButtonId, 0);
    return Contest()->informationDialog;
  }
  void Type(CKX3ContestEnterInformationDialog* form, const std::wstring& text) {
    DialogItem* input = form->GetInputItem();
    ASSERT_NE(input, nullptr);
    input->SetText(text);
  }
};

TEST_F(JewelScriptContestDialogs, TheSpriteIsButton160OfTheMenuCastAndFollowsTheMuseumsInput) {
  Running();
  script->ShowEnterContestSprite();
  CastMemberButton* sprite = Contest()->sprite;
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->GetCast(), script->GetMenuCast());
  EXPECT_EQ(sprite->GetID(), JewelScript::kContestButtonId);
  script->SetContestButtonEnabled(false);
  EXPECT_FALSE(sprite->AllowInput());
  EXPECT_FALSE(sprite->AllowClicks());
  script->SetContestButtonEnabled(true);
  EXPECT_TRUE(sprite->AllowInput());
  // Showing again replaces the sprite; removing forgets it.
  script->ShowEnterContestSprite();
  ASSERT_NE(Contest()->sprite, nullptr);
  script->RemoveEnterContestSprite();
  EXPECT_EQ(Contest()->sprite, nullptr);
  // Once entered, no sprite is made again.
  Contest()->entered = true;
  // The flag alone stops the sprite, although the contest still exists and its dates have not
  // changed.
  script->ShowEnterContestSprite();
  EXPECT_EQ(Contest()->sprite, nullptr);
}

TEST_F(JewelScriptContestDialogs, TheOutsideMuseumShowsTheSignUnlessAWonGamesCelebrationIsDue) {
  Running();
  script->SetScreenKind(JewelScript::kScreenOutsideMuseum);
  // The due case runs first, while there is no sprite yet; the other way round, a sprite left from
  // the first build could be taken for a new one.
  for (bool due : {true, false}) {
    SCOPED_TRACE(due);
    script->SetCelebrationDue(due);
    script->BuildMuseumRoom(false);
    EXPECT_EQ(Contest()->sprite != nullptr, !due);
  }
}

TEST_F(JewelScriptContestDialogs, State191PromptsLikeTheSpriteOnlyWithAContest) {
  Running();
  const int before = script->GetContestPromptChecks();
  script->DoState(JewelScript::kContestPromptState);
  EXPECT_EQ(script->GetContestPromptChecks(), before + 1);
  ASSERT_NE(Contest()->questionDialog, nullptr) << "the question opens";
  EXPECT_EQ(Contest()->questionDialog->GetCast(), script->GetCast());
  script->DoState(JewelScript::kContestPromptState - 1);
  // The counter goes up by one for state 191 and again for 190, so it counts checks made and not
  // questions opened.
  EXPECT_EQ(script->GetContestPromptChecks(), before + 2) << "every state is checked";
  script.reset();

  // These settings leave the contest null, so DoState has to look for one before it opens the
  // question.
  WriteContest(contesttest::kMarchDates, "", 0);
  MakeContest();
  ASSERT_EQ(Contest(), nullptr);
  script->DoState(JewelScript::kContestPromptState);  // nothing to open, nothing breaks
  // Other buttons never open the question.
  script.reset();
  WriteContest();
  MakeContest();
  script->ButtonClicked(JewelScript::kContestButtonId + 1, 1);
  EXPECT_EQ(Contest()->questionDialog, nullptr);
}

TEST_F(JewelScriptContestDialogs, AddressesNeedAnAtSignAfterTheFirstCharacterAndAFullStop) {
  Running();
  CKX3ContestEnterInformationDialog* form = OpenForm();
  ASSERT_NE(form, nullptr);
  ASSERT_NE(form->GetLabelItem(), nullptr);
  EXPECT_EQ(form->GetLabelItem()->GetText(), L"Your address:");
  struct Case {
    std::wstring typed;
    bool valid;
    std::wstring email;
  } cases[] = {
      {L"a@b.c", true, L"a@b.c"},
      {L"@b.c", false, L"@b.c"},
      {L"@a@b.c", true, L"@a@b.c"},  // a second at sign counts
      {L"a.b@c", true, L"a.b@c"},    // the full stop may come first
      {L"  a@b.c \t", true, L"a@b.c"},
      {L"", false, L""},
      {L"   ", false, L""},
      {L"a@bc", false, L"a@bc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed.begin(), c.typed.end()));
    Type(form, c.typed);
    EXPECT_EQ(form->GetEmail(), c.email);
    EXPECT_EQ(form->ValidateEmail(), c.valid);
  }
  // The label took the bad-address text at the first failure and keeps it.
  EXPECT_EQ(form->GetLabelItem()->GetText(), L"Bad address");
}

TEST_F(JewelScriptContestDialogs, TheSliderScrollsTheRulesTopAt100BottomAt0) {
  Running();
  CKX3ContestRulesDialog rules(Contest()->settings.get(), nullptr, nullptr);
  Image* area = rules.GetTextArea().GetImage();
  ASSERT_NE(area, nullptr);
  ASSERT_NE(rules.GetTextImage(), nullptr);
  Image* text = rules.GetTextImage()->GetImage();
  ASSERT_NE(text, nullptr);
  // The window is the control's frame: the first of the picture's two.
  const int areaW = rules.GetTextArea().GetW(), areaH = rules.GetTextArea().GetH();
  ASSERT_EQ(areaW, area->GetW() / 2);
  // The range is how far the text can move: 160 rows in a 60-row area would leave 100. The offset
  // is the range times the share still missing to 100 percent, so 100 gives 0, 50 gives half and 0
  // gives the whole range.
  const int range = text->GetH() - areaH;
  ASSERT_GT(range, 20) << "ten lines are taller than the 60-pixel area";
  // The area shows the text's rows from the offset on: compare one column.
  auto shows = [&](int offset) {
    for (int y = 0; y < areaH; ++y) {
      for (int x = 0; x < areaW && x < text->GetW(); ++x) {
        Color a = area->GetCanvas()->GetPixel(x, y);
        Color t = text->GetCanvas()->GetPixel(x, y + offset);
        if (a.r != t.r || a.g != t.g || a.b != t.b) return false;
      }
    }
    return true;
  };
  EXPECT_EQ(rules.GetTextOffset(), 0) << "a new dialog shows the top";
  EXPECT_TRUE(shows(0));
  // Values outside 0 to 100 count as the nearer end: -40 acts as 0 and gives the full range, 140
  // acts as 100 and gives 0. Without that limit the window would leave the text's rows. For an odd
  // range the half rounds down, 101 to 50.
  struct Case {
    int percent;
    int offset;
  } cases[] = {{0, range}, {50, range / 2}, {100, 0}, {-40, range}, {140, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.percent);
    rules.ScrollText(c.percent);
    EXPECT_EQ(rules.GetTextOffset(), c.offset);
    EXPECT_TRUE(shows(c.offset));
  }
  rules.ScrollText(0);
  // Without this check the pixel comparison could pass for every offset on a text whose rows all
  // look alike.
  EXPECT_FALSE(shows(0)) << "the bottom window differs from the top";
}

TEST_F(JewelScriptContestDialogs, AShortRulesTextStaysAtTheTopForEveryValue) {
  ClockValue() = kMarch31Last;
  WriteContest();
  MakeContest();
  std::string text = contesttest::DialogSections();
  // The replaced stretch starts at the key, so its length is the rules text plus the 4 characters
  // of str=. If the search found nothing, replace would throw std::out_of_range.
  text.replace(text.find("str=Rule 1"), contesttest::RulesText().size() + 4, "str=One rule");
  ConfigFile settings(L"cfg/short.cfg", text, nullptr, false, false);
  CKX3ContestRulesDialog rules(&settings, nullptr, nullptr);
  ASSERT_NE(rules.GetTextImage(), nullptr);
  ASSERT_NE(rules.GetTextImage()->GetImage(), nullptr);
  // A text of 14 rows in an area of 60 would give a range of -46, so the range has to stop at 0;
  // otherwise the window would start above the first row.
  ASSERT_LT(rules.GetTextImage()->GetImage()->GetH(), rules.GetTextArea().GetH());
  for (int percent : {0, 50, 100}) {
    rules.ScrollText(percent);
    EXPECT_EQ(rules.GetTextOffset(), 0) << percent;
  }
}

TEST_F(JewelScriptContestDialogs, TheQuestionTheFormAndTheRulesLeadToSendingOrBack) {
  Running();
  // Question, declined: back to the museum.
  script->ButtonClicked(JewelScript::kContestButtonId, 1);
  ASSERT_NE(Contest()->questionDialog, nullptr);
  // Leaving the dialogs undims the museum once, so the count is taken just before the click and
  // compared with one more.
  const int undims = script->undims;
  script->DialogButtonClicked(CKX3ContestQuestionDialog::kDialogId, CKX3ContestQuestionDialog::kDeclineButtonId, 0);
  EXPECT_EQ(Contest()->questionDialog, nullptr);
  EXPECT_EQ(script->undims, undims + 1);

  // Question, accepted: the form, the question gone.
  CKX3ContestEnterInformationDialog* form = OpenForm();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(Contest()->questionDialog, nullptr);
  EXPECT_FALSE(form->AreRulesAccepted());

  // A bad address keeps the form and opens nothing.
  Type(form, L"nobody");
  script->DialogButtonClicked(CKX3ContestEnterInformationDialog::kDialogId,
                              CKX3ContestEnterInformationDialog::kSendButtonId, 0);
  EXPECT_EQ(Contest()->informationDialog, form);
  EXPECT_EQ(Contest()->rulesDialog, nullptr);
  EXPECT_EQ(Contest()->confirmationDialog, nullptr);

  // A good address without the rules accepted opens the rules over the form.
  Type(form, L"a@b.c");
  script->DialogButtonClicked(CKX3ContestEnterInformationDialog::kDialogId,
                              CKX3ContestEnterInformationDialog::kSendButtonId, 0);
  ASSERT_NE(Contest()->rulesDialog, nullptr);
  EXPECT_EQ(Contest()->informationDialog, form);
  EXPECT_EQ(Contest()->confirmationDialog, nullptr);

  // Declining the rules leaves the box unticked; accepting ticks it.
  DialogItem* box = form->GetItemByID(CKX3ContestEnterInformationDialog::kCheckBoxId);
  ASSERT_NE(box, nullptr);
  // Neither answer lets go of the rules dialog, so the second click still reaches it. The script
  // forgets it when DialogDetached reports it gone.
  script->DialogButtonClicked(CKX3ContestRulesDialog::kDialogId, 2, 0);
  EXPECT_FALSE(form->AreRulesAccepted());
  EXPECT_FALSE(box->GetState());
  script->DialogButtonClicked(CKX3ContestRulesDialog::kDialogId, CKX3ContestRulesDialog::kAcceptButtonId, 0);
  EXPECT_TRUE(form->AreRulesAccepted());
  EXPECT_TRUE(box->GetState());
  script->DialogDetached(CKX3ContestRulesDialog::kDialogId);
  EXPECT_EQ(Contest()->rulesDialog, nullptr);

  // The box's own click unticks it again.
  script->DialogItemSet(CKX3ContestEnterInformationDialog::kDialogId, CKX3ContestEnterInformationDialog::kCheckBoxId,
                        0, false);
  EXPECT_FALSE(form->AreRulesAccepted());
  script->DialogItemSet(CKX3ContestEnterInformationDialog::kDialogId, CKX3ContestEnterInformationDialog::kCheckBoxId,
                        0, true);

  // Sending: the form goes, the confirmation sends the typed address to the
  // contest's recipient.
  Type(form, L"  a@b.c ");
  script->DialogButtonClicked(CKX3ContestEnterInformationDialog::kDialogId,
                              CKX3ContestEnterInformationDialog::kSendButtonId, 0);
  // With a valid address and accepted rules the form is replaced by the confirmation, so the local
  // pointer to the form must not be used from here on.
  EXPECT_EQ(Contest()->informationDialog, nullptr);
  CKX3ContestConfirmationDialog* confirmation = Contest()->confirmationDialog;
  ASSERT_NE(confirmation, nullptr);
  EXPECT_EQ(confirmation->GetState(), CKX3ContestConfirmationDialog::kAttemptState);

  // Giving up closes everything and leaves the contest offered.
  const int before = script->undims;
  script->DialogButtonClicked(CKX3ContestConfirmationDialog::kDialogId,
                              CKX3ContestConfirmationDialog::kCancelButtonId, 0);
  EXPECT_EQ(Contest()->confirmationDialog, nullptr);
  EXPECT_EQ(script->undims, before + 1);
  // Cancelling must not set the flag, as a contest marked entered gets no sprite any more.
  EXPECT_FALSE(Contest()->entered);
}

TEST_F(JewelScriptContestDialogs, TheFormsCancelAndRulesButtons) {
  Running();
  CKX3ContestEnterInformationDialog* form = OpenForm();
  ASSERT_NE(form, nullptr);
  script->DialogButtonClicked(CKX3ContestEnterInformationDialog::kDialogId,
                              CKX3ContestEnterInformationDialog::kRulesButtonId, 0);
  EXPECT_NE(Contest()->rulesDialog, nullptr);
  EXPECT_EQ(Contest()->informationDialog, form) << "the form stays beneath";
  const int undims = script->undims;
  script->DialogButtonClicked(CKX3ContestEnterInformationDialog::kDialogId,
                              CKX3ContestEnterInformationDialog::kCancelButtonId, 0);
  EXPECT_EQ(Contest()->informationDialog, nullptr);
  EXPECT_EQ(Contest()->rulesDialog, nullptr) << "every dialog goes";
  // Two dialogs close but the museum is undimmed once: the count follows the return to the room,
  // not the number of dialogs.
  EXPECT_EQ(script->undims, undims + 1);
  // Buttons of a dialog no longer held do nothing.
  script->DialogButtonClicked(CKX3ContestEnterInformationDialog::kDialogId,
                              CKX3ContestEnterInformationDialog::kSendButtonId, 0);
  // A message can still name a dialog that is gone, so the script has to look for the dialog it
  // holds before acting on its buttons.
  script->DialogButtonClicked(CKX3ContestRulesDialog::kDialogId, 1, 0);
  EXPECT_EQ(Contest()->confirmationDialog, nullptr);
}

}  // namespace
