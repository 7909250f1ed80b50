// Feeds arbitrary bytes to the two documents of the screens between scenes,
// read as the game reads them and nothing built from them: the input is
// "journalScript.xml" and "upgradeScript.xml", the journal's entries are
// read and looked up for every level, and the shop's price lists and top
// levels are read.  One script is kept for every input (its entries are
// emptied before each read); the screens themselves are built by
// BetweenScenesDataFuzz, which is slower.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "adventure/flow/MinGameScript.h"
#include "scene/ResourceManager.h"
#include "tests/adventure/fuzz/AdventureFuzzHost.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kxtest::ReaderFuzzHost& host = kxtest::InstallReaderFuzzHost();
    for (const char* name : {"journalScript.xml", "upgradeScript.xml"})
        host.fileSystem.PutData(L"xml/scripts/" + ts::ToWide(name), data, size);
    static MinGameScript* script = new MinGameScript;

    // A new manager each run: the documents are cached by address.
    ResourceManager manager(&host.loader, &host.display, &host.fileSystem);
    gResourceManager = &manager;
    script->journalEntries.clear();
    script->LoadJournalData();
    for (int level : {0, 1, 9, 10, 19, 99, 100}) {
        script->currentLevel = level;
        for (int i = -1; i <= int(script->journalEntries.size()); ++i) (void)script->JournalEntryLevel(i);
        (void)script->FirstUnreachedJournalEntry();
    }
    std::array<std::vector<int>, MinGameScript::kUpgradeCount> lists;
    MinGameScript::ReadUpgradePriceLists(lists);
    (void)MinGameScript::UpgradeTopLevels();
    script->journalEntries.clear();
    gResourceManager = nullptr;
    return 0;
}
