// Feeds arbitrary bytes to the world map's layout reader: the input is
// written as "mapScript.xml" and the map screen (state 136) is built from it
// for a level with every location active, then the sunstone sequence, the
// first-visit intro and a drag and press run over what was built.  Nothing
// may crash, hang or read out of bounds.
#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <string>

#include "adventure/content/HogScreen.h"
#include "adventure/content/LevelItemsRecord.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/ResourceManager.h"
#include "shell/InputEvent.h"
#include "tests/adventure/fuzz/AdventureFuzzHost.h"

namespace {

const std::string& MapFuzzFolder() {
    static const std::string folder = [] {
        const std::string f = kxtest::MakeFuzzFolder("maplayoutfuzz");
        ::mkdir((f + "/xml").c_str(), 0700);
        ::mkdir((f + "/xml/scripts").c_str(), 0700);
        return f;
    }();
    return folder;
}

void MapFuzzPointer(MinGameScript& script, int kind, int x, int y) {
    InputEvent event;
    event.SetType(kind);
    event.SetPoint(8, ts::Point(x, y));
    script.HandleEvent(event);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kxtest::ReaderFuzzHost& host = kxtest::InstallReaderFuzzHost(MapFuzzFolder());
    kxtest::PutFuzzFile(MapFuzzFolder() + "/xml/scripts/mapScript.xml", data, size);

    // A new manager each run: the documents are cached by address.
    ResourceManager manager(&host.loader, &host.display, &host.fileSystem);
    gResourceManager = &manager;
    {
        MinGameScript script;
        std::vector<std::unique_ptr<HOGItem>> items;
        for (int id = 5001; id <= 5019; ++id) {
            script.levelItems.push_back(std::make_unique<LevelItemsRecord>());
            LevelItemsRecord& record = *script.levelItems.back();
            record.locationId = id;
            record.isScrollingLocked = id % 3 == 0 ? L"train" : id % 3 == 1 ? L"" : L"submarine";
            items.push_back(std::make_unique<HOGItem>());
            items.back()->toFind = true;
            record.items.push_back(items.back().get());
        }
        script.itemsLeft = 19;
        // A level far past the slot bar, the sunstone due, a location just
        // left and a reveal of an index the layout may not have.
        script.currentLevel = 33;
        script.sunstonePending = true;
        script.selectedMapLocation = 2;
        script.mapRevealPending = true;
        script.chosenScrollingLocation = 5;
        script.MakeStateCurrent(State::kMap);
        script.EnterMapState(State::kMap);
        for (int state = State::kSunstoneFlies; state <= State::kSunstoneSequenceEnd; ++state) {
            script.MakeStateCurrent(state);
            script.EnterMapState(state);
        }
        script.isNewGame = true;
        script.MakeStateCurrent(State::kMap);
        script.EnterMapState(State::kMap);
        for (int state = State::kIntroPause; state <= State::kIntroEnd; ++state) {
            script.MakeStateCurrent(state);
            script.EnterMapState(state);
        }
        script.MakeStateCurrent(State::kMap);
        script.mapMinX = -1562;
        script.mapMaxX = 180;
        script.mapMinY = -1452;
        script.mapMaxY = 160;
        for (int x = 170; x < 780; x += 61)
            for (int y = 150; y < 530; y += 47) {
                MapFuzzPointer(script, 6, x, y);
                MapFuzzPointer(script, 5, 780 - x, 530 - y);
                MapFuzzPointer(script, 7, x, y);
            }
        script.DeleteMapLocations();
    }
    gResourceManager = nullptr;
    return 0;
}
