// The win celebration, the try-board-again offer and the hosted board's
// road through the board-out back to the host.
#include <regex>
#include <string>

#include "framework/core/File.h"
#include "framework/core/ImageResources.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/scene/AnimationManager.h"
#include "framework/scene/CastMemberButton.h"
#include "match3/flow/ConfigFilePlayBoardAgainDialog.h"
#include "match3/flow/PlayBoardAgainDialog.h"
#include "tests/match3/flow/JewelScriptMuseumSupport.h"
#include "tests/match3/flow/JewelScriptRoundEndSupport.h"
#include "tests/support/TestFonts.h"

namespace {

using roundendtest::RoundEndFixture;

// Fixture for the celebration tests. It replaces only the newspaper's animation file; the pictures
// are written by the one test that needs them, so the others run the celebration states without
// them.
class RoundEndCelebration : public RoundEndFixture {
 protected:
  // The newspaper's animation: shown, then its settled cue.
  void WriteFiles() override {
    // State 50 shows the paper and moves on to state 51, which raises cue 901. That is the number
    // given to NEWSPAPER_CUEPOINT, so the two must stay equal or the close button is never asked
    // for.
    WriteFile("cfg/animations/wincelebration.cfg",
              "[Defines]\nNEWSPAPER_CUEPOINT=901\n[State50]\nShow=1\nChangeState=51,100\n[State51]\nCuePoint=901\n");
  }
};

// The time is counted from the first frame of the waiting state. One click is made at its start,
// so whatever wait follows is the minimum time alone: the early click is remembered and takes
// effect when the minimum is over.
TEST_F(RoundEndCelebration, AClickEndsItOnlyAfterTheMinimumTimeAndItIsNotedOnce) {
  struct Case {
    const char* name;
    bool replay;
    unsigned minimumMs;
  };
  // A replay has a minimum one second shorter than the first showing. Both passes run on the same
  // script, so the replay flag is set anew for each.
  for (const Case& c : {Case{"First", false, 18000}, Case{"Replay", true, 17000}}) {
    SCOPED_TRACE(c.name);
    // An empty player file for each pass, so the note read below must have been written by this
    // pass.
    UsePlayer("");
    S()->SetCelebrationReplay(c.replay);
    Enter(JewelState::kCelebrate);
    EXPECT_TRUE(S()->IsCelebrationShown());
    EXPECT_EQ(PlayerInt(L"state", L"wincelebrationshowed"), 1);
    EXPECT_FALSE(S()->GetPlayerFile()->IsChanged());  // flushed
    EXPECT_EQ(S()->GetScreenKind(), 4);
    EXPECT_EQ(S()->museumInput, 0);
    ASSERT_EQ(S()->Requested(), JewelState::kCelebrationWait);
    S()->CelebrationClicked();  // not yet waiting: not counted
    Frame(10);
    S()->CelebrationClicked();  // counted
    unsigned waited = 10;
    // Steps of 100 ms starting from 10 give 18010 as the first total past 18000, and the 300 ms
    // allowed below leaves room for a few frames of state changes. The 30000 limit ends the loop
    // if the state never changes.
    while (S()->GetState() == JewelState::kCelebrationWait && waited < 30000) {
      Frame(100);
      waited += 100;
    }
    EXPECT_EQ(S()->GetState(), JewelState::kCelebrationFade);
    EXPECT_GE(waited, c.minimumMs);
    EXPECT_LE(waited, c.minimumMs + 300);
    EXPECT_TRUE(S()->IsCelebrationMinimumOver());
    S()->SetCelebrationReplay(false);
  }
  // One banner for each of the two passes.
  EXPECT_EQ(S()->bannerShows, 2);
}

// UsePlayer is not called here, so there is no player file, yet the celebration must still count
// as shown.
TEST_F(RoundEndCelebration, WithoutAClickItWaitsPastTheMinimumAndWithoutAPlayerFileWritesNothing) {
  Enter(JewelState::kCelebrate);
  EXPECT_TRUE(S()->IsCelebrationShown());
  EXPECT_EQ(S()->GetPlayerFile(), nullptr);
  // 200 frames of 100 ms make 20 seconds, past the 18000 ms minimum, so only the missing click
  // still holds the state.
  for (int i = 0; i < 200; ++i) Frame(100);
  EXPECT_EQ(S()->GetState(), JewelState::kCelebrationWait);
  Frame(10);
  // With the minimum already over, the click ends the wait within the next two frames.
  S()->CelebrationClicked();
  Frame(100);
  Frame(10);
  EXPECT_EQ(S()->GetState(), JewelState::kCelebrationFade);
}

// Walks the states by hand through Enter. Where a state fades out, its successor is read from
// GetPendingState, and where it asks directly, from Requested.
TEST_F(RoundEndCelebration, TheNewspaperComesInItsCloseButtonShowsAndTheStepsReturnToTheTitle) {
  museumtest::WriteBmp(root / "img/paper.bmp", 60, 40, 0xFAF3E0);
  museumtest::WriteBmp(root / "img/close.bmp", 30, 20, 0x1F6F78);
  WriteFile("cfg/images.cfg", "[images]\n[win_celebration]\nimg_win_newspaper=img/paper.bmp,1,1\n"
                              "img_win_newspaper_close_button=img/close.bmp,1,1\n");
  // Built before the celebration is entered, because that state makes the sprites from these
  // pictures, and kept alive to the end of the test.
  ImageResources registry(L"cfg/images.cfg", L"images", true);
  Enter(JewelState::kCelebrate);  // makes the newspaper and its button, hidden
  CastMemberImage* paper = S()->GetNewspaper();
  CastMemberButton* close = S()->GetNewspaperCloseButton();
  ASSERT_NE(paper, nullptr);
  ASSERT_NE(close, nullptr);
  EXPECT_FALSE(close->IsVisible());
  ASSERT_NE(S()->GetCelebrationCharacters(), nullptr);
  Enter(JewelState::kCelebrationFade);
  EXPECT_EQ(S()->GetPendingState(), JewelState::kCelebrationNews);
  Enter(JewelState::kCelebrationNews);
  EXPECT_EQ(S()->GetScreenKind(), 5);
  EXPECT_TRUE(paper->IsVisible()) << "the newspaper comes in";
  // The characters, photographers and flashes go: nothing of the scene
  // (priorities 20 to 40) stands over the paper any more.
  EXPECT_EQ(S()->GetCelebrationCharacters(), nullptr);
  for (CastMember* m : S()->GetMenuCast()->GetCastMembers())
    EXPECT_FALSE(m->GetPriority() >= 20 && m->GetPriority() <= 40) << "priority " << m->GetPriority();
  // Its settled cue brings the close button; the button leaves.
  for (int i = 0; i < 50 && S()->Requested() != JewelState::kShowNewspaperClose; ++i) Frame(10);
  // Fails too when the loop above used up its 50 frames of 10 ms without the cue arriving.
  EXPECT_EQ(S()->Requested(), JewelState::kShowNewspaperClose);
  Enter(JewelState::kShowNewspaperClose);
  EXPECT_TRUE(close->IsVisible());
  S()->ButtonClicked(close->GetID(), 0);
  EXPECT_FALSE(close->IsVisible());
  EXPECT_EQ(S()->Requested(), JewelState::kCelebrationLeave);
  Enter(JewelState::kCelebrationLeave);
  EXPECT_EQ(S()->GetPendingState(), JewelState::kCelebrationDone);
  // Set only now, so the last step alone is tested as a replay: it goes back to the engine's menu
  // state.
  S()->SetCelebrationReplay(true);
  Enter(JewelState::kCelebrationDone);
  EXPECT_EQ(S()->GetScreenKind(), 1);
  EXPECT_EQ(S()->museumInput, 1);
  EXPECT_EQ(S()->Requested(), JewelState::kEngineMenu);
}

// The try-again layout and the 30 texts the offer draws from.
std::string TryAgainLayout(int click) {
  // The body text here is what the dialog shows when the drawn text is empty. The click value
  // becomes playclick, and the shadow depth of 2 is read back by a test below.
  return std::string("[dialog]\ncontrols=dialogcontrols\ntext=0\nminsize=320,200\n[dialogcontrols]\n1=background\n"
                     "[background]\ntype=background\n"
                     "[bodytext]\nstr=Play it again?\npos=20,30\ndim=280,90\njustify=2\nshadowdepth=2\nfont=") +
         kxtest::kDejaVuSans + "\nfontsize=16\n[sound]\nplayclick=" + std::to_string(click) + "\n";
}

// Writes the layout and the strings the offer needs. WithTexts is a virtual hook, so a derived
// fixture can blank the texts and keep everything else.
class RoundEndTryAgain : public RoundEndFixture {
 protected:
  virtual bool WithTexts() const { return true; }
  void WriteFiles() override {
    WriteFile("cfg/dtryboardagain.cfg", TryAgainLayout(1));
    std::string strings = "[text]\n";
    // Gives lines such as "TryBoardAgain7=Text 7", or "TryBoardAgain7=" without texts. The number
    // in the value lets a test tell which entry was drawn.
    for (int i = 1; i <= 30; ++i) {
      strings += "TryBoardAgain" + std::to_string(i) + "=" + (WithTexts() ? "Text " + std::to_string(i) : "") + "\n";
    }
    WriteFile("cfg/strings.cfg", strings);
    // The copies an earlier start in this process left in its data folder.
    const std::wstring folder = File::GetWriteFolder();
    // Removing a file that does not exist is no error, so a first run passes here too. The name is
    // added straight onto the folder, which therefore has to end in a separator.
    for (const char* copy : {"cfg/strings.cfge", "cfg/strings.cfg"}) {
      std::filesystem::remove(std::string(folder.begin(), folder.end()) + copy);
    }
  }
};

class RoundEndTryAgainEmptyTexts : public RoundEndTryAgain {
 protected:
  bool WithTexts() const override { return false; }
};

// All 30 texts are empty, so the result does not depend on which one is drawn.
TEST_F(RoundEndTryAgainEmptyTexts, AnEmptyTextKeepsTheLayoutsOwn) {
  ASSERT_TRUE(S()->OfferTryBoardAgain());
  auto* dialog = dynamic_cast<PlayBoardAgainDialog*>(S()->GetTryAgainDialog());
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->GetBodyItem()->GetText(), L"Play it again?");
}

// Any of the texts may be drawn, so the test checks the pattern and the range instead of one fixed
// string: "Text 17" matches and gives 17.
TEST_F(RoundEndTryAgain, ALostBoardOffersTheDialogWithOneOfTheTexts) {
  S()->won = false;
  Enter(JewelState::kLeaveFinishedBoard);
  auto* dialog = dynamic_cast<PlayBoardAgainDialog*>(S()->GetTryAgainDialog());
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(S()->Requested(), -1);  // the answer goes on
  EXPECT_EQ(dialog->GetName(), L"PlayBoardAgainDialog");
  ASSERT_NE(dialog->GetBodyItem(), nullptr);
  const std::wstring text = dialog->GetBodyItem()->GetText();
  const std::string narrow(text.begin(), text.end());
  std::smatch m;
  ASSERT_TRUE(std::regex_match(narrow, m, std::regex("Text ([0-9]+)"))) << narrow;
  const int n = std::stoi(m[1]);
  EXPECT_GE(n, 1);
  EXPECT_LE(n, 30);
  EXPECT_EQ(dialog->GetSettings()->bodyShadowDepth, 2);
  // A second offer replaces the first dialog and keeps the settings.
  ConfigFilePlayBoardAgainDialog* settings = dialog->GetSettings();
  // The first dialog is not touched after this call, as the new one takes its place; only the
  // settings pointer is compared.
  ASSERT_TRUE(S()->OfferTryBoardAgain());
  EXPECT_NE(S()->GetTryAgainDialog(), nullptr);
  EXPECT_EQ(dynamic_cast<PlayBoardAgainDialog*>(S()->GetTryAgainDialog())->GetSettings(), settings);
}

// Notes the names of the sounds asked for instead of playing them, so a test can count the clicks.
class ClickNotingDialog : public PlayBoardAgainDialog {
 public:
  using PlayBoardAgainDialog::PlayBoardAgainDialog;
  void PlayNamedSound(const std::wstring& name) override { sounds.push_back(name); }
  std::vector<std::wstring> sounds;
};

// The layout is rewritten and read again for each value, so the flag is followed from the file
// through the settings to the key press.
TEST_F(RoundEndTryAgain, AKeyClicksOnlyWhenTheLayoutAsksForIt) {
  for (int click : {1, 0}) {
    SCOPED_TRACE(click);
    WriteFile("cfg/dtryboardagain.cfg", TryAgainLayout(click));
    ConfigFilePlayBoardAgainDialog settings(L"cfg/dtryboardagain.cfg", nullptr, false);
    EXPECT_EQ(settings.playClick, click == 1);
    auto* dialog = new ClickNotingDialog(&settings, S()->GetCast(), 103, nullptr);
    dialog->Init(&settings, L"dialog");
    dialog->KeyDown(SDLK_a, KMOD_NONE, 'a', true);
    EXPECT_EQ(dialog->sounds.size(), click == 1 ? 1u : 0u);
    if (click == 1) {
      EXPECT_EQ(dialog->sounds[0], L"AU_SELECT");
    }
    // The test owns this dialog. It is deleted before the settings it was built with go out of
    // scope at the end of the pass.
    delete dialog;
  }
}

// No fixture writes this file, so the values checked are the ones the settings start with, among
// them a fully opaque body colour.
TEST_F(RoundEndTryAgain, TheLayoutsDefaultsStandWhenTheFileIsMissing) {
  ConfigFilePlayBoardAgainDialog settings(L"cfg/none.cfg", nullptr, false);
  EXPECT_FALSE(settings.playClick);
  EXPECT_EQ(settings.bodyPos.x, 0);
  EXPECT_EQ(settings.bodyColour.a, 255);
  EXPECT_EQ(settings.GetName(), L"ConfigFilePlayBoardAgainDialog");
}

// The event list is shared between tests and is emptied first, so the single event counted below
// comes from this call.
TEST_F(RoundEndCelebration, TheBoardsCompletionShowsItsBigTextAndTellsTheHost) {
  hostedjewel::Events().clear();
  S()->AnnounceBoardComplete();
  EXPECT_EQ(S()->bigTexts, std::vector<int>{8});
  ASSERT_EQ(hostedjewel::Events().size(), 1u);
  EXPECT_EQ(hostedjewel::Events()[0].event, kHostEventBoardComplete);
  EXPECT_EQ(hostedjewel::Events()[0].a, 1);
  EXPECT_EQ(hostedjewel::Events()[0].b, 2);
}

class HostedRoundEnd : public hostedjewel::HostedJewelFixture {};

// Unlike the tests above, this one lets the script run by itself, so the states follow one another
// through their own requests and delays.
TEST_F(HostedRoundEnd, AHostedBoardTakesTheBoardOutAndReturnsThroughTheMapRoomToTheHost) {
  ASSERT_NO_FATAL_FAILURE(StartAndWait());
  PushUser(kHostUserPlayBoard, 1, 1);
  ASSERT_TRUE(RunUntil(JewelState::kPlayerState, 5));  // 118 leads on to the set-up
  // A won board goes straight to the board-out, while a lost one would stop at the try-again
  // offer.
  Script()->SetBoardWon(true);
  // Drops the events of the start and the set-up, so the counts at the end cover only the way out.
  hostedjewel::Events().clear();
  Script()->ChangeState(JewelState::kRoundEnded);
  // Each wait goes on from where the last one stopped, so the order is checked as well. The list
  // leaves out the short steps that delete the sprites and fade the music.
  for (int state : {JewelState::kBoardOutStart, JewelState::kBoardOut, JewelState::kEndGoldShimmer,
                    JewelState::kDeleteBoard, JewelState::kBoardOutEnd, JewelState::kMapRoom}) {
    SCOPED_TRACE(state);
    ASSERT_TRUE(RunUntil(state, 200));
  }
  ASSERT_TRUE(RunUntil(JewelState::kWaitForHost, 20));
  // Exactly one of each: the host must hear of the outcome and of the board's end once, not once
  // per state passed.
  EXPECT_EQ(Count(kHostEventFirstOutcome), 1);
  EXPECT_EQ(Count(kHostEventBoardGone), 1);
}

}  // namespace
