// Entering the opening, the main menu and the player screens, and the four
// ways back to the main menu from a game in progress.
#include <string>

#include "adventure/app/HtmlActor.h"
#include "adventure/app/LoadingFaders.h"
#include "adventure/app/MinGame.h"
#include "adventure/content/GameSound.h"
#include "adventure/content/MyButton.h"
#include "adventure/content/MyFlashPlayer.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/Curves.h"
#include "scene/Fader.h"
#include "scene/ResourceManager.h"
#include "scene/RootItem.h"
#include "shell/ApplicationWin32.h"
#include "shell/Thread.h"

namespace {

// Screen priorities under the scene node.
constexpr int kOpeningScreenPriority = 10000;
// The player list and the name box share this priority. They take turns: kNameEntry removes the
// list before showing the box, and kNameAccepted removes the box before the list comes back.
constexpr int kPlayerScreenPriority = 15000;
// The opening logo's fade-in before the start-up loading runs.
constexpr int kLoadingLogoFadeMs = 600;
// The player name's fade-in on the main menu.
constexpr int kMenuNameFadeMs = 250;
// The player list's fade-in after a new name.
constexpr int kPlayerListFadeMs = 700;
// The highlight bar sits this far from its line's position.
constexpr int kHighlightOffsetX = 253;
// With the selected line at (100, 200) the bar is put at (353, 198).
constexpr int kHighlightOffsetY = -2;
// How far down the list the selection may stay before the list scrolls:
// after a new name, and after a deletion (so the selected name stays in the
// first three lines).
constexpr int kNewNameScrollLine = 5;
constexpr int kDeletionScrollLine = 3;

// The part before the colon is the XML file and the part after it the script inside that file;
// RunScript takes both as one string.
const wchar_t* const kStartOpeningScript = L"xml/scripts/openingScript.xml:startOpeningScript";
const wchar_t* const kFadeInButtonsScript = L"xml/scripts/mainmenuScript.xml:fadeInButtonsScript";
const wchar_t* const kHideAllMainControlsScript = L"xml/scripts/guiScript.xml:hideAllMainControlsNowScript";
const wchar_t* const kBootChangePlayerScript = L"xml/scripts/changePlayerScript.xml:bootChangePlayerScript";
const wchar_t* const kDisableDeleteScript = L"xml/scripts/changePlayerScript.xml:disableDeleteButton";
const wchar_t* const kEnableDeleteScript = L"xml/scripts/changePlayerScript.xml:enableDeleteButton";
const wchar_t* const kBootPlayerNameScript = L"xml/scripts/changePlayerNameScript.xml:bootChangePlayerNameScript";
// The main menu's own script file, loaded once it shows (the file on disk is
// "mainmenuScript.xml": the file lookup matches the name case-insensitively).
const wchar_t* const kMainMenuScriptFile = L"xml/scripts/mainMenuScript.xml";

// Fades an item up to full alpha over the given milliseconds. An actor is first set to alpha 0, so
// that it does not show at its old alpha before the fade begins; other items get the fader alone.
// Visibility is left to the caller, so a hidden item stays hidden until someone shows it.
void MenuFadeIn(Item* item, int duration) {
    if (!item) return;
    if (item->IsActor()) static_cast<Actor*>(item)->SetAlpha(0);
    item->AddModifier(new Fader(duration, L"", 255, 1, 1), static_cast<TimeShift*>(nullptr));
}

// Visibility and input are switched together, so a hidden control cannot stay enabled. Null is
// accepted because callers pass the result of get() on pointers that may be empty.
void MenuShowEnable(Item* item, bool on) {
    if (!item) return;
    item->SetVisible(on);
    item->SetEnabled(on);
}

// Takes an item out of the scene node (nothing when it is elsewhere).
void MenuDetachFromNode(Item* node, Item* item) {
    // The parent test matters because closing code may run when the item was already taken out or
    // hangs under another parent.
    if (node && item && item->GetParent() == node) node->RemoveChild(item);
}

// Leaves the music running; a state that wants silence must send "Stop Music" as well, as
// kAfterClosingMovie does.
void SendStopAmbience() {
    SendGameSound("Stop Environments");
    SendGameSound("Stop Sfx");
}

}  // namespace

// The screen is put in the scene and given its priority before its boot script runs, so the script
// works on an item that is already in place. The scene node receives a plain pointer: the screen
// must outlive its stay there or be taken out with RemoveScreen. Without a scene node the script
// still runs.
void MinGameScript::ShowScreen(Item& screen, int priority, const wchar_t* bootScript) {
    if (sceneNode) sceneNode->AddChild(&screen);
    screen.SetPriority(priority);
    screen.RunScript(bootScript, L"");
}

// Undoes ShowScreen. The screen is detached from whatever parent it has, which need not be the
// scene node, and a screen without a parent is accepted. The item itself is not destroyed here, so
// the same member can be shown again later.
void MinGameScript::RemoveScreen(Item& screen) {
    if (Item* parent = screen.GetParent()) parent->RemoveChild(&screen);
    screen.Remove(true);
}

// Builds the menu's screen but does not enter the menu: callers follow it with SetState to
// State::kMainMenu, whose entry runs the button fade-in on the screen booted here.
void MinGameScript::BootMainMenu() {
    ShowScreen(mainMenuScriptItem, kMainMenuScreenPriority, kBootMainMenuScript);
    PlaceMenuLinkButtons();
}

// Copies the settings of the profile named playerName into the running game. Without such a
// profile the current settings stay as they are. Volumes are stored as percentages and used as
// fractions, so 75 becomes 0.75.
void MinGameScript::ApplyPlayerProfile() {
    const PlayerProfile* match = nullptr;
    for (const std::unique_ptr<PlayerProfile>& profile : profiles) {
        // The search runs on after a hit, so with two equal names the later profile wins.
        // PlacePlayerList searches the same way and picks the same one.
        if (profile && profile->name == playerName) match = profile.get();
    }
    if (!match) return;
    musicVolume = match->musicVolume / 100.0;
    environmentsVolume = match->environmentVolume / 100.0;
    sfxVolume = match->sfxVolume / 100.0;
    toolTipsEnabled = match->toolTipsOn;
    ts::ApplicationWin32* app = ts::ApplicationWin32::GetExisting();
    // The display mode can be switched only once a window exists; before that the wish is kept in
    // latestUserFullScreen.
    if (app && app->GetWindowHandle()) app->SetFullScreen(match->fullScreen);
    else latestUserFullScreen = match->fullScreen;
}

// Works out which part of the list is in view. playerListTop counts the profiles scrolled off
// above, and playerListSelection is the 1-based line within the view, so their sum is the
// profile's 1-based place in the list. If playerName matches no profile, the view goes back to the
// top and the selection keeps its old line.
void MinGameScript::PlacePlayerList(bool afterDeletion) {
    const int count = int(profiles.size());
    bool found = false;
    if (!playerName.empty() && count > 0) {
        for (int i = 0; i < count; ++i) {
            if (profiles[size_t(i)] && profiles[size_t(i)]->name == playerName) {
                // At this point the selection is the place in the whole list; the scrolling below
                // turns it into a line of the view.
                playerListSelection = i + 1;
                found = true;
            }
        }
    }
    playerListTop = 0;
    if (found) {
        const int lowestLine = afterDeletion ? kDeletionScrollLine : kNewNameScrollLine;
        while (playerListTop < count - kPlayerRowCount && playerListSelection > lowestLine) {
            ++playerListTop;
            --playerListSelection;
        }
    }
    if (afterDeletion && playerListSelection > count) --playerListSelection;
}

// Moves the bar to the selected line, or hides it when the selection lies outside the visible
// rows. It does not show a hidden bar again, so a caller that wants it back must show it first,
// and must do so before this call.
void MinGameScript::PlacePlayerListHighlight() {
    Actor* highlight = playerListHighlight.get();
    if (!highlight) return;
    if (playerListSelection >= 1 && playerListSelection <= kPlayerRowCount) {
        if (TextBlock* line = playerSlots[size_t(playerListSelection - 1)].get()) {
            const ts::Point at = line->GetPosition();
            highlight->SetPosition(ts::Point(at.x + kHighlightOffsetX, at.y + kHighlightOffsetY));
        }
    } else {
        highlight->SetVisible(false);
        highlight->SetEnabled(false);
    }
}

// One list serves both showing and hiding the question, so the two cannot drift apart. Entries may
// be null; MenuShowEnable skips those.
std::array<Item*, 4> MinGameScript::DeleteDialogItems() const {
    return {deletePlayersItem.get(), exitYesButton2.get(), exitNoButton2.get(), exitDialogBack.get()};
}

// Alpha is set as well as visibility because State::kOpening starts the logo at alpha 0 for its
// fade-in.
void MinGameScript::ShowLoadingLogo() {
    if (!loadingLogo) return;
    loadingLogo->SetAlpha(255);
    loadingLogo->SetVisible(true);
}

// Does the entry work of one state. Most cases end by scheduling the next state with a delay in
// milliseconds. The opening, the main menu, the player list, the name entry, the delete question
// and the level load schedule nothing here and stay until something else changes the state. States
// not listed are ignored.
void MinGameScript::EnterMenuState(int state) {
    switch (state) {
    case State::kOpening:
        ShowScreen(openingScriptItem, kOpeningScreenPriority, kStartOpeningScript);
        // An existing loading thread means the load was already started, so neither the logo's
        // fade nor a second thread is begun.
        if (mainLoadingThread) break;
        if (loadingLogo) {
            loadingLogo->SetAlpha(0);
            loadingLogo->AddModifier(new LoaderFader(kLoadingLogoFadeMs, 255, this), new Decelerate());
        }
        StartMainLoadingThread();
        break;
    case State::kWaitForLoading:
        // Polls without blocking: this state and kWaitForLoadingAgain hand over to each other,
        // giving one look every 250 ms. A missing thread counts as finished.
        if (mainLoadingThread && mainLoadingThread->IsRunning()) SetState(State::kWaitForLoadingAgain, 250);
        else SetState(State::kLoadingWaitDone, 0);
        break;
    case State::kWaitForLoadingAgain:
        SetState(State::kWaitForLoading, 0);
        break;
    case State::kMainMenu:
        mainMenuScriptItem.RunScript(kFadeInButtonsScript, L"");
        if (Item* name = playerDialogItem1.get()) {
            name->SetVisible(true);
            MenuFadeIn(name, kMenuNameFadeMs);
        }
        HideMapSlots();
        // The list's arrows are items apart from its screen, so they are switched off here, where
        // leaving the player list also ends up.
        MenuShowEnable(playerListArrowUp.get(), false);
        MenuShowEnable(playerListArrowDown.get(), false);
        SendGameSound("Title_Music");
        if (gResourceManager) gResourceManager->GetXml(kMainMenuScriptFile);
        break;
    case State::kAfterClosingMovie:
        if (sceneNode) sceneNode->RunScript(kHideAllMainControlsScript, L"");
        // The cover's fade takes as long as the wait before kMainMenuBoot, so the menu is built
        // when the fade has run its time.
        if (blackOverlay) blackOverlay->AddModifier(new Fader(600, L"", 0, 1, 1), static_cast<TimeShift*>(nullptr));
        SendGameSound("Stop Music");
        SendStopAmbience();
        if (closingMovie) {
            // Detached before the reset: the scene node was given a plain pointer and would
            // otherwise be left with one to a destroyed movie.
            MenuDetachFromNode(sceneNode.get(), closingMovie.get());
            closingMovie.reset();
        }
        HideFinalScore();
        SetState(State::kMainMenuBoot, 600);
        break;
    case State::kMainMenuBoot:
        HideGuiButtons();
        BootMainMenu();
        SetState(State::kMainMenu, 200);
        break;
    case State::kPlayChosen:
        SetState(State::kLoadLevel, 200);
        break;
    case State::kPlayerList:
        // Double clicks are on while the list is open; kLeavePlayerList turns them off again, so
        // any other way out has to do the same.
        if (gRootItem) gRootItem->SetDoubleClickEnabled(true);
        // This state is entered again after a deletion, when the screen may still be up. Booting
        // it a second time is avoided, while the delete button below is brought up to date on each
        // entry.
        if (!sceneNode || changePlayerScriptItem.GetParent() != sceneNode.get())
            ShowScreen(changePlayerScriptItem, kPlayerScreenPriority, kBootChangePlayerScript);
        changePlayerScriptItem.RunScript(profiles.empty() ? kDisableDeleteScript : kEnableDeleteScript, L"");
        break;
    case State::kLeavePlayerList:
        if (gRootItem) gRootItem->SetDoubleClickEnabled(false);
        mainMenuScriptItem.RunScript(kEnableButtonsScript, L"");
        // The chosen profile takes effect only on leaving the list, not while the player moves
        // through it.
        ApplyPlayerProfile();
        SaveLatestUser();
        RemoveScreen(changePlayerScriptItem);
        SetState(State::kMainMenu, 100);
        break;
    case State::kNameEntry:
        RemoveScreen(changePlayerScriptItem);
        ShowScreen(changePlayerNameScriptItem, kPlayerScreenPriority, kBootPlayerNameScript);
        break;
    case State::kFirstNameAccepted:
        // The name box stays until the loading screen takes over, so the
        // main menu does not flash up between them.
        nameEntryMakesCurrent = false;
        SetState(State::kLoadLevel, 100);
        break;
    case State::kNameAccepted: {
        RemoveScreen(changePlayerNameScriptItem);
        // The bar may have been hidden by an earlier selection outside the rows, and
        // PlacePlayerListHighlight would not bring it back.
        MenuShowEnable(playerListHighlight.get(), true);
        PlacePlayerList(false);
        std::array<Item*, kPlayerRowCount + 1> fading = {playerListHighlight.get()};
        for (int row = 0; row < kPlayerRowCount; ++row) fading[size_t(row + 1)] = playerSlots[size_t(row)].get();
        for (Item* item : fading) {
            if (!item) continue;
            // Drops a fade still running from before, so that two faders do not work on the same
            // item.
            item->StopModifiers();
            MenuFadeIn(item, kPlayerListFadeMs);
        }
        // Shown only after MenuFadeIn has set the actors' alpha to 0, so they do not flash at full
        // strength.
        for (Item* item : fading) MenuShowEnable(item, true);
        // Has to follow the loop above, which shows the bar unconditionally: a selection outside
        // the rows must hide it again.
        PlacePlayerListHighlight();
        RefreshPlayerList();
        SetState(State::kPlayerList, 100);
        break;
    }
    case State::kDeletePlayerQuestion: {
        std::wstring name;
        // The name is read from the visible line, not from the profiles, and its markup is
        // stripped. With no valid line it stays empty, and the question is shown without a name.
        if (playerListSelection >= 1 && playerListSelection <= kPlayerRowCount) {
            if (TextBlock* line = playerSlots[size_t(playerListSelection - 1)].get())
                name = StripNameMarkup(line->GetText());
        }
        if (exitDialogBack) exitDialogBack->SetText(guiString3Pre + name + guiString3Post);
        for (Item* item : DeleteDialogItems()) MenuShowEnable(item, true);
        break;
    }
    case State::kAfterDeleteQuestion:
        for (Item* item : DeleteDialogItems()) MenuShowEnable(item, false);
        // Placed first, since the highlight depends on the new selection and the rows are
        // refreshed for the new top.
        PlacePlayerList(true);
        PlacePlayerListHighlight();
        RefreshPlayerList();
        SaveProfiles();
        SetState(State::kPlayerList, 50);
        break;
    case State::kMainMenuFromMap:
        SendStopAmbience();
        RemoveScreen(mapScriptItem);
        BootMainMenu();
        HideGuiButtons();
        SetState(State::kMainMenu, 600);
        break;
    case State::kMainMenuFromJournal:
        EnterMenuFromJournalOrInventory();
        SetState(State::kMainMenu, 600);
        break;
    case State::kQuitBoardToMenu:
        // Saved first, while the board has not yet been taken down by LeaveBoardForMenu.
        SaveGame();
        SendStopAmbience();
        LeaveBoardForMenu();
        SetState(State::kMainMenu, 600);
        break;
    case State::kQuitSceneToMenu:
        LeaveSearchSceneForMenu();
        ClearSearchList();
        BootMainMenu();
        HideGuiButtons();
        SetState(State::kMainMenu, 600);
        break;
    case State::kQuitScrollingToMenu:
        LeaveScrollingScreenForMenu();
        BootMainMenu();
        SetState(State::kMainMenu, 600);
        break;
    case State::kLoadLevel:
        ShowLoadingLogo();
        // A first name's box, kept until now, goes with its typed name.
        if (changePlayerNameScriptItem.GetParent()) {
            RemoveScreen(changePlayerNameScriptItem);
            if (playerDialogItem2) playerDialogItem2->SetVisible(false);
        }
        // Joins and frees the finished thread of the last load before the
        // new one replaces it.
        StartLevelLoadingThread();
        break;
    default:
        break;
    }
}
