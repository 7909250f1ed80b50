// The scrolling search screen's start (state 154), its result dialog (155)
// and its releases: the vehicle's clip, the strip extent carried across the
// layers and the start click's recomputation, no layers, the dialog's texts
// (data never used as a format), the passed and failed forms, the retry and
// the two ways back to the map.
#include <gtest/gtest.h>

#include "adventure/content/MyButton.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/KeyAnswers.h"
#include "scene/KeyFocus.h"
#include "tests/adventure/support/SearchSceneFixture.h"
#include "tests/scene/ResTestSupport.h"
#include "tests/scene/WidgetTestSupport.h"

namespace {

using adventuretest::SearchSceneTest;

// Gives each test a train screen with known texts. A test adds its layers before entering
// kScrollingScreen, since entering that state measures and places them. The number to find is 12,
// unlike the pass mark of 20, so a mix-up of the two shows in the dialog texts.
class ScrollingStartTest : public SearchSceneTest {
protected:
    void SetUp() override {
        SearchSceneTest::SetUp();
        LevelItemsRecord& record = Record();
        record.isScrollingLocked = L"train";
        record.scrollingNumToFind = 12;
        record.scrollingFind = L"Curios";
        record.scrollingFindNonPlural = L"Curio";
        record.scrollingImage = L"ss_picture";
        record.scrollingMusic = L"Scrolling_Screen1";
        record.scrollingEnvironment = L"Env_Train";
        // The dialog texts are built as Pre, then the noun, then Post, with the number written in
        // place of %d: "Find %d " + "Curios" + "!" reads "Find 12 Curios!".
        script->guiString8Pre = L"Find %d ";
        script->guiString8Post = L"!";
        script->guiString5Pre = L"You found ";
        script->guiString5Post = L".";
        script->guiString6Pre = L"Find %d of them; every ";
        script->guiString6Post = L" counts.";
        script->guiString7Pre = L"Every ";
        script->guiString7Post = L" became a jewel.";
    }
    // Gives null both for an empty link and for an item of another type, so tests assert the
    // result before using it where either could happen.
    Actor* Part(const ItemLink& link) const { return dynamic_cast<Actor*>(link.Get()); }
    TextBlock* Text(const ItemLink& link) const { return dynamic_cast<TextBlock*>(link.Get()); }
};

TEST_F(ScrollingStartTest, TheScreenIsClippedToTheVehiclesWindow) {
    Layer({10}, 20, false);
    // The cases depend on their order: the unknown vehicle at the end must keep the clip set by
    // the boat before it.
    struct ClipCase {
        const wchar_t* vehicle;
        ts::Rect clip;
    };
    const ClipCase cases[] = {
        // Each window from the screen's left edge, where the scenery still
        // shows beside the side panel, to its vehicle's right edge.
        {L"train", ts::Rect(0, 56, 950, 554)},
        {L"airship", ts::Rect(0, 45, 966, 553)},
        {L"boat", ts::Rect(0, 0, 950, 573)},
        {L"submarine", ts::Rect(0, 0, 950, 573)},  // unknown: the last clip stays
    };
    for (const ClipCase& c : cases) {
        // Narrows the name character by character, which is right only for plain ASCII names.
        SCOPED_TRACE(std::string(c.vehicle, c.vehicle + std::wcslen(c.vehicle)));
        script->MakeStateCurrent(0);
        // Turned off before each start, so that the check below proves the start turns clipping
        // on.
        script->scrollingScreenScriptItem.SetClipChildren(false);
        Record().isScrollingLocked = c.vehicle;
        EnterScene(State::kScrollingRetry);  // the screen released, as between two rides
        EnterScene(State::kScrollingScreen);
        EXPECT_EQ(script->scrollingScreenScriptItem.GetClipRect(), c.clip);
        EXPECT_TRUE(script->scrollingScreenScriptItem.GetClipChildren());
    }
}

TEST_F(ScrollingStartTest, TheStripExtentRunsOnAcrossLayersAndPlacesTheTimedLayerBeyondTheEdge) {
    // An untimed layer reaching to 1500 + 200, then a timed layer whose
    // leftmost item stands at x 40.
    ScrollingLayerState& band = Layer({300, 1500}, 200, false);
    // The first layer's reference is still used after this call, so the fixture has to keep layer
    // states at fixed addresses.
    ScrollingLayerState& timed = Layer({40, 90}, 10, true);
    EnterScene(State::kScrollingScreen);
    ASSERT_EQ(script->scrollingLayers.size(), 2u);
    // The step covers the screen's 810, the 1700 reached by the layer before, and gives back the
    // 40 at which the leftmost item stands.
    EXPECT_EQ(timed.scrollDistance, -810 - 1700 + 40);  // -2470
    // The whole layer moves by 810 - 40 = 770, so its leftmost item lands on 810 and the gaps
    // between items stay as they were.
    EXPECT_EQ(timed.itemPairs[0].first->GetPosition(), ts::Point(40 + 770, 100));
    EXPECT_EQ(timed.itemPairs[1].first->GetPosition(), ts::Point(90 + 770, 100));
    // The home point moves along with the item; a retry puts the item back there and not at the x
    // from the file.
    EXPECT_EQ(timed.itemPairs[1].first->homePoint, ts::Point(860, 100));
    // One list of copies for each item pair, ready before the first copy is made.
    EXPECT_EQ(timed.spawnedCopies.size(), 2u);
    // The band's twins follow one strip length (1700) behind.
    EXPECT_EQ(band.itemPairs[0].second->GetPosition(), ts::Point(2000, 100));
    EXPECT_EQ(band.itemPairs[1].second->GetPosition(), ts::Point(3200, 100));
    for (auto& pair : band.itemPairs) {
        EXPECT_EQ(pair.first->GetParent(), &script->scrollingScreenScriptItem);
        EXPECT_EQ(pair.second->GetParent(), &script->scrollingScreenScriptItem);
    }

    // The start click recomputes the timed layer's step from where it now
    // stands: its left edge is at 810, so the step is minus its right edge.
    script->ClickSearchSceneBlock(State::kScrollingScreen, ClickId::kScrollingStart);
    const int right = 860 + 10;
    // The right edge is 870 and the left edge 810, so the step is -810 - 870 + 810 = -870. The
    // extent of the layer before no longer counts, and the click must not move the items a second
    // time.
    EXPECT_EQ(timed.scrollDistance, -810 - right + 810);
    EXPECT_EQ(timed.itemPairs[0].first->GetPosition(), ts::Point(810, 100));
    EXPECT_GT(timed.scrollTime, 0);
}

TEST_F(ScrollingStartTest, AnUntimedLayerAfterATimedOneTakesTheExtentOfBoth) {
    Layer({600}, 100, true);
    ScrollingLayerState& band = Layer({20}, 30, false);
    EnterScene(State::kScrollingScreen);
    // The timed layer's item (600 + 100) is the widest reach; the band's
    // item does not pass it.
    EXPECT_EQ(band.itemPairs[0].second->GetPosition(), ts::Point(20 + 700, 100));
}

TEST_F(ScrollingStartTest, TheStartSetsTheClockTheDialogAndTheSounds) {
    Layer({10}, 20, false);
    // A count left over from an earlier ride, which the start has to clear.
    script->scrollingFound = 7;
    EnterScene(State::kScrollingScreen);
    EXPECT_EQ(script->scrollingTimeLeft, 90000);
    EXPECT_EQ(script->scrollingElapsed, 0);
    EXPECT_EQ(script->scrollingFound, 0);
    // Comes from the location's record, and is also the number shown in the dialog text.
    EXPECT_EQ(script->scrollingToFind, 12);
    EXPECT_TRUE(script->sceneInputLocked);
    EXPECT_TRUE(script->scrollDialogOpen);
    EXPECT_TRUE(Sent("Scrolling_Screen1"));
    EXPECT_TRUE(Sent("Env_Train"));
    EXPECT_TRUE(Sent("Pop-up_dialog"));
    EXPECT_EQ(script->scrollingScreenScriptItem.GetParent(), script->sceneNode.get());
    EXPECT_EQ(script->scrollingScreenScriptItem.GetPriority(), 1);

    ASSERT_NE(Text(script->dialogItem3), nullptr);
    EXPECT_EQ(Text(script->dialogItem3)->GetText(), L"Find 12 Curios!");
    EXPECT_EQ(Text(script->dialogItem3)->GetPosition(), ts::Point(75, 190));
    EXPECT_EQ(Text(script->dialogItem2)->GetPosition(), ts::Point(255, 350));
    Actor* panel = Part(script->dialogItem1);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetAnim()->GetId(), L"SSSDialog");
    EXPECT_EQ(panel->GetPosition(), ts::Point(277, 167));
    // The box over a dim of the whole screen, both over the side panel and
    // the screen's buttons (26000).
    EXPECT_GT(panel->GetPriority(), 26000);
    Actor* dim = Part(script->dialogDim);
    ASSERT_NE(dim, nullptr);
    EXPECT_TRUE(dim->IsVisible());
    EXPECT_EQ(dim->GetPosition(), ts::Point(0, 0));
    EXPECT_GT(dim->GetPriority(), 26000);
    EXPECT_LT(dim->GetPriority(), panel->GetPriority());
    // The pictures centred on their points (20 x 30).
    EXPECT_EQ(Part(script->dialogItem4)->GetPosition(), ts::Point(465, 275));
    EXPECT_EQ(Part(script->dialogItem5)->GetPosition(), ts::Point(65, 295));
    Item* ok = script->dialogItem6.Get();
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->GetPosition(), ts::Point(475 - 15, 370));
    EXPECT_EQ(ok->GetClickID(), ClickId::kScrollingStart);
    Item* retry = script->dialogRetryButton.Get();
    ASSERT_NE(retry, nullptr);
    EXPECT_EQ(retry->GetClickID(), ClickId::kScrollingRetry);
    EXPECT_EQ(retry->GetPosition(), ts::Point(555 - 20, 417));
    // The retry button is built with the start box but stays hidden; a failed result shows it.
    EXPECT_FALSE(retry->IsVisible());
    for (Item* part : {script->dialogItem3.Get(), script->dialogItem1.Get(), ok, retry})
        EXPECT_EQ(part->GetParent(), script->sceneNode.get());
    // No state is asked for: the screen waits for the player's OK.
    EXPECT_EQ(Requested(), -1);
}

TEST_F(ScrollingStartTest, TheClockWaitsForTheStartDialogsOk) {
    Layer({10}, 20, true);
    EnterScene(State::kScrollingScreen);
    script->UpdateScrollingScene(1000);
    // Behind the dialog the frame time is still remembered though nothing is counted. The frame at
    // 6200 therefore adds 200, measured from 6000, and not the 5200 since the first frame.
    script->UpdateScrollingScene(6000);
    EXPECT_EQ(script->scrollingTimeLeft, 90000);
    EXPECT_EQ(script->scrollingElapsed, 0) << "no copy may appear behind the dialog";
    script->ClickSearchSceneBlock(State::kScrollingScreen, ClickId::kScrollingStart);
    script->UpdateScrollingScene(6200);
    EXPECT_EQ(script->scrollingTimeLeft, 89800);
    EXPECT_EQ(script->scrollingElapsed, 200);
}

TEST_F(ScrollingStartTest, AGapBetweenFramesIsNotRideTime) {
    Layer({10}, 20, true);
    EnterScene(State::kScrollingScreen);
    script->UpdateScrollingScene(1000);
    script->ClickSearchSceneBlock(State::kScrollingScreen, ClickId::kScrollingStart);
    struct Step {
        int now;
        int timeLeft;
    };
    // Frames a quarter second apart count in full; a longer gap counts a
    // quarter second, a clock set back counts nothing.
    for (const Step step : {Step{1250, 89750}, Step{9250, 89500}, Step{9000, 89500}, Step{9100, 89400}}) {
        script->UpdateScrollingScene(step.now);
        EXPECT_EQ(script->scrollingTimeLeft, step.timeLeft) << step.now;
        EXPECT_EQ(script->scrollingElapsed, 90000 - step.timeLeft) << step.now;
    }
    EXPECT_EQ(Requested(), -1) << "the ride ran out over a pause";
}

TEST_F(ScrollingStartTest, ReturnOnTheStartAndResultBoxesGivesTheirOkAtOnce) {
    // Return (or the keypad's Enter), with no focus on the box yet, answers
    // the box with its OK: the start box starts the ride, the result box,
    // passed or failed, closes as its OK closes it.
    Layer({10}, 20, false);
    const auto key = [&](int state, int code) {
        // Focus left on a button of the box before would take the key itself, and the test is
        // about a box without focus.
        keyanswers::TheKeyFocus().Clear();
        script->MakeStateCurrent(state);
        InputEvent event = widgettest::KeyDown(code);
        root->DispatchEvent(event);
        root->ProcessEventQueue();
    };
    for (const int code : {keyanswers::kKeyReturn, keyanswers::kKeyPadEnter}) {
        SCOPED_TRACE(code);
        // 20 finds give the passed box and 0 the failed one, where Retry stands beside OK and must
        // not be the one that Return picks.
        for (const int found : {20, 0}) {
            SCOPED_TRACE(found);
            script->MakeStateCurrent(0);
            // Releases the screen left by the round before, so that the start builds its box anew.
            EnterScene(State::kScrollingRetry);
            EnterScene(State::kScrollingScreen);
            ASSERT_TRUE(script->scrollDialogOpen);
            key(State::kScrollingScreen, code);
            EXPECT_FALSE(script->scrollDialogOpen) << "Return did not start the ride";
            script->scrollingFound = found;
            EnterScene(State::kScrollingResult);
            // The box's first frame: its OK begins to fade in.
            for (int frame = 0; frame < 2; ++frame) {
                gFakeNow += 20;
                root->Update();
            }
            Item* ok = script->dialogItem6.Get();
            ASSERT_NE(ok, nullptr);
            // OK has to be enabled beforehand, or the check after the key press would pass without
            // any answer.
            ASSERT_TRUE(ok->IsEnabled());
            key(State::kScrollingResult, code);
            // OK closes the box (Retry would ask for the ride again); with
            // nothing found the ride ends at once.
            EXPECT_FALSE(ok->IsEnabled()) << "Return did not answer the result";
            EXPECT_EQ(Requested(), found ? -1 : State::kScrollingDone);
        }
    }
    // The key focus is shared by whoever calls TheKeyFocus, so it is cleared to leave nothing for
    // the next test.
    keyanswers::TheKeyFocus().Clear();
}

TEST_F(ScrollingStartTest, AScreenWithoutLayersGoesStraightToTheShortRelease) {
    restest::LogWatch log;
    EnterScene(State::kScrollingScreen);
    EXPECT_EQ(log.Count(L"Error - no items on this scrolling search screen - transferring back to map"), 1);
    // The start asks for the release but does not stop there; it goes on to build the dialog,
    // which the release then has to take down.
    EXPECT_EQ(Requested(), State::kScrollingRelease);
    // The rest ran: the dialog stands.
    EXPECT_NE(script->dialogItem6.Get(), nullptr);
    EnterScene(State::kScrollingRelease);
    // This way back to the map asks for the reveal, unlike the map button's way.
    EXPECT_TRUE(script->mapRevealPending);
    EXPECT_EQ(script->dialogItem6.Get(), nullptr);
    EXPECT_EQ(script->scrollingScreenScriptItem.GetParent(), nullptr);
}

TEST_F(ScrollingStartTest, ANumberIsWrittenIntoASettingsTextByHandAndNothingElseIsAFormat) {
    struct FormatCase {
        const wchar_t* text;
        int value;
        const wchar_t* result;
    };
    // Just the first %d is replaced. Other % marks and a second %d are copied as they stand, and a
    // text without %d comes back unchanged.
    const FormatCase cases[] = {
        {L"Find %d Curios", 5, L"Find 5 Curios"},
        {L"%s and %n stay: %d", 20, L"%s and %n stay: 20"},
        {L"%d then %d", 3, L"3 then %d"},
        {L"no number", 9, L"no number"},
        {L"100%", 1, L"100%"},
        {L"", 1, L""},
    };
    for (const FormatCase& c : cases) EXPECT_EQ(MinGameScript::FormatFirstNumber(c.text, c.value), c.result);

    // A "%s" or "%n" in the dialog's settings texts shows as it is.
    Layer({10}, 20, false);
    script->guiString8Pre = L"Spot %s%n %d ";
    EnterScene(State::kScrollingScreen);
    EXPECT_EQ(Text(script->dialogItem3)->GetText(), L"Spot %s%n 12 Curios!");
    script->MakeStateCurrent(0);
    script->guiString5Pre = L"%n%s ";
    script->guiString6Pre = L"%s %d ";
    script->scrollingFound = 3;
    EnterScene(State::kScrollingResult);
    EXPECT_EQ(Text(script->dialogItem3)->GetText(), L"%n%s 3 Curios.");
    // The 20 here is the pass mark, not the record's 12, and the noun is the singular form.
    EXPECT_EQ(Text(script->dialogItem2)->GetText(), L"%s 20 Curio counts.");
}

// Expected texts for one count of finds. The singular appears in the title for exactly 1; 0 takes
// the plural like the larger counts. The body depends on whether the ride was passed.
struct ResultCase {
    int found;
    bool passed;
    const wchar_t* title;
    const wchar_t* body;
};

TEST_F(ScrollingStartTest, TheResultIsPassedAtTwentyFindsWhateverTheNumberToFind) {
    const ResultCase cases[] = {
        {20, true, L"You found 20 Curios.", L"Every Curio became a jewel."},
        {19, false, L"You found 19 Curios.", L"Find 20 of them; every Curio counts."},
        {1, false, L"You found 1 Curio.", L"Find 20 of them; every Curio counts."},
        {0, false, L"You found 0 Curios.", L"Find 20 of them; every Curio counts."},
    };
    Layer({10}, 20, false);
    for (const ResultCase& c : cases) {
        SCOPED_TRACE(c.found);
        script->MakeStateCurrent(0);
        // Each case plays a whole ride again: release, start, OK, then the result with the count
        // set by hand.
        EnterScene(State::kScrollingRetry);
        EnterScene(State::kScrollingScreen);
        script->ClickSearchSceneBlock(State::kScrollingScreen, ClickId::kScrollingStart);
        script->scrollingFound = c.found;
        // Made after the start, so the music found below has to come from the result and not from
        // the start's own sounds.
        adventuretest::SoundRecorder recorder;
        EnterScene(State::kScrollingResult);
        EXPECT_EQ(Text(script->dialogItem3)->GetText(), c.title);
        EXPECT_EQ(Text(script->dialogItem2)->GetText(), c.body);
        Actor* ok = Part(script->dialogItem6);
        Actor* retry = Part(script->dialogRetryButton);
        ASSERT_NE(ok, nullptr);
        ASSERT_NE(retry, nullptr);
        EXPECT_EQ(ok->GetClickID(), ClickId::kScrollingOk);
        EXPECT_TRUE(ok->IsEnabled());
        // The qualified name calls Item's own version and passes by any override in Actor, so the
        // check asks whether the button is shown, not whether the fade has made it visible yet.
        EXPECT_TRUE(ok->Item::IsVisible());  // shown, fading in from alpha 0
        // A lone OK stands at 475. With Retry beside it the two stand 80 to each side of that, at
        // 395 and 555.
        EXPECT_EQ(ok->GetPosition(), ts::Point((c.passed ? 475 : 395) - 15, 417));
        EXPECT_EQ(retry->Item::IsVisible(), !c.passed);
        if (!c.passed) {
            EXPECT_TRUE(retry->IsEnabled());
            ASSERT_NE(Last<Fader>(retry), nullptr);
            EXPECT_EQ(Last<Fader>(retry)->GetEndAlpha(), 255);
        }
        Actor* panel = Part(script->dialogItem1);
        EXPECT_EQ(panel->GetAnim()->GetId(), L"SSSDialog2");
        EXPECT_EQ(panel->GetPosition(), ts::Point(219, 147));
        EXPECT_EQ(panel->GetAlpha(), 0);
        ASSERT_NE(Last<Fader>(panel), nullptr);
        EXPECT_EQ(Last<Fader>(panel)->GetDuration(), 200);
        EXPECT_EQ(Last<Fader>(panel)->GetEndAlpha(), 255);
        // The texts fade in over 500, slower than the panel's 200, so they are still fading when
        // the panel stands in full.
        EXPECT_EQ(Last<Fader>(script->dialogItem3.Get())->GetDuration(), 500);
        EXPECT_FALSE(script->scrollDialogOpen);
        bool music = false;
        for (const auto& event : recorder.events()) music = music || event.name == "Map_Music";
        EXPECT_TRUE(music);
        // The result asks for no state by itself; it waits for one of its buttons.
        EXPECT_EQ(Requested(), -1);
    }
}

TEST_F(ScrollingStartTest, TheResultFreezesTheStrip) {
    ScrollingLayerState& band = Layer({10}, 20, false);
    EnterScene(State::kScrollingScreen);
    script->ClickSearchSceneBlock(State::kScrollingScreen, ClickId::kScrollingStart);
    // Makes sure the strip really was moving, as the checks for empty modifiers would otherwise
    // prove nothing.
    ASSERT_FALSE(band.itemPairs[0].first->GetModifiers().empty());
    EnterScene(State::kScrollingResult);
    // Both items of a pair must stop, or the twin would scroll on behind the result box.
    EXPECT_TRUE(band.itemPairs[0].first->GetModifiers().empty());
    EXPECT_TRUE(band.itemPairs[0].second->GetModifiers().empty());
}

TEST_F(ScrollingStartTest, ARetryPutsEveryItemBackAndBuildsTheScreenAgain) {
    ScrollingLayerState& timed = Layer({40, 90}, 10, true);
    ScrollingLayerState& band = Layer({300}, 50, false);
    EnterScene(State::kScrollingScreen);
    script->ClickSearchSceneBlock(State::kScrollingScreen, ClickId::kScrollingStart);
    // Taken after the start, which has already moved the layer: the home is x 810, not the 40 it
    // was built with.
    const ts::Point timedHome = timed.itemPairs[0].first->homePoint;
    // Part of the screen played: copies out, items moved and found.
    script->scrollingElapsed = 6000;
    script->SpawnScrollingCopies(timed);
    ASSERT_FALSE(timed.spawnedCopies.empty());
    ASSERT_FALSE(timed.spawnedCopies[0].empty());
    timed.itemPairs[0].first->SetPosition(ts::Point(-50, 100));
    band.itemPairs[0].first->flags[SSSItem::kFoundFlag] = true;
    band.itemPairs[0].second->flags[SSSItem::kCollectedFlag] = true;
    // The twin is marked and moved apart from its partner, since the retry has to restore both
    // items of a pair.
    band.itemPairs[0].second->SetPosition(ts::Point(999, 100));
    script->scrollingFound = 4;
    EnterScene(State::kScrollingResult);
    script->ClickSearchSceneBlock(State::kScrollingResult, ClickId::kScrollingRetry);
    int delay = 0;
    // The click goes to kScrollingRetry after 600, and that state goes on to the screen after 50,
    // so the release is done before the start builds again.
    EXPECT_EQ(Delayed(&delay), State::kScrollingRetry);
    EXPECT_EQ(delay, 600);

    script->MakeStateCurrent(0);
    EnterScene(State::kScrollingRetry);
    EXPECT_EQ(Delayed(&delay), State::kScrollingScreen);
    EXPECT_EQ(delay, 50);
    EXPECT_TRUE(timed.spawnedCopies.empty());
    EXPECT_EQ(timed.nextSpawnIndex, 0);
    EXPECT_EQ(timed.itemPairs[0].first->GetPosition(), timedHome);
    EXPECT_EQ(band.itemPairs[0].first->GetPosition(), ts::Point(300, 100));
    // The twin goes back to the same point as its partner; the next start puts it one strip length
    // behind again.
    EXPECT_EQ(band.itemPairs[0].second->GetPosition(), ts::Point(300, 100));
    EXPECT_FALSE(band.itemPairs[0].first->flags[SSSItem::kFoundFlag]);
    EXPECT_FALSE(band.itemPairs[0].second->flags[SSSItem::kCollectedFlag]);
    // The list is emptied, but the layer states live on: the references above stay valid, and the
    // next start lists both again.
    EXPECT_TRUE(script->scrollingLayers.empty());
    EXPECT_EQ(script->dialogItem3.Get(), nullptr);
    for (const auto& part : script->scrollingDialogParts) EXPECT_EQ(part, nullptr);
    EXPECT_EQ(script->scrollingScreenScriptItem.GetParent(), nullptr);

    EnterScene(State::kScrollingScreen);
    EXPECT_EQ(script->scrollingLayers.size(), 2u);
    // The timed layer's items (at 810 and 860, 10 wide) set the extent.
    EXPECT_EQ(band.itemPairs[0].second->GetPosition(), ts::Point(300 + 870, 100));
    EXPECT_NE(script->dialogItem6.Get(), nullptr);
}

TEST_F(ScrollingStartTest, TheMapButtonLeavesNoRevealAndTheResultsWayOutAsksForIt) {
    Layer({10}, 20, false);
    // Set beforehand, so that the map button's way has to clear it and not just leave it unset.
    script->mapRevealPending = true;
    EnterScene(State::kScrollingScreen);
    script->ClickSearchSceneBlock(State::kScrollingScreen, ClickId::kMap);
    EXPECT_EQ(Requested(), State::kScrollingToMap);
    EnterScene(State::kScrollingToMap);
    EnterScene(State::kScrollingToMapTeardown);
    EXPECT_FALSE(script->mapRevealPending);
    EXPECT_EQ(Delayed(), State::kMap);

    // OK after the result: 163, then the short release asks for the reveal.
    script->MakeStateCurrent(0);
    // This adds to the layer from the first half, so the second ride runs with two layers.
    ScrollingLayerState& band = Layer({10}, 20, false);
    EnterScene(State::kScrollingScreen);
    script->ClickSearchSceneBlock(State::kScrollingScreen, ClickId::kScrollingStart);
    // A moved and marked item shows the difference from a retry: this release takes items off the
    // screen but restores neither place nor marks.
    band.itemPairs[0].first->SetPosition(ts::Point(-5, 100));
    band.itemPairs[0].first->flags[SSSItem::kFoundFlag] = true;
    EnterScene(State::kScrollingResult);
    EnterScene(State::kScrollingDone);
    EnterScene(State::kScrollingRelease);
    EXPECT_TRUE(script->mapRevealPending);
    EXPECT_EQ(Delayed(), State::kMap);
    // Items stay where they stopped, marks kept, off the screen.
    EXPECT_EQ(band.itemPairs[0].first->GetPosition(), ts::Point(-5, 100));
    EXPECT_TRUE(band.itemPairs[0].first->flags[SSSItem::kFoundFlag]);
    EXPECT_EQ(band.itemPairs[0].first->GetParent(), nullptr);
    EXPECT_TRUE(script->scrollingLayers.empty());
    // The overlay must be hidden by now, or it would stay over the map.
    EXPECT_FALSE(script->blackOverlay2->IsVisible());
}

}  // namespace
