// A window closed after a won scene keeps the scene: a new player plays
// level 1's first scene by input to its "Scene complete!", the window is
// closed by the window manager's close while the scene ends, and the next
// start resumes after the scene with its score.  The end signals and a lost
// display end a game in progress as the close does.
#include <gtest/gtest.h>

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "adventure/app/MinGame.h"
#include "adventure/content/Flights.h"
#include "adventure/content/GameItems.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/Actor.h"
#include "scene/Modifier.h"
#include "platform/win32/Win32Ending.h"
#include "platform/win32/Win32Time.h"
#include "shell/ApplicationWin32.h"
#include "tests/adventure/endtoend/EndToEndInput.h"
#include "tests/adventure/playthrough/PlaythroughSteps.h"

#ifdef KX_HAS_SAMPLE_SET

extern char** environ;

namespace {

namespace fs = std::filesystem;

using e2etest::Centre;
using e2etest::ClickAt;
using e2etest::FindButton;
using e2etest::InState;
using e2etest::ScenePlays;
using e2etest::DragonflyPoint;
using playthrough::Play;
using playthrough::Runner;

class CloseRunGame : public e2etest::GuardedGame {
public:
    CloseRunGame() : GuardedGame(30000) {}
};

// The scene with its adventure item played to its end by input: the
// listed objects, an open tip closed, the item taken from the inventory to
// its target, and the dragonfly, each as it shows.
void PlaySceneWithItem(Runner& run) {
    auto what = [](MinGameScript& s, ts::Point& at) {
        if (!ScenePlays(s) && !(InState(s, State::kSearchScene) && (s.advTipShowing || s.holdingObject))) return 0;
        if (HOGItem* item = e2etest::ListedObjectOnScreen(s)) return at = Centre(*item), 1;
        if (s.holdingObject) {
            for (auto& item : s.sceneItems)
                if (item && item->image == s.advTargetName) return at = Centre(*item), 2;
            return 0;
        }
        if (s.advItemFound && !s.advItemFinished) {
            if (Item* slot = FindButton(&s, ClickId::kInventorySlot1)) return at = Centre(*slot), 1;
            if (Item* tab = FindButton(&s, ClickId::kInventoryTab2)) return at = Centre(*tab), 1;
        }
        return DragonflyPoint(s, at) ? 1 : 0;
    };
    run.Add({"the scene's finds and its item", 12000,
             [what](MinGameScript& s) {
                 ts::Point at;
                 return what(s, at) != 0;
             },
             [what](MinGameScript& s) {
                 ts::Point at;
                 if (Item* ok = FindButton(&s, ClickId::kToolTipDone); ok && !s.holdingObject) ClickAt(Centre(*ok));
                 if (what(s, at) == 2) e2etest::PushMouse(SDL_MOUSEMOTION, at.x - 20, at.y - 20);
                 ClickAt(at);
             },
             [](MinGameScript& s) { return s.levelCompleteShown; }});
}

// The window manager's close of the game's window.
void PushWindowClose() {
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.windowID = e2etest::GameWindowId();
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    e2etest::PushEvent(close);
}

// A start on the same user folder as the run before it: a lock folder of
// its own, as the next process has (the game keeps its single-instance lock
// for its process's life).
void UseFreshLockFolder(const AppTestHome& home, const char* name) {
    const fs::path run = fs::path(home.path()) / name;
    fs::create_directories(run);
    fs::permissions(run, fs::perms::owner_all, fs::perm_options::replace);
    ::setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
}

// The ride's finds fly to the jewel counter: a flight of them is on the way.
bool RideTokenFlying(Item* item) {
    if (!item) return false;
    for (Modifier* m : item->GetModifiers())
        if (dynamic_cast<MySSMoveTo*>(m)) return true;
    for (Item* child : item->GetChildren())
        if (RideTokenFlying(child)) return true;
    return false;
}

class CloseKeepsProgressEndToEndTest : public e2etest::GameFolderTest {};

// The close comes in the first state after the scene's "Scene complete!"
// (its judgement, on the way to the map): the map's save is still to come.
TEST_F(CloseKeepsProgressEndToEndTest, AWindowClosedAsTheSceneEndsKeepsItForTheNextStart) {
    auto* game = new CloseRunGame();
    Runner run(fs::path(KX_TEST_BINARY_DIR) / "closekeeps", nullptr);
    playthrough::NewPlayerToFirstMap(run, "Cleo");
    playthrough::TravelTo(run, "the gardens on the map", L"tajMahalGardens");
    PlaySceneWithItem(run);
    int stateAtClose = -1, scoreAtClose = -1, leftAtClose = -1;
    bool closed = false;
    game->afterFrame = [&]() {
        MinGameScript* script = game->GetScript();
        if (!script || game->IsLoading() || closed) return;
        if (!run.Done()) {
            run.Frame(*script);
            return;
        }
        if (script->GetState() == State::kSearchScene) return;
        stateAtClose = script->GetState();
        scoreAtClose = script->totalScore;
        leftAtClose = script->itemsLeft;
        PushWindowClose();
        closed = true;
    };
    ts::ApplicationWin32::GetInstance()->Run(game, "");
    ASSERT_TRUE(run.Done()) << run.Where();
    ASSERT_TRUE(closed);
    EXPECT_NE(stateAtClose, State::kMap) << "closed before the map's own save";
    EXPECT_GT(scoreAtClose, 0);
    EXPECT_EQ(ts::ApplicationWin32::GetInstance()->GetGame(), nullptr) << "the close ended the loop";

    // The next start: the main menu shows her; Play takes her on to the map
    // after the scene, with its score and its finds.
    UseFreshLockFolder(home_, "run-second");
    auto* again = new CloseRunGame();
    Runner second(fs::path(KX_TEST_BINARY_DIR) / "closekeeps", nullptr);
    second.Add({"the main menu at the next start", 3000,
                [](MinGameScript& s) { return InState(s, State::kMainMenu) && FindButton(&s, ClickId::kPlay); },
                [](MinGameScript& s) { e2etest::ClickButton(s, ClickId::kPlay); }});
    int scoreShown = -1, leftShown = -1, levelShown = -1;
    std::wstring player;
    second.Add({"the map after the scene", 6000, [](MinGameScript& s) { return InState(s, State::kMap) && s.mapReady; },
                [&](MinGameScript& s) {
                    player = s.playerName;
                    levelShown = s.currentLevel;
                    scoreShown = s.totalScore;
                    leftShown = s.itemsLeft;
                    ts::ApplicationWin32::GetInstance()->PostQuit();
                }});
    again->afterFrame = [&]() {
        MinGameScript* script = again->GetScript();
        if (script && !again->IsLoading() && !second.Done()) second.Frame(*script);
    };
    ts::ApplicationWin32::GetInstance()->Run(again, "");
    ASSERT_TRUE(second.Done()) << second.Where();
    EXPECT_EQ(player, L"Cleo");
    EXPECT_EQ(levelShown, 1);
    EXPECT_EQ(scoreShown, scoreAtClose) << "the scene's score is kept";
    EXPECT_EQ(leftShown, leftAtClose) << "the scene's finds are kept";
}

// A close after a ride's result keeps the ride.  A new player plays the
// gardens by input, then rides the train to its result and answers its OK;
// the window is closed while the finds fly to the jewel counter, before the
// map that books the ride.  The next start has the jewels, and the ride is
// behind her.
TEST_F(CloseKeepsProgressEndToEndTest, AWindowClosedAfterARidesResultKeepsTheRide) {
    auto* game = new CloseRunGame();
    Runner ride(fs::path(KX_TEST_BINARY_DIR) / "closeride", nullptr);
    playthrough::NewPlayerToFirstMap(ride, "Dora");
    playthrough::TravelTo(ride, "the gardens on the map", L"tajMahalGardens");
    PlaySceneWithItem(ride);
    playthrough::TravelTo(ride, "the ruins' ride on the map", L"monkeyRuinsCity");
    playthrough::RidePanel panel;
    ride.Add({"the ride's start", 3000,
              [](MinGameScript& s) {
                  return InState(s, State::kScrollingScreen) && FindButton(&s, ClickId::kScrollingStart);
              },
              [&](MinGameScript& s) {
                  panel = playthrough::ReadRidePanel(s);
                  e2etest::ClickButton(s, ClickId::kScrollingStart);
              }});
    SSSItem* curio = nullptr;
    ride.Add({"the ride's objects", 3000,
              [&](MinGameScript& s) {
                  return InState(s, State::kScrollingScreen) && !s.scrollDialogOpen &&
                         (curio = playthrough::RideObjectOnScreen(s, panel.onlyPicture)) != nullptr;
              },
              [&](MinGameScript&) { ClickAt(Centre(*curio)); },
              [](MinGameScript& s) { return s.GetState() == State::kScrollingResult || s.IsChangePending(); }});
    int found = -1, jewelsBefore = -1, scoreAtClose = -1;
    ride.Add({"the ride's result", 3000,
              [](MinGameScript& s) {
                  return InState(s, State::kScrollingResult) && FindButton(&s, ClickId::kScrollingOk);
              },
              [&](MinGameScript& s) {
                  found = s.scrollingFound;
                  jewelsBefore = s.jewels;
                  e2etest::ClickButton(s, ClickId::kScrollingOk);
              }});
    bool closed = false;
    game->afterFrame = [&]() {
        MinGameScript* script = game->GetScript();
        if (!script || game->IsLoading() || closed) return;
        if (!ride.Done()) {
            ride.Frame(*script);
            return;
        }
        if (!RideTokenFlying(script->sceneNode.get())) return;
        scoreAtClose = script->totalScore;
        PushWindowClose();
        closed = true;
    };
    ts::ApplicationWin32::GetInstance()->Run(game, "");
    ASSERT_TRUE(ride.Done()) << ride.Where();
    ASSERT_TRUE(closed) << "no finds flew";
    ASSERT_GT(found, 0);

    // The next start: the ride's jewels are there and the ride is behind her.
    UseFreshLockFolder(home_, "run-ride-2");
    auto* again = new CloseRunGame();
    Runner after(fs::path(KX_TEST_BINARY_DIR) / "closeride", nullptr);
    int jewelsShown = -1, scoreShown = -1;
    bool ridden = false;
    after.Add({"the main menu at the next start", 3000,
               [](MinGameScript& s) { return InState(s, State::kMainMenu) && FindButton(&s, ClickId::kPlay); },
               [](MinGameScript& s) { e2etest::ClickButton(s, ClickId::kPlay); }});
    after.Add({"the map after the ride", 6000, [](MinGameScript& s) { return InState(s, State::kMap) && s.mapReady; },
               [&](MinGameScript& s) {
                   jewelsShown = s.jewels;
                   scoreShown = s.totalScore;
                   for (const auto& record : s.levelItems)
                       if (record && MinGameScript::IsLocationName(L"monkeyRuinsCity", record->locationId))
                           ridden = record->scrollingVisited;
                   ts::ApplicationWin32::GetInstance()->PostQuit();
               }});
    again->afterFrame = [&]() {
        MinGameScript* script = again->GetScript();
        if (script && !again->IsLoading() && !after.Done()) after.Frame(*script);
    };
    ts::ApplicationWin32::GetInstance()->Run(again, "");
    ASSERT_TRUE(after.Done()) << after.Where();
    EXPECT_EQ(jewelsShown, jewelsBefore + (found == 20 ? 25 : found)) << found << " found";
    EXPECT_EQ(scoreShown, scoreAtClose);
    EXPECT_TRUE(ridden) << "the ride is to be ridden again";
}

// Each way the game can be told to end while a game is in progress ends it
// as a window close does: the game is saved, then the loop ends.
TEST_F(CloseKeepsProgressEndToEndTest, TheEndSignalsAndALostDisplaySaveThenQuit) {
    struct Case {
        const char* name;
        std::function<void()> end;
    } const cases[] = {
        {"SIGTERM", [] { ::raise(SIGTERM); }},
        {"SIGHUP", [] { ::raise(SIGHUP); }},
        {"a lost display", [] { win32::NoteDisplayLost(); }},
    };
    int runNumber = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(saved_ / "Ann.xml");
        fs::remove(saved_ / "Profiles.xml");
        UseFreshLockFolder(home_, ("run-" + std::to_string(++runNumber)).c_str());
        auto* game = new CloseRunGame();
        bool ended = false;
        e2etest::StepRunner run(e2etest::Then(e2etest::NewPlayerAnnPlays(), {}));
        game->afterFrame = [&]() {
            MinGameScript* script = game->GetScript();
            if (!script || game->IsLoading()) return;
            if (!run.Done()) {
                run.Frame(*script);
                return;
            }
            // The level's journal, where a close saves the game.
            if (ended || !InState(*script, State::kJournal)) return;
            ended = true;
            c.end();
        };
        ts::ApplicationWin32::GetInstance()->Run(game, "");
        ASSERT_TRUE(run.Done()) << run.Where();
        ASSERT_TRUE(ended) << run.Where();
        const std::string save = e2etest::ReadWholeFile(saved_ / "Ann.xml");
        EXPECT_NE(save.find("<_loadedGameState data=\"" + std::to_string(State::kJournal) + "\""), std::string::npos)
            << save.substr(0, 300);
        EXPECT_EQ(ts::ApplicationWin32::GetInstance()->GetGame(), nullptr) << "the loop ended";
    }
}

// The disk will not take the save as the game ends (here "Saved Games"
// cannot hold a file): the window tells it over the picture while frames
// keep coming, and the game ends by itself a few seconds later, with no
// box left waiting.
TEST_F(CloseKeepsProgressEndToEndTest, AnEndSignalWhoseSaveFailsIsToldInTheWindowAndEndsSoon) {
    UseFreshLockFolder(home_, "run-full");
    auto* game = new CloseRunGame();
    bool ended = false;
    int framesAfter = 0;
    bool toldInWindow = false;
    std::chrono::steady_clock::time_point endedAt;
    e2etest::StepRunner run(e2etest::Then(e2etest::NewPlayerAnnPlays(), {}));
    game->afterFrame = [&]() {
        MinGameScript* script = game->GetScript();
        if (!script || game->IsLoading()) return;
        if (!run.Done()) {
            run.Frame(*script);
            return;
        }
        if (ended) {
            ++framesAfter;
            toldInWindow = toldInWindow || ts::ApplicationWin32::GetInstance()->GetDisplayDX().GetNotice().IsShown(
                                               GetTickCount());
            return;
        }
        if (!InState(*script, State::kJournal)) return;
        ended = true;
        fs::rename(saved_, saved_.string() + ".away");
        std::ofstream(saved_) << "not a folder";
        endedAt = std::chrono::steady_clock::now();
        ::raise(SIGTERM);
    };
    ts::ApplicationWin32::GetInstance()->Run(game, "");
    const auto took = std::chrono::steady_clock::now() - endedAt;
    ASSERT_TRUE(run.Done()) << run.Where();
    ASSERT_TRUE(ended) << run.Where();
    EXPECT_TRUE(toldInWindow);
    EXPECT_GT(framesAfter, 10) << "the picture went on while it was told";
    EXPECT_LT(took, std::chrono::seconds(8));
    EXPECT_EQ(ts::ApplicationWin32::GetInstance()->GetGame(), nullptr) << "the loop ended";
    fs::remove(saved_);
    fs::rename(saved_.string() + ".away", saved_);
}

}  // namespace

#endif  // KX_HAS_SAMPLE_SET
