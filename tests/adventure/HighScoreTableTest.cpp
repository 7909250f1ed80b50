// The shared high-score table: the built-in table stands in for a missing
// file, updates keep its size, finished games are never updated, and the
// ordering's exchanges decide between equal scores.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "adventure/content/HighScoreTable.h"
#include "tests/adventure/support/AdventureFixture.h"

namespace {

// Fixture for tests that mostly go through the script's load and save calls and so through a real
// file. They compare what LoadHighScores reads back, which shows a wrong write as well as a wrong
// update.
class HighScoreTableTest : public adventuretest::AdventureTest {
protected:
    // The base SetUp runs first because dataFolder() is needed right after it. Only the folder is
    // made here, not highScores.xml, so a test that has saved nothing starts from the built-in
    // table.
    void SetUp() override {
        AdventureTest::SetUp();
        std::filesystem::create_directories(dataFolder() / "user/Saved Games");
    }
    std::filesystem::path File() const { return dataFolder() / "user/Saved Games/highScores.xml"; }
    // Compares the whole name, markup included, and counts repeats. That is how a test tells one
    // updated entry from two entries of the same player.
    int EntriesNamed(const HighScoreTable& table, const std::wstring& name) {
        int n = 0;
        for (const HighScoreEntry& e : table) n += e.name == name ? 1 : 0;
        return n;
    }
};

TEST_F(HighScoreTableTest, TheBuiltInLevelsFitTheGamesLevels) {
    struct Case {
        int levelCount;
        std::vector<int> levels;
    } const cases[] = {
        {0, {12, 10, 9, 8, 5, 5, 4, 4, 3, 2}},  // unknown: the table as it is
        {2, {2, 2, 2, 1, 1, 1, 1, 1, 1, 1}},
        {6, {6, 5, 5, 4, 3, 3, 2, 2, 2, 1}},
        {12, {12, 10, 9, 8, 5, 5, 4, 4, 3, 2}},
        {20, {12, 10, 9, 8, 5, 5, 4, 4, 3, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levelCount);
        std::vector<int> levels;
        for (const HighScoreEntry& e : highscores::DefaultHighScores(c.levelCount)) levels.push_back(e.level);
        EXPECT_EQ(levels, c.levels);
    }
}

TEST_F(HighScoreTableTest, ATwoLevelGameShowsAndSavesNoLevelAboveTwo) {
    for (int i = 0; i < 2; ++i) script->levels.push_back(std::make_unique<LevelEntry>());
    for (const HighScoreEntry& e : script->LoadHighScores()) EXPECT_LE(e.level, 2) << "shown";
    script->UpdateHighScore({L"Ann", 1500, 1});
    ASSERT_TRUE(std::filesystem::exists(File()));
    // Without levels the count is 0 and loading fits nothing, so a level above 2 that had been
    // written to the file would come through here unchanged.
    script->levels.clear();  // the file now speaks for itself
    for (const HighScoreEntry& e : script->LoadHighScores()) EXPECT_LE(e.level, 2) << "saved";
}

TEST_F(HighScoreTableTest, AFirstSaveWithoutAFile) {
    EXPECT_EQ(script->LoadHighScores().size(), 10u);
    // 1000 points are not enough to displace the last built-in entry, so the table keeps its
    // content, yet the file is written all the same.
    script->UpdateHighScore({L"Ann", 1000, 3});
    ASSERT_TRUE(std::filesystem::exists(File()));
    HighScoreTable table = script->LoadHighScores();
    HighScoreTable builtIn = highscores::DefaultHighScores();
    ASSERT_EQ(table.size(), 10u);
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].name, builtIn[i].name);
        EXPECT_EQ(table[i].score, builtIn[i].score);
        EXPECT_EQ(table[i].level, builtIn[i].level);
    }

    // One point more is enough: Ann takes tenth place and the entry that stood there drops out,
    // which keeps the size at ten.
    script->UpdateHighScore({L"Ann", 1001, 3});
    table = script->LoadHighScores();
    ASSERT_EQ(table.size(), 10u);
    EXPECT_EQ(table[9].name, L"Ann");
    EXPECT_EQ(table[9].score, 1001);
    EXPECT_EQ(EntriesNamed(table, L"{click=0}Casimir{/click}"), 0);
}

TEST_F(HighScoreTableTest, SavesUpdateFinishingSealsAndANewGameAddsAnEntry) {
    script->UpdateHighScore({L"Ann", 20000, 4});
    // Ann's entry is still unfinished, so this save raises it in place instead of adding a second
    // one, and the new order carries it up to index 2.
    script->UpdateHighScore({L"Ann", 60000, 6});
    HighScoreTable table = script->LoadHighScores();
    EXPECT_EQ(EntriesNamed(table, L"Ann"), 1);
    EXPECT_EQ(table[2].name, L"Ann");
    EXPECT_EQ(table[2].level, 6);

    // Finishing turns the open entry into a sealed one: there is still a single Ann, now at level
    // 666, the value that marks a finished game.
    script->AddHighScore(L"Ann", 80000);
    table = script->LoadHighScores();
    EXPECT_EQ(EntriesNamed(table, L"Ann"), 1);
    EXPECT_EQ(table[1].score, 80000);
    EXPECT_EQ(table[1].level, 666);

    // The sealed entry no longer matches, so this score enters as a second Ann and the lowest
    // entry falls off the end.
    script->UpdateHighScore({L"Ann", 40000, 1});
    table = script->LoadHighScores();
    EXPECT_EQ(EntriesNamed(table, L"Ann"), 2);
    EXPECT_EQ(table[1].level, 666);  // the finished game stays as it was
    EXPECT_EQ(table[4].score, 40000);
    EXPECT_EQ(table.size(), 10u);
}

TEST_F(HighScoreTableTest, TwoUnfinishedEntriesOfOneNameAreBothUpdated) {
    HighScoreTable table = {{L"Ann", 10, 2}, {L"Bob", 20, 2}, {L"Ann", 30, 3}};
    ASSERT_TRUE(highscores::SaveHighScores(ts::ActiveFileSystem(), table));
    script->UpdateHighScore({L"Ann", 50, 5});
    table = script->LoadHighScores();
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[0].name, L"Ann");
    EXPECT_EQ(table[1].name, L"Ann");
    // Index 1 proves that both were raised: had only one Ann gone up to 50, this place would hold
    // Ann with 30 or Bob with 20.
    EXPECT_EQ(table[1].score, 50);
    EXPECT_EQ(table[2].name, L"Bob");
}

TEST_F(HighScoreTableTest, EmptyNamesGiveAnEmptyTableThatStaysEmpty) {
    Write("user/Saved Games/highScores.xml",
          "<KXN2><highScore0__name data=\"\" /><highScore0__score data=\"5\" /><highScore1__name data=\"\" /></KXN2>");
    EXPECT_TRUE(script->LoadHighScores().empty());
    // An update replaces entries but never lengthens the table, so even a huge score finds no
    // place in an empty one.
    script->UpdateHighScore({L"Ann", 999999, 9});
    EXPECT_TRUE(script->LoadHighScores().empty());
    EXPECT_TRUE(std::filesystem::exists(File()));
}

TEST_F(HighScoreTableTest, UnreadableFilesGiveTheBuiltInTable) {
    for (const char* text : {"<KXN2><unclosed", ""}) {
        Write("user/Saved Games/highScores.xml", text);
        EXPECT_EQ(script->LoadHighScores().size(), 10u) << text;
    }
    // Only the first ten keys are read.
    std::string keys;
    for (int i = 0; i < 12; ++i)
        keys += "<highScore" + std::to_string(i) + "__name data=\"P" + std::to_string(i) + "\" />";
    Write("user/Saved Games/highScores.xml", "<KXN2>" + keys + "</KXN2>");
    EXPECT_EQ(script->LoadHighScores().size(), 10u);
}

// A running score may go below zero; the table a save writes must still
// read back as sound, not be taken for damage the next time it is read.
TEST_F(HighScoreTableTest, AScoreBelowZeroIsKeptAsZeroAndTheTableStaysSound) {
    script->UpdateHighScore({L"Ann", 60000, 6});
    // The update may also lower an entry: Ann drops from 60000 to the bottom, with -50 stored as
    // 0.
    script->UpdateHighScore({L"Ann", -50, 6});
    HighScoreTable table = script->LoadHighScores();
    ASSERT_EQ(EntriesNamed(table, L"Ann"), 1);
    EXPECT_EQ(table.size(), 10u);
    EXPECT_EQ(table.back().name, L"Ann");
    EXPECT_EQ(table.back().score, 0);
    EXPECT_TRUE(script->pendingNotice.empty()) << ts::ToNarrow(script->pendingNotice);
    for (const auto& entry : std::filesystem::directory_iterator(dataFolder() / "user/Saved Games"))
        EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
}

TEST_F(HighScoreTableTest, EqualScoresFollowTheExchanges) {
    HighScoreTable table = {{L"first", 500, 1}, {L"second", 500, 1}, {L"third", 700, 1}};
    // Putting 700 in front exchanges it with "first", which lands at the end behind "second". A
    // stable sort would give third, first, second instead.
    highscores::OrderHighScores(table);
    EXPECT_EQ(table[0].name, L"third");
    EXPECT_EQ(table[1].name, L"second");
    EXPECT_EQ(table[2].name, L"first");
    HighScoreTable empty;
    highscores::OrderHighScores(empty);
    EXPECT_TRUE(empty.empty());
}

}  // namespace
