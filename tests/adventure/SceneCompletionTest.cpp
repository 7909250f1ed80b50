// Found objects' pulses and the search scene's completion, the logo pulse,
// and the animated objects' frame animator.
#include <gtest/gtest.h>

#include "adventure/content/Flights.h"
#include "adventure/content/GameScalers.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "shell/Random.h"
#include "tests/adventure/support/EffectsFixture.h"

namespace {

using effectstest::EffectsTest;

// One location with a search scene that each test fills with its own objects. Some tests call
// TearDown and SetUp again in their body to start over with a new scene.
class SceneEndTest : public EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        // The size matters to the banner check below: half of 300 by 80 is taken from the
        // picture's centre at 473, 300, which puts the top left corner at 323, 260.
        DefineImage("KX_text_complete", 1, 300, 80);
        DefineImage("item_cup", 1, 20, 20);
        DefineImage("anim_bird", 5, 10, 10);
        // Ten minutes in milliseconds, far longer than the runs in these tests, so the clock does
        // not end a scene by itself.
        script->timeLeft = 600000;
        script->locationId = 5001;
        script->levelItems.push_back(std::make_unique<LevelItemsRecord>());
        script->levelItems.back()->locationId = 5001;
    }
    // An object of the scene, on the scene node.
    HOGItem* AddItem(const wchar_t* image, bool toFind, bool isCoin = false, bool isJewel = false) {
        // The script owns the object and the scene node gets a plain pointer to it, so the
        // returned pointer is good until the scene is torn down.
        script->sceneItems.push_back(std::make_unique<HOGItem>());
        HOGItem* item = script->sceneItems.back().get();
        item->SetAnimByName(image, 0, 0);
        item->image = image;
        item->toFind = toFind;
        item->isCoin = isCoin;
        item->isJewel = isJewel;
        script->sceneNode->AddChild(item);
        return item;
    }
    void Pulse(int index, ScaleSteps steps) {
        // The index tells the scaler which entry of sceneItems it belongs to, so it must match the
        // object the modifier is added to. The first scaler lasts 500 ms, which is why the tests
        // run 520 to get past it.
        script->sceneItems[size_t(index)]->AddModifier(
            new MyScaler(500, 1, 1.25, 1.25, 1, index, std::move(steps), script.get()),
            static_cast<TimeShift*>(nullptr));
    }
    // Completion is judged by its sound. The record of sounds builds up, so a test that starts
    // over clears it before asking again.
    bool Completed() const { return SoundCount("Win_Sting_1") > 0; }
};

// The unfound coin and jewel are there to show that neither holds up the completion.
TEST_F(SceneEndTest, APulseWithNoStepsEndsAfterItsFirstScalerAndCompletesTheScene) {
    HOGItem* cup = AddItem(L"item_cup", true);
    AddItem(L"item_cup", true, true);         // an unfound coin
    AddItem(L"item_cup", true, false, true);  // an unfound jewel
    Enter(State::kSearchScene);
    Pulse(0, {});
    Run(520);
    EXPECT_EQ(CountModifiers<MyScaler>(cup), 0);
    EXPECT_TRUE(cup->found);
    // The qualified call asks Item's own version, whatever HOGItem defines for itself.
    EXPECT_FALSE(cup->Item::IsVisible());
    EXPECT_TRUE(Completed());
    EXPECT_TRUE(script->levelComplete);
    EXPECT_TRUE(script->levelCompleteShown);
    EXPECT_EQ(SoundCount("Stop Music"), 1);
    ASSERT_TRUE(script->levelCompleteText);
    EXPECT_EQ(script->levelCompleteText->GetParent(), script->sceneNode.get());
    // Centred over the scene's picture (x 153 to 794, y 6 to 594), clear
    // of the side panel.
    EXPECT_EQ(script->levelCompleteText->GetPosition(), ts::Point(473 - 150, 300 - 40));
    EXPECT_EQ(script->GetDelayedState(), State::kSceneJudgement);
    // Requested in the frame the pulse ended, 4000 ms ahead.
    EXPECT_GE(script->GetDelayDeadline(), gFakeNow + 4000 - 40);
    // The pulse ends after about 500 of the 520 ms, so the deadline lies slightly less than 4000
    // ms ahead of now; the 40 ms of slack cover that difference and the frame step.
    EXPECT_LE(script->GetDelayDeadline(), gFakeNow + 4000);
}

TEST_F(SceneEndTest, TheFoundPulsePlaysItsStepsInTurnAndFreesWhatIsLeft) {
    HOGItem* cup = AddItem(L"item_cup", true);
    AddItem(L"item_cup", true);  // still to find: no completion
    Enter(State::kSearchScene);
    Pulse(0, MakeFoundPulseSteps());
    Run(520);
    MyScaler* second = FindModifierOf<MyScaler>(cup);
    ASSERT_NE(second, nullptr);
    // The first scaler is over and the second is running with three steps behind it, so the chain
    // has four steps after the opening pulse.
    EXPECT_EQ(second->StepsLeft(), 3u);
    EXPECT_EQ(second->GetDuration(), 250);
    Run(1000);
    EXPECT_EQ(CountModifiers<MyScaler>(cup), 0);
    EXPECT_TRUE(cup->found);
    EXPECT_FALSE(Completed());
    // A chain cut short frees its steps with it (checked under ASan).
    HOGItem* other = script->sceneItems[1].get();
    Pulse(1, MakeFoundPulseSteps());
    // No expectation follows, so a leak checker is what would make this part fail.
    other->StopModifiers();
}

// One row of conditions set before the last find, with the outcome expected after its pulse has
// ended.
struct EndCase {
    const char* what;
    bool pieceOpen;
    bool advTask;
    bool advFinished;
    bool alreadyComplete;
    bool completes;
    int tab;  // inventoryTab after the last find (-1: not looked at)
};

TEST_F(SceneEndTest, TheEndOfSceneConditions) {
    const EndCase cases[] = {
        {"everything found", false, false, false, false, true, -1},
        {"a piece still open", true, false, false, false, false, -1},
        {"adventure task unfinished", false, true, false, false, false, 2},
        {"adventure task done", false, true, true, false, true, -1},
        {"already complete: no second completion", false, false, false, true, false, -1},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row needs a new scene. The calls stay paired with the ones the test framework makes
        // around the body, and clearing the sounds keeps an earlier row's sting from counting in
        // this one.
        TearDown();
        sounds.clear();
        SetUp();
        // This single find is the last one, so the flags below alone decide whether its pulse
        // completes the scene.
        AddItem(L"item_cup", true);
        script->levelItems.back()->hasDragonFly = c.pieceOpen;
        script->advTargetActive = c.advTask;
        script->advItemFinished = c.advFinished;
        script->levelComplete = c.alreadyComplete;
        Enter(State::kSearchScene);
        Pulse(0, {});
        Run(520);
        EXPECT_EQ(Completed(), c.completes);
        if (c.tab >= 0) {
            EXPECT_EQ(script->inventoryTab, c.tab);
        }
    }
}

TEST_F(SceneEndTest, TheSequencesEndTestCompletesOnceAndChecksTheBanner) {
    AddItem(L"item_cup", true)->found = true;
    Enter(State::kSearchScene);
    // The click on the last find (the adventure object) has marked the
    // search done; the end of its sequence completes the scene.
    script->levelCompleteShown = true;
    script->TestSceneEnd(true);
    // levelCompleteShown was already set, so that flag on its own does not keep TestSceneEnd from
    // completing the scene.
    EXPECT_EQ(SoundCount("Win_Sting_1"), 1);
    EXPECT_EQ(script->inventoryTab, 0);
    EXPECT_TRUE(script->levelComplete);
    // A later test sees levelComplete; the banner alone also stops it.
    script->TestSceneEnd(true);
    script->levelCompleteShown = false;
    // Calling the completion directly goes past the checks in TestSceneEnd, and there must still
    // be no second sting.
    script->CompleteSearchScene();
    EXPECT_EQ(SoundCount("Win_Sting_1"), 1);
    // Something left: the tab shows the list, nothing completes.
    TearDown();
    sounds.clear();
    SetUp();
    AddItem(L"item_cup", true);
    Enter(State::kSearchScene);
    script->TestSceneEnd(true);
    // An unfound object leads to tab 1, while an unfinished adventure task leads to tab 2, as in
    // the conditions test above.
    EXPECT_EQ(script->inventoryTab, 1);
    EXPECT_FALSE(Completed());
}

TEST_F(SceneEndTest, AnAdventureObjectWithoutARecordGivesTheInventoryNoEntry) {
    HOGItem* key = AddItem(L"item_cup", true);
    // Being listed here by its image name is what makes this object an adventure object; nothing
    // else about it differs from an ordinary find.
    script->advItemNames.push_back(L"item_cup");
    Enter(State::kSearchScene);
    Pulse(0, {});
    Run(520);
    EXPECT_TRUE(key->found);
    EXPECT_TRUE(script->advItemFound);
    EXPECT_EQ(CountModifiers<AdvMoveTo>(key), 1);  // on its way to the first cell
    EXPECT_EQ(script->inventoryTab, 2);
    // The missing record must not leave a null entry, since the inventory is a list of pointers.
    EXPECT_TRUE(script->inventory.empty());
    EXPECT_FALSE(Completed());
    // With a record the entry goes to the front.
    TearDown();
    SetUp();
    AddItem(L"item_cup", true);
    script->advItemNames.push_back(L"item_cup");
    for (const wchar_t* name : {L"item_old", L"item_cup"}) {
        script->adventureItems.push_back(std::make_unique<AdvItemRecord>());
        script->adventureItems.back()->item = name;
    }
    // The inventory only points at records that adventureItems owns. The older entry is put in
    // first so that the order after the find shows where the new one went.
    script->inventory.push_back(script->adventureItems[0].get());
    Enter(State::kSearchScene);
    Pulse(0, {});
    Run(520);
    ASSERT_EQ(script->inventory.size(), 2u);
    EXPECT_EQ(script->inventory[0]->item, L"item_cup");
}

TEST_F(SceneEndTest, TheLogoPulseEndsWithTheLogoHiddenAndTheSceneRulesBack) {
    script->logoItem = std::make_unique<Actor>();
    script->logoItem->SetAnimByName(L"item_cup", 0, 0);
    script->sceneNode->AddChild(script->logoItem.get());
    // Set by hand, since no click starts the pulse here; the end of the chain has to clear it.
    script->logoAnimating = true;
    script->logoItem->AddModifier(
        new MyMarketingLogoScaler(1500, 1, 1.25, 1.25, 1, MakeFoundPulseSteps(), script.get()),
        static_cast<TimeShift*>(nullptr));
    Enter(State::kSearchScene);
    const int before = script->timeLeft;
    // This covers the opening scaler of 1500 ms. The steps that follow keep the logo animating,
    // and the next 1000 ms take it through them.
    Run(1500);
    EXPECT_TRUE(script->logoAnimating);
    EXPECT_EQ(CountModifiers<MyMarketingLogoScaler>(script->logoItem.get()), 1);
    EXPECT_EQ(script->timeLeft, before);  // the rules stand while the logo pulses
    Run(1000);
    EXPECT_FALSE(script->logoAnimating);
    EXPECT_EQ(CountModifiers<MyMarketingLogoScaler>(script->logoItem.get()), 0);
    EXPECT_FALSE(script->logoItem->Item::IsVisible());
    EXPECT_FALSE(script->logoItem->IsEnabled());
    // The scale must be back at 1 even though the logo is hidden by now.
    EXPECT_DOUBLE_EQ(script->logoItem->GetScaleX(), 1.0);
    // With logoAnimating cleared the clock runs again, so a short run is enough to lower timeLeft.
    Run(100);
    EXPECT_LT(script->timeLeft, before);
}

// ---- FrzAnimCycler -----------------------------------------------------------

class AnimatedObjectTest : public SceneEndTest {
protected:
    HOGItem* Bird(std::initializer_list<const wchar_t*> types) {
        HOGItem* bird = AddItem(L"anim_bird", false);
        for (const wchar_t* type : types) {
            records.push_back(std::make_unique<ItemAnimRecord>());
            records.back()->type = type;
            // Milliseconds for each cel: five cels at 67 make 335, the duration that Play passes.
            records.back()->speed = 67;
            // The wait in milliseconds that a DELAY command puts into animCueDelays.
            records.back()->time = 700;
            bird->anims.push_back(records.back().get());
        }
        return bird;
    }
    // Type 1 runs forward, 2 backward, and 4 shows a random cel. The index passed is that of the
    // newest scene object, so the bird must be the last one added.
    void Play(HOGItem* bird, int type, int loops) {
        bird->AddModifier(new FrzAnimCycler(335, type, loops, int(script->sceneItems.size()) - 1, script.get(), L"7:9"),
                          static_cast<TimeShift*>(nullptr));
    }
    // The birds keep plain pointers to these records. Holding each through a unique_ptr keeps its
    // address fixed while the vector grows.
    std::vector<std::unique_ptr<ItemAnimRecord>> records;
};

TEST_F(AnimatedObjectTest, ThreeForwardLoopsPlayEveryCelAndEndOnTheLast) {
    HOGItem* bird = Bird({});
    Enter(State::kSearchScene);
    Play(bird, 1, 3);
    int wraps = 0, last = 0;
    for (int ms = 0; ms < 1200 && CountModifiers<FrzAnimCycler>(bird); ms += 10) {
        Frame(10);
        // Adds one whenever the cel number falls, which is a jump back to the start. Three loops
        // have two such jumps, because the last loop stops on cel 4; they take 1005 ms, inside the
        // limit of 1200.
        wraps += bird->GetCel() < last;
        last = bird->GetCel();
    }
    EXPECT_EQ(CountModifiers<FrzAnimCycler>(bird), 0);  // no commands: it stops
    EXPECT_EQ(bird->GetCel(), 4);
    EXPECT_EQ(wraps, 2);
}

TEST_F(AnimatedObjectTest, BackwardEndsOnTheFirstCelAndRandomShowsOneCelAtTheEnd) {
    HOGItem* bird = Bird({});
    Enter(State::kSearchScene);
    Play(bird, 2, 1);
    Frame(10);
    EXPECT_EQ(bird->GetCel(), 4);
    Run(400);
    EXPECT_EQ(bird->GetCel(), 0);
    EXPECT_EQ(CountModifiers<FrzAnimCycler>(bird), 0);

    ts::SeedRandom(7);
    bird->SetCel(0);
    Play(bird, 4, 1);
    Run(300);
    EXPECT_EQ(bird->GetCel(), 0);  // nothing before the duration
    EXPECT_EQ(CountModifiers<FrzAnimCycler>(bird), 1);
    ts::SeedRandom(7);
    // The expected cel is drawn from the same seed, which is then set again so that the cycler
    // repeats the draw. This holds as long as nothing else takes a random number before it does.
    const int expected = ts::Rand() % 5;
    ts::SeedRandom(7);
    Run(60);
    EXPECT_EQ(bird->GetCel(), expected);
    EXPECT_EQ(CountModifiers<FrzAnimCycler>(bird), 0);
}

// The command after the only one is itself, so animIndex stays 0. In 2000 ms the 335 ms cycle ends
// five times, and a cycler must still be running.
TEST_F(AnimatedObjectTest, OneForwardCommandRepeatsForEver) {
    HOGItem* bird = Bird({L"FORWARD"});
    Enter(State::kSearchScene);
    Play(bird, 1, 1);
    Run(2000);
    EXPECT_EQ(CountModifiers<FrzAnimCycler>(bird), 1);
    EXPECT_EQ(bird->animIndex, 0);
}

// Each run of 360 ms outlasts one cycle of 335, so animIndex moves on by one each time.
TEST_F(AnimatedObjectTest, TheNextCommandChoosesTheCyclerOrHandsOverToTheDelays) {
    HOGItem* bird = Bird({L"FORWARD", L"DELAY", L"BACKWARD_STOP", L"JUMP"});
    Enter(State::kSearchScene);
    Play(bird, 1, 1);
    Run(360);
    EXPECT_EQ(bird->animIndex, 1);
    EXPECT_EQ(CountModifiers<FrzAnimCycler>(bird), 0);
    ASSERT_EQ(script->animCueDelays.size(), 1u);
    // The frame's cues count the delay down from the frame that added it.
    EXPECT_LE(script->animCueDelays[0].delay, 700);
    EXPECT_GT(script->animCueDelays[0].delay, 700 - 360);
    EXPECT_EQ(script->animCueDelays[0].itemIndex, 0);

    Play(bird, 1, 1);  // the delay ran out: the next command
    Run(360);
    EXPECT_EQ(bird->animIndex, 2);
    FrzAnimCycler* back = FindModifierOf<FrzAnimCycler>(bird);
    ASSERT_NE(back, nullptr);
    // BACKWARD_STOP gives a cycler of type 2, with its duration worked out from the record's speed
    // and the bird's five cels.
    EXPECT_EQ(back->GetCycleType(), 2);
    EXPECT_EQ(back->GetDuration(), 67 * 5);
    Run(360);
    EXPECT_EQ(bird->animIndex, 3);  // an unknown word: the animation stops
    EXPECT_EQ(CountModifiers<FrzAnimCycler>(bird), 0);
}

}  // namespace
