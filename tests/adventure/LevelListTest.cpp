// The level list reader: levels and locations with their defaults, the
// adventure items, the five tip sets and the timer tip, repeated elements.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "scene/ResourceManager.h"
#include "shell/Log.h"
#include "shell/TextUtils.h"

#include "tests/adventure/support/AdventureFixture.h"

namespace {

using adventuretest::AdventureTest;

// Runs the level list reader on small XML files and checks the records it leaves in the script.
// The table cases each write one file, call ReadLevelList and hand the script to the case's own
// check. The clock cases also search the log for refusal lines, and the damage cases ask the
// resource manager what it noted. Each test writes its file before the read, since the reader
// takes everything from xml/scripts/levels.xml.
struct LevelListCase {
    // Becomes the test's name in the suite, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    // Holds only what goes inside the data root; the test adds the XML header and the root itself.
    std::string body;
    // Must return void, because a failing ASSERT_ macro leaves the enclosing function with a plain
    // return. Such a failure ends the check only, not the function that called it.
    std::function<void(const MinGameScript&)> check;
};

// The parameter interface is mixed in separately because AdventureTest already supplies the test
// base class.
class LevelList : public AdventureTest, public ::testing::WithParamInterface<LevelListCase> {};

const LevelListCase kLevelListCases[] = {
    {"LevelWithoutLocationsAndDefaults",
     "<levels><level/><other/><level number='2' time='300' scrollingTime='90' boardUnlockAnimPos='7,8'>"
     "<location/></level></levels>",
     [](const MinGameScript& s) {
         // Three children but two levels: the unknown element between them is passed over.
         ASSERT_EQ(s.levels.size(), 2u);
         const LevelEntry& first = *s.levels[0];
         // Absent numbers read as -1, which lets later code tell "not given" from a real value.
         // The unlock position has a usable default instead.
         EXPECT_EQ(first.number, -1);
         EXPECT_EQ(first.time, -1);
         EXPECT_EQ(first.scrollingTime, -1);
         EXPECT_EQ(first.boardUnlockAnimPos, ts::Point(200, 150));
         EXPECT_TRUE(first.locations.empty());
         const LevelEntry& second = *s.levels[1];
         EXPECT_EQ(second.number, 2);
         EXPECT_EQ(second.time, 300);
         EXPECT_EQ(second.scrollingTime, 90);
         EXPECT_EQ(second.boardUnlockAnimPos, ts::Point(7, 8));
         ASSERT_EQ(second.locations.size(), 1u);
         const LevelRecord& l = second.locations[0];
         // A location element with no attributes still makes a record, under a placeholder name.
         // Its target id defaults to -666, unlike the set number, which defaults to -1.
         EXPECT_EQ(l.name, L"no_location");
         EXPECT_EQ(l.set, -1);
         EXPECT_EQ(l.isScrollingSet, 0);
         EXPECT_EQ(l.advTargetId, -666);
         EXPECT_EQ(l.advTargetPos, ts::Point(50, 50));
         EXPECT_EQ(l.shardPos, ts::Point(0, 0));
         EXPECT_TRUE(l.isScrollingLocked.empty() && l.isObscured.empty() && l.advItem.empty());
         // A location that names no adventure item adds nothing to the script's item list.
         EXPECT_TRUE(s.adventureItems.empty());
     }},
    {"LocationAttributesAndAdventureItem",
     "<levels><level><location name='phuket' set='2' isScrollingLocked='boat' isScrollingSet='1' isObscured='yes' "
     "adv_item='key' adv_item_gui='key_gui' adv_item_cursor='key_cur' adv_target='door' adv_target_pos='300,200' "
     "adv_shard_pos='10,11' adv_item_id='4' adv_target_id='9' adv_target_sound='Door_Open'/>"
     "<location name='tajMahalGardens' adv_item='' adv_item_id='5' set='x'/></level></levels>",
     [](const MinGameScript& s) {
         ASSERT_EQ(s.levels.size(), 1u);
         ASSERT_EQ(s.levels[0]->locations.size(), 2u);
         const LevelRecord& l = s.levels[0]->locations[0];
         EXPECT_EQ(l.name, L"phuket");
         EXPECT_EQ(l.set, 2);
         EXPECT_EQ(l.isScrollingLocked, L"boat");
         EXPECT_EQ(l.isScrollingSet, 1);
         EXPECT_EQ(l.isObscured, L"yes");
         EXPECT_EQ(l.advItem, L"key");
         EXPECT_EQ(l.advItemGui, L"key_gui");
         EXPECT_EQ(l.advItemCursor, L"key_cur");
         EXPECT_EQ(l.advTarget, L"door");
         EXPECT_EQ(l.advTargetPos, ts::Point(300, 200));
         EXPECT_EQ(l.shardPos, ts::Point(10, 11));
         // The location keeps adv_target_id, here 9, while adv_item_id, here 4, ends up in the
         // separate adventure item record checked below.
         EXPECT_EQ(l.advTargetId, 9);
         EXPECT_EQ(l.advTargetSound, L"Door_Open");
         // No number reads as 0.
         EXPECT_EQ(s.levels[0]->locations[1].set, 0);
         // Two locations are read but a single item results, built from the first one. It gathers
         // the cursor, interface image and target sound that the location's record holds as well.
         ASSERT_EQ(s.adventureItems.size(), 1u);
         const AdvItemRecord& a = *s.adventureItems[0];
         EXPECT_EQ(a.id, 4);
         EXPECT_EQ(a.cursorImage, L"key_cur");
         EXPECT_EQ(a.guiImage, L"key_gui");
         EXPECT_EQ(a.item, L"key");
         EXPECT_EQ(a.targetSound, L"Door_Open");
     }},
    {"AdventureItemIdDefault",
     "<levels><level><location adv_item='cup'/></level></levels><levels><level/></levels>",
     [](const MinGameScript& s) {
         ASSERT_EQ(s.adventureItems.size(), 1u);
         EXPECT_EQ(s.adventureItems[0]->id, -666);
         // Two levels elements add up: the second appends its level to the list and does not
         // replace the first.
         EXPECT_EQ(s.levels.size(), 2u);
     }},
    {"TipsBySpawnIn",
     "<tooltips><tooltip text='a' arrow_pos='top_left' position='5,6' attached='coin' spawn_delay='300' "
     "tooltip_set='2' spawn_in='search'/><tooltip spawn_in='map'/><tooltip spawn_in='upgrade'/>"
     "<tooltip spawn_in='gui'/><tooltip spawn_in='gui' text='g2'/><tooltip spawn_in='adv'/>"
     "<tooltip spawn_in='Search'/><tooltip spawn_in='timer' text='t1'/><tooltip spawn_in='timer' text='t2'/>"
     "</tooltips>",
     [](const MinGameScript& s) {
         ASSERT_TRUE(s.hogTips && s.mapTips && s.upgradeTips && s.guiTips && s.advTips && s.timerTip);
         // Nine tips are given, and the value of spawn_in picks the set. The match is case
         // sensitive: the tip marked Search lands in no set, so this one holds only the tip marked
         // search.
         ASSERT_EQ(s.hogTips->tips.size(), 1u);
         const ToolTipRecord& t = s.hogTips->tips[0];
         EXPECT_EQ(t.text, L"a");
         EXPECT_EQ(t.arrowPos, L"top_left");
         EXPECT_EQ(t.position, ts::Point(5, 6));
         EXPECT_EQ(t.attached, L"coin");
         EXPECT_EQ(t.spawnDelay, 300);
         EXPECT_EQ(t.tooltipSet, 2);
         // A tip with a spawn_delay is marked delayed and its countdown starts at the full delay,
         // 300. A tip without one, such as the first interface tip below, is not delayed.
         EXPECT_TRUE(t.delayed);
         EXPECT_EQ(t.delayLeft, 300);
         EXPECT_FALSE(t.shown);
         EXPECT_EQ(s.mapTips->tips.size(), 1u);
         EXPECT_EQ(s.upgradeTips->tips.size(), 1u);
         ASSERT_EQ(s.guiTips->tips.size(), 2u);
         EXPECT_EQ(s.guiTips->tips[1].text, L"g2");
         EXPECT_EQ(s.guiTips->tips[0].tooltipSet, -1);
         EXPECT_FALSE(s.guiTips->tips[0].delayed);
         EXPECT_EQ(s.advTips->tips.size(), 1u);
         // There is room for one timer tip, so of t1 and t2 the later one stays.
         EXPECT_EQ(s.timerTip->text, L"t2");
     }},
    {"SecondTooltipsElementReplacesTheSets",
     "<tooltips><tooltip spawn_in='search' text='old'/><tooltip spawn_in='timer' text='t1'/></tooltips>"
     "<tooltips><tooltip spawn_in='map' text='new'/></tooltips>",
     [](const MinGameScript& s) {
         // Each tooltips element makes all the sets anew. The search set therefore exists but is
         // empty, although the first element had put a tip in it.
         ASSERT_TRUE(s.hogTips && s.mapTips);
         EXPECT_TRUE(s.hogTips->tips.empty());
         ASSERT_EQ(s.mapTips->tips.size(), 1u);
         EXPECT_EQ(s.mapTips->tips[0].text, L"new");
         // The timer tip is a single tip: a later tooltips element keeps it.
         ASSERT_TRUE(s.timerTip);
         EXPECT_EQ(s.timerTip->text, L"t1");
     }},
    {"NoTooltipsLeavesNoSets",
     "<levels/>",
     [](const MinGameScript& s) {
         // Without a tooltips element the sets are null, not empty, so code that uses them has to
         // allow for that.
         EXPECT_FALSE(s.hogTips);
         EXPECT_FALSE(s.timerTip);
         EXPECT_TRUE(s.levels.empty());
     }},
};

TEST_P(LevelList, Reads) {
    // The file has to be in place before the read, and the fixture provides the fresh script that
    // it fills.
    WriteScript("xml/scripts/levels.xml", "<?xml version='1.0'?><data>" + GetParam().body + "</data>");
    script->ReadLevelList();
    GetParam().check(*script);
}

INSTANTIATE_TEST_SUITE_P(Cases, LevelList, ::testing::ValuesIn(kLevelListCases),
                         [](const ::testing::TestParamInfo<LevelListCase>& info) {
                             return std::string(info.param.name);
                         });

// A clock that is no positive number of seconds would end the level's
// first scene at once: it is refused, named in the log, and a set clock is
// used; an absent one keeps its default.
struct LevelClockCase {
    // Spliced into the level tag as it stands, so the values use XML's single quotes.
    const char* attributes;
    // The values expected after the read: a refused clock becomes 600 or 120, an accepted one
    // keeps its number, and an absent one stays -1.
    int time, scrollingTime;
    std::vector<const wchar_t*> logged;  // the refusal lines' texts
};

class LevelClocks : public AdventureTest, public ::testing::WithParamInterface<LevelClockCase> {};

// Checks both the stored clocks and the log, so a silent correction fails as much as a wrong
// value.
TEST_P(LevelClocks, OutsideTheirRangeAreRefusedAndNamed) {
    const LevelClockCase& c = GetParam();
    WriteScript("xml/scripts/levels.xml",
                std::string("<?xml version='1.0'?><data><levels><level ") + c.attributes + "/></levels></data>");
    // The log history outlives a single case, so this marker is written just before the read to
    // show where the case's own lines begin.
    ts::WriteLog(L"--- levels read ---\n");
    script->ReadLevelList();
    ASSERT_EQ(script->levels.size(), 1u);
    EXPECT_EQ(script->levels[0]->time, c.time);
    EXPECT_EQ(script->levels[0]->scrollingTime, c.scrollingTime);
    std::vector<std::wstring> refusals;
    const std::vector<std::wstring> log = ts::GetLogHistory();
    // Walks from the newest line back to the marker, so refusals logged by earlier cases are not
    // counted.
    for (auto it = log.rbegin(); it != log.rend() && *it != L"--- levels read ---\n"; ++it)
        if (it->find(L"is refused") != std::wstring::npos) refusals.push_back(*it);
    // The count and the loop below work together: the loop finds each expected text in exactly one
    // line, and the equal count rules out refusals nobody expected.
    ASSERT_EQ(refusals.size(), c.logged.size());
    for (const wchar_t* text : c.logged) {
        int named = 0;
        for (const std::wstring& line : refusals) named += line.find(text) != std::wstring::npos;
        EXPECT_EQ(named, 1) << ts::ToNarrow(text);
    }
}

// The whole text must be a number: 12x is refused although it starts with digits. 99999999999 does
// not fit a 32-bit int and is refused too, while the valid 90 beside it is kept, so each clock is
// judged alone. The last case gives no clock at all and expects no log line.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelClocks,
    ::testing::Values(
        LevelClockCase{"time='-5' scrollingTime='abc'", 600, 120,
                       {L"xml/scripts/levels.xml: <level> time=\"-5\" is refused", L"scrollingTime=\"abc\" is refused"}},
        LevelClockCase{"time='0' scrollingTime='12x'", 600, 120,
                       {L"time=\"0\" is refused", L"scrollingTime=\"12x\" is refused"}},
        LevelClockCase{"time='99999999999' scrollingTime='90'", 600, 90, {L"time=\"99999999999\" is refused"}},
        LevelClockCase{"time='300' scrollingTime='90'", 300, 90, {}},
        LevelClockCase{"number='3'", -1, -1, {}}));

// The game cannot be played from a list without a level: such a list, as
// a missing one, is noted as damaged data (the game ends on it); a list
// with a level is not.
TEST_F(AdventureTest, ALevelListWithoutALevelIsDamagedData) {
    struct Case {
        const char* what;
        const char* file;  // null: no file
        const wchar_t* trouble;  // null: nothing noted
    };
    const Case cases[] = {
        {"no file", nullptr, L"it is missing or cannot be read"},
        {"no levels element", "<data><tooltips/></data>", L"it lists no levels"},
        {"an empty levels element", "<data><levels/></data>", L"it lists no levels"},
        {"levels without a level", "<data><levels><other/></levels></data>", L"it lists no levels"},
        {"one level", "<data><levels><level number='1'/></levels></data>", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ignored;
        // The error code overload reports failure without throwing, so it does no harm that there
        // is no file yet in the first case. Removing the file each time keeps one case's list from
        // reaching the next.
        std::filesystem::remove(dataFolder() / "xml/scripts/levels.xml", ignored);
        if (c.file) WriteScript("xml/scripts/levels.xml", c.file);
        // A fresh manager and game script per case: each reads the list anew.
        script.reset();
        // The old script is destroyed while its manager still exists, and the global pointer is
        // moved to the new manager before the new script is built. Changing this order would let a
        // script run against a manager that is already gone.
        manager = std::make_unique<ResourceManager>(&loader, &display, &fileSystem);
        gResourceManager = manager.get();
        script = std::make_unique<MinGameScript>();
        root->AddChild(script.get());
        script->ReadLevelList();
        ResourceManager::DataDamage damage;
        // A case without trouble expects false here and has no damage record to compare, hence the
        // early continue below.
        ASSERT_EQ(manager->TakeDamagedData(damage), c.trouble != nullptr);
        if (!c.trouble) continue;
        EXPECT_EQ(damage.file, L"xml/scripts/levels.xml");
        EXPECT_EQ(damage.trouble, c.trouble);
    }
}

// With no file the read returns normally, leaving the lists empty and the tip sets null.
TEST_F(AdventureTest, LevelListMissingFileLeavesEverythingEmpty) {
    script->ReadLevelList();
    EXPECT_TRUE(script->levels.empty());
    EXPECT_TRUE(script->adventureItems.empty());
    EXPECT_FALSE(script->hogTips);
}

}  // namespace
