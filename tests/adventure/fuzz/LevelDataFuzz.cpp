// Feeds arbitrary bytes to the game data readers: the first byte picks the
// file the rest stands as (modulo 3: the level list, a hidden-object screen
// or a scrolling screen; the other two hold an empty document), and all
// three are read into a fresh game-flow object; then the voice-line pool is
// filled and drawn from with the scrolling screen's music.  Each input is
// parsed once, by the reader it was meant for.  Nothing may crash, hang or
// read out of bounds.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "adventure/flow/MinGameScript.h"
#include "scene/ResourceManager.h"
#include "tests/adventure/fuzz/AdventureFuzzHost.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    kxtest::ReaderFuzzHost& host = kxtest::InstallReaderFuzzHost();
    static const char* const kFiles[][2] = {{"levels.xml", "<levels/>"},
                                            {"HOG_Screens/phuket.xml", "<hogScreen/>"},
                                            {"SS_Screens/boat_1.xml", "<ssScreen/>"}};
    const size_t chosen = data[0] % 3;
    for (size_t i = 0; i < 3; ++i) {
        const std::wstring path = L"xml/scripts/" + ts::ToWide(kFiles[i][0]);
        if (i == chosen) {
            host.fileSystem.PutData(path, data + 1, size - 1);
        } else {
            const std::string empty = kFiles[i][1];
            host.fileSystem.PutData(path, reinterpret_cast<const uint8_t*>(empty.data()), empty.size());
        }
    }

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
