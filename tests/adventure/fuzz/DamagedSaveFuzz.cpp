// Writes arbitrary bytes over a player's sound "Saved Games\Profiles.xml"
// and "Saved Games\Ann.xml" (each with its backup beside it), starts the
// profile and saved-game readers, saves again and reads afresh: unless the
// bytes are themselves a sound file, every player and the level the backups
// held survive.  The high-score table is not among the damaged files: it is
// left out of the sound files, so each save starts it afresh rather than
// reading it again (its reader has targets of its own).
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "adventure/SaveChecks.h"
#include "adventure/flow/MinGameScript.h"
#include "tests/adventure/fuzz/AdventureFuzzHost.h"

namespace {

std::unique_ptr<MinGameScript> NewDamageScript() {
    auto s = std::make_unique<MinGameScript>();
    for (const wchar_t* name : {L"phuket", L"vladivostok"}) {
        s->levels.push_back(std::make_unique<LevelEntry>());
        LevelRecord location;
        location.name = name;
        location.set = 1;
        s->levels.back()->locations.push_back(location);
    }
    s->playerName = L"Ann";
    return s;
}

void WriteSoundFiles() {
    for (int round = 0; round < 2; ++round) {
        auto s = NewDamageScript();
        for (const wchar_t* name : {L"Ann", L"Bo", L"Cy"}) {
            s->profiles.push_back(std::make_unique<PlayerProfile>());
            s->profiles.back()->name = name;
        }
        s->SaveProfiles();
        s->currentLevel = 2;
        s->totalScore = 4200;
        s->SaveGame();
    }
    kxtest::MemoryFileSystem& files = kxtest::InstallMemoryFileSystem();
    files.RemoveFile(L"Saved Games\\highScores.xml");
    files.RemoveFile(L"Saved Games\\highScores.xml.bak");
}

// Whether the bytes are themselves a sound list of players and a sound
// save, from one parse of them.
struct SoundAs {
    bool profiles = false;
    bool save = false;
};

SoundAs Sound(const uint8_t* data, size_t size) {
    TiXmlDocument doc;
    TiXmlNode* root = SaveDocument::Parse(ts::ByteVector(data, data + size), doc);
    if (!root) return {};
    const SaveKeys keys(root);
    return {savecheck::SoundProfiles(root, keys), savecheck::SoundGameSave(root, keys, 2)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 16)) return 0;
    kxtest::MemoryFileSystem& files = kxtest::InstallMemoryFileSystem();
    // The sound files and their backups are written once; each input starts
    // from them, and puts them back at its end: what an input writes is
    // freed by the same input, so libFuzzer finds as many frees as
    // allocations and does not run its leak check again after it.
    static const kxtest::MemoryFileSystem::UserState soundFiles = [&] {
        WriteSoundFiles();
        return files.SaveUser();
    }();
    files.PutUser(L"Saved Games\\Profiles.xml", data, size);
    files.PutUser(L"Saved Games\\Ann.xml", data, size);

    {
        auto s = NewDamageScript();
        s->LoadProfiles();
        s->LoadGame();
        s->SaveProfiles();
        s->SaveGame();
    }
    auto after = NewDamageScript();
    after->LoadProfiles();
    const SoundAs sound = Sound(data, size);
    if (!sound.profiles) {
        if (after->profiles.size() != 3 || after->profiles[0]->name != L"Ann" || after->profiles[2]->name != L"Cy")
            std::abort();
    }
    if (!sound.save) {
        if (!after->LoadGame() || after->currentLevel != 2 || after->totalScore != 4200) std::abort();
    }
    after.reset();
    files.RestoreUser(soundFiles);
    return 0;
}
