// Leaving the map for a search scene and the hidden-object scene's start:
// the chains' timings, the map's release, the tab the panel opens on, the
// scene with nothing to find, the dragonfly on its shard, the award guards,
// the items' first animation steps and the mist or flashlight.
#include <gtest/gtest.h>

#include "adventure/content/GameScalers.h"
#include "adventure/flow/GameFlowNames.h"
#include "scene/ItemLeakDetector.h"
#include "tests/adventure/support/SearchSceneFixture.h"
#include "tests/scene/ResTestSupport.h"

namespace {

using adventuretest::SearchSceneTest;

// One row of the table: entering state must lead to next. A delay of 0 means the change is pending
// at once; another value is looked up as a delayed state, which the script keeps apart from the
// pending one.
struct Transition {
    int state;
    int next;
    int delay;  // 0: requested at once
    bool coverFadesIn;
    bool ambientStops;
};

TEST_F(SearchSceneTest, EveryStateOfBothChainsAndTheWaysOutRequestsItsSuccessorOnTime) {
    const Transition table[] = {
        {State::kMapToSearchScene, State::kMapToSearchSceneStop, 600, true, false},
        {State::kMapToSearchSceneStop, State::kMapToSearchSceneTeardown, 0, false, true},
        {State::kMapToSearchSceneTeardown, State::kSearchScene, 600, false, true},
        {State::kMapToScrolling, State::kMapToScrollingStop, 600, true, false},
        {State::kMapToScrollingStop, State::kMapToScrollingTeardown, 0, false, true},
        {State::kMapToScrollingTeardown, State::kScrollingScreen, 0, false, true},
        {State::kScrollingToJournal, State::kScrollingToJournalTeardown, 600, true, true},
        {State::kScrollingToJournalTeardown, State::kJournal, 50, false, true},
        {State::kScrollingToMap, State::kScrollingToMapTeardown, 600, true, true},
        {State::kScrollingToMapTeardown, State::kMap, 50, false, true},
        {State::kScrollingRetry, State::kScrollingScreen, 50, false, true},
        {State::kScrollingDone, State::kScrollingRelease, 600, true, false},
        {State::kScrollingRelease, State::kMap, 50, false, true},
    };
    for (const Transition& row : table) {
        SCOPED_TRACE(row.state);
        // Takes the script out of the previous row's state, so that each EnterScene is a fresh
        // entry.
        script->MakeStateCurrent(0);
        script->blackOverlay->StopModifiers();
        script->blackOverlay->SetVisible(false);
        // Neither 0 nor 255, so an alpha of 0 afterwards can come only from the state that was
        // entered.
        script->blackOverlay->SetAlpha(77);
        // A recorder made anew for each row hears that row's sounds alone.
        adventuretest::SoundRecorder recorder;
        EnterScene(row.state);
        if (row.delay == 0) {
            EXPECT_EQ(Requested(), row.next);
        } else {
            // Preset to a delay no row has, so that a call which does not fill it in fails the
            // comparison.
            int delay = -1;
            EXPECT_EQ(Delayed(&delay), row.next);
            EXPECT_EQ(delay, row.delay);
        }
        auto* fader = First<Fader>(script->blackOverlay.get());
        if (row.coverFadesIn) {
            ASSERT_NE(fader, nullptr);
            EXPECT_EQ(fader->GetEndAlpha(), 255);
            // The fade lasts as long as the delay of each row that has one, 600 in both cases, so
            // the screen is covered by the time the next state starts taking things down.
            EXPECT_EQ(fader->GetDuration(), 600);
            EXPECT_TRUE(script->blackOverlay->Item::IsVisible());
            EXPECT_EQ(script->blackOverlay->GetAlpha(), 0);
        } else if (row.state == State::kScrollingToJournalTeardown || row.state == State::kScrollingToMapTeardown ||
                   row.state == State::kScrollingRelease) {
            // The cover fades back out, its visibility kept.
            ASSERT_NE(fader, nullptr);
            EXPECT_EQ(fader->GetEndAlpha(), 0);
            EXPECT_FALSE(script->blackOverlay->Item::IsVisible());
        }
        bool stopEnv = false, stopSfx = false;
        for (const auto& event : recorder.events()) {
            if (event.name == "Stop Environments") stopEnv = true;
            // Counts only when the environments were stopped earlier in the same row. A row marked
            // false therefore rules out the ordered pair, not a single stop on its own.
            if (event.name == "Stop Sfx") stopSfx = stopEnv;  // in this order
        }
        EXPECT_EQ(stopEnv && stopSfx, row.ambientStops);
    }
}

TEST_F(SearchSceneTest, LeavingTheMapReleasesEveryMapItemAndKeepsWhereTheMapStood) {
    ItemLeakDetector::Initialize();
    AddRecord(kMonkey, 1);
    script->itemsLeft = 1;
    script->MakeStateCurrent(State::kMap);
    script->EnterMapState(State::kMap);
    ASSERT_NE(script->mapActor, nullptr);
    ASSERT_FALSE(script->mapItems.empty());
    // An unusual position, so that storedPosition can have come only from this actor. It has to be
    // copied before the actor is released.
    script->mapActor->SetPosition(ts::Point(-123, -45));
    // Attached here so that the teardown has something to detach. Unlike the rest of the map, this
    // actor is taken off the scene but not deleted, as the check on its parent needs it alive.
    script->sceneNode->AddChild(script->mapReveal.get());
    script->eagleEyeBlocked = script->onTargetBlocked = true;
    // A link to every item of the map: each one clears when its item goes.
    std::vector<std::unique_ptr<ItemLink>> links;
    // Parts the map did not make are null and are left out, so links counts only items that exist.
    auto watch = [&](Item* item) {
        if (item) links.push_back(std::make_unique<ItemLink>(item));
    };
    for (auto* part : {&script->mapActor, &script->mapOverlay, &script->mapFrame, &script->mapGears,
                       &script->mapItem5, &script->mapItem6, &script->mapItem7})
        watch(part->get());
    for (auto& glow : script->mapRevealItems) watch(glow.get());
    for (auto& item : script->mapItems) watch(item.get());
    for (auto& item : script->mapArrows) watch(item.get());
    for (auto& item : script->mapSpokes) watch(item.get());
    for (auto& item : script->mapShardsLeft) watch(item.get());
    for (auto& item : script->mapCluesLeft) watch(item.get());
    // Guards against an empty watch list, with which the checks below would pass without proving
    // anything. With one map item it asks for at least 6 + 5 = 11 links.
    ASSERT_GE(links.size(), 6u + 5u * script->mapItems.size());
    const size_t alive = ItemLeakDetector::GetLiveCount();

    EnterScene(State::kMapToSearchSceneTeardown);
    EXPECT_EQ(script->storedPosition, ts::Point(-123, -45));
    EXPECT_EQ(script->mapReveal->GetParent(), nullptr);
    EXPECT_EQ(script->mapScriptItem.GetParent(), nullptr);
    for (const auto* part : {&script->mapActor, &script->mapOverlay, &script->mapFrame, &script->mapGears,
                             &script->mapItem5, &script->mapItem6, &script->mapItem7})
        EXPECT_EQ(part->get(), nullptr);
    EXPECT_TRUE(script->mapRevealItems.empty());
    EXPECT_TRUE(script->mapLocItems.empty());
    EXPECT_TRUE(script->mapItems.empty());
    EXPECT_TRUE(script->mapArrows.empty());
    EXPECT_TRUE(script->mapSpokes.empty());
    EXPECT_TRUE(script->mapShardsLeft.empty());
    EXPECT_TRUE(script->mapCluesLeft.empty());
    EXPECT_FALSE(script->eagleEyeBlocked);
    EXPECT_FALSE(script->onTargetBlocked);
    // Nothing the map made is left alive.
    for (const auto& link : links) EXPECT_EQ(link->Get(), nullptr);
    // At least as many items must have gone as were watched: with 40 alive and 11 watched, no more
    // than 29 may be left.
    EXPECT_LE(ItemLeakDetector::GetLiveCount() + links.size(), alive);
}

TEST_F(SearchSceneTest, TheScrollingChainReleasesTheMapButLeavesTheAwardGuardsAlone) {
    AddRecord(kMonkey, 1);
    script->itemsLeft = 1;
    script->MakeStateCurrent(State::kMap);
    script->EnterMapState(State::kMap);
    // The two guards get different values, so a chain that set both or cleared both would be
    // noticed. Only the way to the search scene resets them.
    script->eagleEyeBlocked = true;
    script->onTargetBlocked = false;
    EnterScene(State::kMapToScrollingTeardown);
    EXPECT_EQ(script->mapActor, nullptr);
    EXPECT_TRUE(script->mapItems.empty());
    EXPECT_TRUE(script->eagleEyeBlocked);
    EXPECT_FALSE(script->onTargetBlocked);
}

// What the scene has left to do, and the tab expected for it. The first case has all three kinds
// at once and shows that an item to find wins over the dragonfly and the target.
struct TabCase {
    const char* what;
    bool findable;
    bool dragonfly;
    bool target;
    int tab;
};

TEST_F(SearchSceneTest, TheSceneOpensOnTheTabOfWhatIsLeftToDo) {
    const TabCase cases[] = {
        {"an item to find", true, true, true, 1},
        {"only a dragonfly", false, true, false, 0},
        {"only the adventure target", false, false, true, 2},
    };
    for (const TabCase& c : cases) {
        SCOPED_TRACE(c.what);
        script->sceneItems.clear();
        script->levelItems.clear();
        LevelItemsRecord& record = Record();
        // The item is there in all three cases; only whether it is to be found changes. The scene
        // must judge by that and not by having items.
        SceneItem(L"thing", c.findable);
        record.hasDragonFly = c.dragonfly;
        script->itemsLeft = c.findable ? 1 : 0;
        script->advTargetName = c.target ? L"target" : L"";
        script->advItemFinished = false;
        // Not a tab that any case expects, so the entry has to write the value.
        script->inventoryTab = 7;
        restest::LogWatch log;
        EnterScene(State::kSearchScene);
        EXPECT_EQ(script->inventoryTab, c.tab);
        // One thing left to do, of whichever kind, is enough to keep the scene from going back to
        // the map.
        EXPECT_EQ(Requested(), -1);
        EXPECT_EQ(log.Count(L"no items on this search screen"), 0);
    }
}

TEST_F(SearchSceneTest, ASceneWithNothingToFindGoesBackButStillStartsEverything) {
    HOGItem& bird = SceneItem(L"thing", false);
    bird.SetAnimByName(L"thing", -1, -1);
    bird.anims.push_back(new ItemAnimRecord{L"FORWARD", 0, 67, 0, 1});
    // The item's list holds plain pointers, so the step needs an owner here. The list is emptied
    // at the end of the test, before this owner deletes the step.
    std::unique_ptr<ItemAnimRecord> owned(bird.anims.back());
    Record().isObscured = L"mist";
    script->eagleEyeBlocked = script->onTargetBlocked = false;
    restest::LogWatch log;
    EnterScene(State::kSearchScene);
    EXPECT_EQ(log.Count(L"Error - no items on this search screen - transferring back to map"), 1);
    // The request is only pending while the entry goes on, so the animation, the mist and the fade
    // from black still have to be started.
    EXPECT_EQ(Requested(), State::kSceneJudgement);
    // An empty scene blocks both awards, so a visit with nothing to find cannot earn them.
    EXPECT_TRUE(script->eagleEyeBlocked);
    EXPECT_TRUE(script->onTargetBlocked);
    // The steps after the choice ran all the same.
    EXPECT_NE(First<FrzAnimCycler>(&bird), nullptr);
    EXPECT_FALSE(script->fogParticles.empty());
    ASSERT_NE(First<Fader>(script->blackOverlay.get()), nullptr);
    EXPECT_EQ(First<Fader>(script->blackOverlay.get())->GetEndAlpha(), 0);
    bird.anims.clear();
}

TEST_F(SearchSceneTest, TheSceneShowsOnlyItsLocationsItemsAndKeepsTheOthersForLater) {
    HOGItem& here = SceneItem(L"thing", true);
    // This one belongs to another location, so it must be set aside and stay off the scene.
    HOGItem& there = SceneItem(L"thing", true, kMonkey);
    script->itemsLeft = 2;
    EnterScene(State::kSearchScene);
    ASSERT_EQ(script->sceneItems.size(), 1u);
    // Items move between the two lists but are not copied: the references taken above still name
    // the same objects after each move.
    EXPECT_EQ(script->sceneItems[0].get(), &here);
    EXPECT_EQ(here.GetParent(), script->sceneNode.get());
    EXPECT_EQ(there.GetParent(), nullptr);
    ASSERT_EQ(script->offSceneItems.size(), 1u);

    // The other location next: the first one's item waits in turn, off
    // the scene even when nothing took it off.
    script->MakeStateCurrent(0);
    script->locationId = kMonkey;
    EnterScene(State::kSearchScene);
    EXPECT_EQ(here.GetParent(), nullptr);
    ASSERT_EQ(script->sceneItems.size(), 1u);
    EXPECT_EQ(script->sceneItems[0].get(), &there);
    ASSERT_EQ(script->offSceneItems.size(), 1u);
    EXPECT_EQ(script->offSceneItems[0].get(), &here);
}

TEST_F(SearchSceneTest, TheDragonflySitsOnTheShardOfTheLevelsSet) {
    HOGItem& find = SceneItem(L"thing", true);
    (void)find;
    // A decoy from another set, added first. Code that took the first board piece it met would put
    // the dragonfly at (5, 5).
    HOGItem& wrongSet = SceneItem(L"djb_piece", false);
    wrongSet.isBoardPiece = true;
    wrongSet.boardPieceSet = 1;
    wrongSet.position = ts::Point(5, 5);
    HOGItem& shard = SceneItem(L"djb_piece", false);
    shard.isBoardPiece = true;
    shard.boardPieceSet = 2;
    shard.position = ts::Point(140, 470);
    // The dragonfly must take over the shard's priority as well as its place, so the value is one
    // that would not turn up by chance.
    shard.SetPriority(321);
    Record().hasDragonFly = true;
    script->itemsLeft = 1;
    EnterScene(State::kSearchScene);
    Actor& dragonfly = *script->startupPieceSource;
    EXPECT_EQ(dragonfly.GetAnim()->GetId(), L"djb_piece");
    EXPECT_EQ(dragonfly.GetPosition(), ts::Point(140, 470));
    EXPECT_EQ(dragonfly.GetCel(), 0);
    EXPECT_TRUE(dragonfly.IsVisible());
    EXPECT_EQ(dragonfly.GetPriority(), 321);
    auto* beat = First<Cycler>(&dragonfly);
    ASSERT_NE(beat, nullptr);
    // The wing beat has five frames, so 335 gives each of them 67.
    EXPECT_EQ(beat->GetDuration(), 335);
    EXPECT_EQ(beat->GetFrames(), (std::vector<int>{0, 1, 2, 3, 4}));
    // The glow, the dragonfly and the shard are on the scene node.
    for (Actor* piece : {script->startupPieceGlow.get(), script->startupPieceSource.get(),
                         script->startupPieceFly.get()})
        EXPECT_EQ(piece->GetParent(), script->sceneNode.get());
}

TEST_F(SearchSceneTest, AShardNamedNAKeepsTheDragonflysOwnLookAndACollectedShardNone) {
    SceneItem(L"thing", true);
    // The name NA means no picture of its own: the place is still taken from the shard, but the
    // dragonfly keeps the animation it already had.
    HOGItem& shard = SceneItem(L"NA", false);
    shard.isBoardPiece = true;
    shard.boardPieceSet = 2;
    shard.position = ts::Point(60, 70);
    Record().hasDragonFly = true;
    script->itemsLeft = 1;
    EnterScene(State::kSearchScene);
    Actor& dragonfly = *script->startupPieceSource;
    EXPECT_EQ(dragonfly.GetAnim()->GetId(), L"djb_dragonfly");
    EXPECT_EQ(dragonfly.GetPosition(), ts::Point(60, 70));
    EXPECT_TRUE(dragonfly.IsVisible());

    // Collected already: the dragonfly stays where it was, hidden.
    script->MakeStateCurrent(0);
    // The first entry's beat is stopped and the place is changed by hand, so what is found after
    // the second entry cannot be left over from the first.
    dragonfly.StopModifiers();
    dragonfly.SetVisible(false);
    dragonfly.SetPosition(ts::Point(1, 2));
    // A shard already collected gives the dragonfly no place, even though the location's record
    // still has one.
    shard.collected = true;
    EnterScene(State::kSearchScene);
    EXPECT_FALSE(dragonfly.IsVisible());
    EXPECT_EQ(dragonfly.GetPosition(), ts::Point(1, 2));
    EXPECT_EQ(First<Cycler>(&dragonfly), nullptr);
}

TEST_F(SearchSceneTest, TheAwardGuardsClearedOnLeavingTheMapAreSetAgainOnlyByAnEmptyScene) {
    SceneItem(L"thing", true);
    script->itemsLeft = 1;
    // Both start raised, to show that leaving the map clears them and that a scene with something
    // to find leaves them cleared.
    script->eagleEyeBlocked = script->onTargetBlocked = true;
    EnterScene(State::kMapToSearchSceneTeardown);
    EXPECT_FALSE(script->eagleEyeBlocked);
    EXPECT_FALSE(script->onTargetBlocked);
    EnterScene(State::kSearchScene);
    EXPECT_FALSE(script->eagleEyeBlocked);
    EXPECT_FALSE(script->onTargetBlocked);

    // Coins and jewels are not finds.
    script->MakeStateCurrent(0);
    // The only find becomes a coin, so nothing that counts is left. The target still gives the
    // scene something to do, yet the guards go up: they follow the finds and not the whole scene.
    script->sceneItems[0]->isCoin = true;
    script->advTargetName = L"target";
    EnterScene(State::kSearchScene);
    EXPECT_TRUE(script->eagleEyeBlocked);
    EXPECT_TRUE(script->onTargetBlocked);
}

TEST_F(SearchSceneTest, TheTargetIsPreparedOnceItsObjectIsInHand) {
    HOGItem& target = SceneItem(L"target", false);
    target.position = ts::Point(600, 300);
    target.SetAnimByName(L"thing", -1, -1);
    // The target starts on another cel, so the 0 expected below shows that preparing it rewinds
    // the picture.
    target.SetCel(3);
    script->advTargetName = L"target";
    // An offset from the target, not a place on the screen: the drop point is (600 + 15, 300 - 20)
    // = (615, 280), while the glitter stays at (600, 300).
    script->advTargetPos = ts::Point(15, -20);
    script->requiredObjectId = 4;
    AdvItemRecord held;
    held.id = 4;
    // The inventory keeps a plain pointer to this local record. That is why it is emptied before
    // the test ends, and why changing held.id later is seen by the script at once.
    script->inventory.push_back(&held);
    EnterScene(State::kSearchScene);
    EXPECT_TRUE(script->advItemFound);
    EXPECT_TRUE(script->advTargetActive);
    EXPECT_EQ(target.GetCel(), 0);
    EXPECT_EQ(script->advRevealCountdown, 5000);
    EXPECT_EQ(script->advGlitterPoint, ts::Point(600, 300));
    EXPECT_EQ(script->advDropPoint, ts::Point(615, 280));
    // The target is the only thing to do here, so the panel opens on its tab.
    EXPECT_EQ(script->inventoryTab, 2);

    // Another object in hand: the target waits.
    script->MakeStateCurrent(0);
    held.id = 5;
    EnterScene(State::kSearchScene);
    // Both flags were true after the first entry, so each entry has to work them out again and not
    // only raise them.
    EXPECT_FALSE(script->advItemFound);
    EXPECT_FALSE(script->advTargetActive);
    script->inventory.clear();
}

TEST_F(SearchSceneTest, EachItemStartsTheFirstStepOfItsAnimation) {
    struct StepCase {
        const wchar_t* type;
        int cycleType;  // 0: no cycler
        bool cue;
    };
    const StepCase cases[] = {
        {L"FORWARD", 1, false},       {L"BACKWARD", 2, false}, {L"FORWARD_STOP", 1, false},
        {L"BACKWARD_STOP", 2, false}, {L"DELAY", 0, true},     {L"SPIN", 0, false},
    };
    std::vector<std::unique_ptr<ItemAnimRecord>> steps;
    std::vector<HOGItem*> animated;
    // A plain item takes index 0, so the animated ones start at 1. A cycler's or cue's item index
    // counts from the scene list, not from the cases.
    SceneItem(L"thing", true);
    for (const StepCase& c : cases) {
        HOGItem& item = SceneItem(L"thing", false);
        item.SetAnimByName(L"thing", -1, -1);
        item.SetCel(2);
        // A position left from an earlier run; the entry has to start again at step 0.
        item.animIndex = 3;
        // Steps are held by unique_ptr so that the addresses given to the items stay good while
        // the vector grows. In this record 50 is the speed, 900 the delay and 3 the loops.
        steps.push_back(std::make_unique<ItemAnimRecord>(ItemAnimRecord{c.type, 1, 50, 900, 3}));
        item.anims.push_back(steps.back().get());
        animated.push_back(&item);
    }
    script->itemsLeft = 1;
    // A leftover cue for an item that does not wait. If it survived, the item would be moved on at
    // a time that belongs to an earlier scene.
    script->animCueDelays.push_back({1, 99, 0});
    EnterScene(State::kSearchScene);
    for (size_t i = 0; i < animated.size(); ++i) {
        SCOPED_TRACE(static_cast<int>(i));
        HOGItem& item = *animated[i];
        EXPECT_EQ(item.animIndex, 0);
        auto* cycler = First<FrzAnimCycler>(&item);
        // A delay and a type the scene does not know both start no cycler. They differ in that the
        // delay leaves a cue behind.
        if (cases[i].cycleType == 0) {
            EXPECT_EQ(cycler, nullptr);
        } else {
            ASSERT_NE(cycler, nullptr);
            EXPECT_EQ(cycler->GetCycleType(), cases[i].cycleType);
            EXPECT_EQ(cycler->GetDuration(), 50 * 4);  // speed x the four cels
            EXPECT_EQ(cycler->GetLoops(), 3);
            EXPECT_EQ(cycler->GetItemIndex(), static_cast<int>(i) + 1);
        }
    }
    // The old cues are gone; the delay's cue is the only one.
    ASSERT_EQ(script->animCueDelays.size(), 1u);
    EXPECT_EQ(script->animCueDelays[0].delay, 900);
    // DELAY is the fifth case, behind the plain item at index 0, so its cue names item 5.
    EXPECT_EQ(script->animCueDelays[0].itemIndex, 5);
    for (HOGItem* item : animated) item->anims.clear();
}

TEST_F(SearchSceneTest, MistFillsTheSceneWithSeventyToEightyDriftingParticles) {
    SceneItem(L"thing", true);
    script->itemsLeft = 1;
    Record().isObscured = L"mist";
    // The number and the places of the particles vary, so several entries are sampled. The upper
    // limit also shows that each entry replaces the old mist: particles kept from the run before
    // would take the count past 80.
    for (int run = 0; run < 5; ++run) {
        script->MakeStateCurrent(0);
        EnterScene(State::kSearchScene);
        EXPECT_TRUE(script->sceneEffectActive);
        EXPECT_TRUE(script->fogActive);
        EXPECT_FALSE(script->flashlightActive);
        const size_t n = script->fogParticles.size();
        EXPECT_GE(n, 70u);
        EXPECT_LE(n, 80u);
        for (const auto& particle : script->fogParticles) {
            EXPECT_EQ(particle->GetParent(), script->sceneNode.get());
            EXPECT_EQ(particle->GetPriority(), 2500);
            const ts::Point at = particle->GetPosition();
            // The particles may start up to 100 outside an area of 800 by 600, on each side.
            EXPECT_TRUE(at.x >= -100 && at.x <= 900 && at.y >= -100 && at.y <= 700);
            auto* drift = First<Cycler>(particle.get());
            ASSERT_NE(drift, nullptr);
            // A drift goes through 72 frames, cels 0 to 71, at 67 each: 72 x 67 = 4824.
            EXPECT_EQ(drift->GetDuration(), 4824);
        }
    }
}

TEST_F(SearchSceneTest, AParticleDrawnAtCelZeroRunsThroughCelsOneToSeventyOneThenZero) {
    // The frames text for a particle that starts at cel 0.
    std::vector<int> frames;
    // Ranges include both ends, so this text gives 71 frames and then cel 0. It is tested on its
    // own because the particles drawn below may not include one at cel 0.
    Cycler::ParseFrames(L"1:71,0:0", frames);
    std::vector<int> expected;
    for (int c = 1; c <= 71; ++c) expected.push_back(c);
    expected.push_back(0);
    EXPECT_EQ(frames, expected);

    SceneItem(L"thing", true);
    script->itemsLeft = 1;
    Record().isObscured = L"mist";
    EnterScene(State::kSearchScene);
    for (const auto& particle : script->fogParticles) {
        auto* drift = First<Cycler>(particle.get());
        ASSERT_NE(drift, nullptr);
        const int r = particle->GetCel();
        std::vector<int> want;
        // The drift begins at the particle's own cel and wraps round once: cel 10 gives
        // "10:71,0:9", which is 62 + 10 = 72 frames. The two limits keep the text valid at cel 0,
        // where r - 1 would be negative; cels 0 and 1 therefore share "1:71,0:0".
        Cycler::ParseFrames(L"" + std::to_wstring(std::max(r, 1)) + L":71,0:" + std::to_wstring(std::max(r - 1, 0)),
                            want);
        EXPECT_EQ(drift->GetFrames(), want) << "cel " << r;
    }
}

TEST_F(SearchSceneTest, TheFlashlightStandsOverThePointerAndOtherWordsBringNoEffect) {
    SceneItem(L"thing", true);
    script->itemsLeft = 1;
    // The light is placed by a fixed offset from the pointer: 700 - 675 = 25 and 660 - 650 = 10.
    script->cursor.SetPosition(ts::Point(700, 660));
    Record().isObscured = L"flashlight";
    EnterScene(State::kSearchScene);
    EXPECT_TRUE(script->flashlightActive);
    ASSERT_NE(script->flashlightOverlay, nullptr);
    EXPECT_EQ(script->flashlightOverlay->GetPosition(), ts::Point(25, 10));
    EXPECT_EQ(script->flashlightOverlay->GetPriority(), 2500);
    EXPECT_EQ(script->flashlightOverlay->GetParent(), script->sceneNode.get());

    script->MakeStateCurrent(0);
    // A word that names no effect must also switch off the one from the entry before, so all the
    // flags are checked and not just the flashlight's.
    Record().isObscured = L"true";
    EnterScene(State::kSearchScene);
    EXPECT_FALSE(script->sceneEffectActive);
    EXPECT_FALSE(script->flashlightActive);
    EXPECT_FALSE(script->fogActive);
    EXPECT_TRUE(script->fogParticles.empty());
}

TEST_F(SearchSceneTest, TheSceneSendsTheLocationsMusicAndEnvironmentWhateverTheirLength) {
    SceneItem(L"thing", true);
    script->itemsLeft = 1;
    // Longer than the 255 characters the sound event carries. The event gets the name cut to that
    // length, while the log line keeps all 400.
    const std::wstring longName(400, L'm');
    Record().music = L"HOG_Music_1";
    Record().environment = longName;
    restest::LogWatch log;
    EnterScene(State::kSearchScene);
    // Both sounds must be known to have been sent before their order is compared, since an index
    // left at its starting 0 would otherwise look like a first event.
    EXPECT_TRUE(Sent("HOG_Music_1"));
    EXPECT_TRUE(Sent(std::string(255, 'm')));
    EXPECT_EQ(log.Count(L"Music: HOG_Music_1"), 1);
    EXPECT_EQ(log.Count(L"Environmental: " + longName), 1);
    // Music first, then the environment.
    size_t music = 0, environment = 0;
    for (size_t i = 0; i < sounds.events().size(); ++i) {
        if (sounds.events()[i].name == "HOG_Music_1") music = i;
        // The cut name is recognised by its length alone.
        if (sounds.events()[i].name.size() == 255) environment = i;
    }
    EXPECT_LT(music, environment);
}

}  // namespace
