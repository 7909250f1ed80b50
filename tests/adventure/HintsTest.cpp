// Hints: the target a hint points at, the ring of sparkle points around
// it, and the hint row's images and states.
#include <gtest/gtest.h>

#include <cwchar>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "adventure/content/GameFactories.h"
#include "adventure/content/MyButton.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/Actor.h"
#include "scene/ResourceManager.h"
#include "shell/Log.h"
#include "shell/Random.h"
#include "tests/adventure/support/EffectsFixture.h"

namespace {

using effectstest::EffectsTest;

// The script and its level record must carry the same location number, or the record's dragonfly
// flags would not belong to the scene under test.
constexpr int kHintLocation = 5002;

// Fixture for hints in one location. UseHint leaves its result in twenty string variables of the
// resource manager, so the tests read the ring back from there instead of looking at drawn
// sparkles.
class HintsTest : public EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        for (const char* id : {"gui_hint", "gui_hint_single_image", "gui_hint_empty_single_image"}) DefineImage(id);
        // A fixed seed makes the draws from the shared random generator repeat from run to run.
        ts::SeedRandom(99);
        script->locationId = kHintLocation;
        script->levelItems.push_back(std::make_unique<LevelItemsRecord>());
        script->levelItems.back()->locationId = kHintLocation;
        // The marker text tells a variable that UseHint never wrote from one that holds a point;
        // the empty-scene test relies on it.
        for (int j = 1; j <= 20; ++j) gResourceManager->SetString(Name(j), L"unset");
    }
    static std::wstring Name(int j) { return L"_SPARKLE_LOCATION_" + std::to_wstring(j) + L"_"; }
    std::wstring Sparkle(int j) {
        std::wstring value;
        gResourceManager->GetString(value, Name(j), L"");
        return value;
    }
    // Builds the same "x,y" form that the hint variables hold, so expected points can be compared
    // as strings.
    static std::wstring Text(const ts::Point& p) { return std::to_wstring(p.x) + L"," + std::to_wstring(p.y); }
    // The script's list owns the item, and the returned pointer is valid only as long as the list
    // keeps it. The item gets neither pixels nor a place under the scene node; a test about
    // covered objects has to add both itself.
    HOGItem* AddItem(bool toFind, bool coin = false, bool jewel = false, bool found = false, bool collected = false,
                  ts::Point position = {0, 0}, ts::Point centre = {0, 0}) {
        script->sceneItems.push_back(std::make_unique<HOGItem>());
        HOGItem* item = script->sceneItems.back().get();
        item->toFind = toFind;
        item->isCoin = coin;
        item->isJewel = jewel;
        item->found = found;
        item->collected = collected;
        item->position = position;
        item->centre = centre;
        return item;
    }
};

// Point j lies j * 18 degrees round the circle, counted from straight below. For j = 1 the offsets
// are 50 * sin 18 = 15.45 and 50 * cos 18 = 47.55, which gives (315, 347). Points 15 and 20 show
// 299 because a tiny negative rest pulls the sum just under 300 before it is cut.
TEST_F(HintsTest, TheRingLiesOnACircleOfFiftyAroundTheTargetTruncatedTowardZero) {
    const ts::Point target(300, 300);
    const struct {
        int j;
        ts::Point p;
    } points[] = {
        {1, {315, 347}},   // just right of straight below
        {5, {350, 300}},   // 300 + 49.99998 rounds to 350 in single precision
        {10, {300, 250}},  // straight above
        {15, {250, 299}},  // to the left
        {20, {299, 349}},  // back below, a little left
    };
    for (const auto& each : points) {
        SCOPED_TRACE(each.j);
        EXPECT_EQ(MinGameScript::HintSparklePoint(target, each.j), each.p);
    }
    // Truncation toward zero near the origin.
    EXPECT_EQ(MinGameScript::HintSparklePoint(ts::Point(0, 0), 10), ts::Point(0, -49));
}

// The vase covers x from 312 to 351 and the key starts at 300, so only the key's twelve left
// columns show. Its own centre at (320, 320) is hidden, and a ring around that would point at the
// vase.
TEST_F(HintsTest, TheRingOfAHalfHiddenObjectClosesOnWhatShowsOfIt) {
    // A key of 40 x 40 at (300, 300) whose right half and more lies under
    // a vase drawn over it (scenery, drawn later).
    HOGItem* key = AddItem(true, false, false, false, false, {300, 300}, {20, 20});
    key->SetSurface(MakeSurface(40, 40));
    key->SetPosition(key->position);
    script->sceneNode->AddChild(key);
    HOGItem* vase = AddItem(false, false, false, false, false, {312, 290});
    vase->SetSurface(MakeSurface(40, 60));
    vase->SetPosition(vase->position);
    script->sceneNode->AddChild(vase);
    script->UseHint();
    // Sparkle 10 stands straight above the ring's middle, 50 pixels up.
    int x = 0, y = 0;
    // Demanding two parsed numbers stops the test here if the variable still holds "unset", before
    // an aim is worked out from zeros.
    ASSERT_EQ(std::swscanf(Sparkle(10).c_str(), L"%d,%d", &x, &y), 2);
    // Undoes the two shifts in turn: 50 down from sparkle 10 to the ring's middle, then the 15
    // pixels that a hint target lies up and left of the point it is meant for.
    const ts::Point aim(x + 15, y + 50 + 15);
    EXPECT_GT(key->GetAlphaAt(aim), 60);
    EXPECT_EQ(vase->GetAlphaAt(aim), 0) << aim.x << "," << aim.y;
    // An object in full sight is ringed at its centre, as before.
    vase->SetVisible(false);
    script->UseHint();
    EXPECT_EQ(Sparkle(10), Text(ts::Point(320 - 15, 320 - 15 - 50)));
}

// Five of the six items each break one condition for being a candidate, so whatever the random
// draw does, only the last can be chosen. Its target is (420, 225), which puts sparkle 1 at (435,
// 272).
TEST_F(HintsTest, AHintPointsAtACandidateAndLeavesTheRingInTheVariables) {
    AddItem(true, true);                                  // a coin
    AddItem(true, false, true);                           // a jewel
    AddItem(true, false, false, true);                    // found
    AddItem(true, false, false, false, true);             // collected
    AddItem(false);                                       // not asked for
    AddItem(true, false, false, false, false, {400, 200}, {35, 40});  // the one candidate
    script->UseHint();
    EXPECT_EQ(sounds, std::vector<std::string>{"Hint_Used"});
    const ts::Point target(400 + 35 - 15, 200 + 40 - 15);
    for (int j = 1; j <= 20; ++j) EXPECT_EQ(Sparkle(j), Text(MinGameScript::HintSparklePoint(target, j))) << j;
    EXPECT_TRUE(script->hintUsed);
}

// Shows the order of fallbacks. With no ordinary candidate the free dragonfly is circled, at its
// position plus (45, 95); once it is caught, an item that is still to be drawn serves, even a
// jewel.
TEST_F(HintsTest, WithOnlyCoinsAndJewelsLeftTheDragonflyIsCircled) {
    AddItem(true, true);
    AddItem(true, false, true, false, false, {500, 500}, {5, 5});
    script->levelItems.back()->hasDragonFly = true;
    Actor dragonfly;
    dragonfly.SetPosition(ts::Point(200, 100));
    script->pieceSourceActor.Set(&dragonfly);
    script->UseHint();
    EXPECT_EQ(Sparkle(1), Text(MinGameScript::HintSparklePoint(ts::Point(245, 195), 1)));
    EXPECT_EQ(Sparkle(20), Text(MinGameScript::HintSparklePoint(ts::Point(245, 195), 20)));

    // Caught already: the last drawn item is taken all the same.
    script->levelItems.back()->dragonFlyFound = true;
    // Taking the coin away leaves one possible result, the jewel at 500 + 5 - 15 = 490 in both
    // directions.
    script->sceneItems.erase(script->sceneItems.begin());  // only the jewel is left to draw
    script->UseHint();
    EXPECT_EQ(Sparkle(1), Text(MinGameScript::HintSparklePoint(ts::Point(490, 490), 1)));
}

// A hint with no target still plays its sound, but it writes no ring and does not set hintUsed.
TEST_F(HintsTest, AHintInAnEmptySceneShowsNoSparklesButSaysSo) {
    // The history keeps its last lines only: look after a mark of this test.
    ts::WriteLog(L"-- empty scene hint --\n");
    script->UseHint();
    EXPECT_EQ(sounds, std::vector<std::string>{"Hint_Used"});
    EXPECT_EQ(Sparkle(1), L"unset");
    EXPECT_FALSE(script->hintUsed);
    const std::vector<std::wstring> log = ts::GetLogHistory();
    bool said = false;
    // Walks from the newest line back to this test's mark and stops there, so the same message
    // left by an earlier test cannot satisfy the check. The decrement sits in the condition
    // because the index is unsigned.
    for (size_t i = log.size(); i-- > 0 && log[i].find(L"-- empty scene hint --") == std::wstring::npos;)
        said = said || log[i].find(L"nothing to point at") != std::wstring::npos;
    EXPECT_TRUE(said);
    // With the location's dragonfly free it is still circled.
    script->levelItems.back()->hasDragonFly = true;
    Actor dragonfly;
    dragonfly.SetPosition(ts::Point(10, 20));
    script->pieceSourceActor.Set(&dragonfly);
    script->UseHint();
    EXPECT_EQ(Sparkle(1), Text(MinGameScript::HintSparklePoint(ts::Point(55, 115), 1)));
}

// The sample game's ring on the real loop of frames: its sparkles stand on
// the ring, whole, long enough for a player to look at it (gathered by
// 0.6 s, still at full strength at 2 s), and are gone a few seconds later.
TEST_F(HintsTest, TheSampleRingStandsWholeLongEnoughToBeSeenThenGoes) {
    // Reads the game's real script instead of a made-up one, so a change of its timing or movement
    // shows up here. A missing file leaves the text empty and ends the test at once.
    std::ifstream in(std::string(KX_CONTENT_DIR) + "/xml/scripts/guiScript.xml", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    ASSERT_FALSE(text.str().empty());
    WriteScript("xml/scripts/guiScript.xml", text.str());
    DefineImage("hint_sparkle");
    // The scripts make their sparkles with the game's item factory.
    MinGameItemFactory factory;
    ItemFactory* previousFactory = gItemFactory;
    gItemFactory = &factory;
    // The factory is a local object, so the global pointer must be put back even when an ASSERT
    // leaves the test early; the destructor does that on each way out.
    struct Restore {
        ItemFactory* previous;
        ~Restore() { gItemFactory = previous; }
    } restore{previousFactory};
    AddItem(true, false, false, false, false, {400, 200}, {35, 40});
    const ts::Point target(400 + 35 - 15, 200 + 40 - 15);
    script->UseHint();

    // Gives null both when no item of that name exists and when it is not an Actor, so the callers
    // can test for a vanished sparkle directly.
    auto sparkle = [&](int j) {
        return dynamic_cast<Actor*>(script->sceneNode->FindItem(L"hintSparkle" + std::to_wstring(j)));
    };
    // An ASSERT in here leaves only the lambda, not the test, so the later checks still run after
    // a sparkle was found missing.
    auto ringWhole = [&](const char* when) {
        for (int j = 1; j <= 20; ++j) {
            Actor* s = sparkle(j);
            ASSERT_NE(s, nullptr) << when << ": sparkle " << j << " is gone";
            EXPECT_TRUE(s->IsVisible()) << when << ": sparkle " << j;
            EXPECT_EQ(s->GetAlpha(), 255) << when << ": sparkle " << j;
            const ts::Point at = s->GetPosition(), ring = MinGameScript::HintSparklePoint(target, j);
            EXPECT_TRUE(at.x == ring.x && at.y == ring.y)
                << when << ": sparkle " << j << " at " << at.x << "," << at.y << ", its ring point " << ring.x << ","
                << ring.y;
        }
    };
    // The three runs add up: 700, then 2000, then 5000 ms after the hint.
    Run(700);
    ringWhole("at 0.7 s");
    Run(1300);
    ringWhole("at 2 s");
    Run(3000);
    for (int j = 1; j <= 20; ++j) EXPECT_EQ(sparkle(j), nullptr) << "at 5 s: sparkle " << j << " is left";
}

// Adds the row of hint buttons to the hint fixture. The buttons are created after the base SetUp
// because that is where their images are defined.
class HintRowTest : public HintsTest {
protected:
    void SetUp() override {
        HintsTest::SetUp();
        script->CreateHintButtons();
    }
    // State 0 means stay where the fixture left the script. Otherwise the clock gets ten minutes
    // before the state is entered.
    void InState(int state) {
        if (state == 0) return;
        script->timeLeft = 600000;
        Enter(state);
    }
    // A button without an animation gives an empty string, so a comparison fails with a readable
    // message instead of following a null pointer.
    std::wstring AnimOf(size_t i) const {
        ResAnim* anim = script->hintButtons[i]->GetAnim();
        return anim ? anim->GetId() : L"";
    }
};

// The lively image needs a request for help and a state where a hint is of use. The search scene
// also needs a candidate and must not be over; the board and the pause menu need neither, and the
// map never shows it.
TEST_F(HintRowTest, TheRowShowsCapacityHintsHeldAndWhetherAHintWouldHelp) {
    const struct {
        const char* what;
        int state;
        bool check, candidate, over;
        const wchar_t* held;
        const wchar_t* empty;
    } cases[] = {
        {"search scene with a candidate", State::kSearchScene, true, true, false, L"gui_hint", L"gui_hint"},
        {"search scene without a candidate", State::kSearchScene, true, false, false, L"gui_hint_single_image",
         L"gui_hint_empty_single_image"},
        {"search scene over", State::kSearchScene, true, true, true, L"gui_hint_single_image",
         L"gui_hint_empty_single_image"},
        {"search scene, no help asked", State::kSearchScene, false, true, false, L"gui_hint_single_image",
         L"gui_hint_empty_single_image"},
        {"board", State::kBoardPlay, true, false, false, L"gui_hint", L"gui_hint"},
        {"pause menu", State::kPauseMenu, true, false, false, L"gui_hint", L"gui_hint"},
        {"board, no help", State::kBoardPlay, false, true, false, L"gui_hint_single_image",
         L"gui_hint_empty_single_image"},
        {"map", State::kMap, true, true, false, L"gui_hint_single_image", L"gui_hint_empty_single_image"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework calls SetUp once per test, so the loop rebuilds the whole fixture by hand.
        // Otherwise items and states of one row would leak into the next.
        TearDown();
        SetUp();
        if (c.candidate) AddItem(true);
        script->levelCompleteShown = c.over;
        script->hintCapacity = 4;
        script->hints = 2;
        InState(c.state);
        script->RefreshHintButton(c.check);
        // With capacity 4 and 2 hints held, buttons 0 and 1 are shown and enabled, 2 and 3 are
        // shown as empty places, and later ones are hidden.
        for (size_t i = 0; i < script->hintButtons.size(); ++i) {
            SCOPED_TRACE(i);
            MyButton& button = *script->hintButtons[i];
            if (i < 2) {
                EXPECT_TRUE(button.Item::IsVisible());
                EXPECT_TRUE(button.IsEnabled());
                EXPECT_EQ(AnimOf(i), c.held);
            } else if (i < 4) {
                EXPECT_TRUE(button.Item::IsVisible());
                EXPECT_FALSE(button.IsEnabled());
                EXPECT_EQ(AnimOf(i), c.empty);
            } else {
                EXPECT_FALSE(button.Item::IsVisible());
                EXPECT_FALSE(button.IsEnabled());
            }
        }
    }
}

// The number shown is the smaller of hints and capacity: 7 hints with room for 3 light three
// buttons.
TEST_F(HintRowTest, HintsAboveTheCapacityAreNeverShown) {
    script->hintCapacity = 3;
    script->hints = 7;
    script->RefreshHintButton(false);
    for (size_t i = 0; i < script->hintButtons.size(); ++i) {
        EXPECT_EQ(script->hintButtons[i]->Item::IsVisible(), i < 3) << i;
        EXPECT_EQ(script->hintButtons[i]->IsEnabled(), i < 3) << i;
    }
}

}  // namespace
