// The jewel-board host against the scripted stand-in board: the records its
// senders push, its input filter, and the game's answer to the host events
// the board raises from its frames (outcomes, leaving, coins, free gold,
// the start of play and the reset).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "adventure/app/KX3WrapperItem.h"
#include "adventure/content/Flights.h"
#include "adventure/content/MyButton.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/Fader.h"
#include "host/FrameworkGameAbi.h"
#include "shell/InputEvent.h"
#include "shell/Log.h"
#include "tests/adventure/support/EffectsFixture.h"
#include "tests/adventure/support/FakeBoard.h"
#include "tests/scene/HostingTestSupport.h"

namespace {

using adventuretest::FakeBoard;
using effectstest::EffectsTest;

// The clock step for one frame. The tests count on each such frame running the board once and
// delivering at most one scripted event.
constexpr int kBoardFrameMs = 11;

class BoardHostTest : public EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        MakeCoinMeter();
        // The button starts hidden and disabled so that a test can see the start of play turn it
        // on.
        script->boardSkipButton = std::make_unique<MyButton>();
        script->boardSkipButton->SetVisible(false);
        script->boardSkipButton->SetEnabled(false);
        MakeLeaveQuestion();
        auto item = std::make_unique<KX3WrapperItem>(script.get());
        // The bare pointer is taken before the move, because the script owns the host from then
        // on.
        host = item.get();
        script->boardHost = std::move(item);
        script->sceneNode->AddChild(host);
        host->StartGame(800, 600);
        ASSERT_TRUE(board.Attach()) << FakeBoard::Path();
        // Ten minutes, so the board clock does not run out in the middle of a test.
        script->timeLeft = 600000;
    }
    void TearDown() override {
        board.Detach();
        script->boardHost.reset();
        EffectsTest::TearDown();
    }

    // Engine frames of the board, one each.
    void BoardFrames(int n) {
        for (int i = 0; i < n; ++i) Frame(kBoardFrameMs);
    }
    // The user events pushed, as (code, data 1, data 2).
    using UserEvent = FakeBoard::UserEvent;
    std::vector<UserEvent> UserEvents() const { return board.UserEvents(); }
    // The coins' own actors among the flights (the particles they leave
    // behind are flights too).
    std::vector<const Item*> CoinFlights() const {
        // Coins are told from their particles by priority 39000. The list keeps the order of the
        // flights, so index i is the coin launched i-th.
        std::vector<const Item*> out;
        for (const std::unique_ptr<Item>& flight : script->flights)
            if (flight && flight->GetPriority() == 39000) out.push_back(flight.get());
        return out;
    }
    InputEvent Pointer(int kind, int x, int y) {
        InputEvent event;
        event.SetType(kind);
        event.SetInt(3, 1);
        event.SetPoint(16, ts::Point(x, y));
        return event;
    }

    InstalledMemoryDisplay installedDisplay;
    // Not owned: it points into script->boardHost and must not be used once TearDown has reset
    // that.
    KX3WrapperItem* host = nullptr;
    FakeBoard board;
};

TEST_F(BoardHostTest, TheHostOpensTheBoardBesideTheExecutable) {
    EXPECT_EQ(host->GetLibraryName(), L"KestrelCross3.dll");
    ASSERT_NE(host->GetInstanceData(), nullptr);
    EXPECT_TRUE(host->GetInstanceData()->started);
    EXPECT_EQ(script->GetBoardHost(), host);
}

TEST_F(BoardHostTest, EachSenderPushesItsOneUserEvent) {
    // SendUpgradeLevel takes no argument, so the level comes from the script; at level 3 the
    // expected first data value is 15.
    script->jewelBoardLevel = 3;
    struct Case {
        const char* sender;
        std::function<void()> send;
        UserEvent expected;
    } const cases[] = {
        {"SendPlayBoard", [&] { host->SendPlayBoard(4, 7); }, {1, 4, 7}},
        {"SendFreeGoldClick", [&] { host->SendFreeGoldClick(120, 340); }, {2, 120, 340}},
        {"SendUpgradeLevel", [&] { host->SendUpgradeLevel(); }, {3, 15, 0}},
        {"SendFreeGoldButton", [&] { host->SendFreeGoldButton(); }, {4, 0, 0}},
        {"SendVolumes", [&] { host->SendVolumes(80, 100); }, {5, 80, 100}},
        {"SendBoardOut", [&] { host->SendBoardOut(); }, {6, 0, 0}},
        {"SendComplete", [&] { host->SendComplete(); }, {7, 0, 0}},
        {"SendLeaveOnTimeout", [&] { host->SendLeaveOnTimeout(); }, {-2, 0, 0}},
        {"SendAbort", [&] { host->SendAbort(); }, {-1, 0, 0}},
    };
    // The records pile up over the cases, so each one is compared with the count just before its
    // own send. Abort and the time-out also push a button press, which does not show here because
    // only user events are listed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sender);
        const size_t before = UserEvents().size();
        c.send();
        const std::vector<UserEvent> events = UserEvents();
        ASSERT_EQ(events.size(), before + 1);
        EXPECT_EQ(events.back(), c.expected);
    }
}

TEST_F(BoardHostTest, AbortAndTheTimeOutLeaveFirstPressOffTheBoard) {
    for (bool abort : {false, true}) {
        const size_t before = board.Pushed().size();
        // Reset for each pass, so the check below shows that only the abort raises the flag.
        host->closing = false;
        if (abort) host->SendAbort();
        else host->SendLeaveOnTimeout();
        const std::vector<HostSdlEvent> pushed = board.Pushed();
        // Order matters here: the press comes first and the leave event second, so the board sees
        // the pointer away from its cells before it leaves.
        ASSERT_EQ(pushed.size(), before + 2);
        const HostSdlEvent& press = pushed[before];
        EXPECT_EQ(press.type, kHostSdlButtonDown);
        EXPECT_EQ(press.state, 1);  // button 1
        EXPECT_EQ(press.extra, 1);  // pressed
        // (1000, 1000) lies outside the 800 x 600 given to StartGame, so the press cannot hit
        // anything on the board.
        EXPECT_EQ(press.pos.x, 1000);
        EXPECT_EQ(press.pos.y, 1000);
        EXPECT_EQ(pushed[before + 1].code, abort ? kHostUserAbort : kHostUserLeaveOnTimeout);
        EXPECT_EQ(host->closing, abort);
    }
    // Starting the next board is what clears the flag; until then the host ignores the board's
    // events.
    host->SendPlayBoard(1, 2);
    EXPECT_FALSE(host->closing);
}

TEST_F(BoardHostTest, ThePlayerNameTravelsAsTheAddressOfOneLongLivedString) {
    host->SendPlayerName(L"Ann");
    EXPECT_EQ(board.PlayerName(), L"Ann");
    // A longer name than the first, to show that the buffer does not move when it has to hold
    // more. The address in the earlier event now leads to this name too, so a receiver has to read
    // the name before the next one is sent.
    host->SendPlayerName(L"Bartholomew");
    EXPECT_EQ(board.PlayerName(), L"Bartholomew");
    const std::vector<UserEvent> events = UserEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].code, kHostUserPlayerName);
    EXPECT_EQ(events[0].data1, events[1].data1);  // one string, overwritten
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(events[1].data1)), L"Bartholomew");
}

TEST_F(BoardHostTest, BothOutcomesThenLeavingTakesTheFirstAndKeepsTheSecond) {
    Enter(State::kBoardPlay);
    // The three events arrive one per frame, so both outcomes are already noted when the board
    // goes.
    board.Script(0, kHostEventFirstOutcome);
    board.Script(0, kHostEventSecondOutcome);
    board.Script(0, kHostEventBoardGone);
    BoardFrames(3);
    EXPECT_EQ(board.ScriptLeft(), 0);
    // Leaving uses up one outcome at a time, the first before the second.
    EXPECT_FALSE(host->firstOutcome);
    EXPECT_TRUE(host->secondOutcome);
    EXPECT_EQ(script->GetDelayedState(), State::kRevealStart);
    EXPECT_EQ(script->GetDelayDeadline(), gFakeNow + 10);
    // The first outcome ended the play.
    EXPECT_TRUE(script->loseShown);
    EXPECT_FALSE(script->boardSkipButton->IsVisible());
    // The second leaving uses up the outcome that was kept, so no board attempt is scheduled in
    // its place.
    board.Script(0, kHostEventBoardGone);
    BoardFrames(1);
    EXPECT_FALSE(host->secondOutcome);
    EXPECT_EQ(script->GetDelayedState(), State::kRevealStart);
}

TEST_F(BoardHostTest, LeavingWithoutAnOutcomeSendsTheBoardAgain) {
    Enter(State::kBoardPlay);
    // With neither outcome noted, leaving schedules a new attempt after 50 ms, and the play does
    // not count as ended.
    board.Script(0, kHostEventBoardGone);
    BoardFrames(1);
    EXPECT_EQ(script->GetDelayedState(), State::kBoardAttempt);
    EXPECT_EQ(script->GetDelayDeadline(), gFakeNow + 50);
    EXPECT_FALSE(script->loseShown);
}

TEST_F(BoardHostTest, NothingCountsAfterAnAbortUntilTheNextBoard) {
    Enter(State::kBoardPlay);
    host->SendAbort();
    board.Script(0, kHostEventCoins, 500);
    board.Script(0, kHostEventBoardGone);
    // The leading 1 holds this event back until one SendPlayBoard has been made, while those with
    // 0 are due at once.
    board.Script(1, kHostEventCoins, 70);  // after the next play
    // One frame more than the two events that are due, which also shows that the held one does not
    // slip out early.
    BoardFrames(3);
    EXPECT_EQ(script->boardScore, 0);
    // -1 means that no state change is pending: the board's going was ignored along with its 500
    // points.
    EXPECT_EQ(script->GetDelayedState(), -1);
    host->SendPlayBoard(1, 1);
    BoardFrames(1);
    // Exactly 70: the points from after the abort were dropped, not saved up for the next board.
    EXPECT_EQ(script->boardScore, 70);
}

TEST_F(BoardHostTest, BoardCoinsFlyToTheMeterAndReserveTheirHint) {
    script->hints = 0;
    script->hintCapacity = 5;
    Enter(State::kBoardPlay);
    for (int i = 0; i < 4; ++i) board.Script(0, kHostEventCoinPosition, 300 + i, 200);
    // The first coin reserves a hint, 0 to 1, the second leaves it, the third completes the purse
    // and takes the reservation back to 0, and the fourth changes nothing.
    const int hintsAfter[] = {1, 1, 0, 0};
    for (int i = 0; i < 4; ++i) {
        BoardFrames(1);
        EXPECT_EQ(script->hints, hintsAfter[i]) << "coin " << i + 1;
    }
    EXPECT_EQ(script->coins, 3);
    EXPECT_EQ(script->awards[MinGameScript::kAwardCoinPurse], 1);
    const std::vector<const Item*> coins = CoinFlights();
    ASSERT_EQ(coins.size(), 3u);  // the fourth coin makes none
    // Each coin flies to its own slot of the meter, and each takes 100 ms longer than the one
    // before it.
    const struct {
        int ms;
        ts::Point to;
    } expected[] = {{1000, {24, 157}}, {1100, {65, 157}}, {1200, {105, 157}}};
    for (int i = 0; i < 3; ++i) {
        const Item* coin = coins[size_t(i)];
        EXPECT_EQ(coin->GetParent(), script->sceneNode.get());
        EXPECT_EQ(coin->GetPriority(), 39000);
        const MyKXCoinMoveTo* flight = FindModifierOf<MyKXCoinMoveTo>(coin);
        ASSERT_NE(flight, nullptr);
        EXPECT_EQ(flight->GetSlot(), i + 1);
        EXPECT_EQ(flight->GetDuration(), expected[i].ms);
        EXPECT_EQ(flight->GetDestination(), expected[i].to);
    }
    EXPECT_EQ(SoundCount("Fly_to"), 3);
}

TEST_F(BoardHostTest, WithTheHintsFullTheCoinsFlyToTheScore) {
    // Hints equal to the capacity leave no room for another, so the coins carry score amounts
    // instead of filling a slot.
    script->hints = 2;
    script->hintCapacity = 2;
    Enter(State::kBoardPlay);
    for (int i = 0; i < 3; ++i) board.Script(0, kHostEventCoinPosition, 300, 200);
    BoardFrames(3);
    const std::vector<const Item*> coins = CoinFlights();
    ASSERT_EQ(coins.size(), 3u);
    const int amounts[] = {150, 200, 150};
    for (int i = 0; i < 3; ++i) {
        const Item* coin = coins[size_t(i)];
        // The two kinds of flight exclude each other: a coin bound for the score has no meter
        // modifier.
        EXPECT_EQ(FindModifierOf<MyKXCoinMoveTo>(coin), nullptr);
        const MyScoreMoveTo* flight = FindModifierOf<MyScoreMoveTo>(coin);
        ASSERT_NE(flight, nullptr);
        EXPECT_EQ(flight->GetAmount(), amounts[i]);
        EXPECT_EQ(flight->GetDestination(), ts::Point(35, 460));
        EXPECT_EQ(flight->GetDuration(), 1200);
    }
    EXPECT_EQ(script->hints, 2);  // the reservation is released again
}

TEST_F(BoardHostTest, CoinsOnTheBoardAddToTheScore) {
    Enter(State::kBoardPlay);
    board.Script(0, kHostEventCoins, 250);
    BoardFrames(1);
    EXPECT_EQ(script->boardScore, 250);
}

TEST_F(BoardHostTest, APressWithFreeGoldPendingSendsOnlyTheFreeGoldClick) {
    Enter(State::kBoardPlay);
    script->boardHintBusy = true;
    InputEvent press = Pointer(kEventButtonDown, 123, 456);
    EXPECT_TRUE(host->HandleEvent(press));
    std::vector<HostSdlEvent> pushed = board.Pushed();
    // One record only: the press was turned into the free gold click at the same point and not
    // forwarded as well, yet the host still reports it as handled.
    ASSERT_EQ(pushed.size(), 1u);
    EXPECT_EQ(pushed[0].type, kHostSdlUserEvent);
    EXPECT_EQ(pushed[0].code, kHostUserFreeGoldClick);
    EXPECT_EQ(pushed[0].data1, 123);
    EXPECT_EQ(pushed[0].data2, 456);
    // Without it the press itself reaches the board.
    script->boardHintBusy = false;
    // The same press is sent again with only the flag changed, so the second record can differ for
    // no other reason.
    EXPECT_TRUE(host->HandleEvent(press));
    pushed = board.Pushed();
    ASSERT_EQ(pushed.size(), 2u);
    EXPECT_EQ(pushed[1].type, kHostSdlButtonDown);
}

TEST_F(BoardHostTest, FreeGoldAnswersClearThePendingChoice) {
    Enter(State::kBoardPlay);
    script->hints = 1;
    script->boardHintBusy = true;
    board.Script(0, kHostEventFreeGoldApplied);
    BoardFrames(1);
    EXPECT_FALSE(script->boardHintBusy);
    // Applied gold leaves the count alone, while the refusal below adds one: 1 becomes 2.
    EXPECT_EQ(script->hints, 1);
    script->boardHintBusy = true;
    board.Script(0, kHostEventFreeGoldNotApplied);
    BoardFrames(1);
    EXPECT_FALSE(script->boardHintBusy);
    EXPECT_EQ(script->hints, 2);  // the hint is refunded
}

TEST_F(BoardHostTest, PlayStartsIntoTheBoardStateWithTheSkipButtonFadingIn) {
    Enter(State::kBoardAttempt);
    // Held until SendPlayBoard below, as the start of play is the board's answer to it.
    board.Script(1, kHostEventPlayStarts);
    host->SendPlayBoard(1, 1);
    BoardFrames(1);
    EXPECT_EQ(script->lastFrameTime, gFakeNow);
    EXPECT_EQ(script->GetDelayedState(), State::kBoardPlay);
    EXPECT_EQ(script->GetDelayDeadline(), gFakeNow + 50);
    MyButton* skip = script->boardSkipButton.get();
    // The qualified call reads the visible flag of Item itself. The button is already switched on
    // although its alpha is still 0 and the 500 ms fade has yet to show it.
    EXPECT_TRUE(skip->Item::IsVisible());
    EXPECT_TRUE(skip->IsEnabled());
    EXPECT_EQ(skip->GetAlpha(), 0);
    const Fader* fader = FindModifierOf<Fader>(skip);
    ASSERT_NE(fader, nullptr);
    EXPECT_EQ(fader->GetDuration(), 500);
    // Runs past the 50 ms deadline, after which the delayed state becomes the current one.
    Run(60, 10);
    EXPECT_EQ(script->GetState(), State::kBoardPlay);
}

TEST_F(BoardHostTest, CompletionEndsThePlayAndWaits) {
    Enter(State::kBoardPlay);
    // Shown and enabled first, because the fixture starts the button hidden and the checks below
    // would otherwise pass without any change.
    script->boardSkipButton->SetVisible(true);
    script->boardSkipButton->SetEnabled(true);
    board.Script(0, kHostEventBoardComplete);
    BoardFrames(1);
    EXPECT_EQ(script->GetDelayedState(), State::kBoardCompleteWait);
    EXPECT_TRUE(script->loseShown);
    EXPECT_FALSE(script->boardSkipButton->IsVisible());
    EXPECT_FALSE(script->boardSkipButton->IsEnabled());
}

TEST_F(BoardHostTest, TheResetStopsTheTimeOutAndClosesTheLeaveDialog) {
    Enter(State::kBoardPlay);
    // The dialog is put up by hand, flag and parts together, so that the reset has something to
    // close.
    script->exitDialogOpen = true;
    for (Item* part : {static_cast<Item*>(script->exitDialog.get()), static_cast<Item*>(script->exitDialogText.get()),
                       static_cast<Item*>(script->exitYesButton.get()), static_cast<Item*>(script->exitNoButton.get())})
        part->SetVisible(true);
    board.Script(0, kHostEventLeaveCarriedOut);
    BoardFrames(1);
    EXPECT_TRUE(script->boardOutcomeA);
    EXPECT_FALSE(script->exitDialogOpen);
    EXPECT_FALSE(script->exitDialog->IsVisible());
    EXPECT_FALSE(script->exitNoButton->IsEnabled());
}

TEST_F(BoardHostTest, AnEventWithoutMeaningIsLogged) {
    Enter(State::kBoardPlay);
    // 4242 is a code the host does not know. The search below looks for the text with this code
    // and expects it once.
    board.Script(0, 4242);
    board.Script(0, kHostEventNoMeaning);
    BoardFrames(2);
    int lines = 0;
    for (const std::wstring& line : ts::GetLogHistory())
        lines += line.find(L"ReceiveHostedEvent() event:4242 arg1:0x") != std::wstring::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(BoardHostTest, TheTimeCheatSetsFifteenSecondsAndTheKeyGoesOn) {
    Enter(State::kBoardPlay);
    for (bool cheats : {false, true}) {
        script->cheatsEnabled = cheats;
        // Set back on each pass, so the value below shows the effect of this key press alone.
        script->timeLeft = 600000;
        InputEvent key;
        key.SetType(kEventKeyDown);
        key.SetInt(5, 116);
        host->HandleEvent(key);
        EXPECT_EQ(script->timeLeft, cheats ? 15000 : 600000);
    }
    // The cheat does not swallow the key: it reaches the board on both passes, with cheats off and
    // on.
    int keys = 0;
    for (const HostSdlEvent& e : board.Pushed()) keys += e.type == kHostSdlKeyDown && e.character == 116;
    EXPECT_EQ(keys, 2);
}

TEST_F(BoardHostTest, TheFilterKeepsInputFromABoardNotInPlay) {
    struct Case {
        const char* what;
        std::function<void()> set;
    } const cases[] = {
        {"another state", [&] { script->SetState(State::kBoardAttempt, 0); script->Update(); }},
        {"clock below zero", [&] { script->timeLeft = -1; }},
        {"leave dialog up", [&] { script->exitDialogOpen = true; }},
        {"time-out leave sent", [&] { script->boardOutcomeB = true; }},
        {"play ended", [&] { script->loseShown = true; }},
    };
    // Every case starts again from a board in play with all the blocking flags down, then sets its
    // one condition; without this a condition would carry over into the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Enter(State::kBoardPlay);
        script->timeLeft = 600000;
        script->exitDialogOpen = script->boardOutcomeB = script->loseShown = false;
        c.set();
        const size_t before = board.Pushed().size();
        InputEvent press = Pointer(kEventButtonDown, 10, 10);
        // False tells the caller that the event was not taken, unlike a press turned into a free
        // gold click, which returns true.
        EXPECT_FALSE(host->HandleEvent(press));
        EXPECT_EQ(board.Pushed().size(), before);
    }
}

TEST_F(BoardHostTest, PointerMovesAreKeptForTheSparkles) {
    Enter(State::kBoardPlay);
    InputEvent move = Pointer(kEventMouseMotion, 77, 88);
    host->HandleEvent(move);
    // The script keeps the position for itself, and the move still goes on to the board as its
    // latest record.
    EXPECT_EQ(script->sensePointer, ts::Point(77, 88));
    EXPECT_EQ(board.Pushed().back().type, kHostSdlMouseMotion);
}

}  // namespace
