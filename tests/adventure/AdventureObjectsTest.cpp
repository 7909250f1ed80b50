// The adventure objects of the search scene: the held object on the
// pointer, its use on the target by pixel overlap (right object, wrong
// object, miss, overlap only through transparent pixels, the right button),
// the press on the target without an object, the carousel on the wheel and
// the arrows, the flashlight and the fog.
#include <gtest/gtest.h>

#include "adventure/content/GameCyclers.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/MoveTo.h"
#include "shell/InputEvent.h"
#include "tests/adventure/support/InventoryFixture.h"
#include "tests/scene/ActorTestSupport.h"

namespace {

// The target covers 300 to 339 in both directions; the pointer positions in the tests are worked
// out from that.
constexpr int kObjTargetX = 300;
constexpr int kObjTargetY = 300;
constexpr int kObjTargetSize = 40;
// The object is centred on the pointer, so its top left corner lies 5 pixels left of and above it.
constexpr int kObjSize = 10;
// Must be one of the entries that Carry(4) gives, because its right use is expected to shrink the
// inventory from 4 to 3.
constexpr int kObjRequiredId = 11;

// A kObjSize square whose columns from `from` to `to` (included) are
// opaque, the others fully transparent.
RefPtr<ts::Surface> ObjMask(int from, int to) {
    // Starts out fully transparent. With from greater than to no column is filled, which is how
    // ObjMask(1, 0) makes an invisible object.
    RefPtr<ts::Surface> mask = MakeSurface(kObjSize, kObjSize, 0);
    for (int x = from; x <= to; ++x)
        for (int y = 0; y < kObjSize; ++y) SetPixelAlpha(mask.Get(), x, y, 255);
    return mask;
}

// Sets the type alone. The slots for the other values depend on the kind: a motion has the pointer
// in w3 and w4, a press has the button in w2 and the pointer in w4 and w5, the wheel has its
// direction in w1.
InputEvent ObjEvent(int kind) {
    InputEvent event;
    event.type = kind;
    return event;
}

// Builds a search scene around one target with its tips, sound and required object. The helpers
// feed events to the script, and the tests then read its fields, actors, modifiers and sounds.
class AdventureObjectsTest : public inventorytest::InventoryTest {
protected:
    void SetUp() override {
        InventoryTest::SetUp();
        script->CreateToolTip();
        script->advTips = std::make_unique<ToolTipSet>();
        // The order matters: the tests expect the second text after a wrong use, and flags[2]
        // belongs to the third, the target's own tip.
        for (const wchar_t* text : {L"found an object", L"wrong object", L"use an object here"}) {
            ToolTipRecord tip;
            tip.text = text;
            tip.arrowPos = L"left_top";
            tip.position = ts::Point(400, 300);
            script->advTips->tips.push_back(tip);
        }
        script->advTargetName = L"door";
        script->advTargetSound = L"door_opens";
        script->requiredObjectId = kObjRequiredId;
        script->advTargetActive = true;
        // The glitter's own target tip has been shown.
        script->advTips->flags[2] = true;
        script->sceneItems.push_back(std::make_unique<HOGItem>());
        // sceneItems owns the item. The pointer stays valid when a test adds more items, since the
        // vector moves the owners and not the items.
        target = script->sceneItems.back().get();
        target->image = L"door";
        // Opaque all over, so the mask of the held object alone decides where the two overlap.
        target->SetSurface(MakeSurface(kObjTargetSize, kObjTargetSize, 255));
        target->SetPosition(ts::Point(kObjTargetX, kObjTargetY));
        script->sceneNode->AddChild(target);
        script->heldObjectActor = std::make_unique<Actor>();
        script->sceneNode->AddChild(script->heldObjectActor.get());
        Carry(4);
        Enter(State::kSearchScene);
        // The tab on which the carousel scrolls; the carousel test switches to 1 to see it stand
        // still.
        script->inventoryTab = 2;
        script->advFoundStep = -1;
    }

    // Holds the entry with this id (its mask replaces the cursor image).
    void Hold(int id, const RefPtr<ts::Surface>& mask) {
        // Sets by hand the state of a held object, with the cursor hidden, so that a test can
        // choose any id and mask without a pick from the panel.
        script->holdingObject = true;
        script->heldObjectId = id;
        script->heldObjectActor->SetSurface(mask);
        script->heldObjectActor->SetVisible(true);
        script->cursor.SetVisible(false);
        script->cursor.SetAlpha(0);
    }
    void MoveTo(int x, int y) {
        InputEvent move = ObjEvent(kEventMouseMotion);
        move.w3 = x;
        move.w4 = y;
        script->HandleEvent(move);
    }
    // Calls the held-object press directly, past HandleEvent, so the choice of handler plays no
    // part in these tests.
    void Press(int button, int x, int y) {
        InputEvent press = ObjEvent(kEventButtonDown);
        press.w2 = button;
        press.w4 = x;
        press.w5 = y;
        script->PressWithHeldObject(press);
    }
    // A direction of +1 raises inventoryTop and -1 lowers it.
    void Wheel(int direction) {
        InputEvent wheel = ObjEvent(kEventWheel);
        wheel.w1 = direction;
        script->HandleEvent(wheel);
    }
    // Delivers a button's click by its id, so the pointer need not be over the button.
    void Click(int id) {
        InputEvent click = ObjEvent(24);
        click.SetInt(17, id);
        script->HandleEvent(click);
    }

    HOGItem* target = nullptr;
};

// The outcomes differ in more than success: kWrong and kMiss both play the error sound, kWrong
// alone opens a tip, and kDrop lets go of the object without trying the target.
enum class UseResult { kRight, kWrong, kMiss, kDrop };

struct UseCase {
    const char* name;
    int heldId;
    int maskFrom, maskTo;  // opaque columns of the held object
    ts::Point pointer;     // the object is centred here
    int button;
    UseResult result;
};

TEST_F(AdventureObjectsTest, TheHeldObjectIsUsedByTheOverlapOfItsOpaquePixelsWithTheTarget) {
    // With the pointer at x 302 the object spans 297 to 306, so columns 3 to 9 lie on the target
    // and a partial overlap is enough. At 200 it spans 195 to 204 and misses. At 320 it lies
    // wholly on the target, so only its transparency can make it miss.
    const UseCase cases[] = {
        {"right object", kObjRequiredId, 0, 9, {302, 310}, 1, UseResult::kRight},
        {"wrong object", 12, 0, 9, {302, 310}, 1, UseResult::kWrong},
        {"miss", kObjRequiredId, 0, 9, {200, 200}, 1, UseResult::kMiss},
        // Columns 0-4 (x 295..299) are left of the target, 5-9 lie on it
        // but are transparent; the pointer itself is on the target.
        {"overlap through transparent pixels", kObjRequiredId, 0, 4, {300, 310}, 1, UseResult::kMiss},
        {"fully transparent object", kObjRequiredId, 1, 0, {320, 320}, 1, UseResult::kMiss},
        {"right button", kObjRequiredId, 0, 9, {302, 310}, 3, UseResult::kDrop},
    };
    for (const UseCase& c : cases) {
        SCOPED_TRACE(c.name);
        sounds.clear();
        // A right use takes an entry, finishes the target and locks the scene. All of that is put
        // back here, so no case depends on the one before.
        Carry(4);
        script->inventoryTop = 0;
        script->advItemFinished = false;
        script->sceneInputLocked = false;
        script->tutorialTipBusy = false;
        // Removes the AdvCycler that a right use puts on the target; the count below would
        // otherwise include it in later cases.
        target->StopModifiers();
        Hold(c.heldId, ObjMask(c.maskFrom, c.maskTo));
        // The object is placed by the move, so it has to come before the press.
        MoveTo(c.pointer.x, c.pointer.y);
        EXPECT_EQ(script->heldObjectActor->GetPosition(),
                  ts::Point(c.pointer.x - kObjSize / 2, c.pointer.y - kObjSize / 2));
        Press(c.button, c.pointer.x, c.pointer.y);

        EXPECT_FALSE(script->holdingObject);
        EXPECT_FALSE(script->heldObjectActor->Item::IsVisible());
        EXPECT_TRUE(script->cursor.Item::IsVisible());
        EXPECT_EQ(script->cursor.GetAlpha(), 255);
        const bool right = c.result == UseResult::kRight;
        // Any use clears the id, even a miss, while a drop leaves it. So holdingObject, not the
        // id, tells whether something is held.
        EXPECT_EQ(script->heldObjectId, c.result == UseResult::kDrop ? c.heldId : -1);
        EXPECT_EQ(script->inventory.size(), right ? 3u : 4u);
        EXPECT_EQ(script->advItemFinished, right);
        EXPECT_EQ(script->sceneInputLocked, right);
        EXPECT_EQ(CountModifiers<AdvCycler>(target), right ? 1 : 0);
        // A drop with the right button is no attempt at the target and stays silent.
        EXPECT_EQ(SoundCount("incorrect_use_adventure_object"),
                  c.result == UseResult::kWrong || c.result == UseResult::kMiss ? 1 : 0);
        EXPECT_EQ(SoundCount("door_opens"), right ? 1 : 0);
        // Only the wrong object opens a tip, at the press.
        EXPECT_EQ(script->tutorialTipBusy, c.result == UseResult::kWrong);
        if (c.result == UseResult::kWrong) {
            Run(500);  // the tip's pop-in
            // The wrong case presses at (302, 310), where the tip needs no shift to stay on the
            // screen.
            EXPECT_EQ(script->toolTipBack->GetPosition(), ts::Point(c.pointer.x, c.pointer.y));
            EXPECT_EQ(script->toolTipPart3->GetText(), L"wrong object");
            EXPECT_FALSE(script->toolTipPart6->Item::IsVisible());
        }
        // The panel shows what is left.
        EXPECT_TRUE(script->inventorySlot1->Item::IsVisible());
        // The used entry was the second one, gui_1, so the next entry moves up into slot 2.
        EXPECT_EQ(AnimOf(script->inventorySlot2.get()), right ? L"gui_2" : L"gui_1");
        // Three entries fill the three slots exactly; with four, one is left below and the arrow
        // shows.
        EXPECT_EQ(script->inventoryArrowDown->Item::IsVisible(), !right);
    }
}

TEST_F(AdventureObjectsTest, WhileNotHeldTheObjectWaitsOutOfSight) {
    MoveTo(250, 250);
    // A move without a held object parks the actor off the screen instead of taking it along.
    EXPECT_EQ(script->heldObjectActor->GetPosition(), ts::Point(-100, -100));
}

TEST_F(AdventureObjectsTest, UsingTheRightObjectFromTheLastThreeMovesThePanelUp) {
    // With four entries the slots now show the last three. Once one is used up, a top of 1 would
    // leave the third slot empty, so it has to fall back to 0.
    script->inventoryTop = 1;
    Hold(kObjRequiredId, ObjMask(0, 9));
    MoveTo(310, 310);
    Press(1, 310, 310);
    ASSERT_EQ(script->inventory.size(), 3u);
    EXPECT_EQ(script->inventoryTop, 0);
    // gui_1 was used, so gui_0, gui_2 and gui_3 fill the slots in their old order.
    EXPECT_EQ(AnimOf(script->inventorySlot1.get()), L"gui_0");
    EXPECT_EQ(AnimOf(script->inventorySlot2.get()), L"gui_2");
    EXPECT_EQ(AnimOf(script->inventorySlot3.get()), L"gui_3");
    EXPECT_FALSE(script->inventoryArrowUp->Item::IsVisible());
    EXPECT_FALSE(script->inventorySlotSpare->Item::IsVisible());
}

TEST_F(AdventureObjectsTest, AnObjectStillHeldWhenTheSceneIsLeftIsNotHeldInTheNextScene) {
    // Picked up from the panel; the scene is then left without a press
    // (which would use or drop it first): the "found everything" cheat key.
    Click(ClickId::kInventorySlot1);
    // Makes sure the pick worked; otherwise the checks after the scene change would pass without
    // testing anything.
    ASSERT_TRUE(script->holdingObject);
    ASSERT_FALSE(script->cursor.IsVisible());

    // The next scene: a coin lies in the picture away from the target.
    script->sceneItems.push_back(std::make_unique<HOGItem>());
    HOGItem* coin = script->sceneItems.back().get();
    coin->toFind = true;
    coin->isCoin = true;
    coin->SetSurface(MakeSurface(20, 20, 255));
    coin->SetPosition(ts::Point(500, 400));
    // The item keeps its place in a field besides the actor's own position, so both are set alike.
    coin->position = coin->GetPosition();
    script->sceneNode->AddChild(coin);
    // Goes through the teardown state rather than straight into the search scene, since the change
    // between scenes is what has to end the hold.
    script->SetState(State::kMapToSearchSceneTeardown, 0);
    Run(700);
    // Shows that 700 was long enough for the way back to the search scene; the checks below mean
    // nothing before that.
    ASSERT_EQ(script->GetState(), State::kSearchScene);
    EXPECT_FALSE(script->holdingObject);
    EXPECT_TRUE(script->cursor.IsVisible());
    EXPECT_EQ(script->cursor.GetAlpha(), 255);

    // Its first press searches the picture: the coin is found, no object
    // is used (and missed) on the way.
    InputEvent press = ObjEvent(kEventButtonDown);
    press.w2 = 1;
    // (510, 410) lies on the coin, which covers 500 to 519 by 400 to 419, and far from the target
    // at 300 to 339.
    press.w4 = 510;
    press.w5 = 410;
    // Sent through HandleEvent and not the Press helper, because which handler gets the press is
    // the point here.
    script->HandleEvent(press);
    EXPECT_EQ(SoundCount("incorrect_use_adventure_object"), 0);
    EXPECT_TRUE(coin->found);
    EXPECT_EQ(SoundCount("Coin_earned"), 1);
}

TEST_F(AdventureObjectsTest, WrongUseTipsStayInsideTheScreen) {
    // One press too near the right and bottom edges, one too near the left, and one that needs no
    // shift. The first is held to a right edge of 770 and a bottom edge of 570, the second is
    // moved from x 100 to 180.
    const struct {
        ts::Point press;
        ts::Point back;
    } cases[] = {
        {{600, 500}, {770 - effectstest::kPanelWidth, 570 - effectstest::kPanelHeight}},
        {{100, 200}, {180, 200}},
        {{300, 100}, {300, 100}},
    };
    for (const auto& c : cases) {
        Hold(12, ObjMask(0, 9));
        // Centres the 40-pixel target on the press, so that each case is a wrong use and not a
        // miss, which would open no tip.
        target->SetPosition(ts::Point(c.press.x - 20, c.press.y - 20));
        MoveTo(c.press.x, c.press.y);
        Press(1, c.press.x, c.press.y);
        Run(500);  // the tip's pop-in
        EXPECT_EQ(script->toolTipBack->GetPosition(), c.back);
        // This part keeps a fixed offset from the panel even when the panel is shifted: for the
        // second case (180, 200) gives (358, 286).
        EXPECT_EQ(script->toolTipPart5->GetPosition(), c.back + ts::Point(178, 86));
    }
}

TEST_F(AdventureObjectsTest, APressOnTheTargetWithoutAnObjectSoundsAndShowsTheTargetTipWhileTipsAreOn) {
    for (bool tips : {true, false}) {
        SCOPED_TRACE(tips);
        sounds.clear();
        script->tutorialTipBusy = false;
        script->glitterTipShown = false;
        script->toolTipsEnabled = tips;
        // SetUp marks the target's tip as shown; cleared here so that the check below sees whether
        // this press sets it.
        script->advTips->flags[1] = script->advTips->flags[2] = false;
        script->PressTargetWithoutObject(ts::Point(kObjTargetX + 5, kObjTargetY + 5));
        // The sound does not depend on the tips setting; the tip and its flags do.
        EXPECT_EQ(SoundCount("incorrect_use_adventure_object"), 1);
        EXPECT_EQ(script->tutorialTipBusy, tips);
        EXPECT_EQ(script->advTips->flags[2], tips);
        EXPECT_EQ(script->glitterTipShown, tips);
        // Five pixels left of the target, at x 295: the count stays at 1, so this press made no
        // sound.
        script->PressTargetWithoutObject(ts::Point(kObjTargetX - 5, kObjTargetY));
        EXPECT_EQ(SoundCount("incorrect_use_adventure_object"), 1);
    }
    script->advItemFinished = true;
    script->PressTargetWithoutObject(ts::Point(kObjTargetX + 5, kObjTargetY + 5));
    // Still the one sound from the last round of the loop: a finished target no longer answers a
    // press.
    EXPECT_EQ(SoundCount("incorrect_use_adventure_object"), 1);
}

TEST_F(AdventureObjectsTest, TheCarouselScrollsByWheelAndArrowsAndNeverPastTheEnds) {
    // Four entries in three slots leave two positions, so inventoryTop can be 0 or 1 here.
    script->ShowInventory();
    // Away from the user at the top: nothing.
    Wheel(-1);
    EXPECT_EQ(script->inventoryTop, 0);
    Wheel(+1);
    EXPECT_EQ(script->inventoryTop, 1);
    // The step: the spare leaves above, the new entry arrives below.
    EXPECT_TRUE(script->inventorySlotSpare->Item::IsVisible());
    EXPECT_EQ(AnimOf(script->inventorySlotSpare.get()), L"gui_0");
    EXPECT_EQ(AnimOf(script->inventorySlot3.get()), L"gui_3");
    // The new entry starts invisible and is expected at full alpha once the step has run.
    EXPECT_EQ(script->inventorySlot3->GetAlpha(), 0);
    Run(140);
    EXPECT_EQ(script->inventorySlot3->GetPosition(), ts::Point(75 - 10, 365 - 5));
    EXPECT_EQ(script->inventorySlot3->GetAlpha(), 255);
    EXPECT_EQ(script->inventorySlot1->GetPosition(), ts::Point(75 - 10, 285 - 5));
    EXPECT_EQ(AnimOf(script->inventorySlot1.get()), L"gui_1");
    EXPECT_TRUE(script->inventoryArrowUp->Item::IsVisible());
    EXPECT_FALSE(script->inventoryArrowDown->Item::IsVisible());
    // At the bottom: nothing more, by wheel or arrow.
    Wheel(+1);
    Click(ClickId::kInventoryDown);
    // One check for both inputs: neither the wheel nor the arrow went past the end.
    EXPECT_EQ(script->inventoryTop, 1);
    Click(ClickId::kInventoryUp);
    EXPECT_EQ(script->inventoryTop, 0);
    // Lets the step finish before the slots are read.
    Run(140);
    EXPECT_EQ(AnimOf(script->inventorySlot1.get()), L"gui_0");
    EXPECT_EQ(AnimOf(script->inventorySlot3.get()), L"gui_2");
    Click(ClickId::kInventoryUp);
    EXPECT_EQ(script->inventoryTop, 0);
    Click(ClickId::kInventoryDown);
    EXPECT_EQ(script->inventoryTop, 1);

    // While an object is held, or on another tab, nothing scrolls.
    script->holdingObject = true;
    Wheel(-1);
    Click(ClickId::kInventoryUp);
    EXPECT_EQ(script->inventoryTop, 1);
    // Released again, so that the tab alone can be what stops the next scroll.
    script->holdingObject = false;
    script->inventoryTab = 1;
    Wheel(-1);
    EXPECT_EQ(script->inventoryTop, 1);
}

TEST_F(AdventureObjectsTest, WithTwoEntriesTheListNeverScrolls) {
    // Fewer entries than slots: there is nothing to scroll to, so both arrows stay hidden and
    // every input leaves the top at 0.
    Carry(2);
    script->ShowInventory();
    EXPECT_FALSE(script->inventoryArrowDown->Item::IsVisible());
    EXPECT_FALSE(script->inventoryArrowUp->Item::IsVisible());
    Click(ClickId::kInventoryDown);
    Wheel(+1);
    EXPECT_EQ(script->inventoryTop, 0);
    Click(ClickId::kInventoryUp);
    Wheel(-1);
    EXPECT_EQ(script->inventoryTop, 0);
}

TEST_F(AdventureObjectsTest, TheFlashlightFollowsThePointerWithinItsRange) {
    script->sceneEffectActive = script->flashlightActive = true;
    script->flashlightOverlay = std::make_unique<Actor>();
    // The expected x is the pointer's x - 675, held within -515 and 125: 160 gives -515 exactly,
    // 400 gives -275, while 100 would give -575 and 900 would give 225, and both are held. The
    // expected y is the pointer's y - 650.
    const struct {
        int x, y;
        ts::Point at;
    } cases[] = {{100, 300, {-515, -350}}, {160, 0, {-515, -650}}, {400, 650, {-275, 0}}, {900, 300, {125, -350}}};
    for (const auto& c : cases) {
        MoveTo(c.x, c.y);
        EXPECT_EQ(script->flashlightOverlay->GetPosition(), c.at) << c.x;
    }
}

TEST_F(AdventureObjectsTest, FogThinsByTwoPerMoveAndGoesAtFive) {
    script->sceneEffectActive = script->fogActive = true;
    // Placed 500 apart, so that the moves around x 200 reach the first particle and leave the
    // second at its 11.
    for (const ts::Point at : {ts::Point(0, 0), ts::Point(500, 0)}) {
        script->fogParticles.push_back(std::make_unique<Actor>());
        Actor* particle = script->fogParticles.back().get();
        particle->SetPosition(at);
        particle->SetAlpha(11);
        script->sceneNode->AddChild(particle);
    }
    // Valid until the move to 230 removes the particle; after that fogParticles[0] is the second
    // one.
    Actor* near = script->fogParticles[0].get();
    MoveTo(0, 200);  // on the edge: not inside
    EXPECT_EQ(near->GetAlpha(), 11);
    MoveTo(200, 200);
    EXPECT_EQ(near->GetAlpha(), 9);
    MoveTo(210, 200);
    MoveTo(220, 200);
    // Two moves since the last check: 9, then 7, then 5. Reaching 5 does not remove the particle
    // yet; the next move inside it does.
    EXPECT_EQ(near->GetAlpha(), 5);
    EXPECT_EQ(script->fogParticles.size(), 2u);
    MoveTo(230, 200);  // 5 or less: gone
    // An ASSERT, because the next line reads element 0.
    ASSERT_EQ(script->fogParticles.size(), 1u);
    EXPECT_EQ(script->fogParticles[0]->GetAlpha(), 11);
    EXPECT_TRUE(script->fogActive);
    // The second particle goes the same way, 11 to 9, 7 and 5, and is removed by the fourth move.
    for (int i = 0; i < 4; ++i) MoveTo(600, 100);
    EXPECT_TRUE(script->fogParticles.empty());
    // Removing the last particle must end both the fog and the scene effect it belongs to.
    EXPECT_FALSE(script->fogActive);
    EXPECT_FALSE(script->sceneEffectActive);
    Frame(20);  // the queued deletions run
}

}  // namespace
