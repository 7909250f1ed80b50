// The frame of the game script's input handling: the events no screen item
// consumed arrive here.  While the map's reveal runs only a press that skips
// it is looked at; otherwise the event's kind picks its handling.  Every
// path ends with the script's own event handlers, whose answer is the
// result.
#include <algorithm>

#include "adventure/app/MinGame.h"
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
constexpr int kKindButtonDoubleClick = 25;
constexpr int kKindScriptEvent = 1000;
// The map reveal's states, and the map screen that follows a skip.
constexpr int kStateRevealA = 140;
constexpr int kStateRevealB = 141;
constexpr int kStateMapShown = 142;
constexpr int kMapShownDelayMs = 1500;
// A press skips the reveal only while the shade is this dark or darker.
constexpr int kSkipMinShadeAlpha = 150;
constexpr int kSlotFadeMs = 100;
constexpr int kShadeFadeMs = 900;
constexpr int kMapItemFadeMs = 750;
constexpr int kFrameMs = 67;
constexpr int kEndlessLoops = 999999;
// The exit message of the main menu and its quit event.
constexpr int kStateExitMessage = 134;
constexpr int kQuitEventId = 12321;
// The player list's rows and the state that makes the chosen one current.
constexpr int kFirstPlayerRowId = 2072;
constexpr int kPlayerRows = MinGameScript::kPlayerRowCount;
constexpr int kStatePlayerChosen = 112;
// The click id of a posted event.
constexpr int kClickIdField = 17;

void FadeTo(Item* item, int duration, int alpha) {
    if (item) item->AddModifier(new Fader(duration, L"", alpha, 1, 1), static_cast<TimeShift*>(nullptr));
}

void ShowTransparent(Actor* actor) {
    if (!actor) return;
    actor->SetVisible(true);
    actor->SetAlpha(0);
}

void HideAndDisable(Item* item) {
    if (!item) return;
    item->SetVisible(false);
    item->SetEnabled(false);
}

Actor* At(const std::vector<std::unique_ptr<Actor>>& list, int index) {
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
            const bool revealing = state == kStateRevealA || state == kStateRevealB || state == 0;
            const bool mapRequested = GetNextState() == kStateMapShown ||
                                      (GetDelayDeadline() != 0 && GetDelayedState() == kStateMapShown);
            if (revealing && !mapRequested && mapRevealShade && mapRevealShade->GetAlpha() >= kSkipMinShadeAlpha)
                SkipMapReveal();
        }
        return StateMachine::HandleEvent(event);
    }
    switch (kind) {
        case kKindButtonDoubleClick:
            ChoosePlayerRow(event.GetInt(kClickIdField));
            break;
        case kKindScriptEvent:
            if (GetState() == kStateExitMessage && event.GetInt(kClickIdField) == kQuitEventId) QuitApplication();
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
        Actor* glow = At(mapSlotGlows, mapRevealIndex);
        Actor* glitter = At(mapSlotGlitters, mapRevealIndex);
        ShowTransparent(glow);
        ShowTransparent(glitter);
        FadeTo(At(mapRevealItems, mapRevealIndex), kSlotFadeMs, 255);
        FadeTo(glow, kSlotFadeMs, 255);
        FadeTo(glitter, kSlotFadeMs, 255);
        if (glitter) {
            const int frames = glitter->GetAnim() ? glitter->GetAnim()->GetCels() : 0;
            glitter->AddModifier(new Cycler(frames * kFrameMs, L"", 1, kEndlessLoops, L""),
                                 static_cast<TimeShift*>(nullptr));
        }
    }
    FadeTo(mapRevealShade.get(), kShadeFadeMs, 0);
    for (Actor* item : {mapItem5.get(), mapItem6.get(), mapItem7.get()}) {
        ShowTransparent(item);
        FadeTo(item, kMapItemFadeMs, 255);
    }
    SetState(kStateMapShown, kMapShownDelayMs);
}

void MinGameScript::ChoosePlayerRow(int clickId) {
    const int row = clickId - kFirstPlayerRowId;
    if (row < 0 || row >= kPlayerRows) return;
    // The first row is chosen by a double click only while the list is
    // scrolled.
    if (row == 0 && playerListTop <= 0) return;
    TextBlock* slot = playerSlots[size_t(row)].get();
    const std::wstring text = slot ? slot->GetText() : std::wstring();
    if (auto* dialogText = dynamic_cast<TextBlock*>(playerDialogItem1.get())) dialogText->SetText(text);
    HideAndDisable(playerListHighlight.get());
    HideAndDisable(playerListArrowUp.get());
    HideAndDisable(playerListArrowDown.get());
    for (const auto& each : playerSlots) HideAndDisable(each.get());
    playerName = StripNameMarkup(text);
    SetState(kStatePlayerChosen, 0);
}
