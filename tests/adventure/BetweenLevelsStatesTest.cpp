// Entering the screens between levels: the journal's opening spread (the
// level's first entry, two-digit levels, the next level's first page, the
// last page), the score tally's bonuses, totals, first step and awards, the
// shop's icons, and what follows the tally and the shop: the next level or
// the end of the game (high score, the save deleted, the closing movie).
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "adventure/content/MyButton.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/Cycler.h"
#include "scene/Modifier.h"
#include "scene/ResAnim.h"
#include "scene/TextBlock.h"
#include "tests/adventure/support/StateEntrySupport.h"
#include "tests/adventure/support/AdventureFixture.h"

namespace {

// Shared fixture for the journal, tally, shop and end-of-game tests. A test sets fields on script,
// calls Enter to run a state's entry code at once, then reads the results back from script, from
// the scene items, or through Delayed from the state queued to follow. Tests that loop over cases
// put state 0 back at the end of a case, so the next Enter starts from the same place.
class BetweenLevelsStatesTest : public adventuretest::AdventureTest {
protected:
    void SetUp() override {
        // The base set-up has to run first: SavedGames() builds its path from the base fixture's
        // data folder.
        AdventureTest::SetUp();
        // std::ofstream does not create folders, so without this a save written by a test would
        // silently fail to appear.
        std::filesystem::create_directories(SavedGames());
    }
    void Enter(int state) { adventuretest::EnterStateNow(*script, state); }
    // Returns the state queued to follow the current one. Pass a pointer to receive its delay as
    // well, or nothing when the delay does not matter.
    int Delayed(int* delay = nullptr) const { return adventuretest::DelayedState(*script, delay); }
    // Journal entries by id (after the two fixed ones), each with a text.
    void SetEntries(std::initializer_list<const wchar_t*> ids) {
        // The list is rebuilt from scratch, so entries loaded by a fixture's SetUp are gone after
        // this call. The first id passed in always lands at index 2, and the tests' expected pages
        // and indices count from there.
        script->journalEntries.clear();
        for (const wchar_t* id : {L"E0_1", L"E0_2"}) {
            auto entry = std::make_unique<JournalEntryRecord>();
            entry->id = id;
            script->journalEntries.push_back(std::move(entry));
        }
        for (const wchar_t* id : ids) {
            auto entry = std::make_unique<JournalEntryRecord>();
            entry->id = id;
            entry->text = std::wstring(L"text ") + id;
            script->journalEntries.push_back(std::move(entry));
        }
    }
    // The entries are default ones: these tests need just the number of levels, which decides
    // whether another level follows currentLevel.
    void SetLevelCount(int n) {
        script->levels.clear();
        for (int i = 0; i < n; ++i) script->levels.push_back(std::make_unique<LevelEntry>());
    }
    std::filesystem::path SavedGames() const { return dataFolder() / "user" / "Saved Games"; }
    static int CountCyclers(const Item* item) {
        int n = 0;
        // A failed dynamic_cast gives null, so the comparison adds 1 for a Cycler and 0 for
        // another kind of modifier.
        for (Modifier* m : item->GetModifiers()) n += dynamic_cast<Cycler*>(m) != nullptr;
        return n;
    }
};

// The expected page is the right-hand, odd index of the spread holding the level's first entry. An
// entry at 4 gives 5 and an entry at 5 also gives 5, while a level without entries falls back to
// 1, the spread of the two fixed entries.
TEST_F(BetweenLevelsStatesTest, TheJournalOpensAtTheSpreadOfTheLevelsFirstEntry) {
    struct Case {
        std::vector<const wchar_t*> ids;  // from index 2
        int level;
        int page;
    } const cases[] = {
        {{L"E1_1", L"E1_2", L"E2_1", L"E2_2"}, 2, 5},            // first entry at 4: spread 4, 5
        {{L"E1_1", L"E1_2", L"E1_3", L"E2_1", L"E2_2"}, 2, 5},   // at 5: the same spread
        {{L"E1_1", L"E1_2"}, 1, 3},                              // at 2
        {{L"E1_1", L"E11_1", L"E12_1", L"E12_2"}, 12, 5},        // two digits
        {{L"E12_1", L"E1_1"}, 1, 3},                             // one digit: character 1 decides
        {{L"E1_1", L"E1_2"}, 3, 1},                              // no entry: the front spread
        {{}, 1, 1},
    };
    for (const Case& c : cases) {
        script->journalEntries.clear();
        // An empty call leaves just the two fixed entries. The case's own ids are appended by hand
        // below, because SetEntries takes an initializer_list and cannot be given a vector.
        SetEntries({});
        for (const wchar_t* id : c.ids) {
            auto entry = std::make_unique<JournalEntryRecord>();
            entry->id = id;
            script->journalEntries.push_back(std::move(entry));
        }
        script->currentLevel = c.level;
        EXPECT_EQ(script->JournalOpeningPage(), c.page) << c.level;
    }
}

// The search is for currentLevel + 1, and the result is an index into the whole list, fixed
// entries included: E8_1 is at 2, so level 8 finds E9_1 at 3, and level 9 finds E10_1 at 5.
TEST_F(BetweenLevelsStatesTest, TheNextLevelsFirstEntryIsFoundByItsLevelNumber) {
    SetEntries({L"E8_1", L"E9_1", L"E9_2", L"E10_1", L"E19_1", L"E20_1"});
    // Level 20 has no level 21 entry and gives -1. Level 0 looks for level 1, and must also give
    // -1: E10_1 and E19_1 begin with the same digit but belong to levels 10 and 19.
    struct Case {
        int level, index;
    } const cases[] = {{8, 3}, {9, 5}, {19, 7}, {20, -1}, {0, -1}};
    for (const Case& c : cases) {
        script->currentLevel = c.level;
        EXPECT_EQ(script->FirstJournalEntryOfNextLevel(), c.index) << c.level;
    }
}

// Adds a small journal to the base fixture: images, a layout script and five entries over two
// levels. Tests either use these loaded entries or replace them with SetEntries, which keeps the
// screen layout but drops the loaded texts, positions and pictures.
class JournalOpeningTest : public BetweenLevelsStatesTest {
protected:
    void SetUp() override {
        BetweenLevelsStatesTest::SetUp();
        // The images are defined before the script is loaded, since the script and the journal's
        // pictures refer to them by id.
        for (const char* id : {"journal_bg", "journal_title", "journal_turn", "journal_next", "journal_prev",
                               "journal_close", "journalIllustrationBlank", "journal_entry_lastframe_bg",
                               "journalIllustrationOverlay", "journalIllustrationOverlayRight",
                               "journal_entry_1_lastframe", "journal_entry_2_lastframe"})
            DefineImage(id);
        // Several cels are needed here, so that a level's own picture has something to animate.
        DefineImage("journalIllustration1", 3);
        DefineImage("journalIllustration2", 3);
        // The positions of the pictures, overlays and entry texts differ from one another, so an
        // assertion on a position shows which attribute was used. Entries without a position check
        // that the attribute may be left out.
        WriteScript("xml/scripts/journalScript.xml",
                    "<root><journalScreen><journalFont font='journalFont'/>"
                    "<background image='journal_bg' priority='1000' position='0,0'/>"
                    "<backgroundTitle image='journal_title' priority='1001' position='0,0'/>"
                    "<pageTurn image='journal_turn' priority='2000' position='0,0'/>"
                    "<nextButton image='journal_next' priority='2100' clickID='2014' position='700,540'/>"
                    "<prevButton image='journal_prev' priority='2100' clickID='2013' position='40,540'/>"
                    "<closeButton image='journal_close' priority='2100' clickID='2008' position='740,20'/>"
                    "<journalImage leftPos='120,140' rightPos='520,140'/>"
                    "<journalOverlayImage leftPos='121,141' rightPos='521,141'/>"
                    "</journalScreen><journalData>"
                    "<entry id='E1_1' text='one-1' position='10,20'/><entry id='E1_2' text='one-2'/>"
                    "<entry id='E2_1' text='two-1' position='50,60'/><entry id='E2_2' text='two-2'/>"
                    "<entry id='E2_3' text='two-3' position='70,80'/>"
                    "</journalData></root>");
        script->LoadJournalScreen();
        script->LoadJournalData();
        // The prefix of the page numbers is set by hand, because no text table supplies it here;
        // the tests then expect texts such as "Page 3".
        script->guiString2 = L"Page ";
        // Indices: 2 E1_1 (picture 1), 3 E1_2, 4 E2_1 (picture 2), 5 E2_2, 6 E2_3.
    }
    // Gives an empty string for a missing actor or a missing animation, so a failed expectation
    // prints a mismatch rather than crashing the test.
    static std::wstring AnimOf(const Actor* actor) {
        return actor && actor->GetAnim() ? actor->GetAnim()->GetId() : std::wstring();
    }
};

// Level 2's first entry is at 4, so the spread is 4 and 5 and journalPage holds the right one, 5.
// The picture belongs to the left page, hence the leftPos coordinates from the script.
TEST_F(JournalOpeningTest, TheLevelsSpreadShowsItsPictureAnimatingAndItsPages) {
    script->currentLevel = 2;
    Enter(State::kJournal);
    EXPECT_EQ(script->journalPage, 5);
    const MinGameScript::JournalScreen& j = script->journal;
    EXPECT_EQ(AnimOf(j.illustration), L"journalIllustration2");
    EXPECT_EQ(j.illustration->GetPosition(), ts::Point(120, 140));
    EXPECT_EQ(j.overlay->GetPosition(), ts::Point(121, 141));
    EXPECT_EQ(CountCyclers(j.illustration), 1);
    EXPECT_EQ(j.upperTexts[0]->GetText(), L"two-1");
    EXPECT_EQ(j.upperTexts[0]->GetPosition(), ts::Point(50, 60));
    EXPECT_EQ(j.upperTexts[1]->GetText(), L"two-2");
    // The cover's two sides carry no number: entry 4 is the book's page 3.
    EXPECT_EQ(j.upperNumbers[0]->GetText(), L"Page 3");
    EXPECT_EQ(j.upperNumbers[1]->GetText(), L"Page 4");
    // The next button is on because entry 6, E2_3, still belongs to the current level, so there is
    // a further page the player may see.
    EXPECT_TRUE(j.nextButton->IsEnabled());
    EXPECT_TRUE(j.closeButton->IsEnabled());
    EXPECT_FALSE(script->journalRightPageBlank);
    // A timer of -1 means no automatic page turn is pending; compare the first visit, which starts
    // it at 3500.
    EXPECT_EQ(script->journalTurnTimer, -1);
    EXPECT_EQ(script->sceneResources.back(), L"journalIllustration2");
}

TEST_F(JournalOpeningTest, AnEarlierLevelsPictureShowsItsLastCelAndTheNextButtonStopsAtTheLevel) {
    // Level 1 opens at (2, 3); the entry after 3 is level 2's.
    script->currentLevel = 1;
    // Entry 4 is E2_1, so turning on from spread 2 and 3 would reveal the next level's text; the
    // button has to be off although the list goes on.
    Enter(State::kJournal);
    const MinGameScript::JournalScreen& j = script->journal;
    EXPECT_EQ(script->journalPage, 3);
    EXPECT_EQ(AnimOf(j.illustration), L"journalIllustration1");
    EXPECT_FALSE(j.nextButton->IsEnabled());
}

TEST_F(JournalOpeningTest, TheLastPageOfTheListIsAnAbsentRightPage) {
    // Level 2's spread of its third entry: E2_3 at 6 opens (6, 7); 7 is past
    // the list.
    SetEntries({L"E1_1", L"E1_2", L"E1_3", L"E1_4", L"E2_1"});
    script->currentLevel = 2;
    Enter(State::kJournal);
    const MinGameScript::JournalScreen& j = script->journal;
    EXPECT_EQ(script->journalPage, 7);
    EXPECT_EQ(j.upperTexts[0]->GetText(), L"text E2_1");
    // An absent page gets a single space as its text, the same as a page that is kept blank.
    EXPECT_EQ(j.upperTexts[1]->GetText(), L" ");
    EXPECT_FALSE(j.nextButton->IsEnabled());
}

TEST_F(JournalOpeningTest, TheNextLevelsFirstPageStaysBlank) {
    // Level 1 opens at (2, 3) with the picture on the right page 3, which is
    // level 2's first entry.
    SetEntries({L"E1_1", L"E2_1"});
    // SetEntries fills in only the id and the text, so the picture is added here. It makes the
    // check meaningful: the right page has a picture that could be shown, and the blank one must
    // appear instead.
    script->journalEntries[3]->illustration = L"journalIllustration2";
    script->journalEntries[3]->lastFrameImage = L"journal_entry_2_lastframe";
    script->currentLevel = 1;
    Enter(State::kJournal);
    const MinGameScript::JournalScreen& j = script->journal;
    EXPECT_EQ(script->journalPage, 3);
    EXPECT_TRUE(script->journalRightPageBlank);
    EXPECT_EQ(AnimOf(j.illustration), L"journalIllustrationBlank");
    EXPECT_EQ(j.upperTexts[1]->GetText(), L" ");
}

TEST_F(JournalOpeningTest, TheFirstVisitOpensTheFrontSpreadAndTurnsOnByItself) {
    // Without this flag level 1 would open at the spread of its first entry, page 3. With it the
    // front spread opens at page 1 and a timed turn is started, and the flag is cleared so that
    // this happens once.
    script->launchJournalFirstTime = true;
    script->currentLevel = 1;
    Enter(State::kJournal);
    EXPECT_FALSE(script->launchJournalFirstTime);
    EXPECT_EQ(script->journalPage, 1);
    EXPECT_EQ(script->journalTurnTimer, 3500);
    EXPECT_TRUE(script->journal.titleBackground->IsVisible());
    // Level 1's picture counts as shown; the front page shows its own.
    EXPECT_EQ(AnimOf(script->journal.illustration), L"journal_entry_lastframe_bg");
    EXPECT_EQ(script->journal.illustration->GetPosition(), ts::Point(500, 100));
    EXPECT_EQ(script->sceneResources.back(), L"journalIllustration1");
}

class ScoreTallyTest : public BetweenLevelsStatesTest {};

// Whole seconds left pay 1 point each, freeze time 3 points a second and a hint 500. With 65500,
// 1500 and 2 that is 65 + 4 + 1000 = 1069 for totalScore. The count to run takes the search and
// board scores too: 7 + 100 + 1069 = 1176.
TEST_F(ScoreTallyTest, TheBonusesAndTotals) {
    struct Case {
        int timeLeft, freeze, hints, search, board, totalBefore, countBefore;
        int timeBonus, freezeBonus, hintBonus, total, count, step;
    } const cases[] = {
        // Nothing left: nothing added to the score, the scores still counted.
        {0, 0, 0, 40, 0, 1000, 0, 0, 0, 0, 1000, 40, 20},
        {0, 0, 0, 40, 3000, 1000, 0, 0, 0, 0, 1000, 3040, 60},
        {65500, 1500, 2, 100, 0, 0, 7, 65, 4, 1000, 1069, 1176, 2},
        // A negative clock gives no bonus but its raw term is still added.
        {-2500, -1000, 0, 0, 0, 100, 0, 0, 0, 0, 95, -5, 20},
        {90000, 0, 0, 0, 0, 0, 0, 90, 0, 0, 90, 90, 1},
        // Sums beyond an int stop at its ends (the hint bonus alone is
        // 2 500 000 000).
        {65000, 0, 5000000, 0, 0, INT_MAX - 100, 0, 65, 0, INT_MAX, INT_MAX, INT_MAX, 1},
        {-5000, -1000, 0, 0, 0, INT_MIN + 4, INT_MIN + 4, 0, 0, 0, INT_MIN, INT_MIN, 20},
    };
    for (const Case& c : cases) {
        script->timeLeft = c.timeLeft;
        script->freezeTimeRemaining = c.freeze;
        script->hints = c.hints;
        script->searchScreenScore = c.search;
        script->boardScore = c.board;
        script->totalScore = c.totalBefore;
        script->totalScoreToCount = c.countBefore;
        // A leftover value is planted so that the expectation of 0 below proves the entry resets
        // the running tally.
        script->searchScreenTally = 9;
        Enter(State::kScoreTally);
        EXPECT_EQ(script->timeRemainingScore, c.timeBonus) << c.timeLeft;
        EXPECT_EQ(script->freezeTimeRemainingScore, c.freezeBonus) << c.timeLeft;
        EXPECT_EQ(script->hintsRemainingScore, c.hintBonus) << c.timeLeft;
        EXPECT_EQ(script->totalScore, c.total) << c.timeLeft;
        EXPECT_EQ(script->totalScoreToCount, c.count) << c.timeLeft;
        EXPECT_EQ(script->tallyStep, c.step) << c.timeLeft;
        EXPECT_EQ(script->searchScreenTally, 0);
        EXPECT_EQ(script->tallyPause, 120);
        EXPECT_EQ(script->tallyTicks, 4);
        EXPECT_EQ(script->scoreExitButtonText, L"false");
        EXPECT_EQ(script->scoreScriptItem.GetParent(), script->sceneNode.get());
        EXPECT_EQ(script->scoreScriptItem.GetPriority(), 1000);
        // Going back to state 0 ends the tally before the next case changes the fields and enters
        // it again.
        script->MakeStateCurrent(0);
    }
}

// The time bonus follows the clock digits when they are one second above the time left, so the
// player is paid what was on screen. "0203" is 2 * 60 + 3 = 123 against 122 whole seconds, and 123
// is paid; "0500" is 300 against 90, and 90 is paid.
TEST_F(ScoreTallyTest, TimeLeftPaysWhatTheClockShowsAndNothingForABoardThePlayerLeft) {
    struct Case {
        const char* name;
        int timeLeft;
        const wchar_t* clock;  // the clock's digits as shown
        bool leftBoard, boardUnavailable;
        int timeBonus;
    } const cases[] = {
        // The digits turn a little after each whole second: 122.5 s left
        // still shows 2:03, and the tally pays those 123 seconds.
        {"clock one above", 122500, L"0203", false, false, 123},
        {"clock even", 122100, L"0202", false, false, 122},
        // Digits that do not stand for the time left are not trusted.
        {"stale digits", 90000, L"0500", false, false, 90},
        {"no digits yet", 65500, L"%d%d%d%d", false, false, 65},
        // A board the player left pays no time; one that could not start
        // keeps the scenes' clock and pays it.
        {"board left", 45000, L"0045", true, false, 0},
        {"board never started", 45000, L"0045", true, true, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        script->timeLeft = c.timeLeft;
        script->clockText1 = c.clock;
        // The two flags work together: boardLeftByPlayer alone drops the time bonus, but
        // boardUnavailable overrides it, so the last case pays 45 and the one before it pays 0.
        script->boardLeftByPlayer = c.leftBoard;
        script->boardUnavailable = c.boardUnavailable;
        script->freezeTimeRemaining = 0;
        script->hints = 0;
        script->searchScreenScore = 0;
        script->boardScore = 0;
        // With the other scores at 0, the time bonus is the sole change to totalScore and the
        // whole of totalScoreToCount.
        script->totalScore = 1000;
        script->totalScoreToCount = 0;
        Enter(State::kScoreTally);
        EXPECT_EQ(script->timeRemainingScore, c.timeBonus);
        EXPECT_EQ(script->totalScore, 1000 + c.timeBonus);
        EXPECT_EQ(script->totalScoreToCount, c.timeBonus);
        script->MakeStateCurrent(0);
    }
}

TEST_F(ScoreTallyTest, TheScoreAwardsAreEarnedAboveTheirTotals) {
    struct Case {
        int total;
        int a250k, a700k, a10m;
    } const cases[] = {
        {250000, 0, 0, 0}, {250001, 1, 0, 0}, {700001, 1, 1, 0}, {10000000, 1, 1, 0}, {10000001, 1, 1, 1},
    };
    for (const Case& c : cases) {
        script->awards = {};
        // The bonuses are held at 0 because the awards are judged on the total after bonuses; a
        // single extra point would push a case over its limit.
        script->timeLeft = 0;
        script->hints = 0;
        script->freezeTimeRemaining = 0;
        script->totalScore = c.total;
        Enter(State::kScoreTally);
        EXPECT_EQ(script->awards[MinGameScript::kAwardEarn250000], c.a250k) << c.total;
        EXPECT_EQ(script->awards[MinGameScript::kAwardEarn700000], c.a700k) << c.total;
        EXPECT_EQ(script->awards[MinGameScript::kAwardEarn100000000], c.a10m) << c.total;
        script->MakeStateCurrent(0);
    }
    // A reported award stays reported.
    script->awards[MinGameScript::kAwardEarn250000] = 2;
    script->totalScore = 300000;
    Enter(State::kScoreTally);
    EXPECT_EQ(script->awards[MinGameScript::kAwardEarn250000], 2);
}

TEST_F(ScoreTallyTest, TheSidePanelsScoreTakesTheBonusesAsTheyAreCounted) {
    if (!script->scoreDisplay) script->scoreDisplay = std::make_unique<TextBlock>();
    // 65 time points, 4 freeze points and 1000 hint points join 1000.
    script->timeLeft = 65500;
    script->freezeTimeRemaining = 1500;
    script->hints = 2;
    script->totalScore = 1000;
    Enter(State::kScoreTally);
    EXPECT_EQ(script->totalScore, 2069);
    EXPECT_EQ(script->scoreDisplay->GetText(), script->FormatNumber(1000)) << "nothing counted yet";
    // Moves 400 points from the hint line's remainder to its counted side by hand, as a counting
    // step would. The display must then show 1000 + 400, although totalScore has been 2069 since
    // the state was entered.
    script->hintsRemainingScore -= 400;
    script->hintsRemainingTally += 400;
    script->UpdateScoreTally();
    EXPECT_EQ(script->scoreDisplay->GetText(), script->FormatNumber(1400));
    script->FinishScoreTally();
    EXPECT_EQ(script->scoreDisplay->GetText(), script->FormatNumber(2069)) << "the count done";
}

// A tally with every line at 0 (a skipped board that paid nothing, after
// a scene that scored nothing) shows its way on once its first pause is
// over, as a counted tally does at its end: it never waits for a press.
TEST_F(ScoreTallyTest, ATallyWithNothingToCountShowsItsWayOn) {
    script->timeLeft = 0;
    script->freezeTimeRemaining = 0;
    script->hints = 0;
    script->searchScreenScore = 0;
    script->boardScore = 0;
    script->totalScore = 0;
    Enter(State::kScoreTally);
    EXPECT_EQ(script->scoreExitButtonText, L"false");
    int now = 1000;
    // The clock advances 33 ms a frame, and the limit of 200 frames, 6.6 seconds in all, makes a
    // tally that never finishes fail the check below instead of hanging the test.
    for (int frame = 0; frame < 200 && script->scoreExitButtonText != L"true"; ++frame) {
        now += 33;
        script->UpdateTallyCount(now);
    }
    EXPECT_EQ(script->scoreExitButtonText, L"true");
}

// The step is a fiftieth of the first line big enough to give one: 500 gives 10 whatever the board
// holds, 40 is too small so a board of 3000 gives 60, and a time of 200 gives 4. A small time of
// 30 is raised to 1, and with no usable line the step is 20.
TEST_F(ScoreTallyTest, TheFirstStep) {
    struct Case {
        int search, board, time, step;
    } const cases[] = {
        {40, 0, 0, 20}, {40, 3000, 0, 60}, {49, 0, 30, 1}, {500, 3000, 0, 10}, {0, -5, 200, 4}, {0, 0, -3, 20},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MinGameScript::FirstTallyStep(c.search, c.board, c.time), c.step)
            << c.search << " " << c.board << " " << c.time;
}

TEST_F(ScoreTallyTest, TheShopShowsItsFiveLoopingIcons) {
    // Four cels each, so that the icons have frames to loop through and get a Cycler.
    for (const char* id : {"dragonfly", "freeze", "hints", "jewel_board", "jewel_sense"}) DefineImage(id, 4);
    Enter(State::kUpgradeShop);
    // The icons form one column at x 209 with rows 72 apart, from 132 to 420; the order in this
    // table is not the order on screen.
    const struct {
        int upgrade;
        const wchar_t* anim;
        ts::Point at;
    } icons[] = {
        {MinGameScript::kHintsUpgrade, L"hints", {209, 276}},
        {MinGameScript::kJewelBoardUpgrade, L"jewel_board", {209, 204}},
        {MinGameScript::kJewelSenseUpgrade, L"jewel_sense", {209, 420}},
        {MinGameScript::kDragonflyUpgrade, L"dragonfly", {209, 348}},
        {MinGameScript::kFreezeTimeUpgrade, L"freeze", {209, 132}},
    };
    // Keeps the actors seen in the shop, so the check after leaving looks at those same objects.
    // They must therefore still exist once kLeaveShop has been entered.
    Actor* first[MinGameScript::kUpgradeCount] = {};
    for (const auto& icon : icons) {
        Actor* actor = script->upgradeIcons[size_t(icon.upgrade)].get();
        ASSERT_NE(actor, nullptr);
        ASSERT_NE(actor->GetAnim(), nullptr);
        EXPECT_EQ(actor->GetAnim()->GetId(), icon.anim);
        EXPECT_EQ(actor->GetPosition(), icon.at);
        EXPECT_EQ(actor->GetPriority(), 6000);
        EXPECT_EQ(actor->GetParent(), script->sceneNode.get());
        EXPECT_EQ(CountCyclers(actor), 1);
        first[icon.upgrade] = actor;
    }
    EXPECT_EQ(script->upgradeScriptItem.GetParent(), script->sceneNode.get());
    EXPECT_EQ(script->upgradeScriptItem.GetPriority(), 100);
    // Leaving the shop takes the icons off the screen.
    SetLevelCount(3);
    script->currentLevel = 1;
    Enter(State::kLeaveShop);
    for (const auto& icon : icons) EXPECT_EQ(first[icon.upgrade]->GetParent(), nullptr);
}

class EndOfGameTest : public BetweenLevelsStatesTest {
protected:
    void WriteSave(const std::string& name) {
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete before a state is entered.
        std::ofstream(SavedGames() / (name + ".xml")) << "<save/>";
    }
    bool SaveExists(const std::string& name) const {
        return std::filesystem::exists(SavedGames() / (name + ".xml"));
    }
};

// Level 1 of 2 leaves a level to play, so the shop comes next and the save stays. currentLevel is
// still 1 here, because the step to the next level belongs to leaving the shop.
TEST_F(EndOfGameTest, TheTallyLeadsToTheShopWhileALevelFollows) {
    SetLevelCount(2);
    script->currentLevel = 1;
    WriteSave("Ada");
    script->playerName = L"Ada";
    Enter(State::kAfterTally);
    int delay = 0;
    EXPECT_EQ(Delayed(&delay), State::kUpgradeShop);
    EXPECT_EQ(delay, 50);
    EXPECT_EQ(script->currentLevel, 1);
    EXPECT_TRUE(SaveExists("Ada"));
    EXPECT_EQ(script->scoreScriptItem.GetParent(), nullptr);
}

// Level 2 of 2 has no successor, so the tally skips the shop. currentLevel still moves on, to 3,
// one past the count. Ada's save goes because she is the current player; Bea's save shows that the
// deletion is limited to that name.
TEST_F(EndOfGameTest, AfterTheLastLevelTheTallyEndsTheGame) {
    SetLevelCount(2);
    script->currentLevel = 2;
    script->totalScore = 123456;
    script->playerName = L"Ada";
    WriteSave("Ada");
    WriteSave("Bea");
    script->awards[MinGameScript::kAwardWrappingThingsUp] = 0;
    Enter(State::kAfterTally);
    int delay = 0;
    EXPECT_EQ(Delayed(&delay), State::kClosingMovie);
    EXPECT_EQ(delay, 50);
    EXPECT_EQ(script->currentLevel, 3);
    EXPECT_FALSE(SaveExists("Ada"));
    EXPECT_TRUE(SaveExists("Bea"));
    EXPECT_EQ(script->awards[MinGameScript::kAwardWrappingThingsUp], 1);
    bool listed = false;
    // The scores are loaded anew and searched for name and score together, so the new entry's rank
    // does not matter.
    for (const HighScoreEntry& entry : script->LoadHighScores())
        listed = listed || (entry.name == L"Ada" && entry.score == 123456);
    EXPECT_TRUE(listed);
}

// No save is written for Ada, so the deletion finds no file and the flow must still reach the
// closing movie. The award starts at 2 and must not fall back to 1.
TEST_F(EndOfGameTest, AReportedLastAwardStaysReportedAndAMissingSaveIsNoError) {
    SetLevelCount(1);
    script->currentLevel = 1;
    script->playerName = L"Ada";
    script->awards[MinGameScript::kAwardWrappingThingsUp] = 2;
    Enter(State::kAfterTally);
    EXPECT_EQ(Delayed(), State::kClosingMovie);
    EXPECT_EQ(script->awards[MinGameScript::kAwardWrappingThingsUp], 2);
}

TEST_F(EndOfGameTest, ANameThatCannotNameASaveDeletesNothing) {
    SetLevelCount(1);
    // A name with a separator would reach into a folder of "Saved Games".
    std::filesystem::create_directories(SavedGames() / "sub");
    std::ofstream(SavedGames() / "sub" / "x.xml") << "<save/>";
    // With ".xml" added, "sub/x" is exactly the path of the file written above, so a deletion that
    // accepted the separator would remove it. The backslash form is tried as well, since it
    // separates folders on Windows.
    for (const wchar_t* name : {L"sub/x", L"sub\\x"}) {
        // Set again for each name, because the previous pass moved currentLevel past the last
        // level.
        script->currentLevel = 1;
        script->playerName = name;
        Enter(State::kAfterTally);
        EXPECT_EQ(Delayed(), State::kClosingMovie);
        EXPECT_TRUE(std::filesystem::exists(SavedGames() / "sub" / "x.xml"));
        script->MakeStateCurrent(0);
    }
}

// Leaving the shop advances currentLevel first and then decides: 1 of 2 becomes 2, which exists,
// so the level change follows and the save is kept; 2 of 2 becomes 3, past the end, so the closing
// movie follows and the save is deleted.
TEST_F(EndOfGameTest, TheShopLeadsToTheLevelChangeOrTheEnd) {
    struct Case {
        int level, levels, next, levelAfter;
        bool saveKept;
    } const cases[] = {{1, 2, State::kLevelChange, 2, true}, {2, 2, State::kClosingMovie, 3, false}};
    for (const Case& c : cases) {
        SetLevelCount(c.levels);
        script->currentLevel = c.level;
        script->playerName = L"Ada";
        WriteSave("Ada");
        Enter(State::kLeaveShop);
        int delay = 0;
        EXPECT_EQ(Delayed(&delay), c.next) << c.level;
        EXPECT_EQ(delay, 50);
        EXPECT_EQ(script->currentLevel, c.levelAfter);
        EXPECT_EQ(SaveExists("Ada"), c.saveKept);
        script->MakeStateCurrent(0);
    }
}

}  // namespace
