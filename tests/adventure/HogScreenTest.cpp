// The hidden-object screen reader: object attributes and their defaults,
// ids across "hogitems" elements, animation steps and rotation, search sets
// in and out of order, alternatives, exclusions, and HOGItem's defaults.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "shell/Log.h"
#include "tests/adventure/support/AdventureFixture.h"

namespace {

using adventuretest::AdventureTest;

// Narrow copy of the path given to WriteScript. The LoadHogScreen calls spell the same path as a
// wide literal, so both spellings must change together or the reader will look for a file that was
// never written.
constexpr const char* kHogPath = "xml/scripts/HOG_Screens/phuket.xml";

// One row of the parameterised test: the XML to read and the checks to run on the record that
// comes out.
struct HogCase {
    // Becomes the suffix of the generated test name, so it must be unique in the table and hold
    // only letters, digits and underscores.
    const char* name;
    std::string body;  // the root's children
    // Returns void so that ASSERT_ macros can be used inside. A failed ASSERT_ leaves only this
    // function, not the test body that called it.
    std::function<void(const HogScreenRecord&)> check;
};

class HogScreenReader : public AdventureTest, public ::testing::WithParamInterface<HogCase> {};

const HogCase kHogCases[] = {
    {"PositionMovedRightAndDefaults",
     "<hogitems><hogitem position='10,20'/></hogitems>",
     [](const HogScreenRecord& s) {
         // The size is asserted, not just expected, because the next line indexes the list.
         ASSERT_EQ(s.items.size(), 1u);
         const HogItemRecord& i = *s.items[0];
         // The reader adds 150 to x and leaves y alone: 10,20 becomes 160,20.
         EXPECT_EQ(i.position, ts::Point(160, 20));
         EXPECT_EQ(i.name, L"missing_item_name");
         EXPECT_EQ(i.target, L"missing_item_target");
         EXPECT_EQ(i.image, L"missing_item_image");
         EXPECT_EQ(i.type, L"missing_item_type");
         EXPECT_EQ(i.blocks, L"missing_item_blocks");
         EXPECT_EQ(i.advSeq, -1);
         EXPECT_TRUE(i.advSet.empty());
         EXPECT_FALSE(i.isBlocking || i.isCoin || i.isJewel || i.isLogo);
         EXPECT_EQ(i.animIndex, 0);
     }},
    {"EmptyAttributesTakeDefaults",
     "<hogitems><hogitem name='' image='' adv_seq='' type='coin' blocks='yes' position='' centre='3,4'/></hogitems>",
     [](const HogScreenRecord& s) {
         ASSERT_EQ(s.items.size(), 1u);
         const HogItemRecord& i = *s.items[0];
         EXPECT_EQ(i.name, L"missing_item_name");
         EXPECT_EQ(i.image, L"missing_item_image");
         EXPECT_EQ(i.advSeq, -1);
         // An empty position reads as 0,0 and still gets the shift of 150. The centre below is not
         // shifted and stays 3,4.
         EXPECT_EQ(i.position, ts::Point(150, 0));
         EXPECT_EQ(i.centre, ts::Point(3, 4));
         EXPECT_TRUE(i.isCoin);
         EXPECT_TRUE(i.isBlocking);
     }},
    {"IdsCountAcrossHogitemsElements",
     "<hogitems><hogitem type='jewel'/><other/><hogitem type='logo'/></hogitems><hogSound music='m1'/>"
     "<hogitems><hogitem name='third' type='anim'/></hogitems>",
     [](const HogScreenRecord& s) {
         ASSERT_EQ(s.items.size(), 3u);
         EXPECT_EQ(s.items[0]->id, 1000);
         EXPECT_EQ(s.items[1]->id, 1001);
         // Numbering starts at 1000 and runs on through the second hogitems element. The element
         // named other takes no number, so the logo is 1001 and the third item 1002.
         EXPECT_EQ(s.items[2]->id, 1002);
         EXPECT_TRUE(s.items[0]->isJewel);
         EXPECT_TRUE(s.items[1]->isLogo);
         EXPECT_EQ(s.items[2]->name, L"third");
     }},
    {"LastAnimStepDecidesRotation",
     "<hogitems><hogitem type='anim'><anim type='a1' frame='2' speed='50' time='300' loops='3' rot='30'/>"
     "<other/><anim type='a2'/></hogitem>"
     "<hogitem type='coin'><anim type='ignored' rot='10'/></hogitem></hogitems>",
     [](const HogScreenRecord& s) {
         ASSERT_EQ(s.items.size(), 2u);
         const HogItemRecord& i = *s.items[0];
         ASSERT_EQ(i.anims.size(), 2u);
         // Each step overwrites the item's rotation, even one without a rot attribute: a1 sets 30,
         // then a2 puts it back to 0.
         EXPECT_DOUBLE_EQ(i.rotation, 0.0);
         EXPECT_EQ(i.anims[0]->type, L"a1");
         EXPECT_EQ(i.anims[0]->frame, 2);
         EXPECT_EQ(i.anims[0]->speed, 50);
         EXPECT_EQ(i.anims[0]->time, 300);
         EXPECT_EQ(i.anims[0]->loops, 3);
         // The second step gives only a type, so these three values are the defaults for speed,
         // time and loops.
         EXPECT_EQ(i.anims[1]->speed, 67);
         EXPECT_EQ(i.anims[1]->time, 200);
         EXPECT_EQ(i.anims[1]->loops, 1);
         // The coin has an anim child too, but steps are read only for items of type anim, so
         // neither the step nor its rot of 10 is kept.
         EXPECT_TRUE(s.items[1]->anims.empty());
         EXPECT_DOUBLE_EQ(s.items[1]->rotation, 0.0);
     }},
    {"RotationOfTheLastStep",
     "<hogitems><hogitem type='anim'><anim/><anim rot='12.5'/></hogitem></hogitems>",
     [](const HogScreenRecord& s) {
         ASSERT_EQ(s.items.size(), 1u);
         EXPECT_DOUBLE_EQ(s.items[0]->rotation, 12.5);
     }},
    {"SetsOneThreeTwo",
     "<search_sets><search_1_searches numToFind='5' numToFindJewels='1' numToFindCoins='2'>"
     "<search id='item_a' perma='1'/><search id='item_b'><search id='alt_1'/><x id='no'/><search id='alt_2'/></search>"
     "</search_1_searches><search_3_searches numToFind='9'/><search_2_searches numToFind='7'/></search_sets>",
     [](const HogScreenRecord& s) {
         // A set is accepted only when its number is the next one due. After set 1 the reader
         // expects 2, so search_3_searches is dropped, and search_2_searches, though later in the
         // file, becomes the second set.
         ASSERT_EQ(s.searchSets.size(), 2u);
         const SearchSetRecord& one = *s.searchSets[0];
         EXPECT_EQ(one.numToFind, 5);
         EXPECT_EQ(one.numToFindJewels, 1);
         EXPECT_EQ(one.numToFindCoins, 2);
         ASSERT_EQ(one.searches.size(), 2u);
         EXPECT_EQ(one.searches[0]->id, L"item_a");
         EXPECT_EQ(one.searches[0]->perma, 1);
         EXPECT_TRUE(one.searches[0]->alternatives.empty());
         EXPECT_EQ(one.searches[1]->perma, 0);
         // Only nested search elements count as alternatives; the x element between them is passed
         // over.
         EXPECT_EQ(one.searches[1]->alternatives, (std::vector<std::wstring>{L"alt_1", L"alt_2"}));
         EXPECT_EQ(s.searchSets[1]->numToFind, 7);
     }},
    {"BlocksYesInOtherCase",
     "<hogitems><hogitem blocks='Yes'/></hogitems>",
     [](const HogScreenRecord& s) {
         ASSERT_EQ(s.items.size(), 1u);
         // The comparison is case-sensitive: only a lower-case yes blocks, while the raw text is
         // kept in blocks as written.
         EXPECT_FALSE(s.items[0]->isBlocking);
         EXPECT_EQ(s.items[0]->blocks, L"Yes");
     }},
    {"ExclusionsOfOpenedSetsOnly",
     "<search_sets><search_1_searches/><search_2_exclusions><search id='early'/></search_2_exclusions>"
     "<search_2_searches/><search_2_exclusions><search id='x1'/><y id='no'/><search id='x2'/></search_2_exclusions>"
     "<search_6_exclusions><search id='out'/></search_6_exclusions></search_sets>",
     [](const HogScreenRecord& s) {
         ASSERT_EQ(s.searchSets.size(), 2u);
         // The first search_2_exclusions comes while only set 1 is open, so its entry early is
         // dropped, not held back for set 2.
         EXPECT_TRUE(s.searchSets[0]->exclusions.empty());
         // The block after set 2 opens is kept, without its y element. The block for set 6 has no
         // set to go to, so out appears nowhere.
         EXPECT_EQ(s.searchSets[1]->exclusions, (std::vector<std::wstring>{L"x1", L"x2"}));
     }},
    {"SecondSearchSetsElementNumbersFromOne",
     "<search_sets><search_1_searches numToFind='1'/></search_sets>"
     "<search_sets><search_1_searches numToFind='2'/><search_1_exclusions><search id='e'/></search_1_exclusions>"
     "</search_sets>",
     [](const HogScreenRecord& s) {
         ASSERT_EQ(s.searchSets.size(), 2u);
         EXPECT_EQ(s.searchSets[1]->numToFind, 2);
         // Set numbers restart in each search_sets element, but the screen's list keeps growing.
         // The new set 1 is appended at index 1, while search_1_exclusions still addresses index
         // 0, so e lands on the set from the first element.
         EXPECT_EQ(s.searchSets[0]->exclusions, (std::vector<std::wstring>{L"e"}));
     }},
    {"LastSoundWins",
     "<hogSound music='m1' environment='e1'/><hogSound music='m2'/>",
     [](const HogScreenRecord& s) {
         EXPECT_EQ(s.music, L"m2");
         // The second hogSound replaces both values, so its absent environment clears e1.
         EXPECT_EQ(s.environment, L"");
         EXPECT_TRUE(s.items.empty());
     }},
};

// Wraps the row's body in a root element, loads it through the real file path and hands the single
// resulting screen to the row's check.
TEST_P(HogScreenReader, ReadsTheFile) {
    WriteScript(kHogPath, "<?xml version='1.0'?><hogResources>" + GetParam().body + "</hogResources>");
    script->LoadHogScreen(L"xml/scripts/HOG_Screens/phuket.xml", 5006);
    ASSERT_EQ(script->hogScreens.size(), 1u);
    EXPECT_EQ(script->hogScreens[0]->locationId, 5006);
    GetParam().check(*script->hogScreens[0]);
}

INSTANTIATE_TEST_SUITE_P(Cases, HogScreenReader, ::testing::ValuesIn(kHogCases),
                         [](const ::testing::TestParamInfo<HogCase>& info) { return std::string(info.param.name); });

TEST_F(AdventureTest, HogScreenEarlyExclusionsAreLogged) {
    WriteScript(kHogPath,
                "<r><search_sets><search_1_exclusions><search id='a'/></search_1_exclusions></search_sets></r>");
    script->LoadHogScreen(L"xml/scripts/HOG_Screens/phuket.xml", 5006);
    const std::vector<std::wstring> log = ts::GetLogHistory();
    // Searches the whole history for a fragment, so other log lines and the rest of the message
    // may vary.
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::wstring& line) {
        return line.find(L"search_1_exclusions comes before its set") != std::wstring::npos;
    }));
    EXPECT_TRUE(script->hogScreens[0]->searchSets.empty());
}

// Loads a path that was not written, twice. Each call still appends an empty record carrying its
// location id, so the list grows by one per load whether or not the file exists.
TEST_F(AdventureTest, HogScreenMissingFileStillAddsARecord) {
    script->LoadHogScreen(L"xml/scripts/HOG_Screens/none.xml", 5001);
    script->LoadHogScreen(L"xml/scripts/HOG_Screens/none.xml", 5002);
    ASSERT_EQ(script->hogScreens.size(), 2u);
    EXPECT_EQ(script->hogScreens[1]->locationId, 5002);
    EXPECT_TRUE(script->hogScreens[1]->items.empty());
    EXPECT_TRUE(script->hogScreens[1]->searchSets.empty());
}

TEST(HOGItemTest, StartsClearAndSharesItsRecordsSteps) {
    HogItemRecord record;
    record.anims.push_back(std::make_unique<ItemAnimRecord>());
    {
        // The inner scope makes the item die before the record, so the check after it can show
        // that the step outlived the item.
        HOGItem item;
        EXPECT_FALSE(item.grouped || item.toFind || item.found || item.collected || item.excluded);
        EXPECT_FALSE(item.isBlocking || item.isCoin || item.isJewel || item.isBoardPiece);
        EXPECT_EQ(item.animIndex, 0);
        EXPECT_EQ(item.position, ts::Point(0, 0));
        EXPECT_TRUE(item.name.empty() && item.searchId.empty());
        // The item holds a plain pointer to a step owned by the record's unique_ptr. The record
        // must therefore outlive each item that shares its steps.
        item.anims.push_back(record.anims[0].get());
    }
    // The item's end leaves the step to its record.
    EXPECT_EQ(record.anims[0]->speed, 67);
}

}  // namespace
