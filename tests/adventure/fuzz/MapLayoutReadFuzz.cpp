// Feeds arbitrary bytes to the world map's layout reader alone: the input
// stands as "mapScript.xml" and the map's pictures, locations and arrows are
// read from it into one game-flow object kept for the whole run (its map
// parts are deleted after each input).  The map screen built from the layout,
// with its sequences and input, has a slower target of its own
// (MapLayoutFuzz).  Nothing may crash, hang or read out of bounds.
#include <cstdint>
#include <memory>

#include "adventure/content/LevelItemsRecord.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/ResourceManager.h"
#include "tests/adventure/fuzz/AdventureFuzzHost.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kxtest::ReaderFuzzHost& host = kxtest::InstallReaderFuzzHost();
    static MinGameScript* script = [] {
        auto* s = new MinGameScript;
        for (int id = 5001; id <= 5019; ++id) {
            s->levelItems.push_back(std::make_unique<LevelItemsRecord>());
            s->levelItems.back()->locationId = id;
        }
        s->currentLevel = 33;
        return s;
    }();
    host.fileSystem.PutData(L"xml/scripts/mapScript.xml", data, size);

    // A new manager each run: the documents are cached by address.
    ResourceManager manager(&host.loader, &host.display, &host.fileSystem);
    gResourceManager = &manager;
    script->BuildMapLayout();
    script->DeleteMapLocations();
    script->mapActor.reset();
    gResourceManager = nullptr;
    return 0;
}
