// The key cursor of the hidden-object scene: which things of the picture
// take it, and that Return on a thing does what a click on it does (a find
// with its points, an incorrect click on a decoy), pressed where the thing
// shows rather than where something drawn over it would catch the press.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/KeyAnswers.h"
#include "adventure/flow/MinGameScript.h"
#include "adventure/flow/SceneKeyCursor.h"
#include "scene/KeyFocus.h"
#include "tests/adventure/support/EffectsFixture.h"

namespace scenekeycursortest {

using effectstest::EffectsTest;

// Goes into both script->locationId and the level's one LevelItemsRecord below; the two must agree
// for the record to belong to the scene that is entered.
constexpr int kCursorLocation = 5001;

// Add turns only two of these into flags: kListed sets toFind and kDecoy sets isBlocking.
// kUnlisted and kScenery build the same kind of item with both flags false, and differ only in how
// a test uses them.
enum class Thing { kListed, kUnlisted, kDecoy, kScenery };

class SceneKeyCursorTest : public EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        for (const char* id : {"coin_sparkle", "jewel_sparkle", "item_sparkle", "timer_sfx", "paper_line"})
            DefineImage(id, 3);
        script->timeLeft = 600000;
        script->locationId = kCursorLocation;
        script->levelItems.push_back(std::make_unique<LevelItemsRecord>());
        script->levelItems.back()->locationId = kCursorLocation;
        script->pieceStep = -1;
        script->toolTipsEnabled = false;
        script->hogTips = std::make_unique<ToolTipSet>();
        script->CreateCrossOutStrokes();
        // Entered only after the time, the location, the tips and the strokes are in place,
        // because the state's entry works on those fields. The sounds of the entry are then
        // dropped, so that SoundCount in a test starts from nothing.
        Enter(State::kSearchScene);
        sounds.clear();
    }
    void TearDown() override {
        // The focus is reached through a function and not through the script, so an item still
        // focused here could be pointed at after its own test has ended. It is therefore cleared
        // before the base fixture goes down.
        keyanswers::TheKeyFocus().Clear();
        EffectsTest::TearDown();
    }

    // A solid thing of w x h pixels at (x, y), drawn over the earlier ones.
    HOGItem* Add(const std::wstring& name, Thing kind, int x, int y, int w, int h) {
        // sceneItems owns the item; the scene node and the caller get a plain pointer, which holds
        // as long as the entry stays in that vector.
        script->sceneItems.push_back(std::make_unique<HOGItem>());
        HOGItem* item = script->sceneItems.back().get();
        item->SetSurface(MakeSurface(w, h, 255));
        item->name = name;
        item->image = name;
        item->position = ts::Point(x, y);
        item->SetPosition(item->position);
        item->centre = ts::Point(w / 2, h / 2);
        item->toFind = kind == Thing::kListed;
        item->isBlocking = kind == Thing::kDecoy;
        script->sceneNode->AddChild(item);
        // A listed thing needs its line in the search list and its share in itemsLeft as well as
        // the flag. The line's index is the list's size before the call, so the first listed thing
        // gets 0 and the second 1.
        if (kind == Thing::kListed) {
            script->AddSearchListLine(name, int(script->searchListLines.size()));
            script->itemsLeft += 1;
        }
        return item;
    }
    bool Key(int code) { return SceneKeyCursor::HandleKey(*script, code, 0); }
    // Right until the cursor is on the item (at most once round the spots).
    bool CursorTo(Item* item) {
        // Gives up early when a key is not taken. The check after the loop is needed because the
        // twentieth press may be the one that lands on the item.
        for (int i = 0; i < 20; ++i) {
            if (keyanswers::TheKeyFocus().Focused() == item) return true;
            if (!Key(keyanswers::kKeyRight)) return false;
        }
        return keyanswers::TheKeyFocus().Focused() == item;
    }
    std::vector<Item*> Spots() { return SceneKeyCursor::Spots(*script); }
    bool IsSpot(Item* item) {
        const std::vector<Item*> spots = Spots();
        return std::find(spots.begin(), spots.end(), item) != spots.end();
    }
};

TEST_F(SceneKeyCursorTest, EveryThingDrawnInThePictureTakesTheCursorAndNothingElse) {
    const struct {
        const char* what;
        Thing kind;
        int x, y, w, h;
        bool hidden;
        bool collected;
        bool spot;
    } cases[] = {
        {"a listed object", Thing::kListed, 300, 300, 40, 40, false, false, true},
        {"an object the list does not ask for", Thing::kUnlisted, 300, 300, 40, 40, false, false, true},
        {"a decoy", Thing::kDecoy, 300, 300, 40, 40, false, false, true},
        {"a prop", Thing::kScenery, 300, 300, 120, 60, false, false, true},
        {"the backdrop", Thing::kScenery, 0, 0, 800, 600, false, false, false},
        {"a hidden object", Thing::kListed, 300, 300, 40, 40, true, false, false},
        {"an object already taken", Thing::kListed, 300, 300, 40, 40, false, true, false},
        {"an object under the panel at the left", Thing::kListed, 60, 300, 40, 40, false, false, false},
        {"an object half under the panel", Thing::kListed, 130, 300, 40, 40, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row gets a fresh scene. Tearing down first keeps the calls paired: the first round
        // undoes googletest's own SetUp, and googletest's final TearDown undoes the last SetUp
        // made here.
        TearDown();
        SetUp();
        HOGItem* item = Add(L"thing", c.kind, c.x, c.y, c.w, c.h);
        item->SetVisible(!c.hidden);
        item->collected = c.collected;
        // The two panel rows bracket its edge: a thing from x 60 to 100 is no spot, while one from
        // 130 to 170 still shows enough to be one.
        EXPECT_EQ(IsSpot(item), c.spot);
    }
}

TEST_F(SceneKeyCursorTest, ReturnFindsAnObjectWhereItShowsBesideADecoyDrawnOverIt) {
    // The cup covers 300 to 400 both ways and the curtain 320 to 380, which leaves a rim 20 pixels
    // wide. The cup's middle, (350, 350), lies under the curtain, so a press there would count as
    // a wrong click.
    HOGItem* cup = Add(L"cup", Thing::kListed, 300, 300, 100, 100);
    // Over the cup's middle, where a click there would be caught.
    Add(L"curtain", Thing::kDecoy, 320, 320, 60, 60);
    ASSERT_TRUE(CursorTo(cup));
    ts::Point at;
    ASSERT_TRUE(SceneKeyCursor::PressPoint(*script, cup, at));
    EXPECT_FALSE(at.x >= 320 && at.x < 380 && at.y >= 320 && at.y < 380) << at.x << "," << at.y;
    EXPECT_TRUE(Key(keyanswers::kKeyReturn));
    EXPECT_TRUE(cup->collected) << "found as a click beside the curtain finds it";
    EXPECT_EQ(script->wrongClicks, 0);
    EXPECT_EQ(script->searchScreenScore, 500);
    EXPECT_EQ(SoundCount("Item_Discovered"), 1);
}

TEST_F(SceneKeyCursorTest, ReturnOnADecoyIsAnIncorrectClickAndTheThirdCostsTime) {
    Add(L"cup", Thing::kListed, 200, 200, 40, 40);
    HOGItem* curtain = Add(L"curtain", Thing::kDecoy, 400, 300, 60, 60);
    ASSERT_TRUE(CursorTo(curtain));
    // Read after the cursor has arrived, so only the presses can change it. The first two
    // incorrect clicks cost nothing and the third takes 30000, from 600000 down to 570000.
    const int before = script->timeLeft;
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Key(keyanswers::kKeyReturn));
    EXPECT_EQ(SoundCount("Incorrect_Click"), 3);
    EXPECT_EQ(script->timeLeft, before - 30000);
    EXPECT_EQ(keyanswers::TheKeyFocus().Focused(), curtain) << "a decoy stays where it is, and the cursor on it";
}

TEST_F(SceneKeyCursorTest, AnObjectWhollyBehindAPropIsPressedThroughIt) {
    HOGItem* key = Add(L"key", Thing::kListed, 300, 300, 30, 30);
    // The bush spans 280 to 360 and the key 300 to 330, so no pixel of the key shows. The bush is
    // not blocking, unlike a decoy.
    Add(L"bush", Thing::kScenery, 280, 280, 80, 80);
    ASSERT_TRUE(IsSpot(key)) << "a listed object is never out of the keys' reach";
    ASSERT_TRUE(CursorTo(key));
    EXPECT_TRUE(Key(keyanswers::kKeyReturn));
    EXPECT_TRUE(key->collected);
}

TEST_F(SceneKeyCursorTest, AFindHandsTheCursorOnToTheNextThing) {
    HOGItem* cup = Add(L"cup", Thing::kListed, 200, 200, 40, 40);
    HOGItem* bell = Add(L"bell", Thing::kListed, 400, 200, 40, 40);
    ASSERT_TRUE(CursorTo(cup));
    EXPECT_TRUE(Key(keyanswers::kKeyReturn));
    EXPECT_TRUE(cup->collected);
    EXPECT_EQ(keyanswers::TheKeyFocus().Focused(), bell);
    EXPECT_TRUE(KeyFocus::IsShownOn(bell));
}

TEST_F(SceneKeyCursorTest, OutsideTheScenesAndWhenTheSearchIsOverTheKeysAreLeftToTheScreen) {
    Add(L"cup", Thing::kListed, 200, 200, 40, 40);
    // The cup stays in the scene for both halves, so an empty list comes from the finished search
    // and not from a lack of things. The flag is lowered again before the map is entered, so that
    // the state alone makes the keys go unused there.
    script->levelCompleteShown = true;
    EXPECT_TRUE(Spots().empty());
    EXPECT_FALSE(Key(keyanswers::kKeyRight));
    script->levelCompleteShown = false;
    Enter(State::kMap);
    EXPECT_FALSE(Key(keyanswers::kKeyRight));
    EXPECT_FALSE(Key(keyanswers::kKeyReturn));
}

}  // namespace scenekeycursortest
