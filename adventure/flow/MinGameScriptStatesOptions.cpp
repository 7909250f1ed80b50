// Entering the options, the credits from the options, help, high scores,
// the exit question and the pause menu.
#include <cwchar>
#include <iterator>
#include <string>

#include "adventure/content/GameSound.h"
#include "adventure/content/HighScoreTable.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/ResourceManager.h"

namespace {

constexpr int kDialogScreenPriority = 15000;
// The high-score table: the first row's y, the row step, the four columns'
// x relative to the screen, and the looks of its texts.
constexpr int kHighScoreFirstRowY = 187;
// Row n, counted from 1, lies at 187 + (n - 1) * 25, so the fifth row is at 287.
constexpr int kHighScoreRowStep = 25;
constexpr int kHighScorePlaceX = -219;
constexpr int kHighScoreNameX = -69;
constexpr int kHighScoreScoreX = 103;
constexpr int kHighScoreLevelX = 215;
constexpr int kHighScoreTextPriority = 26000;
constexpr int kHighScoreSpacing = -2;
const wchar_t* const kHighScoreFont = L"HSWayfarerFontWShadow";

const wchar_t* const kHideCreditsButtonScript = L"xml/scripts/optionsScript.xml:hideCreditsButtonScript";
const wchar_t* const kOptionsShowAgainScript = L"xml/scripts/optionsScript.xml:showOptionsScript";
const wchar_t* const kOptionsInitAgainScript = L"xml/scripts/optionsScript.xml:setInitScript";
const wchar_t* const kShowExitMessageScript = L"xml/scripts/mainmenuScript.xml:showExitMessageScript";
const wchar_t* const kBootHighScoresScript = L"xml/scripts/highScoresScript.xml:bootHighScoresScript";
const wchar_t* const kBootExitScript = L"xml/scripts/exitScript.xml:bootExitScript";

// Gives an alpha as text, since it is stored through SetScriptString. A checked and an unchecked
// picture get opposite values, so one of the two is opaque and the other invisible.
const wchar_t* CheckAlpha(bool on) { return on ? L"255" : L"0"; }

// Stores a named string in the resource manager, and does nothing while there is none.
void SetScriptString(const wchar_t* name, const wchar_t* value) {
    if (gResourceManager) gResourceManager->SetString(name, value);
}

std::wstring DecimalOf(int n) {
    // Room for the longest 32-bit value: "-2147483648" takes 11 characters and the terminator one
    // more.
    wchar_t text[16];
    std::swprintf(text, std::size(text), L"%d", n);
    return text;
}

// Builds one text of the table and hangs it under the screen, so x and y are relative to that
// screen. The screen gets a plain pointer and the caller the ownership: dropping the returned
// pointer would destroy the text at once.
std::unique_ptr<TextBlock> HighScoreText(Item& screen, const std::wstring& text, int x, int y) {
    auto block = std::make_unique<TextBlock>();
    block->SetFontByName(kHighScoreFont);
    block->SetAlign(2);
    block->SetText(text);
    block->SetPosition(ts::Point(x, y));
    block->SetPriority(kHighScoreTextPriority);
    block->SetColor(ts::Color(221, 208, 129, 255));
    block->SetOutlineColor(ts::Color(0, 0, 0, 100));
    block->SetSpacing(kHighScoreSpacing);
    screen.AddChild(block.get());
    return block;
}

}  // namespace

// Adds one text to each of the four columns per table entry, so equal indexes in the four vectors
// belong to the same row. The rows are appended, not replaced: DeleteHighScoreRows has to run
// before the table is shown again, or the old rows would remain beside the new ones.
void MinGameScript::ShowHighScoreRows() {
    const HighScoreTable table = LoadHighScores();
    int y = kHighScoreFirstRowY;
    int place = 1;
    for (const HighScoreEntry& entry : table) {
        Item& screen = dialogScriptItem;
        highScorePlaceTexts.push_back(HighScoreText(screen, DecimalOf(place), kHighScorePlaceX, y));
        highScoreNameTexts.push_back(HighScoreText(screen, entry.name, kHighScoreNameX, y));
        // The separator is joined as text; it never becomes part of a format.
        highScoreScoreTexts.push_back(HighScoreText(screen, FormatNumber(entry.score), kHighScoreScoreX, y));
        // The level column shows the level the row's game stands at as stored
        // (the built-in rows come from a longer game than the sample's), or
        // the finished text for a game played to its end.
        const std::wstring level =
            entry.level < highscores::kFinishedLevel ? DecimalOf(entry.level) : guiString4;
        highScoreLevelTexts.push_back(HighScoreText(screen, level, kHighScoreLevelX, y));
        y += kHighScoreRowStep;
        ++place;
    }
}

// Destroys the texts and empties the columns, ready for the next ShowHighScoreRows. Calling it
// with empty columns does nothing.
void MinGameScript::DeleteHighScoreRows() {
    for (auto* column : {&highScorePlaceTexts, &highScoreNameTexts, &highScoreScoreTexts, &highScoreLevelTexts}) {
        for (std::unique_ptr<TextBlock>& text : *column) text.reset();
        column->clear();
    }
}

// Opens these dialogs and closes them again. Options and help have two closing states each, one
// per place they were opened from: the way to the main menu enables its buttons again and waits
// 100 ms, while the way to the pause menu calls MakeStateCurrent without a delay.
void MinGameScript::EnterOptionsState(int state) {
    switch (state) {
    case State::kCreditsClosed:
        // creditsFromOptions is read below but not cleared: kOptionsFromMenu still needs it to
        // restore the unsaved choice, and clears it itself.
        RemoveScreen(scriptItem3);
        // The credits go back to where they were opened: the options, or
        // the main menu (its screen was taken down for the credits, so it
        // is built again, as after the closing movie).
        SetState(creditsFromOptions ? State::kOptionsFromMenu : State::kMainMenuBoot, 0);
        break;
    case State::kOptionsFromPause:
        ShowOptions();
        // Credits opened from the options come back through kOptionsFromMenu, which belongs to the
        // main menu, so the button is taken away during a paused game.
        optionsScriptItem.RunScript(kHideCreditsButtonScript, L"");
        break;
    case State::kOptionsClosedToPause:
        HideOptions();
        MakeStateCurrent(State::kPauseMenu);
        break;
    case State::kOptionsFromMenu:
        ShowOptions();
        // Back from the credits, the full-screen choice the player had ticked is restored over the
        // value set on leaving. If full screen was off at opening and then ticked,
        // optionFullScreen becomes true again, the checked box gets "255" and the unchecked one
        // "0". The tool tip boxes need no kept copy, as they follow toolTipsEnabled directly.
        if (creditsFromOptions) {
            creditsFromOptions = false;
            optionFullScreen = fullScreenKept;
            SetScriptString(L"_OPTIONS_CHECKEDBOX_ALPHA_", CheckAlpha(optionFullScreen));
            SetScriptString(L"_OPTIONS_UNCHECKEDBOX_ALPHA_", CheckAlpha(!optionFullScreen));
            SetScriptString(L"_OPTIONS_TOOLTIP_CHECKEDBOX_ALPHA_", CheckAlpha(toolTipsEnabled));
            SetScriptString(L"_OPTIONS_TOOLTIP_UNCHECKEDBOX_ALPHA_", CheckAlpha(!toolTipsEnabled));
            // Run after the strings above are set, so that the scripts find the restored values.
            optionsScriptItem.RunScript(kOptionsShowAgainScript, L"");
            optionsScriptItem.RunScript(kOptionsInitAgainScript, L"");
        }
        creditsFromOptions = false;
        break;
    case State::kOptionsClosedToMenu:
        mainMenuScriptItem.RunScript(kEnableButtonsScript, L"");
        HideOptions();
        SetState(State::kMainMenu, 100);
        break;
    case State::kCreditsFromOptions:
        SendGameSound("Stop Music");
        SendGameSound("Stop Environments");
        SendGameSound("Stop Sfx");
        creditsFromOptions = true;
        // The order matters: the ticked choice is kept before optionFullScreen is put back to its
        // value at opening, otherwise it would be lost. The credits thus run with the choice not
        // yet applied.
        fullScreenKept = optionFullScreen;
        optionFullScreen = optionFullScreenAtOpen;
        SetState(State::kCredits, 0);
        break;
    case State::kHighScores:
        SendGameSound("Pop-up_dialog");
        // The screen is booted first, as the rows are added as its children.
        ShowScreen(dialogScriptItem, kDialogScreenPriority, kBootHighScoresScript);
        ShowHighScoreRows();
        break;
    case State::kHighScoresClosed:
        // The rows go while their screen is still in the scene; removing the screen alone would
        // leave the texts in the four columns.
        DeleteHighScoreRows();
        mainMenuScriptItem.RunScript(kEnableButtonsScript, L"");
        RemoveScreen(dialogScriptItem);
        SetState(State::kMainMenu, 100);
        break;
    case State::kHelpFromMenu:
    // Help looks the same from both places; the way back is decided by which of the two closing
    // states follows.
    case State::kHelpFromPause:
        ShowHelp();
        break;
    case State::kHelpClosedToMenu:
        mainMenuScriptItem.RunScript(kEnableButtonsScript, L"");
        HideHelp();
        SetState(State::kMainMenu, 100);
        break;
    case State::kHelpClosedToPause:
        HideHelp();
        MakeStateCurrent(State::kPauseMenu);
        break;
    case State::kExitQuestion:
        SendGameSound("Pop-up_dialog");
        ShowScreen(scriptItem2, kDialogScreenPriority, kBootExitScript);
        break;
    case State::kExitConfirmed:
        // The question may already be gone from the scene, so it is removed only if it still hangs
        // there. No further state is set here; the exit message is the last step of this function.
        if (sceneNode && scriptItem2.GetParent() == sceneNode.get()) RemoveScreen(scriptItem2);
        mainMenuScriptItem.RunScript(kShowExitMessageScript, L"");
        break;
    case State::kExitDeclined:
        mainMenuScriptItem.RunScript(kEnableButtonsScript, L"");
        // The 100 ms delay leaves time for the question to be removed below before the main menu
        // state is entered.
        SetState(State::kMainMenu, 100);
        RemoveScreen(scriptItem2);
        break;
    case State::kPauseMenu:
        ShowPauseMenu();
        break;
    default:
        break;
    }
}
