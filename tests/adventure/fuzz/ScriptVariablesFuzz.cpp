// Feeds arbitrary bytes to the settings-script readers: the first byte picks
// the file the rest stands as (modulo 4: 0 "upgradeScript.xml", 1
// "scoreScript.xml", else "guiScript.xml", which holds seven of the nine
// blocks; the other two hold an empty document), so each input is parsed
// once, and all nine blocks are read into a fresh game-flow object, then the numbers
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
    if (size == 0) return 0;
    kxtest::ReaderFuzzHost& host = kxtest::InstallReaderFuzzHost();
    const size_t chosen = data[0] % 4 < 2 ? data[0] % 4 : 2;
    size_t i = 0;
    for (const char* name : {"upgradeScript.xml", "scoreScript.xml", "guiScript.xml"}) {
        const std::wstring path = L"xml/scripts/" + ts::ToWide(name);
        static const std::string kEmpty = "<script/>";
        if (i++ == chosen)
            host.fileSystem.PutData(path, data + 1, size - 1);
        else
            host.fileSystem.PutData(path, reinterpret_cast<const uint8_t*>(kEmpty.data()), kEmpty.size());
    }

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
