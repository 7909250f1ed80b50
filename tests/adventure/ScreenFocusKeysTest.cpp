// The focus keys on the screens besides the main menu, through the script's
// own key handling: on each screen of the table Tab walks its buttons in
// reading order and Shift+Tab and the arrows walk them too, Return and
// Space press the focused one once; a question keeps the focus on its
// answers, a key a button names itself is left to it, the name entry keeps
// Return for the name, the help's arrows page it, the left and right arrows
// move a focused volume knob, the player list's up and down arrows choose
// its row, Return without a focus shows one, and a new
// state starts without one.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/KeyAnswers.h"
#include "scene/KeyFocus.h"
#include "tests/adventure/support/MapFixture.h"
#include "tests/adventure/support/MenuFixture.h"

namespace {

using adventuretest::MenuTest;

constexpr int kTab = KeyFocus::kKeyTab;
constexpr int kReturn = KeyFocus::kKeyReturn;
constexpr int kSpace = KeyFocus::kKeySpace;
// Goes into the event's w5 as the modifier word, which turns a Tab into a step backwards.
constexpr int kShift = 1;

// A screen's button that counts the presses it gets.
class CountingButton : public MyButton {
public:
    // Counts before handing on to MyButton, so the button still behaves as an ordinary one and a
    // press is recorded whatever the base class does with it.
    void OnClick(int button) override {
        ++presses;
        MyButton::OnClick(button);
    }
    int presses = 0;
};

// Position and size stand in for the real artwork: Add makes a blank surface of this size, and the
// focus order under test comes from these rectangles.
struct Place {
    int clickId;
    int x, y, width, height;
};

class ScreenFocusKeys : public MenuTest {
protected:
    // The key focus and the last pressed button are shared by the whole process, so both are reset
    // here or they would carry over into the next test. The focus is cleared while its button
    // still exists, and the script lets go of the buttons before they are destroyed. The base
    // TearDown comes last because the script is still needed for that.
    void TearDown() override {
        keyanswers::TheKeyFocus().Clear();
        keyanswers::LastPressedByKey() = {};
        for (auto& button : buttons) script->RemoveChild(button.get());
        buttons.clear();
        MenuTest::TearDown();
    }
    // The fixture owns the button and the script gets a plain pointer. The returned pointer stays
    // good while more buttons are added, since a growing vector moves the owners and not the
    // buttons, and ends with buttons.clear(). The buttons share one priority, so priority cannot
    // decide the order in which Tab finds them.
    CountingButton* Add(const Place& place) {
        auto button = std::make_unique<CountingButton>();
        button->SetSurface(MakeSurface(place.width, place.height));
        button->SetPosition(ts::Point(place.x, place.y));
        button->SetClickID(place.clickId);
        button->SetPriority(100);
        script->AddChild(button.get());
        buttons.push_back(std::move(button));
        return buttons.back().get();
    }
    // Gives the first match in the order of adding, or null when no button has the id; the answer
    // box test uses the null to tell whether a tip is among the buttons.
    CountingButton* ButtonOf(int clickId) {
        for (auto& button : buttons)
            if (button->GetClickID() == clickId) return button.get();
        return nullptr;
    }
    // Sends one key press with no release after it. The state goes along with each event, so a
    // test can name another screen without entering it.
    void Key(int state, int key, int modifiers = 0) {
        InputEvent event;
        event.SetType(kEventKeyDown);
        event.w4 = key;
        event.w5 = modifiers;
        Send(state, event);
    }
    // Returns 0 for no focus, which lets the tests compare a plain number instead of checking a
    // pointer first.
    int FocusedClick() const {
        Item* focused = keyanswers::TheKeyFocus().Focused();
        return focused ? focused->GetClickID() : 0;
    }
    // Sums over the buttons made by Add. Checked beside a single button's count, it shows that no
    // other button was pressed along with it.
    int Presses() const {
        int total = 0;
        for (const auto& button : buttons) total += button->presses;
        return total;
    }

    std::vector<std::unique_ptr<CountingButton>> buttons;
};

// The two lists hold the same buttons in different orders, so a walk that followed the order of
// adding would fail on the screens where they differ.
struct Screen {
    const char* name;
    int state;
    std::vector<Place> places;  // in any order
    std::vector<int> reading;   // the click ids in reading order
};

// Reading order goes by rows and not by the exact y. In the journal the map button at y 548 comes
// before the page-back button at y 540: they count as one row, and x 92 lies left of x 170. In the
// player list the close button comes first although it is furthest right, because its row at y 100
// is above the others at y 450.
const std::vector<Screen>& Screens() {
    static const std::vector<Screen> screens = {
        {"pause menu",
         State::kPauseMenu,
         {{ClickId::kPauseResume, 334, 419, 132, 40},
          {ClickId::kPauseMainMenu, 336, 250, 128, 40},
          {ClickId::kPauseHelp, 334, 365, 132, 40},
          {ClickId::kPauseOptions, 334, 311, 132, 40}},
         {ClickId::kPauseMainMenu, ClickId::kPauseOptions, ClickId::kPauseHelp, ClickId::kPauseResume}},
        {"journal",
         State::kJournal,
         {{ClickId::kMenu, 728, 548, 64, 40},
          {ClickId::kJournalBack, 730, 20, 60, 40},
          {ClickId::kJournalPageForward, 650, 540, 60, 40},
          {ClickId::kMap, 92, 548, 64, 40},
          {ClickId::kJournalPageBack, 170, 540, 60, 40}},
         {ClickId::kJournalBack, ClickId::kMap, ClickId::kJournalPageBack, ClickId::kJournalPageForward,
          ClickId::kMenu}},
        {"options",
         State::kOptionsFromPause,
         {{ClickId::kOptionsClose, 350, 500, 100, 40},
          {ClickId::kTipsCheckBox, 300, 300, 20, 20},
          {ClickId::kFullScreenCheckBox, 300, 250, 20, 20}},
         {ClickId::kFullScreenCheckBox, ClickId::kTipsCheckBox, ClickId::kOptionsClose}},
        {"upgrade shop",
         State::kUpgradeShop,
         {{ClickId::kShopContinue, 600, 520, 120, 40},
          {ClickId::kBuyJewelBoard, 400, 200, 60, 60},
          {ClickId::kBuyHints, 300, 200, 60, 60},
          {ClickId::kBuyJewelSense, 500, 205, 60, 60}},
         {ClickId::kBuyHints, ClickId::kBuyJewelBoard, ClickId::kBuyJewelSense, ClickId::kShopContinue}},
        {"score tally", State::kScoreTally, {{ClickId::kFinishTally, 350, 500, 100, 40}}, {ClickId::kFinishTally}},
        {"player list",
         State::kPlayerList,
         {{ClickId::kTakePlayer, 500, 450, 100, 40},
          {ClickId::kNewPlayer, 200, 450, 100, 40},
          {ClickId::kDeletePlayer, 350, 450, 100, 40},
          {ClickId::kPlayerListClose, 700, 100, 40, 40}},
         {ClickId::kPlayerListClose, ClickId::kNewPlayer, ClickId::kDeletePlayer, ClickId::kTakePlayer}},
    };
    return screens;
}

// One pass for each screen of the table, within a single test. A pass relies on starting with no
// focus and no buttons, so the clean-up at its end belongs to the check.
TEST_F(ScreenFocusKeys, TabAndTheArrowsWalkEachScreensButtonsAndReturnOrSpacePressesOnce) {
    for (const Screen& screen : Screens()) {
        SCOPED_TRACE(screen.name);
        for (const Place& place : screen.places) Add(place);
        const int count = int(screen.reading.size());

        // Tab round the screen and on to the first again.
        for (int i = 0; i <= count; ++i) {
            // Runs count + 1 times. With four buttons the fifth Tab has i = 4, and 4 % 4 = 0
            // expects the first button again.
            Key(screen.state, kTab);
            EXPECT_EQ(FocusedClick(), screen.reading[size_t(i % count)]) << "Tab " << i + 1;
            EXPECT_TRUE(KeyFocus::IsShownOn(keyanswers::TheKeyFocus().Focused()));
        }
        // Shift+Tab and the arrows back to the last and on again (the
        // player list keeps Up and Down for its rows).
        Key(screen.state, kTab, kShift);
        // The loop above ended on the first button, so one step back has to wrap round to the
        // last. On the score tally, with its single button, first and last are the same one.
        EXPECT_EQ(FocusedClick(), screen.reading.back());
        const bool rows = screen.state == State::kPlayerList;
        Key(screen.state, rows ? KeyFocus::kKeyRight : KeyFocus::kKeyDown);
        EXPECT_EQ(FocusedClick(), screen.reading.front());
        Key(screen.state, rows ? KeyFocus::kKeyLeft : KeyFocus::kKeyUp);
        EXPECT_EQ(FocusedClick(), screen.reading.back());
        Key(screen.state, KeyFocus::kKeyRight);
        EXPECT_EQ(FocusedClick(), screen.reading.front());
        // Left from the first button wraps to the last and Right wraps back, which leaves the
        // focus on the first button for the Return below.
        Key(screen.state, KeyFocus::kKeyLeft);
        Key(screen.state, KeyFocus::kKeyRight);
        EXPECT_EQ(FocusedClick(), screen.reading.front());
        EXPECT_EQ(Presses(), 0) << "moving presses nothing";

        // Return presses the focused button, once; Space the next one.
        Key(screen.state, kReturn);
        EXPECT_EQ(ButtonOf(screen.reading.front())->presses, 1);
        EXPECT_EQ(Presses(), 1);
        Key(screen.state, kTab);
        Key(screen.state, kSpace);
        // With several buttons the Tab moved on, so the second one in reading order has its first
        // press. With one button 1 % 1 = 0: the Tab came back to the same button, which now has
        // two presses, one from Return and one from Space.
        EXPECT_EQ(ButtonOf(screen.reading[size_t(1 % count)])->presses, count > 1 ? 1 : 2);
        EXPECT_EQ(Presses(), 2);

        // The same order as in TearDown: the focus is dropped before the buttons it may point to
        // are destroyed. It also lets the next screen's first Tab start from nothing.
        keyanswers::TheKeyFocus().Clear();
        for (auto& button : buttons) script->RemoveChild(button.get());
        buttons.clear();
    }
}

TEST_F(ScreenFocusKeys, AQuestionKeepsTheFocusOnItsAnswers) {
    // One button from each screen stands behind the question. They are shown and enabled like the
    // answers, so they would take Tab stops if the question did not hold the keys.
    for (const Screen& screen : Screens()) Add(screen.places.front());
    Add({ClickId::kLeaveBoardYes, 300, 320, 80, 40});
    Add({ClickId::kLeaveBoardNo, 405, 320, 80, 40});
    // Three Tabs go Yes, No, Yes, so the walk wraps within the two answers. It ends on Yes, from
    // where the Left below wraps round to No.
    for (int i = 0; i < 3; ++i) {
        Key(State::kPauseMenu, kTab);
        EXPECT_EQ(FocusedClick(), i % 2 == 0 ? ClickId::kLeaveBoardYes : ClickId::kLeaveBoardNo) << i;
    }
    // No has the focus: Return answers No, not the question's default Yes.
    Key(State::kPauseMenu, KeyFocus::kKeyLeft);
    ASSERT_EQ(FocusedClick(), ClickId::kLeaveBoardNo);
    Key(State::kPauseMenu, kReturn);
    EXPECT_EQ(ButtonOf(ClickId::kLeaveBoardNo)->presses, 1);
    // A total of one shows that Return did not press the default Yes as well as the focused No.
    EXPECT_EQ(Presses(), 1);
}

// Two screens with opposite results for the same key: a question has a default answer to give at
// once, while the shop has none, so there the first Return brings up the focus and the second one
// presses.
TEST_F(ScreenFocusKeys, ReturnWithoutAFocusGivesTheQuestionsAnswerOrShowsTheFocus) {
    Add({ClickId::kDeleteYes, 300, 320, 80, 40});
    Add({ClickId::kDeleteNo, 405, 320, 80, 40});
    Key(State::kDeletePlayerQuestion, kReturn);
    EXPECT_EQ(ButtonOf(ClickId::kDeleteYes)->presses, 1) << "the question's default";
    EXPECT_EQ(Presses(), 1);
    // Answering by default leaves the focus off; the key was used up by the answer.
    EXPECT_EQ(FocusedClick(), 0);

    // The answers have to go before the second half, so that the shop's button is the one left to
    // take the keys and the press count starts from zero.
    keyanswers::TheKeyFocus().Clear();
    for (auto& button : buttons) script->RemoveChild(button.get());
    buttons.clear();
    Add({ClickId::kShopContinue, 600, 520, 120, 40});
    Key(State::kUpgradeShop, kReturn);
    EXPECT_EQ(FocusedClick(), ClickId::kShopContinue) << "a first Return shows the focus";
    EXPECT_EQ(Presses(), 0);
    Key(State::kUpgradeShop, kReturn);
    EXPECT_EQ(Presses(), 1);
}

TEST_F(ScreenFocusKeys, AKeyAButtonNamesItselfIsLeftToThatButton) {
    // The exit question: Yes answers Return and keypad Enter by itself, No
    // Escape.
    CountingButton* yes = Add({ClickId::kExitYes, 300, 320, 80, 40});
    // The unused place for a key is filled with 0.
    yes->SetKeyEquivalents(kReturn, KeyFocus::kKeyPadEnter, 0);
    Add({ClickId::kExitNo, 405, 320, 80, 40})->SetKeyEquivalents(27, 0, 0);
    Key(State::kExitQuestion, kTab);
    Key(State::kExitQuestion, kTab);
    ASSERT_EQ(FocusedClick(), ClickId::kExitNo);
    Key(State::kExitQuestion, kReturn);
    // The total covers Yes as well. The event sent here does not set off the button's own click,
    // so 0 means that the focus code pressed neither the focused No nor Yes.
    EXPECT_EQ(Presses(), 0) << "Yes clicks itself on Return; the focus presses nothing";
    Key(State::kExitQuestion, kSpace);
    // No button here names Space as its own key, so it still presses the focused one.
    EXPECT_EQ(ButtonOf(ClickId::kExitNo)->presses, 1);
    EXPECT_EQ(Presses(), 1);
}

TEST_F(ScreenFocusKeys, TheNameEntryKeepsReturnForTheNameAndSpacePressesTheFocus) {
    script->playerDialogItem2->SetVisible(true);
    SetTextOf(script->playerDialogItem2, L"|");
    // A text of the test's own. Finding it in playerDialogItem3 later proves that Return reached
    // the handling of the name and was not swallowed by the focus.
    script->guiString10 = L"empty";
    Add({ClickId::kNameAccept, 290, 452, 80, 36});
    Add({ClickId::kNameCancel, 430, 450, 100, 40});
    // Accept comes first although its y of 452 is below Cancel's 450: the two share a row, and x
    // 290 is left of x 430. The second Tab therefore lands on Cancel, whose press could not be
    // mistaken for accepting the name.
    Key(State::kNameEntry, kTab);
    Key(State::kNameEntry, kTab);
    ASSERT_EQ(FocusedClick(), ClickId::kNameCancel);
    Key(State::kNameEntry, kReturn);
    EXPECT_EQ(Presses(), 0);
    EXPECT_EQ(TextOf(script->playerDialogItem3), L"empty") << "Return went to the name";
    Key(State::kNameEntry, kSpace);
    EXPECT_EQ(ButtonOf(ClickId::kNameCancel)->presses, 1);
}

TEST_F(ScreenFocusKeys, TheHelpsArrowsPageItAndTabMovesTheFocus) {
    Add({ClickId::kHelpPageBack, 100, 500, 60, 40});
    Add({ClickId::kHelpClose, 350, 500, 100, 40});
    Add({ClickId::kHelpPageForward, 640, 500, 60, 40});
    Key(State::kHelpFromPause, KeyFocus::kKeyRight);
    // The arrow works by pressing the page button, without giving it the focus, so the Tab below
    // still starts at the first button.
    EXPECT_EQ(ButtonOf(ClickId::kHelpPageForward)->presses, 1);
    EXPECT_EQ(FocusedClick(), 0);
    Key(State::kHelpFromPause, kTab);
    EXPECT_EQ(FocusedClick(), ClickId::kHelpPageBack);
    // Still the one press made by the arrow; Tab added none.
    EXPECT_EQ(Presses(), 1);
}

TEST_F(ScreenFocusKeys, EscapeClosesTheJournalAsItsCloseButtonDoes) {
    Add({ClickId::kJournalBack, 730, 20, 60, 40});
    Add({ClickId::kMenu, 728, 548, 64, 40});
    Key(State::kJournal, 27);
    // The check reads the state the script asks for and not a press count, because Escape may act
    // without going through the button. The menu button is there too, and Escape must not be taken
    // for it.
    EXPECT_EQ(Requested(), State::kJournalToMap);
}

// The knobs are plain actors without a click id, so this test keeps them in a list of its own and
// compares pointers where it needs to know which one has the focus.
TEST_F(ScreenFocusKeys, TheLeftAndRightArrowsMoveAFocusedVolumeKnob) {
    std::vector<std::unique_ptr<Actor>> knobs;
    const wchar_t* names[] = {L"options_sfx_indicator", L"options_music_indicator", L"options_environment_indicator"};
    for (int i = 0; i < 3; ++i) {
        auto knob = std::make_unique<Actor>();
        knob->SetName(names[i]);
        knob->SetSurface(MakeSurface(20, 20));
        // Puts the knobs at y 174, 224 and 274, so reading order takes them in the order of the
        // names, with the close button at y 500 after them.
        knob->SetPosition(ts::Point(417, 174 + 50 * i));
        script->AddChild(knob.get());
        knobs.push_back(std::move(knob));
    }
    CountingButton* close = Add({ClickId::kOptionsClose, 350, 500, 100, 40});
    // One value in the middle and two within a step of an end, so that the same table shows a full
    // step and both limits.
    script->sfxVolume = 0.5;
    script->musicVolume = 0.95;
    script->environmentsVolume = 0.05;

    // The volumes expected after each key. The steps build on one another. An arrow moves the
    // focused knob by 0.1: 0.5 becomes 0.6, while 0.95 would become 1.05 and is held at 1.0, and
    // 0.05 would become -0.05 and is held at 0.0.
    const struct {
        int key;
        double sfx, music, environments;
    } steps[] = {
        {kTab, 0.5, 0.95, 0.05},                      // the sound effects' knob
        {KeyFocus::kKeyRight, 0.6, 0.95, 0.05},
        {KeyFocus::kKeyLeft, 0.5, 0.95, 0.05},
        {KeyFocus::kKeyDown, 0.5, 0.95, 0.05},        // the music's knob
        {KeyFocus::kKeyRight, 0.5, 1.0, 0.05},        // held at the bar's end
        {KeyFocus::kKeyRight, 0.5, 1.0, 0.05},
        {kTab, 0.5, 1.0, 0.05},                       // the surroundings' knob
        {KeyFocus::kKeyLeft, 0.5, 1.0, 0.0},
        {kReturn, 0.5, 1.0, 0.0},                     // a knob is not pressed
    };
    // Checks the three volumes after each key, so a knob that moved a neighbour's volume would be
    // caught. The small tolerance allows for rounding when 0.1 is added and taken away.
    for (const auto& step : steps) {
        Key(State::kOptionsFromMenu, step.key);
        EXPECT_NEAR(script->sfxVolume, step.sfx, 1e-9) << step.key;
        EXPECT_NEAR(script->musicVolume, step.music, 1e-9) << step.key;
        EXPECT_NEAR(script->environmentsVolume, step.environments, 1e-9) << step.key;
    }
    // The table ended on the third knob, and its Return moved nothing, so this Tab reaches the
    // close button.
    Key(State::kOptionsFromMenu, kTab);
    EXPECT_EQ(FocusedClick(), ClickId::kOptionsClose);
    Key(State::kOptionsFromMenu, KeyFocus::kKeyRight);
    // Close is the last in reading order, so Right wraps to the first knob. Its volume is not what
    // changes here, since the arrow acted for the button that had the focus when it was pressed.
    EXPECT_EQ(keyanswers::TheKeyFocus().Focused(), knobs[0].get()) << "on a button the arrows move the focus";
    EXPECT_EQ(close->presses, 0);
    // The focus is on a knob owned by this function's local list, which is gone before TearDown
    // runs. It must be cleared and the knobs removed from the script here, or both would keep
    // pointers to destroyed actors.
    keyanswers::TheKeyFocus().Clear();
    for (auto& knob : knobs) script->RemoveChild(knob.get());
}

// The list has five rows for seven names. playerListTop is the index of the first name in view and
// playerListSelection is the row counted from 1, so the chosen name has the index top + selection
// - 1. The largest top is 7 - 5 = 2.
TEST_F(ScreenFocusKeys, ThePlayerListsUpAndDownArrowsChooseARowAndReturnTakesIt) {
    SetProfiles({L"Ann", L"Bob", L"Cid", L"Dan", L"Eve", L"Fay", L"Gus"});
    script->playerListTop = 0;
    script->playerListSelection = -1;
    // Fills the rows from the two fields set just before, so the list starts in step with them.
    script->RefreshPlayerList();
    CountingButton* take = Add({ClickId::kTakePlayer, 290, 452, 80, 36});
    // The selection moves through the rows first, and the list scrolls once it stands at the edge.
    // At top 1 and row 5 the index is 1 + 5 - 1 = 5, Fay; at top 2 it is 6, Gus, and a further
    // Down changes nothing. Going up, the list scrolls only from row 1.
    const struct {
        int key;
        int top, selection;
    } steps[] = {
        {KeyFocus::kKeyDown, 0, 1},  // the first row when none was chosen
        {KeyFocus::kKeyDown, 0, 2}, {KeyFocus::kKeyDown, 0, 3}, {KeyFocus::kKeyDown, 0, 4},
        {KeyFocus::kKeyDown, 0, 5},
        {KeyFocus::kKeyDown, 1, 5},  // scrolled on: Fay
        {KeyFocus::kKeyDown, 2, 5},  // Gus, the last
        {KeyFocus::kKeyDown, 2, 5},
        {KeyFocus::kKeyUp, 2, 4},    {KeyFocus::kKeyUp, 2, 3}, {KeyFocus::kKeyUp, 2, 2},
        {KeyFocus::kKeyUp, 2, 1},
        {KeyFocus::kKeyUp, 1, 1},    // scrolled back: Bob
    };
    for (const auto& step : steps) {
        Key(State::kPlayerList, step.key);
        EXPECT_EQ(script->playerListTop, step.top);
        EXPECT_EQ(script->playerListSelection, step.selection);
    }
    // Top 1 puts the name with index 1 in the first row, so the slots were refilled by the
    // scrolling and not just the numbers changed.
    EXPECT_EQ(script->playerSlots[0]->GetText(), L"{click=2072}Bob{/click}");
    EXPECT_EQ(FocusedClick(), 0) << "the rows are chosen, the focus stays off";
    Key(State::kPlayerList, kReturn);
    // Unlike in the shop, a single Return is enough without a focus, because a row has been
    // chosen.
    EXPECT_EQ(take->presses, 1) << "Return takes the chosen player";
}

// Back on a screen after the one its button opened (the main menu after
// the high scores), the first focus key finds that button again, not the
// screen's first.
TEST_F(ScreenFocusKeys, BackOnAScreenTheFocusComesBackToTheButtonThatLeftIt) {
    const std::vector<Place> menu = {{ClickId::kPlay, 334, 290, 132, 40},
                                     {ClickId::kMenuPlayers, 334, 340, 132, 40},
                                     {ClickId::kMenuHighScores, 334, 390, 132, 40},
                                     {ClickId::kMenuExit, 334, 440, 132, 40}};
    // Runs the whole trip twice, since either key may be the first one after coming back: Tab must
    // not step past the remembered button, and Return must not press it.
    for (int key : {kTab, kReturn}) {
        SCOPED_TRACE(key);
        for (const Place& place : menu) Add(place);
        for (int i = 0; i < 3; ++i) Key(State::kMainMenu, kTab);
        ASSERT_EQ(FocusedClick(), ClickId::kMenuHighScores);
        Key(State::kMainMenu, kReturn);
        EXPECT_EQ(ButtonOf(ClickId::kMenuHighScores)->presses, 1);
        // The high scores come and go: each new state starts without a focus.
        script->MakeStateCurrent(State::kHighScores);
        script->EnterState();
        // A focus key used on the screen in between must not make the menu forget which button was
        // left.
        Key(State::kHighScores, kTab);
        script->MakeStateCurrent(State::kMainMenu);
        script->EnterState();
        ASSERT_EQ(FocusedClick(), 0);
        Key(State::kMainMenu, key);
        EXPECT_EQ(FocusedClick(), ClickId::kMenuHighScores);
        // The one press is the one that left the menu. When the key is Return, this shows that it
        // did not open the high scores a second time.
        EXPECT_EQ(Presses(), 1) << "the first key only shows the focus";
        Key(State::kMainMenu, kTab);
        EXPECT_EQ(FocusedClick(), ClickId::kMenuExit) << "and Tab goes on from there";

        keyanswers::TheKeyFocus().Clear();
        for (auto& button : buttons) script->RemoveChild(button.get());
        buttons.clear();
    }
}

TEST_F(ScreenFocusKeys, ANewStateStartsWithoutAFocus) {
    CountingButton* resume = Add({ClickId::kPauseResume, 334, 419, 132, 40});
    Key(State::kPauseMenu, kTab);
    ASSERT_EQ(FocusedClick(), ClickId::kPauseResume);
    // Making the state current is followed by EnterState, as the focus is dropped on entering a
    // state. The resume button stays a child of the script throughout, so the focus does not end
    // merely because its button went away.
    script->MakeStateCurrent(State::kJournal);
    script->EnterState();
    EXPECT_EQ(FocusedClick(), 0);
    EXPECT_FALSE(KeyFocus::IsShownOn(resume)) << "the glow is taken off";
}

}  // namespace

namespace {

using adventuretest::MenuTest;

// The side panel, live behind every box below.
const std::vector<Place> kSidePanel = {{ClickId::kJournal, 8, 548, 80, 40},
                                       {ClickId::kMap, 92, 548, 80, 40},
                                       {ClickId::kMenu, 728, 548, 64, 40},
                                       {ClickId::kInventoryTab0, 10, 200, 40, 30}};

// The reading list may be shorter than the buttons. With the tip on the ride's start, the start
// button is on the screen but left out, because the tip stands in front and keeps the keys for its
// own OK.
struct AnswerBox {
    const char* name;
    int state;
    std::vector<Place> buttons;
    std::vector<int> reading;  // the box's click ids in reading order
};

// The boxes are listed so that order of adding and reading order often differ. For the tip on the
// map the check box at y 305 comes before OK at y 300, since they share a row and x 480 is left of
// x 600. For the ride's result OK at y 370 comes before Retry at y 417, which is a row lower.
const std::vector<AnswerBox>& AnswerBoxes() {
    static const std::vector<AnswerBox> boxes = {
        {"ride's start", State::kScrollingScreen, {{ClickId::kScrollingStart, 430, 370, 90, 40}},
         {ClickId::kScrollingStart}},
        {"ride's result",
         State::kScrollingResult,
         {{ClickId::kScrollingRetry, 510, 417, 90, 40}, {ClickId::kScrollingOk, 430, 370, 90, 40}},
         {ClickId::kScrollingOk, ClickId::kScrollingRetry}},
        {"tip on the map",
         State::kMap,
         {{ClickId::kToolTipDone, 600, 300, 80, 30}, {ClickId::kToolTipCheckBox, 480, 305, 20, 20}},
         {ClickId::kToolTipCheckBox, ClickId::kToolTipDone}},
        {"tip on the ride's start",
         State::kScrollingScreen,
         {{ClickId::kScrollingStart, 430, 370, 90, 40}, {ClickId::kToolTipDone, 600, 300, 80, 30}},
         {ClickId::kToolTipDone}},
        {"exit question",
         State::kExitQuestion,
         {{ClickId::kExitNo, 405, 320, 80, 40}, {ClickId::kExitYes, 300, 320, 80, 40}},
         {ClickId::kExitYes, ClickId::kExitNo}},
        {"leave-board question",
         State::kBoardPlay,
         {{ClickId::kLeaveBoardYes, 300, 320, 80, 40}, {ClickId::kLeaveBoardNo, 405, 320, 80, 40}},
         {ClickId::kLeaveBoardYes, ClickId::kLeaveBoardNo}},
        {"score tally", State::kScoreTally, {{ClickId::kFinishTally, 390, 470, 100, 40}}, {ClickId::kFinishTally}},
        {"upgrade shop",
         State::kUpgradeShop,
         {{ClickId::kShopContinue, 600, 520, 120, 40}, {ClickId::kBuyHints, 300, 200, 60, 60}},
         {ClickId::kBuyHints, ClickId::kShopContinue}},
    };
    return boxes;
}

// Builds on the key helpers and adds the pointer. Clicks go through DispatchEvent and so reach the
// buttons themselves, which is what makes their press counts rise.
class AnswerBoxInput : public ScreenFocusKeys {
protected:
    // A press and a release at the button's middle, through the screen's
    // dispatch as the loop hands them on.
    void PointerClick(int state, const Item& button) {
        // The event carries no state, so the one under test has to be made current first.
        script->MakeStateCurrent(state);
        const ts::Rect r = button.GetScreenRect();
        // For the map button at 92, 548 with a size of 80 by 40 this gives 132, 568, well inside
        // the button, so a miss cannot pass for a refused click.
        const ts::Point middle(r.x + r.width / 2, r.y + r.height / 2);
        // Sent in the order a real click gives them: the pointer arrives, presses and lets go.
        for (int kind : {kEventMouseMotion, kEventButtonDown, kEventButtonUp}) {
            InputEvent event = Pointer(kind, middle.x, middle.y);
            event.SetPoint(16, middle);
            event.w2 = 1;
            script->DispatchEvent(event);
        }
    }
};

TEST_F(AnswerBoxInput, WhileABoxStandsOnlyItsButtonsTakeClicksAndKeys) {
    for (const AnswerBox& box : AnswerBoxes()) {
        SCOPED_TRACE(box.name);
        // The panel is added before the box and with the same priority, so priority does not put
        // the box in front; the script has to recognise it by its buttons.
        for (const Place& place : kSidePanel) Add(place);
        for (const Place& place : box.buttons) Add(place);
        // A tip is open; a press from behind it closes it (and does no more).
        const bool tip = ButtonOf(ClickId::kToolTipDone) != nullptr;
        // The script takes this flag, and not the presence of the OK button, as the sign that a
        // tip is open, so the test sets it to match the box.
        script->tutorialTipBusy = tip;
        const int count = int(box.reading.size());

        // Goes once round and one further. For the tip on the ride's start count is 1, so both
        // Tabs must find the tip's OK and not the start button beside it.
        for (int i = 0; i <= count; ++i) {
            Key(box.state, kTab);
            EXPECT_EQ(FocusedClick(), box.reading[size_t(i % count)]) << "Tab " << i + 1;
        }
        for (const Place& place : kSidePanel) {
            // Tries the panel by two routes: a pointer click that the button must not receive,
            // then a click id handed straight to the script, which must not ask for a new state.
            PointerClick(box.state, *ButtonOf(place.clickId));
            EXPECT_EQ(ButtonOf(place.clickId)->presses, 0) << place.clickId << " pressed behind the box";
            // The click just made may have closed the tip, so it is opened again before the next
            // attempt; otherwise the panel would be free and the check would test nothing.
            script->tutorialTipBusy = tip;
            Click(box.state, place.clickId);
            EXPECT_EQ(Requested(), -1) << place.clickId << " acted behind the box";
            script->tutorialTipBusy = tip;
        }
        Key(box.state, 27);
        EXPECT_EQ(Requested(), -1) << "Escape went to the menu behind the box";

        // The box's own button takes the pointer; a press on a tip's OK
        // closes the tip at once.
        CountingButton* answer = ButtonOf(box.reading.back());
        // The presses are compared with the count so far and not with 0, since the Escape above
        // may already have pressed an answer.
        const int before = answer->presses;
        PointerClick(box.state, *answer);
        if (tip)
            EXPECT_FALSE(script->tutorialTipBusy);
        else
            EXPECT_EQ(answer->presses, before + 1);
        // Whatever is behind the box is refused the mouse for the length of one event. If that
        // were not undone, the panel would stay dead after the box has gone.
        EXPECT_TRUE(answer->GetAcceptMouse());
        EXPECT_TRUE(ButtonOf(ClickId::kMap)->GetAcceptMouse()) << "the panel is given back after each event";

        keyanswers::TheKeyFocus().Clear();
        for (auto& button : buttons) script->RemoveChild(button.get());
        buttons.clear();
        // Puts the shared script back on the map with no tip open, so the next box does not start
        // under the last one's state.
        script->MakeStateCurrent(State::kMap);
        script->tutorialTipBusy = false;
    }
}

TEST_F(AnswerBoxInput, ATipFadingOutAfterItsOkKeepsNothing) {
    for (const Place& place : kSidePanel) Add(place);
    Add({ClickId::kToolTipDone, 600, 300, 80, 30});
    script->tutorialTipBusy = false;  // closed: its OK still shows as it fades
    PointerClick(State::kMap, *ButtonOf(ClickId::kMenu));
    EXPECT_EQ(ButtonOf(ClickId::kMenu)->presses, 1);
    Key(State::kMap, kTab);
    // Checks that the OK is passed over, whichever stop of the panel Tab finds first.
    EXPECT_NE(FocusedClick(), ClickId::kToolTipDone);
}

// The same click on the map button is made before and after the answer, with nothing changed in
// between but the OK's enabled flag.
TEST_F(AnswerBoxInput, OnceTheBoxIsAnsweredThePanelTakesClicksAgain) {
    for (const Place& place : kSidePanel) Add(place);
    CountingButton* ok = Add({ClickId::kScrollingStart, 430, 370, 90, 40});
    PointerClick(State::kScrollingScreen, *ButtonOf(ClickId::kMap));
    EXPECT_EQ(ButtonOf(ClickId::kMap)->presses, 0);
    // The button stays where it is and is merely disabled, so the box counts as standing only
    // while its button can still be pressed.
    ok->SetEnabled(false);  // the box answered: its OK is put out as it fades
    PointerClick(State::kScrollingScreen, *ButtonOf(ClickId::kMap));
    EXPECT_EQ(ButtonOf(ClickId::kMap)->presses, 1);
    // The other route, by click id, must be open again too: the script now asks for the change of
    // state it would have refused before.
    Click(State::kScrollingScreen, ClickId::kMap);
    EXPECT_EQ(Requested(), State::kScrollingToMap);
}

}  // namespace

namespace {

// The map's places by key: a place in the map's window takes the focus on
// its marker; one outside it on its arrow, which shows the ring; Return on
// the arrow brings the place in and the focus goes on with it, so the next
// Return enters it.
class MapFocusKeys : public adventuretest::MapTest {
protected:
    // The order matters: back() is the monkey's item only right after its record is added, and it
    // has to be marked as a ride before Enter sets up the map from these records.
    void SetUp() override {
        MapTest::SetUp();
        AddRecord(kTaj, 1);
        AddRecord(kMonkey, 1);
        script->levelItems.back()->isScrollingLocked = L"train";  // the monkey's place is a ride
        script->mapPositionX = 0;
        script->mapPositionY = 0;
        Enter(State::kMap);
        script->mapOverlay->SetPosition(ts::Point(-500, -500));
    }
    // The focus may be on a map item or an arrow that belongs to the script, so it is cleared
    // before the base TearDown takes the script down.
    void TearDown() override {
        keyanswers::TheKeyFocus().Clear();
        keyanswers::LastPressedByKey() = {};
        MapTest::TearDown();
    }
    // Hands the key straight to the script, with the map made current each time. No modifiers are
    // set, so Tab goes forward here.
    void Key(int key) {
        InputEvent event;
        event.SetType(kEventKeyDown);
        event.w4 = key;
        script->MakeStateCurrent(State::kMap);
        script->HandleEvent(event);
    }
};

TEST_F(MapFocusKeys, APlaceOffTheMapIsReachedByItsArrowWhichShowsTheRing) {
    // The lines below index into the map's items and arrows, so the test stops here if the map was
    // not built.
    ASSERT_TRUE(script->mapReady);
    ASSERT_GE(script->mapArrows.size(), 2u);
    MapItem* inside = script->mapItems[0].get();
    MapItem* outside = script->mapItems[1].get();
    // Arrows and places share their index: arrow 1 points to place 1. Arrow 0 is hidden below
    // because its place is in view.
    MapArrowItem* arrow = script->mapArrows[1].get();
    inside->SetPosition(ts::Point(300, 300));
    outside->SetPosition(ts::Point(-400, -400));
    arrow->SetPosition(ts::Point(700, 300));
    arrow->SetVisible(true);
    script->mapArrows[0]->SetVisible(false);

    // Collects where four Tabs lead and looks at the set of stops, not their order.
    std::vector<Item*> path;
    for (int i = 0; i < 4; ++i) {
        Key(KeyFocus::kKeyTab);
        path.push_back(keyanswers::TheKeyFocus().Focused());
        EXPECT_TRUE(KeyFocus::IsShownOn(path.back()));
    }
    EXPECT_NE(std::find(path.begin(), path.end(), inside), path.end());
    EXPECT_NE(std::find(path.begin(), path.end(), arrow), path.end()) << "the arrow takes a Tab stop";
    EXPECT_EQ(std::find(path.begin(), path.end(), outside), path.end()) << "an unseen place took the focus";

    // Return on the arrow: the map scrolls to the ride's point, nothing is
    // chosen, and the focus goes on with the place.
    for (int i = 0; i < 4 && keyanswers::TheKeyFocus().Focused() != arrow; ++i) Key(KeyFocus::kKeyTab);
    ASSERT_EQ(keyanswers::TheKeyFocus().Focused(), arrow);
    Key(KeyFocus::kKeyReturn);
    EXPECT_EQ(Requested(), -1);
    // Both come to -50. The ride's point at 450, 350 then falls at 450 - 50 = 400 and 350 - 50 =
    // 300 in the window, which is where the place is put below.
    EXPECT_EQ(ts::Point(script->mapPositionX, script->mapPositionY), ts::Point(400 - 450, 300 - 350));
    EXPECT_EQ(keyanswers::TheKeyFocus().Focused(), outside);
    EXPECT_TRUE(KeyFocus::IsShownOn(outside));

    // Brought in, the place is entered by the next Return.
    outside->SetPosition(ts::Point(400, 300));
    Key(KeyFocus::kKeyReturn);
    // The place was marked as a ride in SetUp, so entering it asks for the ride's state.
    EXPECT_EQ(Requested(), State::kMapToScrolling);
}

TEST_F(MapFocusKeys, TheHintCoinsTakeNoTabStopOnTheMapWhereTheyDoNothing) {
    // The hint coins stand on the side panel, shown and enabled as on the
    // board, beside the map's menu button.
    MyButton coin, menu;
    coin.SetSurface(MakeSurface(20, 20));
    coin.SetPosition(ts::Point(18, 85));
    coin.SetClickID(ClickId::kHint);
    menu.SetSurface(MakeSurface(60, 30));
    menu.SetPosition(ts::Point(20, 540));
    menu.SetClickID(ClickId::kMenu);
    // The coin gets the same treatment as the menu button, so the click id is what makes Tab pass
    // over the one and stop at the other.
    for (MyButton* button : {&coin, &menu}) {
        button->SetPriority(25000);
        script->AddChild(button);
    }
    script->mapItems[0]->SetPosition(ts::Point(300, 300));
    std::vector<Item*> path;
    // More Tabs than the few stops need, so the walk comes round again and a stop on the coin
    // could not be missed.
    for (int i = 0; i < 8; ++i) {
        Key(KeyFocus::kKeyTab);
        path.push_back(keyanswers::TheKeyFocus().Focused());
    }
    EXPECT_EQ(std::find(path.begin(), path.end(), &coin), path.end()) << "a hint coin took a Tab stop on the map";
    EXPECT_NE(std::find(path.begin(), path.end(), &menu), path.end()) << "the menu button lost its Tab stop";
    EXPECT_NE(std::find(path.begin(), path.end(), script->mapItems[0].get()), path.end());
    // Both buttons are local variables, so the focus and the script must let go of them before the
    // function ends.
    keyanswers::TheKeyFocus().Clear();
    script->RemoveChild(&coin);
    script->RemoveChild(&menu);
}

}  // namespace
