// The buttons of the map, the journal, the jewel board and the pause menu:
// the promotion pop-up's close, the leave dialog with its clock digits, free
// gold against the scripted board, the pause menu's main-menu exits by the
// paused state and the resume that runs the paused screen on without its
// entry and restarts its sounds by name.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "adventure/app/KX3WrapperItem.h"
#include "adventure/content/MyButton.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/Fader.h"
#include "host/FrameworkGameAbi.h"
#include "scene/StateMachineXml.h"
#include "shell/InputEvent.h"
#include "tests/adventure/support/EffectsFixture.h"
#include "tests/adventure/support/FakeBoard.h"
#include "tests/adventure/support/MenuFixture.h"
#include "tests/scene/HostingTestSupport.h"

namespace {

using adventuretest::FakeBoard;
using effectstest::EffectsTest;

// A board host that records what the game asks of it (no library loaded).
class RecordingBoardHost : public KX3WrapperItem {
public:
    // The overrides only append to sent, so a test can compare the exact calls and their order;
    // volumes and clicks carry their arguments as text, such as "volumes 45 100".
    explicit RecordingBoardHost(MinGameScript* owner) : KX3WrapperItem(owner) {}
    void SendFreeGoldButton() override { sent.push_back("free gold"); }
    void SendAbort() override { sent.push_back("abort"); }
    void SendVolumes(int sfx, int music) override {
        sent.push_back("volumes " + std::to_string(sfx) + " " + std::to_string(music));
    }
    void SendFreeGoldClick(int x, int y) override {
        sent.push_back("click " + std::to_string(x) + " " + std::to_string(y));
    }
    std::vector<std::string> sent;
};

class MapBoardClicks : public EffectsTest {
protected:
    // Sets up the parts that the leave dialog touches: the skip button, the question itself and
    // the four clock digits. playerDialogItem1 is where the main-menu test looks for the player's
    // name.
    void SetUp() override {
        EffectsTest::SetUp();
        script->boardSkipButton = std::make_unique<MyButton>();
        MakeLeaveQuestion();
        for (auto* digit : {&script->clockDigit1, &script->clockDigit2, &script->clockDigit3, &script->clockDigit4}) {
            *digit = std::make_unique<Actor>();
            (*digit)->SetAnimByName(L"gui_dark_numbers", 0, 0);
        }
        script->playerDialogItem1 = std::make_unique<TextBlock>();
    }
    // The script owns the host; recorder only borrows it and is valid until boardHost is replaced
    // or reset.
    void UseRecordingHost() {
        auto host = std::make_unique<RecordingBoardHost>(script.get());
        recorder = host.get();
        script->boardHost = std::move(host);
    }
    void Click(int state, int clickId) { adventuretest::ClickInState(*script, state, clickId); }
    int Requested() const { return adventuretest::RequestedNow(*script); }
    static bool Ran(const Item& item, const std::wstring& address) { return adventuretest::RanOn(item, address); }
    // The duration and end alpha of the item's last fader; -1, -1 for none.
    static std::pair<int, int> FadeOf(const Item* item) {
        // An item can carry several modifiers, so the loop runs to the end and keeps the last
        // fader in the list; the cast skips modifiers of other kinds.
        const Fader* last = nullptr;
        for (Modifier* m : item->GetModifiers())
            if (auto* fader = dynamic_cast<const Fader*>(m)) last = fader;
        return last ? std::make_pair(last->GetDuration(), last->GetEndAlpha()) : std::make_pair(-1, -1);
    }

    RecordingBoardHost* recorder = nullptr;
};

// The same three buttons are clicked twice: with the pop-up open they request nothing, and after
// its close each leads to its own state. That shows the block comes from the pop-up and not from
// the buttons' setup.
TEST_F(MapBoardClicks, WhileThePromotionPopupIsOpenOnlyItsCloseActs) {
    script->promoPopupLogo = std::make_unique<Actor>();
    script->promoPopupBack = std::make_unique<Actor>();
    script->promoPopupText = std::make_unique<TextBlock>();
    script->promoPopupButton = std::make_unique<MyButton>();
    script->promoPopupButton->SetEnabled(true);
    script->promoPopupOpen = true;
    for (int id : {ClickId::kMapMainMenu, ClickId::kJournal, ClickId::kMenu}) {
        Click(State::kMap, id);
        EXPECT_EQ(Requested(), -1) << id;
    }
    // Still 0: the blocked menu click must not leave a paused state behind, as the pause menu
    // picks its exit and its resume by this value.
    EXPECT_EQ(script->stateBeforePause, 0);
    Click(State::kMap, ClickId::kPromotionOk);
    EXPECT_FALSE(script->promoPopupOpen);
    EXPECT_FALSE(script->promoPopupButton->IsEnabled());
    EXPECT_EQ(FadeOf(script->promoPopupLogo.get()), std::make_pair(200, 0));
    EXPECT_EQ(FadeOf(script->promoPopupBack.get()), std::make_pair(500, 0));
    EXPECT_EQ(FadeOf(script->promoPopupText.get()), std::make_pair(200, 0));
    EXPECT_EQ(FadeOf(script->promoPopupButton.get()), std::make_pair(200, 0));
    EXPECT_TRUE(Ran(*script->sceneNode, L"xml/scripts/guiScript.xml:refreshJournalMapButtonsMap"));
    EXPECT_EQ(Requested(), -1);
    // Closed, the map's buttons act again.
    Click(State::kMap, ClickId::kJournal);
    EXPECT_EQ(Requested(), State::kMapToJournal);
    Click(State::kMap, ClickId::kMapMainMenu);
    EXPECT_EQ(Requested(), State::kMapToMainMenu);
    Click(State::kMap, ClickId::kMenu);
    EXPECT_EQ(Requested(), State::kPauseMenu);
    EXPECT_EQ(script->stateBeforePause, State::kMap);
}

TEST_F(MapBoardClicks, TheJournalsButtons) {
    Click(State::kJournal, ClickId::kJournalBack);
    EXPECT_EQ(Requested(), State::kJournalToMap);
    Click(State::kJournal, ClickId::kMap);
    EXPECT_EQ(Requested(), State::kJournalToMap);
    Click(State::kJournal, ClickId::kMenu);
    EXPECT_EQ(Requested(), State::kPauseMenu);
    EXPECT_EQ(script->stateBeforePause, State::kJournal);
}

TEST_F(MapBoardClicks, TheLeaveDialogShowsTheClockAsItStands) {
    // The clock is cut to whole seconds and written as two digits of minutes and two of seconds. A
    // digit d expects cel 50 - 5 * d, except that a 0 in a units place expects cel 0 and not 50.
    // So 65000 ms is 65 s, 01:05, with cels 50, 45, 50 and 25; 1234567 ms is 1234 s, 20:34, with
    // cels 40, 0, 35 and 30.
    struct Case {
        int timeLeft;
        std::vector<int> cels;
        const wchar_t* text;
    } cases[] = {
        {65000, {50, 45, 50, 25}, L"0105"},
        {0, {50, 0, 50, 0}, L"0000"},
        {599999, {50, 5, 25, 5}, L"0959"},
        {1234567, {40, 0, 35, 30}, L"2034"},
        {-500, {50, 0, 50, 0}, L"0000"},  // a clock run past zero shows zero
    };
    for (const Case& c : cases) {
        for (int id : {ClickId::kJournal, ClickId::kMap, ClickId::kBoardSkip}) {
            // Each pass starts from a closed dialog, since an open one ignores these buttons. The
            // rolling flags and the skip button are set to the opposite of what is expected, so
            // the checks can't pass on leftovers from the pass before.
            script->exitDialogOpen = false;
            script->clockDigitRolling.fill(true);
            script->timeLeft = c.timeLeft;
            script->boardSkipButton->SetEnabled(true);
            Click(State::kBoardPlay, id);
            EXPECT_TRUE(script->exitDialogOpen) << id;
            std::vector<int> cels;
            for (const auto* digit : {&script->clockDigit1, &script->clockDigit2, &script->clockDigit3, &script->clockDigit4})
                cels.push_back((*digit)->GetCel());
            EXPECT_EQ(cels, c.cels) << c.timeLeft;
            EXPECT_EQ(script->clockText1, c.text) << c.timeLeft;
            EXPECT_EQ(script->clockText2, c.text) << c.timeLeft;
            for (bool rolling : script->clockDigitRolling) EXPECT_FALSE(rolling);
            EXPECT_FALSE(script->boardSkipButton->IsEnabled());
        }
    }
    // No time has passed since the last click, so the parts are already visible and enabled while
    // their alpha is still 0; the faders checked below bring them up.
    for (Actor* part : {static_cast<Actor*>(script->exitDialog.get()), static_cast<Actor*>(script->exitDialogText.get()),
                        static_cast<Actor*>(script->exitYesButton.get()), static_cast<Actor*>(script->exitNoButton.get())}) {
        EXPECT_TRUE(part->Item::IsVisible());
        EXPECT_TRUE(part->IsEnabled());
        EXPECT_EQ(part->GetAlpha(), 0);
    }
    EXPECT_EQ(FadeOf(script->exitDialog.get()), std::make_pair(200, 255));
    EXPECT_EQ(FadeOf(script->exitYesButton.get()), std::make_pair(500, 255));
}

TEST_F(MapBoardClicks, TheLeaveDialogTakesOnlyItsOwnButtons) {
    UseRecordingHost();
    script->hints = 2;
    script->timeLeft = 65000;
    Click(State::kBoardPlay, ClickId::kBoardSkip);
    ASSERT_TRUE(script->exitDialogOpen);
    for (int id : {ClickId::kJournal, ClickId::kMenu, ClickId::kHint, ClickId::kMap, ClickId::kBoardSkip})
        Click(State::kBoardPlay, id);
    EXPECT_EQ(Requested(), -1);
    EXPECT_EQ(script->hints, 2);
    EXPECT_TRUE(recorder->sent.empty());

    // Stay: the board goes on.
    Click(State::kBoardPlay, ClickId::kLeaveBoardNo);
    EXPECT_FALSE(script->exitDialogOpen);
    EXPECT_TRUE(script->boardSkipButton->IsEnabled());
    EXPECT_FALSE(script->exitDialog->IsEnabled());
    // The timing is the reverse of the opening, where the dialog came in over 200 ms and the Yes
    // button over 500 ms.
    EXPECT_EQ(FadeOf(script->exitDialog.get()), std::make_pair(500, 0));
    EXPECT_EQ(FadeOf(script->exitNoButton.get()), std::make_pair(200, 0));
    EXPECT_FALSE(script->boardLeftByPlayer);
    EXPECT_TRUE(recorder->sent.empty());
    // A deadline of 0 stands for no delayed state change; staying must not start the one that
    // leaving starts.
    EXPECT_EQ(script->GetDelayDeadline(), 0);

    // Leave: the board is aborted and its outcome follows a second later.
    Click(State::kBoardPlay, ClickId::kJournal);
    Click(State::kBoardPlay, ClickId::kLeaveBoardYes);
    EXPECT_FALSE(script->exitDialogOpen);
    EXPECT_FALSE(script->boardSkipButton->Item::IsVisible());
    EXPECT_TRUE(script->boardLeftByPlayer);
    EXPECT_EQ(recorder->sent, std::vector<std::string>{"abort"});
    // Leaving sets a delayed change of state; the fake clock stands still here, so the deadline is
    // exactly the current time plus 1000 ms.
    EXPECT_EQ(script->GetDelayedState(), State::kRevealStart);
    EXPECT_EQ(script->GetDelayDeadline(), gFakeNow + 1000);
}

// The exit is chosen by stateBeforePause: 136 asks for 151, for example, while 170, 212 and 0 ask
// for nothing. The script that hides the controls runs in every case, also where no state is
// requested.
TEST_F(MapBoardClicks, ThePauseMenusMainMenuLeavesByThePausedScreen) {
    struct Case {
        int paused;
        int requested;
    } cases[] = {{136, 151}, {154, 215}, {156, 214}, {164, 119}, {186, 213}, {170, -1}, {212, -1}, {0, -1}};
    script->playerName = L"Ann";
    for (const Case& c : cases) {
        // Script runs left from the pass before are removed first, or Ran would find an old one
        // and hide a failure. The loop walks a copy of the child list because RemoveChild changes
        // the list itself.
        for (Item* child : std::vector<Item*>(script->sceneNode->GetChildren()))
            if (child->IsA(kTypeStateMachineXml)) script->sceneNode->RemoveChild(child);
        script->stateBeforePause = c.paused;
        Click(State::kPauseMenu, ClickId::kPauseMainMenu);
        EXPECT_EQ(Requested(), c.requested) << c.paused;
        EXPECT_TRUE(Ran(*script->sceneNode, L"xml/scripts/guiScript.xml:hideAllMainControlsNowScript")) << c.paused;
        EXPECT_EQ(static_cast<TextBlock*>(script->playerDialogItem1.get())->GetText(), L"Ann");
    }
    Click(State::kPauseMenu, ClickId::kPauseOptions);
    EXPECT_EQ(Requested(), State::kOptionsFromPause);
    Click(State::kPauseMenu, ClickId::kPauseHelp);
    EXPECT_EQ(Requested(), State::kHelpFromPause);
}

TEST_F(MapBoardClicks, ResumeRunsThePausedScreenOnAndRestartsItsSounds) {
    UseRecordingHost();
    auto record = [](int location, const wchar_t* music, const wchar_t* environment, const wchar_t* ride,
                     const wchar_t* rideEnvironment) {
        auto r = std::make_unique<LevelItemsRecord>();
        r->locationId = location;
        r->music = music;
        r->environment = environment;
        r->scrollingMusic = ride;
        r->scrollingEnvironment = rideEnvironment;
        return r;
    };
    // The current location is the second record, so a resume that took the first one without
    // looking at locationId would restart the wrong sounds and fail.
    script->levelItems.push_back(record(5001, L"HOG_Music_1", L"Ambience_1", L"Scrolling_Screen1", L"Train_Ride"));
    script->levelItems.push_back(record(5002, L"HOG_Music_2", L"Ambience_2", L"Scrolling_Screen2", L"Boat_Ride"));
    script->locationId = 5002;
    // The board gets its volumes in whole percent with the fraction cut off: 0.456 becomes 45,
    // where rounding would give 46, and 1.0 becomes 100.
    script->sfxVolume = 0.456;
    script->musicVolume = 1.0;
    struct Case {
        int paused;
        std::vector<std::string> sounds;
        std::vector<std::string> board;
    } cases[] = {
        {State::kJournal, {"Journal_Music"}, {}},
        {State::kMap, {"Map_Music", "Mechanical_gears_for_the_map"}, {}},
        {State::kBoardPlay, {}, {"volumes 45 100"}},
        {State::kSearchScene, {"HOG_Music_2", "Ambience_2"}, {}},
        {State::kScrollingScreen, {"Scrolling_Screen2", "Boat_Ride"}, {}},
        {State::kScoreTally, {}, {}},
    };
    for (const Case& c : cases) {
        sounds.clear();
        recorder->sent.clear();
        script->stateBeforePause = c.paused;
        // The frame time is made stale and the clock moved on by 1000 ms. The resume must set
        // lastFrameTime to the parent's current time, so that a frame length taken from it leaves
        // out the pause.
        script->lastFrameTime = 0;
        gFakeNow += 1000;
        Click(State::kPauseMenu, ClickId::kPauseResume);
        // Current and requested without an entry still to come.
        EXPECT_EQ(script->GetState(), c.paused);
        EXPECT_EQ(script->GetNextState(), c.paused);
        EXPECT_FALSE(script->IsChangePending());
        EXPECT_EQ(script->lastFrameTime, script->GetParent()->GetTime());
        EXPECT_EQ(sounds, c.sounds) << c.paused;
        EXPECT_EQ(recorder->sent, c.board) << c.paused;
    }
}

TEST_F(MapBoardClicks, FreeGoldWithoutHintsSendsNothing) {
    UseRecordingHost();
    script->hints = 0;
    // Set beforehand so that the check below shows the click clearing the flag, not just leaving
    // it false.
    script->boardHintBusy = true;
    Click(State::kBoardPlay, ClickId::kHint);
    EXPECT_FALSE(script->boardHintBusy);
    EXPECT_TRUE(recorder->sent.empty());
    EXPECT_EQ(script->hints, 0);
}

// Free gold against the scripted board: the request, the press on a cell,
// the board's answer.
class FreeGoldOnTheBoard : public MapBoardClicks {
protected:
    // A real KX3WrapperItem stands here in place of the recording one, so clicks travel through
    // the wrapper and show up as events pushed to the fake board. The item joins the scene tree so
    // that presses dispatched from root can reach it, and the board is attached only once
    // StartGame has run.
    void SetUp() override {
        MapBoardClicks::SetUp();
        auto item = std::make_unique<KX3WrapperItem>(script.get());
        host = item.get();
        script->boardHost = std::move(item);
        script->sceneNode->AddChild(host);
        host->StartGame(800, 600);
        ASSERT_TRUE(board.Attach()) << FakeBoard::Path();
    }
    // The board is detached while the host still exists, then the host is destroyed before the
    // base takes down the rest. The host pointer dangles from here on.
    void TearDown() override {
        board.Detach();
        script->boardHost.reset();
        MapBoardClicks::TearDown();
    }
    // Keeps only the events of the user type, in the order they were pushed, each as code, data1
    // and data2, so tests can compare the whole list.
    std::vector<std::vector<intptr_t>> UserEvents() const {
        std::vector<std::vector<intptr_t>> out;
        for (const HostSdlEvent& e : board.Pushed())
            if (e.type == kHostSdlUserEvent) out.push_back({e.code, e.data1, e.data2});
        return out;
    }
    // A left press at (x, y) through the main root, as the shell delivers it.
    void Press(int x, int y) {
        InputEvent press;
        press.SetType(kEventButtonDown);
        press.SetInt(3, 1);
        press.SetPoint(8, ts::Point(x, y));
        root->DispatchEvent(press);
    }

    InstalledMemoryDisplay installedDisplay;
    KX3WrapperItem* host = nullptr;
    FakeBoard board;
};

TEST_F(FreeGoldOnTheBoard, AHintBuysOnePressOnACellUntilTheBoardAnswers) {
    Enter(State::kBoardPlay);
    script->hints = 1;
    Click(State::kBoardPlay, ClickId::kHint);
    EXPECT_TRUE(script->boardHintBusy);
    // The hint is spent at the click itself, before a cell is pressed or the board answers. The
    // request goes out as code 4 with no data, the press after it as code 2 with its coordinates.
    EXPECT_EQ(script->hints, 0);
    EXPECT_EQ(UserEvents(), (std::vector<std::vector<intptr_t>>{{4, 0, 0}}));
    Press(240, 310);
    EXPECT_EQ(UserEvents(), (std::vector<std::vector<intptr_t>>{{4, 0, 0}, {2, 240, 310}}));
    // The board turned the cell to gold: the mode ends, presses play again.
    board.Script(0, kHostEventFreeGoldApplied);
    // This frame lets the game take up the scripted answer; the busy flag is expected to be off
    // only after it.
    Frame(11);
    EXPECT_FALSE(script->boardHintBusy);
    Press(250, 320);
    // Still two events: the press at (250, 320) is no longer sent as a free gold click.
    EXPECT_EQ(UserEvents().size(), 2u);
    EXPECT_EQ(script->hints, 0);
}

}  // namespace
