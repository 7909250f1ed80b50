// The jewel board's level clock on the real loop, with the shipped plug-in:
// a board played by input until its clock runs out shows the loss and is
// dealt again with a whole clock and its points taken back, and then takes
// swaps again; and the pause menu, opened on the board idle, after every
// swap and at the moment its clock reaches 00:00, answers its Resume each
// time.  The road to the board is the one of the hosted board's run (its
// scene is taken as won once it plays), and the board's eight minutes are
// cut to a few seconds once the board has paid its first coins and come to
// rest: the rest is input and the game's own clock.
//
// The deal is the plug-in's own (seeded from its clock), so the run makes
// its result independent of it: the player makes one swap at a time and
// the next only once the board has been quiet for a long while, stops
// swapping once the board has paid, and the clock is cut only on a board
// at rest.  A swap's cascade can turn every cell of level 1's three-kind
// board, and no clock's end outruns a cascade already falling: cut during
// one, the board could be won instead of lost.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "adventure/app/KX3WrapperItem.h"
#include "adventure/app/MinGame.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "host/FrameworkGameAbi.h"
#include "shell/ApplicationWin32.h"
#include "tests/adventure/boardendtoend/BoardPlayer.h"
#include "tests/adventure/boardendtoend/BoardReader.h"
#include "tests/adventure/endtoend/EndToEndInput.h"
#include "tests/adventure/endtoend/ScreenCheck.h"

#ifdef KX_HAS_SAMPLE_SET

namespace boardclock {

namespace fs = std::filesystem;

using e2etest::ClickButton;
using e2etest::FindButton;
using e2etest::InState;

// The board's host events, heard through a callback of the test's own that
// hands each on to the hosting item.
class EventTap {
public:
    static std::vector<int>& Heard() {
        static std::vector<int> heard;
        return heard;
    }
    static void Callback(void* context, int event, intptr_t a, intptr_t b) {
        Heard().push_back(event);
        static_cast<FrameworkGameItem*>(context)->OnHostEvent(event, a, b);
    }
    void Attach(KX3WrapperItem* item) {
        if (attached_ || !item) return;
        const FrameworkGameInstanceData* data = item->GetInstanceData();
        if (!data || !data->started) return;
        const std::string plugin = std::string(KX_TEST_BINARY_DIR) + "/libKestrelCross3.so";
        void* handle = ::dlopen(plugin.c_str(), FrameworkGameItem::kLibraryOpenFlags | RTLD_NOLOAD);
        if (!handle) return;
        auto set = reinterpret_cast<FrameworkGameSetSendHostEventCallbackFn>(
            ::dlsym(handle, "FrameworkGame_SetSendHostEventCallback"));
        attached_ = set && set(static_cast<FrameworkGameItem*>(item), &Callback);
        ::dlclose(handle);
    }

private:
    bool attached_ = false;
};

// How often the event was heard from the `from`-th on.
long Heard(int event, size_t from = 0) {
    const auto& all = EventTap::Heard();
    return std::count(all.begin() + long(std::min(from, all.size())), all.end(), event);
}

// Frames without a host event and without a swap after which the board is
// taken as at rest: five seconds of the runs' game time.  A swap's first
// coins come within about a second of its drag, and the steps of one
// cascade about two seconds apart at most.
constexpr int kRestFrames = 150;

// The player of the clock run, paced: one swap, then none until the board
// has been at rest for kRestFrames (the swap's cascade has ended), and none
// at all once stopped.  Counted in the run's frames.
class PacedPlay {
public:
    explicit PacedPlay(boarde2e::BoardPlayer& player) : player_(player) {}

    // Before the player's frame: it may swap only on a board at rest.
    void BeforeFrame() { player_.SetHeld(stopped_ || !AtRest()); }
    // After it: a swap just begun, or its pointer steps still being pushed,
    // and any host event heard start the quiet over.
    void AfterFrame(size_t heard) {
        if (player_.Drags() != drags_) {
            drags_ = player_.Drags();
            swapPushing_ = true;
        }
        if (swapPushing_ && !player_.Busy()) swapPushing_ = false;
        sinceSwap_ = swapPushing_ ? 0 : sinceSwap_ + 1;
        sinceEvent_ = heard != heard_ ? 0 : sinceEvent_ + 1;
        heard_ = heard;
    }
    bool AtRest() const { return sinceSwap_ >= kRestFrames && sinceEvent_ >= kRestFrames; }
    // No swap from now on (a drag begun is finished).
    void Stop() {
        stopped_ = true;
        player_.SetHeld(true);
    }
    // A new board: play again, from a quiet start.
    void Restart() {
        stopped_ = false;
        sinceSwap_ = sinceEvent_ = 0;
    }

private:
    boarde2e::BoardPlayer& player_;
    int drags_ = 0, sinceSwap_ = 0, sinceEvent_ = 0;
    size_t heard_ = 0;
    bool swapPushing_ = false, stopped_ = false;
};

class ClockRunGame : public e2etest::GuardedGame {
public:
    ClockRunGame() : GuardedGame(80000) {}
};

// The board in play as a person reads it: its skip button has faded in.
bool BoardInPlay(MinGameScript& s) {
    return InState(s, State::kBoardPlay) && FindButton(&s, ClickId::kBoardSkip) && s.boardSkipButton &&
           s.boardSkipButton->GetAlpha() == 255;
}

// The pause menu read whole: its resume button takes clicks and has faded in.
bool PauseMenuShown(MinGameScript& s) {
    return InState(s, State::kPauseMenu) && FindButton(&s, ClickId::kPauseResume) && s.pauseResumeButton &&
           s.pauseResumeButton->GetAlpha() == 255;
}

// The pause menu gone: its buttons take no clicks and have faded out.
bool PauseMenuGone(MinGameScript& s) {
    return !FindButton(&s, ClickId::kPauseResume) && s.pauseResumeButton && s.pauseResumeButton->GetAlpha() == 0;
}

// The out-of-time banner, grown whole over the board.
bool BannerShown(MinGameScript& s) {
    Actor* text = s.outOfTimeText.get();
    return text && screencheck::Shown(text) && text->GetModifiers().empty() && text->GetAlpha() == 255;
}

// A new player, "Kit", by the player list.
std::vector<e2etest::Step> NewPlayerKitPlays() {
    return {
        {"main menu",
         [](MinGameScript& s) { return InState(s, State::kMainMenu) && FindButton(&s, ClickId::kMenuPlayers); },
         [](MinGameScript& s) { ClickButton(s, ClickId::kMenuPlayers); }},
        {"player list",
         [](MinGameScript& s) { return InState(s, State::kPlayerList) && FindButton(&s, ClickId::kNewPlayer); },
         [](MinGameScript& s) { ClickButton(s, ClickId::kNewPlayer); }},
        {"name entry", [](MinGameScript& s) { return InState(s, State::kNameEntry); },
         [](MinGameScript&) {
             for (const char* c : {"K", "i", "t"}) e2etest::PushText(c);
             e2etest::PushReturnKey();
         }},
        {"back in the list",
         [](MinGameScript& s) { return InState(s, State::kPlayerList) && FindButton(&s, ClickId::kTakePlayer); },
         [](MinGameScript& s) { ClickButton(s, ClickId::kTakePlayer); }},
        {"play",
         [](MinGameScript& s) {
             return InState(s, State::kMainMenu) && s.playerName == L"Kit" && FindButton(&s, ClickId::kPlay);
         },
         [](MinGameScript& s) { ClickButton(s, ClickId::kPlay); }},
    };
}

// The road from the main menu to level 1's board: a new player, the journal
// and the map left by their buttons, the gardens' scene taken as won.
std::vector<e2etest::Step> ToTheFirstBoard() {
    return e2etest::Then(NewPlayerKitPlays(), e2etest::GardensTakenAsWon());
}

class BoardClockEndToEndTest : public e2etest::GameFolderTest {
protected:
    void SetUp() override {
        GameFolderTest::SetUp();
        EventTap::Heard().clear();
        ASSERT_TRUE(reader_.Load(KX_GAME_DIR, 1, 1, error_)) << error_;
    }
    boarde2e::BoardReader reader_;
    std::string error_;
};

// The clock runs out on a board in play: the board leaves at its next turn,
// the banner says the time is out, and the board is dealt again with eight
// minutes and without the failed attempt's points; a swap then pays again.
// A second time the pause menu is opened at 00:00 and the same follows its
// Resume.
TEST_F(BoardClockEndToEndTest, ABoardWhoseClockRunsOutShowsTheLossAndIsDealtAgain) {
    auto* game = new ClockRunGame();
    EventTap tap;
    boarde2e::BoardPlayer player(reader_);
    PacedPlay pace(player);
    bool playing = false;
    size_t cutAt = 0, restartAt = 0, pausedAt = 0;
    int clockUnderMenu = -1, clockAtMenu = 1;
    int totalAtBoard = -1, boardScoreAtCut = -1;
    int totalAtRestart = -1, boardScoreAtRestart = -1, clockAtRestart = -1;
    std::wstring clockAtBanner, clockShownAtRestart;
    ts::Rect banner;
    bool restartSeen = false;
    // The player stops swapping once the board has paid; the clock is cut
    // once the board is at rest and the player has read it so since.
    int readsAtHold = 0;
    const auto atRest = [&](MinGameScript& s) {
        return BoardInPlay(s) && !player.Busy() && player.Reads() > readsAtHold && pace.AtRest();
    };
    const auto hold = [&] {
        pace.Stop();
        readsAtHold = player.Reads();
    };

    e2etest::StepRunner run(e2etest::Then(ToTheFirstBoard(), {
        {"the board in play", BoardInPlay,
         [&](MinGameScript& s) {
             totalAtBoard = s.totalScore;
             playing = true;
         }},
        // The board has paid for a swap; once it is at rest its clock is cut
        // to three seconds.
        {"the board's first coins", [](MinGameScript& s) { return BoardInPlay(s) && s.boardScore > 0; },
         [&](MinGameScript&) { hold(); }},
        {"the board at rest", atRest,
         [&](MinGameScript& s) {
             playing = false;
             boardScoreAtCut = s.boardScore;
             cutAt = EventTap::Heard().size();
             s.timeLeft = 3000;
         }},
        {"out of time", [](MinGameScript& s) { return s.GetState() == State::kBoardPlay && BannerShown(s); },
         [&](MinGameScript& s) {
             playing = false;
             clockAtBanner = s.clockText1;
             banner = s.outOfTimeText->GetScreenRect();
         }},
        {"the board dealt again",
         [&](MinGameScript& s) {
             return BoardInPlay(s) && Heard(kHostEventPlayStarts, cutAt) > 0 && !s.loseShown;
         },
         [&](MinGameScript& s) {
             restartSeen = std::find(run.statesSeen.begin(), run.statesSeen.end(), State::kBoardTimeOutRestart) !=
                           run.statesSeen.end();
             totalAtRestart = s.totalScore;
             boardScoreAtRestart = s.boardScore;
             clockAtRestart = s.timeLeft;
             clockShownAtRestart = s.clockText1;
             restartAt = EventTap::Heard().size();
             player.Reset();
             pace.Restart();
             playing = true;
         }},
        {"a swap on the new board pays",
         [&](MinGameScript& s) { return BoardInPlay(s) && Heard(kHostEventCoins, restartAt) > 0 && s.boardScore > 0; },
         [&](MinGameScript&) { hold(); }},
        {"the new board at rest", atRest,
         [&](MinGameScript& s) {
             playing = false;
             s.timeLeft = 1500;
         }},
        // Once more, with the pause menu opened at 00:00: the board leaves
        // under the menu, and after Resume the loss and the new deal follow.
        {"the clock at 00:00 again",
         [](MinGameScript& s) {
             return InState(s, State::kBoardPlay) && s.timeLeft <= 0 && !s.loseShown && FindButton(&s, ClickId::kMenu);
         },
         [&](MinGameScript& s) {
             clockAtMenu = s.timeLeft;
             pausedAt = EventTap::Heard().size();
             ClickButton(s, ClickId::kMenu);
         }},
        {"the board gone under the pause menu",
         [&](MinGameScript& s) { return PauseMenuShown(s) && Heard(kHostEventBoardGone, pausedAt) > 0; },
         [&](MinGameScript& s) {
             clockUnderMenu = s.timeLeft;
             ClickButton(s, ClickId::kPauseResume);
         }},
        {"the loss after the pause", [](MinGameScript& s) { return PauseMenuGone(s) && BannerShown(s); },
         [](MinGameScript&) {}},
        {"the board dealt a third time",
         [&](MinGameScript& s) { return BoardInPlay(s) && Heard(kHostEventPlayStarts, pausedAt) > 0; },
         [](MinGameScript&) { ts::ApplicationWin32::GetInstance()->PostQuit(); }},
    }));
    game->afterFrame = [&]() {
        MinGameScript* script = game->GetScript();
        if (!script || game->IsLoading()) return;
        tap.Attach(script->GetBoardHost());
        pace.BeforeFrame();
        if (playing && script->GetState() == State::kBoardPlay && !script->loseShown) player.Frame();
        pace.AfterFrame(EventTap::Heard().size());
        run.Frame(*script);
    };
    ts::ApplicationWin32::GetInstance()->Run(game, "");

    EXPECT_TRUE(run.Done()) << run.Where() << "; " << player.Drags() << " swaps; heard after the cut "
                            << ::testing::PrintToString(std::vector<int>(
                                   EventTap::Heard().begin() + long(std::min(cutAt, EventTap::Heard().size())),
                                   EventTap::Heard().end()));
    // The board carried the leave out and left; the banner stood whole on
    // the screen over a clock at 00:00.
    const std::vector<int> firstLoss(EventTap::Heard().begin() + long(cutAt),
                                     EventTap::Heard().begin() + long(std::max(cutAt, restartAt)));
    EXPECT_EQ(std::count(firstLoss.begin(), firstLoss.end(), kHostEventLeaveCarriedOut), 1);
    EXPECT_GE(std::count(firstLoss.begin(), firstLoss.end(), kHostEventBoardGone), 1);
    EXPECT_EQ(clockAtBanner, L"0000");
    EXPECT_TRUE(screencheck::Inside(banner, ts::Rect(0, 0, 800, 600), 0))
        << banner.x << "," << banner.y << " " << banner.width << "x" << banner.height;
    // It stands over the board it speaks of: its middle on the board's cells.
    int left = 0, top = 0, right = 0, bottom = 0;
    reader_.Bounds(left, top, right, bottom);
    const ts::Point bannerMiddle(banner.x + banner.width / 2, banner.y + banner.height / 2);
    EXPECT_TRUE(ts::Rect(left, top, right - left, bottom - top).Contains(bannerMiddle))
        << "the banner's middle " << bannerMiddle.x << "," << bannerMiddle.y << ", the board " << left << "," << top
        << " to " << right << "," << bottom;
    // Dealt again through the restart: eight minutes, the failed attempt's
    // points gone from the score.
    EXPECT_TRUE(restartSeen) << ::testing::PrintToString(run.statesSeen);
    EXPECT_GT(boardScoreAtCut, 0);
    EXPECT_EQ(boardScoreAtRestart, 0);
    EXPECT_EQ(totalAtRestart, totalAtBoard);
    EXPECT_GT(clockAtRestart, 470000);
    EXPECT_LE(clockAtRestart, 480000);
    EXPECT_TRUE(clockShownAtRestart == L"0800" || clockShownAtRestart == L"0759") << clockShownAtRestart;
    // The menu opened at 00:00 held the clock where it stood while the
    // board left.
    EXPECT_LE(clockAtMenu, 0);
    EXPECT_NEAR(clockUnderMenu, clockAtMenu, 100) << "the frame of the click runs the clock on";
}

// The pause menu over the board, opened with Escape once the board is idle
// (and closed with it) and then with its Menu button as soon as each swap
// has been let go (the jewels
// fall under the menu, and the last swap's win is reported while it is
// up), and closed by its Resume once the board below has come to rest:
// each time the menu goes and the board's screen is current again, and
// after the winning swap's pause the board's reveal follows.
class BoardPauseEndToEndTest : public BoardClockEndToEndTest {};

TEST_F(BoardPauseEndToEndTest, ThePauseMenuResumesAfterEverySwapUntilTheBoardIsWon) {
    auto* game = new ClockRunGame();
    EventTap tap;
    boarde2e::BoardPlayer player(reader_);
    enum class Phase { kRoad, kPlay, kMenuAsked, kResumeAsked, kRevealDue, kDone };
    Phase phase = Phase::kRoad;
    using Clock = e2etest::GameClock;
    Clock::time_point since = Clock::now(), shownAt = since;
    int pauses = 0, dragsAtPause = 0, unreadAtPause = 0, retriesAtPause = 0, settled = 0;
    size_t heardAtMenu = 0, heardBefore = 0, heardAtResume = SIZE_MAX;
    Clock::time_point lastHeardAt = since;
    std::vector<std::string> faults;
    bool completedUnderMenu = false, menuTakesClicks = false;
    int lastState = -1;

    e2etest::StepRunner road(e2etest::Then(ToTheFirstBoard(), {
        {"the board in play", BoardInPlay, [&](MinGameScript&) { phase = Phase::kPlay; }},
    }));
    game->afterFrame = [&]() {
        MinGameScript* script = game->GetScript();
        if (!script || game->IsLoading()) return;
        MinGameScript& s = *script;
        tap.Attach(s.GetBoardHost());
        lastState = s.GetState();
        menuTakesClicks = FindButton(&s, ClickId::kPauseResume) != nullptr;
        const auto now = Clock::now();
        switch (phase) {
            case Phase::kRoad:
                road.Frame(s);
                break;
            case Phase::kPlay:
                // The first pause comes on the idle board; then one after
                // each swap or click of the player's, once its pointer steps
                // are all pushed (a click closes a hint the board may wait
                // on), and one whenever the board goes on after a resume by
                // itself.
                if (s.GetState() == State::kBoardPlay && !s.loseShown) player.Frame();
                if (BoardInPlay(s) && !player.Busy() &&
                    (pauses == 0 || player.Drags() > dragsAtPause || player.UnreadStills() > unreadAtPause ||
                     player.Retries() > retriesAtPause || EventTap::Heard().size() > heardAtResume)) {
                    dragsAtPause = player.Drags();
                    unreadAtPause = player.UnreadStills();
                    retriesAtPause = player.Retries();
                    heardAtMenu = EventTap::Heard().size();
                    // The first pause is asked for with Escape, the others
                    // with the menu button.
                    if (pauses == 0)
                        e2etest::PushKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
                    else
                        ClickButton(s, ClickId::kMenu);
                    phase = Phase::kMenuAsked;
                    since = now;
                    settled = 0;
                }
                break;
            case Phase::kMenuAsked:
                // Resume once the menu has stood a second and a half and the
                // board under it has said nothing for three: the falls of the
                // swap's cascade have ended, or wait on a click.
                if (EventTap::Heard().size() != heardBefore) {
                    heardBefore = EventTap::Heard().size();
                    lastHeardAt = now;
                }
                if (!PauseMenuShown(s)) {
                    if (now - since > std::chrono::seconds(5)) {
                        faults.push_back("pause " + std::to_string(pauses + 1) + ": the menu " +
                                         (menuTakesClicks ? "stands over state " : "never came, state ") +
                                         std::to_string(s.GetState()));
                        ts::ApplicationWin32::GetInstance()->PostQuit();
                        phase = Phase::kDone;
                    }
                    settled = 0;
                    break;
                }
                if (settled++ == 0) shownAt = now;
                if (settled > 10 && now - shownAt > std::chrono::milliseconds(1500) &&
                    now - lastHeardAt > std::chrono::seconds(3)) {
                    if (Heard(kHostEventBoardComplete, heardAtMenu) > 0) completedUnderMenu = true;
                    // A board that went quiet under the menu after moving may
                    // wait on a hint: Escape resumes without a click that
                    // would close it, so the player's own click does, and a
                    // pause follows it.
                    const bool movedUnderMenu = EventTap::Heard().size() > heardAtMenu;
                    if (pauses++ == 0 || movedUnderMenu)
                        e2etest::PushKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
                    else
                        ClickButton(s, ClickId::kPauseResume);
                    phase = Phase::kResumeAsked;
                    since = now;
                }
                break;
            case Phase::kResumeAsked:
                if (PauseMenuGone(s) && s.GetState() != State::kPauseMenu) {
                    phase = Heard(kHostEventBoardComplete) > 0 ? Phase::kRevealDue : Phase::kPlay;
                    heardAtResume = EventTap::Heard().size();
                    since = now;
                } else if (now - since > std::chrono::seconds(4)) {
                    faults.push_back("pause " + std::to_string(pauses) + ": Resume left the menu up in state " +
                                     std::to_string(s.GetState()));
                    ts::ApplicationWin32::GetInstance()->PostQuit();
                    phase = Phase::kDone;
                }
                break;
            case Phase::kRevealDue:
                if (s.GetState() == State::kRevealStart) {
                    ts::ApplicationWin32::GetInstance()->PostQuit();
                    phase = Phase::kDone;
                } else if (now - since > std::chrono::seconds(15)) {
                    faults.push_back("no reveal after the won board's pause");
                    ts::ApplicationWin32::GetInstance()->PostQuit();
                    phase = Phase::kDone;
                }
                break;
            case Phase::kDone:
                break;
        }
    };
    ts::ApplicationWin32::GetInstance()->Run(game, "");

    EXPECT_EQ(phase, Phase::kDone) << road.Where() << "; " << pauses << " pauses, " << player.Drags()
                                   << " drags; last state " << lastState << (menuTakesClicks ? " under the pause menu" : "")
                                   << "; heard " << ::testing::PrintToString(EventTap::Heard());
    EXPECT_EQ(faults, std::vector<std::string>{});
    EXPECT_GE(pauses, 3) << "the idle board and at least two swaps";
    EXPECT_TRUE(completedUnderMenu) << "the winning swap's report came while the menu was up";
}

}  // namespace boardclock

#endif  // KX_HAS_SAMPLE_SET
