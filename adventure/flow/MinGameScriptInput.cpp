// The frame of the game script's input handling: the events no screen item
// consumed arrive here.  While the map's reveal runs only a press that skips
// it is looked at; otherwise the event's kind picks its handling.  Every
// path ends with the script's own event handlers, whose answer is the
// result.
#include <algorithm>

#include "adventure/app/MinGame.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/Actor.h"
#include "scene/Cycler.h"
#include "scene/Fader.h"
#include "scene/ResAnim.h"
#include "scene/SceneEvents.h"
#include "adventure/content/MyButton.h"
#include "scene/TextBlock.h"
#include "shell/InputEvent.h"

namespace {

// The kinds the frame tells apart.
constexpr int kInputKindButtonClick = 24;
constexpr int kInputKindButtonDoubleClick = 25;
constexpr int kInputKindScriptEvent = 1000;
// A skipped reveal brings the map back after this long.
constexpr int kInputMapShownDelayMs = 1500;
// A press skips the reveal only while the shade is this dark or darker.
constexpr int kInputSkipMinShadeAlpha = 150;
constexpr int kInputSlotFadeMs = 100;
constexpr int kInputShadeFadeMs = 900;
constexpr int kInputMapItemFadeMs = 750;
constexpr int kInputFrameMs = 67;
constexpr int kInputEndlessLoops = 999999;
// The player list's rows.
constexpr int kInputPlayerRows = MinGameScript::kPlayerRowCount;
// The click id of a posted event.
constexpr int kInputClickIdField = 17;

void InputFadeTo(Item* item, int duration, int alpha) {
    if (item) item->AddModifier(new Fader(duration, L"", alpha, 1, 1), static_cast<TimeShift*>(nullptr));
}

void InputShowTransparent(Actor* actor) {
    if (!actor) return;
    actor->SetVisible(true);
    actor->SetAlpha(0);
}

void InputHideAndDisable(Item* item) {
    if (!item) return;
    item->SetVisible(false);
    item->SetEnabled(false);
}

Actor* InputAt(const std::vector<std::unique_ptr<Actor>>& list, int index) {
    return index >= 0 && size_t(index) < list.size() ? list[size_t(index)].get() : nullptr;
}

}  // namespace

std::wstring MinGameScript::StripNameMarkup(const std::wstring& text) {
    const size_t open = text.find(L'}');
    std::wstring name = open == std::wstring::npos ? text : text.substr(open + 1);
    const size_t close = name.find(L'{');
    if (close != std::wstring::npos) name.resize(close);
    return name;
}

bool MinGameScript::HandleEvent(InputEvent& event) {
    const int kind = event.GetType();
    if (skipRunningSequence) {
        if (kind == kEventButtonDown) {
            const int state = GetState();
            const bool revealing =
                state == State::kSunstoneSlotLights || state == State::kSunstoneNextSlot || state == 0;
            const bool mapRequested = GetNextState() == State::kSunstoneMapScroll ||
                                      (GetDelayDeadline() != 0 && GetDelayedState() == State::kSunstoneMapScroll);
            if (revealing && !mapRequested && mapRevealShade && mapRevealShade->GetAlpha() >= kInputSkipMinShadeAlpha)
                SkipMapReveal();
        }
        return StateMachine::HandleEvent(event);
    }
    // The response page on screen takes the presses and the keys (its view
    // reads them from the window's messages): none reaches the screen
    // beneath it, so the Escape that closes the page pauses nothing.
    if (IsWebPageShown() && (kind == kEventButtonDown || kind == kEventKeyDown || kind == kEventChar))
        return StateMachine::HandleEvent(event);
    HandleAdventureObjectInput(event);
    switch (kind) {
        case kEventButtonDown:
            if (DismissToolTipOnPress(event)) break;
            if (GetState() == State::kSearchScene) HandleHogPress(event);
            if (GetState() == State::kScrollingScreen) HandleScrollingPress(event);
            if (GetState() == State::kMap) HandleMapPress(event);
            HandleScreenPress(event);
            break;
        case kEventKeyDown:
            HandleKeyPress(event);
            break;
        case kEventChar:
            HandleTypedCharacter(event);
            break;
        case kEventWheel:
            HandlePlayerListWheel(event);
            break;
        case kEventMouseMotion:
            HandleSliderMove(event);
            if (GetState() == State::kMap) HandleMapMove(event);
            break;
        case kEventButtonUp:
        case kEventDoubleClick:
            HandleSliderRelease();
            HandleMapRelease();
            break;
        case kInputKindButtonClick:
            HandleClick(event);
            break;
        case kInputKindButtonDoubleClick:
            ChoosePlayerRow(event.GetInt(kInputClickIdField));
            HandleClick(event);
            break;
        case kInputKindScriptEvent:
            if (GetState() == State::kExitConfirmed && event.GetInt(kInputClickIdField) == ScriptEvent::kQuitGame)
                QuitApplication();
            break;
        default:
            break;
    }
    return StateMachine::HandleEvent(event);
}

void MinGameScript::SkipMapReveal() {
    currentState_ = 0;
    nextState_ = 0;
    changePending_ = false;
    const int lists = int(std::min({mapSlotGlows.size(), mapSlotGlitters.size(), mapRevealItems.size()}));
    const int last = std::min(currentLevel - 2, lists - 1);
    for (; mapRevealIndex <= last; ++mapRevealIndex) {
        Actor* glow = InputAt(mapSlotGlows, mapRevealIndex);
        Actor* glitter = InputAt(mapSlotGlitters, mapRevealIndex);
        InputShowTransparent(glow);
        InputShowTransparent(glitter);
        InputFadeTo(InputAt(mapRevealItems, mapRevealIndex), kInputSlotFadeMs, 255);
        InputFadeTo(glow, kInputSlotFadeMs, 255);
        InputFadeTo(glitter, kInputSlotFadeMs, 255);
        if (glitter) {
            const int frames = glitter->GetAnim() ? glitter->GetAnim()->GetCels() : 0;
            glitter->AddModifier(new Cycler(frames * kInputFrameMs, L"", 1, kInputEndlessLoops, L""),
                                 static_cast<TimeShift*>(nullptr));
        }
    }
    InputFadeTo(mapRevealShade.get(), kInputShadeFadeMs, 0);
    for (Actor* item : {mapItem5.get(), mapItem6.get(), mapItem7.get()}) {
        InputShowTransparent(item);
        InputFadeTo(item, kInputMapItemFadeMs, 255);
    }
    SetState(State::kSunstoneMapScroll, kInputMapShownDelayMs);
}

void MinGameScript::ChoosePlayerRow(int clickId) {
    const int row = clickId - ClickId::kPlayerLine1;
    if (row < 0 || row >= kInputPlayerRows) return;
    // The first row is chosen by a double click only while the list is
    // scrolled.
    if (row == 0 && playerListTop <= 0) return;
    TextBlock* slot = playerSlots[size_t(row)].get();
    const std::wstring text = slot ? slot->GetText() : std::wstring();
    if (auto* dialogText = dynamic_cast<TextBlock*>(playerDialogItem1.get())) dialogText->SetText(text);
    InputHideAndDisable(playerListHighlight.get());
    InputHideAndDisable(playerListArrowUp.get());
    InputHideAndDisable(playerListArrowDown.get());
    for (const auto& each : playerSlots) InputHideAndDisable(each.get());
    playerName = StripNameMarkup(text);
    SetState(State::kLeavePlayerList, 0);
}
