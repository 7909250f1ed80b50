// The scrolling search screen reader (sets and layers in sequence, items
// numbered over the file, the timing texts) and the voice-line pool.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <set>
#include <string>

#include "shell/Random.h"
#include "tests/adventure/support/AdventureFixture.h"

namespace {

using adventuretest::AdventureTest;

// One timing text and the list it must give. The cases fix these rules: a comma stores the number
// before it even when that is 0, the number after the last comma is stored only when it is not 0,
// other characters that are not digits are skipped, and a value too big for an int is held at
// INT_MAX.
struct TimingCase {
    const wchar_t* text;
    std::vector<int> values;
};

class ScrollingTiming : public ::testing::TestWithParam<TimingCase> {};

TEST_P(ScrollingTiming, Parses) { EXPECT_EQ(ParseScrollingTiming(GetParam().text), GetParam().values); }

// "500,0,1200" keeps its 0 because a comma ends it, while "500,1200,0" loses its last one; in the
// same way "0" gives an empty list and "0," gives {0}. In " 1x2, 3 " the x does not end the
// number, so 1 and 2 join to 12. The last cases stand around the overflow limit: 214748364 is
// INT_MAX / 10 and must stay exact, 2147483647 just fits, and one more is held.
INSTANTIATE_TEST_SUITE_P(Texts, ScrollingTiming,
                         ::testing::Values(TimingCase{L"500,0,1200", {500, 0, 1200}},
                                           TimingCase{L"500,1200,0", {500, 1200}},
                                           TimingCase{L"0", {}},
                                           TimingCase{L"0,", {0}},
                                           TimingCase{L"", {}},
                                           TimingCase{L",,7", {0, 0, 7}},
                                           TimingCase{L" 1x2, 3 ", {12, 3}},
                                           TimingCase{L"99999999999999999999,5", {INT_MAX, 5}},
                                           TimingCase{L"2147483647", {INT_MAX}},
                                           TimingCase{L"2147483648", {INT_MAX}},
                                           TimingCase{L"214748364", {214748364}}));

// The narrow spelling is for writing the file; the load below repeats the path as a wide literal.
// Change both together, or the reader finds no file and gives a record without sets.
constexpr const char* kTrainPath = "xml/scripts/SS_Screens/train_1.xml";

struct ScreenCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    std::string body;
    // A failed ASSERT inside a check returns from the lambda alone, not from the test body, so the
    // check has to stay the last step there.
    std::function<void(const ScrollingScreenRecord&)> check;
};

// The fixture base already is a test class, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second Test base.
class ScrollingScreenReader : public AdventureTest, public ::testing::WithParamInterface<ScreenCase> {};

const ScreenCase kScreenCases[] = {
    {"SetTwoBeforeSetOne",
     "<set_2 find='early'/><set_1 find='first'/><SSSSound music='Scrolling_Screen1' environment='env'/>"
     "<set_2 find='second' findNonPlural='one' numToFind='4' numToAppear='6' image='img'/>",
     [](const ScrollingScreenRecord& s) {
         EXPECT_EQ(s.music, L"Scrolling_Screen1");
         EXPECT_EQ(s.environment, L"env");
         ASSERT_EQ(s.sets.size(), 2u);
         // The early set_2 arrives while set 1 is still awaited, so it is passed over and not kept
         // for later. After set_1 the next number is 2, and the second set_2 is taken.
         EXPECT_EQ(s.sets[0]->find, L"first");
         EXPECT_EQ(s.sets[1]->find, L"second");
         EXPECT_EQ(s.sets[1]->findNonPlural, L"one");
         EXPECT_EQ(s.sets[1]->numToFind, 4);
         EXPECT_EQ(s.sets[1]->numToAppear, 6);
         EXPECT_EQ(s.sets[1]->image, L"img");
     }},
    {"LayersInSequenceAndItemsNumberedOverTheFile",
     "<set_1><layer_data_1 speedMin='1.5' speedMax='2.5'><train1_item name='a' position='3,4' centre='1,2' "
     "type='item' blocks='yes' perma='1'/><other/><train1_item/></layer_data_1>"
     "<layer_data_3 timing='5'/><layer_data_2 timing='500,0,1200'><train1_item blocks='Yes'/></layer_data_2></set_1>"
     "<set_2><layer_data_1><train1_item name='last'/></layer_data_1></set_2>",
     [](const ScrollingScreenRecord& s) {
         ASSERT_EQ(s.sets.size(), 2u);
         // layer_data_3 comes while number 2 is awaited and is dropped for good: the layer_data_2
         // after it is still read, but nothing goes back for 3. That leaves two layers of three.
         ASSERT_EQ(s.sets[0]->layers.size(), 2u);
         const ScrollingLayerRecord& l1 = *s.sets[0]->layers[0];
         EXPECT_FLOAT_EQ(l1.speedMin, 1.5f);
         EXPECT_FLOAT_EQ(l1.speedMax, 2.5f);
         EXPECT_TRUE(l1.timing.empty());
         ASSERT_EQ(l1.items.size(), 2u);
         EXPECT_EQ(l1.items[0]->id, 1000);
         EXPECT_EQ(l1.items[0]->name, L"a");
         EXPECT_EQ(l1.items[0]->position, ts::Point(3, 4));
         EXPECT_EQ(l1.items[0]->centre, ts::Point(1, 2));
         EXPECT_TRUE(l1.items[0]->blocking);
         EXPECT_EQ(l1.items[0]->perma, 1);
         // The <other/> element between the two items takes no number, so the ids run 1000, 1001.
         EXPECT_EQ(l1.items[1]->id, 1001);
         // An item without attributes still gets a record, with these marker texts in place of
         // empty ones.
         EXPECT_EQ(l1.items[1]->name, L"missing_item_name");
         EXPECT_EQ(l1.items[1]->image, L"missing_item_image");
         EXPECT_EQ(l1.items[1]->type, L"missing_item_type");
         EXPECT_EQ(l1.items[1]->blocks, L"missing_item_blocks");
         const ScrollingLayerRecord& l2 = *s.sets[0]->layers[1];
         EXPECT_EQ(l2.timing, (std::vector<int>{500, 0, 1200}));
         ASSERT_EQ(l2.items.size(), 1u);
         EXPECT_EQ(l2.items[0]->id, 1002);
         // The comparison is case-sensitive: 'yes' in the first layer blocks, 'Yes' here does not.
         EXPECT_FALSE(l2.items[0]->blocking);
         ASSERT_EQ(s.sets[1]->layers.size(), 1u);
         // The count goes on across layers and sets: two items in the first layer, one in the
         // second, so set 2 begins at 1003.
         EXPECT_EQ(s.sets[1]->layers[0]->items[0]->id, 1003);
     }},
    {"LeadingZeroIsNotTheNextNumber",
     "<set_01/><set_1><layer_data_01/></set_1>",
     [](const ScrollingScreenRecord& s) {
         // Numbers are matched as written: set_01 is not taken for set_1, nor layer_data_01 for
         // layer_data_1, so one set without layers remains.
         ASSERT_EQ(s.sets.size(), 1u);
         EXPECT_TRUE(s.sets[0]->layers.empty());
     }},
};

TEST_P(ScrollingScreenReader, ReadsTheFile) {
    WriteScript(kTrainPath, "<?xml version='1.0'?><hogResources>" + GetParam().body + "</hogResources>");
    script->LoadScrollingScreen(L"xml/scripts/SS_Screens/train_1.xml", L"train");
    ASSERT_EQ(script->scrollingScreens.size(), 1u);
    EXPECT_EQ(script->scrollingScreens[0]->name, L"train");
    GetParam().check(*script->scrollingScreens[0]);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScrollingScreenReader, ::testing::ValuesIn(kScreenCases),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

// The same file is loaded twice under two names. Ids restart with each load, so they are unique
// within a screen but not between screens.
TEST_F(AdventureTest, ScrollingScreensNumberTheirItemsFromAThousandEach) {
    WriteScript("xml/scripts/SS_Screens/boat_1.xml",
                "<r><set_1><layer_data_1><train1_item/><train1_item/></layer_data_1></set_1></r>");
    script->LoadScrollingScreen(L"xml/scripts/SS_Screens/boat_1.xml", L"boat");
    script->LoadScrollingScreen(L"xml/scripts/SS_Screens/boat_1.xml", L"again");
    script->LoadScrollingScreen(L"xml/scripts/SS_Screens/missing.xml", L"airship");
    ASSERT_EQ(script->scrollingScreens.size(), 3u);
    EXPECT_EQ(script->scrollingScreens[1]->sets[0]->layers[0]->items[1]->id, 1001);
    EXPECT_EQ(script->scrollingScreens[1]->name, L"again");
    // A file that cannot be found still adds a record, an empty one, so code that uses a screen
    // must cope with no sets.
    EXPECT_TRUE(script->scrollingScreens[2]->sets.empty());
    EXPECT_TRUE(script->scrollingScreens[2]->music.empty());
}

// ---- voice lines ----------------------------------------------------------

class VoiceLines : public AdventureTest {
protected:
    // Appends a location that has nothing set but its id and music, the two values that decide
    // which voice lines it gets.
    void AddLocation(int id, const wchar_t* music) {
        auto record = std::make_unique<LevelItemsRecord>();
        record->locationId = id;
        record->scrollingMusic = music;
        script->levelItems.push_back(std::move(record));
    }
};

TEST_F(VoiceLines, PoolsOfTheThreeScreens) {
    struct Case {
        const wchar_t* music;
        size_t lines;
        const wchar_t* first;
        const wchar_t* last;
    } const cases[] = {
        {L"Scrolling_Screen1", 25, L"Train_Ottilie_1", L"Random_Bram_1"},
        {L"Scrolling_Screen2", 26, L"Air_Ottilie_1", L"Random_Bram_2"},
        {L"Scrolling_Screen3", 31, L"Boat_Ottilie_1", L"Random_Bram_1"},
        {L"Other", 0, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        // The pool must be emptied by hand for each case, since lines left from the case before
        // would be drawn on before a new pool is built.
        script->levelItems.clear();
        script->voiceLinePool.clear();
        script->locationId = 5014;
        // A decoy placed first: the pool must come from the record whose id matches locationId,
        // not from the first one in the list.
        AddLocation(5013, L"Scrolling_Screen1");
        AddLocation(5014, c.music);
        script->PickVoiceLine();
        ASSERT_EQ(script->voiceLinePool.size(), c.lines) << c.music;
        // An empty pool has no front or back, and this case's expected names are null, which must
        // not reach the comparisons.
        if (!c.lines) continue;
        EXPECT_EQ(script->voiceLinePool.front(), c.first);
        EXPECT_EQ(script->voiceLinePool.back(), c.last);
    }
}

TEST_F(VoiceLines, EveryLineOnceBeforeAnyRepeats) {
    // A fixed seed makes the order of the draws the same on each run, so a failure can be
    // repeated.
    ts::SeedRandom(7);
    script->locationId = 5014;
    AddLocation(5014, L"Scrolling_Screen2");
    script->minTimeToNextSound = 1000;
    script->minVariance = 200;
    script->maxVariance = 200;
    std::set<std::wstring> used;
    for (int i = 0; i < 26; ++i) {
        // A value other than 0, so that the check below proves the call resets the clock.
        script->voiceClock = 55;
        script->ScheduleVoiceLine();
        EXPECT_EQ(script->voiceClock, 0);
        // Equal variances: the line is due at exactly their sum.
        EXPECT_EQ(script->voiceDue, 1200);
        // insert reports false for a name already drawn. The first call fills the pool with 26 and
        // takes one, leaving 25; after the 25th call one is left, and the 26th takes it and
        // refills to 26.
        EXPECT_TRUE(used.insert(script->voiceLineEvent).second) << "repeated " << i;
        // Refilled at once when the last line is drawn.
        EXPECT_EQ(script->voiceLinePool.size(), i == 25 ? 26u : size_t(25 - i));
    }
    // This screen's list has Random_Bram_2 and lacks Random_Bram_1, which closes the lists of the
    // other two screens.
    EXPECT_EQ(used.count(L"Random_Bram_1"), 0u);
    EXPECT_EQ(used.count(L"Random_Bram_2"), 1u);
}

// The minimum is set above the maximum on purpose: the draw must accept the bounds in either
// order. The line is then due between 100 + 300 = 400 and 100 + 500 = 600.
TEST_F(VoiceLines, VarianceDrawLiesBetweenTheBoundsEitherWay) {
    script->locationId = 5014;
    AddLocation(5014, L"Scrolling_Screen1");
    script->minTimeToNextSound = 100;
    script->minVariance = 500;
    script->maxVariance = 300;
    for (int i = 0; i < 50; ++i) {
        script->ScheduleVoiceLine();
        EXPECT_GE(script->voiceDue, 400);
        EXPECT_LE(script->voiceDue, 600);
    }
}

// A location whose music is no scrolling screen has no lines to draw, so scheduling must leave the
// earlier event name alone and not blank it.
TEST_F(VoiceLines, NoScrollingScreenLeavesTheLastLine) {
    script->locationId = 5001;
    AddLocation(5001, L"Music_1");
    script->voiceLineEvent = L"Train_Dax_2";
    script->ScheduleVoiceLine();
    EXPECT_EQ(script->voiceLineEvent, L"Train_Dax_2");
    EXPECT_TRUE(script->voiceLinePool.empty());
}

}  // namespace
