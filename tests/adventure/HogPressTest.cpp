// Presses in the hidden-object scene: which stacked object takes a press,
// what a find of each kind books, the incorrect clicks and their time
// penalty, the dragonfly and the logo, the tooltip's dismissal and the
// coin and jewel tips' placement.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "adventure/content/Flights.h"
#include "adventure/content/GameCyclers.h"
#include "adventure/content/GameScalers.h"
#include "adventure/content/MyButton.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "adventure/flow/SearchListStyle.h"
#include "scene/Cycler.h"
#include "scene/Fader.h"
#include "shell/InputEvent.h"
#include "tests/adventure/support/EffectsFixture.h"

namespace {

using effectstest::EffectsTest;

constexpr int kPressLocation = 5001;

// kPlain, kCoin and kJewel are to be found, kDecoy blocks a press without being findable, and
// kScenery is neither, so presses pass through it.
enum class Kind { kPlain, kCoin, kJewel, kDecoy, kScenery };

// Fixture for presses in a running search scene. A test builds a stack of items with AddItem,
// sends real button events through the script's event handler, and then reads the script's
// counters, the recorded sounds and the modifiers attached to actors.
class HogPressTest : public EffectsTest {
protected:
    // Leaves a scene where nothing but the test can hold a press back: no tips, no piece sequence
    // (pieceStep -1) and ten minutes on the clock. Images come before the objects that use them,
    // and the sounds are cleared last so that entering the state is not counted.
    void SetUp() override {
        EffectsTest::SetUp();
        for (const char* id : {"coin_sparkle", "jewel_sparkle", "item_sparkle", "timer_sfx", "paper_line"})
            DefineImage(id, 3);
        DefineImage("djb_dragonfly", 4, 40, 40);
        DefineImage("KX_text_complete", 1, 300, 80);
        script->timeLeft = 600000;
        script->locationId = kPressLocation;
        script->levelItems.push_back(std::make_unique<LevelItemsRecord>());
        script->levelItems.back()->locationId = kPressLocation;
        script->pieceStep = -1;
        script->toolTipsEnabled = false;
        script->hogTips = std::make_unique<ToolTipSet>();
        script->CreateCrossOutStrokes();
        Enter(State::kSearchScene);
        sounds.clear();
    }

    // An object of w x h pixels of the given alpha at (x, y), on top of the
    // earlier ones; plain objects are listed unless `listed` is false.
    HOGItem* AddItem(const std::wstring& name, Kind kind, int x, int y, int w = 100, int h = 100,
                     uint8_t alpha = 255, bool listed = true) {
        // The script's list owns the item while the scene node only shows it. The returned pointer
        // therefore lasts until the list or the fixture is torn down.
        script->sceneItems.push_back(std::make_unique<HOGItem>());
        HOGItem* item = script->sceneItems.back().get();
        item->SetSurface(MakeSurface(w, h, alpha));
        item->name = name;
        item->image = name;
        item->position = ts::Point(x, y);
        // The place is stored twice, in the item's own field and in the actor, and the two must
        // agree.
        item->SetPosition(item->position);
        item->centre = ts::Point(w / 2, h / 2);
        item->toFind = kind == Kind::kPlain || kind == Kind::kCoin || kind == Kind::kJewel;
        item->isCoin = kind == Kind::kCoin;
        item->isJewel = kind == Kind::kJewel;
        item->isBlocking = kind == Kind::kDecoy;
        script->sceneNode->AddChild(item);
        // The list line and itemsLeft go up together, because a find crosses off a line and counts
        // one down. Coins, jewels, decoys and unlisted objects touch neither, so they can never
        // keep a scene from being complete.
        if (kind == Kind::kPlain && listed) {
            script->AddSearchListLine(name, int(script->searchListLines.size()));
            script->itemsLeft += 1;
        }
        return item;
    }
    // Sends the event as the game receives it: w2 carries the button, w4 and w5 the position. All
    // locks, tooltips and sequences are therefore passed in their real order.
    void Press(int x, int y, int button = 1) {
        InputEvent e;
        e.type = kEventButtonDown;
        e.w2 = button;
        e.w4 = x;
        e.w5 = y;
        script->HandleEvent(e);
    }
    HOGItem* SceneItem(size_t index) { return script->sceneItems.at(index).get(); }
    // Whether the press found the item (it is on its way out).
    static bool Taken(const HOGItem* item) { return item->collected || item->found; }
    // Takes n from 0 for the leftmost digit to 3 for the rightmost, with no range check. The value
    // is a cel of the digit strip, which runs backwards in steps of five: 1 stands at 45, 2 at 40,
    // 4 at 30 and 9 at 5.
    int Digit(int n) const {
        Actor* digits[] = {script->clockDigit1.get(), script->clockDigit2.get(), script->clockDigit3.get(),
                           script->clockDigit4.get()};
        return digits[n]->GetCel();
    }
    void MakeClock() { script->CreateFreezeClock(); }
};

// ---- which object takes the press -------------------------------------------

TEST_F(HogPressTest, ADecoyAboveAListedItemCatchesThePressAsAnIncorrectClick) {
    HOGItem* cup = AddItem(L"cup", Kind::kPlain, 300, 300);
    AddItem(L"curtain", Kind::kDecoy, 320, 320, 40, 40);
    Press(330, 330);
    EXPECT_FALSE(Taken(cup));
    EXPECT_EQ(script->wrongClicks, 1);
    EXPECT_EQ(SoundCount("Incorrect_Click"), 1);
    // Beside the decoy the cup takes the press.
    Press(310, 310);
    // This find also sets the count of incorrect clicks from 1 back to 0.
    EXPECT_TRUE(Taken(cup));
    EXPECT_EQ(script->wrongClicks, 0);
}

// A pixel counts as solid from alpha 61 upward. At 60 the top object is passed over, whether it is
// listed or a decoy, and the search goes on below without booking an incorrect click.
TEST_F(HogPressTest, APressThroughTransparentPixelsReachesTheItemBelow) {
    const struct {
        const char* what;
        uint8_t topAlpha;
        Kind top;
        bool topVisible;
        bool bottomTaken;
    } cases[] = {
        {"a listed top at alpha 60 lets it through", 60, Kind::kPlain, true, true},
        {"a listed top at alpha 61 takes it", 61, Kind::kPlain, true, false},
        {"a decoy at alpha 60 lets it through", 60, Kind::kDecoy, true, true},
        {"a hidden decoy lets it through", 255, Kind::kDecoy, false, true},
        {"scenery that does not block lets it through", 255, Kind::kScenery, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row needs a new scene: a taken cup, a list line or a recorded sound from the row
        // before would spoil the next result.
        TearDown();
        SetUp();
        HOGItem* bottom = AddItem(L"cup", Kind::kPlain, 300, 300);
        HOGItem* top = AddItem(L"lid", c.top, 300, 300, 100, 100, c.topAlpha);
        top->SetVisible(c.topVisible);
        Press(350, 350);
        EXPECT_EQ(Taken(bottom), c.bottomTaken);
        EXPECT_EQ(SoundCount("Incorrect_Click"), 0);
    }
}

// A ring of 40 x 40 pixels (a key's bow): solid from radius 7 to 15 about
// its middle, a clear hole inside and clear corners outside.
void MakeRing(Actor* item) {
    // Writes straight into the item's pixels, so the surface must be at least 40 by 40. Distances
    // are compared as squares: solid means 49 to 225.
    ts::Surface* surface = item->GetSurface().Get();
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const int d2 = (x - 20) * (x - 20) + (y - 20) * (y - 20);
            SetPixelAlpha(surface, x, y, d2 >= 7 * 7 && d2 <= 15 * 15 ? 255 : 0);
        }
}

// Measured from the ring's middle at (320, 320): (306, 320) is 14 away and solid, the hole is at
// 0, (320, 303) is 17 away and so two beyond the edge, and (302, 302) is about 25 away, too far
// for the margin.
TEST_F(HogPressTest, AnObjectTakesThePressInTheHoleItClosesAndJustBesideIt) {
    const struct {
        const char* what;
        int x, y;
        bool decoyUnder;  // a decoy under the ring shows through its hole
        bool found;
        int wrongClicks;
    } cases[] = {
        {"on the ring", 306, 320, false, true, 0},
        {"in the ring's hole", 320, 320, false, true, 0},
        {"in the hole over a decoy", 320, 320, true, true, 0},
        {"two pixels beside the ring", 320, 303, false, true, 0},
        {"far out in the corner", 302, 302, false, false, 0},
        {"in the corner over a decoy", 302, 302, true, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        // Added first, so the decoy lies under the ring and can be seen only through the ring's
        // clear pixels.
        if (c.decoyUnder) AddItem(L"curtain", Kind::kDecoy, 300, 300, 40, 40);
        HOGItem* key = AddItem(L"Key", Kind::kPlain, 300, 300, 40, 40);
        MakeRing(key);
        Press(c.x, c.y);
        EXPECT_EQ(Taken(key), c.found);
        EXPECT_EQ(script->wrongClicks, c.wrongClicks);
    }
}

// A frame of 40 x 40 pixels with sides 4 thick, and a gap of 12 through the
// middle of one side (side 0: none, 1 to 4: top, bottom, left, right).
void MakeFrame(Actor* item, int openSide) {
    // The gap covers pixels 14 to 25 of one side and goes through its full thickness of 4, so the
    // clear middle is joined to the edge of the picture.
    ts::Surface* surface = item->GetSurface().Get();
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const bool side = x < 4 || y < 4 || x >= 36 || y >= 36;
            const bool across = x >= 14 && x < 26, down = y >= 14 && y < 26;
            const bool gap = (openSide == 1 && y < 4 && across) || (openSide == 2 && y >= 36 && across) ||
                             (openSide == 3 && x < 4 && down) || (openSide == 4 && x >= 36 && down);
            SetPixelAlpha(surface, x, y, side && !gap ? 255 : 0);
        }
}

// A gap open to an edge of the picture (an arch, a table's legs) is no hole
// of the object: a press in the frame's middle lands on what lies behind,
// a listed cup or a decoy.  Closed all round, the frame takes it.
TEST_F(HogPressTest, APressInAFrameOpenOnOneSideLandsOnWhatLiesBehind) {
    // The object behind covers 290 to 349 both ways and the frame 300 to 339, so the press at
    // (320, 320) falls into the frame's clear middle with a solid pixel behind it. Only the closed
    // frame may win over that pixel.
    const char* sides[] = {"closed", "open at the top", "open at the bottom", "open at the left",
                           "open at the right"};
    for (int open = 0; open <= 4; ++open)
        for (const bool decoyBehind : {false, true}) {
            SCOPED_TRACE(std::string(sides[open]) + (decoyBehind ? ", over a decoy" : ", over a cup"));
            TearDown();
            SetUp();
            HOGItem* behind = AddItem(decoyBehind ? L"curtain" : L"cup", decoyBehind ? Kind::kDecoy : Kind::kPlain,
                                      290, 290, 60, 60);
            HOGItem* frame = AddItem(L"Frame", Kind::kPlain, 300, 300, 40, 40);
            MakeFrame(frame, open);
            Press(320, 320);
            EXPECT_EQ(Taken(frame), open == 0);
            EXPECT_EQ(Taken(behind), open != 0 && !decoyBehind);
            EXPECT_EQ(script->wrongClicks, open != 0 && decoyBehind ? 1 : 0);
        }
}

// The margin around an object's solid pixels and the holes they close
// belong to an object the player may find now: a press just beside, or in
// the bow of, a ring that is not on the list, a piece of scenery, a decoy
// or an object already found finds nothing, costs nothing and is not
// heard.  The listed ring shows where the presses land.
TEST_F(HogPressTest, BesideOrInsideARingThatCannotBeFoundAPressFindsNothing) {
    // One ring shape in five roles, so that a difference in the outcome can come only from whether
    // the object may be found now.
    enum class Ring { kListed, kUnlisted, kScenery, kDecoy, kFound };
    const struct {
        const char* what;
        Ring ring;
    } rings[] = {
        {"listed", Ring::kListed}, {"unlisted", Ring::kUnlisted}, {"scenery", Ring::kScenery},
        {"a decoy", Ring::kDecoy}, {"found already", Ring::kFound},
    };
    const struct {
        const char* what;
        int x, y;
    } presses[] = {
        {"two pixels above", 320, 303},
        {"two pixels left", 303, 320},
        {"in the bow", 320, 320},
    };
    for (const auto& r : rings)
        for (const auto& p : presses) {
            SCOPED_TRACE(std::string(r.what) + ", " + p.what);
            TearDown();
            SetUp();
            const Kind kind = r.ring == Ring::kScenery ? Kind::kScenery
                              : r.ring == Ring::kDecoy ? Kind::kDecoy
                                                       : Kind::kPlain;
            HOGItem* ring = AddItem(L"Key", kind, 300, 300, 40, 40, 255, r.ring != Ring::kUnlisted);
            MakeRing(ring);
            // Sets by hand what a completed find leaves behind. The list line stays, which shows
            // that the item's own flags rule it out.
            if (r.ring == Ring::kFound) ring->found = ring->collected = true;
            // Taken before the press because the starting value differs: 1 for a ring with a list
            // line, 0 for the others.
            const int itemsLeft = script->itemsLeft;
            Press(p.x, p.y);
            const bool listed = r.ring == Ring::kListed;
            EXPECT_EQ(Taken(ring), listed || r.ring == Ring::kFound);
            EXPECT_EQ(script->searchScreenScore, listed ? 500 : 0);
            EXPECT_EQ(script->itemsLeft, itemsLeft - (listed ? 1 : 0));
            EXPECT_EQ(script->flights.empty(), !listed) << "a sparkle or a flight";
            EXPECT_EQ(sounds.empty(), !listed);
            // Zero even for the decoy: it catches presses only on its own solid pixels, not in its
            // margin or its hole.
            EXPECT_EQ(script->wrongClicks, 0);
        }
}

TEST_F(HogPressTest, APressBesideAnObjectGoesToAnObjectBelowThatIsSolidThere) {
    // The cup covers the rows 280 to 299 and ends right where the key's picture begins, so a press
    // at 298 is on a solid cup pixel although the key was added later and lies on top.
    HOGItem* cup = AddItem(L"Cup", Kind::kPlain, 300, 280, 40, 20);
    HOGItem* key = AddItem(L"Key", Kind::kPlain, 300, 300, 40, 40);
    MakeRing(key);
    // Two pixels above the ring's top, on the cup: the cup's own pixel wins.
    Press(320, 298);
    EXPECT_TRUE(Taken(cup));
    EXPECT_FALSE(Taken(key));
}

TEST_F(HogPressTest, TheVisibleRingOfAHalfCoveredObjectTakesThePress) {
    HOGItem* key = AddItem(L"Key", Kind::kPlain, 300, 300, 40, 40);
    MakeRing(key);
    // An urn drawn over the ring's right half; clicks pass through it.
    AddItem(L"urn", Kind::kScenery, 320, 290, 40, 60);
    // The ring's hole beside the urn.
    Press(317, 320);
    // The press is 3 pixels from the ring's middle, inside the hole, and three columns left of the
    // urn. The hole counts as closed although the urn covers half of the ring around it.
    EXPECT_TRUE(Taken(key));
}

TEST_F(HogPressTest, OnlyItemsOnAShownLineCanBeFoundButCoinsAndJewelsNeedNoLine) {
    HOGItem* unlisted = AddItem(L"vase", Kind::kPlain, 200, 100, 100, 100, 255, false);
    HOGItem* coin = AddItem(L"coin_1", Kind::kCoin, 400, 100, 30, 30);
    HOGItem* jewel = AddItem(L"jewel_1", Kind::kJewel, 500, 100, 30, 30);
    Press(250, 150);
    EXPECT_FALSE(Taken(unlisted));
    // Silence matters here: a findable kind of object without a list line is not a decoy, so it
    // must not be heard as an incorrect click.
    EXPECT_TRUE(sounds.empty());
    Press(410, 110);
    // Coins and jewels are found and collected in the same press, while a plain object is only
    // collected until its pulse ends.
    EXPECT_TRUE(coin->found && coin->collected);
    Press(510, 110);
    EXPECT_TRUE(jewel->found && jewel->collected);
}

// Both limits are inclusive, and each is probed with the last pixel inside and the first one
// outside. The sheet is solid over the whole screen, so nothing but the limits can decide.
TEST_F(HogPressTest, TheSearchCoversThePictureFrom153To794And6To594) {
    const struct {
        int x, y;
        bool taken;
    } presses[] = {
        {152, 300, false}, {153, 300, true}, {794, 300, true}, {795, 300, false},
        {400, 5, false},   {400, 6, true},   {400, 594, true}, {400, 595, false},
    };
    for (const auto& p : presses) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        TearDown();
        SetUp();
        // The whole screen is the item.
        HOGItem* sheet = AddItem(L"sheet", Kind::kPlain, 0, 0, 800, 600);
        Press(p.x, p.y);
        EXPECT_EQ(Taken(sheet), p.taken);
    }
}

// Two equal objects lie exactly on each other. One press takes only the upper one, and a collected
// object no longer stands in the way of the next press.
TEST_F(HogPressTest, FoundItemsTakeNoSecondPressAndTheBarePictureIsNoIncorrectClick) {
    HOGItem* cup = AddItem(L"cup", Kind::kPlain, 300, 300);
    HOGItem* bowl = AddItem(L"bowl", Kind::kPlain, 300, 300);
    Press(350, 350);
    EXPECT_TRUE(Taken(bowl));
    EXPECT_FALSE(Taken(cup));
    Press(350, 350);  // the bowl is collected: the cup below answers
    EXPECT_TRUE(Taken(cup));
    const size_t heard = sounds.size();
    Press(600, 500);
    EXPECT_EQ(sounds.size(), heard);
    EXPECT_EQ(script->wrongClicks, 0);
}

TEST_F(HogPressTest, NoSearchWhileALockIsSetOrOutsideTheScene) {
    const struct {
        const char* what;
        // A pointer to a member lets one loop set a different flag of the script in each row, so a
        // new lock needs only a new row.
        bool MinGameScript::*flag;
    } locks[] = {
        {"lose", &MinGameScript::loseShown},           {"locked", &MinGameScript::sceneInputLocked},
        {"complete", &MinGameScript::levelComplete},   {"over", &MinGameScript::levelCompleteShown},
        {"logo", &MinGameScript::logoAnimating},       {"holding", &MinGameScript::holdingObject},
    };
    for (const auto& lock : locks) {
        SCOPED_TRACE(lock.what);
        TearDown();
        SetUp();
        HOGItem* cup = AddItem(L"cup", Kind::kPlain, 300, 300);
        script.get()->*lock.flag = true;
        Press(350, 350);
        EXPECT_FALSE(Taken(cup));
    }
    TearDown();
    SetUp();
    HOGItem* cup = AddItem(L"cup", Kind::kPlain, 300, 300);
    // No flag is set this time; the state alone must stop the search.
    Enter(State::kScrollingScreen);
    Press(350, 350);
    EXPECT_FALSE(Taken(cup));
}

// ---- finds ------------------------------------------------------------------

TEST_F(HogPressTest, APlainFindScoresPulsesAndCrossesItsLineOff) {
    HOGItem* cup = AddItem(L"cup", Kind::kPlain, 300, 300);
    // Starts from values that a find has to change, so the checks below see a real reset of the
    // count and a real switch of the tab.
    script->wrongClicks = 2;
    script->inventoryTab = 2;
    Press(350, 350);
    EXPECT_TRUE(cup->collected);
    EXPECT_FALSE(cup->found);  // the pulse's end marks it found
    // The high priority lifts the object over the rest of the scene while it pulses.
    EXPECT_EQ(cup->GetPriority(), 10000);
    MyScaler* pulse = FindModifierOf<MyScaler>(cup);
    ASSERT_NE(pulse, nullptr);
    EXPECT_EQ(pulse->GetDuration(), 500);
    EXPECT_EQ(pulse->StepsLeft(), 4u);
    EXPECT_EQ(script->searchScreenScore, 500);
    EXPECT_EQ(script->itemsLeft, 0);
    EXPECT_EQ(script->wrongClicks, 0);
    EXPECT_EQ(script->inventoryTab, 1);
    EXPECT_EQ(sounds, (std::vector<std::string>{"Item_Discovered", "Item_crossed_off_list"}));
    // The sparkle sits on the item's centre.
    Actor* sparkle = static_cast<Actor*>(script->flights.back().get());
    EXPECT_EQ(sparkle->GetPosition(), ts::Point(350 - 90, 350 - 108));
    EXPECT_EQ(sparkle->GetPriority(), 3800);
    EXPECT_NE(FindModifierOf<myCycler>(sparkle), nullptr);
    // Its line is struck through.
    ASSERT_FALSE(script->crossOutStrokes.empty());
    EXPECT_EQ(script->crossOutStrokes[0]->GetParent(), script->sceneNode.get());
    EXPECT_EQ(script->crossOutStrokes[0]->GetPosition(), ts::Point(15, 252 + searchlist::kStrokeDrop));
}

// The jewel in the scene and the flying one are two objects: the first only fades in 200 ms, while
// a separate flight starts from its position and heads for the counter.
TEST_F(HogPressTest, AJewelFliesToTheCounterAndFades) {
    HOGItem* jewel = AddItem(L"jewel_1", Kind::kJewel, 300, 300, 40, 40);
    Press(310, 310);
    EXPECT_TRUE(jewel->found && jewel->collected);
    Fader* fade = FindModifierOf<Fader>(jewel);
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->GetDuration(), 200);
    MyJewelMoveTo* flight = nullptr;
    // The flights list also holds sparkles, so the search goes by the modifier type and keeps the
    // first match.
    for (auto& item : script->flights)
        if (!flight) flight = FindModifierOf<MyJewelMoveTo>(item.get());
    ASSERT_NE(flight, nullptr);
    EXPECT_EQ(flight->GetAim(), ts::Point(110, 435));
    EXPECT_EQ(flight->GetTarget()->GetPosition(), ts::Point(300, 300));
    EXPECT_EQ(sounds, (std::vector<std::string>{"Fly_to", "Jewel_Earned"}));
    EXPECT_EQ(script->searchScreenScore, 0);  // its score comes with the flight's arrival
}

// The slot is (count - 1) % 3 + 1, so coins 4 to 6 use the same three places again; coin 5 gives 4
// % 3 + 1 = 2, at (65, 159). Coin 7 still scores 100 but has no flight and no flying sound.
TEST_F(HogPressTest, CoinsOneToSixFlyToTheirSlotsAndTheSeventhOnlyCounts) {
    const ts::Point slots[] = {{24, 159}, {65, 159}, {105, 159}};
    for (int count = 1; count <= 7; ++count) {
        SCOPED_TRACE(count);
        TearDown();
        SetUp();
        script->coins = count - 1;
        AddItem(L"coin_1", Kind::kCoin, 300, 300, 40, 40);
        Press(310, 310);
        EXPECT_EQ(script->coins, count);
        EXPECT_EQ(script->searchScreenScore, 100);
        EXPECT_FALSE(SceneItem(0)->IsVisible());
        MyCoinMoveTo* flight = nullptr;
        for (auto& item : script->flights)
            if (!flight) flight = FindModifierOf<MyCoinMoveTo>(item.get());
        if (count <= 6) {
            ASSERT_NE(flight, nullptr);
            EXPECT_EQ(flight->GetSlot(), (count - 1) % 3 + 1);
            EXPECT_EQ(flight->GetAim(), slots[(count - 1) % 3]);
            EXPECT_EQ(sounds, (std::vector<std::string>{"Fly_to", "Coin_earned"}));
        } else {
            EXPECT_EQ(flight, nullptr);
            EXPECT_EQ(sounds, (std::vector<std::string>{"Coin_earned"}));
        }
    }
    // A purse count below 0 starts again from one.
    TearDown();
    SetUp();
    // Adding one to -3 would give -2; the result must be 1, as if the purse had been empty.
    script->coins = -3;
    AddItem(L"coin_1", Kind::kCoin, 300, 300, 40, 40);
    Press(310, 310);
    EXPECT_EQ(script->coins, 1);
}

// Completion needs two things: no list entry left and no dragonfly still free in this location.
// The second record has a free dragonfly too, so a check that ignored location numbers would hold
// the scene open in both rounds.
TEST_F(HogPressTest, TheLastEntryCompletesTheSceneOnlyWhenTheDragonflyIsCaught) {
    for (bool dragonflyFree : {true, false}) {
        SCOPED_TRACE(dragonflyFree);
        TearDown();
        SetUp();
        script->levelItems.back()->hasDragonFly = true;
        script->levelItems.back()->dragonFlyFound = !dragonflyFree;
        // The record of another location does not count.
        script->levelItems.push_back(std::make_unique<LevelItemsRecord>());
        script->levelItems.back()->locationId = kPressLocation + 1;
        script->levelItems.back()->hasDragonFly = true;
        script->hintCapacity = 2;
        script->hints = 2;
        script->CreateHintButtons();
        AddItem(L"cup", Kind::kPlain, 300, 300);
        AddItem(L"coin_1", Kind::kCoin, 500, 300, 30, 30);  // coins never count
        Press(350, 350);
        EXPECT_EQ(script->levelCompleteShown, !dragonflyFree);
        if (!dragonflyFree) {
            // The hint row shows the still images once the scene is over.
            EXPECT_TRUE(script->hintButtons[0]->IsVisible());
            // Two hints are still held, yet the row goes over to the still image, because the end
            // of the scene also refreshes the hint buttons.
            EXPECT_EQ(script->hintButtons[0]->GetAnim(), gResourceManager->LoadAnim(L"gui_hint_single_image"));
        }
    }
}

TEST_F(HogPressTest, AnAdventureObjectLocksTheSceneWhenFound) {
    script->advItemNames = {L"key"};
    HOGItem* key = AddItem(L"key", Kind::kPlain, 300, 300);
    // The cup stays unfound so that the scene is not complete, and the lock can only come from the
    // adventure object.
    AddItem(L"cup", Kind::kPlain, 500, 300);
    Press(350, 350);
    EXPECT_TRUE(key->collected);
    EXPECT_TRUE(script->sceneInputLocked);
}

// sceneInputLocked alone stops the search. While one of these sequences holds the lock, plain
// listed objects are let through, but coins are not, and the find must leave the lock to the
// sequence that set it.
TEST_F(HogPressTest, WhileAFoundObjectFliesToThePanelListedObjectsAreStillFound) {
    struct Case {
        const char* what;
        bool adventureObjectFound;  // the key is on its way into the inventory
        int pieceStep;
        bool pieceFromAdvItem, advItemFinished, revealRunning;
        bool taken;
    } const cases[] = {
        {"the adventure object's flight", true, -1, false, false, false, true},
        {"the dragonfly's piece flight", false, 3, false, false, false, true},
        {"the adventure object's reveal", true, -1, false, false, true, true},
        {"the target's piece", false, 3, true, true, false, true},
        {"the target in use", false, -1, false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        script->advItemNames = {L"key"};
        HOGItem* key = AddItem(L"key", Kind::kPlain, 200, 300);
        HOGItem* cup = AddItem(L"cup", Kind::kPlain, 500, 300);
        HOGItem* coin = AddItem(L"coin_1", Kind::kCoin, 300, 100, 30, 30);
        AddItem(L"bowl", Kind::kPlain, 650, 300);  // still to find: the scene goes on
        if (c.adventureObjectFound) {
            Press(250, 350);
            ASSERT_TRUE(Taken(key));
        }
        // The lock is set by hand after the key was pressed, so the rows without a key start from
        // the same locked scene.
        script->sceneInputLocked = true;
        script->pieceStep = c.pieceStep;
        script->pieceFromAdvItem = c.pieceFromAdvItem;
        script->advItemFinished = c.advItemFinished;
        script->advFoundStep = c.revealRunning ? 2 : -1;
        Press(550, 350);
        EXPECT_EQ(Taken(cup), c.taken);
        Press(315, 115);
        EXPECT_FALSE(Taken(coin)) << "a coin waits for the sequence";
        EXPECT_TRUE(script->sceneInputLocked) << "the sequence keeps its lock";
    }
}

// The tips move on only with a plain object: the coin found first leaves the index at 0.
TEST_F(HogPressTest, TheFirstPlainFindWithTipsOnMovesTheTipsOn) {
    script->toolTipsEnabled = true;
    AddItem(L"coin_1", Kind::kCoin, 500, 300, 30, 30);
    AddItem(L"cup", Kind::kPlain, 300, 300);
    Press(510, 310);
    EXPECT_EQ(script->hogTips->index, 0);
    Press(350, 350);
    EXPECT_EQ(script->hogTips->index, 1);
}

// ---- the dragonfly and the logo ---------------------------------------------

TEST_F(HogPressTest, TheDragonflyStartsThePieceSequenceAndSkipsTheSearch) {
    script->levelItems.back()->hasDragonFly = true;
    HOGItem* cup = AddItem(L"cup", Kind::kPlain, 300, 300);
    script->AddSearchListLine(L"Dragonfly", 1);
    script->itemsLeft = 2;
    Actor* dragonfly = SceneActor(L"djb_dragonfly", ts::Point(320, 320));
    script->pieceSourceActor.Set(dragonfly);
    Press(330, 330);
    EXPECT_FALSE(Taken(cup));
    EXPECT_EQ(script->pieceStep, 1);
    // Twice the length of one flap: the four cels take 4 * 67 = 268 ms, and 2 * 268 = 536.
    EXPECT_EQ(script->pieceTimer, 536);
    EXPECT_TRUE(script->sceneInputLocked);
    EXPECT_EQ(script->itemsLeft, 1);
    Cycler* flap = FindModifierOf<Cycler>(dragonfly);
    ASSERT_NE(flap, nullptr);
    EXPECT_EQ(flap->GetDuration(), 4 * 67);
    EXPECT_EQ(sounds, (std::vector<std::string>{"Item_Discovered", "Dragonfly_Flying"}));
    // The dragonfly's line is number 1, below the cup's, so its stroke sits one line step lower
    // than the first.
    EXPECT_EQ(script->crossOutStrokes.at(1)->GetPosition(), ts::Point(15, 252 + searchlist::kLineStep + searchlist::kStrokeDrop));
    // A running sequence takes no second press.
    script->sceneInputLocked = false;
    sounds.clear();
    Press(330, 330);
    EXPECT_TRUE(Taken(cup));
    EXPECT_EQ(script->pieceStep, 1);
}

// The dragonfly follows the same rule as listed objects. Its ring's middle is at (340, 340): the
// press at (321, 321) is about 27 pixels away and misses, the one in the middle hits the closed
// hole.
TEST_F(HogPressTest, TheDragonflyTakesAPressInTheHoleOfItsOutline) {
    script->levelItems.back()->hasDragonFly = true;
    script->AddSearchListLine(L"Dragonfly", 0);
    script->itemsLeft = 1;
    Actor* dragonfly = SceneActor(L"djb_dragonfly", ts::Point(320, 320));
    dragonfly->SetSurface(MakeSurface(40, 40));
    MakeRing(dragonfly);
    script->pieceSourceActor.Set(dragonfly);
    // Far out in its picture's corner: no catch.
    Press(321, 321);
    EXPECT_EQ(script->pieceStep, -1);
    // In the hole its outline closes.
    Press(340, 340);
    EXPECT_EQ(script->pieceStep, 1);
}

TEST_F(HogPressTest, TheLogoPulsesAndTheSearchComesBackWhenThePulseEnds) {
    DefineImage("logo", 1, 60, 40);
    HOGItem* cup = AddItem(L"cup", Kind::kPlain, 300, 300);
    script->logoItem = std::make_unique<Actor>();
    script->logoItem->SetAnimByName(L"logo", 0, 0);
    script->logoItem->SetPosition(ts::Point(310, 310));
    script->sceneNode->AddChild(script->logoItem.get());
    Press(320, 320);
    EXPECT_FALSE(Taken(cup));
    EXPECT_TRUE(script->logoAnimating);
    EXPECT_NE(FindModifierOf<MyMarketingLogoScaler>(script->logoItem.get()), nullptr);
    Actor* sparkle = static_cast<Actor*>(script->flights.back().get());
    // The logo is 60 by 40 at (310, 310), so its centre is (340, 330), and the sparkle takes the
    // same offset as for a found object.
    EXPECT_EQ(sparkle->GetPosition(), ts::Point(310 + 30 - 90, 310 + 20 - 108));
    EXPECT_NE(FindModifierOf<myMarketingCycler>(sparkle), nullptr);
    EXPECT_EQ(sounds, std::vector<std::string>{"Item_Discovered"});
    // This point lies on the cup but just below the logo, which ends at y = 349. Only the running
    // pulse can be what holds the press back.
    Press(350, 350);  // the pulse holds the search
    EXPECT_FALSE(Taken(cup));
    Run(3000);
    EXPECT_FALSE(script->logoAnimating);
    EXPECT_FALSE(script->logoItem->Item::IsVisible());
    Press(350, 350);
    EXPECT_TRUE(Taken(cup));
}

// ---- incorrect clicks ---------------------------------------------------------

TEST_F(HogPressTest, EveryThirdIncorrectClickCostsThirtySeconds) {
    // The strokes of the penalty in numbers: 754 s show as 12:34, the third click takes 30 s, and
    // 724 s show as 12:04. The count goes back to 0 with each penalty, so three further clicks are
    // needed for the next.
    MakeClock();
    AddItem(L"curtain", Kind::kDecoy, 300, 300);
    script->timeLeft = 754000;  // 12:34
    for (int i = 0; i < 2; ++i) Press(350, 350);
    EXPECT_EQ(script->wrongClicks, 2);
    EXPECT_EQ(script->timeLeft, 754000);
    Press(350, 350);
    EXPECT_EQ(script->wrongClicks, 0);
    EXPECT_EQ(script->timeLeft, 724000);  // 12:04
    EXPECT_TRUE(script->timePenaltyTaken);
    // Both texts must change together with the four digits. The cels follow the strip: 1 at 45, 2
    // at 40, 0 in the tens of seconds at 50, and 4 at 30.
    EXPECT_EQ(script->clockText1, L"1204");
    EXPECT_EQ(script->clockText2, L"1204");
    EXPECT_EQ(Digit(0), 45);
    EXPECT_EQ(Digit(1), 40);
    EXPECT_EQ(Digit(2), 50);
    EXPECT_EQ(Digit(3), 30);
    ASSERT_NE(script->timeLossEffect.Get(), nullptr);
    auto* effect = static_cast<Actor*>(script->timeLossEffect.Get());
    EXPECT_EQ(effect->GetPosition(), ts::Point(-80, -97));
    EXPECT_EQ(effect->GetPriority(), 15000);
    EXPECT_EQ(SoundCount("Incorrect_Click"), 3);
    EXPECT_EQ(SoundCount("Time_Loss"), 1);
    // A fourth needs three more.
    Press(350, 350);
    Press(350, 350);
    EXPECT_EQ(script->timeLeft, 724000);
    Press(350, 350);
    EXPECT_EQ(script->timeLeft, 694000);
    EXPECT_EQ(SoundCount("Time_Loss"), 2);
}

// A penalty in the middle of a roll shows the new time and nothing rolls
// on from it: a digit left rolling from its new cel would run to the end of
// the strip and show 5 tens of minutes.
TEST_F(HogPressTest, APenaltyDuringTheDigitRollShowsTheNewTimeAndStopsTheRoll) {
    MakeClock();
    AddItem(L"curtain", Kind::kDecoy, 300, 300);
    // Brings the clock into a running state by hand, with 10:00 as the last second shown. The
    // frame time is set to the present so that the first frame does not count a long gap.
    script->hudReady = 15;
    script->clockLastSecond = 600;
    script->lastFrameTime = gFakeNow;
    Run(800, 100);  // 9:59: all four digits start their roll
    ASSERT_EQ(script->clockText1, L"0959");
    Frame(100);
    // Makes sure that the penalty really falls into a roll; without this the test could pass
    // without meeting the case it is for.
    ASSERT_TRUE(script->clockDigitRolling[0]);
    for (int i = 0; i < 3; ++i) Press(350, 350);
    EXPECT_EQ(script->clockText1, L"0929");
    Run(600, 100);  // the old roll would have reached the strip's end; 9:28 not yet due
    // Cels for 0929, each 50 less five for every unit of the digit: 0 gives 50, 9 gives 5 and 2
    // gives 40.
    const int shown[4] = {50, 5, 40, 5};  // 0, 9, 2, 9
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Digit(i), shown[i]) << i;
        EXPECT_FALSE(script->clockDigitRolling[size_t(i)]) << i;
    }
}

// An active freeze pays the penalty instead of the clock. From 45 s it leaves 15 s, and from
// exactly 30 s it leaves 0 without thawing. Only a rest between 0 and 30 s thaws, and what is
// missing from the 30 s is not taken from the clock. Without a freeze, 20 s end at 0, never below.
TEST_F(HogPressTest, ThePenaltyTable) {
    const struct {
        const char* what;
        bool freeze;
        int freezeLeft, timeLeft;
        int freezeAfter, timeAfter;
        bool melts;
        const wchar_t* clock;
    } cases[] = {
        {"twenty seconds left end at zero", false, 0, 20000, 0, 0, false, L"0000"},
        {"a frozen clock with more than 30 s of freeze", true, 45000, 100000, 15000, 100000, false, nullptr},
        {"a frozen clock with exactly 30 s of freeze", true, 30000, 100000, 0, 100000, false, nullptr},
        {"a frozen clock with less than 30 s thaws", true, 20000, 100000, 0, 100000, true, nullptr},
        {"a frozen clock with no freeze left loses nothing", true, 0, 100000, 0, 100000, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        sounds.clear();
        SetUp();
        MakeClock();
        AddItem(L"curtain", Kind::kDecoy, 300, 300);
        script->freezeActive = c.freeze;
        script->freezeTimeRemaining = c.freezeLeft;
        script->timeLeft = c.timeLeft;
        // Two clicks are already booked, so a single press brings the penalty.
        script->wrongClicks = 2;
        Press(350, 350);
        EXPECT_EQ(script->freezeTimeRemaining, c.freezeAfter);
        EXPECT_EQ(script->timeLeft, c.timeAfter);
        EXPECT_EQ(SoundCount("Reverse_Freezing"), c.melts ? 1 : 0);
        EXPECT_EQ(script->freezeActive, c.freeze && !c.melts);
        // The button is disabled only while the clock thaws; a freeze that ended exactly at 0
        // leaves it enabled.
        EXPECT_EQ(script->freezeButton->IsEnabled(), !c.melts);
        if (c.clock) {
            EXPECT_EQ(script->clockText1, c.clock);
            // A zero sits at different cels: 50 for the tens of minutes and seconds, 0 for the
            // single units.
            for (int d = 0; d < 4; ++d) EXPECT_EQ(Digit(d), d % 2 == 0 ? 50 : 0);
        }
    }
}

// The two flags act apart. With a tip open, the decoy gives neither sound nor count; with only
// tipSuppressed set, the click is heard but not counted.
TEST_F(HogPressTest, AnOpenTooltipSilencesDecoysAndASlidingOneStopsTheCount) {
    AddItem(L"curtain", Kind::kDecoy, 300, 300);
    script->tutorialTipBusy = true;
    script->tipSuppressed = true;  // sliding in: the press does not close it
    Press(350, 350);
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(script->wrongClicks, 0);
    script->tutorialTipBusy = false;
    Press(350, 350);
    EXPECT_EQ(SoundCount("Incorrect_Click"), 1);
    EXPECT_EQ(script->wrongClicks, 0);
}

TEST_F(HogPressTest, TheFirstPenaltyOpensTheTimerTipOnce) {
    MakeClock();
    script->toolTipsEnabled = true;
    script->CreateToolTip();
    // The timer tip is a record of its own, outside the hogTips set that the finds step through.
    // Its shown flag records that it has had its turn.
    script->timerTip = std::make_unique<ToolTipRecord>();
    script->timerTip->text = L"time";
    script->timerTip->arrowPos = L"left_top";
    AddItem(L"curtain", Kind::kDecoy, 300, 300);
    script->wrongClicks = 2;
    Press(350, 350);
    EXPECT_TRUE(script->timerTip->shown);
    EXPECT_TRUE(script->tutorialTipBusy);
    EXPECT_TRUE(script->tipVisible);
    // The tip that has just opened is still sliding in, so the next press must not close it yet.
    EXPECT_TRUE(script->tipSuppressed);
}

// ---- the tooltip's dismissal ------------------------------------------------

class HogToolTipTest : public HogPressTest {
protected:
    void SetUp() override {
        HogPressTest::SetUp();
        script->CreateToolTip();
        ToolTipRecord tip;
        tip.text = L"tip";
        tip.arrowPos = L"left_top";
        tip.position = ts::Point(500, 100);
        script->LayoutToolTip(tip);  // the panel at (534, 62), 260 x 150
        // Takes the tip as fully slid in. While this flag is set a press would not close the
        // panel, and the dismissal tests could not begin.
        script->tipSuppressed = false;
    }
};

// The press is far left of the panel, which begins at x = 534. It starts the fade and clears the
// tip's flags, and then goes on to the search instead of being used up.
TEST_F(HogToolTipTest, APressOutsideClosesTheTooltipAndSearchesInTheSamePress) {
    HOGItem* cup = AddItem(L"cup", Kind::kPlain, 300, 300);
    script->tutorialTipShown = true;
    script->tipItem.Set(cup);
    script->glitterTipShown = true;
    Press(350, 350);
    EXPECT_FALSE(script->tutorialTipBusy);
    EXPECT_FALSE(script->tipVisible);
    EXPECT_FALSE(script->glitterTipShown);
    EXPECT_NE(FindModifierOf<Fader>(script->toolTipBack.get()), nullptr);
    EXPECT_TRUE(Taken(cup));
}

TEST_F(HogToolTipTest, APressOnTheFadingPanelGoesNoFurtherAndTheCheckBoxKeepsItOpen) {
    // This object fills exactly the panel's rectangle, so any press that got through the panel
    // would find it.
    HOGItem* under = AddItem(L"under", Kind::kPlain, 534, 62, 260, 150);
    script->toolTipBack->SetSurface(MakeSurface(260, 150, 241));
    Press(600, 100);  // on the panel
    EXPECT_FALSE(script->tutorialTipBusy);
    EXPECT_FALSE(Taken(under));

    // Opens the tip again by hand, since the press before closed it. The check box is part of the
    // panel but must not count as a dismissal.
    script->tutorialTipBusy = true;
    const ts::Point box = script->toolTipPart6->GetPosition();
    Press(box.x + 2, box.y + 2);
    EXPECT_TRUE(script->tutorialTipBusy);
}

TEST_F(HogToolTipTest, InATooltipScreenTheDismissalLeadsOnToState187) {
    Enter(State::kCoinToolTip);
    Press(300, 300);
    EXPECT_FALSE(script->tutorialTipBusy);
    // The change of state is only scheduled at this point, so the test asks for the delayed state
    // and not for the current one.
    EXPECT_EQ(script->GetDelayedState(), State::kCoinFlights);
}

TEST_F(HogToolTipTest, PendingCoinAnimationsAndTheAdventureRevealFollowTheDismissal) {
    MakeCoinMeter();
    script->coinAnimPendingB = true;
    script->advTipShowing = true;
    script->advFoundStep = 3;
    // Outside the panel and on no object, so what follows comes from the dismissal alone.
    Press(300, 580);
    EXPECT_FALSE(script->coinAnimPendingB);
    for (Actor* part : {script->coinAnim1.get(), script->coinAnim2.get(), script->coinAnim3.get()})
        EXPECT_EQ(CountModifiers<myCoinAnimCycler>(part), 1);
    // The three parts are animated together, but only the third grants a hint when it is done. If
    // the others did so as well, one row of coins would pay several times.
    EXPECT_TRUE(FindModifierOf<myCoinAnimCycler>(script->coinAnim3.get())->GivesHint());
    EXPECT_FALSE(FindModifierOf<myCoinAnimCycler>(script->coinAnim1.get())->GivesHint());
    EXPECT_FALSE(script->advTipShowing);
    // The reveal waits at step 3 while its tip is open; closing the tip moves it on to step 4 and
    // gives that step 800 ms.
    EXPECT_EQ(script->advFoundStep, 4);
    EXPECT_EQ(script->advFoundTimer, 800);
    EXPECT_EQ(script->inventoryTab, 1);
}

// ---- the coin and jewel tips ------------------------------------------------

bool TipPlaceAcceptable(const ts::Point& p, int w, int h, const ts::Point& item, int iw, int ih) {
    // The limits are strict, so a panel that touches 160 or 790 across, or 10 or 590 down, is
    // refused. It must also leave the item uncovered.
    return 160 < p.x && p.x + w < 790 && 10 < p.y && p.y + h < 590 &&
           !MinGameScript::RectanglesOverlap(p.x, p.y, w, h, item.x, item.y, iw, ih);
}

// The search starts with the panel centred on the item, which always overlaps it, and moves
// outward for at most 200 steps. The test accepts either result, but demands a valid place when
// one is reported and a bounded position when the steps run out.
TEST(HogTipPlacement, TheSpiralEndsForATargetInEveryCornerAndForAHugeItem) {
    const struct {
        const char* what;
        ts::Point item;
        int iw, ih;
    } cases[] = {
        {"top left", {155, 8}, 30, 30},       {"top right", {760, 8}, 30, 30},
        {"bottom left", {155, 560}, 30, 30},  {"bottom right", {760, 560}, 30, 30},
        {"the middle", {400, 300}, 30, 30},   {"most of the picture", {153, 6}, 600, 560},
    };
    const int w = 260, h = 150;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ts::Point start(c.item.x - w / 2, c.item.y - h / 2);
        const MinGameScript::TipPlace place = MinGameScript::FindTipPlace(start, w, h, c.item, c.iw, c.ih);
        if (place.fits) {
            EXPECT_TRUE(TipPlaceAcceptable(place.at, w, h, c.item, c.iw, c.ih));
            EXPECT_LT(place.steps, 200);
        } else {
            // Out of steps: the last point is kept, still a sane position.
            EXPECT_EQ(place.steps, 200);
            EXPECT_LT(std::abs(place.at.x), 100000);
            EXPECT_LT(std::abs(place.at.y), 100000);
        }
    }
    // A target in the middle finds its place; nothing fits beside an item
    // that fills the picture.
    EXPECT_TRUE(MinGameScript::FindTipPlace({270, 225}, w, h, {400, 300}, 30, 30).fits);
    // The item spans 153 to 753 across and 6 to 566 down. That leaves 37 pixels to the right and
    // 24 below within the limits, too little for a panel of 260 by 150.
    EXPECT_FALSE(MinGameScript::FindTipPlace({23, -69}, w, h, {153, 6}, 600, 560).fits);
    // An acceptable start needs no step.
    const MinGameScript::TipPlace already = MinGameScript::FindTipPlace({200, 300}, w, h, {600, 50}, 30, 30);
    EXPECT_TRUE(already.fits);
    // The panel would cover 200 to 459 across and 300 to 449 down, inside the limits and clear of
    // the item, so the start itself is returned.
    EXPECT_EQ(already.steps, 0);
    EXPECT_EQ(already.at, ts::Point(200, 300));
}

TEST_F(HogToolTipTest, TheCoinTipIsPlacedBesideTheCoinWithoutItsArrow) {
    script->tipSuppressed = false;
    script->tutorialTipBusy = false;
    script->toolTipsEnabled = true;
    ToolTipRecord coinTip;
    coinTip.text = L"coins";
    // The set gets four tips because the coin tip is taken from it by index, and an empty set
    // would have nothing to show.
    for (int i = 0; i < 4; ++i) script->hogTips->tips.push_back(coinTip);
    AddItem(L"coin_1", Kind::kCoin, 400, 300, 30, 30);
    Press(410, 310);
    EXPECT_TRUE(script->hogTips->flags[0]);
    EXPECT_TRUE(script->tutorialTipBusy);
    EXPECT_FALSE(script->toolTipPart2->Item::IsVisible());
    // The pop-in moves the panel; its destination is the chosen place.
    ToolTipMoveTo* slide = FindModifierOf<ToolTipMoveTo>(script->toolTipBack.get());
    ASSERT_NE(slide, nullptr);
    const ts::Point p = slide->GetDestination();
    EXPECT_TRUE(TipPlaceAcceptable(p, 260, 150, {400, 300}, 30, 30));
    // The slide must end where the shared search ends when it starts from the panel centred on the
    // coin's position, at (270, 225).
    EXPECT_EQ(p, MinGameScript::FindTipPlace({400 - 130, 300 - 75}, 260, 150, {400, 300}, 30, 30).at);
    // A second coin opens no second tip.
    script->tutorialTipBusy = false;
    AddItem(L"coin_2", Kind::kCoin, 600, 300, 30, 30);
    Press(610, 310);
    EXPECT_FALSE(script->tutorialTipBusy);
}

}  // namespace
