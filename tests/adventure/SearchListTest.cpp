// The search list of the hidden-object scene with its strokes and the
// dragonfly line, clearing it with the heads-up display, the scrolling
// scene's find counter, the rectangle overlap and the journal title.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "adventure/content/GameCyclers.h"
#include "adventure/content/MyButton.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "adventure/flow/SearchListStyle.h"
#include "scene/ResourceManager.h"
#include "tests/adventure/support/EffectsFixture.h"

namespace {

using effectstest::EffectsTest;

// Both the script and the records that should count carry this id. A record with kLocation + 1
// stands for another place and must add no line to the list.
constexpr int kLocation = 5003;

// A test fills script->sceneItems and script->levelItems through Entry and Record, calls
// BuildSearchList, then reads the lines and strokes back by index. The order matters, because the
// list is a snapshot: an item renamed or added after the build does not change a line until the
// next build. Lines come one per listed entry, while the strokes are a fixed set of nine that are
// attached and detached.
class SearchListTest : public EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        DefineImage("paper_line", 1, 20, 4);
        DefineImage("item_sparkle", 3);
        script->locationId = kLocation;
        // The dragonfly's line takes its text from this string, which is how the tests recognise
        // it among the entries.
        script->guiString11 = L"Dragonfly";
    }
    // Appends an entry that is to be found, not yet found, and neither coin nor jewel unless told
    // otherwise. Its position in sceneItems is the index CrossOffSearchListLine takes. The
    // returned pointer outlives later calls, since the vector holds unique_ptrs and its growth
    // moves only those.
    HOGItem* Entry(const std::wstring& name, bool found = false, bool coin = false, bool jewel = false,
                   bool toFind = true) {
        script->sceneItems.push_back(std::make_unique<HOGItem>());
        HOGItem* item = script->sceneItems.back().get();
        item->name = name;
        item->toFind = toFind;
        item->found = found;
        item->isCoin = coin;
        item->isJewel = jewel;
        return item;
    }
    // The record is owned by levelItems, so the reference stays valid while more records are
    // added.
    LevelItemsRecord& Record(int location, bool dragonfly, bool caught) {
        script->levelItems.push_back(std::make_unique<LevelItemsRecord>());
        LevelItemsRecord& record = *script->levelItems.back();
        record.locationId = location;
        record.hasDragonFly = dragonfly;
        record.dragonFlyFound = caught;
        return record;
    }
    // The checked at() turns a wrong index into an exception that fails the test, instead of a
    // read past the end.
    MyTextBlock& Line(size_t i) { return *script->searchListLines.at(i); }
    Actor& Stroke(size_t i) { return *script->crossOutStrokes.at(i); }
    // A stroke shows only while it hangs on the scene node. An unused one still exists but has no
    // parent, so the parent is what tells the two apart.
    bool Struck(size_t i) { return Stroke(i).GetParent() == script->sceneNode.get(); }
};

TEST_F(SearchListTest, TwelveEntriesShowNineLinesAndKeepThreeHiddenBelow) {
    for (int i = 0; i < 12; ++i) Entry(L"entry" + std::to_wstring(i));
    // The coin, the jewel and the entry not asked for must all be skipped: fifteen items go in and
    // twelve lines come out.
    Entry(L"coin_1", false, true);
    Entry(L"jewel_1", false, false, true);
    Entry(L"not asked for", false, false, false, false);
    script->BuildSearchList();
    ASSERT_EQ(script->searchListLines.size(), 12u);
    ASSERT_EQ(script->crossOutStrokes.size(), 9u);
    for (size_t i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        MyTextBlock& line = Line(i);
        EXPECT_EQ(line.GetText(), L"entry" + std::to_wstring(i));
        EXPECT_EQ(line.GetParent(), script->sceneNode.get());
        EXPECT_EQ(line.GetPriority(), 8000);
        EXPECT_EQ(line.Actor::GetColor(), searchlist::kTextColor);
        if (i < 9) {
            // The qualified call runs Item's own IsVisible and bypasses an override in a derived
            // class. The other checks written this way do the same.
            EXPECT_TRUE(line.Item::IsVisible());
            EXPECT_EQ(line.GetPosition(), ts::Point(15, 252 + 18 * int(i)));
        } else {
            EXPECT_FALSE(line.Item::IsVisible());
            EXPECT_EQ(line.GetPosition(), ts::Point(15, 620));
        }
    }
    for (size_t i = 0; i < 9; ++i) EXPECT_FALSE(Struck(i));
}

TEST_F(SearchListTest, EntriesFoundBeforeAreListedInSceneOrderWithTheirStrokes) {
    Entry(L"cup");
    Entry(L"lantern", true);
    Entry(L"rope");
    // An entry already found is listed even though toFind is false, so the filter cannot test
    // toFind alone.
    Entry(L"box", true, false, false, false);  // found on a visit that listed it
    script->BuildSearchList();
    ASSERT_EQ(script->searchListLines.size(), 4u);
    EXPECT_EQ(Line(1).GetText(), L"lantern");
    EXPECT_EQ(Line(3).GetText(), L"box");
    EXPECT_FALSE(Struck(0));
    EXPECT_TRUE(Struck(1));
    EXPECT_FALSE(Struck(2));
    EXPECT_TRUE(Struck(3));
    EXPECT_EQ(Stroke(1).GetPosition(), ts::Point(15, 270 + 7));
    // No font is defined in this test, and the expected width follows the letter count: the seven
    // letters of "lantern" give 7 / 4.5, about 1.56. The stroke then starts at the line's own x,
    // without the overhang used for measured text.
    EXPECT_DOUBLE_EQ(Stroke(1).GetScaleX(), 7 / 4.5);
    EXPECT_DOUBLE_EQ(Stroke(1).GetScaleY(), 1.0);
    EXPECT_EQ(Stroke(1).GetRotationPoint(), ts::Point(0, 0));
}

TEST_F(SearchListTest, AStrokeSpansItsWordAndRunsThroughTheSmallLetters) {
    // The widths here are measured from real glyphs, so without the font the test is skipped and
    // not failed.
    if (!DefineFonts({"SearchListFont"}, 15)) GTEST_SKIP() << "DejaVu Sans is not installed";
    for (const wchar_t* name : {L"Key", L"Gold key", L"Dragonfly"}) Entry(name);
    script->BuildSearchList();
    script->inventoryText2 = std::make_unique<TextBlock>();
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        script->CrossOffSearchListLine(int(i));
        ts::Rect word(0, 0, 0, 0);
        Line(i).MeasureLines(&word);
        // With an empty measurement, a stroke made of nothing but its two overhangs would pass the
        // width check below.
        ASSERT_GT(word.width, 0);
        // From just before the first letter to just after the last one.
        const double drawn = Stroke(i).GetScaleX() * Stroke(i).GetWidth();
        EXPECT_NEAR(drawn, word.width + 2 * searchlist::kStrokeOverhang, 0.5);
        EXPECT_EQ(Stroke(i).GetPosition().x, Line(i).GetPosition().x - searchlist::kStrokeOverhang);
        // Through the middle of the line, not along its top or its foot.
        const int middle = Stroke(i).GetPosition().y + Stroke(i).GetHeight() / 2 - Line(i).GetPosition().y;
        // The limits are relative to the measured height: for a word 20 high, the stroke's middle
        // has to lie between 7 and 13.
        EXPECT_GE(middle, word.height * 35 / 100);
        EXPECT_LE(middle, word.height * 65 / 100);
    }
}

TEST_F(SearchListTest, ANineCharacterLineGetsAStrokeTwiceAsWide) {
    Entry(L"telescope");
    script->BuildSearchList();
    // Crossing off only displays this count and does not lower it: 4 left before the call reads
    // "4" after it. The caller has to have updated itemsLeft already.
    script->itemsLeft = 4;
    script->inventoryText2 = std::make_unique<TextBlock>();
    script->CrossOffSearchListLine(0);
    EXPECT_TRUE(Struck(0));
    // Nine letters divided by 4.5 give exactly 2.0.
    EXPECT_DOUBLE_EQ(Stroke(0).GetScaleX(), 2.0);
    EXPECT_EQ(Stroke(0).GetPosition(), ts::Point(15, 252 + 7));
    EXPECT_EQ(script->inventoryText2->GetText(), L"4");
}

TEST_F(SearchListTest, TheDragonflyLineFollowsTheLocationsRecords) {
    const struct {
        const char* what;
        // A location can have several records. One dragonfly among them is enough for the line,
        // but the line is struck only when none is still free, as the last case shows with one
        // caught and one free.
        std::vector<std::pair<bool, bool>> records;  // (has, caught) of this location
        bool otherLocationHasOne;
        bool line, struck;
    } cases[] = {
        {"no dragonfly", {{false, false}}, true, false, false},
        {"a free dragonfly", {{true, false}}, false, true, false},
        {"a caught dragonfly", {{true, true}}, false, true, true},
        {"one caught, one free", {{true, true}, {true, false}}, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Rebuilding the fixture by hand gives each case a fresh script. The pair must run in this
        // order, so that the loop ends with the fixture set up for the TearDown that the framework
        // itself calls.
        TearDown();
        SetUp();
        Entry(L"cup");
        Entry(L"rope", true);
        for (const auto& [has, caught] : c.records) Record(kLocation, has, caught);
        // The other location always gets a record, but only the first case gives it a dragonfly.
        // That case fails if the records are not filtered by location.
        Record(kLocation + 1, c.otherLocationHasOne, false);
        script->BuildSearchList();
        // The two entries come first, so the dragonfly's line is the third, at index 2 and y 252 +
        // 36 = 288.
        ASSERT_EQ(script->searchListLines.size(), c.line ? 3u : 2u);
        if (!c.line) continue;
        EXPECT_EQ(Line(2).GetText(), L"Dragonfly");
        EXPECT_EQ(Line(2).GetPosition(), ts::Point(15, 252 + 36));
        EXPECT_EQ(Struck(2), c.struck);
    }
}

TEST_F(SearchListTest, CrossingOffFindsTheLineByNameAndTheDragonflyByItsName) {
    Entry(L"cup");
    Entry(L"rope");
    Entry(L"vase");
    Record(kLocation, true, false);
    script->BuildSearchList();
    // The line still reads "vase", so a search by the item's present name finds nothing. The count
    // is written all the same, and no other line may be struck in its place.
    script->sceneItems[2]->name = L"ghost";  // on no line
    script->inventoryText2 = std::make_unique<TextBlock>();
    script->itemsLeft = 3;
    script->CrossOffSearchListLine(2);
    EXPECT_EQ(script->inventoryText2->GetText(), L"3");
    // Four lines are checked: the three entries and the dragonfly's at index 3.
    for (size_t i = 0; i < 4; ++i) EXPECT_FALSE(Struck(i));
    script->CrossOffSearchListLine(1);
    EXPECT_TRUE(Struck(1));
    // An index past the end of sceneItems has to be tolerated without a crash.
    script->CrossOffSearchListLine(99);  // no such entry
    // Only the name "djb" strikes the dragonfly's line; another name leaves it alone.
    script->CrossOffDragonflyLine(L"logo");
    EXPECT_FALSE(Struck(3));
    script->itemsLeft = 1;
    script->CrossOffDragonflyLine(L"djb");
    EXPECT_TRUE(Struck(3));
    EXPECT_EQ(Stroke(3).GetPosition(), ts::Point(15, 252 + 54 + 7));
    EXPECT_EQ(script->inventoryText2->GetText(), L"1");
}

TEST_F(SearchListTest, ATenthStruckLineGetsNoStroke) {
    // Ten found entries and a caught dragonfly make eleven lines to strike with nine strokes.
    for (int i = 0; i < 10; ++i) Entry(L"found" + std::to_wstring(i), true);
    Record(kLocation, true, true);
    script->BuildSearchList();
    ASSERT_EQ(script->searchListLines.size(), 11u);
    for (size_t i = 0; i < 9; ++i) EXPECT_TRUE(Struck(i));
    // Lines 9 and 10 (the dragonfly's) stay as they are; no stroke moved.
    std::vector<ts::Point> before;
    for (size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(Stroke(i).GetPosition(), ts::Point(15, 252 + 18 * int(i) + 7));
        before.push_back(Stroke(i).GetPosition());
    }
    // With every stroke taken, neither call may borrow one from a line above. The saved positions
    // would show such a move.
    script->CrossOffDragonflyLine(L"djb");
    script->CrossOffSearchListLine(9);
    for (size_t i = 0; i < 9; ++i) EXPECT_EQ(Stroke(i).GetPosition(), before[i]) << i;
}

TEST_F(SearchListTest, ClearingTheListHidesTheDisplayAndKeepsTheStrokesForTheNextScene) {
    Entry(L"cup", true);
    Entry(L"rope");
    script->BuildSearchList();
    script->inventoryBack = std::make_unique<Actor>();
    script->tabItemsButton = std::make_unique<MyButton>();
    script->CreateHintButtons();
    // Buttons are switched on first, so that finding them hidden and disabled below proves the
    // clearing did it.
    for (auto& button : script->hintButtons) {
        button->SetVisible(true);
        button->SetEnabled(true);
    }
    script->inventorySlot2 = std::make_unique<Actor>();
    script->ClearSearchList();
    EXPECT_TRUE(script->searchListLines.empty());
    // Clearing drops the lines but only detaches the strokes, so they must stay owned by the
    // script.
    EXPECT_EQ(script->crossOutStrokes.size(), 9u);
    EXPECT_EQ(Stroke(0).GetParent(), nullptr);
    EXPECT_FALSE(script->inventoryBack->Item::IsVisible());
    EXPECT_FALSE(script->tabItemsButton->Item::IsVisible());
    EXPECT_FALSE(script->inventorySlot2->Item::IsVisible());
    for (auto& button : script->hintButtons) {
        EXPECT_FALSE(button->Item::IsVisible());
        EXPECT_FALSE(button->IsEnabled());
    }
    // The next scene's list uses the same strokes.
    Actor* first = &Stroke(0);
    Entry(L"lamp", true);
    script->BuildSearchList();
    // Comparing addresses shows that the stroke was reused and not made again.
    EXPECT_EQ(&Stroke(0), first);
    EXPECT_TRUE(Struck(0));
}

// Every way out of a search scene clears its list: the next scene's list
// starts empty, with none of this one's lines or strokes.
TEST_F(SearchListTest, LeavingASearchSceneClearsItsList) {
    for (int state : {State::kSearchSceneToBoard, State::kSceneTeardown, State::kSceneToJournalTeardown,
                      State::kSceneTimeOutTeardown, State::kQuitSceneToMenu}) {
        // Without this the entries would pile up from one state to the next, and the list would
        // grow with each round.
        script->sceneItems.clear();
        Entry(L"cup", true);
        Entry(L"rope");
        script->BuildSearchList();
        ASSERT_TRUE(Struck(0));
        script->SetState(state, 0);
        script->Update();
        // The checks below mean something only if the state was really entered, so this comes
        // first.
        ASSERT_EQ(script->GetState(), state);
        EXPECT_TRUE(script->searchListLines.empty()) << state;
        EXPECT_FALSE(Struck(0)) << state;
    }
}

TEST_F(SearchListTest, HidingTheDisplayCopesWithTheItemsNotMadeYet) {
    script->HideGuiButtons();  // nothing made: nothing to hide, no crash
    script->CreateFreezeClock();
    script->CreateScoreDisplay();
    script->HideGuiButtons();
    // The casts give four different types one common pointer type, which the braced list needs.
    for (Item* item : {static_cast<Item*>(script->freezeButton.get()), static_cast<Item*>(script->clockBack.get()),
                       static_cast<Item*>(script->clockDigit4.get()), static_cast<Item*>(script->scoreDisplay.get())})
        EXPECT_FALSE(item->Item::IsVisible());
}

TEST_F(SearchListTest, RectanglesOverlapWithTheirEdgesIncluded) {
    const struct {
        // Each array is x, y, width and height. A box from 0 with width 10 reaches 10, so one
        // starting at 10 touches it and one starting at 11 does not. The swapped pairs check that
        // the order of the boxes does not matter, and the last row has one box wholly inside the
        // other.
        int a[4], b[4];
        bool overlap;
    } cases[] = {
        {{0, 0, 10, 10}, {10, 10, 5, 5}, true},  {{0, 0, 10, 10}, {11, 0, 5, 5}, false},
        {{0, 0, 10, 10}, {0, 11, 5, 5}, false},  {{20, 20, 5, 5}, {0, 0, 10, 10}, false},
        {{10, 10, 5, 5}, {0, 0, 10, 10}, true},  {{0, 20, 5, 5}, {0, 0, 10, 10}, false},
        {{-5, -5, 100, 100}, {10, 10, 5, 5}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MinGameScript::RectanglesOverlap(c.a[0], c.a[1], c.a[2], c.a[3], c.b[0], c.b[1], c.b[2], c.b[3]),
                  c.overlap)
            << c.a[0] << "," << c.a[1] << " / " << c.b[0] << "," << c.b[1];
}

TEST_F(SearchListTest, EachScrollingFindCountsAndTheLastOneWinsTheScene) {
    Enter(State::kScrollingScreen);
    script->scrollingScreenId = 8003;
    // Two finds are needed, so the first call must only count and the second must win.
    script->scrollingToFind = 2;
    Actor* item = SceneActor(L"item_sparkle", ts::Point(400, 300));
    script->CountScrollingFind(item);
    std::wstring counter, ratio;
    gResourceManager->GetString(counter, L"_COUNTER_TEXT_", L"");
    gResourceManager->GetString(ratio, L"_SSS_TO_FIND_", L"");
    EXPECT_EQ(counter, L"1");
    EXPECT_EQ(ratio, L"1/2");
    EXPECT_EQ(sounds, std::vector<std::string>{"Item_Discovered"});
    auto* sparkle = static_cast<Actor*>(script->flights.back().get());
    // The sparkle is placed relative to the item: 400 + 4 - 90 = 314 and 300 + 4 - 108 = 196.
    EXPECT_EQ(sparkle->GetPosition(), ts::Point(400 + 4 - 90, 300 + 4 - 108));
    EXPECT_EQ(sparkle->GetPriority(), 3800);
    EXPECT_NE(FindModifierOf<myCycler>(sparkle), nullptr);
    EXPECT_NE(script->GetNextState(), State::kScrollingResult);

    // Emptied so that the list below holds just the second find's sounds, whose order is checked
    // as well.
    sounds.clear();
    script->CountScrollingFind(item);
    gResourceManager->GetString(ratio, L"_SSS_TO_FIND_", L"");
    EXPECT_EQ(ratio, L"2/2");
    EXPECT_EQ(sounds, (std::vector<std::string>{"Item_Discovered", "Stop Music", "Stop Environments", "Win_Sting_2"}));
    EXPECT_EQ(script->GetNextState(), State::kScrollingResult);
    // Its sparkle still plays.
    EXPECT_EQ(script->flights.size(), 2u);
}

TEST_F(SearchListTest, HidingTheJournalTitleHidesAndDisablesIt) {
    Actor title;
    script->journal.titleBackground = &title;
    script->HideJournalTitle();
    EXPECT_FALSE(title.Item::IsVisible());
    EXPECT_FALSE(title.IsEnabled());
    // A null title must be accepted. Resetting the pointer also keeps the journal from pointing at
    // the local actor after the test ends.
    script->journal.titleBackground = nullptr;
    script->HideJournalTitle();
}

}  // namespace
