// The world map tests' fixture: the adventure fixture with a map layout of
// three locations in the private data folder, small images for the map's
// animations, and level records built by hand (the fixture owns their
// items).  States are entered directly: the state is made current and its
// entry runs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "adventure/content/HogScreen.h"
#include "adventure/content/LevelItemsRecord.h"
#include "scene/Modifier.h"
#include "tests/adventure/support/AdventureFixture.h"

namespace adventuretest {

class MapTest : public AdventureTest {
protected:
    // Location 0 "tajMahalGardens" (5001), 1 "monkeyRuinsCity" (5002),
    // 2 "shangriLaValley" (5003).
    static constexpr int kTaj = 5001, kMonkey = 5002, kShangri = 5003;

    void SetUp() override {
        AdventureTest::SetUp();
        WriteScript("xml/scripts/mapScript.xml", LayoutXml());
        DefineImage("world_map", 1, 40, 40);
        DefineImage("spoke_button", 1, 20, 12);
        DefineImage("map_reveal", 8, 30, 30);
        DefineImage("hog_icon", 2, 16, 16);
        DefineImage("train_map_icon", 3, 18, 18);
        DefineImage("map_wrench", 1, 8, 8);
        DefineImage("map_arrow", 1, 10, 10);
        DefineImage("gear_loop", 4, 8, 8);
        script->mapReveal = std::make_unique<Actor>();
        script->mapReveal->SetAnimByName(L"map_reveal", -1, -1);
        script->mapReveal->SetVisible(false);
        // Something is left in the level, so the map is built.
        script->itemsLeft = 1;
        script->currentLevel = 1;
        script->mapFirstPassDone = true;
    }

    static std::string LayoutXml() {
        return "<mapScript><other/><mapLocationInfo>"
               "<map image='world_map' priority='5'/>"
               "<overlay image='world_map' priority='3000'/>"
               "<gears/>"
               "<light_1 image='world_map' position='10,10' priority='3001'/>"
               "<light_2 image='world_map' position='20,10' priority='3001'/>"
               "<light_3 image='world_map' position='30,10' priority='3001'/>"
               "<unknown image='world_map'/>" +
               Location("tajMahalGardens", "100,100", "50,50") + Location("monkeyRuinsCity", "500,400", "450,350") +
               Location("shangriLaValley", "900,700", "880,690") + "</mapLocationInfo></mapScript>";
    }
    static std::string Location(const char* name, const char* hog, const char* sss) {
        return std::string("<location locationName='") + name + "' HOGMapLocation='" + hog + "' SSSMapLocation='" +
               sss +
               "' HOGIconImage='hog_icon' SSSIconImage='train_map_icon' HOGSpokeLocation='10,12' priority='720'"
               " arrowImage='map_arrow' arrowPriority='730' shardLocation='4,4' cluesLeftLocation='400,20'"
               " HOGClickID='2040' SSSClickID='2041'/>";
    }

    // A record of the location with `clues` items still to find and
    // `found` found ones.
    LevelItemsRecord& AddRecord(int locationId, int clues, int found = 0) {
        script->levelItems.push_back(std::make_unique<LevelItemsRecord>());
        LevelItemsRecord& record = *script->levelItems.back();
        record.locationId = locationId;
        for (int i = 0; i < clues + found; ++i) {
            HOGItem& item = AddItem(record, L"item_" + std::to_wstring(i));
            item.toFind = true;
            item.found = i >= clues;
        }
        return record;
    }
    HOGItem& AddItem(LevelItemsRecord& record, const std::wstring& image) {
        items.push_back(std::make_unique<HOGItem>());
        items.back()->image = image;
        record.items.push_back(items.back().get());
        return *items.back();
    }

    // Makes the state current and runs its entry.
    void Enter(int state) {
        script->MakeStateCurrentWithoutEntry(state);
        script->EnterMapState(state);
    }
    int Requested() const { return script->IsChangePending() ? script->GetNextState() : -1; }
    int Delayed(int* delay = nullptr) const {
        if (delay) *delay = script->GetDelayDeadline() - gFakeNow;
        return script->GetDelayDeadline() > 0 ? script->GetDelayedState() : -1;
    }
    // The first modifier of type T on the item, or null.
    template <class T>
    static T* ModifierOf(const Item* item) {
        if (!item) return nullptr;
        for (Modifier* modifier : item->GetModifiers())
            if (auto* found = dynamic_cast<T*>(modifier)) return found;
        return nullptr;
    }

    std::vector<std::unique_ptr<HOGItem>> items;
};

}  // namespace adventuretest
