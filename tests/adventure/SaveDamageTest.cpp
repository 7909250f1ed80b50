// Damaged player files: whatever happened to "Profiles.xml",
// "LatestUser.xml", "highScores.xml" or a player's saved game on disk (cut,
// random bytes, empty, a folder in its place, or a file that cannot be
// read), the readers take its sound backup in its place, keep the damaged
// file aside, tell the player once, and the next save loses nothing the
// backup held.  A players list with no good copy left is made again from the
// saves; a full disk tells the player once and deletes nothing.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "adventure/BoardPlayerFiles.h"
#include "adventure/SaveChecks.h"
#include "adventure/SaveFiles.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "shell/FileSystemWin32.h"
#include "shell/TextUtils.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

enum class Kind { kProfiles, kLatestUser, kHighScores, kSavedGame };
enum class Damage { kCutThird, kCutHalf, kCutEnd, kGarbage, kWrongRoot, kOutOfRange, kEmpty, kFolder, kUnreadable };

// The user folder with the faults a test chooses.  Tests run as root, so a
// file of mode 000 still reads: a file made unreadable here is one whose
// reads fail as a permission or disk error makes them fail, for as long as
// that very file (its inode) stands at its path.  Writes of chosen files
// fail as on a full disk (every write call answers ENOSPC), and moving
// files aside can be refused (a folder that cannot be written).
class FaultyFiles : public ts::FileSystemWin32 {
public:
    ~FaultyFiles() override { ClearUnreadable(); }
    // The file is held open while it is marked, so that its inode number is
    // never handed to a new file written after it is removed.
    void MakeUnreadable(const std::string& full) {
        struct stat st {};
        ASSERT_EQ(::stat(full.c_str(), &st), 0) << full;
        const int fd = ::open(full.c_str(), O_RDONLY);
        ASSERT_GE(fd, 0) << full;
        pinned.push_back(fd);
        unreadable.insert(st.st_ino);
    }
    void ClearUnreadable() {
        unreadable.clear();
        for (const int fd : pinned) ::close(fd);
        pinned.clear();
    }
    bool ReadUserFile(ts::ByteVector& out, const std::wstring& path, bool tryScrambled) override {
        struct stat st {};
        const std::string full = userFolder + "/" + ts::ToNarrow(path);
        std::string slashed = full;
        for (char& c : slashed)
            if (c == '\\') c = '/';
        if (::stat(slashed.c_str(), &st) == 0 && unreadable.count(st.st_ino)) {
            out.clear();
            errno = EIO;
            return false;
        }
        return FileSystemWin32::ReadUserFile(out, path, tryScrambled);
    }
    bool OpenForWrite(FileRef& file, const std::wstring& path, int flags, bool scramble) override {
        std::wstring leaf = path.substr(path.find_last_of(L"\\/") + 1);
        for (const std::wstring& refused : fullFor)
            if (refused == L"*" || leaf.rfind(refused, 0) == 0) {
                file.Reset();
                file.Hold(std::make_unique<FullDiskFile>());
                ++refusedWrites;
                return true;
            }
        return FileSystemWin32::OpenForWrite(file, path, flags, scramble);
    }
    bool MoveUserFile(const std::wstring& from, const std::wstring& to) override {
        return !moveRefused && FileSystemWin32::MoveUserFile(from, to);
    }

    std::string userFolder;
    std::set<ino_t> unreadable;
    std::vector<int> pinned;
    std::set<std::wstring> fullFor;  // leaf names' starts, or "*" for every file
    bool moveRefused = false;
    int refusedWrites = 0;

private:
    class FullDiskFile : public ts::FileImpl {
    public:
        bool Write(const void*, std::size_t) override {
            errno = ENOSPC;
            return false;
        }
        bool Close() override { return false; }
    };
};

const char* FileOf(Kind kind) {
    switch (kind) {
    case Kind::kProfiles: return "Profiles.xml";
    case Kind::kLatestUser: return "LatestUser.xml";
    case Kind::kHighScores: return "highScores.xml";
    default: return "Ann.xml";
    }
}

// The key whose value an out-of-range damage replaces, and the wild value.
std::pair<const char*, const char*> WildValueOf(Kind kind) {
    switch (kind) {
    case Kind::kProfiles: return {"_playerProfiles1__optionsMusicVolume", "500"};
    case Kind::kLatestUser: return {"_hintsLevel", "-3"};
    case Kind::kHighScores: return {"highScore0__level", "-1"};
    default: return {"_hintsLevel", "-3"};
    }
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

void Spoil(FaultyFiles& files, const std::string& path, Kind kind, Damage damage) {
    const std::string text = ReadText(path);
    switch (damage) {
    case Damage::kCutThird: WriteText(path, text.substr(0, text.size() / 3)); break;
    case Damage::kCutHalf: WriteText(path, text.substr(0, text.size() / 2)); break;
    case Damage::kCutEnd: WriteText(path, text.substr(0, text.size() - 3)); break;
    case Damage::kGarbage: WriteText(path, std::string("\x89PNG\r\n\x1a\n<<>>\xff\xfe garbage", 22)); break;
    case Damage::kWrongRoot: WriteText(path, std::regex_replace(text, std::regex("KXN2"), "Other")); break;
    case Damage::kOutOfRange: {
        const auto [key, value] = WildValueOf(kind);
        const std::string spoiled = std::regex_replace(
            text, std::regex(std::string("<") + key + " data=\"[^\"]*\""), std::string("<") + key + " data=\"" + value + "\"");
        ASSERT_NE(spoiled, text);
        WriteText(path, spoiled);
        break;
    }
    case Damage::kEmpty: WriteText(path, ""); break;
    case Damage::kFolder:
        fs::remove(path);
        fs::create_directories(path + "/inside");
        break;
    case Damage::kUnreadable: files.MakeUnreadable(path); break;
    }
}

class SaveDamageTest : public ::testing::TestWithParam<std::tuple<Kind, Damage>> {
protected:
    void SetUp() override {
        saves = dir / "user/Saved Games";
        fs::create_directories(saves);
        fs::create_directories(dir / "game");
        files.SetDataRoot(ts::ToWide(dir / "game"));
        files.SetUserRoot(ts::ToWide(dir / "user").c_str());
        files.userFolder = dir / "user";
        ts::SetActiveFileSystem(&files);
        script = NewScript();
    }
    void TearDown() override { ts::SetActiveFileSystem(nullptr); }

    // A script with two levels of one location each, the notes' texts set.
    std::unique_ptr<MinGameScript> NewScript() {
        auto s = std::make_unique<MinGameScript>();
        for (int l = 0; l < 2; ++l) {
            s->levels.push_back(std::make_unique<LevelEntry>());
            LevelRecord location;
            location.name = l == 0 ? L"phuket" : L"vladivostok";
            location.set = 1;
            s->levels.back()->locations.push_back(location);
        }
        for (int id : {5006, 5013}) {
            s->hogScreens.push_back(std::make_unique<HogScreenRecord>());
            s->hogScreens.back()->locationId = id;
            for (const wchar_t* image : {L"item_a", L"item_b"}) {
                s->hogScreens.back()->items.push_back(std::make_unique<HogItemRecord>());
                s->hogScreens.back()->items.back()->image = s->hogScreens.back()->items.back()->name = image;
                s->hogScreens.back()->items.back()->type = L"object";
            }
        }
        for (auto& file : s->damageNoticeTexts) {
            file[0][0] = L"restored ";
            file[1][0] = L"lost ";
        }
        s->profilesRebuiltText = L"rebuilt";
        s->saveFailedText = L"not saved";
        return s;
    }

    // Writes the sound state through the game's writer (twice, so the
    // backup holds it too).
    void WriteSound(Kind kind) {
        for (int round = 0; round < 2; ++round) {
            switch (kind) {
            case Kind::kProfiles:
                script->profiles.clear();
                for (const wchar_t* name : {L"Ann", L"Bo", L"Cy"}) {
                    script->profiles.push_back(std::make_unique<PlayerProfile>());
                    script->profiles.back()->name = name;
                }
                ASSERT_TRUE(script->SaveProfiles());
                break;
            case Kind::kLatestUser:
                script->playerName = L"Ann";
                script->hintsLevel = 2;
                script->musicVolume = 0.25;
                ASSERT_TRUE(script->SaveLatestUser());
                break;
            case Kind::kHighScores:
                script->UpdateHighScore({L"Ann", 500000, 2});
                break;
            case Kind::kSavedGame:
                script->playerName = L"Ann";
                script->currentLevel = 2;
                script->totalScore = 4200;
                script->hintsLevel = 1;
                script->BuildLocationScene(false);
                ASSERT_TRUE(script->SaveGame());
                break;
            }
        }
    }

    // Reads the file into a fresh script and tells whether the sound state
    // came back.
    bool ReadsSound(Kind kind) {
        script = NewScript();
        switch (kind) {
        case Kind::kProfiles: {
            script->LoadProfiles();
            if (script->profiles.size() != 3) return false;
            return script->profiles[0]->name == L"Ann" && script->profiles[2]->name == L"Cy";
        }
        case Kind::kLatestUser:
            script->LoadLatestUser();
            return script->playerName == L"Ann" && script->hintsLevel == 2 && script->musicVolume == 0.25;
        case Kind::kHighScores: {
            const HighScoreTable table = script->LoadHighScores();
            return !table.empty() && table[0].name == L"Ann" && table[0].score == 500000;
        }
        default:
            script->playerName = L"Ann";
            // The continue-game logic asks first: a save that cannot be
            // read is still there.
            return script->SavedGameExists() && script->LoadGame() && script->currentLevel == 2 && script->totalScore == 4200 &&
                   script->hintsLevel == 1;
        }
    }

    int DamagedCopies() const {
        int n = 0;
        for (const auto& e : fs::directory_iterator(saves))
            n += e.path().filename().string().find(".damaged-") != std::string::npos;
        return n;
    }

    kxtest::TempDir dir;
    std::string saves;
    FaultyFiles files;
    std::unique_ptr<MinGameScript> script;
};

TEST_P(SaveDamageTest, BackupTakesThePlaceOfTheDamagedFile) {
    const auto [kind, damage] = GetParam();
    WriteSound(kind);
    ASSERT_TRUE(fs::exists(saves + "/" + FileOf(kind) + ".bak"));
    Spoil(files, saves + "/" + FileOf(kind), kind, damage);

    EXPECT_TRUE(ReadsSound(kind));
    EXPECT_EQ(script->pendingNotice.rfind(L"restored", 0), 0u) << ts::ToNarrow(script->pendingNotice);
    EXPECT_EQ(DamagedCopies(), 1);

    // Told once: the next read finds the file sound again.
    EXPECT_TRUE(ReadsSound(kind));
    EXPECT_TRUE(script->pendingNotice.empty());
    EXPECT_EQ(DamagedCopies(), 1);

    // And a save keeps everything the backup held.
    WriteSound(kind);
    EXPECT_TRUE(ReadsSound(kind));
}

TEST_P(SaveDamageTest, NoSoundBackupLosesTheFileButNeverPlaysIt) {
    const auto [kind, damage] = GetParam();
    WriteSound(kind);
    Spoil(files, saves + "/" + FileOf(kind), kind, damage);
    fs::remove(saves + "/" + FileOf(kind) + ".bak");
    WriteText(saves + "/" + FileOf(kind) + ".bak", "<KXN2><cut");

    EXPECT_FALSE(ReadsSound(kind));
    EXPECT_EQ(script->pendingNotice.rfind(L"lost", 0), 0u) << ts::ToNarrow(script->pendingNotice);
    EXPECT_EQ(DamagedCopies(), 1);
    if (kind == Kind::kSavedGame) {
        // Nothing of the damaged save was played: the level is untouched.
        EXPECT_EQ(script->currentLevel, NewScript()->currentLevel);
        EXPECT_EQ(script->hintsLevel, 0);
    }
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<Kind, Damage>>& info) {
    const char* kinds[] = {"Profiles", "LatestUser", "HighScores", "SavedGame"};
    const char* damages[] = {"CutThird",   "CutHalf", "CutEnd", "Garbage",   "WrongRoot",
                             "OutOfRange", "Empty",   "Folder", "Unreadable"};
    return std::string(kinds[int(std::get<0>(info.param))]) + damages[int(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(
    EveryFileKind, SaveDamageTest,
    ::testing::Combine(::testing::Values(Kind::kProfiles, Kind::kLatestUser, Kind::kHighScores, Kind::kSavedGame),
                       ::testing::Values(Damage::kCutThird, Damage::kCutHalf, Damage::kCutEnd, Damage::kGarbage,
                                         Damage::kWrongRoot, Damage::kOutOfRange, Damage::kEmpty, Damage::kFolder,
                                         Damage::kUnreadable)),
    CaseName);

// The players list with no good copy left is made again from the players'
// saved games (and the current player), and written at once with its backup.
TEST_F(SaveDamageTest, APlayersListWithNoGoodCopyIsMadeAgainFromTheSaves) {
    struct Case {
        Damage damage;
        bool saves;       // Ann and Cy have saved games
        bool current;     // the latest user is Bo
        std::vector<std::wstring> listed;
    };
    const Case cases[] = {
        {Damage::kCutHalf, true, true, {L"Ann", L"Cy", L"Bo"}},
        {Damage::kGarbage, true, false, {L"Ann", L"Cy"}},
        {Damage::kEmpty, true, true, {L"Ann", L"Cy", L"Bo"}},
        {Damage::kUnreadable, true, false, {L"Ann", L"Cy"}},
        {Damage::kFolder, false, true, {L"Bo"}},
        {Damage::kCutHalf, false, false, {}},
    };
    for (const Case& c : cases) {
        const std::string where = "damage " + std::to_string(int(c.damage)) + (c.saves ? " with saves" : "") +
                                  (c.current ? " with a current player" : "");
        fs::remove_all(saves);
        fs::create_directories(saves);
        WriteSound(Kind::kProfiles);
        if (c.saves) {
            for (const wchar_t* name : {L"Ann", L"Cy"}) {
                script = NewScript();
                script->playerName = name;
                script->BuildLocationScene(false);
                ASSERT_TRUE(script->SaveGame()) << where;
            }
        }
        Spoil(files, saves + "/Profiles.xml", Kind::kProfiles, c.damage);
        fs::remove(saves + "/Profiles.xml.bak");

        script = NewScript();
        script->playerName = c.current ? L"Bo" : L"";
        script->LoadProfiles();
        std::vector<std::wstring> listed;
        for (const auto& p : script->profiles) listed.push_back(p->name);
        EXPECT_EQ(listed, c.listed) << where;
        EXPECT_EQ(script->pendingNotice, c.listed.empty() ? L"lost " : L"rebuilt") << where;
        EXPECT_EQ(DamagedCopies(), 1) << where << ": the damaged list is kept aside";
        if (c.listed.empty()) continue;
        // Written at once, with a backup that holds the same list.
        ASSERT_TRUE(fs::exists(saves + "/Profiles.xml")) << where;
        EXPECT_EQ(ReadText(saves + "/Profiles.xml.bak"), ReadText(saves + "/Profiles.xml")) << where;
        script = NewScript();
        script->playerName = c.current ? L"Bo" : L"";
        script->LoadProfiles();
        EXPECT_EQ(script->profiles.size(), c.listed.size()) << where;
        EXPECT_TRUE(script->pendingNotice.empty()) << where;
    }
}

// A damaged file moved aside in the same second as an earlier one (here a
// folder that stood in its place) takes the next free name, and its backup
// is put in its place.
TEST_F(SaveDamageTest, ADamagedFileTakesTheNextNameBesideOneMovedAsideInTheSameSecond) {
    const std::string path = saves + "/Profiles.xml";
    for (int attempt = 0; attempt < 3; ++attempt) {
        fs::remove_all(saves);
        fs::create_directories(saves);
        WriteSound(Kind::kProfiles);
        const std::wstring stamp = SaveFiles::DamagedPath(ts::ToWide(path));
        fs::create_directories(ts::ToNarrow(stamp) + "/inside");
        Spoil(files, path, Kind::kProfiles, Damage::kGarbage);
        const bool sound = ReadsSound(Kind::kProfiles);
        // The second turned over meanwhile: the first name was free anyway.
        if (SaveFiles::DamagedPath(ts::ToWide(path)) != stamp) continue;
        EXPECT_TRUE(sound);
        EXPECT_EQ(script->pendingNotice.rfind(L"restored", 0), 0u) << ts::ToNarrow(script->pendingNotice);
        EXPECT_EQ(DamagedCopies(), 2) << "the folder and the damaged file";
        EXPECT_TRUE(fs::is_regular_file(ts::ToNarrow(stamp) + "-2"));
        EXPECT_EQ(ReadText(path), ReadText(path + ".bak")) << "the backup is put in its place";
        return;
    }
    FAIL() << "the clock's second turned over in every attempt";
}

// Every backup is as recent as the file it backs: a damaged file costs
// nothing of the last save, and a player deleted since never comes back.
TEST_F(SaveDamageTest, TheBackupHoldsTheLastSaveAndNoPlayerDeletedSince) {
    const std::string data = dir / "data", board = dir / "data/Tovo/KXN2/";
    BoardPlayerFiles::SetFoldersForTest(data, board);
    const auto restoreFolders = [] { BoardPlayerFiles::SetFoldersForTest("", ""); };
    struct Restore {
        std::function<void()> fn;
        ~Restore() { fn(); }
    } restore{restoreFolders};
    fs::create_directories(board);
    fs::create_directories(board + "Saved Games/KestrelCrossIII");
    const auto boardFiles = [&](const std::string& name) {
        return std::vector<std::string>{board + name + ".cfg", board + name + ".cfgb",
                                        board + "Saved Games/KestrelCrossIII/" + name + " (Quest Mode).KX3SaveGame"};
    };
    for (const char* name : {"Wren", "Ivy"})
        for (const std::string& f : boardFiles(name)) WriteText(f, "[state]\n");

    // Wren plays and saves, then Ivy; Ivy saves twice in her scene.
    script->profiles.clear();
    for (const wchar_t* name : {L"Wren", L"Ivy"}) {
        script->profiles.push_back(std::make_unique<PlayerProfile>());
        script->profiles.back()->name = name;
    }
    ASSERT_TRUE(script->SaveProfiles());
    script->currentLevel = 1;
    for (const wchar_t* name : {L"Wren", L"Ivy"}) {
        script->playerName = name;
        ASSERT_TRUE(script->SaveLatestUser());
        script->BuildLocationScene(false);
        ASSERT_TRUE(script->SaveGame());
    }
    script->totalScore = 4750;
    ASSERT_TRUE(script->SaveGame());

    // Ivy deletes Wren from the players list.
    script->playerSlots[0] = std::make_unique<TextBlock>();
    script->playerSlots[0]->SetText(L"Wren");
    script->playerListSelection = 1;
    script->DeleteSelectedPlayer();
    ASSERT_TRUE(script->SaveProfiles());
    EXPECT_FALSE(fs::exists(saves + "/Wren.xml"));
    for (const std::string& f : boardFiles("Wren")) EXPECT_FALSE(fs::exists(f)) << f << " went with her";
    for (const std::string& f : boardFiles("Ivy")) EXPECT_TRUE(fs::exists(f)) << f << " is Ivy's";

    for (const char* file : {"Profiles.xml", "LatestUser.xml", "Ivy.xml"}) {
        Spoil(files, saves + "/" + file, Kind::kProfiles, Damage::kCutHalf);
        script = NewScript();
        script->LoadLatestUser();
        script->LoadProfiles();
        EXPECT_EQ(script->playerName, L"Ivy") << file;
        ASSERT_EQ(script->profiles.size(), 1u) << file;
        EXPECT_EQ(script->profiles[0]->name, L"Ivy") << file;
        EXPECT_TRUE(script->SavedGameExists());
        ASSERT_TRUE(script->LoadGame()) << file;
        EXPECT_EQ(script->totalScore, 4750) << file << ": the backup is the last save, not the scene's start";
    }
}

// A save that cannot be read is told and kept; where it cannot even be
// moved aside, nothing is ever written over it.
TEST_F(SaveDamageTest, AnUnreadableSaveIsNeverWrittenOver) {
    for (const bool movable : {true, false}) {
        fs::remove_all(saves);
        fs::create_directories(saves);
        WriteSound(Kind::kSavedGame);
        const std::string save = saves + "/Ann.xml";
        const std::string before = ReadText(save);
        files.MakeUnreadable(save);
        files.moveRefused = !movable;

        script = NewScript();
        script->playerName = L"Ann";
        ASSERT_TRUE(script->SavedGameExists()) << movable;
        ASSERT_TRUE(script->LoadGame()) << movable << ": the backup is played";
        EXPECT_EQ(script->totalScore, 4200);
        EXPECT_EQ(script->pendingNotice, L"restored Ann") << movable;
        script->pendingNotice.clear();

        script->totalScore = 9000;
        EXPECT_EQ(script->SaveGame(), movable) << movable;
        if (movable) {
            EXPECT_EQ(DamagedCopies(), 1);
            EXPECT_TRUE(script->pendingNotice.empty());
        } else {
            // Still there, as it was: told that the game was not saved.
            EXPECT_EQ(ReadText(save), before);
            EXPECT_EQ(DamagedCopies(), 0);
            EXPECT_EQ(script->pendingNotice, L"not saved");
        }
        files.ClearUnreadable();
        files.moveRefused = false;
    }
}

// On a full disk every save fails: the player is told once, and finishing
// the game deletes the saved game only once the high scores holding its
// result are written; a finished game they cannot take is told again.
// The writer reads a file it replaces as a document only when the file
// differs from what it writes: a file of the very bytes is written again,
// damage of the same length as the new text or of another is still moved
// aside whole before the write.
TEST_F(SaveDamageTest, ADamagedFileOfTheNewTextsLengthIsMovedAsideToo) {
    SaveDocument doc;
    WriteIntData(doc, "highScore0__score", 500000);
    WriteIntData(doc, "highScore0__level", 2);
    const std::string text = doc.Print();
    std::string sameLength = text;
    sameLength[sameLength.find("500000")] = 'x';  // a score that is no number
    ASSERT_EQ(sameLength.size(), text.size());
    struct Case {
        const char* name;
        std::string before;
        int damagedCopies;
    } cases[] = {
        {"the same bytes", text, 0},
        {"damage of the same length", sameLength, 1},
        {"damage cut short", text.substr(0, text.size() / 2), 1},
    };
    const std::string path = saves + "/highScores.xml";
    for (const Case& c : cases) {
        fs::remove_all(saves);
        fs::create_directories(saves);
        WriteText(path, c.before);
        EXPECT_TRUE(SaveFiles::WriteDocument(files, L"Saved Games\\highScores.xml", doc, savecheck::SoundHighScores))
            << c.name;
        EXPECT_EQ(ReadText(path), text) << c.name;
        EXPECT_EQ(ReadText(path + ".bak"), text) << c.name;
        ASSERT_EQ(DamagedCopies(), c.damagedCopies) << c.name;
        for (const auto& e : fs::directory_iterator(saves))
            if (e.path().filename().string().find(".damaged-") != std::string::npos)
                EXPECT_EQ(ReadText(e.path().string()), c.before) << c.name;
    }
}

// A save its file already holds leaves a backup of the same bytes as it
// stands (here a write of the backup would fail, as on a full disk); a
// backup that is missing or differs is written.
TEST_F(SaveDamageTest, ABackupAlreadyHoldingTheSaveIsNotWrittenAgain) {
    SaveDocument doc;
    WriteIntData(doc, "highScore0__score", 500000);
    WriteIntData(doc, "highScore0__level", 2);
    const std::string text = doc.Print();
    std::string other = text;
    other[other.find("500000")] = '4';
    struct Case {
        const char* name;
        std::string file;
        const char* backup;  // null: no backup
        bool backupKept;  // the backup left as it stood, unwritten
    } cases[] = {
        {"file and backup of the same bytes", text, text.c_str(), true},
        {"no backup", text, nullptr, false},
        {"a backup of another score", text, other.c_str(), false},
        {"a backup cut short", text, "<?xml", false},
        {"a file of another score", other, text.c_str(), false},
    };
    const std::string path = saves + "/highScores.xml";
    files.fullFor = {L"highScores.xml.bak"};
    for (const Case& c : cases) {
        fs::remove_all(saves);
        fs::create_directories(saves);
        WriteText(path, c.file);
        if (c.backup) WriteText(path + ".bak", c.backup);
        files.refusedWrites = 0;
        EXPECT_TRUE(SaveFiles::WriteDocument(files, L"Saved Games\\highScores.xml", doc, savecheck::SoundHighScores))
            << c.name;
        EXPECT_EQ(files.refusedWrites, c.backupKept ? 0 : 1) << c.name;
        EXPECT_EQ(ReadText(path), text) << c.name;
    }
    files.fullFor.clear();
}

TEST_F(SaveDamageTest, AFullDiskTellsOnceAndErasesNoRecord) {
    struct Case {
        const wchar_t* full;  // the files whose writes fail
        bool saveKept;        // after the game's end
    };
    const Case cases[] = {
        {L"*", true},
        {L"highScores.xml", true},
        {L"Ann.xml", false},
    };
    for (const Case& c : cases) {
        const std::string where = ts::ToNarrow(c.full);
        fs::remove_all(saves);
        fs::create_directories(saves);
        WriteSound(Kind::kSavedGame);
        const std::string save = ReadText(saves + "/Ann.xml"), scores = ReadText(saves + "/highScores.xml");

        files.fullFor = {c.full};
        script->totalScore = 9000;
        EXPECT_FALSE(script->SaveGame()) << where;
        EXPECT_FALSE(script->SaveGame()) << where;
        EXPECT_EQ(script->pendingNotice, L"not saved") << where << ": told once";
        EXPECT_GT(files.refusedWrites, 0);

        script->FinishGame();
        EXPECT_EQ(fs::exists(saves + "/Ann.xml"), c.saveKept) << where;
        EXPECT_EQ(fs::exists(saves + "/Ann.xml.bak"), c.saveKept) << where;
        if (c.saveKept) EXPECT_EQ(ReadText(saves + "/highScores.xml"), scores) << where;
        if (c.full == std::wstring(L"*")) EXPECT_EQ(ReadText(saves + "/Ann.xml"), save) << where;
        // A finished game the high scores could not take is news: told
        // again; one they took is not.
        if (c.saveKept)
            EXPECT_NE(script->pendingNotice.find(L"finished game could not be recorded"), std::wstring::npos) << where;
        else
            EXPECT_EQ(script->pendingNotice, L"not saved") << where << ": still told once";

        // Once the disk has room, saves work again, and a later failure is
        // news again.
        files.fullFor.clear();
        script = NewScript();
        script->playerName = L"Ann";
        script->BuildLocationScene(false);
        EXPECT_TRUE(script->SaveGame()) << where;
        EXPECT_TRUE(script->pendingNotice.empty());
        files.fullFor = {L"*"};
        EXPECT_FALSE(script->SaveGame());
        EXPECT_EQ(script->pendingNotice, L"not saved");
        files.fullFor.clear();
        files.refusedWrites = 0;
        script = NewScript();
    }
}

// Her play since a failed save is still not on the disk: a save that fails
// again on a later screen tells her again, once the earlier note was shown;
// another failure on the same screen, or while the note still waits, does
// not repeat it.
TEST_F(SaveDamageTest, AFullDiskIsToldAgainAtTheNextFailedSaveOfALaterScreen) {
    files.fullFor = {L"*"};
    script->playerName = L"Ann";
    script->MakeStateCurrent(State::kIdleAfterMenuBoot);
    script->EnterState();
    EXPECT_FALSE(script->SaveGame());
    EXPECT_FALSE(script->SaveGame());
    EXPECT_EQ(script->pendingNotice, L"not saved") << "told once on a screen";
    script->pendingNotice.clear();  // the note was shown
    EXPECT_FALSE(script->SaveGame());
    EXPECT_EQ(script->pendingNotice, L"") << "the same screen";
    struct Step {
        const char* what;
        bool noteShown;  // the note of the screen before was shown
    } const steps[] = {{"a later screen", true}, {"another, the note still waiting", false}, {"a third", true}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.noteShown) script->pendingNotice.clear();
        // The screens between: states without entry actions of their own.
        for (int state : {State::kBoardCompleteWait, State::kIdleAfterShop}) {
            script->MakeStateCurrent(state);
            script->EnterState();
        }
        EXPECT_FALSE(script->SaveGame());
        EXPECT_EQ(script->pendingNotice, L"not saved");
    }
    files.fullFor.clear();
}

TEST(SaveRangesTest, WildValuesMakeAFileDamaged) {
    struct Case {
        const char* text;
        bool (*check)(TiXmlNode*, const SaveKeys&);
        bool sound;
    };
    const Case cases[] = {
        {"<KXN2><_playerName data=\"Ann\" /><_hintsLevel data=\"2\" /></KXN2>", savecheck::SoundLatestUser, true},
        {"<KXN2><_playerName data=\"Ann\" /><_hintsLevel data=\"-3\" /></KXN2>", savecheck::SoundLatestUser, false},
        {"<KXN2><_playerName data=\"Ann\" /><_optionsSFXVolume data=\"101\" /></KXN2>", savecheck::SoundLatestUser,
         false},
        {"<KXN2><_playerName data=\"Ann\" /><_hintsLevel data=\"2x\" /></KXN2>", savecheck::SoundLatestUser, false},
        {"<Other><_playerName data=\"Ann\" /></Other>", savecheck::SoundLatestUser, false},
        {"<KXN2><_playerProfiles data=\"1\" /><_playerProfiles0__name data=\"Ann\" />"
         "<_playerProfiles0__optionsSFXVolume data=\"500\" /></KXN2>",
         savecheck::SoundProfiles, false},
        {"<KXN2><highScore1__name data=\"Ann\" /><highScore1__score data=\"1\" /><highScore1__level data=\"-1\" /></KXN2>",
         savecheck::SoundHighScores, false},
        {"<KXN2><highScore1__name data=\"Ann\" /><highScore1__score data=\"1\" /><highScore1__level data=\"666\" /></KXN2>",
         savecheck::SoundHighScores, true},
    };
    for (const Case& c : cases) {
        TiXmlDocument doc;
        const std::string text = c.text;
        TiXmlNode* root = SaveDocument::Parse(ts::ByteVector(text.begin(), text.end()), doc);
        EXPECT_EQ(root && c.check(root, SaveKeys(root)), c.sound) << c.text;
    }
}

TEST(SaveRangesTest, EveryAwardAndEveryRepeatOfAKeyIsCheckedWhereItStands) {
    struct Case {
        const char* keys;  // inside <KXN2> after <_currentLevel data="1"/>
        bool sound;
    };
    const Case cases[] = {
        {"<_award3 data=\"2\"/><_award10 data=\"0\"/>", true},
        {"<_award3 data=\"3\"/>", false},
        {"<_award3 data=\"1\"/><_award10 data=\"-1\"/>", false},
        {"<_award3 data=\"1x\"/>", false},
        {"<_awar data=\"9\"/>", true},                       // not an award
        {"<_currentLevelX data=\"99999\"/>", true},          // another, longer key
        {"<_currentLevel data=\"0\"/>", false},              // the key again, out of range
        {"<_hintsLevel data=\"1\"/><_hintsLevel data=\"101\"/>", false},
        {"<_hintsLeve data=\"101\"/>", true},                // another, shorter key
    };
    for (const Case& c : cases) {
        const std::string text = std::string("<KXN2><_currentLevel data=\"1\"/>") + c.keys + "</KXN2>";
        TiXmlDocument doc;
        TiXmlNode* root = SaveDocument::Parse(ts::ByteVector(text.begin(), text.end()), doc);
        ASSERT_NE(root, nullptr) << text;
        EXPECT_EQ(savecheck::SoundGameSave(root, SaveKeys(root), 0), c.sound) << text;
    }
}

}  // namespace
