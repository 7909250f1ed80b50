// Writes arbitrary bytes over a player's sound "Saved Games\Profiles.xml"
// and "Saved Games\Ann.xml" (each with its backup beside it), starts the
// profile and saved-game readers, saves again and reads afresh: unless the
// bytes are themselves a sound file, every player and the level the backups
// held survive.  The high-score table is not among the damaged files: it is
// left out of the sound files, so each save starts it afresh rather than
// reading it again (its reader has targets of its own).
//
// A fresh start reads the sound files once, before the first input, and
// finds every player and the level there.  After an input's save, a file
// whose bytes and whose backup's bytes are again exactly the sound file's,
// with no save held unwritten, reads as that start read it: the fresh
// reader runs only for a file that differs (most inputs leave both files as
// they were, and reading both afresh took a third of each input's time).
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

constexpr const wchar_t* kProfilesPath = L"Saved Games\\Profiles.xml";
constexpr const wchar_t* kSavePath = L"Saved Games\\Ann.xml";

// What a fresh start reads of the files as they stand: every player, when
// players is set, and the level, when level is set.
void ExpectPlayersAndLevel(bool players, bool level) {
    auto after = NewDamageScript();
    after->LoadProfiles();
    if (players) {
        if (after->profiles.size() != 3 || after->profiles[0]->name != L"Ann" || after->profiles[2]->name != L"Cy")
            std::abort();
    }
    if (level) {
        if (!after->LoadGame() || after->currentLevel != 2 || after->totalScore != 4200) std::abort();
    }
}

ts::ByteVector UserBytes(const kxtest::MemoryFileSystem& files, const std::wstring& path) {
    const ts::ByteVector* bytes = files.UserFile(path);
    return bytes ? *bytes : ts::ByteVector();
}

bool Holds(const kxtest::MemoryFileSystem& files, const std::wstring& path, const ts::ByteVector& bytes) {
    const ts::ByteVector* there = files.UserFile(path);
    return there && *there == bytes;
}

// Whether the file at path and its backup hold exactly the sound bytes, and
// no unwritten save stands in for either.
bool AsSound(kxtest::MemoryFileSystem& files, const std::wstring& path, const ts::ByteVector& sound) {
    return !SaveFiles::HasHeldSaves(files) && Holds(files, path, sound) &&
           Holds(files, path + ts::kBackupSuffix, sound);
}

// The sound files as the fixture wrote them, checked once by a fresh start.
struct SoundFiles {
    kxtest::MemoryFileSystem::UserState state;
    ts::ByteVector profiles;
    ts::ByteVector save;
};

SoundFiles MakeSoundFiles(kxtest::MemoryFileSystem& files) {
    WriteSoundFiles();
    ExpectPlayersAndLevel(true, true);
    SoundFiles sound{files.SaveUser(), UserBytes(files, kProfilesPath), UserBytes(files, kSavePath)};
    if (sound.profiles.empty() || sound.save.empty() || !AsSound(files, kProfilesPath, sound.profiles) ||
        !AsSound(files, kSavePath, sound.save))
        std::abort();
    return sound;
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
    static const SoundFiles sound = MakeSoundFiles(files);
    files.PutUser(kProfilesPath, data, size);
    files.PutUser(kSavePath, data, size);

    {
        auto s = NewDamageScript();
        s->LoadProfiles();
        s->LoadGame();
        s->SaveProfiles();
        s->SaveGame();
    }
    const SoundAs given = Sound(data, size);
    const bool players = !given.profiles && !AsSound(files, kProfilesPath, sound.profiles);
    const bool level = !given.save && !AsSound(files, kSavePath, sound.save);
    if (players || level) ExpectPlayersAndLevel(players, level);
    files.RestoreUser(sound.state);
    return 0;
}
