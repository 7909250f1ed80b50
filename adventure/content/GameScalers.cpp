/*
 * Plays sequences by letting each modifier add its successor when it ends. The two scalers carry
 * the remaining steps with them: Done takes the first and moves the rest into a new scaler, and
 * the scaler that finds the list empty performs the final effect. FrzAnimCycler carries no list;
 * its Step draws cels and counts loops, and its Done advances the object's animIndex and starts
 * that command. Scene objects are looked up again by index at each link, so an index must go on
 * naming the same object in sceneItems while its sequence runs.
 */
#include "adventure/content/GameScalers.h"

#include <cwchar>

#include "adventure/flow/MinGameScript.h"
#include "scene/Actor.h"
#include "scene/ResAnim.h"
#include "shell/Random.h"

namespace {

// The cels of the item's animation, 0 without one.
int CelsOf(const Actor* actor) {
    const ResAnim* anim = actor ? actor->GetAnim() : nullptr;
    return anim ? anim->GetCels() : 0;
}

// The pointer is borrowed; sceneItems keeps ownership. Null stands for a null owner, an index out
// of range or an empty slot.
HOGItem* SceneItemAt(MinGameScript* owner, int index) {
    if (!owner || index < 0 || static_cast<size_t>(index) >= owner->sceneItems.size()) return nullptr;
    return owner->sceneItems[index].get();
}

// Takes the first step off the list; null when there is none.
std::unique_ptr<ScaleStep> TakeFirstStep(ScaleSteps& steps) {
    if (steps.empty()) return nullptr;
    std::unique_ptr<ScaleStep> first = std::move(steps.front());
    steps.erase(steps.begin());
    return first;
}

}  // namespace

// The four steps take 250 + 250 + 125 + 200 = 825 ms. Each chain needs a list of its own, because
// it consumes the steps as it runs.
ScaleSteps MakeFoundPulseSteps() {
    ScaleSteps steps;
    steps.push_back(std::make_unique<ScaleStep>(1.0f, 250));
    steps.push_back(std::make_unique<ScaleStep>(1.2f, 250));
    steps.push_back(std::make_unique<ScaleStep>(1.0f, 125));
    steps.push_back(std::make_unique<ScaleStep>(0.001f, 200));
    return steps;
}

// ---- MyScaler ------------------------------------------------------------

MyScaler::MyScaler(int duration, int cycleType, double endScaleX, double endScaleY, int loops, int itemIndex,
                   ScaleSteps steps, MinGameScript* owner)
    : Scaler(duration, std::wstring(), cycleType, endScaleX, endScaleY, loops), steps_(std::move(steps)),
      itemIndex_(itemIndex), owner_(owner) {}

// A scaler handed all four pulse steps is followed by four more, holding 3, 2, 1 and 0 steps; the
// last of them finds nothing to take and reports the object.
void MyScaler::Done() {
    // Copied to locals so that nothing after Scaler::Done reads this object's members.
    MinGameScript* owner = owner_;
    const int index = itemIndex_;
    std::unique_ptr<ScaleStep> next = TakeFirstStep(steps_);
    if (next) {
        // Without the object the chain stops here: the remaining steps are freed with this scaler
        // and OnFoundItemShrunk is not called.
        if (HOGItem* item = SceneItemAt(owner, index))
            item->AddModifier(new MyScaler(next->duration, 1, next->scale, next->scale, 1, index, std::move(steps_),
                                           owner),
                              static_cast<TimeShift*>(nullptr));
        Scaler::Done();
        return;
    }
    // The stock end first: the found object's fate may stop its modifiers.
    Scaler::Done();
    if (owner) owner->OnFoundItemShrunk(index);
}

// ---- MyMarketingLogoScaler -------------------------------------------------

MyMarketingLogoScaler::MyMarketingLogoScaler(int duration, int cycleType, double endScaleX, double endScaleY,
                                             int loops, ScaleSteps steps, MinGameScript* owner)
    : Scaler(duration, std::wstring(), cycleType, endScaleX, endScaleY, loops), steps_(std::move(steps)),
      owner_(owner) {}

// Chains like MyScaler::Done, but on the owner's logo, and the stock end comes last here, after
// the reset.
void MyMarketingLogoScaler::Done() {
    MinGameScript* owner = owner_;
    Actor* logo = owner ? owner->logoItem.get() : nullptr;
    std::unique_ptr<ScaleStep> next = TakeFirstStep(steps_);
    if (next) {
        if (logo)
            logo->AddModifier(
                new MyMarketingLogoScaler(next->duration, 1, next->scale, next->scale, 1, std::move(steps_), owner),
                static_cast<TimeShift*>(nullptr));
        Scaler::Done();
        return;
    }
    if (logo) {
        // Alpha and scale go back to full so that the next showing does not start from the pulse's
        // last, tiny scale.
        logo->SetVisible(false);
        logo->SetEnabled(false);
        logo->SetAlpha(255);
        logo->SetScale(1.0);
        logo->SetVisible(false);
    }
    // The pulse is over: the scene's rules run again.
    if (owner) owner->logoAnimating = false;
    Scaler::Done();
}

// ---- FrzAnimCycler ---------------------------------------------------------

FrzAnimCycler::FrzAnimCycler(int duration, int cycleType, int loops, int itemIndex, MinGameScript* owner,
                             const std::wstring& frames)
    : Cycler(duration, std::wstring(), cycleType, loops, frames), itemIndex_(itemIndex), owner_(owner) {}

void FrzAnimCycler::Step(double t, double curved) {
    // Other cycle types draw nothing and never reach Done from here.
    if (cycleType_ < 1 || cycleType_ > 4) return;
    Item* target = GetTarget();
    if (!target || !target->IsA(kTypeActor)) return;
    Actor* actor = static_cast<Actor*>(target);
    const int n = CelsOf(actor);
    if (n <= 0) return;
    double scaled = double(n) * curved;
    // NaN is the one value unequal to itself and becomes 0. The limits keep the product within
    // int, since converting a larger double is undefined.
    if (!(scaled == scaled)) scaled = 0.0;
    if (scaled > 1e9) scaled = 1e9;
    if (scaled < -1e9) scaled = -1e9;
    const int f = int(scaled);

    // A pass is over: again while loops remain, else the last cel and the end.
    auto endPass = [&](int lastCel) {
        // Three loops restart twice and end on the third pass; 1 and 0 both end after the first.
        if (--loops_ > 0) {
            Start();
            return;
        }
        actor->SetCel(lastCel);
        Done();
    };
    switch (cycleType_) {
    case 1:
        // With 8 cels, curved 0.5 gives f = 4, so cel 4 here and cel 3 in the backward case; 1.0
        // gives f = 8 and ends the pass.
        if (f < n)
            actor->SetCel(f);
        else
            endPass(n - 1);
        return;
    case 2:
        if (f < n)
            actor->SetCel(n - f - 1);
        else
            endPass(0);
        return;
    case 3:
        // The way back mirrors the way out: with 8 cels, f = 10 shows cel 5, and the turn shows
        // cel 7 twice, at f = 7 and 8. The pass ends at f = 16, when curved reaches 2.
        if (f < n)
            actor->SetCel(f);
        else if (f < 2 * n)
            actor->SetCel(2 * n - f - 1);
        else
            endPass(0);
        return;
    default:
        // The random type goes by t, not curved: it holds the present cel until the time is up,
        // then picks one cel per pass.
        if (t < 1.0) return;
        actor->SetCel(ts::Rand() % n);
        if (--loops_ > 0)
            Start();
        else
            Done();
        return;
    }
}

void FrzAnimCycler::Done() {
    MinGameScript* owner = owner_;
    const int index = itemIndex_;
    // A non-null item also proves the owner non-null, which the DELAY branch relies on.
    HOGItem* item = SceneItemAt(owner, index);
    // An object without commands has nothing to play next.
    if (item && !item->anims.empty()) {
        // The list wraps around: with 3 commands, index 2 goes to 0. A negative index counts as 0
        // and so goes to 1.
        item->animIndex = int((size_t(item->animIndex < 0 ? 0 : item->animIndex) + 1) % item->anims.size());
        const ItemAnimRecord* command = item->anims[item->animIndex];
        if (command) {
            const std::wstring& type = command->type;
            const int cels = CelsOf(item);
            // Speed is the time per cel: 50 with 8 cels lasts 400 ms.
            const int duration = command->speed * cels;
            wchar_t stop[48];
            // Cel 3 and frame 9 give "3:9"; the buffer has room for any two ints.
            std::swprintf(stop, sizeof stop / sizeof stop[0], L"%d:%d", item->GetCel(), command->frame);
            // The plain and _STOP forms share cycle types 1 and 2; only the _STOP forms pass the
            // range text. DELAY adds no cycler and leaves the wait to the owner's queue.
            if (type == L"FORWARD")
                item->AddModifier(new FrzAnimCycler(duration, 1, command->loops, index, owner, std::wstring()),
                                  static_cast<TimeShift*>(nullptr));
            else if (type == L"BACKWARD")
                item->AddModifier(new FrzAnimCycler(duration, 2, command->loops, index, owner, std::wstring()),
                                  static_cast<TimeShift*>(nullptr));
            else if (type == L"FORWARD_STOP")
                item->AddModifier(new FrzAnimCycler(duration, 1, command->loops, index, owner, stop),
                                  static_cast<TimeShift*>(nullptr));
            else if (type == L"BACKWARD_STOP")
                item->AddModifier(new FrzAnimCycler(duration, 2, command->loops, index, owner, stop),
                                  static_cast<TimeShift*>(nullptr));
            else if (type == L"DELAY")
                owner->animCueDelays.push_back(MinGameScript::AnimCueDelay{command->time, index, 0});
        }
    }
    Cycler::Done();
}
