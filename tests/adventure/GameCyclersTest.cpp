// The plain ends of the game's cyclers, flights and faders, the sparkles'
// release and the one sound-event function.
#include <gtest/gtest.h>

#include <string>

#include "adventure/content/Flights.h"
#include "adventure/content/GameCyclers.h"
#include "adventure/content/GameFaders.h"
#include "adventure/content/GameSound.h"
#include "tests/adventure/support/EffectsFixture.h"

namespace {

using effectstest::EffectsTest;

// Counts its own destructions through the caller's int, so a test can tell a freed sparkle from
// one merely dropped from a list or the scene. The int must outlive the sparkle, because the
// destructor writes through the pointer.
class CountedSparkle : public Sparkle {
public:
    explicit CountedSparkle(int* deaths) : deaths_(deaths) {}
    ~CountedSparkle() override { ++*deaths_; }

private:
    int* deaths_;
};

// Three cyclers of 1350, 1450 and 1550 end one after another, so the checks can catch the moment
// when one sparkle has gone and two still run.
TEST_F(EffectsTest, ASparklesEndTakesItOffTheSceneAndFreesItAfterTheUpdate) {
    int deaths = 0;
    for (int i = 0; i < 3; ++i) {
        script->senseSparkles.push_back(std::make_unique<CountedSparkle>(&deaths));
        Sparkle* sparkle = script->senseSparkles.back().get();
        sparkle->SetAnimByName(L"jewel_pulse", 0, 0);
        script->sceneNode->AddChild(sparkle);
        sparkle->AddModifier(new SparkleCycler(1350 + 100 * i, sparkle, script.get()),
                             static_cast<TimeShift*>(nullptr));
    }
    // 1360 and one more frame of 10 make 1370: past the first end at 1350, short of the second at
    // 1450. The further 300 below reach 1670, past the last end at 1550.
    Run(1360, 10);
    Frame(10);
    // The three checks belong together: the sparkle must leave the script's list, be destroyed,
    // and leave the scene node, which would otherwise keep a pointer to a dead child.
    EXPECT_EQ(script->senseSparkles.size(), 2u);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(script->sceneNode->GetChildren().size(), 2u);
    Run(300, 10);
    EXPECT_TRUE(script->senseSparkles.empty());
    EXPECT_EQ(deaths, 3);
    EXPECT_TRUE(script->sceneNode->GetChildren().empty());
}

TEST_F(EffectsTest, SparklesStillRunningGoWithTheScript) {
    int deaths = 0;
    script->senseSparkles.push_back(std::make_unique<CountedSparkle>(&deaths));
    Sparkle* sparkle = script->senseSparkles.back().get();
    sparkle->SetAnimByName(L"jewel_pulse", 0, 0);
    script->sceneNode->AddChild(sparkle);
    sparkle->AddModifier(new SparkleCycler(1350, sparkle, script.get()), static_cast<TimeShift*>(nullptr));
    // 100 of 1350 leaves the cycler in mid-run, so the end it would reach by itself plays no part
    // here.
    Run(100);
    // The sparkle is still a child of the scene node and still has its modifier. Exactly one death
    // shows that the script's teardown neither leaks it nor deletes it twice.
    script.reset();
    EXPECT_EQ(deaths, 1);
}

TEST_F(EffectsTest, PlayOnceCyclersRemoveOrHideTheirTarget) {
    Actor* effect = SceneActor(L"jewel_pulse");
    effect->AddModifier(new myCycler(PlayOnceDuration(effect), script.get(), ts::Point(1, 2)),
                        static_cast<TimeShift*>(nullptr));
    // One pass lasts 67 for each cel, which ties the cyclers' durations to the sample animation's
    // length.
    EXPECT_EQ(PlayOnceDuration(effect), effectstest::kJewelPulseCels * 67);
    Actor* logo = SceneActor(L"jewel_pulse");
    // No web-view item: the end still takes the logo off the scene node.
    logo->AddModifier(new myMarketingCycler(PlayOnceDuration(logo), script.get(), ts::Point(0, 0)),
                      static_cast<TimeShift*>(nullptr));
    Actor* pulse = SceneActor(L"jewel_pulse");
    pulse->SetVisible(true);
    pulse->AddModifier(new myCoinCycler(PlayOnceDuration(pulse), 1, script.get()), static_cast<TimeShift*>(nullptr));
    Actor* target = SceneActor(L"jewel_pulse");
    target->AddModifier(new AdvCycler(PlayOnceDuration(target), script.get()), static_cast<TimeShift*>(nullptr));
    // A pass has to end between 180 and 280 for both groups of checks to hold; 3 cels (201) or 4
    // cels (268) do. The checks at 180 prove that the changes seen later come from the end of a
    // pass, not from adding the modifiers.
    Run(180);
    EXPECT_EQ(effect->GetParent(), script->sceneNode.get());
    EXPECT_FALSE(script->advItemTimerRunning);
    Run(100);
    EXPECT_EQ(effect->GetParent(), nullptr);
    // The effect stops on its last cel instead of wrapping round to cel 0.
    EXPECT_EQ(effect->GetCel(), effectstest::kJewelPulseCels - 1);
    EXPECT_EQ(logo->GetParent(), nullptr);
    // Unlike the effect and the logo, the pulse is hidden but stays on the scene node.
    EXPECT_FALSE(pulse->IsVisible());
    EXPECT_EQ(pulse->GetParent(), script->sceneNode.get());
    EXPECT_TRUE(script->advItemTimerRunning);
    EXPECT_EQ(script->advItemTimerElapsed, 1);
}

TEST_F(EffectsTest, TheAdventureItemArrivesInItsSlotAndFadesOut) {
    script->inventorySlot2 = std::make_unique<Actor>();
    script->inventorySlot2->SetAnimByName(L"gui_coin", 0, 0);
    script->inventorySlot2->SetVisible(false);
    // Hidden and at alpha 0, so that a visible slot at 255 can only come from the item's arrival.
    script->inventorySlot2->SetAlpha(0);
    Actor* item = SceneActor(L"gui_coin", ts::Point(300, 300));
    item->AddModifier(new AdvMoveTo(300, script.get(), ts::Point(30, 300), L"gui_coin"),
                      static_cast<TimeShift*>(nullptr));
    // Passes the move's 300, so the slot is already shown while the item has just begun to fade.
    // The arrival is not counted until that fade has ended.
    Run(320);
    EXPECT_TRUE(script->inventorySlot2->IsVisible());
    EXPECT_EQ(script->inventorySlot2->GetAlpha(), 255);
    ASSERT_NE(FindModifierOf<AdvFader>(item), nullptr);
    EXPECT_EQ(script->advItemArrived, 0);
    Run(120);
    EXPECT_EQ(item->GetAlpha(), 0);
    EXPECT_EQ(script->advItemArrived, 1);
    EXPECT_EQ(script->advItemArrivalDelay, 300);
}

TEST_F(EffectsTest, AMapLocationFadesOutThenTheMapScrollsToItsPoint) {
    Actor* location = SceneActor(L"gui_coin");
    location->AddModifier(new MapLocFader(300, ts::Point(650, 120), script.get()), static_cast<TimeShift*>(nullptr));
    // 200 is short of the fader's 300, so the map must not have moved yet; the second 200 goes
    // past it.
    Run(200);
    EXPECT_EQ(script->mapPositionX, 0);
    Run(200);
    EXPECT_EQ(location->GetAlpha(), 0);
    // The map is shifted so that the location's point lands at (400, 300): x is 400 - 650 = -250
    // and y is 300 - 120 = 180.
    EXPECT_EQ(script->mapPositionX, 400 - 650);
    EXPECT_EQ(script->mapPositionY, 300 - 120);
}

TEST_F(EffectsTest, TheMapRevealHidesItsTargetAndPlacesTheMap) {
    // The new map actor is given no position here, so finding it at (-120, -40) shows that the
    // reveal's end put it there.
    script->mapActor = std::make_unique<Actor>();
    script->mapPositionX = -120;
    script->mapPositionY = -40;
    Actor* reveal = SceneActor(L"jewel_pulse");
    reveal->AddModifier(new mapRevealCycler(PlayOnceDuration(reveal), script.get()), static_cast<TimeShift*>(nullptr));
    Run(300);
    EXPECT_FALSE(reveal->IsVisible());
    EXPECT_EQ(script->mapActor->GetPosition(), ts::Point(-120, -40));
}

TEST_F(EffectsTest, TheCarouselSlidesOutAndHomeForEver) {
    owned.push_back(std::make_unique<SSSItem>());
    auto* panel = static_cast<SSSItem*>(owned.back().get());
    panel->homePoint = ts::Point(100, 50);
    panel->SetPosition(ts::Point(100, 50));
    script->sceneNode->AddChild(panel);
    // The slide out covers 800 to the left, from the home x of 100 to -700.
    panel->AddModifier(new SSSMoveTo(200, script.get(), ts::Point(-700, 50), panel, 800, false),
                       static_cast<TimeShift*>(nullptr));
    // Just past the first slide's 200. That slide must have been replaced by its successor, not
    // joined by it, hence the single modifier.
    Run(210, 10);
    // Slid out: back in from the right, heading home.
    EXPECT_EQ(panel->GetModifiers().size(), 1u);
    auto* next = FindModifierOf<SSSMoveTo>(panel);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetDestination(), ts::Point(100, 50));
    EXPECT_GT(panel->GetPosition().x, 800);
    Run(250, 10);
    // Looked up again because the modifier found before has ended by now and its pointer must not
    // be used.
    ASSERT_NE(FindModifierOf<SSSMoveTo>(panel), nullptr);
    EXPECT_EQ(FindModifierOf<SSSMoveTo>(panel)->GetDestination(), ts::Point(-700, 50));
    // Each slide's end starts another, so the panel would never come to rest by itself.
    panel->StopModifiers();
}

TEST_F(EffectsTest, SoundEventsReachTheObserverCutAt255Bytes) {
    const std::string longName(300, 'x');
    SendGameSound("Click_1");
    SendGameSound(longName.c_str());
    // A null name sends no event, which is why three calls leave two sounds.
    SendGameSound(nullptr);
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0], "Click_1");
    EXPECT_EQ(sounds[1], std::string(255, 'x'));
}

}  // namespace
