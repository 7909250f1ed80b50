// A program killed anywhere on a level's way out comes back where it was
// killed.  A kill leaves exactly what is on the disk at that moment, so a
// run played by input from a save near level 1's end copies the player's
// folder at each step: the last scene won, the board entered, the board's
// outcome (the board skipped by its Skip button and "Yes"), the tally, the
// shop after a purchase, level 2's journal and level 2's map.  Each copy is
// then started again on the real loop, and Play must give back that step:
// the level, the score, the jewels and the upgrade bought, on the screen
// the step stood on, never a board played again nor a bonus paid twice.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "adventure/app/MinGame.h"
#include "adventure/content/GameItems.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "shell/ApplicationWin32.h"
#include "tests/adventure/boardendtoend/BoardPlayer.h"
#include "tests/adventure/endtoend/EndToEndInput.h"
#include "tests/adventure/playthrough/PlaythroughSteps.h"

#ifdef KX_HAS_SAMPLE_SET

// A named namespace: the unity build joins this file with others that
// have helpers of the same names.
namespace killatlevelend {

namespace fs = std::filesystem;

using e2etest::Centre;
using e2etest::ClickAt;
using e2etest::FindButton;
using e2etest::InState;
using playthrough::Runner;

class KillRunGame : public e2etest::GuardedGame {
public:
    KillRunGame() : GuardedGame(12000) {}
};

// Kira's game near level 1's end: the ruins and the valley behind her, the
// gardens searched but for the cup (their key used on the door, their
// dragonfly caught), thirty jewels to spend; two hints and a minute of
// freeze time left, which the tally of a skipped board does not pay for
// (a won board's tally would); tips off.
constexpr const char* kNearLevelEndSave =
    "<KXN2><_currentLevel data=\"1\" /><_hintsLevel data=\"3\" /><_freezeTimeLevel data=\"1\" />"
    "<_freezeTimeRemaining data=\"60000\" /><_timeLeft data=\"400000\" />"
    "<_launchJournalFirstTime data=\"false\" /><_advItemFound data=\"true\" /><_advItemFinished data=\"true\" />"
    "<_totalScore data=\"3000\" /><_jewelNum data=\"30\" /><_currentHints data=\"2\" />"
    "<_levelItems data=\"3\" />"
    "<_levelItems0__locID data=\"5001\" /><_levelItems0__advItemFound data=\"true\" />"
    "<_levelItems0__hasDragonFly data=\"true\" /><_levelItems0__dragonFlyFound data=\"true\" />"
    "<_levelItems0__foundItems data=\"5\" />"
    "<_levelItems0__foundItem0 data=\"item_taj_key\" /><_levelItems0__foundItem1 data=\"item_taj_clock\" />"
    "<_levelItems0__foundItem2 data=\"coin_taj\" /><_levelItems0__foundItem3 data=\"jewel_taj\" />"
    "<_levelItems0__foundItem4 data=\"adv_taj_item\" />"
    "<_levelItems0__notFoundItems data=\"1\" /><_levelItems0__notFoundItem0 data=\"item_taj_cup\" />"
    "<_levelItems1__locID data=\"5002\" /><_levelItems1__scrollingVisited data=\"true\" />"
    "<_levelItems1__foundItems data=\"0\" /><_levelItems1__notFoundItems data=\"0\" />"
    "<_levelItems2__locID data=\"5003\" /><_levelItems2__obscuredVisited data=\"true\" />"
    "<_levelItems2__foundItems data=\"0\" /><_levelItems2__notFoundItems data=\"0\" />"
    "<_loadedGameState data=\"136\" /></KXN2>";

// The freeze time's level once the run's purchase is made.
constexpr int kFreezeLevelBought = 2;

// What the player has at a moment of the run.
struct Standing {
    int level = -1;
    int score = -1;
    int jewels = -1;
    int freezeLevel = -1;
};

Standing StandingOf(const MinGameScript& s) { return {s.currentLevel, s.totalScore, s.jewels, s.freezeTimeLevel}; }

// Where a restart is to go on: the screen a step stood on.
enum class Back { kBoard, kTally, kShop, kJournal, kMap };

const char* NameOf(Back back) {
    switch (back) {
    case Back::kBoard: return "the board";
    case Back::kTally: return "the tally";
    case Back::kShop: return "the shop";
    case Back::kJournal: return "the journal";
    case Back::kMap: return "the map";
    }
    return "?";
}

// The screen of play a restart has settled on, by what a player sees there.
bool OnScreen(MinGameScript& s, Back back) {
    switch (back) {
    case Back::kBoard: return InState(s, State::kBoardPlay) && FindButton(&s, ClickId::kBoardSkip);
    case Back::kTally: return InState(s, State::kScoreTally) && FindButton(&s, ClickId::kFinishTally);
    case Back::kShop: return InState(s, State::kUpgradeShop) && FindButton(&s, ClickId::kShopContinue);
    case Back::kJournal: return InState(s, State::kJournal) && FindButton(&s, ClickId::kJournalBack);
    case Back::kMap: return InState(s, State::kMap) && s.mapReady;
    }
    return false;
}

// A copy of the player's folder, taken as the run stood at one step.
struct Copy {
    Copy(const char* stepName, std::function<bool(MinGameScript&)> when, Back backOn)
        : step(stepName), at(std::move(when)), back(backOn) {}
    const char* step;
    std::function<bool(MinGameScript&)> at;
    Back back;
    fs::path folder;
    Standing standing;
    bool taken = false;
};

// A start on the same user folder as the run before it: a lock folder of
// its own, as the next process has.
void UseFreshLockFolder(const fs::path& home, const std::string& name) {
    const fs::path run = home / name;
    fs::create_directories(run);
    fs::permissions(run, fs::perms::owner_all, fs::perm_options::replace);
    ::setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
}

void PlayMainMenu(Runner& run) {
    run.Add({"the main menu", 3000,
             [](MinGameScript& s) {
                 return InState(s, State::kMainMenu) && s.playerName == L"Kira" && FindButton(&s, ClickId::kPlay);
             },
             [](MinGameScript& s) { e2etest::ClickButton(s, ClickId::kPlay); }});
}

class KillAtLevelEndEndToEndTest : public e2etest::GameFolderTest {
protected:
    void SetUp() override {
        GameFolderTest::SetUp();
        auto write = [this](const char* file, const std::string& text) {
            std::ofstream out(saved_ / file, std::ios::binary);
            out << text;
        };
        write("LatestUser.xml", "<KXN2><_playerName data=\"Kira\" /><FullScreen data=\"false\" /></KXN2>");
        write("Profiles.xml",
              "<KXN2><_playerProfiles data=\"1\" /><_playerProfiles0__name data=\"Kira\" />"
              "<_playerProfiles0__toolTipsOn data=\"false\" /></KXN2>");
        write("Kira.xml", kNearLevelEndSave);
    }

    void TakeCopy(Copy& copy, MinGameScript& s, int number) {
        copy.folder = fs::path(home_.path()) / ("kill-" + std::to_string(number));
        fs::remove_all(copy.folder);
        fs::copy(saved_, copy.folder, fs::copy_options::recursive);
        copy.standing = StandingOf(s);
        copy.taken = true;
    }

    // The copy's folder put back in place of the player's, as a restart
    // after a kill there finds it.
    void PutBack(const Copy& copy) {
        fs::remove_all(saved_);
        fs::copy(copy.folder, saved_, fs::copy_options::recursive);
    }
};

TEST_F(KillAtLevelEndEndToEndTest, EveryStepOfALevelsEndComesBackAfterAKill) {
    std::vector<Copy> copies;
    copies.push_back(Copy("the scene won", [](MinGameScript& s) { return s.GetState() == State::kEnterBoard; },
                          Back::kBoard));
    copies.push_back(
        Copy("the board entered", [](MinGameScript& s) { return OnScreen(s, Back::kBoard); }, Back::kBoard));
    copies.push_back(Copy("the board's outcome", [](MinGameScript& s) { return s.GetState() == State::kRevealStart; },
                          Back::kTally));
    copies.push_back(
        Copy("the tally", [](MinGameScript& s) { return s.GetState() == State::kScoreTally; }, Back::kShop));
    copies.push_back(Copy("the shop after a purchase",
                          [](MinGameScript& s) {
                              return InState(s, State::kUpgradeShop) && s.freezeTimeLevel == kFreezeLevelBought;
                          },
                          Back::kShop));
    copies.push_back(Copy("level 2's journal",
                          [](MinGameScript& s) { return OnScreen(s, Back::kJournal) && s.currentLevel == 2; },
                          Back::kJournal));
    copies.push_back(Copy("level 2's map",
                          [](MinGameScript& s) { return OnScreen(s, Back::kMap) && s.currentLevel == 2; }, Back::kMap));

    // The run without a kill: the cup, the board skipped, the tally, a
    // second level of freeze time bought, on to level 2's journal and map.
    Runner run(fs::path(KX_TEST_BINARY_DIR) / "killatlevelend", std::getenv("KX_PLAYTHROUGH_SHOTS"));
    PlayMainMenu(run);
    playthrough::TravelTo(run, "the gardens on the map", L"tajMahalGardens");
    HOGItem* cup = nullptr;
    run.Add({"the cup", 3000,
             [&cup](MinGameScript& s) {
                 return InState(s, State::kSearchScene) && !s.sceneInputLocked &&
                        (cup = e2etest::ListedObjectOnScreen(s, L"item_taj_cup")) != nullptr;
             },
             [&cup](MinGameScript&) { ClickAt(Centre(*cup)); }});
    run.Add({"the board's Skip", 3000, [](MinGameScript& s) { return OnScreen(s, Back::kBoard); },
             [](MinGameScript& s) { boarde2e::ClickSkipButton(s); }});
    run.Add({"the leave question's Yes", 600,
             [](MinGameScript& s) { return InState(s, State::kBoardPlay) && boarde2e::LeaveQuestionShown(s); },
             [](MinGameScript& s) { e2etest::ClickButton(s, ClickId::kLeaveBoardYes); }});
    run.Add({"the tally", 1500, [](MinGameScript& s) { return OnScreen(s, Back::kTally); },
             [](MinGameScript& s) { e2etest::ClickButton(s, ClickId::kFinishTally); }});
    Standing inShop;
    run.Add({"the shop", 600,
             [](MinGameScript& s) { return OnScreen(s, Back::kShop) && FindButton(&s, ClickId::kBuyFreezeTime); },
             [&inShop](MinGameScript& s) {
                 inShop = StandingOf(s);
                 e2etest::ClickButton(s, ClickId::kBuyFreezeTime);
             }});
    run.Add({"the shop's way on", 600,
             [](MinGameScript& s) { return OnScreen(s, Back::kShop) && s.freezeTimeLevel == kFreezeLevelBought; },
             [](MinGameScript& s) { e2etest::ClickButton(s, ClickId::kShopContinue); }});
    run.Add({"level 2's journal", 3000,
             [](MinGameScript& s) { return OnScreen(s, Back::kJournal) && s.currentLevel == 2; },
             [](MinGameScript& s) { e2etest::ClickButton(s, ClickId::kJournalBack); }});
    run.Add({"level 2's map", 3000, [](MinGameScript& s) { return OnScreen(s, Back::kMap) && s.currentLevel == 2; },
             [](MinGameScript&) { ts::ApplicationWin32::GetInstance()->PostQuit(); }});
    {
        auto* game = new KillRunGame();
        size_t next = 0;
        game->afterFrame = [&]() {
            MinGameScript* script = game->GetScript();
            if (!script || game->IsLoading()) return;
            // The disk as a kill in this frame would leave it.
            if (next < copies.size() && copies[next].at(*script)) {
                TakeCopy(copies[next], *script, int(next));
                ++next;
            }
            if (!run.Done()) run.Frame(*script);
        };
        ts::ApplicationWin32::GetInstance()->Run(game, "");
    }
    ASSERT_TRUE(run.Done()) << run.Where();
    for (const Copy& copy : copies) ASSERT_TRUE(copy.taken) << copy.step << " never came: " << run.Where();
    // The save at the scene's win holds the scene's clock, not the eight
    // minutes the board gives itself.
    const std::string sceneWon = e2etest::ReadWholeFile(copies[0].folder / "Kira.xml");
    const std::string clockKey = "<_timeLeft data=\"";
    const size_t clockAt = sceneWon.find(clockKey);
    ASSERT_NE(clockAt, std::string::npos) << sceneWon.substr(0, 300);
    const int savedClock = std::atoi(sceneWon.c_str() + clockAt + clockKey.size());
    EXPECT_GT(savedClock, 300000);
    EXPECT_LE(savedClock, 400000) << "the board's clock was saved";
    // The skipped board's tally paid no bonus of its own, and the purchase
    // was made from what the shop held.  (That a resumed tally pays a won
    // board's bonuses once is the step saves' unit tests'.)
    EXPECT_EQ(inShop.score, copies[2].standing.score);
    ASSERT_GE(inShop.jewels, 20);

    // Each copy started again.
    int number = 0;
    for (const Copy& copy : copies) {
        SCOPED_TRACE(copy.step);
        PutBack(copy);
        UseFreshLockFolder(home_.path(), "run-" + std::to_string(++number));
        // With a shots folder, each restart's screens go to a folder of
        // their own in it.
        const char* shots = std::getenv("KX_PLAYTHROUGH_SHOTS");
        const std::string restartShots = shots ? std::string(shots) + "/restart-" + std::to_string(number) : "";
        Runner again(fs::path(KX_TEST_BINARY_DIR) / "killatlevelend", shots ? restartShots.c_str() : nullptr);
        PlayMainMenu(again);
        Standing back;
        const Back where = copy.back;
        again.Add({"the first screen of play", 6000,
                   [](MinGameScript& s) {
                       for (Back b : {Back::kBoard, Back::kTally, Back::kShop, Back::kJournal, Back::kMap})
                           if (OnScreen(s, b)) return true;
                       return false;
                   },
                   [&](MinGameScript& s) {
                       back = StandingOf(s);
                       EXPECT_TRUE(OnScreen(s, where)) << "not back on " << NameOf(where) << "; states "
                                                       << ::testing::PrintToString(again.statesSeen);
                       // A tally given back is counted to its end: the shop
                       // after it holds what the run's own shop held.
                       if (where == Back::kTally && OnScreen(s, Back::kTally))
                           e2etest::ClickButton(s, ClickId::kFinishTally);
                       else
                           ts::ApplicationWin32::GetInstance()->PostQuit();
                   }});
        Standing shopAfterTally;
        if (where == Back::kTally)
            again.Add({"the shop after the tally", 600, [](MinGameScript& s) { return OnScreen(s, Back::kShop); },
                       [&shopAfterTally](MinGameScript& s) {
                           shopAfterTally = StandingOf(s);
                           ts::ApplicationWin32::GetInstance()->PostQuit();
                       }});
        auto* game = new KillRunGame();
        game->afterFrame = [&]() {
            MinGameScript* script = game->GetScript();
            if (script && !game->IsLoading() && !again.Done()) again.Frame(*script);
        };
        ts::ApplicationWin32::GetInstance()->Run(game, "");
        // The other steps are still tried: each tells its own fault.
        if (!again.Done()) continue;

        EXPECT_EQ(back.level, copy.standing.level);
        EXPECT_EQ(back.jewels, copy.standing.jewels);
        EXPECT_EQ(back.freezeLevel, copy.standing.freezeLevel);
        if (where == Back::kTally) {
            // The tally books its bonuses as it opens, once, and nothing
            // for the time of a board the player left: as much as the
            // run's own tally paid.
            EXPECT_EQ(back.score, inShop.score);
            EXPECT_EQ(shopAfterTally.score, inShop.score);
        } else {
            EXPECT_EQ(back.score, copy.standing.score);
        }
        // Never a board played again once it was won or left.
        if (where != Back::kBoard) {
            for (int state : again.statesSeen)
                EXPECT_TRUE(state != State::kEnterBoard && state != State::kBoardPlay)
                    << "the board came again; states " << ::testing::PrintToString(again.statesSeen);
        }
        // Nor the tally once it had paid.
        if (where == Back::kShop || where == Back::kJournal || where == Back::kMap) {
            for (int state : again.statesSeen) EXPECT_NE(state, State::kScoreTally) << "the tally came again";
        }
    }
}

}  // namespace killatlevelend

#endif  // KX_HAS_SAMPLE_SET
