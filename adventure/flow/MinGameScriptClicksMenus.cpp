// The clicks of the menu screens: the main menu (State::kMainMenu), the player
// list (State::kPlayerList), the name entry (State::kNameEntry), the delete
// question (State::kDeletePlayerQuestion), the two option screens
// (State::kOptionsFromPause from the pause menu, State::kOptionsFromMenu from
// the main menu), the two help screens (State::kHelpFromMenu,
// State::kHelpFromPause), the high scores (State::kHighScores), the exit
// question (State::kExitQuestion) and the credits (State::kCredits).  The
// player list's, name entry's and delete question's own work is in
// MinGameScriptMenuPlayers.cpp.
#include <cwchar>
#include <string>

#include "adventure/app/MinGame.h"
#include "adventure/content/GameSound.h"
#include "adventure/content/MyButton.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/Fader.h"
#include "scene/ProgressBar.h"
#include "scene/ResourceManager.h"
#include "scene/RootItem.h"
#include "scene/XmlData.h"

namespace {

constexpr const wchar_t* kMenusDisableButtons = L"xml/scripts/mainmenuScript.xml:disableButtonsScript";
constexpr const wchar_t* kMenusFadeOutButtons = L"xml/scripts/mainmenuScript.xml:fadeOutButtonsScript";
constexpr const wchar_t* kMenusBootChangePlayer = L"xml/scripts/changePlayerScript.xml:bootChangePlayerScript";
constexpr const wchar_t* kMenusBootChangePlayerName =
    L"xml/scripts/changePlayerNameScript.xml:bootChangePlayerNameScript";
constexpr const wchar_t* kMenusSetCheckbox = L"xml/scripts/optionsScript.xml:setCheckboxScript";
constexpr const wchar_t* kMenusSetToolTipCheckbox = L"xml/scripts/optionsScript.xml:setToolTipCheckboxScript";
// The page number replaces %d, so page 2 gives the element frame2Script. The test for a page's
// existence and the turn to it both build their address from this format, so the element tested is
// the one that is run.
constexpr const wchar_t* kMenusHelpPageFormat = L"xml/scripts/helpScript.xml:frame%dScript";

// The screens that lie over the main menu run above it.
constexpr int kMenusOverlayPriority = 15000;
// Play: the game starts after the buttons' fade; the loading screen fades in.
constexpr int kMenusPlayDelayMs = 800;
// The name's fade of 250 ms and the loading items' fade of 300 ms both fit inside the 800 ms delay
// of Play. Keep them shorter than that delay, or the state change is due while they still run.
constexpr int kMenusNameFadeMs = 250;
constexpr int kMenusLoadingFadeMs = 300;
// The first page of the help.
constexpr int kMenusFirstHelpPage = 1;

// The new fader joins whatever modifiers the item already has; nothing is removed first, unlike in
// MapBoardFadeTo. A null item is skipped.
void MenusFadeTo(Item* item, int duration, int alpha) {
    if (item) item->AddModifier(new Fader(duration, L"", alpha, 1, 1), static_cast<TimeShift*>(nullptr));
}

// Null comes back both for an empty pointer and for an item that is not a TextBlock, so callers
// test the result before they use it.
TextBlock* MenusText(const std::unique_ptr<Item>& item) { return dynamic_cast<TextBlock*>(item.get()); }

// The text is set before the item is shown, so the old text never appears. An item that is not a
// TextBlock is still made visible, just without new text.
void MenusShowText(const std::unique_ptr<Item>& item, const std::wstring& text) {
    if (TextBlock* block = MenusText(item)) block->SetText(text);
    if (item) item->SetVisible(true);
}

// A loading-screen item at alpha 0 that fades in, slowing down at the end.
void MenusFadeInLoadingItem(Actor* actor) {
    if (!actor) return;
    // Alpha is forced to 0 first, so the fade starts from nothing whatever alpha an earlier use
    // left on the item.
    actor->SetAlpha(0);
    actor->AddModifier(new Fader(kMenusLoadingFadeMs, L"", 255, 1, 1), std::wstring(L"decelerate"));
}

// Adds the script item to the scene node above the menu and runs its boot
// script; once more when the item did not end up under the node.
void MenusBootOverlay(Item* node, Item& scriptItem, const wchar_t* script) {
    if (!node) return;
    // Two tries at most. Each one adds, sets the priority and runs the script again in full; after
    // the second the function returns whether or not the item is under the node.
    for (int attempt = 0; attempt < 2; ++attempt) {
        node->AddChild(&scriptItem);
        scriptItem.SetPriority(kMenusOverlayPriority);
        scriptItem.RunScript(script, L"");
        if (node->IsAncestorOf(&scriptItem)) break;
    }
}

// Whether the help has a page script of this number.
bool MenusHelpPageExists(int page) {
    // Turning back from page 1 asks for page 0 and ends here, before anything is loaded.
    if (page < kMenusFirstHelpPage) return false;
    wchar_t address[96];
    // The size is counted in wide characters, not bytes, hence the division. The format has 38
    // fixed characters; with ten digits at most and the terminator that makes 49, well within 96.
    std::swprintf(address, sizeof address / sizeof address[0], kMenusHelpPageFormat, page);
    // A document without the element still loads (at its root): only the
    // element itself counts.
    XmlData probe;
    return probe.LoadPath(address);
}

}  // namespace

// Makes a state current without going through SetState, so the caller must have its screen
// standing already: ResumeFromPause returns to one that is still built, and
// PlayCurrentOrFirstPlayer builds the name entry by hand. Current and next are set alike and the
// pending flag is cleared, so a next state noted earlier is overwritten.
void MinGameScript::MakeStateCurrent(int state) {
    currentState_ = state;
    nextState_ = state;
    changePending_ = false;
}

// HandleClick comes here for the states that kClickBlockOrder maps to kMenus; a state added there
// needs a case here, or its clicks end in the default and do nothing. The state is passed by
// value, so the tests below go by the state at the time of the click even after a SetState.
void MinGameScript::ClickMenuBlock(int state, int clickId) {
    switch (state) {
        case State::kMainMenu:
            // The new game's question keeps the menu's clicks to itself.
            if (newGameQuestionOpen) {
                // The answers use the same click ids as the delete question; the state and
                // newGameQuestionOpen tell the two apart. Other clicks are dropped by the break
                // that follows.
                if (clickId == ClickId::kDeleteYes || clickId == ClickId::kDeleteNo)
                    AnswerNewGame(clickId == ClickId::kDeleteYes);
                break;
            }
            switch (clickId) {
                case ClickId::kHostLink:
                    hostUrlButton.OnClick(1);
                    break;
                case ClickId::kPlay:
                    PlayCurrentOrFirstPlayer();
                    break;
                case ClickId::kMenuCredits:
                    SetState(State::kMenuCreditsWait, 0);
                    break;
                case ClickId::kMenuOptions:
                case ClickId::kMenuHelp:
                case ClickId::kMenuExit:
                case ClickId::kMenuHighScores:
                    mainMenuScriptItem.RunScript(kMenusDisableButtons, L"");
                    // High scores is the fallback of this chain, which is right only because just
                    // four ids reach it. A fifth id added to the group needs its own branch.
                    SetState(clickId == ClickId::kMenuOptions ? State::kOptionsFromMenu
                             : clickId == ClickId::kMenuHelp  ? State::kHelpFromMenu
                             : clickId == ClickId::kMenuExit  ? State::kExitQuestion
                                                              : State::kHighScores,
                             0);
                    break;
                case ClickId::kMenuPlayers:
                    OpenPlayerList();
                    break;
                default:
                    break;
            }
            break;
        case State::kPlayerList:
            switch (clickId) {
                case ClickId::kPlayerListClose:
                    HidePlayerListParts();
                    SetState(State::kLeavePlayerList, 0);
                    break;
                case ClickId::kNewPlayer:
                case ClickId::kNewPlayerToo:
                    HidePlayerListParts();
                    // The entry starts from the text "|" with playerDialogItem3 hidden.
                    // PlayCurrentOrFirstPlayer makes the same start by hand, so change both
                    // together.
                    MenusShowText(playerDialogItem2, L"|");
                    if (playerDialogItem3) playerDialogItem3->SetVisible(false);
                    if (clickId == ClickId::kNewPlayer) {
                        if (gRootItem) gRootItem->SetDoubleClickEnabled(false);
                    } else {
                        playerListSelection = 1;
                    }
                    SetState(State::kNameEntry, 0);
                    break;
                case ClickId::kDeletePlayer:
                    // The selection is -1 when no row is chosen, as cancelling the name entry
                    // leaves it; the question is then not opened.
                    if (playerListSelection > -1) {
                        if (gRootItem) gRootItem->SetDoubleClickEnabled(false);
                        SetState(State::kDeletePlayerQuestion, 0);
                    }
                    break;
                case ClickId::kPlayerListDown:
                    // Scrolls only while more profiles remain from the top than the rows can hold.
                    // With two profiles more than rows, the top goes from 0 to 1 to 2 and stays
                    // there. The cast to int keeps the subtraction signed; unsigned, a top beyond
                    // the size would wrap to a huge number and scroll on.
                    if (int(profiles.size()) - playerListTop > kPlayerRowCount) ++playerListTop;
                    RefreshPlayerList();
                    break;
                case ClickId::kPlayerListUp:
                    if (playerListTop > 0) --playerListTop;
                    RefreshPlayerList();
                    break;
                case ClickId::kPlayerLine1:
                case ClickId::kPlayerLine2:
                case ClickId::kPlayerLine3:
                case ClickId::kPlayerLine4:
                case ClickId::kPlayerLine5:
                    // The line ids must be consecutive: the first gives 1, the fifth 5. The result
                    // is the row on the screen counted from 1, not an index into profiles, since
                    // playerListTop is not added.
                    playerListSelection = clickId - ClickId::kPlayerLine1 + 1;
                    PlaceListHighlight(playerListSelection);
                    if (playerListHighlight) playerListHighlight->SetVisible(true);
                    break;
                case ClickId::kTakePlayer:
                    HidePlayerListParts();
                    // The range test guards the index into playerSlots, which counts from 0. With
                    // no row chosen playerName keeps its value, and the steps below still strip
                    // and show it.
                    if (playerListSelection >= 1 && playerListSelection <= kPlayerRowCount) {
                        TextBlock* line = playerSlots[size_t(playerListSelection - 1)].get();
                        if (line) playerName = line->GetText();
                    }
                    // The name is read from the displayed line, so its markup has to go before it
                    // serves as the player's name; ToggleOptionBox, for one, compares playerName
                    // with the names in the profiles.
                    playerName = StripNameMarkup(playerName);
                    MenusShowText(playerDialogItem1, playerName);
                    SetState(State::kLeavePlayerList, 0);
                    break;
                default:
                    break;
            }
            break;
        case State::kNameEntry:
            if (clickId == ClickId::kNameCancel) {
                // Lowers the flag that PlayCurrentOrFirstPlayer raises, so that it does not
                // outlast a cancelled entry.
                nameEntryMakesCurrent = false;
                if (playerDialogItem2) playerDialogItem2->SetVisible(false);
                if (playerDialogItem3) playerDialogItem3->SetVisible(false);
                playerListSelection = -1;
                if (playerListHighlight) {
                    playerListHighlight->SetVisible(false);
                    playerListHighlight->SetEnabled(false);
                }
                // Cancelling leaves through the same kNameAccepted state, but AcceptNameEntry is
                // not called, so no name is taken here.
                SetState(State::kNameAccepted, 0);
            } else if (clickId == ClickId::kNameAccept) {
                AcceptNameEntry();
            }
            break;
        case State::kDeletePlayerQuestion:
            if (clickId == ClickId::kDeleteYes) {
                // The deletion is done before the change of state is asked for. Both answers then
                // leave through the same state.
                DeleteSelectedPlayer();
                SetState(State::kAfterDeleteQuestion, 0);
            } else if (clickId == ClickId::kDeleteNo) {
                SetState(State::kAfterDeleteQuestion, 0);
            }
            break;
        // Both option screens share these clicks, and the state decides where closing leads. The
        // credits open only from the main menu's options; from the pause menu's the click does
        // nothing.
        case State::kOptionsFromPause:
        case State::kOptionsFromMenu:
            if (clickId == ClickId::kOptionsClose)
                SetState(state == State::kOptionsFromPause ? State::kOptionsClosedToPause : State::kOptionsClosedToMenu,
                         0);
            else if (clickId == ClickId::kOptionsCredits && state == State::kOptionsFromMenu)
                SetState(State::kCreditsFromOptions, 0);
            else if (clickId == ClickId::kFullScreenCheckBox || clickId == ClickId::kTipsCheckBox)
                ToggleOptionBox(clickId);
            break;
        case State::kHelpFromMenu:
        case State::kHelpFromPause:
            if (clickId == ClickId::kHelpClose)
                SetState(state == State::kHelpFromMenu ? State::kHelpClosedToMenu : State::kHelpClosedToPause, 0);
            else if (clickId == ClickId::kHelpPageBack)
                TurnHelpPage(-1);
            else if (clickId == ClickId::kHelpPageForward)
                TurnHelpPage(+1);
            break;
        case State::kHighScores:
            if (clickId == ClickId::kHighScoresClose) SetState(State::kHighScoresClosed, 0);
            break;
        case State::kExitQuestion:
            if (clickId == ClickId::kExitYes) SetState(State::kExitConfirmed, 0);
            if (clickId == ClickId::kExitNo) SetState(State::kExitDeclined, 0);
            break;
        case State::kCredits:
            if (clickId == ClickId::kCreditsBack) SetState(State::kLeaveCredits, 0);
            break;
        default:
            break;
    }
}

// Play has three outcomes, tested in this order: a player whose game is finished is asked about a
// new one, a name in the menu starts the game, and no name leads to the name entry.
void MinGameScript::PlayCurrentOrFirstPlayer() {
    TextBlock* menuName = MenusText(playerDialogItem1);
    // This test must stand before the next one, which holds for a finished player too and would
    // start the game without asking.
    if (menuName && !menuName->GetText().empty() && !finishedGamePlayer.empty() &&
        menuName->GetText() == finishedGamePlayer) {
        AskForNewGame();
        return;
    }
    if (menuName && !menuName->GetText().empty()) {
        mainMenuScriptItem.RunScript(kMenusDisableButtons, L"");
        // From here on the player is the one the menu shows, whatever playerName held before.
        playerName = menuName->GetText();
        SetState(State::kPlayChosen, kMenusPlayDelayMs);
        mainMenuScriptItem.RunScript(kMenusFadeOutButtons, L"");
        MenusFadeTo(menuName, kMenusNameFadeMs, 0);
        // Without a game object only the loading items are left out; the start itself is already
        // under way.
        if (game) {
            MenusFadeInLoadingItem(game->GetLoadingBar());
            MenusFadeInLoadingItem(game->GetLoadingCoin());
            MenusFadeInLoadingItem(game->GetLoadingBack());
            MenusFadeInLoadingItem(game->GetLoadingFrame());
        }
        return;
    }
    // No player yet: the name entry is built here and made current without
    // its state's entry.
    MenusBootOverlay(sceneNode.get(), changePlayerScriptItem, kMenusBootChangePlayer);
    HidePlayerListParts();
    MenusShowText(playerDialogItem2, L"|");
    if (playerDialogItem3) playerDialogItem3->SetVisible(false);
    SendGameSound("Pop-up_dialog");
    // Without a scene node the boot above did nothing, so there may be no parent to leave.
    if (Item* parent = changePlayerScriptItem.GetParent()) parent->RemoveChild(&changePlayerScriptItem);
    changePlayerScriptItem.Remove(true);
    if (sceneNode) {
        sceneNode->AddChild(&changePlayerNameScriptItem);
        changePlayerNameScriptItem.SetPriority(kMenusOverlayPriority);
        changePlayerNameScriptItem.RunScript(kMenusBootChangePlayerName, L"");
    }
    // Comes last, once the screen is built, because the state's own entry does not run on this
    // path.
    MakeStateCurrent(State::kNameEntry);
    nameEntryMakesCurrent = true;
}

// Serves both check boxes: fullScreenBox picks the option, the profile field, the strings and the
// script. The option is flipped, copied to the player's profile, written to the resource strings,
// and then the script runs.
void MinGameScript::ToggleOptionBox(int clickId) {
    SendGameSound("Click_1");
    const bool fullScreenBox = clickId == ClickId::kFullScreenCheckBox;
    // A reference, so the flip below changes the member itself.
    bool& option = fullScreenBox ? optionFullScreen : toolTipsEnabled;
    // On a screen too small for the window the game stays full screen: the
    // box stays ticked and the options say why.
    if (fullScreenBox && option) {
        ts::ApplicationWin32* app = ts::ApplicationWin32::GetInstance();
        // Only unticking can be refused, and only with a window that is full screen now and would
        // not fit. The return comes before the flip, so option, profile and strings all stay as
        // they were.
        if (app && app->GetWindowHandle() && app->IsFullScreen() && !app->WindowFitsScreen()) {
            ShowFullScreenRefusal(true);
            return;
        }
    }
    option = !option;
    TextBlock* menuName = MenusText(playerDialogItem1);
    // The profile is written only while the menu shows a name, but it is found by playerName, not
    // by the text shown.
    if (menuName && !menuName->GetText().empty()) {
        for (const auto& profile : profiles) {
            if (!profile || profile->name != playerName) continue;
            (fullScreenBox ? profile->fullScreen : profile->toolTipsOn) = option;
        }
    }
    // The two alphas are opposites: a ticked option gives 255 to the checked picture and 0 to the
    // unchecked one. They are set before the script runs, so it starts with the new values.
    if (gResourceManager) {
        gResourceManager->SetString(fullScreenBox ? L"_OPTIONS_CHECKEDBOX_ALPHA_" : L"_OPTIONS_TOOLTIP_CHECKEDBOX_ALPHA_",
                                    option ? L"255" : L"0");
        gResourceManager->SetString(
            fullScreenBox ? L"_OPTIONS_UNCHECKEDBOX_ALPHA_" : L"_OPTIONS_TOOLTIP_UNCHECKEDBOX_ALPHA_",
            option ? L"0" : L"255");
    }
    optionsScriptItem.RunScript(fullScreenBox ? kMenusSetCheckbox : kMenusSetToolTipCheckbox, L"");
}

void MinGameScript::TurnHelpPage(int step) {
    // A page without a script would show nothing and leave no way back.
    const int page = helpPage + step;
    // helpPage changes only after this test. If page 3 has no script, a step forward from page 2
    // leaves page 2 standing.
    if (!MenusHelpPageExists(page)) return;
    helpPage = page;
    wchar_t address[96];
    std::swprintf(address, sizeof address / sizeof address[0], kMenusHelpPageFormat, helpPage);
    helpScriptItem.RunScript(address, L"");
}
