// Feeds arbitrary bytes to the game's saved-game and high-score readers: the
// first byte picks what the rest stands as (odd: the player's
// "Saved Games\Ann.xml", even: "Saved Games\highScores.xml"; the other file
// is missing), so each input is read only by the reader it was meant for;
// the saved game is loaded over a small level
// (which rebuilds its scene and inventory) and the table is loaded and
// updated.  Counts in the file must never drive a loop past its elements.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "adventure/flow/MinGameScript.h"
#include "shell/TextUtils.h"
#include "tests/adventure/fuzz/AdventureFuzzHost.h"

namespace {

// Two levels of two locations, each screen with a few objects.
void MakeGameSaveLevels(MinGameScript& script) {
    const wchar_t* names[] = {L"phuket", L"chineseJunk", L"vladivostok", L"himejiCastle"};
    for (int l = 0; l < 2; ++l) {
        script.levels.push_back(std::make_unique<LevelEntry>());
        for (int i = 0; i < 2; ++i) {
            LevelRecord location;
            location.name = names[2 * l + i];
            location.set = 1;
            location.advItem = L"adv_" + std::to_wstring(2 * l + i);
            location.advTargetId = 2 * l + i;
            script.levels.back()->locations.push_back(location);
            script.adventureItems.push_back(std::make_unique<AdvItemRecord>());
            script.adventureItems.back()->id = 2 * l + i;
            script.adventureItems.back()->item = location.advItem;
        }
    }
    for (int id : {5006, 5010, 5013, 5015}) {
        script.hogScreens.push_back(std::make_unique<HogScreenRecord>());
        HogScreenRecord& screen = *script.hogScreens.back();
        screen.locationId = id;
        for (const wchar_t* image : {L"item_a", L"item_b", L"jewel_a", L"coin_a", L"adv_0", L"adv_2"}) {
            screen.items.push_back(std::make_unique<HogItemRecord>());
            screen.items.back()->image = screen.items.back()->name = image;
            screen.items.back()->type = image[0] == L'a' ? L"adv_item" : L"object";
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > (1u << 20)) return 0;
    kxtest::MemoryFileSystem& files = kxtest::InstallMemoryFileSystem();
    files.ClearUser();
    files.PutUser((data[0] & 1) ? L"Saved Games\\Ann.xml" : L"Saved Games\\highScores.xml", data + 1, size - 1);

    auto script = std::make_unique<MinGameScript>();
    script->playerName = L"Ann";
    if (data[0] & 1) {
        MakeGameSaveLevels(*script);
        script->currentLevel = 1;
        script->LoadGame();
        for (const auto& record : script->levelItems)
            if (record->items.size() > 6) std::abort();  // a load never adds objects
    } else {
        HighScoreTable table = script->LoadHighScores();
        if (table.size() > highscores::kMaxEntries) std::abort();
        script->UpdateHighScore({L"Ann", 5000, 2});
        if (script->LoadHighScores().size() != table.size()) std::abort();  // an update keeps the size
    }
    // What the input wrote goes with it: an input that frees all it made is
    // no suspected leak for the fuzzer to look into.
    files.ClearUser();
    return 0;
}
