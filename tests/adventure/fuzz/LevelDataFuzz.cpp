// Feeds arbitrary bytes to the game data readers: the input is written as
// the level list, a hidden-object screen and a scrolling screen, and all
// three are read into a fresh game-flow object; then the voice-line pool is
// filled and drawn from with the scrolling screen's music.  Nothing may
// crash, hang or read out of bounds.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "adventure/flow/MinGameScript.h"
#include "scene/ResourceManager.h"
#include "tests/adventure/fuzz/AdventureFuzzHost.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kxtest::ReaderFuzzHost& host = kxtest::InstallReaderFuzzHost();
    for (const char* name : {"levels.xml", "HOG_Screens/phuket.xml", "SS_Screens/boat_1.xml"})
        host.fileSystem.PutData(L"xml/scripts/" + ts::ToWide(name), data, size);

    // A new manager each run: the documents are cached by address.
    ResourceManager manager(&host.loader, &host.display, &host.fileSystem);
    gResourceManager = &manager;
    {
        MinGameScript script;
        script.ReadLevelList();
        script.LoadHogScreen(L"xml/scripts/HOG_Screens/phuket.xml", 5006);
        script.LoadScrollingScreen(L"xml/scripts/SS_Screens/boat_1.xml", L"boat");
        auto record = std::make_unique<LevelItemsRecord>();
        record->locationId = 5006;
        record->scrollingMusic = script.scrollingScreens.back()->music;
        script.levelItems.push_back(std::move(record));
        script.locationId = 5006;
        script.minVariance = 0;
        script.maxVariance = 10;
        for (int i = 0; i < 3; ++i) script.ScheduleVoiceLine();
        (void)script.IsSceneInPlay();
    }
    gResourceManager = nullptr;
    return 0;
}
