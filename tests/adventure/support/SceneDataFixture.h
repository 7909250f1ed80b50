// Level data built in memory for the scene build and saved-game tests: a
// level list, hidden-object screen records and scrolling screen records,
// with helpers that add objects, search sets and layers.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "adventure/flow/MinGameScript.h"
#include "shell/Log.h"
#include "shell/Random.h"
#include "tests/adventure/support/AdventureFixture.h"

namespace adventuretest {

// Location ids of the screens the tests build.
constexpr int kPhuket = 5006;
constexpr int kJunk = 5010;
constexpr int kVladivostok = 5013;

struct EntrySpec {
    std::wstring id;
    int perma = 0;
    std::vector<std::wstring> alternatives = {};
};

class SceneDataTest : public AdventureTest {
protected:
    void SetUp() override {
        AdventureTest::SetUp();
        ts::SeedRandom(1234);
        script->currentLevel = 1;
    }

    // A level of the named locations (set numbers given), appended to levels.
    LevelEntry& AddLevel(const std::vector<std::pair<std::wstring, int>>& locations, int time = 120) {
        script->levels.push_back(std::make_unique<LevelEntry>());
        LevelEntry& level = *script->levels.back();
        level.number = static_cast<int>(script->levels.size());
        level.time = time;
        for (const auto& [name, set] : locations) {
            LevelRecord record;
            record.name = name;
            record.set = set;
            level.locations.push_back(record);
        }
        return level;
    }
    HogScreenRecord& AddScreen(int locationId) {
        script->hogScreens.push_back(std::make_unique<HogScreenRecord>());
        HogScreenRecord& screen = *script->hogScreens.back();
        screen.locationId = locationId;
        screen.music = L"Music_" + std::to_wstring(locationId);
        return screen;
    }
    // An object whose image is `image`, of the given type ("" for plain).
    HogItemRecord& AddObject(HogScreenRecord& screen, const std::wstring& image, const std::wstring& type = L"",
                             const std::wstring& name = L"") {
        screen.items.push_back(std::make_unique<HogItemRecord>());
        HogItemRecord& item = *screen.items.back();
        item.id = 1000 + static_cast<int>(screen.items.size()) - 1;
        item.image = image;
        item.name = name.empty() ? image : name;
        item.type = type;
        item.isCoin = type == L"coin";
        item.isJewel = type == L"jewel";
        item.position = ts::Point(10 * item.id, 5);
        return item;
    }
    SearchSetRecord& AddSet(HogScreenRecord& screen, int numToFind, int jewels, int coins,
                            const std::vector<EntrySpec>& entries) {
        screen.searchSets.push_back(std::make_unique<SearchSetRecord>());
        SearchSetRecord& set = *screen.searchSets.back();
        set.numToFind = numToFind;
        set.numToFindJewels = jewels;
        set.numToFindCoins = coins;
        for (const EntrySpec& entry : entries) {
            set.searches.push_back(std::make_unique<SearchEntryRecord>());
            set.searches.back()->id = entry.id;
            set.searches.back()->perma = entry.perma;
            set.searches.back()->alternatives = entry.alternatives;
        }
        return set;
    }

    // The built item of that image in record `index`; null when none.
    HOGItem* Built(const std::wstring& image, size_t index = 0) {
        if (index >= script->levelItems.size()) return nullptr;
        for (HOGItem* item : script->levelItems[index]->items)
            if (item->image == image) return item;
        return nullptr;
    }
    int CountToFind(size_t index = 0) {
        int n = 0;
        for (HOGItem* item : script->levelItems.at(index)->items) n += item->toFind ? 1 : 0;
        return n;
    }
    // Marks the log; LoggedSinceMark looks only at the lines after it.
    void MarkLog() {
        mark_ = L"-- mark " + std::to_wstring(++marks_) + L" --";
        ts::WriteLog(mark_ + L"\n");
    }
    int LoggedSinceMark(const std::wstring& text) const {
        const std::vector<std::wstring> lines = ts::GetLogHistory();
        int count = 0;
        for (size_t i = lines.size(); i-- > 0;) {
            if (lines[i].find(mark_) != std::wstring::npos) break;
            if (lines[i].find(text) != std::wstring::npos) ++count;
        }
        return count;
    }

    // A game folder of two levels of one place ("phuket", whose search is
    // its cup) and a user folder with "Saved Games": what the restarts of a
    // saved game read.
    void WriteTwoLevelsOfOnePlace() {
        std::filesystem::create_directories(dataFolder() / "user/Saved Games");
        WriteScript("xml/scripts/levels.xml",
                    "<?xml version='1.0'?><data><levels>"
                    "<level number='1' time='300'><location name='phuket' set='1'/></level>"
                    "<level number='2' time='300'><location name='phuket' set='1'/></level>"
                    "</levels></data>");
        WriteScript("xml/scripts/HOG_Screens/phuket.xml",
                    "<hogResources><hogitems><hogitem name='item_cup' image='item_cup'/></hogitems>"
                    "<search_sets><search_1_searches numToFind='1'><search id='item_cup'/></search_1_searches>"
                    "</search_sets></hogResources>");
        DefineImage("gui_dark_numbers", 55, 4, 4);
    }
    // One int key of a saved game's file.
    static std::string IntKeyXml(const std::string& key, int value) {
        return "<" + key + " data=\"" + std::to_string(value) + "\" />";
    }

private:
    std::wstring mark_ = L"-- no mark --";
    int marks_ = 0;
};

}  // namespace adventuretest
