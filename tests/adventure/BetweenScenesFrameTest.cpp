// The frame rules between search scenes: the map's hover, press marker and
// tips, the journal's own turn, and the score tally's counting with its sounds.
#include <gtest/gtest.h>

#include <map>

#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/ResAnim.h"
#include "shell/ApplicationWin32.h"
#include "shell/InputQueue.h"
#include "tests/adventure/support/AdventureFixture.h"
#include "tests/adventure/support/SoundRecorder.h"

namespace {

using adventuretest::AdventureTest;

// The two label colours Look compares against: a clue label takes kLit while the pointer is on its
// location and kUnlit otherwise.
const ts::Color kLit(232, 228, 205, 255);
const ts::Color kUnlit(88, 79, 38, 255);

// A null actor or one without an animation gives an empty string, so a test that expects "" states
// that no marker image was ever set on that actor.
std::wstring MapAnimOf(const Actor* actor) {
    return actor && actor->GetAnim() ? actor->GetAnim()->GetId() : std::wstring();
}

// Drives single frame methods of the script with a clock the test advances by hand, so each
// expectation can be worked out from exact millisecond steps.
class BetweenScenesFrameTest : public AdventureTest {
protected:
    void SetUp() override {
        AdventureTest::SetUp();
        // Spoke and icon need three cels because the hover tells its states apart by cel: 0 is
        // idle, 1 is the chosen location and 2 is lit under the pointer.
        DefineImage("spoke_button", 3);
        DefineImage("map_icon", 3);
        DefineImage("map_wrench");
        DefineImage("map_wrench_mo");
        // The tally's script, run on every counting frame.
        WriteScript("xml/scripts/scoreScript.xml", "<scoreScript><updateScore><init><Done/></init></updateScore></scoreScript>");
    }
    // A location whose spoke lies at (x, 100) and icon at (x, 200), both 8 x 8.
    void AddLocation(int x, bool open = true, bool available = true) {
        // Each call adds one entry to all five map vectors, which are parallel: index i must mean
        // the same location in each of them, or a hover on one would light the parts of another.
        auto location = std::make_unique<MapLocItem>();
        location->shown = open;
        script->mapLocItems.push_back(std::move(location));
        auto spoke = std::make_unique<SpokeNode>();
        spoke->SetAnimByName(L"spoke_button", 0, 0);
        spoke->SetPosition(ts::Point(x, 100));
        // A value of 0 marks the location as unavailable, which keeps it dark even when it is
        // open.
        spoke->value = available ? 1 : 0;
        // The scene node gets the bare pointer while the vector keeps ownership. Moving the
        // unique_ptr afterwards does not move the object, so the child pointer stays valid.
        script->sceneNode->AddChild(spoke.get());
        script->mapSpokes.push_back(std::move(spoke));
        auto icon = std::make_unique<MapItem>();
        icon->SetAnimByName(L"map_icon", 0, 0);
        icon->SetPosition(ts::Point(x, 200));
        script->sceneNode->AddChild(icon.get());
        script->mapItems.push_back(std::move(icon));
        script->mapShardsLeft.push_back(std::make_unique<MapShardLeft>());
        script->mapCluesLeft.push_back(std::make_unique<MapCluesLeftText>());
    }
    // UpdateMapHover takes only a time, so the pointer position has to reach it through the input
    // queue. The loop empties the queue so that no motion event is left over for a later step.
    static void PointAt(int x, int y) {
        InputQueue* queue = ts::ApplicationWin32::GetInstance()->GetInputQueue();
        queue->PostMotion(x, y);
        InputEvent drained;
        while (queue->TakeFirst(drained)) {
        }
    }
    // Checks the four parts that must change together for location i. The qualified GetColor call
    // reads the colour held by Actor itself, whatever the text class may do with that name.
    void Look(size_t i, int cel, const wchar_t* marker, const ts::Color& label) {
        SCOPED_TRACE(i);
        EXPECT_EQ(script->mapSpokes[i]->GetCel(), cel);
        EXPECT_EQ(script->mapItems[i]->GetCel(), cel);
        EXPECT_EQ(MapAnimOf(script->mapShardsLeft[i].get()), marker);
        EXPECT_EQ(script->mapCluesLeft[i]->Actor::GetColor(), label);
    }

    // The tally as state 170 starts it, with the first step given.
    void StartTally(int step) {
        // 120 pause ticks must pass before the first score tick; a test that wants counting at
        // once overwrites this after the call.
        script->tallyPause = 120;
        // Storing the current quarter second holds the first pause tick back until now / 250
        // changes: at 100000 the key is 400, and it turns at 100250.
        script->tallyKey = now / 250;
        script->tallyTicks = 4;
        script->tallyStep = step;
        // This text doubles as the end flag. It has to be reset here because a finished tally
        // leaves it at "true", and RunTally would then run no frame.
        script->scoreExitButtonText = L"false";
    }
    // Tally frames of 20 ms until it has finished or `frames` have run; the
    // frames counted.
    int RunTally(int frames) {
        // A result equal to the limit can mean that the tally did not finish, so callers check the
        // exit text as well.
        int n = 0;
        for (; n < frames && script->scoreExitButtonText != L"true"; ++n) {
            // The clock moves before the update and stays moved, so a later call goes on from the
            // same time instead of repeating a frame.
            now += 20;
            script->UpdateTallyCount(now);
        }
        return n;
    }
    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& e : sounds.events()) n += e.name == name;
        return n;
    }

    // An exact multiple of 250, so a tally started here has a whole quarter second before its
    // first pause tick.
    int now = 100000;
    adventuretest::SoundRecorder sounds;
};

TEST_F(BetweenScenesFrameTest, ALocationLightsUnderThePointerAndTheChosenOneNeverChanges) {
    AddLocation(100);
    AddLocation(300);
    AddLocation(500);
    // Cel 1 is set by hand on both parts, since the hover has to recognise the chosen location by
    // it and leave it alone.
    script->mapItems[2]->SetCel(1);  // the chosen location
    script->mapSpokes[2]->SetCel(1);

    // Spoke 0 covers x 100 to 107 and y 100 to 107, so this point lies inside it and far from the
    // others.
    PointAt(103, 104);  // on spoke 0
    script->UpdateMapHover(now);
    Look(0, 2, L"map_wrench_mo", kLit);
    Look(1, 0, L"map_wrench", kUnlit);
    EXPECT_EQ(script->mapItems[2]->GetCel(), 1);
    EXPECT_EQ(script->mapSpokes[2]->GetCel(), 1);
    // The chosen location does not even get the plain marker that the unlit location 1 received in
    // the same call.
    EXPECT_EQ(MapAnimOf(script->mapShardsLeft[2].get()), L"");

    PointAt(302, 203);  // on icon 1
    script->UpdateMapHover(now);
    // The same call that lights location 1 puts location 0 back to its idle look; no separate
    // leave step is needed.
    Look(0, 0, L"map_wrench", kUnlit);
    Look(1, 2, L"map_wrench_mo", kLit);

    PointAt(502, 102);  // on the chosen spoke
    script->UpdateMapHover(now);
    EXPECT_EQ(script->mapItems[2]->GetCel(), 1);
    EXPECT_EQ(script->mapSpokes[2]->GetCel(), 1);
    EXPECT_EQ(MapAnimOf(script->mapShardsLeft[2].get()), L"");
}

TEST_F(BetweenScenesFrameTest, ClosedUnavailableOrHiddenLocationsAndTheOpenPopUpLightNothing) {
    // Each of the three locations has its own reason to stay dark: not open, open but not
    // available, and open and available but with a hidden spoke.
    AddLocation(100, false);
    AddLocation(300, true, false);
    AddLocation(500);
    script->mapSpokes[2]->SetVisible(false);
    for (int x : {102, 302, 502}) {
        PointAt(x, 102);
        script->UpdateMapHover(now);
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(script->mapSpokes[i]->GetCel(), 0) << x;
    }
    // This location has nothing against it but the pop-up. With the pointer unmoved, closing the
    // pop-up is enough to light it in the next call.
    AddLocation(700);
    script->promoPopupOpen = true;
    PointAt(702, 102);
    script->UpdateMapHover(now);
    EXPECT_EQ(script->mapSpokes[3]->GetCel(), 0);
    script->promoPopupOpen = false;
    script->UpdateMapHover(now);
    EXPECT_EQ(script->mapSpokes[3]->GetCel(), 2);
}

TEST_F(BetweenScenesFrameTest, ThePressFlagDropsInTheFirstFrameAfter200Ms) {
    script->promoPopupOpen = true;  // the flag drops also then
    script->mapPressed = true;
    script->mapPressTimer = 0;
    // The timer adds up the time since lastFrameTime, so it must start at the current clock. Four
    // frames of 50 ms bring it to exactly 200, which still holds the flag; one more millisecond
    // drops it.
    script->lastFrameTime = now;
    for (int frame = 1; frame <= 4; ++frame) {
        script->UpdateMapHover(now += 50);
        EXPECT_TRUE(script->mapPressed) << frame;
        EXPECT_EQ(script->lastFrameTime, now);
    }
    script->UpdateMapHover(now += 1);
    EXPECT_FALSE(script->mapPressed);
}

// The map's tip waits for the map itself: no sequence, no pop-up, no other
// tip, tips on; then it counts its delay down, shows once, and the next
// map visit goes on with the next tip.
TEST_F(BetweenScenesFrameTest, TheMapsTipShowsOnceAfterItsDelayWhileTheMapWaitsForAChoice) {
    script->CreateToolTip();
    script->mapTips = std::make_unique<ToolTipSet>();
    for (const wchar_t* text : {L"choose a place", L"the second tip"}) {
        ToolTipRecord tip;
        tip.text = text;
        tip.arrowPos = L"bottom_middle";
        tip.position = ts::Point(400, 300);
        // delayLeft is what counts down, while spawnDelay keeps the configured length; both start
        // at 800.
        tip.spawnDelay = tip.delayLeft = 800;
        script->mapTips->tips.push_back(tip);
    }
    // Compares the text with the first tip's only, so it would turn false again if the second tip
    // replaced it.
    auto shown = [&] { return script->toolTipPart3 && script->toolTipPart3->GetText() == L"choose a place"; };
    script->MakeStateCurrent(State::kMap);
    script->mapReady = true;

    // Pairs a flag with the value that must hold the tip back, since two of the five flags block
    // when false and the other three when true.
    struct Blocker {
        const char* name;
        bool* flag;
        bool blocks;
    };
    const Blocker blockers[] = {{"a sequence runs", &script->skipRunningSequence, true},
                                {"the pop-up is open", &script->promoPopupOpen, true},
                                {"the map is not ready", &script->mapReady, false},
                                {"tips are off", &script->toolTipsEnabled, false},
                                {"another tip is up", &script->tutorialTipBusy, true}};
    for (const Blocker& b : blockers) {
        SCOPED_TRACE(b.name);
        *b.flag = b.blocks;
        // 5000 ms is far beyond the delay of 800, so a blocker that failed would show the tip at
        // once. The unchanged delayLeft proves that blocked time is not counted at all.
        script->UpdateMapTips(5000);
        EXPECT_FALSE(shown());
        EXPECT_EQ(script->mapTips->index, 0);
        EXPECT_EQ(script->mapTips->tips[0].delayLeft, 800);
        *b.flag = !b.blocks;
    }
    // All five flags now allow the tip, which leaves the state as the reason it stays away.
    script->MakeStateCurrent(State::kJournal);
    script->UpdateMapTips(5000);
    EXPECT_FALSE(shown());

    script->MakeStateCurrent(State::kMap);
    // 800 - 500 leaves 300, and the next call takes exactly 300: the tip comes when the delay
    // reaches zero, not one frame later.
    script->UpdateMapTips(500);
    EXPECT_FALSE(shown());
    EXPECT_EQ(script->mapTips->tips[0].delayLeft, 300);
    script->UpdateMapTips(300);
    EXPECT_TRUE(shown());
    // Showing the tip raises the same flag that served as a blocker above, and this is what holds
    // the second tip at its full 800 below.
    EXPECT_TRUE(script->tutorialTipBusy);
    EXPECT_EQ(script->mapTips->index, 1);
    // While it is up the next tip waits.
    script->UpdateMapTips(5000);
    EXPECT_EQ(script->mapTips->index, 1);
    EXPECT_EQ(script->mapTips->tips[1].delayLeft, 800);
}

TEST_F(BetweenScenesFrameTest, TheJournalTurnsOnByItselfWhenItsTimerRunsOut) {
    script->currentLevel = 1;
    for (int i = 0; i < 4; ++i) script->journalEntries.push_back(std::make_unique<JournalEntryRecord>());
    script->journalPage = 1;
    script->lastFrameTime = 5;
    // Idle: nothing, and the stored time stays.
    script->UpdateJournalTurnTimer(1000);
    EXPECT_EQ(script->lastFrameTime, 5);
    EXPECT_EQ(script->journalPage, 1);

    // 3500 - (4499 - 1000) leaves 1, so nothing turns yet. One millisecond later the timer reaches
    // 0, the page goes from 1 to 3 as a spread of two, and the timer is parked at -100, the idle
    // value.
    script->journalTurnTimer = 3500;
    script->lastFrameTime = 1000;
    script->UpdateJournalTurnTimer(4499);
    EXPECT_EQ(script->journalTurnTimer, 1);
    EXPECT_EQ(script->lastFrameTime, 4499);
    EXPECT_EQ(script->journalPage, 1);
    script->UpdateJournalTurnTimer(4500);
    EXPECT_EQ(script->journalTurnTimer, -100);
    EXPECT_EQ(script->journalPage, 3);
    EXPECT_EQ(Count("Paper_Shuffle"), 1);
    // At -100 the timer is idle, so even a long gap turns no further page.
    script->UpdateJournalTurnTimer(9000);
    EXPECT_EQ(script->journalPage, 3);
}

TEST_F(BetweenScenesFrameTest, TheFrameRunsTheJournalsTimerInTheJournalOnly) {
    for (int i = 0; i < 4; ++i) script->journalEntries.push_back(std::make_unique<JournalEntryRecord>());
    script->currentLevel = 1;
    // A state set with no delay is entered by the next Update, hence the check before the journal
    // fields are written: values set earlier could be replaced on entry.
    script->SetState(State::kJournal, 0);
    script->Update();
    ASSERT_EQ(script->GetState(), State::kJournal);
    script->journalPage = 1;
    script->journalTurnTimer = 300;
    // Starts the elapsed time at zero, so that three frames of 100 ms use up the 300 exactly and
    // the page turns in the third.
    script->lastFrameTime = gFakeNow;
    for (int i = 0; i < 3; ++i) {
        gFakeNow += 100;
        script->Update();
    }
    EXPECT_EQ(script->journalPage, 3);
}

TEST_F(BetweenScenesFrameTest, ATallyOfTheSearchScoreAndTheTotalCountsBothThenEnds) {
    script->searchScreenScore = 100;
    script->totalScoreToCount = 100;
    StartTally(20);
    // The limit only keeps a tally that never ends from hanging the test; the next line checks
    // that it did end.
    const int frames = RunTally(100000);
    ASSERT_EQ(script->scoreExitButtonText, L"true");
    EXPECT_EQ(script->searchScreenTally, 100);
    EXPECT_EQ(script->totalTally, 100);
    // The score fields are the amounts still to count and run down to zero while the tally fields
    // run up.
    EXPECT_EQ(script->searchScreenScore, 0);
    EXPECT_EQ(script->totalScoreToCount, 0);
    EXPECT_EQ(script->tallyStep, 1);
    EXPECT_EQ(script->tallyPause, 999999);
    // Search: 4 counting ticks of 20 and the finishing one; the total at
    // 100 / 50 = 2: 49 counting ticks and the finishing one.
    EXPECT_EQ(Count("Coin_earned"), 2);
    // 53 counting ticks give 53 / 4 = 13 by integer division, and one more makes 14.
    EXPECT_EQ(Count("Score_tally"), 1 + (4 + 49) / 4);
    // Pauses: 120 and 2 ticks, one a frame after the quarter second turns.
    EXPECT_LT(frames, 4 + 1 + 2 + 50 + 120 + 30);
    // Counting stops.
    RunTally(0);
    // A further frame after the end must change nothing, as the pause of 999999 keeps the tally
    // parked.
    now += 20;
    script->UpdateTallyCount(now);
    EXPECT_EQ(script->totalTally, 100);
}

TEST_F(BetweenScenesFrameTest, TallyStepsAndTheirOrder) {
    // The amounts stand in the order of the pair indexes: search 0, board 1, scrolling 2, time 3,
    // freeze 4, hints 5, total 6. Later steps are amount / 50 but at least 1: 710 gives 14, and 30
    // gives 0 and so 1. A pair with nothing to count, like freeze, is left out.
    const struct {
        const char* name;
        int search, board, scrolling, time, freeze, hints, total;
        int firstStep;
        // (pair, step in force at its first tick), in counting order.
        std::vector<std::pair<int, int>> steps;
    } cases[] = {
        {"an exact step finishes in one tick", 20, 0, 0, 0, 0, 0, 20, 20, {{0, 20}, {6, 1}}},
        {"bonus pairs in table order", 30, 100, 500, 50, 0, 30, 710, 10,
         {{0, 10}, {1, 2}, {2, 10}, {3, 1}, {5, 1}, {6, 14}}},
        {"a total below 50 still ends", 10, 0, 0, 0, 0, 0, 30, 10, {{0, 10}, {6, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        script->searchScreenScore = c.search;
        script->boardScore = c.board;
        script->scrollingScreenScore = c.scrolling;
        script->timeRemainingScore = c.time;
        script->freezeTimeRemainingScore = c.freeze;
        script->hintsRemainingScore = c.hints;
        script->totalScoreToCount = c.total;
        // The tallies keep their end values from the case before, so they are cleared before the
        // next one starts.
        for (int* shown : {&script->searchScreenTally, &script->jewelBoardTally, &script->scrollingScreenTally,
                           &script->timeRemainingTally, &script->freezeTimeRemainingTally,
                           &script->hintsRemainingTally, &script->totalTally})
            *shown = 0;
        StartTally(c.firstStep);
        // The step in force when each pair starts counting.
        std::vector<std::pair<int, int>> seen;
        for (int n = 0; n < 20000 && script->scoreExitButtonText != L"true"; ++n) {
            std::array<int, 7> before{};
            // The pairs hold pointers to the shown values, so the same list can be read before and
            // after the update.
            auto pairs = script->TallyPairs();
            for (size_t i = 0; i < 7; ++i) before[i] = *pairs[i].shown;
            // Read before the update because the tick that finishes a pair also replaces the step
            // with the next pair's.
            const int step = script->tallyStep;
            now += 20;
            script->UpdateTallyCount(now);
            // Only the first change of a pair is recorded; further ticks of the same pair find its
            // index already last in the list.
            for (size_t i = 0; i < 7; ++i)
                if (*pairs[i].shown != before[i] && (seen.empty() || seen.back().first != int(i)))
                    seen.push_back({int(i), step});
        }
        EXPECT_EQ(script->scoreExitButtonText, L"true");
        EXPECT_EQ(seen, c.steps);
        EXPECT_EQ(script->totalTally, c.total);
        EXPECT_EQ(script->scrollingScreenTally, c.scrolling);
        EXPECT_EQ(script->hintsRemainingTally, c.hints);
    }
}

TEST_F(BetweenScenesFrameTest, ScoreTallySoundsEveryFourthCountingTick) {
    script->searchScreenScore = 1000;
    script->totalScoreToCount = 0;
    StartTally(100);
    // Must follow StartTally, which sets 120. Without a pause the very first frame counts, so loop
    // numbers equal counting ticks.
    script->tallyPause = 0;
    std::vector<int> soundAt;
    for (int tick = 1; tick <= 9; ++tick) {
        const int before = Count("Score_tally");
        now += 20;
        script->UpdateTallyCount(now);
        if (Count("Score_tally") != before) soundAt.push_back(tick);
    }
    // Ticks 1..9 count 100 each; the tenth would finish the pair.
    EXPECT_EQ(soundAt, (std::vector<int>{4, 8}));
    EXPECT_EQ(script->searchScreenTally, 900);
}

TEST_F(BetweenScenesFrameTest, TheFirstPauseTickWaitsForTheQuarterSecond) {
    script->searchScreenScore = 100;
    script->totalScoreToCount = 100;
    // The clock is set before StartTally because the key is taken from it: 1000 / 250 = 4. At 1100
    // the quotient is still 4, so the pause does not move.
    now = 1000;
    StartTally(20);  // key 4
    script->UpdateTallyCount(1100);
    EXPECT_EQ(script->tallyPause, 120);
    script->UpdateTallyCount(1250);  // 1250 / 250 = 5
    EXPECT_EQ(script->tallyPause, 119);
    // The new key matches 1250 / 2, far finer than a quarter second, so a frame only 10 ms later
    // already takes the next pause tick.
    EXPECT_EQ(script->tallyKey, 625);
    script->UpdateTallyCount(1260);
    EXPECT_EQ(script->tallyPause, 118);
    EXPECT_EQ(script->searchScreenTally, 0);
}

}  // namespace
