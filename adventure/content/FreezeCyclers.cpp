/*
 * Links the steps of the clock's freezing and melting. When a switch or clock step ends, its Done
 * hides the actor that has just played, brings up the successors where there are any, and then
 * hands on to Cycler::Done. Successors are looked up on the owner, not through the cycler's
 * target, so a null owner leaves just the stock end. The two frame cyclers add nothing to it.
 */
#include "adventure/content/FreezeCyclers.h"

#include <climits>

#include "adventure/content/GameCyclers.h"
#include "adventure/content/OwnedPtr.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/Actor.h"

namespace {

void HideOnFirstCel(Actor* actor) {
    if (!actor) return;
    actor->SetVisible(false);
    actor->SetCel(0);
}

void ShowOnFirstCel(Actor* actor) {
    if (!actor) return;
    actor->SetVisible(true);
    actor->SetCel(0);
}

}  // namespace

void StartFrozenLoop(Actor* actor) {
    if (!actor || !actor->GetAnim()) return;
    // Twelve cels, for example, give passes of 12 * 67 = 804 ms.
    actor->AddModifier(new Cycler(PlayOnceDuration(actor), std::wstring(), 1, INT_MAX, std::wstring()),
                       static_cast<TimeShift*>(nullptr));
}

FreezeCyclerBase::FreezeCyclerBase(int duration, MinGameScript* owner)
    : Cycler(duration, std::wstring()), owner_(owner) {}

void FrzSwitchFreezeCycler::Done() {
    if (owner_) {
        HideOnFirstCel(RawPtr(owner_->freezeButtonOverlay1));
        // Unlike the clock's successors, overlay 3 keeps whatever cel it had.
        if (Actor* overlay3 = RawPtr(owner_->freezeButtonOverlay3)) overlay3->SetVisible(true);
    }
    Cycler::Done();
}

void FrzFreezeCycler::Done() {
    if (owner_) {
        HideOnFirstCel(RawPtr(owner_->frozenClockAnim1));
        Actor* clock2 = RawPtr(owner_->frozenClockAnim2);
        ShowOnFirstCel(clock2);
        StartFrozenLoop(clock2);
        Actor* overlay2 = RawPtr(owner_->freezeButtonOverlay2);
        ShowOnFirstCel(overlay2);
        StartFrozenLoop(overlay2);
    }
    Cycler::Done();
}

void FrzFrameFreezeCycler::Done() { Cycler::Done(); }

void FrzSwitchMeltCycler::Done() {
    if (owner_) HideOnFirstCel(RawPtr(owner_->freezeButtonOverlay3));
    Cycler::Done();
}

void FrzMeltCycler::Done() {
    if (owner_) HideOnFirstCel(RawPtr(owner_->frozenClockAnim3));
    Cycler::Done();
}

void FrzFrameMeltCycler::Done() { Cycler::Done(); }
