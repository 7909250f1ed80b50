// The game script's core rules: the opening cue, the coins settled and the
// pause requested when the application loses its activation, the board's
// volumes, the awards cleared, and a tear-down that deletes the flights
// before anything they book into.
#include <gtest/gtest.h>

#include "adventure/app/HtmlActor.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/Cycler.h"
#include "scene/Fader.h"
#include "scene/FrameworkGameItem.h"
#include "scene/RootItem.h"
#include "tests/adventure/support/AdventureFixture.h"

namespace {

// A board host that records the user events sent to the hosted game.
class RecordingBoard : public FrameworkGameItem {
public:
    // One entry per SendUserEvent call, kept in call order, so a test can check how many events
    // were sent as well as their values.
    struct Sent {
        int code;
        intptr_t data1;
        intptr_t data2;
    };
    std::wstring GetLibraryName() override { return L"none.dll"; }
    // Only stores the event and passes nothing on, so no hosted game is needed.
    void SendUserEvent(int code, intptr_t data1, intptr_t data2) override { sent.push_back({code, data1, data2}); }
    std::vector<Sent> sent;
};

class ScriptCoreTest : public adventuretest::AdventureTest {
protected:
    // SetState only files a request; the Update after it makes the state current. A failed ASSERT
    // in here returns from this helper only, so the calling test still runs on.
    void EnterState(int state) {
        script->SetState(state, 0);
        script->Update();
        ASSERT_EQ(script->GetState(), state);
    }
    void MakeCoinIcons(bool firstVisible, bool secondVisible) {
        script->coinIcon1 = std::make_unique<Actor>();
        script->coinIcon2 = std::make_unique<Actor>();
        script->coinIcon1->SetVisible(firstVisible);
        script->coinIcon2->SetVisible(secondVisible);
    }
};

TEST_F(ScriptCoreTest, OnlyTheOpeningScriptsCueRequestsTheNextScreen) {
    // Both sources are plain items that differ only in their parent, so the parent is what decides
    // whether a cue counts.
    Item underOpening(L"cueSource");
    Item underOther(L"otherSource");
    script->openingScriptItem.AddChild(&underOpening);
    script->mapScriptItem.AddChild(&underOther);
    script->OnCue(&underOther, 0, 0);
    script->OnCue(nullptr, 0, 0);
    // Checked before the real cue, because afterwards the request would be there whatever the
    // first two calls had done.
    EXPECT_NE(script->GetNextState(), State::kOpeningScriptDone);
    script->OnCue(&underOpening, 0, 0);
    EXPECT_EQ(script->GetNextState(), State::kOpeningScriptDone);
}

TEST_F(ScriptCoreTest, LosingActivationInTheSearchSceneSettlesTheCoins) {
    // Three coins turn into one hint: 3 coins leave 0, and 4 coins leave 4 - 3 = 1, with both
    // icons hidden in either case. Two coins are kept and show the second icon. The row with 900
    // left keeps its 3 coins and both icons as they were, so there the settling did not run at
    // all.
    struct Case {
        int coins;
        int timeLeft;
        int coinsAfter;
        int hintsAfter;
        bool icon1;
        bool icon2;
        bool paused;
    } cases[] = {
        {0, 5000, 0, 0, true, false, true},  // nothing changes
        {1, 5000, 1, 0, true, false, true},
        {2, 5000, 2, 0, true, true, true},
        {3, 5000, 0, 1, false, false, true},
        {4, 5000, 1, 1, false, false, true},  // one conversion only
        {3, 900, 3, 0, true, false, false},   // too little time: no settling, no pause
    };
    for (const Case& c : cases) {
        // The case before may have left the pause menu requested, so each case starts from a fresh
        // request before the search scene is entered again.
        script->SetState(-1, 0);
        EnterState(State::kSearchScene);
        MakeCoinIcons(true, false);
        script->coins = c.coins;
        script->hints = 0;
        script->timeLeft = c.timeLeft;
        // The script is shared by all the cases, so the award from an earlier conversion has to be
        // taken back by hand.
        script->awards[MinGameScript::kAwardYoureSpecial] = 0;
        script->holdingObject = true;
        script->OnDeactivate();
        EXPECT_EQ(script->coins, c.coinsAfter) << c.coins;
        EXPECT_EQ(script->hints, c.hintsAfter) << c.coins;
        EXPECT_EQ(script->coinIcon1->IsVisible(), c.icon1) << c.coins;
        EXPECT_EQ(script->coinIcon2->IsVisible(), c.icon2) << c.coins;
        // The hint count serves as the expected award too: hints start at 0 and a conversion adds
        // one, so both are 1 after a conversion and 0 otherwise.
        EXPECT_EQ(script->awards[MinGameScript::kAwardYoureSpecial], c.hintsAfter) << c.coins;
        EXPECT_EQ(script->GetNextState() == State::kPauseMenu, c.paused) << c.coins;
        EXPECT_EQ(script->stateBeforePause, c.paused ? State::kSearchScene : 0) << c.coins;
        // The held object is dropped and the deactivation marked in every case, also in the one
        // with too little time for a pause.
        EXPECT_FALSE(script->holdingObject);
        EXPECT_TRUE(script->pausedByDeactivation);
        // Without this the last case, which expects 0, would still find the search scene left by
        // the paused case before it.
        script->stateBeforePause = 0;
    }
}

TEST_F(ScriptCoreTest, APausingDeactivationStopsAndHidesTheFlights) {
    EnterState(State::kSearchScene);
    script->timeLeft = 5000;
    auto flight = std::make_unique<Actor>();
    // The vector takes ownership below; this plain pointer is kept to look at the flight
    // afterwards. That works only because the deactivation stops and detaches a flight but does
    // not delete it.
    Actor* flying = flight.get();
    script->sceneNode->AddChild(flying);
    // The cast gives the null a pointer type, which selects the AddModifier overload that takes a
    // TimeShift.
    flying->AddModifier(new Fader(1000, L"", 0, 1, 1), static_cast<TimeShift*>(nullptr));
    script->flights.push_back(std::move(flight));
    script->coinAnim1 = std::make_unique<Actor>();
    script->OnDeactivate();
    EXPECT_FALSE(flying->IsVisible());
    EXPECT_EQ(flying->GetParent(), nullptr);
    EXPECT_EQ(flying->FindModifier(kTypeFader), nullptr);
    EXPECT_FALSE(script->coinAnim1->IsVisible());
    EXPECT_EQ(script->GetNextState(), State::kPauseMenu);
}

TEST_F(ScriptCoreTest, TheBoardIsMutedWhileItStartsAndPausedWhilePlayed) {
    auto board = std::make_unique<RecordingBoard>();
    // The script owns the board from the next line on, so the recorded events are read through
    // this pointer while the script keeps its host.
    RecordingBoard* recording = board.get();
    script->boardHost = std::move(board);
    // Chosen so that cutting and rounding differ: 75.5 percent must arrive as 75, not 76.
    script->sfxVolume = 0.755;
    script->musicVolume = 0.5;
    script->timeLeft = 5000;

    EnterState(State::kBoardAttempt);
    script->OnDeactivate();
    // While the board is only starting, the lost activation mutes it with a single event holding
    // two zero volumes, and no pause is requested.
    EXPECT_TRUE(script->boardMuted);
    EXPECT_NE(script->GetNextState(), State::kPauseMenu);
    ASSERT_EQ(recording->sent.size(), 1u);
    EXPECT_EQ(recording->sent[0].code, 5);
    EXPECT_EQ(recording->sent[0].data1, 0);
    EXPECT_EQ(recording->sent[0].data2, 0);

    // Regained: the volumes as whole percent, sfx first.
    script->OnActivate();
    EXPECT_FALSE(script->boardMuted);
    ASSERT_EQ(recording->sent.size(), 2u);
    EXPECT_EQ(recording->sent[1].code, 5);
    EXPECT_EQ(recording->sent[1].data1, 75);
    EXPECT_EQ(recording->sent[1].data2, 50);

    // Drops the mute and the restored volumes, so the counts below concern the playing board
    // alone.
    recording->sent.clear();
    EnterState(State::kBoardPlay);
    script->OnDeactivate();
    EXPECT_EQ(script->GetNextState(), State::kPauseMenu);
    EXPECT_EQ(script->stateBeforePause, State::kBoardPlay);
    // The first loss during play answers with the pause alone; the board gets no volume event for
    // it.
    EXPECT_TRUE(recording->sent.empty());
    // Lost again while the pause is still for the board: the board is muted.
    script->OnDeactivate();
    ASSERT_EQ(recording->sent.size(), 1u);
    EXPECT_EQ(recording->sent[0].data1, 0);

    // A board whose play has ended is not paused by a lost focus.
    script->SetState(-1, 0);
    // Both the request and the remembered state must go. A pause still noted for the board would
    // lead to the muting branch just seen, not to the check on an ended play.
    script->stateBeforePause = 0;
    EnterState(State::kBoardPlay);
    script->loseShown = true;
    script->OnDeactivate();
    EXPECT_NE(script->GetNextState(), State::kPauseMenu);
    EXPECT_EQ(script->stateBeforePause, 0);
}

TEST_F(ScriptCoreTest, OtherStatesOnlyMarkThePauseByDeactivation) {
    EnterState(State::kMap);
    // Ample time, so it is the map state and not the clock that keeps the pause away. The same
    // time still holds for the scrolling screen below, which does pause.
    script->timeLeft = 5000;
    script->OnDeactivate();
    EXPECT_TRUE(script->pausedByDeactivation);
    EXPECT_NE(script->GetNextState(), State::kPauseMenu);

    EnterState(State::kScrollingScreen);
    script->OnDeactivate();
    EXPECT_EQ(script->GetNextState(), State::kPauseMenu);
    EXPECT_EQ(script->stateBeforePause, State::kScrollingScreen);

    // All three are raised by hand, so the checks below show that regaining the activation lowers
    // each of them.
    script->tutorialTipBusy = script->tipSuppressed = script->inventoryRestorePending = true;
    script->OnActivate();
    EXPECT_FALSE(script->pausedByDeactivation);
    EXPECT_FALSE(script->tutorialTipBusy);
    EXPECT_FALSE(script->tipSuppressed);
    EXPECT_FALSE(script->inventoryRestorePending);
}

TEST_F(ScriptCoreTest, RegainedActivationReplaysTheFoundPiecesEnd) {
    DefineImage("piece", 30);
    EnterState(State::kSearchScene);
    Actor piece;
    piece.SetAnimByName(L"piece", -1, -1);
    script->sceneNode->AddChild(&piece);
    script->pieceSourceActor.Set(&piece);
    script->pieceStep = 2;
    script->OnActivate();
    Modifier* replay = piece.FindModifier(kTypeCycler);
    ASSERT_NE(replay, nullptr);
    // The replay covers the last five of the 30 frames, 25 to 29, at 67 ms each: 5 * 67 = 335 ms.
    EXPECT_EQ(replay->GetDuration(), 5 * 67);
    ASSERT_EQ(static_cast<Cycler*>(replay)->GetFrames().size(), 5u);
    EXPECT_EQ(static_cast<Cycler*>(replay)->GetFrames().front(), 25);
    EXPECT_EQ(static_cast<Cycler*>(replay)->GetFrames().back(), 29);
    // Losing it again while the piece's sequence runs removes the replay, no pause.
    script->timeLeft = 5000;
    // The search scene with this much time left would normally pause; the running piece sequence
    // takes precedence over that.
    script->OnDeactivate();
    EXPECT_EQ(piece.FindModifier(kTypeCycler), nullptr);
    EXPECT_NE(script->GetNextState(), State::kPauseMenu);
}

TEST_F(ScriptCoreTest, ClearAwardsClearsEveryStateAndBothFlags) {
    // Any value but 0 serves here: an entry that the clearing skipped would still read 2.
    script->awards.fill(2);
    script->timePenaltyTaken = script->awardBookkeeping = true;
    script->ClearAwards();
    for (int state : script->awards) EXPECT_EQ(state, 0);
    EXPECT_FALSE(script->timePenaltyTaken);
    EXPECT_FALSE(script->awardBookkeeping);
}

// A flight that books into the jewel counter when deleted, unless the
// script is being destroyed.
class BookingFlight : public Actor {
public:
    BookingFlight(MinGameScript* owner, int* booked, int* sawCounter) : owner_(owner), booked_(booked), sawCounter_(sawCounter) {}
    ~BookingFlight() override {
        // Runs while the script itself is being torn down, so it reads the counter's pointer to
        // learn whether that member is still there. The two tallies live in the test and outlast
        // the script.
        if (owner_->jewelCounter) ++*sawCounter_;
        if (!owner_->IsBeingDestroyed()) ++*booked_;
    }

private:
    // Not owned, but used in the destructor, so a flight must never outlive its script.
    MinGameScript* owner_;
    int* booked_;
    int* sawCounter_;
};

TEST_F(ScriptCoreTest, TheFlightsGoFirstAndBookNothingAtDestruction) {
    int booked = 0;
    int sawCounter = 0;
    script->jewelCounter = std::make_unique<TextBlock>();
    script->scoreDisplay = std::make_unique<TextBlock>();
    for (int i = 0; i < 3; ++i) {
        auto flight = std::make_unique<BookingFlight>(script.get(), &booked, &sawCounter);
        script->sceneNode->AddChild(flight.get());
        script->flights.push_back(std::move(flight));
    }
    EXPECT_FALSE(script->IsBeingDestroyed());
    script.reset();
    // Each of the three flights found the jewel counter alive, which proves they were deleted
    // before it. None booked, so the script already reported its destruction by then.
    EXPECT_EQ(sawCounter, 3);
    EXPECT_EQ(booked, 0);
}

}  // namespace

namespace {

TEST_F(ScriptCoreTest, TheWebViewLeavesItsScreenAndIsQueuedForDeletion) {
    Item screen(L"exitScreen");
    root->AddChild(&screen);
    // Made with a bare new and never deleted by the test: after the script's end the root's
    // deletion queue frees it.
    auto* view = new HtmlActor();
    screen.AddChild(view);
    script->SetHtmlActor(view);
    // The link turns null when its item is deleted, so the test can ask about the view without
    // touching freed memory.
    ItemLink watch;
    watch.Set(view);
    script.reset();
    // The script's end only detaches and queues the view. It is still alive here, and the root's
    // next Update deletes it.
    ASSERT_NE(watch.Get(), nullptr);
    EXPECT_TRUE(screen.GetChildren().empty());
    EXPECT_EQ(root->GetDeletionQueueSize(), 1u);
    root->Update();
    EXPECT_EQ(watch.Get(), nullptr);
}

}  // namespace
