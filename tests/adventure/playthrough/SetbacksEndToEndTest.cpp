// A new player meets the game's two setbacks, with the mouse and the
// keyboard only, on the built game folder and the real loop: a ride left to
// its clock after a few finds, and a search scene whose clock the scenery's
// penalties eat up.  Every step pushes SDL input events where the thing a
// person clicks is drawn; nothing here sets a field or a state.  Each step
// waits for its screen within a bound of frames and time, the shown screen
// is checked at every step, and with KX_PLAYTHROUGH_SHOTS=<folder> every
// step's screen is written there as a PNG.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "adventure/app/MinGame.h"
#include "adventure/content/GameItems.h"
#include "adventure/content/ScrollingLayerState.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/ItemLeakDetector.h"
#include "scene/TextBlock.h"
#include "shell/ApplicationWin32.h"
#include "tests/adventure/endtoend/EndToEndInput.h"
#include "tests/adventure/endtoend/ScreenCheck.h"
#include "tests/adventure/playthrough/PlaythroughSteps.h"
#include "tests/adventure/playthrough/RideBoxDim.h"

#ifdef KX_HAS_SAMPLE_SET

namespace {

namespace fs = std::filesystem;

using e2etest::Centre;
using e2etest::ClickAt;
using e2etest::FindButton;
using e2etest::InState;
using playthrough::Play;
using playthrough::Runner;

// The ride alone runs two minutes of its own clock.
class SetbacksGame : public e2etest::GuardedGame {
public:
    SetbacksGame() : GuardedGame(400000) {}
};

// The gardens' curtain, a decoy over the cup, where it is drawn.
HOGItem* Curtain(MinGameScript& s) {
    for (auto& item : s.sceneItems)
        if (item && item->image == L"prop_taj_curtain" && screencheck::Shown(item.get())) return item.get();
    return nullptr;
}

class SetbacksEndToEndTest : public e2etest::GameFolderTest {};

// The time the HUD's clock shows, in seconds, read from its four digit
// strips as a person reads them; -1 when a digit is not shown or stands
// between two values.
int ShownClockSeconds(MinGameScript& s) {
    Actor* digits[4] = {s.clockDigit1.get(), s.clockDigit2.get(), s.clockDigit3.get(), s.clockDigit4.get()};
    int value[4] = {};
    for (int i = 0; i < 4; ++i) {
        if (!digits[i] || !screencheck::Shown(digits[i])) return -1;
        const int cel = digits[i]->GetCel();
        if (cel % 5 != 0) return -1;
        const bool ones = i % 2 == 1;
        value[i] = ones && cel == 0 ? 0 : (50 - cel) / 5;
    }
    return (value[0] * 10 + value[1]) * 60 + value[2] * 10 + value[3];
}

// The search scene takes the player's clicks.
bool plays(MinGameScript& s) { return InState(s, State::kSearchScene) && !s.sceneInputLocked; }

TEST_F(SetbacksEndToEndTest, AFailedRideAndAClockRunOutAreShownAndLeadOn) {
    auto* game = new SetbacksGame();
    Runner run(fs::path(KX_TEST_BINARY_DIR) / "setbacks", std::getenv("KX_PLAYTHROUGH_SHOTS"));
    run.onScreen = screencheck::CheckShownScreen;
    playthrough::NewPlayerToFirstMap(run, "Ruth");

    // The ride: a few curios found, then the clock is left to run out.
    constexpr int kFinds = 3;
    playthrough::TravelTo(run, "the ride on the map", L"monkeyRuinsCity");
    // The ride's clock on the HUD: its whole time at the start, then what
    // the ride has left, and the level's time again once it is over.
    int rideClockAtStart = -1, levelClockBeforeRide = -1, rideTimeOfLevel = -1;
    std::vector<std::pair<int, int>> rideClockShown;  // shown, the ride's own
    // The screen around the start box, the ride running and the result box.
    ridedim::Around aroundStart, aroundRide, aroundResult;
    run.Add({"the ride's start", 3000,
             [](MinGameScript& s) {
                 return InState(s, State::kScrollingScreen) && FindButton(&s, ClickId::kScrollingStart);
             },
             [&](MinGameScript& s) {
                 rideClockAtStart = ShownClockSeconds(s);
                 levelClockBeforeRide = s.timeLeft / 1000;
                 rideTimeOfLevel = s.scrollingTimeLeft / 1000;
                 aroundStart = ridedim::ReadAround(s);
                 e2etest::ClickButton(s, ClickId::kScrollingStart);
             }});
    auto curio = std::make_shared<SSSItem*>(nullptr);
    run.Add({"a few curios", 3000,
             [curio](MinGameScript& s) {
                 return InState(s, State::kScrollingScreen) && !s.scrollDialogOpen &&
                        (*curio = playthrough::RideObjectOnScreen(s)) != nullptr;
             },
             [curio, &rideClockShown, &aroundRide](MinGameScript& s) {
                 if (rideClockShown.empty()) aroundRide = ridedim::ReadAround(s);
                 rideClockShown.emplace_back(ShownClockSeconds(s), s.scrollingTimeLeft / 1000);
                 ClickAt(Centre(**curio));
             },
             [](MinGameScript& s) { return s.scrollingFound >= kFinds; }});
    int jewelsBeforeRide = -1, rideClockAtResult = -1;
    int found = -1;
    bool retryShown = false;
    ts::Point okAt, retryAt;
    std::wstring title, body;
    // It comes after two minutes of the ride's clock with nothing clicked.
    run.Add({"the failed ride's result", 60 * 150,
             [](MinGameScript& s) {
                 return InState(s, State::kScrollingResult) && FindButton(&s, ClickId::kScrollingOk);
             },
             [&](MinGameScript& s) {
                 rideClockAtResult = ShownClockSeconds(s);
                 aroundResult = ridedim::ReadAround(s);
                 found = s.scrollingFound;
                 jewelsBeforeRide = s.jewels;
                 Item* retry = FindButton(&s, ClickId::kScrollingRetry);
                 retryShown = retry != nullptr;
                 if (retry) retryAt = Centre(*retry);
                 if (Item* ok = FindButton(&s, ClickId::kScrollingOk)) okAt = Centre(*ok);
                 if (auto* text = dynamic_cast<TextBlock*>(s.dialogItem3.Get())) title = text->GetText();
                 if (auto* text = dynamic_cast<TextBlock*>(s.dialogItem2.Get())) body = text->GetText();
                 e2etest::ClickButton(s, ClickId::kScrollingOk);
             }});
    // OK: the finds fly to the jewels, and the map shows the place the ride
    // led to.
    int jewelsAfterRide = -1, levelClockAfterRide = -2;
    std::wstring jewelsShown;
    bool rideOpened = false;
    run.Add({"the map after the failed ride", 6000,
             [](MinGameScript& s) { return InState(s, State::kMap) && s.mapReady && !s.tutorialTipBusy; },
             [&](MinGameScript& s) {
                 levelClockAfterRide = ShownClockSeconds(s);
                 jewelsAfterRide = s.jewels;
                 if (s.jewelCounter && s.jewelCounter->Item::IsVisible()) jewelsShown = s.jewelCounter->GetText();
                 const int index = playthrough::MapPlaceIndex(s, L"monkeyRuinsCity");
                 rideOpened = index >= 0 && s.mapLocItems[size_t(index)]->scrollingSceneName.empty();
             }});

    // The gardens: the curtain, a decoy, is clicked until the clock is gone.
    playthrough::TravelTo(run, "the gardens on the map", L"tajMahalGardens");
    // Each frame's clock: a drop of more than a few frames' time is a penalty.
    std::vector<int> drops;
    int lastTimeLeft = -1;
    std::vector<std::wstring> tipsShown;
    std::vector<std::string> tipsOff;
    const auto ready = [&](MinGameScript& s) {
        if (lastTimeLeft >= 0 && lastTimeLeft - s.timeLeft > 20000) drops.push_back(lastTimeLeft - s.timeLeft);
        lastTimeLeft = s.timeLeft;
        return InState(s, State::kSearchScene) && !s.sceneInputLocked && !s.loseShown && Curtain(s);
    };
    // An open tip is read (it must lie on the screen) and closed; else three
    // quick clicks on the curtain, as an impatient player does.
    const auto clickAtRandom = [&](MinGameScript& s) {
        if (s.tutorialTipBusy) {
            if (s.tipSuppressed) return;  // still popping in
            if (auto* text = s.toolTipPart3.get()) tipsShown.push_back(text->GetText());
            const ts::Rect back = s.toolTipBack ? s.toolTipBack->GetScreenRect() : ts::Rect();
            if (!screencheck::Inside(back, ts::Rect(0, 0, 800, 600), 0))
                tipsOff.push_back(std::to_string(back.x) + "," + std::to_string(back.y));
            e2etest::ClickButton(s, ClickId::kToolTipDone);
            return;
        }
        for (int i = 0; i < 3; ++i) ClickAt(Centre(*Curtain(s)));
    };
    const auto penaltyTipOpen = [](MinGameScript& s) {
        return s.timerTip && s.timerTip->shown && s.tutorialTipBusy && s.toolTipPart3 &&
               s.toolTipPart3->GetText() == s.timerTip->text;
    };
    run.Add({"the scenery clicked at random", 3000, ready, clickAtRandom, penaltyTipOpen});
    // The first penalty's tip, once it has popped in, beside the clock.
    // The clock stands while it is open: its digits show the time it reads.
    std::vector<int> digitsShown, digitsRead;
    run.Add({"the first penalty's tip", 600,
             [&](MinGameScript& s) {
                 return ready(s) && penaltyTipOpen(s) && !s.tipSuppressed && s.toolTipBack->GetModifiers().empty();
             },
             [&](MinGameScript& s) {
                 Actor* digits[4] = {s.clockDigit1.get(), s.clockDigit2.get(), s.clockDigit3.get(),
                                     s.clockDigit4.get()};
                 for (size_t i = 0; i < 4 && i < s.clockText1.size(); ++i) {
                     const int d = s.clockText1[i] - L'0';
                     // The strip rests on cel 50 - 5 d; the ones digits show 0 on cel 0.
                     digitsRead.push_back(d == 0 && i % 2 == 1 ? 0 : 50 - 5 * d);
                     digitsShown.push_back(digits[i] ? digits[i]->GetCel() : -1);
                 }
                 clickAtRandom(s);
             }});
    run.Add({"the clock clicked away", 3000, ready, clickAtRandom,
             // Once nothing is left the player stops and watches the clock.
             [](MinGameScript& s) { return s.timeLeft <= 0 || s.loseShown; }});
    // The banner: whole on the screen, over the scene, once it has grown.
    ts::Rect banner;
    std::wstring clockShown;
    run.Add({"out of time", 600,
             [](MinGameScript& s) {
                 Actor* text = s.outOfTimeText.get();
                 return s.GetState() == State::kSearchScene && text && screencheck::Shown(text) &&
                        text->GetModifiers().empty();
             },
             [&](MinGameScript& s) {
                 banner = s.outOfTimeText->GetScreenRect();
                 clockShown = s.clockText1;
             }});
    // The level starts again from its journal, with what it gave taken back.
    int jewelsInJournal = -1, secondsInJournal = -1, levelInJournal = -1;
    run.Add({"the journal after the time ran out", 1500,
             [](MinGameScript& s) { return InState(s, State::kJournal) && FindButton(&s, ClickId::kJournalBack); },
             [&](MinGameScript& s) {
                 jewelsInJournal = s.jewels;
                 secondsInJournal = s.timeLeft / 1000;
                 levelInJournal = s.currentLevel;
                 e2etest::ClickButton(s, ClickId::kJournalBack);
             }});
    run.Add({"the map of the level again", 6000, [](MinGameScript& s) { return InState(s, State::kMap) && s.mapReady; },
             [](MinGameScript&) { ts::ApplicationWin32::GetInstance()->PostQuit(); }});

    // The map's zoom-in intro belongs to the first map of a game only: the
    // later visits (after the ride, after the scene, after the restart)
    // open on the map at once.
    int laterVisits = 0, intros = 0, lastState = -1;
    game->afterFrame = [&]() {
        MinGameScript* script = game->GetScript();
        if (!script || game->IsLoading()) return;
        const int state = script->GetState();
        if (state != lastState) {
            // The first visit goes from the map's entry into the intro at
            // once and its end makes the map current again: the map seen
            // current after anything else is a later visit.
            laterVisits +=
                state == State::kMap && lastState != State::kIntroEnd && lastState != State::kIntroSitesAppear;
            intros += state == State::kIntroPause;
            lastState = state;
        }
        run.Frame(*script);
    };
    ts::ApplicationWin32::GetInstance()->Run(game, "");

    EXPECT_TRUE(run.Done()) << run.Where();
    EXPECT_GE(laterVisits, 2);
    EXPECT_EQ(intros, 1) << "the map's intro played " << intros << " times; the map came back " << laterVisits
                         << " times after the first";
    // A ride of fewer than 20 finds still leads on: the result says so, offers
    // the ride again for the count of a full pass, and OK pays what was found
    // (the n-th find is worth n jewels) and opens the place behind it.
    EXPECT_EQ(found, kFinds);
    EXPECT_TRUE(retryShown);
    // OK and Retry side by side on the dialog's bottom row.
    EXPECT_NEAR(okAt.x, 395, 1);
    EXPECT_NEAR(retryAt.x, 555, 1);
    EXPECT_EQ(okAt.y, retryAt.y);
    EXPECT_EQ(title, L"You found 3 Objects!");
    EXPECT_EQ(body, L"You may go on, or try again for at least 20. Every Object counts!");
    EXPECT_EQ(jewelsAfterRide - jewelsBeforeRide, kFinds);
    EXPECT_EQ(jewelsShown, std::to_wstring(jewelsAfterRide));
    EXPECT_TRUE(rideOpened) << "the place behind the ride is open after its result";
    // The ride shows its own clock: its whole time on the start dialog,
    // counting down while the curios pass, 0:00 when it ran out; back on the
    // map the clock shows the level's time, which the ride did not spend.
    EXPECT_GT(rideTimeOfLevel, 0);
    EXPECT_EQ(rideClockAtStart, rideTimeOfLevel) << "the ride's start shows another time than the ride's";
    ASSERT_FALSE(rideClockShown.empty());
    for (const auto& [shown, own] : rideClockShown) {
        EXPECT_NEAR(shown, own, 1) << "during the ride the clock shows " << shown << " s, the ride has " << own << " s";
        EXPECT_LT(own, rideTimeOfLevel);
    }
    EXPECT_EQ(rideClockAtResult, 0) << "the ride's clock does not stand at 0:00 when it ran out";
    EXPECT_EQ(levelClockAfterRide, levelClockBeforeRide) << "the map after the ride does not show the level's time";
    // Behind the start and the result boxes the sky, the side panel and the
    // screen's buttons are dimmed against the running ride (the result box
    // shows no buttons beside it).
    struct DimCase {
        const char* part;
        double startBox, resultBox, ride;
    };
    for (const DimCase& c : {DimCase{"sky", aroundStart.sky, aroundResult.sky, aroundRide.sky},
                             DimCase{"side panel", aroundStart.panel, aroundResult.panel, aroundRide.panel}}) {
        EXPECT_TRUE(ridedim::Dimmed(c.startBox, c.ride))
            << "the " << c.part << " behind the ride's start box (luma " << c.startBox << ") against the ride ("
            << c.ride << ")";
        EXPECT_TRUE(ridedim::Dimmed(c.resultBox, c.ride))
            << "the " << c.part << " behind the ride's result box (luma " << c.resultBox << ") against the ride ("
            << c.ride << ")";
    }
    EXPECT_TRUE(ridedim::Dimmed(aroundStart.buttons, aroundRide.buttons))
        << "the screen's buttons behind the ride's start box (luma " << aroundStart.buttons << ") against the ride ("
        << aroundRide.buttons << ")";
    // Each third click on the scenery costs 30 seconds, the last what is
    // left; the clock shows nothing left, and the first penalty says why.
    ASSERT_GE(drops.size(), 2u);
    for (size_t i = 0; i + 1 < drops.size(); ++i) EXPECT_NEAR(drops[i], 30000, 250) << "penalty " << i + 1;
    EXPECT_LE(drops.back(), 30250);
    EXPECT_EQ(clockShown, L"0000");
    EXPECT_EQ(digitsShown, digitsRead) << "the clock's digits after the first penalty";
    EXPECT_EQ(digitsRead.size(), 4u);
    EXPECT_EQ(std::count(tipsShown.begin(), tipsShown.end(),
                         L"Careful: every third click on the scenery costs 30 seconds."),
              1);
    EXPECT_EQ(tipsOff, std::vector<std::string>{}) << "tips drawn off the screen";
    EXPECT_TRUE(screencheck::Inside(banner, ts::Rect(0, 0, 800, 600), 0))
        << banner.x << "," << banner.y << " " << banner.width << "x" << banner.height;
    // The level starts again: the ride's jewels are taken back and the
    // clock is whole.
    EXPECT_EQ(jewelsInJournal, jewelsBeforeRide);
    EXPECT_EQ(secondsInJournal, 600);
    EXPECT_EQ(levelInJournal, 1);
    EXPECT_EQ(ItemLeakDetector::GetLiveCount(), 0u) << "every item is gone";
}

// The scene's adventure item is found last and its tip read; the player
// then looks about before using it.  The scene stays until the item is used
// on its target, ends with its banner, and the map enters the place clicked.
class SetbacksItemEndToEndTest : public e2etest::GameFolderTest {};

TEST_F(SetbacksItemEndToEndTest, ASceneWaitsForItsAdventureItemToBeUsed) {
    auto* game = new SetbacksGame();
    Runner run(fs::path(KX_TEST_BINARY_DIR) / "waits", std::getenv("KX_PLAYTHROUGH_SHOTS"));
    run.onScreen = screencheck::CheckShownScreen;
    playthrough::NewPlayerToFirstMap(run, "Tess");
    playthrough::TravelTo(run, "the gardens on the map", L"tajMahalGardens");
    // A tip over the scene is closed before the next click; the adventure
    // item's own tip is left for its step.
    auto closeTip = [](MinGameScript& s) {
        if (s.advTipShowing || !s.tutorialTipBusy) return false;
        Item* ok = FindButton(&s, ClickId::kToolTipDone);
        if (ok) ClickAt(Centre(*ok));
        return ok != nullptr;
    };
    const std::wstring goldKey = L"adv_taj_item";
    HOGItem* clicked = nullptr;
    // Every listed object but the dragonfly, the gold key last.
    run.Add({"the listed objects", 3000,
             [&](MinGameScript& s) {
                 if (!plays(s)) return false;
                 clicked = nullptr;
                 for (auto& item : s.sceneItems)
                     if (item && item->image != goldKey &&
                         e2etest::ListedObjectOnScreen(s, item->image) == item.get())
                         clicked = item.get();
                 // The gold key only once nothing else is left to find (the
                 // list's next line may still be on its way in).
                 bool othersLeft = false;
                 for (auto& item : s.sceneItems)
                     othersLeft = othersLeft || (item && item->toFind && !item->found && !item->collected &&
                                                 !item->isCoin && !item->isJewel && item->image != goldKey);
                 if (!clicked && !othersLeft) clicked = e2etest::ListedObjectOnScreen(s, goldKey);
                 return clicked != nullptr;
             },
             [&](MinGameScript& s) {
                 // A tip is closed first; the object is clicked once it
                 // has gone, as a person does.
                 if (closeTip(s)) return;
                 ClickAt(Centre(*clicked));
             },
             [&](MinGameScript& s) {
                 for (auto& item : s.sceneItems)
                     if (item && item->image == goldKey) return item->found;
                 return false;
             }});
    int clockAtTip = 0;
    run.Add({"the adventure item's tip", 3000,
             [](MinGameScript& s) {
                 return InState(s, State::kSearchScene) && s.advTipShowing && FindButton(&s, ClickId::kToolTipDone);
             },
             [&](MinGameScript& s) {
                 clockAtTip = s.timeLeft;
                 e2etest::ClickButton(s, ClickId::kToolTipDone);
             }});
    // Six seconds of the scene's clock with the item held back.
    int stateWhileLooking = -1;
    bool endedWhileLooking = false;
    run.Add({"the scene while the item waits", 1200,
             [&](MinGameScript& s) {
                 if (s.GetState() != State::kSearchScene || s.levelComplete) endedWhileLooking = true;
                 stateWhileLooking = s.GetState();
                 return plays(s) && !s.advTipShowing && s.timeLeft <= clockAtTip - 6000;
             },
             [](MinGameScript& s) { e2etest::ClickButton(s, ClickId::kInventoryTab2); }});
    run.Add({"the item in the inventory", 600,
             [](MinGameScript& s) { return plays(s) && FindButton(&s, ClickId::kInventorySlot1); },
             [](MinGameScript& s) { e2etest::ClickButton(s, ClickId::kInventorySlot1); }});
    run.Add({"the item on the target", 600, [](MinGameScript& s) { return InState(s, State::kSearchScene) && s.holdingObject; },
             [](MinGameScript& s) {
                 for (auto& item : s.sceneItems)
                     if (item && item->image == s.advTargetName) {
                         const ts::Point c = Centre(*item);
                         e2etest::PushMouse(SDL_MOUSEMOTION, c.x, c.y);
                         ClickAt(c);
                         return;
                     }
                 ADD_FAILURE() << "no target in the scene";
             }});
    run.Add({"the dragonfly", 9000,
             [&](MinGameScript& s) {
                 Item* fly = s.pieceSourceActor.Get();
                 return plays(s) && s.advItemFinished && fly && fly->Item::IsVisible() && s.pieceStep < 0;
             },
             [](MinGameScript& s) {
                 auto* fly = dynamic_cast<Actor*>(s.pieceSourceActor.Get());
                 const ts::Rect r = fly->GetScreenRect();
                 for (int y = r.y; y < r.y + r.height; y += 4)
                     for (int x = r.x; x < r.x + r.width; x += 4)
                         if (fly->IsOpaqueAt(ts::Point(x, y))) {
                             ClickAt(ts::Point(x, y));
                             return;
                         }
             }});
    bool bannerShown = false;
    run.Add({"the scene won", 9000,
             [](MinGameScript& s) {
                 return s.levelCompleteShown && s.levelCompleteText && s.levelCompleteText->GetModifiers().empty();
             },
             [&](MinGameScript& s) { bannerShown = screencheck::Shown(s.levelCompleteText.get()); }});
    // The next place, clicked on the map, is the one entered.
    playthrough::TravelTo(run, "the ride on the map", L"monkeyRuinsCity");
    run.Add({"the ride's start", 3000,
             [](MinGameScript& s) {
                 return InState(s, State::kScrollingScreen) && FindButton(&s, ClickId::kScrollingStart);
             },
             [](MinGameScript&) { ts::ApplicationWin32::GetInstance()->PostQuit(); }});

    game->afterFrame = [&]() {
        MinGameScript* script = game->GetScript();
        if (!script || game->IsLoading()) return;
        run.Frame(*script);
    };
    ts::ApplicationWin32::GetInstance()->Run(game, "");

    EXPECT_TRUE(run.Done()) << run.Where() << " (state " << stateWhileLooking << ")";
    EXPECT_FALSE(endedWhileLooking) << "the scene ended before its item was used";
    EXPECT_TRUE(bannerShown) << "the won scene shows its banner";
}

}  // namespace

#endif  // KX_HAS_SAMPLE_SET
