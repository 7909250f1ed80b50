// Entering the jewel board against the scripted stand-in board: the road
// from the first board's host through an attempt, play, coins and the win
// to the sunstone reveal and the tally, with the reveal's delays; a later
// board reusing the host; a free-gold request dropped by a new attempt;
// the time-out's restart; the skip road; and a board library that refuses
// to start (the level goes on as after a skip).
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <map>
#include <typeinfo>
#include <memory>
#include <string>
#include <vector>

#include "adventure/app/KX3WrapperItem.h"
#include "adventure/flow/GameFlowNames.h"
#include "host/FrameworkGameAbi.h"
#include "shell/Log.h"
#include "adventure/content/GameFaders.h"
#include "adventure/content/MyButton.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/Fader.h"
#include "scene/ResAnim.h"
#include "scene/ResourceManager.h"
#include "scene/Scaler.h"
#include "shell/InputEvent.h"
#include "tests/adventure/support/StateEntrySupport.h"
#include "tests/adventure/support/EffectsFixture.h"
#include "tests/adventure/support/FakeBoard.h"
#include "tests/scene/HostingTestSupport.h"

namespace {

using adventuretest::FakeBoard;
using effectstest::EffectsTest;

// Drives the real script through its board states while a FakeBoard plays the board's part.
// Reports are queued with board.Script, frames carry them to the script, and the tests read back
// the script's state, its requested or delayed next state and the user events that the board
// received. SetUp gives the script the actors, images and player values that these states use. A
// test either enters a state directly, to look at its entry alone, or runs frames until the script
// gets there by itself.
class BoardStatesTest : public EffectsTest {
protected:
    // Images are defined before the actors that take them by name. Their sizes count: the 20 x 20
    // sunstone and the 40 x 40 glow give the centred position that a reveal test expects.
    void SetUp() override {
        EffectsTest::SetUp();
        DefineImage("blackImage", 1, 800, 600);
        DefineImage("btn_skip");
        DefineImage("sunstone_reveal", 4, 60, 40);
        DefineImage("djb_sfx", 3, 40, 40);
        DefineImage("map_sunstone_glow_12_big", 1, 20, 20);
        DefineImage("map_sunstone_glow_03_big", 1, 20, 20);
        DefineImage("KX_text_out_of_time", 1, 100, 20);
        MakeCoinMeter();
        script->CreateFreezeClock();
        // Makes a hidden actor on the scene. The script's pointer owns it and the scene gets the
        // bare pointer. With a null name the actor stays without an image.
        auto blank = [this](std::unique_ptr<Actor>& actor, const wchar_t* anim, ts::Point at, int priority) {
            actor = std::make_unique<Actor>();
            if (anim) actor->SetAnimByName(anim, -1, -1);
            actor->SetPosition(at);
            actor->SetPriority(priority);
            actor->SetVisible(false);
            script->sceneNode->AddChild(actor.get());
        };
        blank(script->blackOverlay, L"blackImage", ts::Point(0, 0), 34000);
        // No image here: entering kRevealStart picks the one for the current level.
        blank(script->sunstoneGlow, nullptr, ts::Point(0, 0), 4410);
        blank(script->sunstoneSfx, L"djb_sfx", ts::Point(0, 0), 4405);
        blank(script->sunstoneReveal, L"sunstone_reveal", ts::Point(170, 500), 400);
        script->boardSkipButton = std::make_unique<MyButton>();
        script->boardSkipButton->SetAnimByName(L"btn_skip", -1, -1);
        script->boardSkipButton->SetVisible(false);
        script->sceneNode->AddChild(script->boardSkipButton.get());
        MakeLeaveQuestion();
        // These values come back in the tests: the name, the volumes as 80 and 35, and level 12
        // among the attempt's events and in the sunstone's image name.
        script->playerName = L"Ada";
        script->sfxVolume = 0.8;
        script->musicVolume = 0.35;
        script->jewelBoardLevel = 2;
        script->currentLevel = 12;
        script->timeLeft = 600000;
    }
    // The board is detached and the host destroyed while the script that owns the host still
    // exists; the base fixture is taken down last.
    void TearDown() override {
        board.Detach();
        script->boardHost.reset();
        EffectsTest::TearDown();
    }
    void Enter(int state) { adventuretest::EnterStateNow(*script, state); }
    // The state asked for without a delay, or -1 when there is none.
    int Requested() const { return adventuretest::RequestedState(*script); }
    // The state waiting for its delay, or -1 when there is none; the delay in milliseconds is
    // written only for callers that pass a pointer.
    int Delayed(int* delay = nullptr) const { return adventuretest::DelayedState(*script, delay); }
    // Frames of 10 ms until the state is current; false after `limit` ms.
    bool RunUntil(int state, int limit = 3000) {
        // The state is checked before each frame, so one that is already current costs no frame.
        // The default limit allows 300 frames.
        for (int t = 0; t < limit; t += 10) {
            if (script->GetState() == state) return true;
            Frame(10);
        }
        // Catches a state that the very last frame brought.
        return script->GetState() == state;
    }
    using UserEvent = FakeBoard::UserEvent;
    std::vector<UserEvent> UserEvents() const { return board.UserEvents(); }
    // The first board: the host made on entering the board, its board attached.
    KX3WrapperItem* EnterFirstBoard() {
        Enter(State::kEnterBoard);
        KX3WrapperItem* host = script->GetBoardHost();
        // A null host is only reported here and still returned, so tests that use the pointer
        // assert it again.
        EXPECT_NE(host, nullptr);
        EXPECT_TRUE(board.Attach()) << FakeBoard::Path();
        return host;
    }
    // Hands the click event straight to the script, so no button has to be visible or under a
    // pointer.
    void Click(int clickId) {
        InputEvent event;
        event.SetType(24);
        event.w1 = clickId;
        script->HandleEvent(event);
    }

    // Modifiers of exactly class M (a Scaler is a Cycler too).
    template <class M>
    static int CountExactly(const Item* item) {
        int n = 0;
        // typeid looks at the object's own class, where a cast would accept derived classes too;
        // the comparison adds 1 or 0.
        for (Modifier* m : item->GetModifiers()) n += typeid(*m) == typeid(M);
        return n;
    }

    InstalledMemoryDisplay installedDisplay;
    FakeBoard board;
};

TEST_F(BoardStatesTest, TheFirstBoardMakesTheHostAndWaitsForItsFirstReport) {
    KX3WrapperItem* host = EnterFirstBoard();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->GetParent(), script->sceneNode.get());
    EXPECT_EQ(host->GetPriority(), 200);
    EXPECT_EQ(host->GetPosition(), ts::Point(0, 0));
    ASSERT_NE(host->GetInstanceData(), nullptr);
    EXPECT_TRUE(host->GetInstanceData()->started);
    // Neither a requested nor a delayed state: on the first board nothing moves on until the board
    // reports. A later board asks for the attempt by itself.
    EXPECT_EQ(Requested(), -1);
    EXPECT_EQ(Delayed(), -1);
    EXPECT_EQ(SoundCount("Stop Music"), 1);
    EXPECT_FALSE(script->boardUnavailable);
}

// One run through the whole road, driven by reports and frames alone, so that each state has to
// lead to the next by itself.
TEST_F(BoardStatesTest, TheRoadFromTheBoardToTheTally) {
    KX3WrapperItem* host = EnterFirstBoard();
    ASSERT_NE(host, nullptr);
    // The first report takes the script from entering to the attempt. The second is tied to the
    // play request and takes it from the attempt to play.
    board.Script(0, kHostEventBoardGone);
    board.Script(kHostUserPlayBoard, kHostEventPlayStarts);
    ASSERT_TRUE(RunUntil(State::kBoardAttempt));
    // The attempt's parameters, in order.
    const std::vector<UserEvent> sent = UserEvents();
    // Stops the test on a wrong count, since the checks below index all five events.
    ASSERT_EQ(sent.size(), 5u);
    EXPECT_EQ(sent[0].code, 8);
    EXPECT_EQ(board.PlayerName(), L"Ada");
    EXPECT_EQ(sent[1], (UserEvent{9, 1, 0})) << "the tips the player has on";
    EXPECT_EQ(sent[2], (UserEvent{1, 1, 12}));
    // The volumes 0.8 and 0.35 travel as whole percentages.
    EXPECT_EQ(sent[3], (UserEvent{5, 80, 35}));
    EXPECT_EQ(sent[4], (UserEvent{3, 10, 0}));
    EXPECT_TRUE(host->Item::IsVisible());

    ASSERT_TRUE(RunUntil(State::kBoardPlay));
    EXPECT_TRUE(script->boardSkipButton->Item::IsVisible());
    EXPECT_FALSE(script->boardOutcomeA);

    // Coins on the board, the win, the board left.
    script->totalScore = 0;
    // Coins are queued before the win and the leaving, so the points are paid while the board is
    // still in play. The 400 must reach both the board's score and the total.
    board.Script(0, kHostEventCoins, 400);
    board.Script(0, kHostEventFirstOutcome);
    board.Script(0, kHostEventBoardGone);
    ASSERT_TRUE(RunUntil(State::kRevealStart));
    EXPECT_EQ(script->boardScore, 400);
    EXPECT_EQ(script->totalScore, 400);
    ASSERT_NE(script->sunstoneGlow->GetAnim(), nullptr);
    EXPECT_EQ(script->sunstoneGlow->GetAnim()->GetId(), L"map_sunstone_glow_12_big");
    EXPECT_FALSE(script->boardSkipButton->Item::IsVisible());

    // The reveal's waits: each state asks for the next with its delay.
    const int order[] = {State::kRevealStart,      State::kRevealSunstone,     State::kRevealSmash,
                         State::kRevealJewelShows, State::kRevealJewelEmerges, State::kRevealCover,
                         State::kRevealEnd,        State::kScoreTally};
    // waits[i] is the delay asked for on entering order[i]; the tally, last in the order, has
    // none. Together they make 10700 ms, which fits into the 12000 ms of the loop below.
    const int waits[] = {2500, 1700, 700, 600, 4000, 600, 600};
    std::map<int, int> waitAsked;
    // kRevealStart is current already, so its delay is read before the loop, which only notices
    // changes of state.
    Delayed(&waitAsked[State::kRevealStart]);
    for (int t = 0; t < 12000 && script->GetState() != State::kScoreTally; t += 10) {
        const int before = script->GetState();
        Frame(10);
        // Read right after the frame that changed the state, while the new state's request is
        // still waiting. With waits of 600 ms and more, frames of 10 ms do not step over a state.
        if (script->GetState() != before) Delayed(&waitAsked[script->GetState()]);
    }
    ASSERT_EQ(script->GetState(), State::kScoreTally);
    for (int i = 0; i < 7; ++i) {
        // Looked up with count first, because the index operator would add a missing state with a
        // wait of 0.
        ASSERT_TRUE(waitAsked.count(order[i])) << order[i];
        EXPECT_EQ(waitAsked[order[i]], waits[i]) << order[i];
    }
    EXPECT_EQ(SoundCount("stone_smashed"), 1);
    EXPECT_EQ(SoundCount("jewel_emerge"), 1);
    EXPECT_FALSE(host->Item::IsVisible());
    EXPECT_FALSE(script->sunstoneGlow->Item::IsVisible());
    EXPECT_FALSE(script->sunstoneSfx->Item::IsVisible());
    EXPECT_FALSE(script->sunstoneReveal->Item::IsVisible());
}

// Enters the reveal's states directly, without their waits, to check what each one sets up.
// kRevealStart comes first because it gives the glow the image whose size the placing needs.
TEST_F(BoardStatesTest, TheRevealPlacesTheSunstoneOnTheStoneAndTheGlowOnTheSunstone) {
    Enter(State::kRevealStart);
    Enter(State::kRevealSunstone);
    EXPECT_TRUE(script->sunstoneReveal->Item::IsVisible());
    EXPECT_EQ(CountExactly<Cycler>(script->sunstoneReveal.get()), 1);
    EXPECT_EQ(script->sunstoneGlow->GetPosition(), ts::Point(163, 470));
    EXPECT_DOUBLE_EQ(script->sunstoneGlow->GetScaleX(), 0.3);
    // Sunstone 20 x 20 at (163, 470), glow 40 x 40: centred at (153, 460).
    EXPECT_EQ(script->sunstoneSfx->GetPosition(), ts::Point(153, 460));
    // The position above is reckoned from the full image sizes, not from the scales 0.3 and 0.45.
    EXPECT_DOUBLE_EQ(script->sunstoneSfx->GetScaleX(), 0.45);
    Enter(State::kRevealJewelShows);
    EXPECT_TRUE(script->sunstoneGlow->Item::IsVisible());
    // Visible but fully transparent, with one fader attached, so the sunstone comes up gradually
    // instead of appearing at once.
    EXPECT_EQ(script->sunstoneGlow->GetAlpha(), 0);
    EXPECT_EQ(CountModifiers<Fader>(script->sunstoneGlow.get()), 1);
    EXPECT_EQ(CountModifiers<Fader>(script->sunstoneSfx.get()), 1);
    Enter(State::kRevealJewelEmerges);
    EXPECT_EQ(CountModifiers<Scaler>(script->sunstoneGlow.get()), 1);
    EXPECT_EQ(CountModifiers<Scaler>(script->sunstoneSfx.get()), 1);
    // The exact count matters here: this actor also carries a Scaler, which would pass for a
    // second Cycler.
    EXPECT_EQ(CountExactly<Cycler>(script->sunstoneSfx.get()), 1);
}

// Level 3 needs the leading zero, "03"; the road test covers level 12, which has two digits
// already.
TEST_F(BoardStatesTest, TheSunstoneIsNamedByTheLevelsTwoDigits) {
    script->currentLevel = 3;
    Enter(State::kRevealStart);
    ASSERT_NE(script->sunstoneGlow->GetAnim(), nullptr);
    EXPECT_EQ(script->sunstoneGlow->GetAnim()->GetId(), L"map_sunstone_glow_03_big");
}

TEST_F(BoardStatesTest, ALaterBoardReusesTheHostAndStartsAfter50Ms) {
    KX3WrapperItem* host = EnterFirstBoard();
    ASSERT_NE(host, nullptr);
    // Stands for a board that was left: the host is off the scene but still owned by the script,
    // and state 0 makes the next entry a fresh one.
    script->sceneNode->RemoveChild(host);
    script->MakeStateCurrent(0);
    Enter(State::kEnterBoard);
    EXPECT_EQ(script->GetBoardHost(), host);
    EXPECT_EQ(host->GetParent(), script->sceneNode.get());
    int delay = 0;
    // The host exists already, so the attempt is scheduled on entry without waiting for a report.
    EXPECT_EQ(Delayed(&delay), State::kBoardAttempt);
    EXPECT_EQ(delay, 50);
}

TEST_F(BoardStatesTest, TheClockIsRaisedToEightMinutes) {
    struct Case {
        int before, after;
        // The cases are a clock well under eight minutes, one a single millisecond under, and one
        // above that must be left alone.
        const wchar_t* text;
    } const cases[] = {{300000, 480000, L"0800"}, {479999, 480000, L"0800"}, {600000, 600000, nullptr}};
    for (const Case& c : cases) {
        script->timeLeft = c.before;
        // A text the clock does not write itself, so it shows whether the entry touched the clock;
        // with ten minutes left it must survive.
        script->clockText1 = L"????";
        Enter(State::kEnterBoard);
        EXPECT_EQ(script->timeLeft, c.after);
        if (c.text) {
            EXPECT_EQ(script->clockText1, c.text);
            EXPECT_EQ(script->clockText2, c.text);
            // The cels are not the digits themselves: for "0800" the zeros give cel 50 in the
            // first and third places but 0 in the last.
            EXPECT_EQ((std::vector<int>{script->clockDigit1->GetCel(), script->clockDigit2->GetCel(),
                                        script->clockDigit3->GetCel(), script->clockDigit4->GetCel()}),
                      (std::vector<int>{50, 10, 50, 0}));
        } else {
            EXPECT_EQ(script->clockText1, L"????");
        }
        // Leaves the board's state, so that the next case enters it anew.
        script->MakeStateCurrent(0);
    }
    board.Attach();
}

// The player's volumes stay at 0.8 and 0.35; only what is sent changes, from 80 and 35 to 0 and 0.
TEST_F(BoardStatesTest, AnInactiveApplicationGivesTheBoardNoVolume) {
    EnterFirstBoard();
    script->boardMuted = true;
    Enter(State::kBoardAttempt);
    const std::vector<UserEvent> sent = UserEvents();
    ASSERT_EQ(sent.size(), 5u);
    EXPECT_EQ(sent[3], (UserEvent{5, 0, 0}));
}

// "Show tips" off: the board is told before it starts, so it shows none of
// its own tips.
TEST_F(BoardStatesTest, TipsOffAreSentBeforeTheBoardStarts) {
    EnterFirstBoard();
    script->toolTipsEnabled = false;
    Enter(State::kBoardAttempt);
    const std::vector<UserEvent> sent = UserEvents();
    ASSERT_EQ(sent.size(), 5u);
    // The order is the point: the tips event has to come ahead of event 1, which is checked next.
    EXPECT_EQ(sent[1], (UserEvent{9, 0, 0}));
    EXPECT_EQ(sent[2].code, 1);
}

TEST_F(BoardStatesTest, AnAttemptDropsAFreeGoldRequestLeftOverAndPressesReachTheBoard) {
    KX3WrapperItem* host = EnterFirstBoard();
    ASSERT_NE(host, nullptr);
    // A request of the last attempt that the board never answered.
    script->boardHintBusy = true;
    board.Script(0, kHostEventBoardGone);
    board.Script(kHostUserPlayBoard, kHostEventPlayStarts);
    ASSERT_TRUE(RunUntil(State::kBoardAttempt));
    EXPECT_FALSE(script->boardHintBusy);
    ASSERT_TRUE(RunUntil(State::kBoardPlay));
    // The board has been sent events before, so only the growth caused by this one press is
    // measured.
    const size_t before = board.Pushed().size();
    InputEvent press;
    press.SetType(kEventButtonDown);
    press.SetInt(3, 1);
    press.SetPoint(16, ts::Point(123, 456));
    EXPECT_TRUE(host->HandleEvent(press));
    const std::vector<HostSdlEvent> pushed = board.Pushed();
    ASSERT_EQ(pushed.size(), before + 1);
    EXPECT_EQ(pushed.back().type, kHostSdlButtonDown);
}

// Only the board's own 300 points are taken back: the total goes from 1000 to 700 and the level's
// score from 500 to 200, so points earned before the board stay.
TEST_F(BoardStatesTest, ATimeOutTakesTheBoardsPointsBackAndStartsAgainAtOnce) {
    EnterFirstBoard();
    script->outOfTimeText = std::make_unique<Actor>();
    script->sceneNode->AddChild(script->outOfTimeText.get());
    script->timeLeft = 0;
    script->loseShown = true;
    script->outOfTime = true;
    script->totalScore = 1000;
    script->levelScore = 500;
    script->boardScore = 300;
    Enter(State::kBoardTimeOutRestart);
    EXPECT_EQ(script->timeLeft, 480000);
    EXPECT_EQ(script->clockText1, L"0800");
    EXPECT_FALSE(script->loseShown);
    EXPECT_FALSE(script->outOfTime);
    EXPECT_EQ(script->totalScore, 700);
    EXPECT_EQ(script->levelScore, 200);
    EXPECT_EQ(script->boardScore, 0);
    EXPECT_EQ(CountModifiers<MyFader>(script->outOfTimeText.get()), 1);
    // A plain request and not a delayed one, unlike the road after a skip.
    EXPECT_EQ(Requested(), State::kBoardAttempt);
}

TEST_F(BoardStatesTest, ASkippedBoardEndsWithTheReveal) {
    EnterFirstBoard();
    board.Script(0, kHostEventBoardGone);
    board.Script(kHostUserPlayBoard, kHostEventPlayStarts);
    ASSERT_TRUE(RunUntil(State::kBoardPlay));
    // Leaving takes two clicks: the first only opens the question, the second answers it.
    Click(ClickId::kBoardSkip);
    ASSERT_TRUE(script->exitDialogOpen);
    Click(ClickId::kLeaveBoardYes);
    EXPECT_TRUE(script->boardLeftByPlayer);
    int delay = 0;
    EXPECT_EQ(Delayed(&delay), State::kRevealStart);
    EXPECT_EQ(delay, 1000);
    // The reveal starts after 1000 ms and waits 2500 ms more before this state, 3500 ms in all, so
    // the default limit of 3000 would be too short.
    ASSERT_TRUE(RunUntil(State::kRevealSunstone, 4000));
}

// A won board pays its points and the level's bonuses for the hints and
// the freeze time left; a skipped one pays nothing of its own (what its
// deal had paid goes back, the bonuses stay unpaid) and the tally says
// that the board was skipped.
TEST_F(BoardStatesTest, ASkippedBoardPaysNothingOfItsOwnAndTheTallySaysSo) {
    // Both rounds begin with 1000 points, 2 hints and 30000 ms of freeze time. The win adds 400
    // for the coins, 1000 for the hints and 90 for the freeze time, 2490 before the time points;
    // the skip stays at 1000.
    struct Case {
        const char* name;
        bool skip;
        int boardScore, hintBonus, freezeBonus, totalAtTally;
        const wchar_t* levelComplete;
        const wchar_t* skipped;
    } const cases[] = {
        {"won", false, 400, 1000, 90, 1000 + 400 + 1000 + 90, L"true", L"false"},
        {"skipped", true, 0, 0, 0, 1000, L"false", L"true"},
    };
    auto variable = [](const wchar_t* name) {
        std::wstring value;
        // The fallback "unset" differs from both expected values, so a variable that was not
        // written fails the check.
        gResourceManager->GetString(value, name, L"unset");
        return value;
    };
    // Only the first round makes the host and attaches the board; the second enters again with the
    // same host.
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (first)
            EnterFirstBoard();
        else
            Enter(State::kEnterBoard);
        first = false;
        script->totalScore = 1000;
        script->boardScore = 0;
        script->hints = 2;
        script->freezeTimeRemaining = 30000;
        board.Script(0, kHostEventBoardGone);
        board.Script(kHostUserPlayBoard, kHostEventPlayStarts);
        ASSERT_TRUE(RunUntil(State::kBoardPlay));
        board.Script(0, kHostEventCoins, 400);
        // Waits until the coins are really paid. Otherwise the skipped round could end at 1000
        // points without anything having been taken back.
        for (int t = 0; t < 500 && script->boardScore == 0; t += 10) Frame(10);
        ASSERT_EQ(script->boardScore, 400);
        if (c.skip) {
            Click(ClickId::kBoardSkip);
            Click(ClickId::kLeaveBoardYes);
            // The 400 points leave the total as soon as the question is answered, 1400 back to
            // 1000, not first at the tally.
            EXPECT_EQ(script->totalScore, 1000) << "the skipped deal's points stayed";
        } else {
            board.Script(0, kHostEventFirstOutcome);
            board.Script(0, kHostEventBoardGone);
        }
        // The skip takes the longest: 1000 ms before the reveal and 10700 ms for it, so the limit
        // needs to be well above 11700.
        ASSERT_TRUE(RunUntil(State::kScoreTally, 15000));
        EXPECT_EQ(script->boardScore, c.boardScore);
        // The clock ran on the board a little under its ten minutes.
        if (c.skip)
            EXPECT_EQ(script->timeRemainingScore, 0);
        else
            EXPECT_GT(script->timeRemainingScore, 590);
        EXPECT_EQ(script->hintsRemainingScore, c.hintBonus);
        EXPECT_EQ(script->freezeTimeRemainingScore, c.freezeBonus);
        // The time points depend on how many frames the round ran, so the script's own figure is
        // added instead of a fixed number.
        EXPECT_EQ(script->totalScore, c.totalAtTally + script->timeRemainingScore);
        EXPECT_EQ(variable(L"_SCORE_LEVEL_COMPLETE_"), c.levelComplete);
        EXPECT_EQ(variable(L"_SCORE_BOARD_SKIPPED_"), c.skipped);
        script->MakeStateCurrent(0);
        // The frames used up some of the clock; the next round starts from ten minutes again.
        script->timeLeft = 600000;
    }
}

TEST_F(BoardStatesTest, ABoardThatCannotStartIsSkippedToTheReveal) {
    // The stand-in is opened first and told to refuse the start.
    void* handle = ::dlopen(FakeBoard::Path().c_str(), FrameworkGameItem::kLibraryOpenFlags);
    ASSERT_NE(handle, nullptr) << FakeBoard::Path();
    auto refuse = reinterpret_cast<void (*)(int)>(::dlsym(handle, "FakeGame_SetStartupAnswer"));
    ASSERT_NE(refuse, nullptr);
    refuse(0);
    // The scenes left 3 minutes 20 on the clock: no board is played, so the
    // board's eight minutes are not given and the tally counts what was left.
    script->timeLeft = 200000;
    script->clockText1 = L"????";
    // A marker in the log. The history may hold lines from before this entry, and the search below
    // goes back from the newest line and stops here.
    ts::WriteLog(L"--- the board is entered ---\n");
    Enter(State::kEnterBoard);
    EXPECT_EQ(script->timeLeft, 200000);
    EXPECT_EQ(script->clockText1, L"0320");
    {
        // The library is there: the log says that its game did not register.
        const std::vector<std::wstring> log = ts::GetLogHistory();
        int said = 0;
        for (auto it = log.rbegin(); it != log.rend() && *it != L"--- the board is entered ---\n"; ++it) {
            // Counts the lines with this message, which must appear exactly once; the other
            // message, for a library that could not be opened, must not appear.
            said += it->find(L"the board library did not start its game (its own line before this one says why); the board is skipped") !=
                    std::wstring::npos;
            EXPECT_EQ(it->find(L"could not be opened"), std::wstring::npos);
        }
        EXPECT_EQ(said, 1);
    }
    KX3WrapperItem* host = script->GetBoardHost();
    ASSERT_NE(host, nullptr);
    ASSERT_NE(host->GetInstanceData(), nullptr);
    EXPECT_FALSE(host->GetInstanceData()->started);
    EXPECT_TRUE(script->boardUnavailable);
    // The same flag as after the player's own skip, so the level goes on along that road.
    EXPECT_TRUE(script->boardLeftByPlayer);
    int delay = 0;
    EXPECT_EQ(Delayed(&delay), State::kRevealStart);
    EXPECT_EQ(delay, 1000);
    ASSERT_TRUE(RunUntil(State::kRevealStart, 2000));

    // The next board with the same host takes the same road.
    script->MakeStateCurrent(0);
    // Again less than eight minutes, so a clock raised on the second entry would show as well.
    script->timeLeft = 90000;
    Enter(State::kEnterBoard);
    EXPECT_EQ(script->timeLeft, 90000);
    EXPECT_EQ(script->GetBoardHost(), host);
    EXPECT_EQ(Delayed(&delay), State::kRevealStart);
    EXPECT_EQ(delay, 1000);
    refuse(1);
    script->boardHost.reset();
    ::dlclose(handle);
}

TEST_F(BoardStatesTest, PlayClearsTheBoardFlags) {
    // Both flags are set as an earlier attempt could have left them; if they stayed, an old
    // outcome would count for the new play.
    script->boardOutcomeA = true;
    script->boardOutcomeB = true;
    Enter(State::kBoardPlay);
    EXPECT_FALSE(script->boardOutcomeA);
    EXPECT_FALSE(script->boardOutcomeB);
}

}  // namespace
