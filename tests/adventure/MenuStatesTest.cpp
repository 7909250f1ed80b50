// Entering the menu states: the dispatch and its waiting states, the start-up
// loading wait, the player list's placement, the profile taken on leaving
// the list, the high-score rows, the options round trip through the
// credits, the exit screen, the response page and the opening movie's end.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "adventure/app/HtmlActor.h"
#include "adventure/app/WebCore.h"
#include "adventure/content/HighScoreTable.h"
#include "adventure/content/HogScreen.h"
#include "adventure/content/MyButton.h"
#include "adventure/content/MyFlashPlayer.h"
#include "adventure/content/WebListener.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "platform/webview/WebView.h"
#include "scene/ResourceManager.h"
#include "scene/RootItem.h"
#include "scene/TextBlock.h"
#include "shell/Thread.h"
#include "tests/adventure/support/AdventureFixture.h"
#include "tests/adventure/support/SoundRecorder.h"
#include "tests/scene/HostingTestSupport.h"
#include "tests/scene/MovieTestSupport.h"

namespace {

// A loading thread that never runs: its running flag is set by hand.
class IdleThread : public ts::Thread {
public:
    int Run() override { return 0; }
};

// A finished thread that notes its deletion.
class FinishedThread : public ts::Thread {
public:
    // The flag is held by reference, so the bool must outlive the thread object: the destructor
    // writes through it at whatever moment the owner lets the thread go.
    explicit FinishedThread(bool& deleted) : deleted_(deleted) {}
    ~FinishedThread() override { deleted_ = true; }
    int Run() override { return 0; }

private:
    bool& deleted_;
};

// Shared ground for the tests: helpers that step the script into a state, read back what that
// state asked for, and build the player list and profiles which the script takes over.
class MenuStatesTest : public adventuretest::AdventureTest {
protected:
    void SetUp() override {
        AdventureTest::SetUp();
        // The states that write Profiles.xml and LatestUser.xml put them in this folder, and tests
        // look for them there. Creating it again when it exists is no error.
        std::filesystem::create_directories(dataFolder() / "user/Saved Games");
    }
    // Makes the state current and runs its entry.
    void Enter(int state) {
        // SetState with a delay of 0 makes the request and Update carries it out. The check that
        // follows expects the state to stay current, so a state that moves on within the same
        // Update cannot be entered through this helper.
        script->SetState(state, 0);
        script->Update();
        ASSERT_EQ(script->GetState(), state);
    }
    // The state requested at once, or the delayed one with its delay.
    int Requested() const { return script->IsChangePending() ? script->GetNextState() : -1; }
    // Returns -1 when no deadline is set. The delay is the deadline minus the fake clock, so it
    // means something only when a state is returned; compare the state first.
    int Delayed(int* delay = nullptr) const {
        if (delay) *delay = script->GetDelayDeadline() - gFakeNow;
        return script->GetDelayDeadline() > 0 ? script->GetDelayedState() : -1;
    }
    // The fallback "?" differs from the "0" and "255" the tests expect, so a variable that was not
    // set cannot pass for a real value.
    std::wstring Variable(const wchar_t* name) {
        std::wstring value;
        gResourceManager->GetString(value, name, L"?");
        return value;
    }
    // The player list's five lines (at x 100, y 200 + 30 per line) and its
    // highlight, as the start-up build makes them.
    void MakePlayerList() {
        // The slots own the lines while the scene node is given plain pointers. Rows count from 0
        // here, whereas playerListSelection counts from 1 and uses 0 for no line.
        for (int row = 0; row < MinGameScript::kPlayerRowCount; ++row) {
            script->playerSlots[size_t(row)] = std::make_unique<TextBlock>();
            script->playerSlots[size_t(row)]->SetPosition(ts::Point(100, 200 + 30 * row));
            script->sceneNode->AddChild(script->playerSlots[size_t(row)].get());
        }
        script->playerListHighlight = std::make_unique<Actor>();
        script->sceneNode->AddChild(script->playerListHighlight.get());
    }
    // Names count from 1 and the vector from 0, so profiles[1] is P2. Profiles left by an earlier
    // call are dropped first.
    void MakeProfiles(int count) {
        script->profiles.clear();
        for (int i = 1; i <= count; ++i) {
            auto profile = std::make_unique<PlayerProfile>();
            profile->name = L"P" + std::to_wstring(i);
            script->profiles.push_back(std::move(profile));
        }
    }
    // Takes a row counted from 0 and strips the name markup, so tests can compare with the bare
    // profile name.
    std::wstring Line(int row) const {
        return MinGameScript::StripNameMarkup(script->playerSlots[size_t(row)]->GetText());
    }
};

TEST_F(MenuStatesTest, StatesOutsideTheMenusAndTheWaitingStatesChangeNothing) {
    adventuretest::SoundRecorder sounds;
    // Counted after the fixture is set up, so the loop notices an item added by one of these
    // states, not those already there.
    const size_t children = script->sceneNode->GetChildren().size();
    for (int state : {0, 99, 217, 1000, State::kLoadingWaitDone, State::kOpeningScriptDone, State::kIdleAfterMenuBoot,
                      State::kIdleAfterCredits, State::kBoardCompleteWait, State::kIdleAfterShop}) {
        Enter(state);
        EXPECT_EQ(Requested(), -1) << state;
        EXPECT_EQ(Delayed(), -1) << state;
        EXPECT_EQ(script->sceneNode->GetChildren().size(), children) << state;
    }
    EXPECT_TRUE(sounds.events().empty());
    // A state of the menus does act: Play chosen asks for the level load.
    int delay = 0;
    // Without this contrast the loop above would also pass if the dispatch did nothing for any
    // state.
    Enter(State::kPlayChosen);
    EXPECT_EQ(Delayed(&delay), State::kLoadLevel);
    EXPECT_EQ(delay, 200);
}

TEST_F(MenuStatesTest, TheStartUpWaitAlternatesWhileTheLoadingThreadRuns) {
    Enter(State::kWaitForLoading);
    EXPECT_EQ(Requested(), State::kLoadingWaitDone) << "no thread";

    script->mainLoadingThread = std::make_unique<IdleThread>();
    // Setting the flag by hand without starting the thread keeps the test free of real timing: the
    // wait sees a running thread for as long as the test likes.
    script->mainLoadingThread->SetRunning(true);
    int delay = 0;
    Enter(State::kWaitForLoading);
    EXPECT_EQ(Delayed(&delay), State::kWaitForLoadingAgain);
    EXPECT_EQ(delay, 250);
    // Drops the 250 ms request, so the check for no delayed state at the end concerns the last
    // entry and not this one.
    script->CancelDelayedState();
    Enter(State::kWaitForLoadingAgain);
    EXPECT_EQ(Requested(), State::kWaitForLoading);

    // The thread object still exists here, so the wait has to look at the running flag and not
    // merely at whether there is a thread.
    script->mainLoadingThread->SetRunning(false);
    Enter(State::kWaitForLoading);
    EXPECT_EQ(Requested(), State::kLoadingWaitDone) << "a finished thread";
    EXPECT_EQ(Delayed(), -1);
}

TEST_F(MenuStatesTest, TheOpeningAgainStartsNoSecondLoading) {
    script->loadingLogo = std::make_unique<Actor>();
    script->loadingLogo->SetAlpha(255);
    // The script takes ownership through reset; the plain pointer is kept to show later that the
    // same object is still in place.
    auto* existing = new IdleThread();
    script->mainLoadingThread.reset(existing);
    Enter(State::kOpening);
    EXPECT_EQ(script->openingScriptItem.GetParent(), script->sceneNode.get());
    EXPECT_EQ(script->openingScriptItem.GetPriority(), 10000);
    EXPECT_EQ(script->mainLoadingThread.get(), existing);
    EXPECT_EQ(script->loadingLogo->GetAlpha(), 255);
    EXPECT_TRUE(script->loadingLogo->GetModifiers().empty()) << "no second fade";
}

TEST_F(MenuStatesTest, ThePlayerListKeepsTheCurrentPlayerInView) {
    struct Case {
        int state;
        int profiles;
        int current;  // 0: the current player has no profile (deleted)
        int selectionBefore;
        int top;
        int selection;
    } cases[] = {
        {State::kNameAccepted, 6, 6, 0, 1, 5},
        {State::kNameAccepted, 3, 3, 0, 0, 3},  // five or fewer never scroll
        {State::kNameAccepted, 8, 7, 0, 2, 5},
        {State::kAfterDeleteQuestion, 8, 7, 0, 3, 4},
        {State::kAfterDeleteQuestion, 6, 6, 0, 1, 5},  // scrolling stops at the list's end
        {State::kAfterDeleteQuestion, 10, 7, 0, 4, 3},  // the deleted name's neighbour on line 3
        {State::kNameAccepted, 10, 7, 0, 2, 5},
        {State::kAfterDeleteQuestion, 4, 0, 5, 0, 4},  // the last profile went: one line up
        {State::kAfterDeleteQuestion, 4, 0, 3, 0, 3},
        {State::kNameAccepted, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        MakePlayerList();
        MakeProfiles(c.profiles);
        // "Gone" matches none of the P names, which stands for a current player whose profile was
        // just deleted.
        script->playerName = c.current ? L"P" + std::to_wstring(c.current) : L"Gone";
        script->playerListSelection = c.selectionBefore;
        // A stale scroll position goes in, so the state has to work out its own: with three
        // profiles it must fall from 4 to 0.
        script->playerListTop = 4;
        Enter(c.state);
        const std::string where = std::to_string(c.state) + " with " + std::to_string(c.profiles);
        EXPECT_EQ(script->playerListTop, c.top) << where;
        EXPECT_EQ(script->playerListSelection, c.selection) << where;
        Actor* highlight = script->playerListHighlight.get();
        // A selection of 0 means no line is chosen, and then the highlight must be hidden instead
        // of placed.
        if (c.selection >= 1 && c.selection <= 5) {
            EXPECT_EQ(highlight->GetPosition(), ts::Point(353, 198 + 30 * (c.selection - 1))) << where;
            // Line takes a row from 0 and names count from 1, so with top 3 and selection 4 row 3
            // must read P7.
            EXPECT_EQ(Line(c.selection - 1), L"P" + std::to_wstring(c.top + c.selection)) << where;
        } else {
            EXPECT_FALSE(highlight->IsVisible()) << where;
        }
        if (c.profiles > 0) {
            EXPECT_EQ(Line(0), L"P" + std::to_wstring(c.top + 1)) << where;
        }
        EXPECT_EQ(Delayed(), State::kPlayerList) << where;
        // Clears the request before the next case, which must make its own to pass the same check.
        script->CancelDelayedState();
    }
}

TEST_F(MenuStatesTest, ANewNameFadesTheListIn) {
    MakePlayerList();
    MakeProfiles(2);
    script->playerName = L"P2";
    // Hidden beforehand, so that finding them visible below shows the state's own work.
    for (auto& line : script->playerSlots) line->SetVisible(false);
    Enter(State::kNameAccepted);
    // The qualified call runs Item's own version even if a derived class overrides it, which keeps
    // the visible flag apart from the alpha of 0 checked next.
    EXPECT_TRUE(script->playerListHighlight->Item::IsVisible());
    EXPECT_EQ(script->playerListHighlight->GetAlpha(), 0);
    for (auto& line : script->playerSlots) {
        EXPECT_TRUE(line->Item::IsVisible());
        EXPECT_EQ(line->GetAlpha(), 0);
        // Exactly one modifier: the fade is started once per line, not stacked.
        EXPECT_EQ(line->GetModifiers().size(), 1u);
    }
    // One update runs before the clock moves and one after; by the second, 700 ms later, the first
    // line must have reached full alpha.
    root->Update();
    gFakeNow += 700;
    root->Update();
    EXPECT_EQ(script->playerSlots[0]->GetAlpha(), 255);
}

TEST_F(MenuStatesTest, TheDeleteQuestionNamesTheSelectedPlayer) {
    MakePlayerList();
    MakeProfiles(3);
    script->RefreshPlayerList();
    script->exitDialogBack = std::make_unique<TextBlock>();
    script->deletePlayersItem = std::make_unique<Actor>();
    script->guiString3Pre = L"Delete ";
    script->guiString3Post = L"?";
    script->playerListSelection = 2;
    Enter(State::kDeletePlayerQuestion);
    EXPECT_EQ(script->exitDialogBack->GetText(), L"Delete P2?");
    EXPECT_TRUE(script->deletePlayersItem->IsVisible());
    // With no line selected the name is empty, and the two halves of the text are joined directly.
    script->playerListSelection = 0;
    Enter(State::kDeletePlayerQuestion);
    EXPECT_EQ(script->exitDialogBack->GetText(), L"Delete ?");

    script->playerName = L"P2";
    Enter(State::kAfterDeleteQuestion);
    EXPECT_FALSE(script->deletePlayersItem->IsVisible());
    EXPECT_TRUE(std::filesystem::exists(dataFolder() / "user/Saved Games/Profiles.xml"));
}

TEST_F(MenuStatesTest, LeavingTheListTakesTheProfileOfTheNameOnly) {
    const std::filesystem::path latest = dataFolder() / "user/Saved Games/LatestUser.xml";
    MakeProfiles(2);
    // Profiles keep volumes as whole percentages and the script as fractions, so 20, 30 and 40
    // must arrive as 0.2, 0.3 and 0.4.
    script->profiles[1]->musicVolume = 20;
    script->profiles[1]->environmentVolume = 30;
    script->profiles[1]->sfxVolume = 40;
    script->profiles[1]->toolTipsOn = false;
    // The opposite of what P2's profile holds, so the value shows whether that profile was
    // applied.
    script->toolTipsEnabled = true;

    // A name without a profile must leave the volumes at 0.5 and the tool tips on.
    script->playerName = L"Nobody";
    Enter(State::kLeavePlayerList);
    EXPECT_DOUBLE_EQ(script->musicVolume, 0.5);
    EXPECT_DOUBLE_EQ(script->sfxVolume, 0.5);
    EXPECT_TRUE(script->toolTipsEnabled);
    EXPECT_TRUE(std::filesystem::exists(latest)) << "written all the same";
    int delay = 0;
    EXPECT_EQ(Delayed(&delay), State::kMainMenu);
    EXPECT_EQ(delay, 100);
    script->CancelDelayedState();

    // Removed so that the later existence check proves a second write and is not met by the first
    // file.
    std::filesystem::remove(latest);
    script->playerName = L"P2";
    // Attached by hand, since the test goes straight to leaving the list; otherwise the detaching
    // checked below would have nothing to detach.
    script->changePlayerScriptItem.SetPriority(15000);
    script->sceneNode->AddChild(&script->changePlayerScriptItem);
    Enter(State::kLeavePlayerList);
    EXPECT_DOUBLE_EQ(script->musicVolume, 0.2);
    EXPECT_DOUBLE_EQ(script->environmentsVolume, 0.3);
    EXPECT_DOUBLE_EQ(script->sfxVolume, 0.4);
    EXPECT_FALSE(script->toolTipsEnabled);
    EXPECT_TRUE(std::filesystem::exists(latest));
    EXPECT_EQ(script->changePlayerScriptItem.GetParent(), nullptr);
    EXPECT_FALSE(root->IsDoubleClickEnabled());
}

TEST_F(MenuStatesTest, HighScoreRowsGroupTheScoreAndNameTheFinishedGames) {
    // The levels straddle the special value: 666 must read as the finished text, and 665 as a
    // plain number.
    ASSERT_TRUE(highscores::SaveHighScores(ts::ActiveFileSystem(),
                                           {{L"A", 1234567, 666}, {L"B", 1000, 665}, {L"C", 999, 3}}));
    const HighScoreTable table = script->LoadHighScores();
    ASSERT_EQ(table.size(), 3u);
    // In printf-style formatting %n stores through a pointer and prints nothing. The separator
    // therefore has to be inserted as plain text, so 1234567 becomes "1%n,234%n,567".
    script->guiString20 = L"%n,";  // a separator that looks like a format
    script->guiString4 = L"Finished";
    adventuretest::SoundRecorder sounds;
    Enter(State::kHighScores);
    ASSERT_EQ(script->highScoreScoreTexts.size(), table.size());
    // Rows are looked up by name, so the score checks do not depend on the order in which the
    // table comes back.
    std::map<std::wstring, size_t> row;
    for (size_t i = 0; i < table.size(); ++i) row[table[i].name] = i;
    EXPECT_EQ(script->highScoreScoreTexts[row[L"A"]]->GetText(), L"1%n,234%n,567");
    EXPECT_EQ(script->highScoreScoreTexts[row[L"B"]]->GetText(), L"1%n,000");
    EXPECT_EQ(script->highScoreScoreTexts[row[L"C"]]->GetText(), L"999");
    EXPECT_EQ(script->highScoreLevelTexts[row[L"A"]]->GetText(), L"Finished");
    EXPECT_EQ(script->highScoreLevelTexts[row[L"B"]]->GetText(), L"665");
    EXPECT_EQ(script->highScorePlaceTexts[2]->GetText(), L"3");
    // Places count from 1 but positions from 0: the third row is at y 187 + 50 = 237, measured
    // within the dialog item that holds the rows.
    EXPECT_EQ(script->highScorePlaceTexts[2]->GetPosition(), ts::Point(-219, 187 + 2 * 25));
    EXPECT_EQ(script->highScoreNameTexts[0]->GetParent(), &script->dialogScriptItem);
    EXPECT_EQ(script->dialogScriptItem.GetParent(), script->sceneNode.get());
    ASSERT_FALSE(sounds.events().empty());
    EXPECT_EQ(sounds.events()[0].name, "Pop-up_dialog");

    // Closing both empties the row texts and takes the dialog item off the scene, so a later
    // opening starts afresh.
    Enter(State::kHighScoresClosed);
    EXPECT_TRUE(script->highScoreScoreTexts.empty());
    EXPECT_EQ(script->dialogScriptItem.GetParent(), nullptr);
    EXPECT_EQ(Delayed(), State::kMainMenu);
}

// A game of two levels never shows a row beyond its last level: the
// built-in rows and a table from a longer game show it as the last level.
TEST_F(MenuStatesTest, HighScoreRowsShowTheLevelEachGameReached) {
    ASSERT_TRUE(highscores::SaveHighScores(
        ts::ActiveFileSystem(),
        {{L"Done", 9000, 666}, {L"Far", 5000, 12}, {L"Last", 3000, 2}, {L"First", 2000, 1}, {L"New", 100, 0}}));
    // However many levels this game has, each row keeps the level its game
    // reached, and a finished game reads as finished.
    for (int levels : {2, 0}) {
        script->levels.clear();
        for (int i = 0; i < levels; ++i) script->levels.push_back(std::make_unique<LevelEntry>());
        script->guiString4 = L"Finished";
        Enter(State::kHighScores);
        std::vector<std::wstring> shown;
        for (auto& text : script->highScoreLevelTexts) shown.push_back(text->GetText());
        EXPECT_EQ(shown, (std::vector<std::wstring>{L"Finished", L"12", L"2", L"1", L"0"})) << levels << " levels";
        // Empties the row texts, so the second pass looks at its own five rows and not at
        // leftovers.
        Enter(State::kHighScoresClosed);
    }
}

TEST_F(MenuStatesTest, TheCreditsFromTheOptionsComeBackWithTheChoiceRestored) {
    adventuretest::SoundRecorder sounds;
    Enter(State::kOptionsFromMenu);
    // Read after the entry, because entering the options is what records the display mode found at
    // that moment.
    const bool atOpen = script->optionFullScreenAtOpen;
    script->optionFullScreen = !atOpen;  // the player ticked the box
    script->toolTipsEnabled = false;
    Enter(State::kCreditsFromOptions);
    EXPECT_EQ(script->optionFullScreen, atOpen) << "the credits leave the display as it was";
    EXPECT_EQ(Requested(), State::kCredits);
    Enter(State::kCredits);
    EXPECT_EQ(script->scriptItem3.GetParent(), script->sceneNode.get());
    EXPECT_EQ(script->scriptItem3.GetPriority(), 56000);
    Enter(State::kLeaveCredits);
    EXPECT_EQ(Requested(), State::kCreditsClosed);
    Enter(State::kCreditsClosed);
    EXPECT_EQ(script->scriptItem3.GetParent(), nullptr);
    EXPECT_EQ(Requested(), State::kOptionsFromMenu);
    Enter(State::kOptionsFromMenu);
    // The ticked choice survived the trip although the credits put the display setting back, so
    // the script must hold it aside from optionFullScreen in between.
    EXPECT_EQ(script->optionFullScreen, !atOpen);
    EXPECT_FALSE(script->creditsFromOptions);
    // Both box pictures are driven by alpha, one at 255 and the other at 0. If the game opened in
    // full screen, the choice is now off: the checked box gets 0 and the unchecked one 255.
    EXPECT_EQ(Variable(L"_OPTIONS_CHECKEDBOX_ALPHA_"), atOpen ? L"0" : L"255");
    EXPECT_EQ(Variable(L"_OPTIONS_UNCHECKEDBOX_ALPHA_"), atOpen ? L"255" : L"0");
    EXPECT_EQ(Variable(L"_OPTIONS_TOOLTIP_CHECKEDBOX_ALPHA_"), L"0");
    EXPECT_EQ(Variable(L"_OPTIONS_TOOLTIP_UNCHECKEDBOX_ALPHA_"), L"255");
}

// The main menu's credits take its screen down (204, 203); their OK goes
// back to a main menu built again, not to the options.
TEST_F(MenuStatesTest, TheCreditsFromTheMainMenuComeBackToTheMainMenu) {
    // This flag decides where closing the credits leads: the options when set, the main menu's
    // boot when clear.
    script->creditsFromOptions = false;
    script->BootMainMenu();
    ASSERT_EQ(script->mainMenuScriptItem.GetParent(), script->sceneNode.get());
    Enter(State::kMenuToCredits);
    EXPECT_EQ(script->mainMenuScriptItem.GetParent(), nullptr);
    Enter(State::kCredits);
    Enter(State::kLeaveCredits);
    Enter(State::kCreditsClosed);
    EXPECT_EQ(script->scriptItem3.GetParent(), nullptr);
    EXPECT_EQ(Requested(), State::kMainMenuBoot);
    Enter(State::kMainMenuBoot);
    EXPECT_EQ(script->mainMenuScriptItem.GetParent(), script->sceneNode.get());
    EXPECT_EQ(Delayed(), State::kMainMenu);
}

TEST_F(MenuStatesTest, ClosingOptionsOrHelpFromThePauseMenuDoesNotEnterItAgain) {
    for (int state : {State::kOptionsClosedToPause, State::kHelpClosedToPause}) {
        // Enter is not used because its check would fail: a single Update must pass through the
        // closing state and end in the pause menu.
        script->SetState(state, 0);
        script->Update();
        EXPECT_EQ(script->GetState(), State::kPauseMenu) << state;
        // A change still pending here would run the pause menu's entry on the next Update.
        EXPECT_FALSE(script->IsChangePending()) << state;
    }
}

TEST_F(MenuStatesTest, TheExitConfirmationDetachesOnlyAShownExitScreen) {
    // A second parent, off the scene node, to tell "attached somewhere" from "on display".
    Item elsewhere(L"elsewhere");
    Enter(State::kExitQuestion);
    EXPECT_EQ(script->scriptItem2.GetParent(), script->sceneNode.get());
    EXPECT_EQ(script->scriptItem2.GetPriority(), 15000);
    Enter(State::kExitConfirmed);
    EXPECT_EQ(script->scriptItem2.GetParent(), nullptr);

    elsewhere.AddChild(&script->scriptItem2);
    Enter(State::kExitConfirmed);
    EXPECT_EQ(script->scriptItem2.GetParent(), &elsewhere) << "not on display: left alone";
    EXPECT_EQ(Requested(), -1);
    EXPECT_EQ(Delayed(), -1);
    // The screen item belongs to the script and outlives this local parent, so it is taken off
    // before the parent goes out of scope.
    elsewhere.RemoveChild(&script->scriptItem2);
}

TEST_F(MenuStatesTest, TheMainMenuShowsAndFindsItsScriptFileWhateverItsCase) {
    // Written with a small m in "mainmenu" and asked for below with a capital M, so the lookup
    // succeeds only if it ignores case.
    WriteScript("xml/scripts/mainmenuScript.xml", "<mainmenuScript><marker value='found'/></mainmenuScript>");
    script->playerDialogItem1 = std::make_unique<TextBlock>();
    script->playerDialogItem1->SetVisible(false);
    adventuretest::SoundRecorder sounds;
    Enter(State::kMainMenu);
    EXPECT_TRUE(script->playerDialogItem1->Item::IsVisible());
    EXPECT_EQ(static_cast<Actor*>(script->playerDialogItem1.get())->GetAlpha(), 0) << "fading in";
    ASSERT_EQ(sounds.events().size(), 1u);
    EXPECT_EQ(sounds.events()[0].name, "Title_Music");
    // The part after the colon picks the marker element inside the file, whose value shows that
    // the written file was the one read.
    XmlData* xml = gResourceManager->GetXml(L"xml/scripts/mainMenuScript.xml:marker");
    ASSERT_NE(xml, nullptr);
    std::wstring value;
    EXPECT_TRUE(xml->GetString(L"value", value, L""));
    EXPECT_EQ(value, L"found");
}

TEST_F(MenuStatesTest, TheResponsePageIsMadeOnlyOnTheStartUpPath) {
    PumpWebCore();
    CreateWebCore(nullptr);
    InstalledMemoryDisplay display;
    Enter(State::kResponsePage);
    HtmlActor* page = script->GetHtmlActor();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetParent(), script.get()) << "on the script, not the scene node";
    EXPECT_FALSE(page->IsVisible());
    EXPECT_EQ(page->GetPriority(), 550);
    ASSERT_NE(page->GetView(), nullptr);
    // The cast turns the listener into the interface pointer the view returns, so both sides
    // compare as the same type.
    EXPECT_EQ(page->GetView()->getListener(), static_cast<webview::WebViewListener*>(script->GetWebListener()));
    EXPECT_EQ(Requested(), State::kMainMenu);
    PumpWebCore();
    EXPECT_TRUE(script->IsPageLoaded());

    // Passes through other menu states before asking for the page again, so the second request
    // comes from a different path than the first.
    Enter(State::kLeavePlayerList);
    script->CancelDelayedState();
    Enter(State::kMainMenu);
    Enter(State::kResponsePage);
    EXPECT_EQ(script->GetHtmlActor(), page) << "one page a run";
    int pages = 0;
    // Counting the children catches a second page that the script had added without changing the
    // pointer it returns.
    for (Item* child : script->GetChildren()) pages += dynamic_cast<HtmlActor*>(child) ? 1 : 0;
    EXPECT_EQ(pages, 1);
    // The script goes first because its page holds a view made with the web core; the core is
    // destroyed after that. The page pointer must not be used from here on.
    script.reset();
    DestroyWebCore();
    PumpWebCore();
}

TEST_F(MenuStatesTest, TheOpeningMovieGoesOnceItHasEnded) {
    MovieFolder folder;
    // The data folder of the movie: "\images\intro\intro.swf" under the
    // current directory, three frames at three frames a second.
    std::filesystem::create_directories(std::filesystem::path(folder.dir.path()) / "images/intro");
    for (int i = 1; i <= 3; ++i)
        WriteSolidPng((std::filesystem::path(folder.dir.path()) / ("images/intro/f" + std::to_string(i) + ".png")).string(), 4, 4, 9, 9, 9);
    kxtest::WriteFileBytes((std::filesystem::path(folder.dir.path()) / "images/intro/intro.swf").string(), "");
    // Three frames at three a second last one second, so the 1100 ms step below goes just past the
    // end.
    kxtest::WriteFileBytes((std::filesystem::path(folder.dir.path()) / "images/intro/intro.swf.cfg").string(), "rate=3\nframes=f%d.png\ncount=3\n");
    script->blackOverlay = std::make_unique<Actor>();
    script->sceneNode->AddChild(script->blackOverlay.get());
    adventuretest::SoundRecorder sounds;

    Enter(State::kOpeningMovie);
    MyFlashPlayer* movie = script->openingMovie.get();
    ASSERT_NE(movie, nullptr);
    EXPECT_TRUE(movie->HasPlayer()) << "opened from the data folder";
    EXPECT_TRUE(movie->IsStarted());
    EXPECT_EQ(movie->GetParent(), script->sceneNode.get());
    EXPECT_EQ(movie->GetName(), L"FlashPlayer");
    EXPECT_EQ(movie->GetDimension(), ts::Point(800, 600));
    EXPECT_EQ(script->blackOverlay->GetAlpha(), 255);
    ASSERT_GE(sounds.events().size(), 2u);
    EXPECT_EQ(sounds.events()[0].name, "Intro_1");
    EXPECT_EQ(sounds.events()[1].name, "Search_Screen4");

    root->Update();  // the scripts started on entry finish
    // The movie ends: the cover fades in and 211 follows 600 ms later.
    gMovieNow += 1100;
    // The movie and the game run on separate clocks: the first brings the movie to its end, the
    // second is the one the 600 ms delay is measured on.
    gFakeNow += 1100;
    root->Update();
    EXPECT_FALSE(movie->IsStarted());
    gFakeNow += 600;
    root->Update();
    root->Update();
    EXPECT_EQ(script->GetState(), State::kAfterOpeningMovie);
    // The player has been deleted, so the local movie pointer is dangling from here on.
    EXPECT_EQ(script->openingMovie, nullptr);
    EXPECT_TRUE(script->blackOverlay->Item::IsVisible()) << "the cover stays as the movie's end left it";
    EXPECT_EQ(Requested(), State::kJournal);

    Enter(State::kAfterOpeningMovie);  // entered again: nothing left to delete
    EXPECT_EQ(script->openingMovie, nullptr);
}

TEST_F(MenuStatesTest, ANewLevelLoadReplacesTheFinishedThreadAndFreesIt) {
    script->loadingLogo = std::make_unique<Actor>();
    // Hidden and fully transparent to begin with, so the checks below show that loading a level
    // brings the logo back at once.
    script->loadingLogo->SetVisible(false);
    script->loadingLogo->SetAlpha(0);
    bool oldDeleted = false;
    script->levelLoadingThread = std::make_unique<FinishedThread>(oldDeleted);
    Enter(State::kLoadLevel);
    EXPECT_TRUE(oldDeleted) << "joined and freed before the next one";
    ASSERT_NE(script->levelLoadingThread, nullptr);
    EXPECT_TRUE(script->loadingLogo->Item::IsVisible());
    EXPECT_EQ(script->loadingLogo->GetAlpha(), 255);
    // The run works on the script: wait for its end before the test goes on.
    script->levelLoadingThread->Stop();
}

TEST_F(MenuStatesTest, TheClosingMovieStopsTheGameAndItsEndBootsTheMenu) {
    MovieFolder folder;
    std::filesystem::create_directories(std::filesystem::path(folder.dir.path()) / "images/outro");
    // An empty movie file with no frame settings beside it is enough here: the test looks at the
    // player's name and parent, not at playback.
    kxtest::WriteFileBytes((std::filesystem::path(folder.dir.path()) / "images/outro/outro.swf").string(), "");
    script->blackOverlay = std::make_unique<Actor>();
    script->tabItemsButton = std::make_unique<MyButton>();
    // The last level's whole jewel board, shown in the inventory's shards.
    Actor outline, board;
    script->sceneNode->AddChild(&outline);
    script->sceneNode->AddChild(&board);
    // The script gets plain pointers to locals of this test, which is why they are cleared again
    // further down.
    script->shardOutline = &outline;
    script->shard1 = &board;
    // The side panel's labels, as the interface script makes them.
    TextBlock hintsLabel, jewelsLabel;
    hintsLabel.SetName(L"hudHintsLabel");
    jewelsLabel.SetName(L"hudJewelsLabel");
    script->sceneNode->AddChild(&hintsLabel);
    script->sceneNode->AddChild(&jewelsLabel);
    adventuretest::SoundRecorder sounds;
    Enter(State::kClosingMovie);
    EXPECT_FALSE(outline.Item::IsVisible()) << "the shards are not left for the main menu";
    EXPECT_FALSE(board.Item::IsVisible());
    EXPECT_FALSE(hintsLabel.Item::IsVisible()) << "the panel's labels go with the panel";
    EXPECT_FALSE(jewelsLabel.Item::IsVisible());
    // These items live on the test's stack while the scene node belongs to the script, so they are
    // detached before they go out of scope.
    script->sceneNode->RemoveChild(&outline);
    script->sceneNode->RemoveChild(&board);
    script->sceneNode->RemoveChild(&hintsLabel);
    script->sceneNode->RemoveChild(&jewelsLabel);
    script->shardOutline = script->shard1 = nullptr;
    ASSERT_NE(script->closingMovie, nullptr);
    EXPECT_EQ(script->closingMovie->GetName(), L"FlashPlayerOutro");
    EXPECT_EQ(script->closingMovie->GetParent(), script->sceneNode.get());
    EXPECT_FALSE(script->tabItemsButton->Item::IsVisible());
    std::vector<std::string> names;
    for (const auto& e : sounds.events()) names.push_back(e.name);
    const std::vector<std::string> expected = {"Stop Music", "Stop Environments", "Stop Sfx", "Outro_1",
                                               "Search_Screen4"};
    // Guards the iterator arithmetic below, which would start before the first name if there were
    // fewer than five.
    ASSERT_GE(names.size(), expected.size());
    // Compares the last five names, so earlier sounds do not matter but the order does: the three
    // stops must come before the movie's own sounds.
    EXPECT_EQ(std::vector<std::string>(names.end() - long(expected.size()), names.end()), expected);

    Enter(State::kAfterClosingMovie);
    EXPECT_EQ(script->closingMovie, nullptr);
    int delay = 0;
    EXPECT_EQ(Delayed(&delay), State::kMainMenuBoot);
    EXPECT_EQ(delay, 600);
}

TEST_F(MenuStatesTest, LeavingASearchSceneResetsItsObjectsAndKeepsThemForTheLevel) {
    auto found = std::make_unique<HOGItem>();
    auto missed = std::make_unique<HOGItem>();
    found->found = true;
    // Both objects start at the same alpha, so the difference afterwards can come only from the
    // found flag.
    found->SetAlpha(80);
    missed->SetAlpha(80);
    missed->SetScale(2.0);
    script->sceneNode->AddChild(found.get());
    script->sceneNode->AddChild(missed.get());
    // Kept because the move below leaves the local unique_ptr empty; the object itself stays alive
    // in sceneItems.
    HOGItem* missedItem = missed.get();
    script->sceneItems.push_back(std::move(found));
    script->sceneItems.push_back(std::move(missed));
    script->levelCompleteText = std::make_unique<Actor>();
    script->sceneNode->AddChild(script->levelCompleteText.get());
    script->animCueDelays.push_back({100, 0, 0});
    Enter(State::kQuitSceneToMenu);
    EXPECT_EQ(missedItem->GetAlpha(), 255);
    EXPECT_EQ(script->sceneItems[0]->GetAlpha(), 80) << "a found object keeps its look";
    // The objects leave the scene but remain in sceneItems, which still owns them.
    for (auto& item : script->sceneItems) EXPECT_EQ(item->GetParent(), nullptr);
    EXPECT_EQ(script->levelCompleteText, nullptr);
    // A cue was queued above; leaving the scene must discard it so that it cannot carry over.
    EXPECT_TRUE(script->animCueDelays.empty());
    EXPECT_EQ(script->mainMenuScriptItem.GetParent(), script->sceneNode.get());
    EXPECT_EQ(script->mainMenuScriptItem.GetPriority(), 5000);
    EXPECT_EQ(Delayed(), State::kMainMenu);
}

}  // namespace

