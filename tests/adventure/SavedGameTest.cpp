// The player's saved game: a save and a load give back every key, found
// objects hidden and unfound ones shown; the inventory is rebuilt from the
// levels; counts and groups from the file are bounded; the save on quitting
// and the saved-game test; the level load continuing a saved game.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "adventure/app/MinGame.h"
#include "adventure/flow/GameFlowNames.h"
#include "tests/shell/FileTestSupport.h"
#include "tests/adventure/support/SceneDataFixture.h"

namespace {

using adventuretest::SceneDataTest;

using adventuretest::kJunk;
using adventuretest::kPhuket;
using adventuretest::kVladivostok;

std::string SaveKeyXml(const std::string& key, const std::string& value) {
    return "<" + key + " data=\"" + value + "\" />";
}

class SavedGameTest : public SceneDataTest {
protected:
    void SetUp() override {
        SceneDataTest::SetUp();
        std::filesystem::create_directories(dataFolder() / "user/Saved Games");
        script->playerName = L"Ann";
    }
    std::filesystem::path SaveFile() const { return dataFolder() / "user/Saved Games/Ann.xml"; }
    void WriteSave(const std::string& keys) { Write("user/Saved Games/Ann.xml", "<KXN2>" + keys + "</KXN2>"); }

    // Level 1: phuket; level 2: chineseJunk and vladivostok, each with its
    // adventure item; the records of the three items.
    void MakeAdventureLevels() {
        LevelEntry& first = AddLevel({{L"phuket", 1}});
        first.locations[0].advItem = L"adv_rope";
        first.locations[0].advTargetId = 10;
        LevelEntry& second = AddLevel({{L"chineseJunk", 1}, {L"vladivostok", 1}});
        second.locations[0].advItem = L"adv_hook";
        second.locations[0].advTargetId = 11;
        second.locations[1].advItem = L"adv_lamp";
        for (auto [id, name] : {std::pair{10, L"adv_rope"}, std::pair{11, L"adv_hook"}, std::pair{12, L"adv_lamp"}}) {
            script->adventureItems.push_back(std::make_unique<AdvItemRecord>());
            script->adventureItems.back()->id = id;
            script->adventureItems.back()->item = name;
        }
        AddSet(AddScreen(kPhuket), 0, 0, 0, {});
        HogScreenRecord& junk = AddScreen(kJunk);
        AddObject(junk, L"adv_hook", L"adv_item");
        AddSet(junk, 0, 0, 0, {});
        HogScreenRecord& vlad = AddScreen(kVladivostok);
        AddObject(vlad, L"adv_lamp", L"adv_item");
        AddSet(vlad, 0, 0, 0, {});
    }
    AdvItemRecord* Adv(int id) { return script->adventureItems.at(id - 10).get(); }
};

struct SavedIntField {
    int MinGameScript::*field;
    int value;
};
struct SavedBoolField {
    bool MinGameScript::*field;
};

TEST_F(SavedGameTest, ASaveAndALoadGiveBackEveryKey) {
    AddLevel({{L"phuket", 1}});
    HogScreenRecord& screen = AddScreen(kPhuket);
    AddObject(screen, L"item_cup");
    AddObject(screen, L"item_key");
    AddObject(screen, L"jewel_red", L"jewel");
    AddObject(screen, L"coin_1", L"coin");
    AddObject(screen, L"prop_rock");
    AddObject(screen, L"piece", L"djb", L"djb1");
    AddSet(screen, 0, 1, 0, {{L"item_cup", 1}, {L"item_key", 1}, {L"jewel_red"}, {L"coin_1"}});
    script->timerTip = std::make_unique<ToolTipRecord>();
    for (auto* set : {&script->hogTips, &script->mapTips, &script->guiTips, &script->advTips, &script->upgradeTips})
        *set = std::make_unique<ToolTipSet>();
    script->BuildLocationScene(false);
    ASSERT_EQ(script->itemsLeft, 3);
    script->levelItems[0]->items[0]->found = true;  // the cup
    script->levelItems[0]->obscuredVisited = true;
    script->levelItems[0]->dragonFlyFound = false;

    const SavedIntField ints[] = {
        {&MinGameScript::hintsLevel, 2},      {&MinGameScript::jewelBoardLevel, 3},
        {&MinGameScript::jewelSenseLevel, 4}, {&MinGameScript::dragonflyLevel, 5},
        {&MinGameScript::freezeTimeLevel, 6}, {&MinGameScript::freezeTimeRemaining, 7000},
        {&MinGameScript::timeLeft, 65432},    {&MinGameScript::levelScore, 1234},
        {&MinGameScript::totalScore, 56789},  {&MinGameScript::searchScreenScore, 444},
        {&MinGameScript::jewels, 8},          {&MinGameScript::levelJewels, 9},
        {&MinGameScript::coins, 2},           {&MinGameScript::hints, 1},
        {&MinGameScript::numShards, 3},
    };
    const SavedBoolField bools[] = {{&MinGameScript::launchJournalFirstTime}, {&MinGameScript::marketingHasBeenFound},
                               {&MinGameScript::advItemFound}, {&MinGameScript::advItemFinished}};
    for (const SavedIntField& f : ints) script.get()->*f.field = f.value;
    for (const SavedBoolField& f : bools) script.get()->*f.field = true;
    script->timerTip->shown = true;
    script->hogTips->index = 2;
    script->mapTips->index = 3;
    script->guiTips->index = 4;
    script->upgradeTips->index = 5;
    for (int flag : {0, 1}) script->hogTips->flags[flag] = true;
    for (int flag : {0, 1, 2}) script->advTips->flags[flag] = script->guiTips->flags[flag] = true;
    for (int a = 0; a < MinGameScript::kAwardCount; ++a) script->awards[a] = a % 3;
    script->StartWithState(L"", State::kJournal);
    ASSERT_TRUE(script->SaveGame());
    ASSERT_TRUE(std::filesystem::exists(SaveFile()));

    for (const SavedIntField& f : ints) script.get()->*f.field = -1;
    for (const SavedBoolField& f : bools) script.get()->*f.field = false;
    script->timerTip->shown = false;
    *script->hogTips = ToolTipSet();
    *script->mapTips = ToolTipSet();
    *script->guiTips = ToolTipSet();
    *script->advTips = ToolTipSet();
    *script->upgradeTips = ToolTipSet();
    script->awards = {};
    script->currentLevel = 9;
    script->LoadGame();

    EXPECT_EQ(script->currentLevel, 1);
    for (const SavedIntField& f : ints) EXPECT_EQ(script.get()->*f.field, f.value) << f.value;
    for (const SavedBoolField& f : bools) EXPECT_TRUE(script.get()->*f.field);
    EXPECT_EQ(script->hintCapacity, 2);
    EXPECT_TRUE(script->timerTip->shown);
    EXPECT_EQ(script->hogTips->index, 2);
    EXPECT_EQ(script->mapTips->index, 3);
    EXPECT_EQ(script->guiTips->index, 4);
    EXPECT_EQ(script->upgradeTips->index, 5);
    EXPECT_TRUE(script->hogTips->flags[0] && script->hogTips->flags[1]);
    EXPECT_TRUE(script->advTips->flags[0] && script->advTips->flags[1] && script->advTips->flags[2]);
    EXPECT_TRUE(script->guiTips->flags[0] && script->guiTips->flags[1] && script->guiTips->flags[2]);
    for (int a = 0; a < MinGameScript::kAwardCount; ++a) EXPECT_EQ(script->awards[a], a % 3) << a;
    EXPECT_EQ(script->loadedGameState, State::kJournal);

    ASSERT_EQ(script->levelItems.size(), 1u);
    const LevelItemsRecord& record = *script->levelItems[0];
    EXPECT_EQ(record.locationId, kPhuket);
    EXPECT_TRUE(record.obscuredVisited);
    EXPECT_TRUE(record.hasDragonFly);
    HOGItem* cup = Built(L"item_cup");
    EXPECT_TRUE(cup->found && cup->toFind && !cup->IsVisible());
    HOGItem* key = Built(L"item_key");
    EXPECT_TRUE(!key->found && key->toFind && key->IsVisible());
    HOGItem* jewel = Built(L"jewel_red");
    EXPECT_TRUE(!jewel->found && jewel->toFind && jewel->IsVisible());
    EXPECT_FALSE(Built(L"coin_1")->IsVisible());
    EXPECT_FALSE(Built(L"prop_rock")->toFind);
    // The key, and the board piece still to collect; the jewel is extra.
    EXPECT_EQ(script->itemsLeft, 2);
}

TEST_F(SavedGameTest, TheInventoryIsRebuiltFromTheLevels) {
    MakeAdventureLevels();
    struct Case {
        const char* label;
        std::string keys;
        std::vector<int> inventory;
        int itemsLeft;
    } const cases[] = {
        // Level 1's rope was used on its target; the junk's hook is in hand;
        // the lamp of vladivostok is still to find.
        {"found", SaveKeyXml("_advItemFound", "false") + SaveKeyXml("_levelItems0__advItemFound", "true") +
                      SaveKeyXml("_levelItems0__foundItems", "1") + SaveKeyXml("_levelItems0__foundItem0", "adv_hook"),
         {11}, 1},
        // A hook that is an unfound object of the search is not in hand.
        {"unfound", SaveKeyXml("_levelItems0__advItemFound", "true") + SaveKeyXml("_levelItems0__notFoundItems", "1") +
                        SaveKeyXml("_levelItems0__notFoundItem0", "adv_hook"),
         {}, 1},
        // Used on its target in this level: gone.
        {"finished", SaveKeyXml("_advItemFinished", "true") + SaveKeyXml("_levelItems0__advItemFound", "true"), {}, 1},
        // Nothing found: both locations still hold their items.
        {"none", "", {}, 2},
    };
    for (const Case& c : cases) {
        WriteSave(SaveKeyXml("_currentLevel", "2") + SaveKeyXml("_levelItems", "2") + c.keys);
        script->inventory.clear();
        script->advItemFinished = false;
        script->LoadGame();
        std::vector<int> ids;
        for (AdvItemRecord* a : script->inventory) ids.push_back(a->id);
        EXPECT_EQ(ids, c.inventory) << c.label;
        EXPECT_EQ(script->itemsLeft, c.itemsLeft) << c.label;
    }
}

TEST_F(SavedGameTest, GroupsAndCountsFromTheFileAreBounded) {
    MakeAdventureLevels();
    std::string keys = SaveKeyXml("_currentLevel", "2") + SaveKeyXml("_levelItems", "2000000000");
    for (int g = 0; g < 4; ++g) keys += SaveKeyXml("_levelItems" + std::to_string(g) + "__locID", std::to_string(7000 + g));
    keys += SaveKeyXml("_levelItems0__foundItems", "2000000000") + SaveKeyXml("_levelItems1__notFoundItems", "2147483647") +
            SaveKeyXml("_levelItems1__notFoundItem0", "item_lamp") + SaveKeyXml("_levelItems0__foundItems", "-5");
    WriteSave(keys);
    // Counts beyond what the file holds make it damaged: nothing is played.
    script->currentLevel = 1;
    EXPECT_FALSE(script->LoadGame());
    EXPECT_EQ(script->currentLevel, 1);

    // Counts within the file are read as far as the level has groups.
    keys = SaveKeyXml("_currentLevel", "2") + SaveKeyXml("_levelItems", "4");
    for (int g = 0; g < 4; ++g) keys += SaveKeyXml("_levelItems" + std::to_string(g) + "__locID", std::to_string(7000 + g));
    WriteSave(keys);
    EXPECT_TRUE(script->LoadGame());
    ASSERT_EQ(script->levelItems.size(), 2u);
    EXPECT_EQ(script->levelItems[0]->locationId, 7000);
    EXPECT_EQ(script->levelItems[1]->locationId, 7001);

    // A file that does not parse changes nothing.
    WriteSave("<unclosed");
    script->currentLevel = 5;
    script->LoadGame();
    EXPECT_EQ(script->currentLevel, 5);
}

// The found and not-found counts are bounded by the elements the file
// holds, so a huge count costs no more than the file: each load ends at
// once.  The smaller count comes first, so a count read without its bound
// fails there in seconds instead of looping through the larger one.
TEST_F(SavedGameTest, HugeCountsFromTheFileLoadAtOnce) {
    MakeAdventureLevels();
    for (const char* count : {"10000000", "2000000000", "2147483647"}) {
        WriteSave(SaveKeyXml("_currentLevel", "2") + SaveKeyXml("_levelItems", "2") +
                  SaveKeyXml("_levelItems0__foundItems", count) + SaveKeyXml("_levelItems1__notFoundItems", count) +
                  SaveKeyXml("_levelItems1__notFoundItem0", "item_lamp"));
        const auto start = std::chrono::steady_clock::now();
        script->LoadGame();
        ASSERT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << "counts of " << count;
    }
}

TEST_F(SavedGameTest, AFailedWriteKeepsTheOldSaveAndTable) {
    AddLevel({{L"phuket", 1}});
    const std::string previousSave = "<KXN2><_currentLevel data=\"1\" /></KXN2>";
    const std::string previousTable =
        "<KXN2><highScore0__name data=\"Bo\" /><highScore0__score data=\"5\" /><highScore0__level data=\"1\" /></KXN2>";
    Write("user/Saved Games/Ann.xml", previousSave);
    Write("user/Saved Games/highScores.xml", previousTable);
    script->totalScore = 999999;
    MarkLog();
    {
        testfiles::FileSizeLimit limit(16);
        EXPECT_FALSE(script->SaveGame());
    }
    EXPECT_EQ(testfiles::ReadBytes((dataFolder() / "user/Saved Games/Ann.xml").string()), previousSave);
    EXPECT_EQ(testfiles::ReadBytes((dataFolder() / "user/Saved Games/highScores.xml").string()), previousTable);
    EXPECT_EQ(LoggedSinceMark(L"can't save file"), 2);
    // Unlimited, both are replaced.
    EXPECT_TRUE(script->SaveGame());
    EXPECT_NE(testfiles::ReadBytes((dataFolder() / "user/Saved Games/Ann.xml").string()), "previous save");
    EXPECT_EQ(script->LoadHighScores().at(0).name, L"Ann");
}

TEST_F(SavedGameTest, SaveIfPlayingSavesOnlyInPlayWithAPlayer) {
    AddLevel({{L"phuket", 1}});
    // A close after a scene was left or won, before the map's save, keeps
    // the scene (the game goes on from the map); a race cut off before its
    // outcome is dealt again, and after a won or skipped board the save
    // keeps the board as the tally, so that it is not played again.
    constexpr int kNone = -1;
    struct Case {
        int state;
        const wchar_t* player;
        int resumes;  // the saved "_loadedGameState"; kNone: nothing written
    } const cases[] = {{State::kSearchScene, L"Ann", State::kSearchScene},
                       {State::kBoardPlay, L"Ann", State::kBoardPlay},
                       {State::kJournal, L"Ann", State::kJournal},
                       {State::kUpgradeShop, L"Ann", State::kUpgradeShop},
                       {State::kScoreTally, L"Ann", State::kAfterTally},
                       {State::kLeaveTally, L"Ann", State::kAfterTally},
                       {State::kAfterTally, L"Ann", kNone},
                       {State::kSceneJudgement, L"Ann", State::kSceneJudgement},
                       {State::kCoinFlights, L"Ann", State::kCoinFlights},
                       {State::kSceneTeardown, L"Ann", State::kSceneTeardown},
                       {State::kEnterBoard, L"Ann", State::kEnterBoard},
                       {State::kBoardAttempt, L"Ann", State::kBoardPlay},
                       {State::kBoardTimeOutRestart, L"Ann", State::kBoardPlay},
                       {State::kBoardCompleteWait, L"Ann", State::kScoreTally},
                       {State::kRevealStart, L"Ann", State::kScoreTally},
                       {State::kRevealJewelEmerges, L"Ann", State::kScoreTally},
                       {State::kRevealEnd, L"Ann", State::kScoreTally},
                       {State::kScrollingResult, L"Ann", State::kMap},
                       {State::kScrollingDone, L"Ann", State::kMap},
                       {State::kScrollingRelease, L"Ann", State::kMap},
                       {State::kScrollingScreen, L"Ann", kNone},
                       {State::kScrollingRetry, L"Ann", kNone},
                       {State::kSearchSceneStop, L"Ann", kNone},
                       {State::kSceneTimeOut, L"Ann", kNone},
                       {State::kClosingMovie, L"Ann", kNone},
                       {State::kMap, L"Ann", kNone},
                       {State::kSearchScene, L"", kNone},
                       {State::kSceneTeardown, L"", kNone}};
    for (const Case& c : cases) {
        std::filesystem::remove(SaveFile());
        script->playerName = c.player;
        script->StartWithState(L"", c.state);
        script->SaveIfPlaying();
        ASSERT_EQ(std::filesystem::exists(SaveFile()), c.resumes != kNone) << c.state;
        if (c.resumes == kNone) continue;
        std::ifstream in(SaveFile());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find("<_loadedGameState data=\"" + std::to_string(c.resumes) + "\""), std::string::npos)
            << c.state << "\n" << text;
    }
}

// A save that resumes on the tally after a won board keeps the board's
// points for the tally's line, so that its lines add up to the score; a
// board the player left resumes from the reveal, which tells the tally
// that it pays no bonus of its own.  A save that resumes anywhere else
// carries no board points, and reads as before.
TEST_F(SavedGameTest, AWonOrSkippedBoardReachesTheTallyOfTheNextStart) {
    AddLevel({{L"phuket", 1}});
    const struct {
        const char* what;
        int state;
        bool skipped;
        int resumes;
    } cases[] = {{"won", State::kRevealSunstone, false, State::kScoreTally},
                 {"skipped", State::kRevealStart, true, State::kRevealStart},
                 {"won, waiting for its end", State::kBoardCompleteWait, false, State::kScoreTally}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(SaveFile());
        script->playerName = L"Ann";
        script->totalScore = 3100;
        script->boardScore = c.skipped ? 0 : 2320;
        script->boardLeftByPlayer = c.skipped;
        script->boardUnavailable = false;
        script->StartWithState(L"", c.state);
        ASSERT_TRUE(script->SaveIfPlaying());
        script->boardScore = -1;
        ASSERT_TRUE(script->LoadGame());
        EXPECT_EQ(script->loadedGameState, c.resumes);
        EXPECT_EQ(script->totalScore, 3100);
        if (!c.skipped) EXPECT_EQ(script->boardScore, 2320);
    }
    // On the board itself the deal goes back: nothing of the board is kept.
    std::filesystem::remove(SaveFile());
    script->boardScore = 700;
    script->boardLeftByPlayer = false;
    script->StartWithState(L"", State::kBoardPlay);
    ASSERT_TRUE(script->SaveIfPlaying());
    std::ifstream in(SaveFile());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("_boardScore"), std::string::npos) << text;
}

// A close while the pause menu, or the options or help opened from it,
// stands over a board cuts the board's race off as a close on the board
// does: the deal's points go back and the board is dealt again.  Over a
// scene the pause saves nothing, as before.
TEST_F(SavedGameTest, APauseOverABoardClosesAsTheBoardDoes) {
    AddLevel({{L"phuket", 1}});
    constexpr int kNone = -1;
    struct Case {
        int state, before;
        int resumes;  // the saved "_loadedGameState"; kNone: nothing written
    } const cases[] = {
        {State::kPauseMenu, State::kBoardPlay, State::kBoardPlay},
        {State::kOptionsFromPause, State::kBoardPlay, State::kBoardPlay},
        {State::kHelpFromPause, State::kBoardPlay, State::kBoardPlay},
        {State::kOptionsClosedToPause, State::kBoardPlay, State::kBoardPlay},
        {State::kHelpClosedToPause, State::kBoardPlay, State::kBoardPlay},
        {State::kPauseMenu, State::kSearchScene, kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        std::filesystem::remove(SaveFile());
        script->playerName = L"Ann";
        script->totalScore = 1500;
        script->boardScore = c.before == State::kBoardPlay ? 500 : 0;
        script->stateBeforePause = c.before;
        script->StartWithState(L"", c.state);
        script->SaveIfPlaying();
        ASSERT_EQ(std::filesystem::exists(SaveFile()), c.resumes != kNone);
        if (c.resumes == kNone) continue;
        std::ifstream in(SaveFile());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find("<_loadedGameState data=\"" + std::to_string(c.resumes) + "\""), std::string::npos) << text;
        EXPECT_NE(text.find("<_totalScore data=\"1000\""), std::string::npos) << "the deal's points stayed\n" << text;
        EXPECT_EQ(script->boardScore, 0);
    }
}

TEST_F(SavedGameTest, SavedGameExistsTakesThePlainName) {
    WriteSave(SaveKeyXml("_currentLevel", "1"));
    struct Case {
        const wchar_t* name;
        const wchar_t* plain;
        bool exists;
    } const cases[] = {{L"{click=2072}Ann{/click}", L"Ann", true},
                       {L"Ann", L"Ann", true},
                       {L"Bob", L"Bob", false},
                       {L"{click=2073}Bob{/click}", L"Bob", false}};
    for (const Case& c : cases) {
        script->playerName = c.name;
        EXPECT_EQ(script->SavedGameExists(), c.exists) << c.plain;
        EXPECT_EQ(script->playerName, c.plain);
    }
}

class ContinuedLevelLoadTest : public SavedGameTest {
protected:
    void SetUp() override {
        SavedGameTest::SetUp();
        WriteScript("xml/scripts/levels.xml",
                    "<?xml version='1.0'?><data><levels><level number='1' time='300'>"
                    "<location name='phuket' set='1'/></level></levels></data>");
        WriteScript("xml/scripts/HOG_Screens/phuket.xml",
                    "<hogResources><hogitems><hogitem name='item_cup' image='item_cup'/></hogitems>"
                    "<search_sets><search_1_searches numToFind='1'><search id='item_cup'/></search_1_searches>"
                    "</search_sets></hogResources>");
        DefineImage("gui_dark_numbers", 55, 4, 4);
        script->game = &game;
        script->currentLevel = -13;
    }
    void TearDown() override {
        script->game = nullptr;
        SavedGameTest::TearDown();
    }
    MinGame game;
};

TEST_F(ContinuedLevelLoadTest, ASaveWithThreeCoinsResumesTheBoardAtItsStart) {
    struct Case {
        int hints;
        int hintsAfter;
        int score;
    } const cases[] = {{0, 1, 0}, {2, 2, 500}};
    for (const Case& c : cases) {
        WriteSave(SaveKeyXml("_currentLevel", "1") + SaveKeyXml("_hintsLevel", "2") + SaveKeyXml("_coinNum", "3") +
                  SaveKeyXml("_currentHints", std::to_string(c.hints)) + SaveKeyXml("_loadedGameState", "186") +
                  SaveKeyXml("_levelItems", "1") + SaveKeyXml("_levelItems0__notFoundItems", "1") +
                  SaveKeyXml("_levelItems0__notFoundItem0", "item_cup"));
        script->LoadLevels();
        EXPECT_EQ(script->GetDelayedState(), State::kEnterBoard) << c.hints;
        EXPECT_EQ(script->coins, 0);
        EXPECT_EQ(script->hints, c.hintsAfter);
        EXPECT_EQ(script->totalScore, c.score);
        EXPECT_EQ(script->awards[MinGameScript::kAwardYoureSpecial], 1);
        ASSERT_EQ(script->levelItems.size(), 1u);
        EXPECT_EQ(script->itemsLeft, 1);
        EXPECT_FALSE(script->isNewGame);
    }
    // Without a save the level load starts a new game.
    std::filesystem::remove(SaveFile());
    script->LoadLevels();
    EXPECT_TRUE(script->isNewGame);
    EXPECT_EQ(script->GetDelayedState(), State::kOpeningMovie);
    EXPECT_EQ(script->itemsLeft, 1);
}

}  // namespace
