// The scrolling layers of a location's ride: scenery pairs by timing, the
// permanent objects, a draw of distinct further objects, and the parts that
// data which does not exist skips.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "tests/adventure/support/SceneDataFixture.h"

namespace {

using adventuretest::SceneDataTest;

// Builds a level whose one location leads to a scrolling screen with a single set, and lets each
// test fill that set with layers before BuildLocationScene turns the records into layer states.
// The script owns the records; the fixture keeps plain pointers to the screen and the set. Layers
// and items must be added before the build, and the results are read back through the level's
// first record.
class ScrollingLayersTest : public SceneDataTest {
protected:
    void SetUp() override {
        SceneDataTest::SetUp();
        LevelEntry& level = AddLevel({{L"phuket", 1}});
        // Despite its name this is not a flag but the name of a scrolling screen, and it must
        // equal the name given to the screen below.
        level.locations[0].isScrollingLocked = L"train";
        // Sets are counted from 1: this picks the only one, and 2 already names a set that does
        // not exist.
        level.locations[0].isScrollingSet = 1;
        AddSet(AddScreen(5006), 0, 0, 0, {});
        script->scrollingScreens.push_back(std::make_unique<ScrollingScreenRecord>());
        // The vector holds owning pointers, so this address stays good even if the vector grows
        // and moves its elements.
        screen = script->scrollingScreens.back().get();
        screen->name = L"train";
        screen->music = L"Scrolling_Screen3";
        screen->environment = L"Train_Env";
        screen->sets.push_back(std::make_unique<ScrollingSetRecord>());
        set = screen->sets.back().get();
        set->find = L"lamps";
        set->findNonPlural = L"lamp";
        set->image = L"train_set_1";
        set->numToFind = 3;
    }
    // An empty timing makes an untimed layer. The returned reference survives further calls, since
    // each record has its own allocation, but not a clear of the set's layers.
    ScrollingLayerRecord& AddLayer(std::vector<int> timing) {
        set->layers.push_back(std::make_unique<ScrollingLayerRecord>());
        set->layers.back()->timing = std::move(timing);
        set->layers.back()->speedMin = 1.5f;
        set->layers.back()->speedMax = 2.5f;
        return *set->layers.back();
    }
    void AddLayerItem(ScrollingLayerRecord& layer, const std::wstring& name, const std::wstring& type, int perma = 0) {
        layer.items.push_back(std::make_unique<ScrollingItemRecord>());
        ScrollingItemRecord& item = *layer.items.back();
        item.name = name;
        item.image = name + L"_img";
        item.type = type;
        item.perma = perma;
        // Taken after the item was added, so the ids of a layer start at 1.
        item.id = static_cast<int>(layer.items.size());
        item.position = ts::Point(3, 4);
    }
    // Usable only after a build, since at() throws when there is no record. Fetch it again after
    // each build rather than keeping the reference.
    const std::vector<ScrollingLayerState*>& Layers() { return script->levelItems.at(0)->scrollingLayers; }

    ScrollingScreenRecord* screen = nullptr;
    ScrollingSetRecord* set = nullptr;
};

TEST_F(ScrollingLayersTest, TimedScenerySingleUntimedDouble) {
    ScrollingLayerRecord& timed = AddLayer({500, 1200});
    AddLayerItem(timed, L"pole", L"scenery");
    ScrollingLayerRecord& untimed = AddLayer({});
    AddLayerItem(untimed, L"hill", L"scenery");
    AddLayerItem(untimed, L"tree", L"scenery");
    script->BuildLocationScene(false);
    const LevelItemsRecord& record = *script->levelItems.at(0);
    EXPECT_EQ(record.scrollingFind, L"lamps");
    EXPECT_EQ(record.scrollingFindNonPlural, L"lamp");
    EXPECT_EQ(record.scrollingImage, L"train_set_1");
    EXPECT_EQ(record.scrollingNumToFind, 3);
    EXPECT_EQ(record.scrollingMusic, L"Scrolling_Screen3");
    EXPECT_EQ(record.scrollingEnvironment, L"Train_Env");
    ASSERT_EQ(Layers().size(), 2u);
    EXPECT_EQ(Layers()[0]->spawnTimes, (std::vector<int>{500, 1200}));
    EXPECT_FLOAT_EQ(Layers()[0]->speedMax, 2.5f);
    ASSERT_EQ(Layers()[0]->itemPairs.size(), 1u);
    EXPECT_NE(Layers()[0]->itemPairs[0].first, nullptr);
    // Scenery in a timed layer has no second item. In an untimed layer each item gets a twin, as
    // the next layer shows.
    EXPECT_EQ(Layers()[0]->itemPairs[0].second, nullptr);
    ASSERT_EQ(Layers()[1]->itemPairs.size(), 2u);
    for (const auto& pair : Layers()[1]->itemPairs) {
        // Stops before the loop below would dereference a missing twin.
        ASSERT_NE(pair.second, nullptr);
        for (SSSItem* actor : {pair.first.get(), pair.second.get()}) {
            EXPECT_FALSE(actor->flags[0]);
            EXPECT_TRUE(actor->flags[2]);
            EXPECT_FALSE(actor->flags[3]);
            // Both twins start at the item's own position; building the scene does not yet set
            // them apart.
            EXPECT_EQ(actor->GetPosition(), ts::Point(3, 4));
        }
    }
    EXPECT_EQ(Layers()[1]->itemPairs[1].first->texts[0], L"tree");
}

TEST_F(ScrollingLayersTest, OnePermanentAndThreeDistinctDrawn) {
    // The draw is random, so twenty different seeds are tried. Each round has a fixed seed and
    // prints its number, so a failure can be repeated.
    for (int round = 0; round < 20; ++round) {
        // The rounds share one set, and without this the layers of earlier rounds would add
        // further objects to the draw.
        set->layers.clear();
        // The count includes the permanent object: one is certain, and the other three are drawn
        // from the six ordinary objects of both layers.
        set->numToAppear = 4;
        ScrollingLayerRecord& a = AddLayer({});
        AddLayerItem(a, L"lamp_perma", L"item", 1);
        for (int i = 0; i < 3; ++i) AddLayerItem(a, L"lamp_a" + std::to_wstring(i), L"item");
        ScrollingLayerRecord& b = AddLayer({100});
        for (int i = 0; i < 3; ++i) AddLayerItem(b, L"lamp_b" + std::to_wstring(i), L"item");
        AddLayerItem(b, L"cloud", L"scenery");
        ts::SeedRandom(100 + round);
        script->BuildLocationScene(false);
        // A set drops repeated names, so four pairs with four names show that no object was drawn
        // twice.
        std::set<std::wstring> names;
        size_t pairs = 0;
        for (ScrollingLayerState* layer : Layers()) {
            for (const auto& pair : layer->itemPairs) {
                // Scenery such as the cloud does not count towards the number to appear.
                if (pair.first->texts[2] != L"item") continue;
                ++pairs;
                names.insert(pair.first->texts[0]);
                // An object has its twin even in the timed layer, unlike the scenery there.
                EXPECT_NE(pair.second, nullptr);
            }
        }
        EXPECT_EQ(pairs, 4u) << round;
        EXPECT_EQ(names.size(), 4u) << round;
        EXPECT_TRUE(names.count(L"lamp_perma")) << round;
    }
}

TEST_F(ScrollingLayersTest, MissingSetsAndShortLayersEndWithALogLine) {
    // Asks for more than the layers hold. The two objects both appear, and the log names the
    // shortfall: 5 - 2 = 3.
    set->numToAppear = 5;
    ScrollingLayerRecord& a = AddLayer({});
    AddLayerItem(a, L"lamp_1", L"item");
    AddLayerItem(a, L"lamp_2", L"item", 1);
    AddLayer({});  // no items
    // Marked right before the build, so that the counts cover this build alone.
    MarkLog();
    script->BuildLocationScene(false);
    EXPECT_EQ(LoggedSinceMark(L"has a layer without items"), 1);
    EXPECT_EQ(LoggedSinceMark(L"cannot show 3 more objects"), 1);
    ASSERT_EQ(Layers().size(), 2u);
    EXPECT_EQ(Layers()[0]->itemPairs.size(), 2u);
    // A layer without items keeps its place in the list, so the indices still match those of the
    // records.
    EXPECT_TRUE(Layers()[1]->itemPairs.empty());

    // The set has number 1, so 2 points past the end. The build then leaves no layers at all, and
    // nothing from the previous build stays behind.
    script->levels[0]->locations[0].isScrollingSet = 2;
    MarkLog();
    script->BuildLocationScene(false);
    EXPECT_EQ(LoggedSinceMark(L"scrolling screen: train  set: 2 does not exist"), 1);
    EXPECT_TRUE(Layers().empty());
    EXPECT_TRUE(script->sceneLayers.empty());
}

}  // namespace
