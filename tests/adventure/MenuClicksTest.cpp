// The menu screens' buttons: play with and without a player, the player
// list's opening, scrolling, choosing and taking, the name entry's OK and
// cancel, deleting players (and never a file outside "Saved Games"), the
// option boxes, the help pages and the plain screen changes.
#include <gtest/gtest.h>

#include <filesystem>

#include "adventure/SaveDocument.h"
#include "adventure/flow/GameFlowNames.h"
#include "scene/RootItem.h"
#include "tests/adventure/support/MenuFixture.h"
#include "tests/adventure/support/SoundRecorder.h"

namespace {

using adventuretest::MenuTest;
using adventuretest::SoundRecorder;

std::wstring MenuListLine(int line, const wchar_t* name) {
    return L"{click=" + std::to_wstring(2071 + line) + L"}" + name + L"{/click}";
}

class MenuClicks : public MenuTest {
protected:
    // Reads all the lines, the empty ones too, so that a comparison also catches a name left on a
    // line that should be blank.
    std::vector<std::wstring> Lines() const {
        std::vector<std::wstring> lines;
        for (const auto& slot : script->playerSlots) lines.push_back(slot->GetText());
        return lines;
    }
    ts::Point HighlightAt() const { return script->playerListHighlight->GetPosition(); }
    // Where the highlight stands for line k (1 .. 5) of the fixture.
    static ts::Point HighlightOfLine(int k) { return ts::Point(100 + 253, 200 + 40 * (k - 1) - 2); }
};

// With a name on the main menu, Play takes it as playerName and delays kPlayChosen by 800. The
// screen stays the main menu meanwhile, with its buttons disabled and fading out.
TEST_F(MenuClicks, PlayWithAPlayerStartsTheGameAfterTheButtonsFade) {
    SetTextOf(script->playerDialogItem1, L"Ann");
    Click(State::kMainMenu, ClickId::kPlay);
    EXPECT_EQ(script->playerName, L"Ann");
    EXPECT_EQ(script->GetDelayedState(), State::kPlayChosen);
    EXPECT_EQ(script->GetDelayDeadline(), script->GetParent()->GetTime() + 800);
    EXPECT_TRUE(Ran(script->mainMenuScriptItem, L"xml/scripts/mainmenuScript.xml:disableButtonsScript"));
    EXPECT_TRUE(Ran(script->mainMenuScriptItem, L"xml/scripts/mainmenuScript.xml:fadeOutButtonsScript"));
    EXPECT_EQ(script->GetState(), State::kMainMenu);
}

TEST_F(MenuClicks, PlayWithNoPlayerOpensTheNameEntryAtOnceAndTheFirstNameStartsTheGame) {
    SoundRecorder sounds;
    // The highlight, the lines and the message start out visible, so the checks below prove that
    // the click hides them.
    script->playerListHighlight->SetVisible(true);
    for (const auto& slot : script->playerSlots) slot->SetVisible(true);
    script->playerDialogItem3->SetVisible(true);
    Click(State::kMainMenu, ClickId::kPlay);
    // The name entry is current without its entry actions; nothing is requested.
    EXPECT_EQ(script->GetState(), State::kNameEntry);
    EXPECT_EQ(Requested(), -1);
    EXPECT_TRUE(script->nameEntryMakesCurrent);
    EXPECT_EQ(TextOf(script->playerDialogItem2), L"|");
    EXPECT_TRUE(script->playerDialogItem2->IsVisible());
    EXPECT_FALSE(script->playerDialogItem3->IsVisible());
    EXPECT_FALSE(script->playerListHighlight->IsVisible());
    for (const auto& slot : script->playerSlots) EXPECT_FALSE(slot->IsVisible());
    ASSERT_EQ(sounds.events().size(), 1u);
    EXPECT_EQ(sounds.events()[0].name, "Pop-up_dialog");
    // The player-list script item came and went; the name entry's stays.
    EXPECT_EQ(script->changePlayerScriptItem.GetParent(), nullptr);
    EXPECT_EQ(script->changePlayerNameScriptItem.GetParent(), script->sceneNode.get());
    EXPECT_EQ(script->changePlayerNameScriptItem.GetPriority(), 15000);
    EXPECT_TRUE(Ran(script->changePlayerNameScriptItem,
                    L"xml/scripts/changePlayerNameScript.xml:bootChangePlayerNameScript"));

    // The OK button with a first name: the latest user is saved, then the first name is accepted.
    script->musicVolume = 0.8;
    script->environmentsVolume = 0.25;
    script->sfxVolume = 1.0;
    SetTextOf(script->playerDialogItem2, L"Zed|");
    Click(State::kNameEntry, ClickId::kNameAccept);
    EXPECT_EQ(Requested(), State::kFirstNameAccepted);
    // The caret at the end of the line is not part of the name: the line Zed| gives the player
    // Zed.
    EXPECT_EQ(script->playerName, L"Zed");
    EXPECT_EQ(TextOf(script->playerDialogItem1), L"Zed");
    // The box stays whole, its name in it, until the loading screen takes
    // over: the main menu does not show between them.
    EXPECT_TRUE(script->playerDialogItem2->IsVisible());
    // The click only requested this state. It is made current and entered by hand here, and the
    // checks after it show that the name box survives the step.
    script->MakeStateCurrent(State::kFirstNameAccepted);
    script->EnterState();
    EXPECT_EQ(script->changePlayerNameScriptItem.GetParent(), script->sceneNode.get());
    EXPECT_TRUE(script->playerDialogItem2->IsVisible());
    ASSERT_EQ(ProfileNames(), std::vector<std::wstring>{L"Zed"});
    // The volumes run from 0 to 1 in the script and are kept as whole percentages in the profile:
    // 0.25 becomes 25.
    EXPECT_EQ(script->profiles[0]->musicVolume, 80);
    EXPECT_EQ(script->profiles[0]->environmentVolume, 25);
    EXPECT_EQ(script->profiles[0]->sfxVolume, 100);
    EXPECT_TRUE(script->profiles[0]->toolTipsOn);
    EXPECT_TRUE(std::filesystem::exists(SavedGames() / "LatestUser.xml"));
    EXPECT_TRUE(std::filesystem::exists(SavedGames() / "Profiles.xml"));
}

// The cases build on each other, as an accepted name joins the profiles: a is accepted in the
// fourth case, and so A is refused in the seventh. An exact duplicate gets the text of
// guiString14, a name that differs only in capitals gets a message with the existing spelling, and
// an empty line gets the text of guiString15.
TEST_F(MenuClicks, TheNameEntryOkButtonRefusesShortAndTakenNames) {
    script->guiString14 = L"taken";
    script->guiString15 = L"empty";
    SetProfiles({L"Ann"});
    struct Case {
        const wchar_t* line;
        const wchar_t* message;  // null: accepted
        const wchar_t* lineAfter;
    } cases[] = {
        {L"|", L"empty", L"|"},
        {L"", L"empty", L""},
        {L"Ann|", L"taken", L"|"},
        // One letter and the caret is a name; a name equal ignoring case
        // names the same saved game (the file lookup ignores case): the
        // line says whose it is.
        {L"a|", nullptr, nullptr},
        {L"ann|", L"Ann is a player already (capitals do not count).", L"|"},
        {L"ANN|", L"Ann is a player already (capitals do not count).", L"|"},
        {L"A|", L"a is a player already (capitals do not count).", L"|"},
        {L"Anne|", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        script->nameEntryMakesCurrent = false;
        // Clears the message of the case before, so that a message found after the click comes
        // from this name.
        SetTextOf(script->playerDialogItem3, L"");
        script->playerDialogItem3->SetVisible(false);
        SetTextOf(script->playerDialogItem2, c.line);
        const size_t before = script->profiles.size();
        Click(State::kNameEntry, ClickId::kNameAccept);
        if (c.message) {
            EXPECT_EQ(TextOf(script->playerDialogItem3), c.message) << c.line;
            EXPECT_TRUE(script->playerDialogItem3->IsVisible()) << c.line;
            // A refused name empties the line down to its caret, ready for another try; a line
            // that was empty without a caret stays as it is.
            EXPECT_EQ(TextOf(script->playerDialogItem2), c.lineAfter) << c.line;
            EXPECT_EQ(script->profiles.size(), before) << c.line;
            EXPECT_EQ(Requested(), -1) << c.line;
        } else {
            EXPECT_EQ(script->profiles.size(), before + 1) << c.line;
            EXPECT_EQ(Requested(), State::kNameAccepted) << c.line;
        }
    }
    EXPECT_EQ(ProfileNames(), (std::vector<std::wstring>{L"Ann", L"a", L"Anne"}));
    // Not the first player: no latest user.
    EXPECT_FALSE(std::filesystem::exists(SavedGames() / "LatestUser.xml"));
}

// Cancel clears the selection as well as hiding the box. It requests kNameAccepted, the same state
// that a further player's accepted name leads to, since that is the way back to the list.
TEST_F(MenuClicks, CancellingTheNameEntryGoesBackToTheList) {
    script->nameEntryMakesCurrent = true;
    script->playerListSelection = 3;
    script->playerListHighlight->SetVisible(true);
    script->playerDialogItem2->SetVisible(true);
    Click(State::kNameEntry, ClickId::kNameCancel);
    EXPECT_FALSE(script->nameEntryMakesCurrent);
    EXPECT_EQ(script->playerListSelection, -1);
    EXPECT_FALSE(script->playerListHighlight->IsVisible());
    EXPECT_FALSE(script->playerDialogItem2->IsVisible());
    EXPECT_EQ(Requested(), State::kNameAccepted);
}

TEST_F(MenuClicks, OpeningTheListShowsTheCurrentPlayer) {
    struct Case {
        int profiles;
        int current;  // 1-based; 0 none
        int top;
        int selection;
        bool down;
    } cases[] = {
        // Eight with the last current: profiles 4 to 8, the highlight on 5.
        {8, 8, 3, 5, false},
        {8, 1, 0, 1, true},
        {8, 5, 2, 3, true},
        {6, 6, 1, 5, false},
        // The arrows follow the lines shown; fewer than six: no down arrow.
        {5, 5, 0, 5, false},
        {3, 2, 0, 2, false},
        {4, 0, 0, -1, false},
    };
    for (const Case& c : cases) {
        script->profiles.clear();
        for (int i = 1; i <= c.profiles; ++i) {
            auto profile = std::make_unique<PlayerProfile>();
            profile->name = L"P" + std::to_wstring(i);
            script->profiles.push_back(std::move(profile));
        }
        script->playerName = c.current ? L"P" + std::to_wstring(c.current) : L"";
        // Shown beforehand, so a list opened at its top has to hide the arrow for the check below
        // to hold.
        script->playerListArrowUp->SetVisible(true);
        Click(State::kMainMenu, ClickId::kMenuPlayers);
        const std::string label = std::to_string(c.profiles) + "/" + std::to_string(c.current);
        EXPECT_EQ(script->playerListTop, c.top) << label;
        EXPECT_EQ(script->playerListSelection, c.selection) << label;
        EXPECT_EQ(script->playerListArrowDown->IsVisible(), c.down) << label;
        EXPECT_FALSE(script->playerListArrowUp->IsVisible() && c.top == 0) << label;
        // Shown (fading in from alpha 0) exactly when a line is the player's.
        EXPECT_EQ(script->playerListHighlight->Item::IsVisible(), c.selection >= 0) << label;
        if (c.selection >= 1) {
            EXPECT_EQ(HighlightAt(), HighlightOfLine(c.selection)) << label;
        }
        EXPECT_EQ(Requested(), State::kPlayerList) << label;
        EXPECT_TRUE(Ran(script->mainMenuScriptItem, L"xml/scripts/mainmenuScript.xml:disableButtonsScript"));
    }
    // The last case's lines: four profiles, the fifth line empty.
    EXPECT_EQ(Lines(), (std::vector<std::wstring>{MenuListLine(1, L"P1"), MenuListLine(2, L"P2"), MenuListLine(3, L"P3"), MenuListLine(4, L"P4"), L""}));
}

TEST_F(MenuClicks, EightProfilesWithTheLastCurrentShowFourToEight) {
    script->profiles.clear();
    for (int i = 1; i <= 8; ++i) {
        auto profile = std::make_unique<PlayerProfile>();
        profile->name = L"P" + std::to_wstring(i);
        script->profiles.push_back(std::move(profile));
    }
    script->playerName = L"P8";
    Click(State::kMainMenu, ClickId::kMenuPlayers);
    EXPECT_EQ(Lines(), (std::vector<std::wstring>{MenuListLine(1, L"P4"), MenuListLine(2, L"P5"), MenuListLine(3, L"P6"), MenuListLine(4, L"P7"),
                                                  MenuListLine(5, L"P8")}));
    EXPECT_TRUE(script->playerListArrowUp->IsVisible());
    EXPECT_FALSE(script->playerListArrowDown->IsVisible());
    // Taking the highlighted line keeps the player.
    Click(State::kPlayerList, ClickId::kTakePlayer);
    EXPECT_EQ(script->playerName, L"P8");
    EXPECT_EQ(TextOf(script->playerDialogItem1), L"P8");
}

// Seven profiles on five lines allow a top from 0 to 2, and the arrows stop at both ends instead
// of going past them.
TEST_F(MenuClicks, TheListScrollsChoosesAndTakes) {
    SetProfiles({L"A", L"B", L"C", L"D", L"E", L"F", L"G"});
    script->playerListTop = 0;
    Click(State::kPlayerList, ClickId::kPlayerListUp);  // up at the top: stays
    EXPECT_EQ(script->playerListTop, 0);
    Click(State::kPlayerList, ClickId::kPlayerListDown);
    Click(State::kPlayerList, ClickId::kPlayerListDown);
    Click(State::kPlayerList, ClickId::kPlayerListDown);  // 7 - 2 = 5: no further
    EXPECT_EQ(script->playerListTop, 2);
    EXPECT_EQ(script->playerSlots[0]->GetText(), MenuListLine(1, L"C"));
    Click(State::kPlayerList, ClickId::kPlayerLine4);
    EXPECT_EQ(script->playerListSelection, 4);
    EXPECT_EQ(HighlightAt(), HighlightOfLine(4));
    EXPECT_TRUE(script->playerListHighlight->IsVisible());
    Click(State::kPlayerList, ClickId::kTakePlayer);
    EXPECT_EQ(script->playerName, L"F");
    EXPECT_EQ(TextOf(script->playerDialogItem1), L"F");
    EXPECT_EQ(Requested(), State::kLeavePlayerList);
    EXPECT_FALSE(script->playerListHighlight->IsVisible());
    for (const auto& slot : script->playerSlots) EXPECT_FALSE(slot->IsVisible());
}

// A selection of -1 must not be added to the top as if it were a line. The player stays, and the
// menu's text is written from playerName even so: the test sets only playerName, yet the text
// reads B.
TEST_F(MenuClicks, TakingWithNoLineSelectedKeepsThePlayer) {
    SetProfiles({L"A", L"B"});
    script->playerName = L"B";
    script->playerListSelection = -1;
    Click(State::kPlayerList, ClickId::kTakePlayer);
    EXPECT_EQ(script->playerName, L"B");
    EXPECT_EQ(TextOf(script->playerDialogItem1), L"B");
    EXPECT_EQ(Requested(), State::kLeavePlayerList);
}

TEST_F(MenuClicks, NewPlayerAndDeleteButtons) {
    gRootItem->SetDoubleClickEnabled(true);
    Click(State::kPlayerList, ClickId::kNewPlayerToo);
    EXPECT_EQ(script->playerListSelection, 1);
    EXPECT_TRUE(gRootItem->IsDoubleClickEnabled());
    EXPECT_EQ(TextOf(script->playerDialogItem2), L"|");
    EXPECT_EQ(Requested(), State::kNameEntry);
    Click(State::kPlayerList, ClickId::kNewPlayer);
    EXPECT_FALSE(gRootItem->IsDoubleClickEnabled());
    EXPECT_EQ(Requested(), State::kNameEntry);

    // Delete only with a line selected.
    gRootItem->SetDoubleClickEnabled(true);
    // With -1 the button does nothing: no state is requested and double clicks stay on. Only a
    // selected line makes the question open.
    script->playerListSelection = -1;
    Click(State::kPlayerList, ClickId::kDeletePlayer);
    EXPECT_EQ(Requested(), -1);
    EXPECT_TRUE(gRootItem->IsDoubleClickEnabled());
    script->playerListSelection = 2;
    Click(State::kPlayerList, ClickId::kDeletePlayer);
    EXPECT_EQ(Requested(), State::kDeletePlayerQuestion);
    EXPECT_FALSE(gRootItem->IsDoubleClickEnabled());
}

TEST_F(MenuClicks, DeletingTheCurrentPlayerDeletesItsSaveAndTheLatestUser) {
    // Ann is in the list twice, and one deletion has to remove both entries, since they share the
    // name and with it the saved game.
    SetProfiles({L"Ann", L"Bo", L"Ann"});
    script->playerName = L"Ann";
    SetTextOf(script->playerDialogItem1, L"Ann");
    ASSERT_TRUE(script->SaveLatestUser());
    Write("user/Saved Games/Ann.xml", "<KXN2/>");
    Write("user/Saved Games/Bo.xml", "<KXN2/>");
    script->RefreshPlayerList();
    script->playerListSelection = 1;
    // The deleted name is also the current player's, so playerName, the menu's text and
    // LatestUser.xml go with it.
    Click(State::kDeletePlayerQuestion, ClickId::kDeleteYes);
    EXPECT_EQ(ProfileNames(), std::vector<std::wstring>{L"Bo"});
    EXPECT_FALSE(std::filesystem::exists(SavedGames() / "Ann.xml"));
    EXPECT_TRUE(std::filesystem::exists(SavedGames() / "Bo.xml"));
    EXPECT_FALSE(std::filesystem::exists(SavedGames() / "LatestUser.xml"));
    EXPECT_EQ(script->playerName, L"");
    EXPECT_EQ(TextOf(script->playerDialogItem1), L"");
    EXPECT_EQ(script->playerSlots[0]->GetText(), MenuListLine(1, L"Bo"));
    EXPECT_EQ(Requested(), State::kAfterDeleteQuestion);

    // Another player leaves the current one and the latest user alone.
    SetProfiles({L"Cy", L"Di"});
    script->playerName = L"Cy";
    SetTextOf(script->playerDialogItem1, L"Cy");
    ASSERT_TRUE(script->SaveLatestUser());
    script->RefreshPlayerList();
    script->playerListSelection = 2;
    Click(State::kDeletePlayerQuestion, ClickId::kDeleteYes);
    EXPECT_EQ(ProfileNames(), std::vector<std::wstring>{L"Cy"});
    EXPECT_EQ(script->playerName, L"Cy");
    EXPECT_TRUE(std::filesystem::exists(SavedGames() / "LatestUser.xml"));

    Click(State::kDeletePlayerQuestion, ClickId::kDeleteNo);
    EXPECT_EQ(Requested(), State::kAfterDeleteQuestion);
}

TEST_F(MenuClicks, DeletingScrollsBackWhenTheListEndMovesUp) {
    SetProfiles({L"A", L"B", L"C", L"D", L"E", L"F", L"G"});
    script->playerListTop = 2;
    script->RefreshPlayerList();
    script->playerListSelection = 5;  // G
    Click(State::kDeletePlayerQuestion, ClickId::kDeleteYes);
    EXPECT_EQ(script->playerListTop, 1);
    EXPECT_EQ(script->playerSlots[4]->GetText(), MenuListLine(5, L"F"));
}

TEST_F(MenuClicks, PlantedNamesInTheProfilesDeleteNoFileOutsideSavedGames) {
    // "../x" would name "Saved Games/../x.xml" = the user folder's x.xml;
    // "a/b" a file in a folder "a" of "Saved Games".
    Write("user/x.xml", "<KXN2/>");
    Write("user/Saved Games/a/b.xml", "<KXN2/>");
    Write("user/Saved Games/Profiles.xml",
          "<KXN2><_playerProfiles data=\"2\" /><_playerProfiles0__name data=\"../x\" />"
          "<_playerProfiles1__name data=\"a/b\" /></KXN2>");
    // Names that cannot name a saved game are left out of the list read.
    script->LoadProfiles();
    EXPECT_TRUE(script->profiles.empty());
    // Deleting such a name (a list that came by another way) deletes
    // nothing outside "Saved Games" either.
    SetProfiles({L"../x", L"a/b"});
    for (int round = 0; round < 2; ++round) {
        script->playerListTop = 0;
        script->RefreshPlayerList();
        script->playerListSelection = 1;
        Click(State::kDeletePlayerQuestion, ClickId::kDeleteYes);
    }
    // Both profiles are gone; both files are where they were.
    EXPECT_TRUE(script->profiles.empty());
    EXPECT_TRUE(std::filesystem::exists(dataFolder() / "user" / "x.xml"));
    EXPECT_TRUE(std::filesystem::exists(SavedGames() / "a" / "b.xml"));
}

// The profiles with the current player's name follow the option, here both entries for Ann, while
// Bo keeps the old setting.
TEST_F(MenuClicks, TheOptionBoxesToggleTheOptionAndTheCurrentPlayersProfile) {
    SoundRecorder sounds;
    SetProfiles({L"Ann", L"Bo", L"Ann"});
    for (const auto& profile : script->profiles) {
        profile->fullScreen = true;
        profile->toolTipsOn = true;
    }
    script->playerName = L"Ann";
    SetTextOf(script->playerDialogItem1, L"Ann");
    script->optionFullScreen = true;
    script->toolTipsEnabled = true;
    Click(State::kOptionsFromMenu, ClickId::kFullScreenCheckBox);
    EXPECT_FALSE(script->optionFullScreen);
    EXPECT_FALSE(script->profiles[0]->fullScreen);
    EXPECT_TRUE(script->profiles[1]->fullScreen);
    EXPECT_FALSE(script->profiles[2]->fullScreen);
    std::wstring value;
    // The state of the box is handed on as two alpha strings, one for the checked picture and one
    // for the unchecked: switched off, they are 0 and 255. The fallback ? would reveal a string
    // that was never set.
    manager->GetString(value, L"_OPTIONS_CHECKEDBOX_ALPHA_", L"?");
    EXPECT_EQ(value, L"0");
    manager->GetString(value, L"_OPTIONS_UNCHECKEDBOX_ALPHA_", L"?");
    EXPECT_EQ(value, L"255");
    EXPECT_TRUE(Ran(script->optionsScriptItem, L"xml/scripts/optionsScript.xml:setCheckboxScript"));

    // Without a player on the menu only the option changes.
    SetTextOf(script->playerDialogItem1, L"");
    Click(State::kOptionsFromPause, ClickId::kTipsCheckBox);
    EXPECT_FALSE(script->toolTipsEnabled);
    // playerName is still Ann here, so it is the text on the menu that decides whether a profile
    // follows the option.
    EXPECT_TRUE(script->profiles[0]->toolTipsOn);
    manager->GetString(value, L"_OPTIONS_TOOLTIP_CHECKEDBOX_ALPHA_", L"?");
    EXPECT_EQ(value, L"0");
    manager->GetString(value, L"_OPTIONS_TOOLTIP_UNCHECKEDBOX_ALPHA_", L"?");
    EXPECT_EQ(value, L"255");
    EXPECT_TRUE(Ran(script->optionsScriptItem, L"xml/scripts/optionsScript.xml:setToolTipCheckboxScript"));
    Click(State::kOptionsFromPause, ClickId::kTipsCheckBox);
    manager->GetString(value, L"_OPTIONS_TOOLTIP_CHECKEDBOX_ALPHA_", L"?");
    EXPECT_EQ(value, L"255");
    ASSERT_EQ(sounds.events().size(), 3u);
    for (const auto& event : sounds.events()) EXPECT_EQ(event.name, "Click_1");
}

TEST_F(MenuClicks, HelpPagesStayWithinThePagesThatHaveAScript) {
    // A page exists when the file has a script element with its number, so this file gives pages 1
    // to 3. A click past either end leaves helpPage alone, and going back from page 1 starts no
    // script.
    Write("xml/scripts/helpScript.xml", "<scripts><frame1Script/><frame2Script/><frame3Script/></scripts>");
    script->helpPage = 1;
    Click(State::kHelpFromMenu, ClickId::kHelpPageBack);  // no page 0
    EXPECT_EQ(script->helpPage, 1);
    EXPECT_TRUE(ScriptsOn(script->helpScriptItem).empty());
    Click(State::kHelpFromMenu, ClickId::kHelpPageForward);
    Click(State::kHelpFromPause, ClickId::kHelpPageForward);
    EXPECT_EQ(script->helpPage, 3);
    // The two pages turned to have each added their script, in order; page 1 is missing because
    // helpPage was set by hand.
    EXPECT_EQ(ScriptsOn(script->helpScriptItem),
              (std::vector<std::wstring>{L"xml/scripts/helpScript.xml:frame2Script",
                                         L"xml/scripts/helpScript.xml:frame3Script"}));
    Click(State::kHelpFromPause, ClickId::kHelpPageForward);  // no page 4
    EXPECT_EQ(script->helpPage, 3);
    Click(State::kHelpFromMenu, ClickId::kHelpPageBack);
    EXPECT_EQ(script->helpPage, 2);
}

// The same button id can lead to different states: kOptionsClose goes back to the pause menu or to
// the main menu depending on which options screen is open, and does nothing on the main menu. The
// last four rows expect -1, as their ids have no effect on the screen named with them.
TEST_F(MenuClicks, EachScreenButtonRequestsItsState) {
    struct Case {
        int state, clickId, requested;
        bool disablesMenu;
    } cases[] = {
        {State::kMainMenu, ClickId::kMenuCredits, State::kMenuCreditsWait, false},
        {State::kMainMenu, ClickId::kMenuOptions, State::kOptionsFromMenu, true},
        {State::kMainMenu, ClickId::kMenuHelp, State::kHelpFromMenu, true},
        {State::kMainMenu, ClickId::kMenuExit, State::kExitQuestion, true},
        {State::kMainMenu, ClickId::kMenuHighScores, State::kHighScores, true},
        {State::kPlayerList, ClickId::kPlayerListClose, State::kLeavePlayerList, false},
        {State::kOptionsFromPause, ClickId::kOptionsClose, State::kOptionsClosedToPause, false},
        {State::kOptionsFromMenu, ClickId::kOptionsClose, State::kOptionsClosedToMenu, false},
        {State::kOptionsFromMenu, ClickId::kOptionsCredits, State::kCreditsFromOptions, false},
        {State::kHelpFromMenu, ClickId::kHelpClose, State::kHelpClosedToMenu, false},
        {State::kHelpFromPause, ClickId::kHelpClose, State::kHelpClosedToPause, false},
        {State::kHighScores, ClickId::kHighScoresClose, State::kHighScoresClosed, false},
        {State::kExitQuestion, ClickId::kExitYes, State::kExitConfirmed, false},
        {State::kExitQuestion, ClickId::kExitNo, State::kExitDeclined, false},
        {State::kCredits, ClickId::kCreditsBack, State::kLeaveCredits, false},
        // Ids of other screens, and the credits from the pause menu's options.
        {State::kOptionsFromPause, ClickId::kOptionsCredits, -1, false},
        {State::kMainMenu, ClickId::kOptionsClose, -1, false},
        {State::kCredits, ClickId::kHighScoresClose, -1, false},
        {State::kExitQuestion, ClickId::kCreditsBack, -1, false},
    };
    for (const Case& c : cases) {
        // A handler left from an earlier case would be taken for this one's disabled menu, so the
        // script item starts each case bare.
        script->mainMenuScriptItem.RemoveAllHandlers();
        // The loop runs over a copy, because RemoveChild changes the list of children while it is
        // being walked.
        for (Item* child : std::vector<Item*>(script->mainMenuScriptItem.GetChildren()))
            script->mainMenuScriptItem.RemoveChild(child);
        Click(c.state, c.clickId);
        EXPECT_EQ(Requested(), c.requested) << c.state << " " << c.clickId;
        EXPECT_EQ(Ran(script->mainMenuScriptItem, L"xml/scripts/mainmenuScript.xml:disableButtonsScript"),
                  c.disablesMenu)
            << c.state << " " << c.clickId;
    }
}

}  // namespace
