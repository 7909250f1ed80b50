// The scrolling search scene (state 154): the frame's clock, ticking, voice
// lines and running out, the timed copies of a layer, presses over layers,
// pairs and copies, and the layers' start when the start dialog closes.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "adventure/content/Flights.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/MoveTo.h"
#include "shell/InputEvent.h"
#include "tests/adventure/support/EffectsFixture.h"

namespace {

using effectstest::EffectsTest;

// Width and height of a test item. One at (100, 100) covers 100 to 119 each way, so the default
// press at (105, 105) hits it.
constexpr int kItemSize = 20;

// Runs the scrolling scene on hand-made layers instead of built ones. The tests own the layers and
// items, the script sees them through plain pointers, and time moves only by the frames a test
// runs.
class ScrollingSceneTest : public EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        // The item is a member of the script, not an allocation of its own, so it has to leave the
        // scene node again in TearDown.
        script->sceneNode->AddChild(&script->scrollingScreenScriptItem);
        // Ten minutes on the clock, 99 objects to find and no voice line due: neither losing,
        // winning nor speech interrupts a test that did not ask for it.
        script->scrollingTimeLeft = 600000;
        script->scrollingElapsed = 0;
        script->scrollingToFind = 99;
        script->voiceDue = INT_MAX;
    }
    void TearDown() override {
        // The script's plain pointers go first, then the layers they point to, and the base comes
        // last because the script belongs to it.
        script->scrollingLayers.clear();
        layers.clear();
        script->sceneNode->RemoveChild(&script->scrollingScreenScriptItem);
        EffectsTest::TearDown();
    }

    ScrollingLayerState& AddLayer(std::vector<int> timing = {}) {
        layers.push_back(std::make_unique<ScrollingLayerState>());
        ScrollingLayerState& layer = *layers.back();
        layer.spawnTimes = std::move(timing);
        // Equal limits leave no room in the range, so the speed is 2.0 and the durations in the
        // tests can be calculated exactly.
        layer.speedMin = 2.0f;
        layer.speedMax = 2.0f;
        // Layers added later lie above earlier ones. The script keeps just the address; the
        // fixture's list holds the ownership.
        script->scrollingLayers.push_back(&layer);
        return layer;
    }
    // An item of the type whose every pixel has the alpha, at (x, y) in the
    // scrolling scene's item.
    std::unique_ptr<SSSItem> MakeItem(const std::wstring& type, int alpha, int x, int y = 100,
                                      int width = kItemSize) {
        auto item = std::make_unique<SSSItem>();
        item->texts[SSSItem::kTypeText] = type;
        item->flags[SSSItem::kInPlayFlag] = true;
        // One alpha for the whole surface, so the result of a press depends on the alpha alone and
        // not on which pixel it meets.
        item->SetSurface(MakeSurface(width, kItemSize, uint8_t(alpha)));
        item->SetPosition(ts::Point(x, y));
        // The scene's start computes its movement from the home point, so it must agree with the
        // position.
        item->homePoint = ts::Point(x, y);
        script->scrollingScreenScriptItem.AddChild(item.get());
        return item;
    }
    // A pair of the layer: its first item and, with a second type, its
    // second; both at x.
    size_t AddPair(ScrollingLayerState& layer, const std::wstring& firstType, int firstAlpha,
                   const std::wstring& secondType = L"", int secondAlpha = 0, int x = 100) {
        // An empty second type leaves the second item null, as for the scenery of a timed layer.
        layer.itemPairs.emplace_back(MakeItem(firstType, firstAlpha, x),
                                     secondType.empty() ? nullptr : MakeItem(secondType, secondAlpha, x));
        return layer.itemPairs.size() - 1;
    }
    SSSItem* AddCopy(ScrollingLayerState& layer, size_t pair, const std::wstring& type, int alpha, int x = 100) {
        // The copies are kept in a list per pair under the pair's index, so the outer list must
        // reach that far before a copy can be added.
        if (layer.spawnedCopies.size() <= pair) layer.spawnedCopies.resize(pair + 1);
        layer.spawnedCopies[pair].push_back(MakeItem(type, alpha, x));
        // The item is allocated on its own, so the pointer stays good when further copies make the
        // list grow.
        return layer.spawnedCopies[pair].back().get();
    }
    static bool Found(const SSSItem* item) {
        // A complete find means all three at once: found, collected and out of sight.
        return item->flags[SSSItem::kFoundFlag] && item->flags[SSSItem::kCollectedFlag] && !item->IsVisible();
    }
    static bool Untouched(const SSSItem* item) {
        // Not the opposite of Found: an item with just one of the two flags is neither, which the
        // tests of half-marked pairs rely on.
        return !item->flags[SSSItem::kFoundFlag] && !item->flags[SSSItem::kCollectedFlag];
    }
    void Press(int x = 105, int y = 105) { script->PressScrollingLayers(ts::Point(x, y)); }

    // Owns what the script's scrollingLayers points to, so clear that list before this one.
    std::vector<std::unique_ptr<ScrollingLayerState>> layers;
};

// ---- the frame ---------------------------------------------------------------

TEST_F(ScrollingSceneTest, ACopyAppearsOnlyOnceTheElapsedTimeExceedsItsTime) {
    ScrollingLayerState& layer = AddLayer({1000, 2000});
    AddPair(layer, L"item", 200);
    layer.scrollTime = 100;
    layer.scrollDistance = -50;
    Enter(State::kScrollingScreen);
    Run(1000);  // elapsed 1000: equal is not enough
    EXPECT_TRUE(layer.spawnedCopies.empty() || layer.spawnedCopies[0].empty());
    EXPECT_EQ(layer.nextSpawnIndex, 0);
    // Elapsed is now 1001, the first value beyond 1000.
    Frame(1);
    ASSERT_EQ(layer.spawnedCopies.size(), 1u);
    ASSERT_EQ(layer.spawnedCopies[0].size(), 1u);
    // The index names the next time in the list, so it moves from 0 to 1 with the first copy.
    EXPECT_EQ(layer.nextSpawnIndex, 1);
    const SSSItem* copy = layer.spawnedCopies[0][0].get();
    EXPECT_EQ(copy->GetParent(), &script->scrollingScreenScriptItem);
    EXPECT_TRUE(Untouched(copy));
    EXPECT_TRUE(copy->flags[SSSItem::kInPlayFlag]);
    EXPECT_EQ(copy->texts[SSSItem::kTypeText], L"item");
    // Lands exactly on the second time, 1001 + 980 + 19 = 2000, to check the strict comparison
    // there too.
    Run(980);
    Frame(19);  // 2000
    EXPECT_EQ(layer.spawnedCopies[0].size(), 1u);
    Frame(1);
    EXPECT_EQ(layer.spawnedCopies[0].size(), 2u);
    // The value -1 means that the list is used up. It does not start over, so the long run below
    // adds nothing.
    EXPECT_EQ(layer.nextSpawnIndex, -1);
    Run(5000);
    EXPECT_EQ(layer.spawnedCopies[0].size(), 2u);
}

TEST_F(ScrollingSceneTest, OneAppearanceTimeIsTakenPerFrame) {
    ScrollingLayerState& layer = AddLayer({100, 150, 200});
    AddPair(layer, L"item", 200);
    Enter(State::kScrollingScreen);
    // A single long frame uses up one appearance time even though 250 is past all of 100, 150 and
    // 200. The others follow one per frame, so none is lost.
    Frame(250);  // all three times have passed
    EXPECT_EQ(layer.spawnedCopies[0].size(), 1u);
    Frame(1);
    EXPECT_EQ(layer.spawnedCopies[0].size(), 2u);
    Frame(1);
    EXPECT_EQ(layer.spawnedCopies[0].size(), 3u);
    EXPECT_EQ(layer.nextSpawnIndex, -1);
}

TEST_F(ScrollingSceneTest, AFoundPairMakesNoCopiesButItsOldCopiesMoveOn) {
    ScrollingLayerState& layer = AddLayer({100, 600});
    AddPair(layer, L"item", 200, L"", 0, 500);
    AddPair(layer, L"scenery", 200, L"", 0, 600);
    layer.scrollTime = 100;
    layer.scrollDistance = -50;
    Enter(State::kScrollingScreen);
    // Just past the first time of 100, so each of the two pairs gets its first copy.
    Frame(101);
    ASSERT_EQ(layer.spawnedCopies.size(), 2u);
    Run(200);
    const SSSItem* oldCopy = layer.spawnedCopies[0][0].get();
    // The copy went from 500 to 450 in the first 100 ms and then stopped: a copy travels
    // scrollDistance once per appearance, not continuously.
    EXPECT_EQ(oldCopy->GetPosition(), ts::Point(450, 100));
    // Marks the pair without a press, so that its copy is not marked with it and can be followed
    // further.
    layer.itemPairs[0].first->flags[SSSItem::kFoundFlag] = true;
    // Elapsed is 101 + 200 + 320 = 621, past the second time. The found pair gets no new copy, but
    // the scenery beside it does.
    Run(320);  // past 600
    EXPECT_EQ(layer.spawnedCopies[0].size(), 1u);
    EXPECT_EQ(layer.spawnedCopies[1].size(), 2u);
    Run(200);
    // The second appearance also sent the old copies on by another 50, from 450 to 400. Of the
    // scenery, the old copy is two steps from 600 and the new one a single step.
    EXPECT_EQ(oldCopy->GetPosition(), ts::Point(400, 100));
    EXPECT_EQ(layer.spawnedCopies[1][0]->GetPosition(), ts::Point(500, 100));
    EXPECT_EQ(layer.spawnedCopies[1][1]->GetPosition(), ts::Point(550, 100));
    // The first items themselves stay where they are.
    EXPECT_EQ(layer.itemPairs[1].first->GetPosition(), ts::Point(600, 100));
}

TEST_F(ScrollingSceneTest, TheClockTicksEachSecondFromFifteenAndRunningOutEndsTheScene) {
    ScrollingLayerState& layer = AddLayer({16999});
    AddPair(layer, L"item", 200);
    script->scrollingTimeLeft = 17000;
    Enter(State::kScrollingScreen);
    // Steps of 250 ms pass through each full second, so no tick is jumped over and the last frame
    // ends exactly at 0.
    Run(17000, 250);
    EXPECT_EQ(SoundCount("Clock_Ticking"), 16);  // 15 .. 0
    // Guards the slice below, which would start before the beginning of a shorter list.
    ASSERT_GE(sounds.size(), 4u);
    const std::vector<std::string> tail(sounds.end() - 4, sounds.end());
    // The order matters: everything playing is stopped first, and a sting sent earlier would be
    // silenced with the rest.
    EXPECT_EQ(tail, (std::vector<std::string>{"Stop Music", "Stop Environments", "Stop Sfx", "Lose_Sting"}));
    EXPECT_EQ(script->scrollingTimeLeft, 0);
    // The losing frame visits no layer: 16999 had not passed before it.
    EXPECT_TRUE(layer.spawnedCopies.empty() || layer.spawnedCopies[0].empty());
    // The losing frame itself does not yet change the state; the result screen follows with a
    // later frame.
    EXPECT_EQ(script->GetState(), State::kScrollingScreen);
    Frame(20);
    EXPECT_EQ(script->GetState(), State::kScrollingResult);
}

TEST_F(ScrollingSceneTest, NothingRunsWhileLostPausedOrWithoutAClock) {
    ScrollingLayerState& layer = AddLayer({100});
    AddPair(layer, L"item", 200);
    struct Case {
        bool lose, paused;
        // A negative time left means a scene without a clock, which also keeps the elapsed time
        // and the copies at rest.
        int timeLeft;
    } const cases[] = {{true, false, 5000}, {false, true, 5000}, {false, false, -1}};
    for (const Case& c : cases) {
        script->loseShown = c.lose;
        script->pausedByDeactivation = c.paused;
        script->scrollingTimeLeft = c.timeLeft;
        script->scrollingElapsed = 0;
        Enter(State::kScrollingScreen);
        Run(200);
        EXPECT_EQ(script->scrollingTimeLeft, c.timeLeft);
        EXPECT_EQ(script->scrollingElapsed, 0);
        // The frame time is still taken while nothing runs. Otherwise the first frame after a
        // pause would count the whole pause as elapsed.
        EXPECT_EQ(script->lastFrameTime, gFakeNow);
        EXPECT_TRUE(layer.spawnedCopies.empty());
        // Leaves the scene between the cases, so that each Enter comes from another state.
        script->SetState(State::kCreditsClosed, 0);
        Frame(1);
    }
}

TEST_F(ScrollingSceneTest, AVoiceLineSoundsWhenDueAndTheNextIsScheduled) {
    script->voiceLineEvent = L"Train_Dax_3";
    script->voiceDue = 1000;
    script->voiceClock = 0;
    script->minTimeToNextSound = 1000;
    // Equal limits fix the random part at 500, which makes the next due time 1000 + 500 = 1500.
    script->minVariance = 500;
    script->maxVariance = 500;
    Enter(State::kScrollingScreen);
    Run(980);
    Frame(19);
    EXPECT_EQ(SoundCount("Train_Dax_3"), 0);
    // The clock reaches 980 + 19 + 1 = 1000. A voice line sounds on reaching its time, whereas a
    // copy has to wait until its time is exceeded.
    Frame(1);
    EXPECT_EQ(SoundCount("Train_Dax_3"), 1);
    // The clock starts over with each line, so the due time counts from the last line and not from
    // the start of the scene.
    EXPECT_EQ(script->voiceClock, 0);
    EXPECT_EQ(script->voiceDue, 1500);
}

TEST_F(ScrollingSceneTest, ALongVoiceLineNameIsSentWhole) {
    // Event names reach the audio library cut at 255 bytes, never at a
    // smaller buffer of the conversion.
    script->voiceLineEvent = std::wstring(300, L'v');
    script->voiceDue = 10;
    Enter(State::kScrollingScreen);
    Frame(10);
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds.back(), std::string(255, 'v'));
}

// ---- presses -------------------------------------------------------------------

TEST_F(ScrollingSceneTest, APressFindsAVisibleObjectAndMarksItsPair) {
    ScrollingLayerState& layer = AddLayer();
    // Both items lie under the press, one almost transparent and one opaque. Whichever is met,
    // both halves of the pair are marked.
    AddPair(layer, L"item", 1, L"item", 255);
    Enter(State::kScrollingScreen);
    Press();
    EXPECT_TRUE(Found(layer.itemPairs[0].first.get()));
    EXPECT_TRUE(Found(layer.itemPairs[0].second.get()));
}

TEST_F(ScrollingSceneTest, AButtonPressReachesTheLayersThroughTheScriptsInput) {
    ScrollingLayerState& layer = AddLayer();
    AddPair(layer, L"item", 200, L"item", 200);
    Enter(State::kScrollingScreen);
    InputEvent press;
    press.SetType(kEventButtonDown);
    press.SetInt(3, 1);
    press.SetPoint(16, ts::Point(105, 105));
    // Goes through the general event handling instead of the direct call used by Press, so the
    // route from a mouse button to the layers is covered as well.
    script->HandleEvent(press);
    EXPECT_TRUE(Found(layer.itemPairs[0].first.get()));
}

// The two items of scenery have different limits: the first blocks from alpha 1, the second only
// above 180. What blocks shields the object below it.
TEST_F(ScrollingSceneTest, PressesFollowTheBlockingThresholds) {
    // An object pair below, something on top in the same untimed layer.
    struct Case {
        const wchar_t* what;
        const wchar_t* topFirst;
        int topFirstAlpha;
        const wchar_t* topSecond;
        int topSecondAlpha;
        bool objectFound;
    } const cases[] = {
        {L"scenery first item at alpha 1 blocks", L"scenery", 1, L"scenery", 0, false},
        {L"a transparent scenery first item lets through", L"scenery", 0, L"scenery", 0, true},
        {L"scenery second item at 180 lets through", L"scenery", 0, L"scenery", 180, true},
        {L"scenery second item at 181 blocks", L"scenery", 0, L"scenery", 181, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::string(c.what, c.what + wcslen(c.what)));
        // Same order as in TearDown: the script's pointers must be gone before the layers of the
        // last case are destroyed.
        script->scrollingLayers.clear();
        layers.clear();
        ScrollingLayerState& layer = AddLayer();
        AddPair(layer, L"item", 200, L"item", 200);
        // Pairs added later lie on top, so the scenery is met before the object.
        AddPair(layer, c.topFirst, c.topFirstAlpha, c.topSecond, c.topSecondAlpha);
        Enter(State::kScrollingScreen);
        Press();
        EXPECT_EQ(Found(layer.itemPairs[0].first.get()), c.objectFound);
        // Scenery can block a press but is not itself found, whatever its alpha.
        EXPECT_TRUE(Untouched(layer.itemPairs[1].first.get()));
    }
}

TEST_F(ScrollingSceneTest, ACopyOfSceneryBlocksOnlyAbove180) {
    for (int alpha : {180, 181}) {
        SCOPED_TRACE(alpha);
        script->scrollingLayers.clear();
        layers.clear();
        ScrollingLayerState& layer = AddLayer({1000});
        // The pair's own item is fully transparent, so the press can only meet the copy.
        const size_t object = AddPair(layer, L"item", 0);
        AddCopy(layer, object, L"item", 200);
        const size_t scenery = AddPair(layer, L"scenery", 0);
        AddCopy(layer, scenery, L"scenery", alpha);
        Enter(State::kScrollingScreen);
        Press();
        // Copies of scenery follow the limit of the second item and not the stricter one of the
        // first: 180 lets the press through, 181 stops it.
        EXPECT_EQ(Found(layer.spawnedCopies[object][0].get()), alpha == 180);
    }
}

TEST_F(ScrollingSceneTest, OneFindPerUntimedLayerAndOnePerLayerOfAPress) {
    ScrollingLayerState& lower = AddLayer();
    AddPair(lower, L"item", 200, L"item", 200);
    ScrollingLayerState& upper = AddLayer();
    AddPair(upper, L"item", 200, L"item", 200);
    AddPair(upper, L"item", 200, L"item", 200);
    Enter(State::kScrollingScreen);
    Press();
    // Pairs are tried from the last to the first. In an untimed layer the first find ends the
    // search, which leaves the pair below it untouched.
    EXPECT_TRUE(Found(upper.itemPairs[1].first.get()));  // topmost
    EXPECT_TRUE(Untouched(upper.itemPairs[0].first.get()));
    // A find does not shield the layers underneath, so a single press can find one object in each
    // of them.
    EXPECT_TRUE(Found(lower.itemPairs[0].first.get()));
    EXPECT_EQ(script->scrollingFound, 2);
}

TEST_F(ScrollingSceneTest, ATimedPairFoundThroughACopyMarksEveryCopyAndTheSearchGoesOn) {
    ScrollingLayerState& layer = AddLayer({1000});
    const size_t a = AddPair(layer, L"item", 0);
    // Covers 400 to 419, well away from the press at 105, so it can only be marked through its
    // pair.
    SSSItem* far = AddCopy(layer, a, L"item", 200, 400);  // not under the press
    SSSItem* near = AddCopy(layer, a, L"item", 200);
    const size_t b = AddPair(layer, L"item", 0);
    SSSItem* other = AddCopy(layer, b, L"item", 200);
    Enter(State::kScrollingScreen);
    Press();
    EXPECT_TRUE(Found(layer.itemPairs[a].first.get()));
    EXPECT_TRUE(Found(near));
    EXPECT_TRUE(Found(far));
    // Within a timed layer the next pair is still tried.
    EXPECT_TRUE(Found(other));
    EXPECT_TRUE(Found(layer.itemPairs[b].first.get()));
    // Counted by pair, not by copy: three copies vanish, but two objects were found.
    EXPECT_EQ(script->scrollingFound, 2);
}

// A found object is gone from the ride however it was found: the copies of
// a timed pair found through its first item go with it, so none is drawn
// or found again.
TEST_F(ScrollingSceneTest, ATimedPairFoundThroughItsFirstItemTakesItsCopiesWithIt) {
    ScrollingLayerState& layer = AddLayer({1000, 2000, 3000});
    const size_t a = AddPair(layer, L"item", 200);
    SSSItem* early = AddCopy(layer, a, L"item", 200, 400);
    SSSItem* late = AddCopy(layer, a, L"item", 200, 600);
    Enter(State::kScrollingScreen);
    // Lands on the pair's own item at 100; the copies at 400 and 600 are elsewhere.
    Press();
    EXPECT_TRUE(Found(layer.itemPairs[a].first.get()));
    EXPECT_TRUE(Found(early));
    EXPECT_TRUE(Found(late));
    // These presses land where the copies were. They must neither be found nor raise the count a
    // second time.
    Press(405, 105);
    Press(605, 105);
    EXPECT_EQ(script->scrollingFound, 1);
}

// The band keeps sliding after a find, but the found object's other copy
// does not come back into view when it goes round.
TEST_F(ScrollingSceneTest, AFoundObjectStaysHiddenWhenTheBandGoesRound) {
    ScrollingLayerState& layer = AddLayer();
    AddPair(layer, L"item", 200, L"item", 200, 100);
    AddPair(layer, L"item", 200, L"item", 200, 300);  // right edge 320 = R
    Enter(State::kScrollingScreen);
    script->scrollDialogOpen = true;
    // Closing the start dialog is what sets the band in motion, so the layer must be complete
    // before this call.
    script->ClickSearchSceneBlock(State::kScrollingScreen, ClickId::kScrollingStart);
    // One round covers R = 320 at speed 2.0, which takes 320 * 50 / 2 = 8000 ms.
    const int duration = 320 * 50 / 2;
    Press(102, 102);
    ASSERT_EQ(script->scrollingFound, 1);
    // Two full rounds and a little more, so both twins have been sent back to their start, the
    // moment at which a hidden one might be shown again.
    Run(2 * duration + 200, 50);
    for (const SSSItem* item : {layer.itemPairs[0].first.get(), layer.itemPairs[0].second.get()})
        EXPECT_FALSE(item->IsVisible());
    // The object not found still goes round in view.
    EXPECT_TRUE(layer.itemPairs[1].first->IsVisible());
    EXPECT_TRUE(layer.itemPairs[1].second->IsVisible());
}

TEST_F(ScrollingSceneTest, ASecondItemStillInPlayIsFoundAfterItsFirst) {
    ScrollingLayerState& layer = AddLayer();
    AddPair(layer, L"item", 200, L"item", 200);
    // Sets up a half-marked pair: the first item is found but its twin is still in play.
    layer.itemPairs[0].first->flags[SSSItem::kFoundFlag] = true;
    Enter(State::kScrollingScreen);
    Press();
    EXPECT_TRUE(Found(layer.itemPairs[0].second.get()));
    // The find through the second item also completes the flags that the first was lacking.
    EXPECT_TRUE(layer.itemPairs[0].first->flags[SSSItem::kCollectedFlag]);
    // Marked both: a second press finds nothing more.
    layer.itemPairs[0].second->SetVisible(true);
    Press();
    EXPECT_EQ(script->scrollingFound, 1);
}

TEST_F(ScrollingSceneTest, PressesDoNothingWhileTheDialogIsUpOrInAnotherState) {
    ScrollingLayerState& layer = AddLayer();
    AddPair(layer, L"item", 200, L"item", 200);
    Enter(State::kScrollingScreen);
    script->scrollDialogOpen = true;
    Press();
    EXPECT_TRUE(Untouched(layer.itemPairs[0].first.get()));
    script->scrollDialogOpen = false;
    // The dialog is closed again here, so the state alone keeps the press out.
    Enter(State::kSearchScene);
    Press();
    EXPECT_TRUE(Untouched(layer.itemPairs[0].first.get()));
}

// ---- the start -----------------------------------------------------------------

TEST_F(ScrollingSceneTest, AnUntimedLayerRunsAsABandOfTwoCopiesRApart) {
    ScrollingLayerState& layer = AddLayer();
    AddPair(layer, L"scenery", 200, L"scenery", 200, 100);
    AddPair(layer, L"item", 200, L"item", 200, 310);  // right edge 330 = R
    Enter(State::kScrollingScreen);
    script->scrollDialogOpen = true;
    // Set beforehand to show that the start clears it. Left on, it would stop the scene's frames.
    script->loseShown = true;
    script->ClickSearchSceneBlock(State::kScrollingScreen, ClickId::kScrollingStart);
    EXPECT_FALSE(script->scrollDialogOpen);
    EXPECT_FALSE(script->loseShown);
    const int r = 330;
    const int duration = r * 50 / 2;  // speed 2.0
    for (const auto& pair : layer.itemPairs) {
        auto* moverA = FindModifierOf<SSSMoveTo>(pair.first.get());
        auto* moverB = FindModifierOf<SSSMoveTo>(pair.second.get());
        ASSERT_NE(moverA, nullptr);
        ASSERT_NE(moverB, nullptr);
        EXPECT_EQ(moverA->GetDuration(), duration);
        // The first twin moves from its home point to R left of it, while the second comes from R
        // on the right to the same home point. At the end the second stands where the first began,
        // so the round can repeat without a visible jump.
        EXPECT_EQ(moverA->GetDestination(), pair.first->homePoint - ts::Point(r, 0));
        EXPECT_EQ(moverB->GetDestination(), pair.first->homePoint);
        EXPECT_EQ(pair.second->GetPosition().x - pair.first->GetPosition().x, r);
        EXPECT_TRUE(pair.first->IsVisible());
        EXPECT_TRUE(pair.second->IsVisible());
    }
    Run(duration / 2, 50);
    // Both twins move at the same rate, so the gap of R also holds halfway and the band shows
    // neither a hole nor an overlap.
    for (const auto& pair : layer.itemPairs)
        EXPECT_EQ(pair.second->GetPosition().x - pair.first->GetPosition().x, r);
}

TEST_F(ScrollingSceneTest, ATimedLayerEntersWithItsLeftEdgeAt810) {
    ScrollingLayerState& layer = AddLayer({1000});
    AddPair(layer, L"scenery", 200, L"", 0, 100);
    AddPair(layer, L"item", 200, L"", 0, 300);
    // Widens the second item so that it sets the right edge: R = 300 + 50 = 350.
    layer.itemPairs[1].first->SetSurface(MakeSurface(50, kItemSize, 200));  // R = 350
    Enter(State::kScrollingScreen);
    script->ClickSearchSceneBlock(State::kScrollingScreen, ClickId::kScrollingStart);
    // The whole layer shifts by 710 so that its leftmost item, at 100, starts at 810. The item at
    // 300 lands on 1010 and keeps its distance.
    EXPECT_EQ(layer.itemPairs[0].first->GetPosition(), ts::Point(810, 100));
    EXPECT_EQ(layer.itemPairs[1].first->GetPosition(), ts::Point(1010, 100));
    EXPECT_EQ(layer.itemPairs[1].first->homePoint, ts::Point(1010, 100));
    // Comes to -1060, which takes the band's right edge from 1060 to 0, so the whole band has
    // crossed the left border.
    EXPECT_EQ(layer.scrollDistance, -810 - 350 + 100);
    // Comes to 1160 * 50 / 2 = 29000 ms. The time is based on R and not on the distance above,
    // which is 100 shorter.
    EXPECT_EQ(layer.scrollTime, (350 + 810) * 50 / 2);
    // In a timed layer the pair's own items stay put and serve as patterns; the movement belongs
    // to their copies.
    EXPECT_EQ(FindModifierOf<SSSMoveTo>(layer.itemPairs[0].first.get()), nullptr);
}

TEST_F(ScrollingSceneTest, SpeedsBelowOneThousandthAreClampedRatherThanDividedBy) {
    ScrollingLayerState& layer = AddLayer();
    // Both speeds come to less than one thousandth, which as a whole number of thousandths would
    // be 0.
    layer.speedMin = 0.0004f;
    layer.speedMax = 0.0009f;
    AddPair(layer, L"item", 200, L"item", 200, 0);  // R = 20
    Enter(State::kScrollingScreen);
    script->ClickSearchSceneBlock(State::kScrollingScreen, ClickId::kScrollingStart);
    auto* mover = FindModifierOf<SSSMoveTo>(layer.itemPairs[0].first.get());
    ASSERT_NE(mover, nullptr);
    // The divisor D is the speed in thousandths: 2.0 gives 2000, and here the smallest allowed
    // value of 1 gives 20 * 50 * 1000 = 1000000 ms, very slow but finite.
    EXPECT_EQ(mover->GetDuration(), 20 * 50 * 1000);  // D clamped to 1
}

}  // namespace
