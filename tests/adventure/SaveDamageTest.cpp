// Damaged player files: whatever happened to "Profiles.xml",
// "LatestUser.xml", "highScores.xml" or a player's saved game on disk, the
// readers take its sound backup in its place, keep the damaged file aside,
// tell the player once, and the next save loses nothing the backup held.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>

#include "adventure/SaveChecks.h"
#include "adventure/SaveFiles.h"
#include "adventure/flow/MinGameScript.h"
#include "shell/FileSystemWin32.h"
#include "shell/TextUtils.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

enum class Kind { kProfiles, kLatestUser, kHighScores, kSavedGame };
enum class Damage { kCutThird, kCutHalf, kCutEnd, kGarbage, kWrongRoot, kOutOfRange, kEmpty, kFolder };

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

void Spoil(const std::string& path, Kind kind, Damage damage) {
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
            return script->LoadGame() && script->currentLevel == 2 && script->totalScore == 4200 &&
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
    ts::FileSystemWin32 files;
    std::unique_ptr<MinGameScript> script;
};

TEST_P(SaveDamageTest, BackupTakesThePlaceOfTheDamagedFile) {
    const auto [kind, damage] = GetParam();
    WriteSound(kind);
    ASSERT_TRUE(fs::exists(saves + "/" + FileOf(kind) + ".bak"));
    Spoil(saves + "/" + FileOf(kind), kind, damage);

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
    Spoil(saves + "/" + FileOf(kind), kind, damage);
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
    const char* damages[] = {"CutThird", "CutHalf", "CutEnd", "Garbage", "WrongRoot", "OutOfRange", "Empty", "Folder"};
    return std::string(kinds[int(std::get<0>(info.param))]) + damages[int(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(
    EveryFileKind, SaveDamageTest,
    ::testing::Combine(::testing::Values(Kind::kProfiles, Kind::kLatestUser, Kind::kHighScores, Kind::kSavedGame),
                       ::testing::Values(Damage::kCutThird, Damage::kCutHalf, Damage::kCutEnd, Damage::kGarbage,
                                         Damage::kWrongRoot, Damage::kOutOfRange, Damage::kEmpty, Damage::kFolder)),
    CaseName);

TEST(SaveRangesTest, WildValuesMakeAFileDamaged) {
    struct Case {
        const char* text;
        bool (*check)(TiXmlNode*);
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
        EXPECT_EQ(root && c.check(root), c.sound) << c.text;
    }
}

}  // namespace
