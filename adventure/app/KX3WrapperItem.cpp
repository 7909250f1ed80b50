#include "adventure/app/KX3WrapperItem.h"

#include <cstring>

#include "adventure/content/MyButton.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/KeyAnswers.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/Fader.h"
#include "scene/KeyFocus.h"
#include "shell/DebugStream.h"
#include "shell/InputEvent.h"

namespace {

// The delays of the board's state requests.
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
// The key's code.  Escape stays with the adventure, which pauses the board
// with it as with its menu button, unless a jewel of the board is picked:
// then it drops the pick.  Tab stays with the adventure's focus on its own
// buttons; the arrows are the board's, and Return and Space too unless the
// adventure's focus stands on one of its buttons.
constexpr int kKeyCodeField = 3;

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
    SendUserEvent(kHostUserUpgradeLevel, owner ? owner->jewelBoardLevel * 5 : 0, 0);
}

void KX3WrapperItem::SendFreeGoldClick(int x, int y) { SendUserEvent(kHostUserFreeGoldClick, x, y); }

void KX3WrapperItem::SendFreeGoldButton() { SendUserEvent(kHostUserFreeGoldButton, 0, 0); }

void KX3WrapperItem::SendPlayBoard(int a, int b) {
    SendUserEvent(kHostUserPlayBoard, a, b);
    closing = false;
    pickHeld = false;
}

void KX3WrapperItem::SendAbort() {
    PressOutside();
    SendUserEvent(kHostUserAbort, 0, 0);
    closing = true;
    pickHeld = false;
}

void KX3WrapperItem::SendVolumes(int sfx, int music) { SendUserEvent(kHostUserVolumes, sfx, music); }

void KX3WrapperItem::SendBoardOut() { SendUserEvent(kHostUserBoardOut, 0, 0); }

void KX3WrapperItem::SendComplete() { SendUserEvent(kHostUserComplete, 0, 0); }

void KX3WrapperItem::SendShowTips(bool on) { SendUserEvent(kHostUserShowTips, on ? 1 : 0, 0); }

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
    SendUserEvent(kHostUserPlayerName, reinterpret_cast<intptr_t>(sPlayerName->c_str()), 0);
}

void KX3WrapperItem::SendLeaveOnTimeout() {
    PressOutside();
    SendUserEvent(kHostUserLeaveOnTimeout, 0, 0);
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
        owner->GetState() != State::kBoardPlay)
        return false;
    switch (event.GetType()) {
        case kEventKeyDown:
        case kEventKeyUp: {
            const int key = event.GetInt(kKeyCodeField);
            if (!KeyIsTheBoards(key, event.GetType() == kEventKeyDown)) return false;
            if (event.GetType() == kEventKeyDown && owner->cheatsEnabled &&
                event.GetInt(kKeyCharacterField) == kTimeCheatCharacter)
                owner->timeLeft = kTimeCheatMs;
            return FrameworkGameItem::HandleEvent(event);
        }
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

bool KX3WrapperItem::KeyIsTheBoards(int key, bool down) {
    switch (key) {
        case keyanswers::kKeyTab: return false;
        case keyanswers::kKeyEscape: return pickHeld;
        case keyanswers::kKeyUp:
        case keyanswers::kKeyDown:
        case keyanswers::kKeyLeft:
        case keyanswers::kKeyRight:
            // The board's cursor takes over from the adventure's focus.
            if (down) keyanswers::TheKeyFocus().Clear();
            return true;
        case keyanswers::kKeyReturn:
        case keyanswers::kKeyPadEnter:
        case keyanswers::kKeySpace: return keyanswers::TheKeyFocus().Focused() == nullptr;
        default: return true;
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
        case kHostEventCounterChanged:
        case kHostEventNoMeaning:
            break;
        case kHostEventCoins: {
            const int amount = PointedInt(value1);
            game.AddScore(amount);
            game.boardScore += amount;
            break;
        }
        case kHostEventFirstOutcome:
            firstOutcome = true;
            EndOfPlay();
            break;
        case kHostEventSecondOutcome:
            secondOutcome = true;
            break;
        case kHostEventFilesDamaged:
            game.NoteDamagedGameFiles(value1 ? std::wstring(reinterpret_cast<const wchar_t*>(value1)) : std::wstring());
            break;
        case kHostEventBoardNotSetUp:
            notSetUp = true;
            game.SkipBoardNotSetUp(value1 ? std::wstring(reinterpret_cast<const wchar_t*>(value1)) : std::wstring());
            break;
        case kHostEventBoardGone:
            if (notSetUp) {
                notSetUp = false;  // the board is skipped already
            } else if (firstOutcome) {
                firstOutcome = false;
                game.SetState(State::kRevealStart, kBoardOutcomeDelayMs);
            } else if (secondOutcome) {
                secondOutcome = false;
                game.SetState(State::kRevealStart, kBoardOutcomeDelayMs);
            } else if (game.boardOutcomeA) {
                // The board left on the level clock's time-out: the clock
                // runs out, shows the loss and deals the board again.
            } else {
                game.SetState(State::kBoardAttempt, kBoardStateDelayMs);
            }
            break;
        case kHostEventButtonsOff:
        case kHostEventLeaveAnswered:
            EndOfPlay();
            break;
        case kHostEventCoinPosition:
            game.OnBoardCoinEvent(PointedInt(value1), PointedInt(value2));
            break;
        case kHostEventLeaveCarriedOut:
            game.boardOutcomeA = true;
            HideAndDisable(game.boardSkipButton.get());
            game.exitDialogOpen = false;
            HideAndDisable(game.exitDialog.get());
            HideAndDisable(game.exitDialogText.get());
            HideAndDisable(game.exitYesButton.get());
            HideAndDisable(game.exitNoButton.get());
            break;
        case kHostEventFreeGoldApplied:
            game.boardHintBusy = false;
            break;
        case kHostEventFreeGoldNotApplied:
            game.boardHintBusy = false;
            game.hints += 1;
            game.RefreshHintButton(true);
            break;
        case kHostEventPlayStarts: {
            const Item* clockSource = game.GetParent() ? game.GetParent() : &game;
            game.lastFrameTime = clockSource->GetTime();
            game.SetState(State::kBoardPlay, kBoardStateDelayMs);
            if (MyButton* skip = game.boardSkipButton.get()) {
                skip->SetVisible(true);
                skip->SetAlpha(0);
                skip->AddModifier(new Fader(kSkipButtonFadeMs, std::wstring(), 255, 1, 1),
                                  static_cast<TimeShift*>(nullptr));
                skip->SetEnabled(true);
            }
            break;
        }
        case kHostEventBoardComplete:
            game.SetState(State::kBoardCompleteWait, kBoardStateDelayMs);
            EndOfPlay();
            break;
        case kHostEventPickHeld:
            pickHeld = true;
            break;
        case kHostEventPickDropped:
            pickHeld = false;
            break;
        default:
            ts::DebugStream() << L"ReceiveHostedEvent() event:" << event << L" arg1:"
                              << reinterpret_cast<const void*>(value1) << L" arg2: "
                              << reinterpret_cast<const void*>(value2);
            break;
    }
}
