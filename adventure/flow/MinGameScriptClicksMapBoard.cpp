// The clicks of the world map (State::kMap), the journal (State::kJournal),
// the jewel board in play (State::kBoardPlay) with its leave dialog, and the
// pause menu (State::kPauseMenu) that every in-game screen opens with its menu
// button and that returns to that screen or leaves for the main menu.
#include <cstdio>
#include <cwchar>
#include <string>

#include "adventure/app/KX3WrapperItem.h"
#include "adventure/content/GameSound.h"
#include "adventure/content/MyButton.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/Fader.h"
#include "scene/TypeIds.h"
#include "shell/TextUtils.h"

namespace {

// The leave dialog fades in fast and out slowly (the back in 200 ms and out
// in 500 ms, the text and buttons the other way round).
constexpr int kMapBoardDialogBackInMs = 200;
constexpr int kMapBoardDialogPartsInMs = 500;
constexpr int kMapBoardDialogBackOutMs = 500;
constexpr int kMapBoardDialogPartsOutMs = 200;
// The board's outcome after the player left it.
constexpr int kMapBoardLeaveDelayMs = 1000;
// The promotion pop-up's parts fade out.
constexpr int kMapBoardPromoBackOutMs = 500;
constexpr int kMapBoardPromoPartOutMs = 200;
// The flip digits: the tens digits have 55 cels, the ones digits 50; digit
// d shows cel 50 - 5d, a ones digit 0 cel 0.
constexpr int kMapBoardDigitTopCel = 50;
constexpr int kMapBoardDigitCelStep = 5;

// A new fade replaces the one still running: two would fight over the
// alpha, and the longer one would win.
void MapBoardFadeTo(Item* item, int duration, int alpha) {
    if (!item) return;
    item->RemoveModifiersOfType(kTypeFader);
    item->AddModifier(new Fader(duration, L"", alpha, 1, 1), static_cast<TimeShift*>(nullptr));
}

void MapBoardSetCel(Actor* digit, int cel) {
    if (digit) digit->SetCel(cel);
}

// A page-turn click is dispatched after the frame's update that may have
// begun the journal's own turn: it turns only while its button still takes
// clicks (the buttons are away from the start of a turn until it ends).
bool JournalTurnButtonTakes(const MyButton* button) { return !button || button->IsEnabled(); }

// A location's music or environment event by its name; a location without
// one sends nothing.
void MapBoardSendNamed(const std::wstring& name) {
    if (!name.empty()) SendGameSound(ts::ToNarrow(name).c_str());
}

}  // namespace

void MinGameScript::ClickMapBoardPauseBlock(int state, int clickId) {
    switch (state) {
        case State::kMap:
            if (promoPopupOpen) {
                if (clickId != ClickId::kPromotionOk) break;
                if (sceneNode) sceneNode->RunScript(L"xml/scripts/guiScript.xml:refreshJournalMapButtonsMap", L"");
                promoPopupOpen = false;
                if (promoPopupButton) promoPopupButton->SetEnabled(false);
                MapBoardFadeTo(promoPopupLogo.get(), kMapBoardPromoPartOutMs, 0);
                MapBoardFadeTo(promoPopupBack.get(), kMapBoardPromoBackOutMs, 0);
                MapBoardFadeTo(promoPopupText.get(), kMapBoardPromoPartOutMs, 0);
                MapBoardFadeTo(promoPopupButton.get(), kMapBoardPromoPartOutMs, 0);
                break;
            }
            if (clickId == ClickId::kMapMainMenu) {
                SetState(State::kMapToMainMenu, 0);
            } else if (clickId == ClickId::kJournal) {
                SetState(State::kMapToJournal, 0);
            } else if (clickId == ClickId::kMenu) {
                if (mapReveal) mapReveal->StopModifiers();
                stateBeforePause = State::kMap;
                SetState(State::kPauseMenu, 0);
            }
            break;
        case State::kJournal:
            if (clickId == ClickId::kJournalBack || clickId == ClickId::kMap) {
                SetState(State::kJournalToMap, 0);
            } else if (clickId == ClickId::kMenu) {
                stateBeforePause = State::kJournal;
                SetState(State::kPauseMenu, 0);
            } else if (clickId == ClickId::kJournalPageBack) {
                if (JournalTurnButtonTakes(journal.prevButton)) TurnJournalPageBack();
            } else if (clickId == ClickId::kJournalPageForward) {
                if (JournalTurnButtonTakes(journal.nextButton)) TurnJournalPageForward();
            }
            break;
        case State::kBoardPlay:
            if (exitDialogOpen) {
                if (clickId == ClickId::kLeaveBoardYes || clickId == ClickId::kLeaveBoardNo)
                    CloseBoardLeaveDialog(clickId == ClickId::kLeaveBoardYes);
                break;
            }
            if (clickId == ClickId::kJournal || clickId == ClickId::kMap || clickId == ClickId::kBoardSkip) {
                OpenBoardLeaveDialog();
            } else if (clickId == ClickId::kMenu) {
                stateBeforePause = State::kBoardPlay;
                SetState(State::kPauseMenu, 0);
            } else if (clickId == ClickId::kHint) {
                // Free gold: the board waits for a press on a cell (the
                // board's answer clears the flag, and a refusal gives the
                // hint back).
                boardHintBusy = false;
                if (hints >= 1) {
                    if (KX3WrapperItem* host = GetBoardHost()) host->SendFreeGoldButton();
                    boardHintBusy = true;
                    --hints;
                    RefreshHintButton(true);
                }
            }
            break;
        case State::kPauseMenu:
            if (clickId == ClickId::kPauseMainMenu) {
                LeavePauseForMainMenu();
            } else if (clickId == ClickId::kPauseOptions) {
                SetState(State::kOptionsFromPause, 0);
            } else if (clickId == ClickId::kPauseHelp) {
                SetState(State::kHelpFromPause, 0);
            } else if (clickId == ClickId::kPauseResume) {
                ResumeFromPause();
            }
            break;
        default:
            break;
    }
}

void MinGameScript::OpenBoardLeaveDialog() {
    clockDigitRolling.fill(false);
    // The clock as it stands, in the dialog's digits.
    const int t = timeLeft > 0 ? timeLeft : 0;
    const int minutes = t / 60000;
    const int seconds = t / 1000 - 60 * minutes;
    const int d1 = t / 600000;
    const int d2 = minutes % 10;
    const int d3 = seconds / 10;
    const int d4 = seconds % 10;
    wchar_t digits[48];
    std::swprintf(digits, sizeof digits / sizeof digits[0], L"%d%d%d%d", d1, d2, d3, d4);
    clockText2 = digits;
    clockText1 = clockText2;
    MapBoardSetCel(clockDigit1.get(), kMapBoardDigitTopCel - kMapBoardDigitCelStep * d1);
    MapBoardSetCel(clockDigit3.get(), kMapBoardDigitTopCel - kMapBoardDigitCelStep * d3);
    MapBoardSetCel(clockDigit2.get(), d2 == 0 ? 0 : kMapBoardDigitTopCel - kMapBoardDigitCelStep * d2);
    MapBoardSetCel(clockDigit4.get(), d4 == 0 ? 0 : kMapBoardDigitTopCel - kMapBoardDigitCelStep * d4);

    if (boardSkipButton) boardSkipButton->SetEnabled(false);
    exitDialogOpen = true;
    Actor* parts[] = {exitDialog.get(), exitYesButton.get(), exitNoButton.get(), exitDialogText.get()};
    for (Actor* part : parts) {
        if (!part) continue;
        part->SetVisible(true);
        part->SetEnabled(true);
        part->SetAlpha(0);
    }
    MapBoardFadeTo(exitDialog.get(), kMapBoardDialogBackInMs, 255);
    MapBoardFadeTo(exitYesButton.get(), kMapBoardDialogPartsInMs, 255);
    MapBoardFadeTo(exitNoButton.get(), kMapBoardDialogPartsInMs, 255);
    MapBoardFadeTo(exitDialogText.get(), kMapBoardDialogPartsInMs, 255);
}

void MinGameScript::CloseBoardLeaveDialog(bool leave) {
    if (boardSkipButton) {
        if (leave)
            boardSkipButton->SetVisible(false);
        else
            boardSkipButton->SetEnabled(true);
    }
    exitDialogOpen = false;
    Actor* parts[] = {exitDialog.get(), exitYesButton.get(), exitNoButton.get(), exitDialogText.get()};
    for (Actor* part : parts)
        if (part) part->SetEnabled(false);
    MapBoardFadeTo(exitDialog.get(), kMapBoardDialogBackOutMs, 0);
    MapBoardFadeTo(exitYesButton.get(), kMapBoardDialogPartsOutMs, 0);
    MapBoardFadeTo(exitNoButton.get(), kMapBoardDialogPartsOutMs, 0);
    MapBoardFadeTo(exitDialogText.get(), kMapBoardDialogPartsOutMs, 0);
    if (!leave) return;
    boardLeftByPlayer = true;
    if (KX3WrapperItem* host = GetBoardHost()) host->SendAbort();
    // A skipped board pays nothing of its own: what its deal has paid, its
    // coins still in the air landed first, goes back.
    LandScoreFlightsNow();
    GiveBackBoardDeal();
    UpdateScoreDisplay();
    if (coinIcon1) coinIcon1->SetVisible(coins >= 1);
    if (coinIcon2) coinIcon2->SetVisible(coins >= 2);
    RefreshHintButton(true);
    SetState(State::kRevealStart, kMapBoardLeaveDelayMs);
}

void MinGameScript::LeavePauseForMainMenu() {
    // What the paused screen asked for while the menu stood is dropped
    // with the screen.
    CancelDelayedState();
    HidePauseMenu();
    HideInventoryTabs();
    HideGuiButtons();
    if (sceneNode) sceneNode->RunScript(L"xml/scripts/guiScript.xml:hideAllMainControlsNowScript", L"");
    if (auto* menuName = dynamic_cast<TextBlock*>(playerDialogItem1.get())) menuName->SetText(playerName);
    switch (stateBeforePause) {
        case State::kMap:
            SetState(State::kMapToMainMenu, 0);
            break;
        case State::kScrollingScreen:
            scrollingScreenScriptItem.SetClockPaused(false);
            SetState(State::kQuitScrollingToMenu, 0);
            break;
        case State::kSearchScene:
            SetState(State::kQuitSceneToMenu, 0);
            break;
        case State::kJournal:
            SetState(State::kMainMenuFromJournal, 0);
            break;
        case State::kBoardPlay:
            // A board's points count for the deal that is won: the deal left
            // here gives its points back, as one whose clock ran out does,
            // before the save that the leaving writes, so the score, the
            // save and the high score agree with the tally of the board
            // played again.  The save resumes on a new deal, so the coins
            // this deal brought go back too (they are won again there).
            GiveBackBoardDeal();
            SetState(State::kQuitBoardToMenu, 0);
            break;
        default:
            // A pause opened from elsewhere leaves the menus hidden and asks
            // for no screen.
            break;
    }
}

void MinGameScript::ResumeFromPause() {
    HidePauseMenu();
    // The time spent in the menu does not count.
    if (Item* parent = GetParent()) lastFrameTime = parent->GetTime();
    // The paused screen is still built and runs on.
    MakeStateCurrent(stateBeforePause);
    switch (stateBeforePause) {
        case State::kJournal:
            SendGameSound("Journal_Music");
            break;
        case State::kMap:
            SendGameSound("Map_Music");
            SendGameSound("Mechanical_gears_for_the_map");
            break;
        case State::kBoardPlay:
            if (KX3WrapperItem* host = GetBoardHost()) {
                host->SendVolumes(int(sfxVolume * 100), int(musicVolume * 100));
                host->SendShowTips(toolTipsEnabled);
            }
            break;
        case State::kSearchScene:
            for (const auto& record : levelItems) {
                if (!record || record->locationId != locationId) continue;
                MapBoardSendNamed(record->music);
                MapBoardSendNamed(record->environment);
            }
            break;
        default:
            break;
    }
    if (stateBeforePause == State::kScrollingScreen) {
        for (const auto& record : levelItems) {
            if (!record || record->locationId != locationId) continue;
            MapBoardSendNamed(record->scrollingMusic);
            MapBoardSendNamed(record->scrollingEnvironment);
        }
        scrollingScreenScriptItem.SetClockPaused(false);
    }
}
