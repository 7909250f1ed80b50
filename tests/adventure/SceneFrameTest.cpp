// The game-flow frame: the order of a frame's steps on the hand clock, the
// level clock's ticking, running out and flip digits, and the jewel-board
// piece sequence as a timetable.
#include <gtest/gtest.h>

#include <map>

#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "tests/adventure/support/EffectsFixture.h"

namespace {

using effectstest::EffectsTest;

// A child of the script that requests a state during its own update.
class RequestingChild : public Item {
public:
    RequestingChild(MinGameScript* script, int state) : script_(script), state_(state) {}
    void Update() override {
        Item::Update();
        if (state_ >= 0) script_->SetState(state_, 0);
        state_ = -1;
    }

private:
    MinGameScript* script_;
    int state_;
};

TEST_F(EffectsTest, ADelayedRequestFiresAtItsTimeAndIsEnteredTheFrameAfter) {
    Enter(State::kIdleAfterCredits);
    const int t = gFakeNow;
    script->SetState(State::kHelpClosedToMenu, 4000);
    Frame(3999 - (gFakeNow - t));
    EXPECT_EQ(script->GetState(), State::kIdleAfterCredits);
    EXPECT_EQ(script->GetDelayDeadline(), t + 4000);
    Frame(1);  // t + 4000: the request fires, the state is not yet entered
    EXPECT_EQ(script->GetState(), State::kIdleAfterCredits);
    EXPECT_EQ(script->GetDelayDeadline(), 0);
    EXPECT_TRUE(script->IsChangePending());
    Frame(20);
    EXPECT_EQ(script->GetState(), State::kHelpClosedToMenu);
}

TEST_F(EffectsTest, AChildsRequestIsEnteredInTheSameFrame) {
    Enter(State::kIdleAfterCredits);
    RequestingChild child(script.get(), State::kSunstoneSlotLights);
    script->AddChild(&child);
    Frame(20);
    EXPECT_EQ(script->GetState(), State::kSunstoneSlotLights);
    script->RemoveChild(&child);
}

TEST_F(EffectsTest, TheFrameAfterAStateChangeCountsTheTimeOfTheChange) {
    script->timeLeft = 60000;
    Enter(State::kSearchScene);
    Frame(100);
    EXPECT_EQ(script->timeLeft, 59900);
    script->SetState(State::kBoardPlay, 0);
    Frame(100);  // the change ends the frame: no clock, no stored time
    EXPECT_EQ(script->GetState(), State::kBoardPlay);
    EXPECT_EQ(script->timeLeft, 59900);
    EXPECT_EQ(script->lastFrameTime, gFakeNow - 100);
    Frame(100);
    EXPECT_EQ(script->timeLeft, 59700);
    EXPECT_EQ(script->lastFrameTime, gFakeNow);
}

// Two minutes between two frames (the loop held up, the machine asleep, a
// screen change the clock did not see) are not two minutes of play: the
// level clock, or the freeze time while frozen, loses at most a slow frame's
// worth, and the frames after it count as before.
TEST_F(EffectsTest, AGapBetweenFramesTakesNoMoreThanASlowFrameOffTheClock) {
    struct Case {
        const char* name;
        int state;
        bool frozen;
    } const cases[] = {
        {"search scene", State::kSearchScene, false},
        {"board", State::kBoardPlay, false},
        {"search scene, frozen", State::kSearchScene, true},
    };
    constexpr int kSlowFrameMs = 250;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        script->timeLeft = 532000;  // 8:52
        script->freezeActive = c.frozen;
        script->freezeTimeRemaining = c.frozen ? 200000 : 0;
        Enter(c.state);
        int* counted = c.frozen ? &script->freezeTimeRemaining : &script->timeLeft;
        Frame(40);
        const int before = *counted;
        Frame(123000);
        EXPECT_GE(*counted, before - kSlowFrameMs);
        EXPECT_LT(*counted, before) << "the frame itself still counts";
        const int after = *counted;
        Run(1000, 50);
        EXPECT_EQ(*counted, after - 1000);
        if (c.frozen) {
            EXPECT_EQ(script->timeLeft, 532000);
        }
    }
}

struct RunOutCase {
    int state;
    int nextState;
    int delay;
};

TEST_F(EffectsTest, RunningOutBelowMinusOneSecondPlaysTheBannerOnceAndRequestsTheNextScreen) {
    DefineImage("KX_text_out_of_time", 1, 200, 60);
    DefineImage("KX_text_out_of_time_board", 1, 280, 100);
    for (const RunOutCase& c : {RunOutCase{State::kSearchScene, State::kSceneTimeOut, 2500},
                                RunOutCase{State::kBoardPlay, State::kBoardTimeOutRestart, 3500}}) {
        SCOPED_TRACE(c.state);
        sounds.clear();
        script->loseShown = false;
        script->outOfTime = false;
        script->timeLeft = 100;
        MakeCoinMeter();
        script->coinAnim1->SetVisible(true);
        script->exitDialog = std::make_unique<Actor>();
        script->exitDialogOpen = true;
        // The board runs out on its own clock only after its reset event.
        script->boardOutcomeA = c.state == State::kBoardPlay;
        Enter(c.state);
        script->exitDialogOpen = false;
        Run(1100, 100);  // down to exactly -1000: nothing yet
        EXPECT_EQ(script->timeLeft, -1000);
        EXPECT_FALSE(script->loseShown);
        EXPECT_EQ(SoundCount("Lose_Sting"), 0);
        Frame(100);
        EXPECT_TRUE(script->loseShown);
        EXPECT_TRUE(script->outOfTime);
        EXPECT_EQ(script->timeLeft, -1000);
        EXPECT_EQ(SoundCount("Lose_Sting"), 1);
        EXPECT_EQ(script->GetDelayedState(), c.nextState);
        EXPECT_EQ(script->GetDelayDeadline(), gFakeNow + c.delay);
        ASSERT_TRUE(script->outOfTimeText);
        EXPECT_EQ(script->outOfTimeText->GetParent(), script->sceneNode.get());
        // A scene's banner centred at (300, 475); a board's, which says the
        // board is dealt again, on the screen's middle (400, 300).
        const bool board = c.state == State::kBoardPlay;
        ASSERT_NE(script->outOfTimeText->GetAnim(), nullptr);
        EXPECT_EQ(script->outOfTimeText->GetAnim()->GetId(),
                  board ? L"KX_text_out_of_time_board" : L"KX_text_out_of_time");
        EXPECT_EQ(script->outOfTimeText->GetPosition(), board ? ts::Point(260, 250) : ts::Point(200, 445));
        EXPECT_FALSE(script->coinAnim1->IsVisible());
        EXPECT_EQ(script->selectedMapLocation, -1);
        if (c.state == State::kBoardPlay) {
            EXPECT_FALSE(script->exitDialog->IsVisible());
        }
        Run(500, 100);  // lost: the clock stands and nothing plays again
        EXPECT_EQ(SoundCount("Lose_Sting"), 1);
        EXPECT_EQ(script->timeLeft, -1000);
        script->CancelDelayedState();
    }
}

TEST_F(EffectsTest, TheClockTicksOncePerSecondFromFifteenAndNotWhileFrozen) {
    script->timeLeft = 16500;
    Enter(State::kSearchScene);
    Run(3000, 250);  // 16250 .. 13500: seconds 16, 15, 14, 13
    EXPECT_EQ(SoundCount("Clock_Ticking"), 3);
    EXPECT_EQ(script->lastTickSecond, 13);

    sounds.clear();
    script->freezeActive = true;
    script->freezeTimeRemaining = 100000;
    Run(3000, 250);
    EXPECT_EQ(script->timeLeft, 13500);
    EXPECT_EQ(script->freezeTimeRemaining, 97000);
    EXPECT_EQ(SoundCount("Clock_Ticking"), 0);

    // A clock standing for a tip or after completion does not tick on.
    script->freezeActive = false;
    script->tipVisible = true;
    Run(2000, 250);
    EXPECT_EQ(script->timeLeft, 13500);
}

TEST_F(EffectsTest, TenMinutesToNineFiftyNineRollsAllFourDigitsOneCelPerFrame) {
    script->timeLeft = 600000;
    script->CreateFreezeClock();
    script->hudReady = 15;
    script->clockLastSecond = 600;
    Enter(State::kSearchScene);
    Actor* digits[4] = {script->clockDigit1.get(), script->clockDigit2.get(), script->clockDigit3.get(),
                        script->clockDigit4.get()};
    Run(800, 100);  // 599200: the new digits
    EXPECT_EQ(script->clockText1, L"0959");
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(script->clockDigitRolling[size_t(i)]) << i;
    const int start[4] = {45, 0, 50, 0};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(digits[i]->GetCel(), start[i]) << i;
    for (int frame = 1; frame <= 4; ++frame) {
        Frame(100);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(digits[i]->GetCel(), start[i] + frame) << i << " frame " << frame;
    }
    Frame(100);
    EXPECT_EQ(digits[0]->GetCel(), 50);  // 0 tens of minutes
    EXPECT_EQ(digits[1]->GetCel(), 5);   // 9 minutes
    EXPECT_EQ(digits[2]->GetCel(), 25);  // 5 tens of seconds, at the strip's limit
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(script->clockDigitRolling[size_t(i)]) << i;
}

class PieceSequence : public EffectsTest, public ::testing::WithParamInterface<bool> {};

// The shown texts of the scene that speak of points.
std::vector<std::wstring> ShownPointsTexts(Item* node) {
    std::vector<std::wstring> found;
    if (!node || !node->Item::IsVisible()) return found;
    if (auto* text = dynamic_cast<TextBlock*>(node); text && text->GetAlpha() > 0 &&
                                                     text->GetText().find(L"points") != std::wstring::npos)
        found.push_back(text->GetText());
    for (Item* child : node->GetChildren())
        for (std::wstring& t : ShownPointsTexts(child)) found.push_back(std::move(t));
    return found;
}

TEST_P(PieceSequence, RunsItsStepsOnTheTimetable) {
    const bool fromAdvItem = GetParam();
    DefineImage("djb_shard", 20, 40, 40);  // 1340 ms: the fly waits 536 ms
    DefineImage("djb_dragonfly", 8, 100, 80);
    DefineImage("djb1", 1, 30, 30);
    Actor* fly = SceneActor(L"djb_shard");
    Actor* glow = SceneActor(L"djb_dragonfly");
    Actor* source = SceneActor(L"djb1", ts::Point(100, 50));
    fly->SetVisible(false);
    script->pieceFlyActor.Set(fly);
    script->pieceGlowActor.Set(glow);
    script->pieceSourceActor.Set(source);
    script->pieceFromAdvItem = fromAdvItem;
    script->pieceStartPoint = ts::Point(300, 200);
    script->pieceStartOffset = ts::Point(10, 20);
    script->levelItems.push_back(std::make_unique<LevelItemsRecord>());
    script->levelItems.back()->locationId = 5003;
    script->levelItems.back()->hasDragonFly = true;
    script->locationId = 5003;
    script->advTargetActive = true;
    script->sceneInputLocked = true;
    script->numShards = 2;
    script->timeLeft = 600000;
    Enter(State::kSearchScene);
    script->pieceStep = 1;
    script->pieceTimer = 536;
    const int t0 = gFakeNow;

    const int scoreBefore = script->totalScore;
    std::vector<std::wstring> noteWhileFlying;
    std::map<int, int> ranAt;  // even step -> ms after t0
    for (int ms = 1; ms <= 7000 && script->pieceStep != -1; ++ms) {
        const int before = script->pieceStep;
        Frame(1);
        // While the shard glows in the middle of the picture, the scene
        // says that it scores nothing.
        if (script->pieceStep == 9 && noteWhileFlying.empty())
            noteWhileFlying = ShownPointsTexts(script->sceneNode.get());
        if (script->pieceStep != before && (script->pieceStep % 2 == 1 || script->pieceStep == -1))
            ranAt[script->pieceStep == -1 ? 18 : script->pieceStep - 1] = gFakeNow - t0;
        if (before == 1 && script->pieceStep == 3) {
            EXPECT_TRUE(fly->Item::IsVisible());  // shown, fading in from alpha 0
            EXPECT_EQ(fly->GetAlpha(), 0);
            EXPECT_EQ(fly->GetPosition(),
                      fromAdvItem ? ts::Point(310, 220) : ts::Point(105, 137));
        }
    }
    const std::map<int, int> expected = {{2, 536},   {4, 1072},  {6, 1340},  {8, 1876},  {10, 2948},
                                         {12, 3348}, {14, 4538}, {16, 4988}, {18, 5538}};
    EXPECT_EQ(ranAt, expected);
    EXPECT_EQ(script->pieceStep, -1);
    EXPECT_EQ(script->numShards, 3);
    EXPECT_EQ(script->totalScore, scoreBefore) << "a shard scores nothing";
    ASSERT_EQ(noteWhileFlying.size(), 1u) << "a note that the shard scores no points, while it flies";
    EXPECT_NE(noteWhileFlying[0].find(L"no points"), std::wstring::npos) << noteWhileFlying[0];
    EXPECT_EQ(ShownPointsTexts(script->sceneNode.get()), std::vector<std::wstring>{}) << "the note goes with the shard";
    EXPECT_FALSE(script->sceneInputLocked);
    EXPECT_EQ(SoundCount("Fly_to"), fromAdvItem ? 2 : 1);
    EXPECT_EQ(SoundCount("Stop Sfx"), fromAdvItem ? 2 : 1);
    EXPECT_EQ(SoundCount("Hint_Used"), 1);
    EXPECT_EQ(script->advItemFinished, fromAdvItem);
    EXPECT_EQ(script->levelItems.back()->dragonFlyFound, !fromAdvItem);
    if (!fromAdvItem) {
        EXPECT_FALSE(source->IsVisible());
    }
    // The clock stood while the sequence ran.
    EXPECT_EQ(script->timeLeft, 600000);
}

INSTANTIATE_TEST_SUITE_P(BothOrigins, PieceSequence, ::testing::Values(false, true));

}  // namespace

namespace {

TEST_F(EffectsTest, TheInventoryBarScrollsOneEntryPer110MsUntilTheTopEntryShows) {
    DefineImage("inv_item", 1, 40, 30);
    DefineImage("inv_arrow", 4, 20, 20);
    std::vector<std::unique_ptr<AdvItemRecord>> records;
    for (int i = 0; i < 5; ++i) {
        records.push_back(std::make_unique<AdvItemRecord>());
        records.back()->guiImage = L"inv_item";
        script->inventory.push_back(records.back().get());
    }
    for (auto* slot : {&script->inventorySlot1, &script->inventorySlot2, &script->inventorySlot3,
                       &script->inventorySlotSpare}) {
        *slot = std::make_unique<Actor>();
        (*slot)->SetAnimByName(L"inv_item", 0, 0);
        script->sceneNode->AddChild(slot->get());
    }
    for (auto* arrow : {&script->inventoryArrowUp, &script->inventoryArrowDown}) {
        *arrow = std::make_unique<MyButton>();
        (*arrow)->SetAnimByName(L"inv_arrow", 0, 0);
        script->sceneNode->AddChild(arrow->get());
    }
    script->inventoryTop = 2;
    script->inventoryRestorePending = true;
    script->inventoryScrolling = true;
    script->inventoryScrollTimer = 110;
    Enter(State::kSearchScene);
    const int start = script->timeLeft;
    Run(100, 10);
    EXPECT_EQ(script->inventoryTop, 2);
    Frame(10);  // 110 ms
    EXPECT_EQ(script->inventoryTop, 1);
    EXPECT_TRUE(script->inventoryArrowUp->IsVisible());
    EXPECT_TRUE(script->inventoryArrowDown->IsVisible());
    Run(100, 10);
    EXPECT_EQ(script->inventoryTop, 1);
    Frame(10);  // 220 ms: the top entry
    EXPECT_EQ(script->inventoryTop, 0);
    EXPECT_FALSE(script->inventoryArrowUp->IsVisible());
    EXPECT_FALSE(script->inventoryRestorePending);
    EXPECT_FALSE(script->inventorySlot1->Item::IsVisible());
    EXPECT_EQ(script->inventorySlot1->GetPosition(), ts::Point(55, 270));
    EXPECT_EQ(script->inventoryArrowDown->IsVisible(), true);  // 0 + 3 < 5
    Run(110, 10);  // the up arrow is gone: the scroll ends
    EXPECT_FALSE(script->inventoryScrolling);
    EXPECT_EQ(script->inventoryTop, 0);
    // The clock stood while the bar scrolled.
    EXPECT_EQ(script->timeLeft, start);
}

}  // namespace

namespace {

TEST_F(EffectsTest, FreezeTimeRunsOutIntoTheMeltAndTheClockGoesOn) {
    script->timeLeft = 60000;
    script->CreateFreezeClock();
    Enter(State::kSearchScene);
    script->freezeActive = true;
    script->freezeTimeRemaining = 250;
    Run(300, 100);  // 250 -> -50: still frozen
    EXPECT_TRUE(script->freezeActive);
    EXPECT_EQ(script->freezeTimeRemaining, -50);
    Frame(100);  // the melt
    EXPECT_FALSE(script->freezeActive);
    EXPECT_EQ(script->freezeTimeRemaining, 0);
    EXPECT_EQ(SoundCount("Reverse_Freezing"), 1);
    EXPECT_FALSE(script->freezeButton->IsEnabled());
    EXPECT_EQ(script->timeLeft, 60000);
    Run(200, 100);
    EXPECT_EQ(script->timeLeft, 59800);
    EXPECT_EQ(SoundCount("Reverse_Freezing"), 1);
}

}  // namespace

namespace {

// Finding the adventure item locks the scene until the item has reached
// the inventory and its reveal has run; using it on the target locks it
// until the shard has flown from the target.  Both give the scene back.
TEST_F(EffectsTest, TheAdventureItemsArrivalAndItsUseEachGiveTheSceneBack) {
    DefineImage("djb_shard", 20, 40, 40);
    DefineImage("djb_dragonfly", 8, 100, 80);
    script->pieceFlyActor.Set(SceneActor(L"djb_shard"));
    script->pieceGlowActor.Set(SceneActor(L"djb_dragonfly"));
    Enter(State::kSearchScene);
    // The target waits for the item: the scene cannot end before its use.
    script->advTargetActive = true;
    script->sceneInputLocked = true;
    script->SetAdventureItemArrived();
    Run(200, 20);
    EXPECT_TRUE(script->sceneInputLocked) << "the arrival waits 300 ms";
    Run(1000, 20);
    EXPECT_EQ(script->advFoundStep, -1) << "the reveal has run";
    EXPECT_FALSE(script->sceneInputLocked);

    script->sceneInputLocked = true;
    script->advItemFinished = true;
    const int shards = script->numShards;
    script->shardsTotal = 6;
    script->StartAdventureItemTimer();
    Frame(20);
    EXPECT_TRUE(script->pieceFromAdvItem);
    EXPECT_GT(script->pieceStep, 0);
    for (int t = 0; t < 12000 && script->pieceStep != -1; t += 20) Frame(20);
    EXPECT_EQ(script->GetState(), State::kSearchScene);
    EXPECT_EQ(script->pieceStep, -1);
    EXPECT_FALSE(script->pieceFromAdvItem);
    EXPECT_FALSE(script->sceneInputLocked);
    EXPECT_EQ(script->numShards, shards + 1) << "the target's shard is counted";
}

}  // namespace
