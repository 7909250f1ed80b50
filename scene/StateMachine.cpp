/*
 * Runs the state machine's cycle. SetState only records a request; Update turns an expired delay
 * into a request and then enters whatever is pending, so states change at one place in the frame.
 * Finish ends a run, and because cue handlers and removal can delete the machine, code that goes
 * on after them asks a MachineWatch first.
 */
#include "scene/StateMachine.h"

#include <algorithm>
#include <limits>

#include "scene/AttributeNumbers.h"
#include "scene/RootItem.h"
#include "shell/DebugStream.h"
#include "shell/TextUtils.h"

template <class T>
TStateMachine<T>::TStateMachine() {
    this->SetName(L"StateMachine");
}

// Raises the flag of the innermost watch; that watch passes it to the outer ones as the scopes
// unwind.
template <class T>
TStateMachine<T>::~TStateMachine() {
    if (destroyedFlag_) *destroyedFlag_ = true;
}

template <class T>
bool TStateMachine<T>::SetProperty(const std::wstring& name, const std::wstring& value) {
    if (name == L"autoDelete") {
        SetAutoDelete(ts::ParseBool(value));
        return true;
    }
    if (name == L"cueData") {
        SetCueData(LeadingInt(value));
        return true;
    }
    if (name == L"state") {
        SetState(ts::ParseInt(value), 0);
        return true;
    }
    return T::SetProperty(name, value);
}

template <class T>
int TStateMachine<T>::GetVariable(int index) const {
    return index >= 0 && index < kVariableCount ? variables_[index] : 0;
}

template <class T>
void TStateMachine<T>::SetVariable(int index, int value) {
    if (index < 0 || index >= kVariableCount) return;
    variables_[index] = value;
    variableItems_[index].Set(nullptr);
}

template <class T>
void TStateMachine<T>::SetVariableItem(int index, Item* item) {
    if (index < 0 || index >= kVariableCount) return;
    variables_[index] = 0;
    variableItems_[index].Set(item);
}

template <class T>
Item* TStateMachine<T>::GetVariableItem(int index) const {
    return index >= 0 && index < kVariableCount ? variableItems_[index].Get() : nullptr;
}

template <class T>
int TStateMachine<T>::DelayClock() const {
    const Item* parent = this->GetParent();
    return parent ? parent->GetTime() : this->GetTime();
}

// Immediate and delayed requests are kept apart, so neither cancels the other. At clock 1000 a
// delay of 500 sets the deadline to 1500.
template <class T>
void TStateMachine<T>::SetState(int state, int delay) {
    if (delay > 0) {
        delayedState_ = state;
        // A delay that would carry the deadline past the clock's range waits
        // until the end of the range.
        const long long deadline = static_cast<long long>(DelayClock()) + delay;
        delayDeadline_ = static_cast<int>(std::min<long long>(deadline, std::numeric_limits<int>::max()));
        return;
    }
    // With current state 2, -1 requests state 3. A delayed -1 is resolved only when its deadline
    // passes, against the state current by then.
    if (state == -1) state = currentState_ + 1;
    nextState_ = state;
    changePending_ = true;
}

template <class T>
void TStateMachine<T>::OnCue(Item*, int, int) {
    SetState(currentState_ + 1, 0);
}

template <class T>
void TStateMachine<T>::Update() {
    MachineWatch watch(destroyedFlag_);
    T::Update();
    if (watch.Gone()) return;
    // A deadline of 0 means no delay is running. An expired delay becomes pending here and is
    // entered by the test below in the same update.
    if (delayDeadline_ > 0 && DelayClock() >= delayDeadline_) {
        delayDeadline_ = 0;
        SetState(delayedState_, 0);
        delayedState_ = -1;
    }
    if (changePending_) {
        currentState_ = nextState_;
        // Cleared before EnterState, so a request made by the entered state survives until the
        // next update. Nothing follows the call, as the state may delete the machine.
        changePending_ = false;
        EnterState();
    }
}

template <class T>
void TStateMachine<T>::OnRemoved() {
    T::OnRemoved();
    Finish();
}

template <class T>
void TStateMachine<T>::Finish() {
    if (finished_) return;
    // Set before cueing and leaving the parent, because leaving calls Finish again through
    // OnRemoved.
    finished_ = true;
    MachineWatch watch(destroyedFlag_);
    const std::wstring& cue = this->GetCue();
    if (!cue.empty()) {
        Item* target = gRootItem ? gRootItem->FindItem(cue) : nullptr;
        if (target)
            target->OnCue(this, 0, cueData_);
        else
            ts::DebugStream() << L"Cue target not found! " << this->GetName() << L" is trying to cue " << cue;
        // The cued item's handler may have deleted the machine, so no member is read before this
        // test.
        if (watch.Gone()) return;
    }
    if (autoDelete_) {
        // The machine may be inside its own update, or inside a Remove
        // walking its parent's children: it leaves the parent now and is
        // deleted after the frame's update.
        if (Item* parent = this->GetParent()) parent->RemoveChild(this);
        if (watch.Gone()) return;
        if (gRootItem && gRootItem != static_cast<Item*>(this))
            gRootItem->QueueDelete(this);
        else
            delete this;
        return;
    }
    this->Remove(true);
}

template <class T>
void TStateMachine<T>::StartWithState(const std::wstring& cueName, int state) {
    this->SetCue(cueName);
    currentState_ = state;
    SetState(0, 0);
}

// The old run's states are cleared before the parent is joined, and clearing finished_ lets a
// machine that has ended run and finish again.
template <class T>
void TStateMachine<T>::Run(Item* parent, const std::wstring& cueName) {
    delayDeadline_ = 0;
    delayedState_ = -1;
    nextState_ = -1;
    currentState_ = -1;
    finished_ = false;
    this->SetCue(cueName);
    if (parent) parent->AddChild(this);
    SetState(currentState_ + 1, 0);
}

// The member bodies are in this source file, so a base type must be instantiated here to be usable
// elsewhere.
template class TStateMachine<Item>;
