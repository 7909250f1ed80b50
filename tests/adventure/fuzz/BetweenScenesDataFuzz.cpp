// Feeds arbitrary bytes to the readers of the screens between scenes: the
// input is written as "journalScript.xml" and "upgradeScript.xml"; the
// journal's entries are read and the book is turned through every level,
// and the shop's price lists are read and every upgrade bought until its
// top.  Nothing may crash, hang or read out of bounds.  The documents'
// reading alone, many times faster, is BetweenScenesReadFuzz.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "adventure/flow/MinGameScript.h"
#include "scene/ResourceManager.h"
#include "scene/RootItem.h"
#include "tests/adventure/fuzz/AdventureFuzzHost.h"

namespace {

// Bounded: a book of many pages turns at most this many times each way.
constexpr int kMaxTurns = 64;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kxtest::ReaderFuzzHost& host = kxtest::InstallReaderFuzzHost();
    for (const char* name : {"journalScript.xml", "upgradeScript.xml"})
        host.fileSystem.PutData(L"xml/scripts/" + ts::ToWide(name), data, size);

    // A new manager each run: the documents are cached by address.
    ResourceManager manager(&host.loader, &host.display, &host.fileSystem);
    gResourceManager = &manager;
    {
        MinGameScript script;
        script.LoadJournalScreen();
        script.LoadJournalData();
        for (int level : {0, 1, 9, 10, 19, 99, 100}) {
            script.currentLevel = level;
            for (int i = -1; i <= int(script.journalEntries.size()); ++i) (void)script.JournalEntryLevel(i);
            script.journalPage = 1;
            const int last = script.FirstUnreachedJournalEntry();
            for (int n = 0; n < kMaxTurns && script.journalPage < last; ++n) {
                script.TurnJournalPageForward();
                script.FinishJournalPageTurn();
            }
            for (int n = 0; n < kMaxTurns && script.journalPage > 1; ++n) {
                script.TurnJournalPageBack();
                script.FinishJournalPageTurn();
            }
        }

        script.hintsLevel = 2;
        script.jewels = 1000000;
        script.BuildUpgradeShop();
        script.UpdatePurchaseButtons();
        // Every level of each upgrade, then one click more at its top.
        for (int k = 0; k < MinGameScript::kUpgradeCount; ++k)
            for (int n = 0; n <= script.upgrades[size_t(k)].maxLevel && n <= 101; ++n) script.BuyUpgrade(k);
        script.BuildUpgradeShop();
        script.DetachUpgradeItems();
    }
    gResourceManager = nullptr;
    return 0;
}
