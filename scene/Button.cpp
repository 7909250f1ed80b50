/*
 * Turns the state flags of a push or toggle button into animation cels, loops, sounds and posted
 * events. ButtonHandler sets the pressed flag and calls OnClick or OnDoubleClick, which share
 * Click. OnStateChanged then derives the picture from the flags. All buttons share
 * gRolledOverButton, a borrowed pointer that is taken on roll-over and given up when the cel
 * changes or the button dies.
 */
#include "scene/Button.h"

#include "scene/ButtonHandler.h"
#include "scene/PointerRefresh.h"
#include "scene/RootItem.h"
#include "scene/SceneEvents.h"
#include "scene/SoundSystem.h"
#include "shell/InputEvent.h"
#include "shell/TextUtils.h"

Button* gRolledOverButton = nullptr;

namespace {

// The cels of a button's animation, and the toggle loops.
constexpr int kCelNormal = 0;
constexpr int kCelPressed = 1;
constexpr int kCelRolledOver = 2;
constexpr int kCelDisabled = 3;
constexpr int kLoopOff = 0;
constexpr int kLoopOn = 1;
// Loops from here on belong to the button's owner, not to the toggle.
constexpr int kFirstOwnLoop = 2;

constexpr int kRollOverPointField = 8;

}  // namespace

Button::Button() {
    SetName(L"Button");
    AddHandler(new ButtonHandler);
    QueueSyntheticMouseMove();
}

Button::~Button() {
    // Other buttons call through this pointer, so it must not outlive its button.
    if (gRolledOverButton == this) gRolledOverButton = nullptr;
}

int Button::GetKeyEquivalent(int index) const { return index >= 0 && index < 3 ? keys_[index] : 0; }

void Button::SetKeyEquivalents(int k1, int k2, int k3) {
    keys_[0] = k1;
    keys_[1] = k2;
    keys_[2] = k3;
    // Three zeros clear the keys but do not turn key input off again.
    if (k1 != 0 || k2 != 0 || k3 != 0) SetAcceptKeys(true);
}

bool Button::SetProperty(const std::wstring& name, const std::wstring& value) {
    if (name == L"send_only_buttonclick") {
        SetDoubleClickDistinct(false);
        return true;
    }
    // The actor goes first, so a name it accepts never reaches the button's own names below.
    if (Actor::SetProperty(name, value)) return true;
    if (name == L"toggle") {
        SetToggle(ts::ParseBool(value));
    } else if (name == L"clickSound") {
        SetClickSound(value);
    } else if (name == L"mouseDownClickSound") {
        SetMouseDownClickSound(value);
    } else if (name == L"rolloverSound") {
        SetRolloverSound(value);
    } else if (name == L"keyEquivalents") {
        // Read like a rectangle: up to four numbers, the fourth unused.
        const ts::Rect keys = ts::ParseRect(value);
        // "10,20,30,40" gives the keys 10, 20 and 30.
        SetKeyEquivalents(keys.x, keys.y, keys.width);
    } else {
        return false;
    }
    return true;
}

// The toggle event is posted before the click event. Clicking an unselected toggle selects it,
// clears its roll-over and posts 1; the next click deselects it, rolls it over and posts 0. A push
// button's pressed flag is left for ButtonHandler to clear afterwards.
void Button::Click(int button, int kind) {
    if (toggle_) {
        const bool selected = !IsSelected();
        SetSelected(selected);
        SetPressed(false);
        SetRolledOver(!selected);
        if (gRootItem) gRootItem->PostEvent(kEventToggle, GetClickID(), selected ? 1 : 0, 0);
    }
    PlayWidgetSound(clickSound_);
    if (gRootItem) gRootItem->PostEvent(kind, GetClickID(), button, 0);
}

void Button::OnClick(int button) { Click(button, kEventClick); }

void Button::OnDoubleClick(int button) { Click(button, doubleClickDistinct_ ? kEventButtonDoubleClick : kEventClick); }

bool Button::CanRollOver(const ts::Point& point) const {
    return IsEnabled() && !IsPressed() && IsOpaqueAt(point) && (toggle_ || !IsSelected());
}

bool Button::HandleEvent(InputEvent& event) {
    if (event.handled) return false;
    if (event.GetType() == kEventMouseMotion) {
        // Taken only while no button holds the roll-over. This sets the cel without the
        // rolled-over flag.
        if (!gRolledOverButton && CanRollOver(event.GetPoint(kRollOverPointField))) {
            gRolledOverButton = this;
            SetCel(kCelRolledOver);
        }
    } else if (event.GetType() == kEventButtonDown) {
        // Must run before the handlers see the press: once they set the pressed flag, CanRollOver
        // is false and the sound would be lost.
        if (CanRollOver(event.GetPoint(kRollOverPointField))) PlayWidgetSound(mouseDownClickSound_);
    }
    return Item::HandleEvent(event);
}

void Button::OnStateChanged() {
    // Compared at the end with the values after clamping, so a change that leaves the same cel and
    // loop showing queues no motion.
    const int oldCel = GetCel();
    const int oldLoop = GetLoop();
    int cel = kCelNormal;
    // Disabled wins over pressed, and pressed over rolled over. A selected push button does not
    // light up, the same rule as in CanRollOver.
    if (!IsEnabled()) {
        cel = kCelDisabled;
    } else if (IsPressed()) {
        cel = kCelPressed;
    } else if (IsRolledOver() && (toggle_ || !IsSelected())) {
        // The roll-over changes hands: the previous holder goes dark.
        if (gRolledOverButton && gRolledOverButton != this) gRolledOverButton->SetCel(kCelNormal);
        gRolledOverButton = this;
        cel = kCelRolledOver;
        PlayWidgetSound(rolloverSound_);
    }
    SetCel(cel);
    if (cel != kCelRolledOver && gRolledOverButton == this) gRolledOverButton = nullptr;
    // With loop 0 or 1, selection picks the loop; a loop such as 3 stays as its owner set it.
    if (toggle_ && GetLoop() < kFirstOwnLoop) SetLoop(IsSelected() ? kLoopOn : kLoopOff);
    if (GetCel() != oldCel || GetLoop() != oldLoop) QueueSyntheticMouseMove();
}
