// The latest player and the profiles: what the two files give back, the
// defaults when they say nothing, and a stored count that the file's keys
// do not back.
#include <gtest/gtest.h>

#include "adventure/flow/MinGameScript.h"
#include "tests/adventure/support/AdventureFixture.h"

namespace {

class UsersTest : public adventuretest::AdventureTest {
protected:
    // Puts the keys inside the root element and writes the file into the saved games folder,
    // replacing what an earlier case left there.
    void WriteSaved(const std::string& name, const std::string& keys) {
        Write("user/Saved Games/" + name, "<KXN2>" + keys + "</KXN2>");
    }
    // The value goes in as it stands, without escaping, so it must not hold quotes or other
    // characters special to XML.
    static std::string Key(const std::string& key, const std::string& value) {
        return "<" + key + " data=\"" + value + "\" />";
    }
};

TEST_F(UsersTest, TheLatestUserGivesThePlayerAndTheOptions) {
    // Stored percents become fractions, 75 giving 0.75. The volumes are read in the order music,
    // environments, sfx: with only 30 stored for the environments, music is 0.0 and sfx takes over
    // 0.3.
    struct Case {
        std::string keys;
        double music;
        double environments;
        double sfx;
    } cases[] = {
        {Key("_optionsMusicVolume", "75") + Key("_optionsEnvironmentVolume", "20") + Key("_optionsSFXVolume", "100"),
         0.75, 0.2, 1.0},
        // A missing volume takes the one read before it; the music takes 0.
        {Key("_optionsMusicVolume", "40") + Key("_optionsSFXVolume", "90"), 0.4, 0.4, 0.9},
        {Key("_optionsEnvironmentVolume", "30"), 0.0, 0.3, 0.3},
        {"", 0.0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        WriteSaved("LatestUser.xml", Key("_playerName", "Ann") + Key("_toolTipsEnabled", "false") +
                                         Key("_hintsLevel", "3") + Key("FullScreen", "false") + c.keys);
        // The script still has the volumes of the case before, so the zeros expected in the last
        // case show that a load overwrites them even when the file names none.
        script->LoadLatestUser();
        EXPECT_EQ(script->playerName, L"Ann");
        EXPECT_FALSE(script->toolTipsEnabled);
        EXPECT_EQ(script->hintsLevel, 3);
        EXPECT_FALSE(script->latestUserFullScreen);
        EXPECT_DOUBLE_EQ(script->musicVolume, c.music) << c.keys;
        EXPECT_DOUBLE_EQ(script->environmentsVolume, c.environments) << c.keys;
        EXPECT_DOUBLE_EQ(script->sfxVolume, c.sfx) << c.keys;
    }
}

TEST_F(UsersTest, MissingKeysLeaveTheFieldsOrTakeTheirDefaults) {
    // Both values are set before the load and have no key in the file, so they must survive it.
    // The player name and the full screen option behave differently: they come out empty and true.
    script->hintsLevel = 2;
    script->toolTipsEnabled = false;
    WriteSaved("LatestUser.xml", Key("_optionsMusicVolume", "10"));
    script->LoadLatestUser();
    EXPECT_EQ(script->playerName, L"");
    EXPECT_EQ(script->hintsLevel, 2);
    EXPECT_FALSE(script->toolTipsEnabled);
    EXPECT_TRUE(script->latestUserFullScreen);
}

TEST_F(UsersTest, NoReadableFileMeansNoPlayerAndTheDefaultOptions) {
    // Three ways to have nothing to read: no file, a file cut off inside a tag, and an empty one.
    // The cast gives all the list's elements one type, which the loop needs.
    for (const char* file : {static_cast<const char*>(nullptr), "<KXN2><_playerName data=", ""}) {
        std::error_code ec;
        std::filesystem::remove(dataFolder() / "user/Saved Games/LatestUser.xml", ec);
        if (file) Write("user/Saved Games/LatestUser.xml", file);
        // Stale values in every field, to show which ones the fallback replaces. All of them are,
        // except hintsLevel, which keeps its 4.
        script->playerName = L"Old";
        script->musicVolume = script->environmentsVolume = script->sfxVolume = 0.1;
        script->toolTipsEnabled = false;
        script->hintsLevel = 4;
        script->LoadLatestUser();
        EXPECT_EQ(script->playerName, L"");
        EXPECT_DOUBLE_EQ(script->musicVolume, 0.5);
        EXPECT_DOUBLE_EQ(script->environmentsVolume, 0.5);
        EXPECT_DOUBLE_EQ(script->sfxVolume, 0.5);
        EXPECT_TRUE(script->toolTipsEnabled);
        EXPECT_EQ(script->hintsLevel, 4);
    }
}

TEST_F(UsersTest, TheLatestUserIsWrittenAndReadBack) {
    // No file has been written in this test yet, so the folder is made by hand before the save.
    std::filesystem::create_directories(dataFolder() / "user/Saved Games");
    // The letter outside ASCII checks that the name's encoding survives the way to the file and
    // back.
    script->playerName = L"Zo\u00eb";
    script->hintsLevel = 1;
    script->toolTipsEnabled = false;
    script->musicVolume = 0.755;
    script->environmentsVolume = 0.0;
    script->sfxVolume = 1.0;
    ASSERT_TRUE(script->SaveLatestUser());
    EXPECT_TRUE(std::filesystem::exists(dataFolder() / "user/Saved Games/LatestUser.xml"));
    // The name can now only come from the file. The music volume shows the same: memory holds
    // 0.755, and the stored 75 percent reads back as 0.75.
    script->playerName.clear();
    script->LoadLatestUser();
    EXPECT_EQ(script->playerName, L"Zo\u00eb");
    EXPECT_DOUBLE_EQ(script->musicVolume, 0.75);  // stored as whole percent
    EXPECT_DOUBLE_EQ(script->environmentsVolume, 0.0);
    EXPECT_DOUBLE_EQ(script->sfxVolume, 1.0);
    EXPECT_FALSE(script->toolTipsEnabled);
}

// Builds the six keys of one profile, all sharing the prefix with its index. The music volume is
// 10 + i, so profiles can be told apart: index 2 gives 12.
std::string Profile(int i, const std::string& name) {
    const std::string p = "_playerProfiles" + std::to_string(i) + "__";
    return "<" + p + "name data=\"" + name + "\" /><" + p + "fullscreen data=\"true\" /><" + p +
           "toolTipsOn data=\"false\" /><" + p + "optionsMusicVolume data=\"" + std::to_string(10 + i) + "\" /><" +
           p + "optionsEnvironmentVolume data=\"20\" /><" + p + "optionsSFXVolume data=\"30\" />";
}

TEST_F(UsersTest, TheStoredCountOfProfilesIsReadAsFarAsTheFileHoldsKeys) {
    const std::string three = Profile(0, "Ann") + Profile(1, "Bo") + Profile(2, "Cy");
    // The count sets the upper limit: 2 reads two of the three profiles in the file. A missing,
    // zero or negative count reads none. The file's 19 keys are the count itself plus three
    // profiles of six keys.
    struct Case {
        std::string count;  // empty: no count key
        size_t profiles;
    } cases[] = {
        {"3", 3}, {"2", 2}, {"0", 0}, {"", 0}, {"-5", 0},
        // A huge count reads no more profiles than the file has keys (19),
        // so it ends at once; those past the three names have no name and
        // are left out.
        {"2147483647", 3},
    };
    for (const Case& c : cases) {
        // Loading appends to the list, so the profiles of the case before must go first.
        script->profiles.clear();
        WriteSaved("Profiles.xml", (c.count.empty() ? "" : Key("_playerProfiles", c.count)) + three);
        script->LoadProfiles();
        // An ASSERT, because the lines below index into the list and must not run when it is too
        // short.
        ASSERT_EQ(script->profiles.size(), c.profiles) << c.count;
        if (c.profiles >= 3) {
            EXPECT_EQ(script->profiles[0]->name, L"Ann");
            EXPECT_EQ(script->profiles[1]->name, L"Bo");
            EXPECT_EQ(script->profiles[2]->name, L"Cy");
            EXPECT_TRUE(script->profiles[2]->fullScreen);
            EXPECT_FALSE(script->profiles[2]->toolTipsOn);
            // A profile keeps its volumes as whole percents, unlike the script's own volumes,
            // which are fractions.
            EXPECT_EQ(script->profiles[2]->musicVolume, 12);
            EXPECT_EQ(script->profiles[2]->environmentVolume, 20);
            EXPECT_EQ(script->profiles[2]->sfxVolume, 30);
        }
    }
}

TEST_F(UsersTest, ProfilesAreAppendedAndSavedBack) {
    // An entry that is in memory only. The load must leave it in first place and put the profile
    // from the file behind it.
    script->profiles.push_back(std::make_unique<PlayerProfile>(PlayerProfile{L"Kept", false, true, 1, 2, 3}));
    WriteSaved("Profiles.xml", Key("_playerProfiles", "1") + Profile(0, "Ann"));
    script->LoadProfiles();
    ASSERT_EQ(script->profiles.size(), 2u);
    EXPECT_EQ(script->profiles[0]->name, L"Kept");
    EXPECT_EQ(script->profiles[1]->name, L"Ann");

    ASSERT_TRUE(script->SaveProfiles());
    // Emptied so that the two profiles checked next come from the saved file, in the order in
    // which they were saved.
    script->profiles.clear();
    script->LoadProfiles();
    ASSERT_EQ(script->profiles.size(), 2u);
    EXPECT_EQ(script->profiles[0]->sfxVolume, 3);
    EXPECT_EQ(script->profiles[1]->musicVolume, 10);

    // No profile file: nothing is added.
    std::filesystem::remove(dataFolder() / "user/Saved Games/Profiles.xml");
    script->LoadProfiles();
    EXPECT_EQ(script->profiles.size(), 2u);
}

// The latest player as the players list knows her, whatever state the list
// is in: a name that cannot name a saved game is no current player (her
// game would never be saved), and one in other capitals is the listed one.
TEST_F(UsersTest, TheLatestPlayerGoesByTheListsNames) {
    // The names with a slash or two dots end up empty with or without a list. A match that differs
    // only in capitals takes the list's spelling, so ANN becomes Ann. Bo is not listed but is a
    // usable name, so it stays.
    struct Case {
        const char* latest;
        const char* list;  // null: no "Profiles.xml"
        const wchar_t* current;
    } cases[] = {
        {"a/b", nullptr, L""},
        {"a/b", "Ann", L""},
        {"..", "Ann", L""},
        {"ANN", "Ann", L"Ann"},
        {"Bo", "Ann", L"Bo"},
        {"Bo", nullptr, L"Bo"},
    };
    for (const Case& c : cases) {
        script->profiles.clear();
        // A null list means no file at all, so the one written by an earlier case must not remain.
        std::filesystem::remove(dataFolder() / "user/Saved Games/Profiles.xml");
        if (c.list) WriteSaved("Profiles.xml", Key("_playerProfiles", "1") + Profile(0, c.list));
        WriteSaved("LatestUser.xml", Key("_playerName", c.latest));
        script->LoadLatestUser();
        // The name is compared only after both loads, since the list's spelling can be known only
        // once the profiles are read.
        script->LoadProfiles();
        EXPECT_EQ(script->playerName, c.current) << c.latest << " / " << (c.list ? c.list : "no list");
    }
}

}  // namespace
