// The search scene's living parts on the hand clock: animation cues and a
// "DELAY" loop, the tips giving up and coming back, the adventure glitter,
// the dragonfly's coin search, the jewel sense and the board's sparkles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "adventure/content/Flights.h"
#include "adventure/content/GameItems.h"
#include "adventure/content/GameScalers.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "shell/ApplicationWin32.h"
#include "shell/InputQueue.h"
#include "shell/Log.h"
#include "shell/Random.h"
#include "tests/adventure/support/EffectsFixture.h"

namespace {

// Runs a search scene, and once a jewel board, frame by frame on a fake clock and checks what the
// effects leave behind: modifiers on items, sparkle and flight lists, log lines and sound counts.
// A test puts items and timers straight into the script, enters a state, then advances time with
// Frame for one step or Run for many. Each check therefore depends on the exact milliseconds spent
// so far, and changing a step size or adding a frame shifts later expectations. The log history
// and the script's fields are shared by all steps of a test, so the order of the calls matters.
constexpr int kFxTestCels = 4;

class SceneEffectsTest : public effectstest::EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        DefineImage("animated_item", kFxTestCels, 16, 16);
        DefineImage("jsparticle");
        DefineImage("dragonfly", 1, 30, 20);
        script->CreateToolTip();
    }
    // Pending cues are dropped before the base fixture takes the scene apart, so none outlives the
    // items it refers to by index.
    void TearDown() override {
        script->animCueDelays.clear();
        EffectsTest::TearDown();
    }

    // A scene item on the scene node at the position (16 x 16 pixels).
    HOGItem* AddItem(const ts::Point& at, bool toFind = false, bool coin = false, bool jewel = false) {
        // The script's list owns the item; the scene node and the caller get plain pointers, which
        // end when sceneItems is cleared. The position in this list is also the number a cue uses
        // to name its item.
        script->sceneItems.push_back(std::make_unique<HOGItem>());
        HOGItem* item = script->sceneItems.back().get();
        item->SetAnimByName(L"animated_item", 0, 0);
        item->SetPosition(at);
        item->toFind = toFind;
        item->isCoin = coin;
        item->isJewel = jewel;
        script->sceneNode->AddChild(item);
        return item;
    }
    // The pointer stays good when a later call makes the vector grow, because only the unique_ptrs
    // move and not the records. Tests rely on this when they build a list from two calls in one
    // expression.
    ItemAnimRecord* Command(const wchar_t* type, int speed, int time) {
        commands.push_back(std::make_unique<ItemAnimRecord>());
        commands.back()->type = type;
        commands.back()->speed = speed;
        commands.back()->time = time;
        commands.back()->loops = 1;
        return commands.back().get();
    }
    // Posts a motion and then empties the queue, so that no later frame finds the event as input.
    // The effects under test work from the pointer's last position, not from the event.
    static void PointAt(int x, int y) {
        InputQueue* queue = ts::ApplicationWin32::GetInstance()->GetInputQueue();
        queue->PostMotion(x, y);
        InputEvent drained;
        while (queue->TakeFirst(drained)) {
        }
    }
    // Looks at the newest line only, so it must be called before another frame can log something
    // else. An empty history gives false.
    static bool LastLogHas(const wchar_t* text) {
        const std::vector<std::wstring> log = ts::GetLogHistory();
        return !log.empty() && log.back().find(text) != std::wstring::npos;
    }

    std::vector<std::unique_ptr<ItemAnimRecord>> commands;
};

TEST_F(SceneEffectsTest, ACueFiresInTheFrameAfterItsDelayReachedZero) {
    HOGItem* item = AddItem(ts::Point(400, 300));
    item->anims = {Command(L"DELAY", 67, 200), Command(L"FORWARD", 25, 0)};
    // The first number is the time left in milliseconds, the second the item's index in
    // sceneItems.
    script->animCueDelays.push_back({200, 0, 0});
    Enter(State::kSearchScene);
    Frame(100);
    Frame(100);  // reaches 0 here, fires only in a later frame
    EXPECT_EQ(script->animCueDelays.size(), 1u);
    EXPECT_EQ(CountModifiers<FrzAnimCycler>(item), 0);
    // One millisecond is enough: what counts is that another frame runs, not how long it is.
    Frame(1);
    EXPECT_TRUE(script->animCueDelays.empty());
    ASSERT_EQ(CountModifiers<FrzAnimCycler>(item), 1);
    EXPECT_EQ(item->animIndex, 1);
    // 25 ms for each of the 4 cels gives a cycle of 100 ms.
    EXPECT_EQ(FindModifierOf<FrzAnimCycler>(item)->GetDuration(), 25 * kFxTestCels);
}

TEST_F(SceneEffectsTest, ADelayRecordLoopsTheCommandsWithItsPause) {
    HOGItem* item = AddItem(ts::Point(400, 300));
    // 100 ms forwards, then 500 ms still.
    item->anims = {Command(L"FORWARD", 25, 0), Command(L"DELAY", 67, 500)};
    // Index 1 is the DELAY record and the last in the list, so going on from it means returning to
    // FORWARD at index 0.
    item->animIndex = 1;
    script->animCueDelays.push_back({0, 0, 0});
    Enter(State::kSearchScene);
    std::vector<int> starts, ends;
    bool playing = false;
    for (int t = 0; t < 3000; t += 20) {
        Frame(20);
        const bool now = CountModifiers<FrzAnimCycler>(item) > 0;
        // Only the changes between playing and still are stamped, with the time of the frame that
        // first shows them. Times are thus exact to one 20 ms frame.
        if (now && !playing) starts.push_back(gFakeNow);
        if (!now && playing) ends.push_back(gFakeNow);
        playing = now;
    }
    // A round takes at least 100 + 500 = 600 ms, so 3000 ms leave room for four starts. Between
    // two starts there must be an end, which keeps ends[i - 1] within range below.
    ASSERT_GE(starts.size(), 4u);
    for (size_t i = 1; i < starts.size(); ++i) {
        // The pause is a multiple of the 20 ms frame, so it can be checked exactly, while the
        // playing time may run over by part of a frame and has only a lower limit.
        EXPECT_EQ(starts[i] - ends[i - 1], 500) << i;
        EXPECT_GE(ends[i - 1] - starts[i - 1], 100);
    }
}

TEST_F(SceneEffectsTest, ACueOnAnItemWithoutCommandsIsDropped) {
    AddItem(ts::Point(400, 300));
    script->animCueDelays.push_back({0, 0, 0});
    script->animCueDelays.push_back({0, 7, 0});  // no such item
    Enter(State::kSearchScene);
    Frame(20);
    EXPECT_TRUE(script->animCueDelays.empty());
}

TEST_F(SceneEffectsTest, ATipWithNothingToPointAtGivesUpAndComesBackFifteenSecondsLater) {
    script->hogTips = std::make_unique<ToolTipSet>();
    for (int i = 0; i < 4; ++i) {
        ToolTipRecord tip;
        tip.text = L"tip " + std::to_wstring(i);
        tip.arrowPos = L"left_top";
        tip.spawnDelay = tip.delayLeft = 100;
        tip.delayed = true;
        script->hogTips->tips.push_back(tip);
    }
    script->hogTips->index = 3;  // the coin tip
    // Both rounds use one script, so each must put back what the other changed: the items, the tip
    // index that has moved on to 4, and the delay.
    for (bool emptyScene : {true, false}) {
        SCOPED_TRACE(emptyScene);
        script->sceneItems.clear();
        script->hogTips->index = 3;
        script->hogTips->tips[3].delayLeft = 100;
        if (!emptyScene) AddItem(ts::Point(300, 300), true);  // a listed item, no coin
        Enter(State::kSearchScene);
        // One frame uses up the whole 100 ms delay, so the tip tries to show and gives up within
        // it.
        Frame(100);
        EXPECT_FALSE(script->tutorialTipBusy);
        EXPECT_FALSE(script->tipVisible);
        EXPECT_EQ(script->hogTips->index, 3);
        EXPECT_EQ(script->hogTips->tips[3].delayLeft, 15000);
        // The draw logs its redraws: all of them in a scene without a coin,
        // none in a scene without items.
        EXPECT_TRUE(LastLogHas(emptyScene ? L"stopsInfiniteLoopsInt: 0" : L"stopsInfiniteLoopsInt: 100001"));

        // A coin appears; the tip waits out its 15 s and then points at it.
        HOGItem* coin = AddItem(ts::Point(400, 300), true, true);
        // 14900 of the 15000 ms pass here, which leaves the tip 100 ms short; the next 200 ms
        // carry it over the end.
        Run(14900, 100);
        EXPECT_FALSE(script->tutorialTipBusy);
        Run(200, 100);
        EXPECT_TRUE(script->tutorialTipBusy);
        EXPECT_EQ(script->tipItem.Get(), coin);
        EXPECT_EQ(script->hogTips->index, 4);
        const std::vector<std::wstring> log = ts::GetLogHistory();
        // Searches from the newest line backwards, since other lines may follow the draw's and the
        // failed draw's older line is still in the history.
        const auto drawn = std::find_if(log.rbegin(), log.rend(), [](const std::wstring& line) {
            return line.find(L"stopsInfiniteLoopsInt: ") != std::wstring::npos;
        });
        ASSERT_NE(drawn, log.rend());
        // Skips the colon and the space to read the number. A value below the limit shows that the
        // draw found the coin rather than running out of redraws.
        EXPECT_LT(std::stoi(drawn->substr(drawn->find(L": ") + 2)), 100000) << *drawn;
        EXPECT_TRUE(script->hogTips->flags[0]);
        script->hogTips->flags[0] = false;
        script->tutorialTipBusy = script->tipVisible = false;
        script->tipSuppressed = false;
    }
}

TEST_F(SceneEffectsTest, TheJewelSenseSparklesCloseToThePointerOnlyNearAHiddenJewel) {
    script->jewelSenseLevel = 1;
    AddItem(ts::Point(400, 300), true, false, true);
    Enter(State::kSearchScene);
    // 80 pixels from the jewel's position, which is too far; the next point is only 10 away.
    PointAt(480, 300);
    Run(500);
    EXPECT_TRUE(script->senseSparkles.empty());
    EXPECT_FALSE(script->senseActive);

    PointAt(410, 300);
    Run(3000);
    EXPECT_TRUE(script->senseActive);
    ASSERT_FALSE(script->senseSparkles.empty());
    // One at most every other 20 ms frame, each living 1350 ms.
    EXPECT_LE(script->senseSparkles.size(), size_t(1350 / 40 + 2));
    // The distance is measured from the pointer at (410, 300), not from the jewel at (400, 300).
    for (const auto& sparkle : script->senseSparkles) {
        EXPECT_LE(std::abs(sparkle->GetPosition().x - 410), 11);
        EXPECT_LE(std::abs(sparkle->GetPosition().y - 300), 11);
        EXPECT_EQ(sparkle->GetParent(), script->sceneNode.get());
    }

    // Away again: the sparkles' own ends take them all off.
    PointAt(700, 500);
    // Longer than one sparkle's 1350 ms, so even one born just before the pointer left has ended.
    Run(1500);
    EXPECT_TRUE(script->senseSparkles.empty());
}

TEST_F(SceneEffectsTest, WithoutHiddenCoinsTheDragonflyOnlyLogsAtMostEveryThirtySeconds) {
    // A fixed seed makes the random draws repeat from run to run.
    ts::SeedRandom(3);
    script->dragonflyLevel = 1;
    script->dragonflyTimer = 30000;
    script->dragonfly = std::make_unique<Actor>();
    script->dragonfly->SetAnimByName(L"dragonfly", 0, 0);
    AddItem(ts::Point(300, 300), true);
    Enter(State::kSearchScene);
    std::vector<int> logged;
    std::vector<std::wstring> seen = ts::GetLogHistory();
    for (int t = 0; t < 300000; t += 100) {
        Frame(100);
        // A new line at the end of the history (it keeps the last 100).
        std::vector<std::wstring> now = ts::GetLogHistory();
        // Compares the whole history rather than its length, which stops growing once 100 lines
        // are kept.
        if (now != seen && LastLogHas(L"No Coins for Dragon Fly :(")) logged.push_back(gFakeNow);
        seen.swap(now);
    }
    ASSERT_FALSE(logged.empty());
    // 300 seconds hold at most ten waits of 30 seconds.
    EXPECT_LE(logged.size(), 10u);
    for (size_t i = 1; i < logged.size(); ++i) EXPECT_GE(logged[i] - logged[i - 1], 30000);
    EXPECT_EQ(script->dragonfly->GetParent(), nullptr);
    EXPECT_EQ(SoundCount("Dragonfly_Flying"), 0);

    // With a hidden coin it flies past the coin.
    HOGItem* coin = AddItem(ts::Point(420, 310), true, true);
    // Stops at the first flight, so the log's last lines still belong to it when they are read
    // below.
    for (int t = 0; t < 300000 && SoundCount("Dragonfly_Flying") == 0; t += 100) Frame(100);
    ASSERT_EQ(SoundCount("Dragonfly_Flying"), 1);
    {
        // The coin's draw is logged with its redraws, then the flight.
        const std::vector<std::wstring> log = ts::GetLogHistory();
        ASSERT_GE(log.size(), 2u);
        EXPECT_NE(log[log.size() - 1].find(L"Dragon Fly!"), std::wstring::npos);
        EXPECT_NE(log[log.size() - 2].find(L"stopsInfiniteLoopsInt: "), std::wstring::npos) << log[log.size() - 2];
    }
    EXPECT_EQ(script->dragonflyTarget, coin->GetPosition());
    EXPECT_EQ(script->dragonfly->GetParent(), script->sceneNode.get());
    EXPECT_EQ(CountModifiers<MyMoveTo>(script->dragonfly.get()), 1);
    // The test ends in mid-flight, with the scene node still holding a plain pointer to the
    // dragonfly, so it is taken off by hand.
    script->sceneNode->RemoveChild(script->dragonfly.get());
}

TEST_F(SceneEffectsTest, TheTargetGlittersInBurstsWithAPauseBetween) {
    script->advTargetActive = true;
    script->advTips = std::make_unique<ToolTipSet>();
    script->advTips->flags[2] = true;  // its tip has been shown
    script->advGlitterPoint = ts::Point(500, 200);
    script->advItemNumParticles = 3;
    script->advItemDelayTime = 1000;
    script->advItemSpawnDelay = 50;
    script->advItemRandMinDistance = 5;
    script->advItemRandMaxDistance = 10;
    script->advItemParticleFlyTime = 300;
    script->advItemFadeTime = 300;
    script->advGlitterCount = 3;
    Enter(State::kSearchScene);
    // Counts are taken against this start value, because the list may already hold other flights.
    const size_t before = script->flights.size();
    // Three particles 50 ms apart are all out well within 500 ms.
    Run(500);
    const size_t firstBurst = script->flights.size() - before;
    EXPECT_EQ(firstBurst, 3u);
    Run(500);  // the second after the burst's start: the pause
    EXPECT_EQ(script->flights.size() - before, firstBurst);
    Run(1000);
    // Two bursts of three. The first burst's particles have had their 300 ms of flight and 300 ms
    // of fading by now, so the sum holds only while finished flights stay in the list.
    EXPECT_EQ(script->flights.size() - before, 6u);
    for (const auto& flight : script->flights) {
        auto* particle = dynamic_cast<Actor*>(flight.get());
        // The list can hold things other than glitter, so entries that are no actor or have no
        // animation are passed over.
        if (!particle || !particle->GetAnim()) continue;
        EXPECT_EQ(particle->GetPriority(), 14500);
    }
}

TEST_F(SceneEffectsTest, TheBoardsFreeGoldSparklesGatherAroundThePointer) {
    script->boardHintBusy = true;
    script->sensePointer = ts::Point(400, 300);
    Enter(State::kBoardPlay);
    Run(400);
    // Without this the loop below would pass on an empty list and check nothing.
    ASSERT_FALSE(script->senseSparkles.empty());
    // Offsets are drawn in 0..80 and moved back by 40; a pair whose moved
    // sum still lies in 30..130 is kept and moved back once more, which
    // can reach 30 - 80 on one axis.  Whatever the generator's state.
    for (const auto& sparkle : script->senseSparkles) {
        const int dx = sparkle->GetPosition().x - 400;
        const int dy = sparkle->GetPosition().y - 300;
        EXPECT_GE(dx, -50);
        EXPECT_LE(dx, 40);
        EXPECT_GE(dy, -50);
        EXPECT_LE(dy, 40);
        // Needed besides the limits for each axis: a corner such as (40, 40) would pass those, but
        // its sum is 80.
        EXPECT_LE(dx + dy, 50);
    }
    script->boardHintBusy = false;
    const size_t count = script->senseSparkles.size();
    Run(100);
    // With the hint over no new sparkles may appear, so the number can only stay or fall until the
    // last has ended.
    EXPECT_LE(script->senseSparkles.size(), count);
    Run(1500);
    EXPECT_TRUE(script->senseSparkles.empty());
}

}  // namespace
