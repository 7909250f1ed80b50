/*
 * Runs a timed pass on a target item and ends it with a cue. Start arms the pass, the first Update
 * after it takes the start time from the target's clock, and each later one hands the progress to
 * Step, which subclasses override. An ending may delete the modifier while its own methods are
 * still on the stack, so Done and DoneAndDelete watch a flag that the destructor raises.
 */
#include "scene/Modifier.h"

#include "scene/ModifierFactory.h"
#include "scene/RootItem.h"
#include "scene/XmlData.h"
#include "scene/TimeShift.h"
#include "shell/DebugStream.h"

Modifier::Modifier(int duration, const std::wstring& cue) : Item(L"Modifier"), duration_(duration) {
    SetCue(cue);
}

Modifier::Modifier(XmlData& element) : Item(L"Modifier") {
    std::wstring text;
    if (element.GetString(L"cue", text, std::wstring())) SetCue(text);
    if (element.GetString(L"name", text, std::wstring())) SetName(text);
    int duration = 0;
    if (element.GetInt(L"duration", duration, 0)) duration_ = duration;
}

// The curve is cloned because each modifier deletes its own. The running state and start time come
// along, so a copy of a running modifier goes on in the same pass; the destruction flag is not
// copied.
Modifier::Modifier(const Modifier& source)
    : Item(source),
      removeTargetWhenDone_(source.removeTargetWhenDone_),
      running_(source.running_),
      duration_(source.duration_),
      startTime_(source.startTime_),
      timeShift_(source.timeShift_ ? source.timeShift_->Clone() : nullptr) {}

Modifier::~Modifier() {
    if (destroyedFlag_) *destroyedFlag_ = true;
    delete timeShift_;
}

std::wstring Modifier::Describe(bool) const {
    std::wstring text = L"(Modifier: _name=" + GetName() + L" duration=" + std::to_wstring(duration_);
    if (!GetCue().empty()) text += L" cue=" + GetCue();
    if (timeShift_) text += L" _pTimeShift \"" + timeShift_->Describe(false) + L"\"";
    return text + L")";
}

void Modifier::SetTimeShift(TimeShift* timeShift) {
    if (timeShift_ != timeShift) delete timeShift_;
    timeShift_ = timeShift;
}

// The pointer is cleared right after the delete, otherwise SetTimeShift would delete the same
// curve again.
void Modifier::SetTimeShiftByName(const std::wstring& name) {
    delete timeShift_;
    timeShift_ = nullptr;
    if (!gModifierFactory) {
        if (!name.empty()) ts::DebugStream() << L"No modifier factory: curve " << name << L" not made";
        return;
    }
    SetTimeShift(gModifierFactory->CreateTimeShift(name));
}

void Modifier::Start() {
    running_ = true;
    startTime_ = 0;
}

void Modifier::Update() {
    Item::Update();
    if (!running_) return;
    Item* target = GetTarget();
    const int now = target ? target->GetTime() : GetTime();
    // Zero stands for "not taken yet".
    if (startTime_ == 0) startTime_ = now;
    // A pass of no length is over at once.
    const double t = duration_ > 0 ? double(now - startTime_) / double(duration_) : 1.0;
    // t is not cut at 1: with a duration of 400 and a start at 1000, time 1100 gives 0.25 and time
    // 1500 gives 1.25.
    const double curved = timeShift_ ? timeShift_->Curve(t) : t;
    // Must stay last, since a Step that ends the pass may delete this object.
    Step(t, curved);
}

void Modifier::Done() {
    // The cued item may delete this modifier (by stopping its target's
    // modifiers, or with the target): then nothing of it is touched again.
    bool destroyed = false;
    // Calls can nest, and the destructor raises only the innermost flag, so each level passes the
    // news to the one outside it.
    bool* outer = destroyedFlag_;
    destroyedFlag_ = &destroyed;
    if (!GetCue().empty()) {
        Item* cued = gRootItem ? gRootItem->FindItem(GetCue()) : nullptr;
        if (cued)
            cued->OnCue(this, 0, 0);
        else
            ts::DebugStream() << L"Cue target not found! " << GetName() << L" is trying to cue " << GetCue();
    }
    if (destroyed) {
        if (outer) *outer = true;
        return;
    }
    destroyedFlag_ = outer;
    if (removeTargetWhenDone_ && GetTarget()) GetTarget()->RemoveSelf();
}

void Modifier::DoneAndDelete() {
    bool destroyed = false;
    bool* outer = destroyedFlag_;
    destroyedFlag_ = &destroyed;
    // Named with its class because Mover overrides Done to call this method; a virtual call would
    // recurse without end.
    Modifier::Done();
    if (destroyed) {
        // Deleted by a cue handler; tell an enclosing call too.
        if (outer) *outer = true;
        return;
    }
    destroyedFlag_ = outer;
    if (outer) return;  // an enclosing DoneAndDelete deletes it
    // Taken off the list before the delete, so that the target keeps no pointer to a dead
    // modifier.
    if (Item* parent = GetParent()) parent->RemoveModifier(this);
    delete this;
}
