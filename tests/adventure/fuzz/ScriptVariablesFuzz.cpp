// Feeds arbitrary bytes to the settings-script readers: the input is
// written as "guiScript.xml", "upgradeScript.xml" and "scoreScript.xml" and
// all nine blocks are read into a fresh game-flow object, then the numbers
// are formatted with whatever separator was read and the promotion window
// is asked.  Nothing may crash, hang or read out of bounds.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "adventure/flow/MinGameScript.h"
#include "scene/ResourceManager.h"
#include "scene/RootItem.h"
#include "tests/adventure/fuzz/AdventureFuzzHost.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kxtest::ReaderFuzzHost& host = kxtest::InstallReaderFuzzHost();
    for (const char* name : {"guiScript.xml", "upgradeScript.xml", "scoreScript.xml"})
        host.fileSystem.PutData(L"xml/scripts/" + ts::ToWide(name), data, size);

    // A new manager each run: the documents are cached by address.
    ResourceManager manager(&host.loader, &host.display, &host.fileSystem);
    gResourceManager = &manager;
    {
        MinGameScript script;
        script.LoadUpgradeText();
        script.LoadMiscText();
        script.LoadCheats();
        script.LoadMapScrollVariables();
        script.LoadStringVariables();
        script.LoadSSSoundVariables();
        script.LoadAdventureItemVariables();
        script.LoadMarketingVariables();
        script.LoadScoreSpeed();
        for (int n : {-2147483647 - 1, -1, 0, 999, 1000, 999999, 1000000, 2147483647})
            (void)script.FormatNumber(n);
        (void)script.IsMarketingActive();
        script.UpdateJournalCounters();
    }
    gResourceManager = nullptr;
    return 0;
}
