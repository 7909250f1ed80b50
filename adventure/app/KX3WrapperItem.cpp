#include "adventure/app/KX3WrapperItem.h"

#include <cstring>

#include "adventure/content/MyButton.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/Fader.h"
#include "shell/DebugStream.h"
#include "shell/InputEvent.h"

namespace {

// The board in play.
constexpr int kBoardPlayState = 186;
constexpr int kBoardRestartState = 185;
constexpr int kBoardOutcomeState = 189;
constexpr int kBoardCompleteState = 188;
constexpr int kBoardOutcomeDelayMs = 10;
constexpr int kBoardStateDelayMs = 50;
constexpr int kSkipButtonFadeMs = 500;
// The "t" cheat sets the board's clock to 15 s.
constexpr int kTimeCheatCharacter = 116;
constexpr int kTimeCheatMs = 15000;
// The press that lets the board release a pressed button lies off the board.
constexpr int kOutsidePressAt = 1000;
// The player-name string's room, in characters.
constexpr size_t kPlayerNameRoom = 256;
// The character field of a key event.
constexpr int kKeyCharacterField = 5;

void HideAndDisable(Item* item) {
    if (!item) return;
    item->SetVisible(false);
    item->SetEnabled(false);
}

// The int a host event's value points to; 0 for a null value.
int PointedInt(intptr_t value) { return value ? *reinterpret_cast<const int*>(value) : 0; }

}  // namespace

KX3WrapperItem::KX3WrapperItem(MinGameScript* owner) : owner(owner) {}

// ---- senders ---------------------------------------------------------------

void KX3WrapperItem::SendUpgradeLevel() {
    SendUserEvent(kUpgradeLevelEvent, owner ? owner->jewelBoardLevel * 5 : 0, 0);
}

void KX3WrapperItem::SendFreeGoldClick(int x, int y) { SendUserEvent(kFreeGoldClickEvent, x, y); }

void KX3WrapperItem::SendFreeGoldButton() { SendUserEvent(kFreeGoldButtonEvent, 0, 0); }

void KX3WrapperItem::SendPlayBoard(int a, int b) {
    SendUserEvent(kPlayBoardEvent, a, b);
    closing = false;
}

void KX3WrapperItem::SendAbort() {
    PressOutside();
    SendUserEvent(kAbortEvent, 0, 0);
    closing = true;
}

void KX3WrapperItem::SendVolumes(int sfx, int music) { SendUserEvent(kVolumesEvent, sfx, music); }

void KX3WrapperItem::SendBoardOut() { SendUserEvent(kBoardOutEvent, 0, 0); }

void KX3WrapperItem::SendComplete() { SendUserEvent(kCompleteEvent, 0, 0); }

void KX3WrapperItem::SendPlayerName(const std::wstring& name) {
    // One string for the whole run: the board reads it through the address
    // while the event is pushed.
    // Room for any name the name entry takes, so the address stays the same.
    static std::wstring* const sPlayerName = [] {
        auto* text = new std::wstring;
        text->reserve(kPlayerNameRoom);
        return text;
    }();
    *sPlayerName = name;
    SendUserEvent(kPlayerNameEvent, reinterpret_cast<intptr_t>(sPlayerName->c_str()), 0);
}

void KX3WrapperItem::SendLeaveOnTimeout() {
    PressOutside();
    SendUserEvent(kLeaveOnTimeoutEvent, 0, 0);
}

void KX3WrapperItem::PressOutside() {
    // Pushed as it is: the item's own input path keeps points off the board
    // away from the game, and this one must reach it.
    if (!GetInstanceData()) return;
    HostSdlEvent press;
    std::memset(&press, 0, sizeof press);
    press.type = kHostSdlButtonDown;
    press.state = 1;
    press.extra = 1;
    press.pos.x = kOutsidePressAt;
    press.pos.y = kOutsidePressAt;
    PushSdlEvent(press);
}

// ---- input -------------------------------------------------------------------

bool KX3WrapperItem::HandleEvent(InputEvent& event) {
    SetBlendMode(0);
    if (!owner) return false;
    if (owner->timeLeft < 0 || owner->exitDialogOpen || owner->boardOutcomeB || owner->loseShown ||
        owner->GetState() != kBoardPlayState)
        return false;
    switch (event.GetType()) {
        case kEventKeyDown:
            if (owner->cheatsEnabled && event.GetInt(kKeyCharacterField) == kTimeCheatCharacter)
                owner->timeLeft = kTimeCheatMs;
            return FrameworkGameItem::HandleEvent(event);
        case kEventMouseMotion:
            owner->sensePointer = event.GetPoint(16);
            return FrameworkGameItem::HandleEvent(event);
        case kEventButtonDown:
            if (owner->boardHintBusy) {
                const ts::Point at = event.GetPoint(16);
                SendFreeGoldClick(at.x, at.y);
                return true;
            }
            return ForwardInputEvent(event);
        default:
            return FrameworkGameItem::HandleEvent(event);
    }
}

// ---- host events ---------------------------------------------------------------

void KX3WrapperItem::EndOfPlay() {
    owner->loseShown = true;
    HideAndDisable(owner->boardSkipButton.get());
    if (owner->sceneNode) owner->sceneNode->RunScript(L"xml/scripts/guiScript.xml:disableButtons", L"");
}

void KX3WrapperItem::ReceiveHostedEvent(int event, intptr_t value1, intptr_t value2) {
    if (closing || !owner) return;
    MinGameScript& game = *owner;
    switch (event) {
        case kCounterChanged:
        case kNoMeaning:
            break;
        case kBoardCoins: {
            const int amount = PointedInt(value1);
            game.AddScore(amount);
            game.boardScore += amount;
            break;
        }
        case kFirstOutcome:
            firstOutcome = true;
            EndOfPlay();
            break;
        case kSecondOutcome:
            secondOutcome = true;
            break;
        case kLeaveBoard:
            if (firstOutcome) {
                firstOutcome = false;
                game.SetState(kBoardOutcomeState, kBoardOutcomeDelayMs);
            } else if (secondOutcome) {
                secondOutcome = false;
                game.SetState(kBoardOutcomeState, kBoardOutcomeDelayMs);
            } else {
                game.SetState(kBoardRestartState, kBoardStateDelayMs);
            }
            break;
        case kButtonsOff:
        case kButtonsOffToo:
            EndOfPlay();
            break;
        case kCoinPosition:
            game.OnBoardCoinEvent(PointedInt(value1), PointedInt(value2));
            break;
        case kBoardReset:
            game.boardOutcomeA = true;
            HideAndDisable(game.boardSkipButton.get());
            game.exitDialogOpen = false;
            HideAndDisable(game.exitDialog.get());
            HideAndDisable(game.exitDialogText.get());
            HideAndDisable(game.exitYesButton.get());
            HideAndDisable(game.exitNoButton.get());
            break;
        case kFreeGoldApplied:
            game.boardHintBusy = false;
            break;
        case kFreeGoldNotApplied:
            game.boardHintBusy = false;
            game.hints += 1;
            game.RefreshHintButton(true);
            break;
        case kPlayStarts: {
            const Item* clockSource = game.GetParent() ? game.GetParent() : &game;
            game.lastFrameTime = clockSource->GetTime();
            game.SetState(kBoardPlayState, kBoardStateDelayMs);
            if (MyButton* skip = game.boardSkipButton.get()) {
                skip->SetVisible(true);
                skip->SetAlpha(0);
                skip->AddModifier(new Fader(kSkipButtonFadeMs, std::wstring(), 255, 1, 1),
                                  static_cast<TimeShift*>(nullptr));
                skip->SetEnabled(true);
            }
            break;
        }
        case kBoardComplete:
            game.SetState(kBoardCompleteState, kBoardStateDelayMs);
            EndOfPlay();
            break;
        default:
            ts::DebugStream() << L"ReceiveHostedEvent() event:" << event << L" arg1:"
                              << reinterpret_cast<const void*>(value1) << L" arg2: "
                              << reinterpret_cast<const void*>(value2);
            break;
    }
}
