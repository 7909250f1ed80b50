// The journal's pages: the entries and their illustration numbering, short
// ids, the back and forward turns with the title spread and a blank right
// page, and the spread laid out when the turn's animation ends.
#include <gtest/gtest.h>

#include "adventure/content/MyButton.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/ResAnim.h"
#include "scene/SceneEvents.h"
#include "tests/adventure/support/AdventureFixture.h"
#include "tests/adventure/support/SoundRecorder.h"

namespace {

using adventuretest::AdventureTest;

// The adjacent literals join into one string of child elements, which Load wraps in a
// journalScreen element. The three buttons share one priority above the page turn's, so they would
// be drawn over it if they were not hidden during a turn.
constexpr const char* kPagesScreen =
    "<journalFont font='journalFont'/>"
    "<journalLeftPageNumPos pos='210,520'/><journalRightPageNumPos pos='690,520'/>"
    "<background image='journal_bg' priority='1000' position='0,0'/>"
    "<backgroundTitle image='journal_title' priority='1001' position='0,0'/>"
    "<pageTurn image='journal_turn' priority='2000' position='0,0'/>"
    "<nextButton image='journal_next' priority='2100' clickID='3001' position='700,540'/>"
    "<prevButton image='journal_prev' priority='2100' clickID='3002' position='40,540'/>"
    "<closeButton image='journal_close' priority='2100' clickID='3003' position='740,20'/>"
    "<journalImage leftPos='120,140' rightPos='520,140'/>"
    "<journalOverlayImage leftPos='120,140' rightPos='520,140'/>";

// Both points repeat the leftPos and rightPos given in kPagesScreen and must change together with
// them.
const ts::Point kLeftPicture(120, 140);
const ts::Point kRightPicture(520, 140);
// With more than one cel, a picture resting on its last cel can be told from one that never
// played.
constexpr int kIllustrationCels = 3;

// An empty string stands for a null actor or one without an animation, so a missing picture fails
// a comparison instead of crashing the test.
std::wstring PageAnimOf(const Actor* actor) {
    return actor && actor->GetAnim() ? actor->GetAnim()->GetId() : std::wstring();
}

class JournalPagesTest : public AdventureTest {
protected:
    void SetUp() override {
        // The base set-up runs first, because the images and the script used below depend on it.
        AdventureTest::SetUp();
        for (const char* id : {"journal_bg", "journal_title", "journal_turn", "journal_next", "journal_prev",
                               "journal_close", "journalIllustrationBlank", "journal_entry_lastframe_bg",
                               "journalIllustrationOverlay", "journalIllustrationOverlayRight",
                               "journal_entry_1_lastframe", "journal_entry_2_lastframe", "journal_entry_3_lastframe"})
            DefineImage(id);
        for (const char* id : {"journalIllustration1", "journalIllustration2", "journalIllustration3"})
            DefineImage(id, kIllustrationCels);
        // This is the prefix of the page numbers; the digits are added after it, as in "Page 1".
        script->guiString2 = L"Page ";
    }
    // The journal screen and the entries of the data element.
    void Load(const std::string& entries) {
        // Screen and entries go into one script file, which must be written before either load
        // reads it.
        WriteScript("xml/scripts/journalScript.xml", "<root><journalScreen>" + std::string(kPagesScreen) +
                                                         "</journalScreen><journalData>" + entries +
                                                         "</journalData></root>");
        script->LoadJournalScreen();
        script->LoadJournalData();
    }
    // Levels 1 to 3, two pages each; level 1 and 3's first pages and level
    // 2's first are illustrated (1, 2, 3).  Indices: 2 E1_1, 3 E1_2, 4 E2_1,
    // 5 E2_2, 6 E3_1, 7 E3_2.
    void LoadThreeLevels() {
        Load("<entry id='E1_1' text='one-1' position='10,20'/><entry id='E1_2' text='one-2' position='30,40'/>"
             "<entry id='E2_1' text='two-1' position='50,60'/><entry id='E2_2' text='two-2' position='70,80'/>"
             "<entry id='E3_1' text='three-1'/><entry id='E3_2' text='three-2'/>");
    }
    // Frames past the 600 ms turn.
    void FinishTurn() {
        // Eight steps of 100 ms make 800 ms. Small steps let the turn run and end over several
        // frames, as it does in play.
        for (int i = 0; i < 8; ++i) {
            gFakeNow += 100;
            root->Update();
        }
    }
    void CheckNumbering(const std::string& entries, const std::vector<std::wstring>& ids,
                        const std::vector<std::wstring>& illustrations, const std::vector<std::wstring>& lastFrames) {
        Load(entries);
        // Two title entries, E0_1 and E0_2, stand before those of the data, so a data entry i is
        // found at index i + 2. The check is fatal because the lookups below would otherwise run
        // past the list.
        ASSERT_EQ(script->journalEntries.size(), ids.size() + 2);
        EXPECT_EQ(entry(0).id, L"E0_1");
        EXPECT_EQ(entry(0).lastFrameImage, L"");
        EXPECT_EQ(entry(1).id, L"E0_2");
        EXPECT_EQ(entry(1).lastFrameImage, L"journal_entry_lastframe_bg");
        for (size_t i = 0; i < ids.size(); ++i) {
            EXPECT_EQ(entry(i + 2).id, ids[i]);
            EXPECT_EQ(entry(i + 2).illustration, illustrations[i]) << i;
            EXPECT_EQ(entry(i + 2).lastFrameImage, lastFrames[i]) << i;
        }
    }
    MinGameScript::JournalScreen& j() { return script->journal; }
    // The checked at() makes a wrong index throw, which fails the test instead of reading beyond
    // the list.
    const JournalEntryRecord& entry(size_t i) { return *script->journalEntries.at(i); }

    adventuretest::SoundRecorder sounds;
};

// The script's documents are cached for the run: one data set per test.
TEST_F(JournalPagesTest, Level2sEntries1And2And10GetIllustrations1NoneAnd2) {
    // Pictures are numbered by counting illustrated entries, not by page: E2_1 takes number 1,
    // E2_2 none, and E2_10 number 2. An entry without a picture carries the last frame of the
    // latest one before it.
    CheckNumbering("<entry id='E2_1' text='a'/><entry id='E2_2' text='b'/><entry id='E2_10' text='c'/>",
                   {L"E2_1", L"E2_2", L"E2_10"}, {L"journalIllustration1", L"", L"journalIllustration2"},
                   {L"journal_entry_1_lastframe", L"journal_entry_1_lastframe", L"journal_entry_2_lastframe"});
}

TEST_F(JournalPagesTest, ATextlessEntryIsNoPageButStillCounts) {
    // E2_1 has no text attribute and makes no page, yet it uses up picture number 1. So E2_2
    // carries that picture's last frame, and E12_1 gets number 2.
    CheckNumbering("<entry id='E2_1'/><entry id='E2_2' text='b'/><entry id='E12_1' text='c'/>", {L"E2_2", L"E12_1"},
                   {L"", L"journalIllustration2"}, {L"journal_entry_1_lastframe", L"journal_entry_2_lastframe"});
}

TEST_F(JournalPagesTest, NoLastFrameBeforeTheFirstIllustration) {
    // E1_2 has no picture and nothing comes before it, so its last frame stays empty. An entry
    // without an id is still a page, with an empty id.
    CheckNumbering("<entry id='E1_2' text='a'/><entry text='no id'/>", {L"E1_2", L""}, {L"", L""}, {L"", L""});
}

TEST_F(JournalPagesTest, TextAndPositionAreRead) {
    Load("<entry id='E1_1' text='hello' position='12,34'/><entry id='E1_2' text=''/>");
    ASSERT_EQ(script->journalEntries.size(), 4u);
    EXPECT_EQ(entry(2).text, L"hello");
    EXPECT_EQ(entry(2).position, ts::Point(12, 34));
    // An empty text is still a text: the page exists.
    EXPECT_EQ(entry(3).id, L"E1_2");
    // A missing position reads as (0, 0).
    EXPECT_EQ(entry(3).position, ts::Point(0, 0));
}

TEST_F(JournalPagesTest, ShortIdsHaveNoIllustrationAndBelongToNoLevel) {
    Load("<entry id='E1_1' text='a'/><entry id='E' text='b'/><entry id='E1' text='c'/>"
         "<entry id='E1_' text='d'/><entry id='E12_' text='e'/><entry id='E12_1' text='f'/>"
         "<entry id='Ex_1' text='g'/>");
    ASSERT_EQ(script->journalEntries.size(), 9u);
    // Index 0 and 1 are the title entries of level 0, and 2 is E1_1. Entries 3 to 6 are the
    // incomplete ids, each -1; 7 is E12_1 with its two-digit level read whole, and 8 is Ex_1,
    // whose level is not a number.
    const int levels[] = {0, 0, 1, -1, -1, -1, -1, 12, -1};
    for (size_t i = 0; i < 9; ++i) EXPECT_EQ(script->JournalEntryLevel(int(i)), levels[i]) << i;
    for (size_t i = 3; i <= 6; ++i) {
        EXPECT_EQ(entry(i).illustration, L"") << i;
        // The previous illustration's last frame is kept.
        EXPECT_EQ(entry(i).lastFrameImage, L"journal_entry_1_lastframe") << i;
    }
    // The number is 2, not more: the incomplete ids between took no picture number.
    EXPECT_EQ(entry(7).illustration, L"journalIllustration2");
    // An index on either side of the list gives -1, the same answer as an id without a level.
    EXPECT_EQ(script->JournalEntryLevel(-1), -1);
    EXPECT_EQ(script->JournalEntryLevel(9), -1);
    // A short id of a low level is not a page of a level above: the first
    // unreached page at level 1 is "E12_1".
    script->currentLevel = 1;
    EXPECT_EQ(script->FirstUnreachedJournalEntry(), 7);
}

TEST_F(JournalPagesTest, AForwardTurnShowsTheOldLeftAndTheNewRightPage) {
    LoadThreeLevels();
    script->currentLevel = 3;
    // journalPage is the index of the right page, so 3 means entries 2 and 3 are open. A turn
    // moves it by 2, to entries 4 and 5.
    script->journalPage = 3;
    // A value other than the expected one shows that the turn itself sets the timer back to -100.
    script->journalTurnTimer = 500;
    script->TurnJournalPageForward();

    EXPECT_EQ(script->journalPage, 5);
    EXPECT_EQ(script->journalTurnTimer, -100);
    ASSERT_EQ(sounds.events().size(), 1u);
    EXPECT_EQ(sounds.events()[0].name, "Paper_Shuffle");
    EXPECT_TRUE(script->journalRightPageShown);
    // The buttons are hidden, disabled and transparent for the length of the turn, so no second
    // turn can be started with them.
    for (MyButton* button : {j().prevButton, j().nextButton}) {
        EXPECT_FALSE(button->Item::IsVisible());
        EXPECT_FALSE(button->IsEnabled());
        EXPECT_EQ(button->GetAlpha(), 0);
    }
    EXPECT_TRUE(j().pageTurn->Item::IsVisible());
    // The upper layer holds the spread at rest. It is blanked with a space and made transparent,
    // while the lower layer carries what is seen beside the turning page.
    for (TextBlock* text : {j().upperTexts[0], j().upperTexts[1], j().upperNumbers[0], j().upperNumbers[1]}) {
        EXPECT_EQ(text->GetText(), L" ");
        EXPECT_EQ(text->GetAlpha(), 0);
    }
    // Left: the old left page (entry 2, level 1: its last frame); right: the
    // new right page (entry 5, no illustration).
    EXPECT_EQ(j().lowerTexts[0]->GetText(), L"one-1");
    EXPECT_EQ(j().lowerTexts[0]->GetPosition(), ts::Point(10, 20));
    // A page number is the entry's index less one: entry 2 is "Page 1" and entry 5 is "Page 4".
    EXPECT_EQ(j().lowerNumbers[0]->GetText(), L"Page 1");
    EXPECT_EQ(j().lowerTexts[1]->GetText(), L"two-2");
    EXPECT_EQ(j().lowerTexts[1]->GetPosition(), ts::Point(70, 80));
    EXPECT_EQ(j().lowerNumbers[1]->GetText(), L"Page 4");
    for (TextBlock* text : {j().lowerTexts[0], j().lowerTexts[1], j().lowerNumbers[0], j().lowerNumbers[1]})
        EXPECT_EQ(text->GetAlpha(), 255);
    // Level 1 lies below the current level 3, so the page shows the still last frame and not the
    // animation.
    EXPECT_EQ(PageAnimOf(j().lowerIllustrations[0]), L"journal_entry_1_lastframe");
    EXPECT_EQ(j().lowerIllustrations[0]->GetPosition(), kLeftPicture);
    EXPECT_EQ(PageAnimOf(j().lowerOverlays[0]), L"journalIllustrationOverlay");
    EXPECT_EQ(PageAnimOf(j().lowerIllustrations[1]), L"journalIllustrationBlank");
    EXPECT_EQ(PageAnimOf(j().illustration), L"journalIllustrationBlank");
    EXPECT_EQ(PageAnimOf(j().overlay), L"journalIllustrationBlank");
}

// The release on a button posts its click, which the root dispatches after
// the frame's update: a click made as the journal turns on by itself comes
// when that turn has begun and its buttons are away.  It turns nothing; once
// the spread is laid out the buttons turn again.
TEST_F(JournalPagesTest, APageClickMadeAsTheJournalTurnsByItselfTurnsNoSecondSpread) {
    LoadThreeLevels();
    script->currentLevel = 3;
    script->MakeStateCurrent(State::kJournal);
    script->journalPage = 1;
    // The title spread is page 1, made of the two title entries.
    script->ShowJournalTitleSpread();
    ASSERT_TRUE(j().nextButton->IsEnabled());
    // With 50 ms left on the timer, the 100 ms frame below runs it out, and the journal turns by
    // itself in that update.
    script->journalTurnTimer = 50;
    // Setting the last frame to the present makes the next frame measure just the 100 ms added
    // below.
    script->lastFrameTime = gFakeNow;

    gFakeNow += 100;
    root->PostEvent(kEventClick, ClickId::kJournalPageForward, 0, 0);
    root->Update();
    // The page went from 1 to 3 by the journal's own turn. Had the waiting click counted as well,
    // it would stand at 5.
    EXPECT_EQ(script->journalPage, 3);
    FinishTurn();
    EXPECT_EQ(script->journalPage, 3);

    ASSERT_TRUE(j().nextButton->IsEnabled());
    root->PostEvent(kEventClick, ClickId::kJournalPageForward, 0, 0);
    // This click finds the spread laid out and the buttons enabled, so it turns from 3 to 5.
    gFakeNow += 100;
    root->Update();
    EXPECT_EQ(script->journalPage, 5);
    // A back click during that turn is as late.
    root->PostEvent(kEventClick, ClickId::kJournalPageBack, 0, 0);
    gFakeNow += 100;
    root->Update();
    EXPECT_EQ(script->journalPage, 5);
    // The same back click that was dropped during the turn works once the turn has ended.
    FinishTurn();
    root->PostEvent(kEventClick, ClickId::kJournalPageBack, 0, 0);
    gFakeNow += 100;
    root->Update();
    EXPECT_EQ(script->journalPage, 3);
}

TEST_F(JournalPagesTest, TheEndOfAForwardTurnLaysOutTheSpreadAndPlaysTheCurrentLevelsPicture) {
    LoadThreeLevels();
    // Level 2 is current, so of the spread 4 and 5 the left page owns picture 2, and entry 6 of
    // level 3 is out of reach.
    script->currentLevel = 2;
    script->journalPage = 3;
    script->TurnJournalPageForward();
    // Entry 5 is the last page reached (6 is level 3): not drawn while turning.
    EXPECT_FALSE(script->journalRightPageShown);
    EXPECT_EQ(j().lowerTexts[1]->GetText(), L" ");
    // Only the text of the undrawn page is held back; its number is already written.
    EXPECT_EQ(j().lowerNumbers[1]->GetText(), L"Page 4");
    FinishTurn();

    EXPECT_FALSE(script->journalRightPageBlank);
    // When the turn ends, the spread moves to the upper layer: its texts are filled and opaque,
    // and the lower numbers go transparent.
    EXPECT_EQ(j().upperTexts[0]->GetText(), L"two-1");
    EXPECT_EQ(j().upperTexts[0]->GetPosition(), ts::Point(50, 60));
    EXPECT_EQ(j().upperTexts[1]->GetText(), L"two-2");
    EXPECT_EQ(j().upperNumbers[0]->GetText(), L"Page 3");
    EXPECT_EQ(j().upperNumbers[1]->GetText(), L"Page 4");
    EXPECT_TRUE(j().upperNumbers[1]->IsVisible());
    EXPECT_EQ(j().upperTexts[1]->GetAlpha(), 255);
    EXPECT_EQ(j().lowerNumbers[0]->GetAlpha(), 0);
    // The left page of the current level: its animation, played once.
    EXPECT_EQ(PageAnimOf(j().illustration), L"journalIllustration2");
    EXPECT_EQ(j().illustration->GetPosition(), kLeftPicture);
    EXPECT_EQ(PageAnimOf(j().overlay), L"journalIllustrationOverlay");
    // The animation of the current level's picture is entered in sceneResources. The still frame
    // of an earlier level adds nothing there, as the next test checks.
    ASSERT_FALSE(script->sceneResources.empty());
    EXPECT_EQ(script->sceneResources.back(), L"journalIllustration2");
    FinishTurn();  // the picture's one play has ended
    // With 3 cels the last index is 2, and the picture stays on it after its single play.
    EXPECT_EQ(j().illustration->GetCel(), kIllustrationCels - 1);
    EXPECT_EQ(PageAnimOf(j().lowerIllustrations[0]), L"journalIllustrationBlank");
    // The last page reached: no next spread.
    EXPECT_TRUE(j().prevButton->IsEnabled());
    // At the end of the reachable pages the next button stays in view but cannot be pressed.
    EXPECT_TRUE(j().nextButton->Item::IsVisible());
    EXPECT_FALSE(j().nextButton->IsEnabled());
    EXPECT_EQ(j().prevButton->GetAlpha(), 255);
}

TEST_F(JournalPagesTest, APictureOfAnEarlierLevelShowsItsLastFrameAtItsLastCel) {
    LoadThreeLevels();
    script->currentLevel = 3;
    script->journalPage = 1;
    // The turn leads from the title to entries 2 and 3, both of level 1 while level 3 is current.
    // That leads to the still frame, and the title's background gives way to the page background.
    script->TurnJournalPageForward();
    FinishTurn();
    EXPECT_EQ(script->journalPage, 3);
    EXPECT_FALSE(j().titleBackground->Item::IsVisible());
    EXPECT_TRUE(j().background->Item::IsVisible());
    EXPECT_EQ(PageAnimOf(j().illustration), L"journal_entry_1_lastframe");
    EXPECT_TRUE(script->sceneResources.empty());
    EXPECT_TRUE(j().nextButton->IsEnabled());
}

TEST_F(JournalPagesTest, ARightPageBeyondTheLevelsReachedIsBlank) {
    Load("<entry id='E1_1' text='one-1'/><entry id='E1_2' text='one-2'/><entry id='E2_1' text='two-1'/>"
         "<entry id='E3_1' text='three-1'/>");
    // 2 E1_1, 3 E1_2, 4 E2_1, 5 E3_1: page 5 is of level 3.
    script->currentLevel = 2;
    script->journalPage = 3;
    script->TurnJournalPageForward();
    EXPECT_FALSE(script->journalRightPageShown);
    FinishTurn();
    // The flag marks a right page that exists but belongs to a level above the current one. Its
    // text is a single space, and the next button is off because nothing further is reachable.
    EXPECT_TRUE(script->journalRightPageBlank);
    EXPECT_EQ(j().upperTexts[0]->GetText(), L"two-1");
    EXPECT_EQ(j().upperTexts[1]->GetText(), L" ");
    EXPECT_FALSE(j().nextButton->IsEnabled());
    // With the right page blank the spread shows no picture at all, not even that of entry 4 on
    // the left.
    EXPECT_EQ(PageAnimOf(j().illustration), L"journalIllustrationBlank");
    EXPECT_EQ(PageAnimOf(j().overlay), L"journalIllustrationBlank");
}

TEST_F(JournalPagesTest, AtTheLastLevelTheEndOfTheListEndsTheBook) {
    LoadThreeLevels();
    script->currentLevel = 3;
    // The turn goes from 5 to 7, the last index of an eight-entry list, so the limit here is the
    // end of the list and not a level.
    script->journalPage = 5;
    script->TurnJournalPageForward();
    // Entry 7 is the last entry: not drawn while turning, no next spread.
    EXPECT_FALSE(script->journalRightPageShown);
    FinishTurn();
    // An undrawn page and a blank page are separate things: entry 7 is held back only while the
    // page turns, and its text appears when the spread is laid out.
    EXPECT_FALSE(script->journalRightPageBlank);
    EXPECT_EQ(j().upperTexts[1]->GetText(), L"three-2");
    EXPECT_FALSE(j().nextButton->IsEnabled());
}

TEST_F(JournalPagesTest, ABackTurnToTheFirstSpreadShowsTheTitle) {
    LoadThreeLevels();
    script->currentLevel = 1;
    script->journalPage = 3;
    script->TurnJournalPageBack();
    EXPECT_EQ(script->journalPage, 1);
    // The background changes to the title at the start of the back turn, before the animation has
    // ended.
    EXPECT_TRUE(j().titleBackground->Item::IsVisible());
    EXPECT_FALSE(j().background->Item::IsVisible());
    // The left title page has no number. Its label stays visible and holds a space, so only the
    // text tells the difference.
    EXPECT_EQ(j().lowerNumbers[0]->GetText(), L" ");
    EXPECT_TRUE(j().lowerNumbers[0]->Item::IsVisible());
    // The old right page (entry 3, level 1) turns with it.
    EXPECT_TRUE(script->journalRightPageShown);
    EXPECT_EQ(j().lowerTexts[1]->GetText(), L"one-2");
    EXPECT_EQ(j().lowerNumbers[1]->GetText(), L"Page 2");
    FinishTurn();
    // The title spread: only the next button.
    EXPECT_TRUE(j().titleBackground->Item::IsVisible());
    EXPECT_TRUE(j().nextButton->Item::IsVisible());
    EXPECT_FALSE(j().prevButton->Item::IsVisible());
    // The title spread takes its picture from entry 1, whose last frame image is
    // journal_entry_lastframe_bg.
    EXPECT_EQ(PageAnimOf(j().illustration), L"journal_entry_lastframe_bg");
}

TEST_F(JournalPagesTest, ABackTurnDrawsTheOldRightPageOnlyWhenItsLevelIsReached) {
    LoadThreeLevels();
    const struct {
        int level;
        // The old right page is entry 7 of level 3, so it is drawn at level 3 and withheld at
        // level 2.
        bool drawn;
    } cases[] = {{3, true}, {2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        script->currentLevel = c.level;
        script->journalPage = 7;
        // Leftover text makes sure that the blank is really written; without it an untouched label
        // could pass for a cleared one.
        j().lowerTexts[1]->SetText(L"stale");
        script->TurnJournalPageBack();
        // Left during the turn: entry 4; right: the old right page 7 (level 3).
        EXPECT_EQ(script->journalPage, 5);
        EXPECT_EQ(j().lowerTexts[0]->GetText(), L"two-1");
        // Entry 4 belongs to level 2. When that is the current level its own animation is used; at
        // level 3 it counts as past and shows the last frame.
        EXPECT_EQ(PageAnimOf(j().lowerIllustrations[0]), c.level == 2 ? L"journalIllustration2" : L"journal_entry_2_lastframe");
        EXPECT_EQ(script->journalRightPageShown, c.drawn);
        EXPECT_EQ(j().lowerTexts[1]->GetText(), c.drawn ? L"three-2" : L" ");
        FinishTurn();
        EXPECT_EQ(j().upperTexts[0]->GetText(), L"two-1");
        EXPECT_EQ(j().upperTexts[1]->GetText(), L"two-2");
        EXPECT_EQ(PageAnimOf(j().lowerIllustrations[0]), L"journalIllustrationBlank");
        // After the turn the spread is 4 and 5, and the next one begins at entry 6 of level 3.
        // Only the case with level 3 current can go on to it.
        EXPECT_EQ(j().nextButton->IsEnabled(), c.level == 3);
    }
}

TEST_F(JournalPagesTest, TheRightPagesPictureShowsWhenTheLeftHasNone) {
    // 2 E1_2 (no picture), 3 E1_1 (picture 1).
    Load("<entry id='E1_2' text='one-2'/><entry id='E1_1' text='one-1'/><entry id='E2_1' text='two-1'/>");
    script->currentLevel = 1;
    // One forward turn from the title opens entries 2 and 3, putting the entry without a picture
    // on the left and the illustrated one on the right.
    script->journalPage = 1;
    script->TurnJournalPageForward();
    FinishTurn();
    ASSERT_EQ(script->journalPage, 3);
    EXPECT_EQ(PageAnimOf(j().illustration), L"journalIllustration1");
    // There is one picture and one overlay for the whole spread. When the right page supplies the
    // picture, both move to the right-hand position and the overlay changes to its right-hand
    // image.
    EXPECT_EQ(j().illustration->GetPosition(), kRightPicture);
    EXPECT_EQ(PageAnimOf(j().overlay), L"journalIllustrationOverlayRight");
    EXPECT_EQ(j().overlay->GetPosition(), kRightPicture);
}

}  // namespace
