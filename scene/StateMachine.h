// A state machine item: a numbered current state, a requested (next)
// state, a delayed state with its deadline, a cue target (the item's cue
// name) and ten variable slots.  Requests become EnterState calls during
// the machine's update: a request made before the update's own children
// and modifiers have run is entered in the same frame, one made by the
// entered state is entered in the next.  Subclasses supply EnterState.
//
// A machine finishes once per run (through Finish, or when it is taken out
// of its parent): it cues its target and then, with autoDelete, leaves its
// parent and is queued for deletion with the main root item (deleted at
// once only while there is none); otherwise it is removed from its parent.
#pragma once

#include <string>

#include "scene/Item.h"
#include "scene/ItemLink.h"

template <class T>
class TStateMachine : public T {
public:
    static constexpr int kVariableCount = 10;

    TStateMachine();
    ~TStateMachine() override;

    bool IsA(int typeId) const override { return typeId == kTypeStateMachine || T::IsA(typeId); }
    // "autoDelete", "cueData", "state" (a number, requested at once), then
    // the base's names.
    bool SetProperty(const std::wstring& name, const std::wstring& value) override;
    // Requests the state after the current one, whatever was sent.
    void OnCue(Item* source, int type, int data) override;
    void Update() override;
    // Taken out of its parent: finishes (once per run).
    void OnRemoved() override;

    virtual bool GetAutoDelete() const { return autoDelete_; }
    // The slot's number (0 for a slot out of range).
    virtual int GetVariable(int index) const;
    virtual int GetState() const { return currentState_; }
    virtual int GetDelayedState() const { return delayedState_; }
    virtual int GetCueData() const { return cueData_; }
    virtual void SetAutoDelete(bool autoDelete) { autoDelete_ = autoDelete; }
    virtual void SetCueData(int data) { cueData_ = data; }
    // A number in the slot; the slot no longer names an item.
    virtual void SetVariable(int index, int value);
    // An item in the slot; it reads null once the item is deleted.
    virtual void SetVariableItem(int index, Item* item);
    virtual void CancelDelayedState() { delayDeadline_ = 0; }
    // delay > 0: the state becomes pending when the parent's clock (the
    // machine's own without a parent) has run the delay; a later delayed
    // request replaces it.  Otherwise the state (-1: the one after the
    // current) is entered at the next update; a later request replaces it.
    virtual void SetState(int state, int delay);
    virtual void EnterState() = 0;
    // Cues the target and deletes or removes the machine.  Once per run:
    // later calls do nothing.  The machine may be gone when this returns
    // (no main root item): the caller touches nothing of it after.
    virtual void Finish();
    virtual void StartWithState(const std::wstring& cueName, int state);
    // Resets the states, takes the cue name, joins the parent (when given)
    // and requests state 0.
    virtual void Run(Item* parent, const std::wstring& cueName);

    // The item in the slot; null for a number, a deleted item or a slot out
    // of range.
    Item* GetVariableItem(int index) const;
    int GetDelayDeadline() const { return delayDeadline_; }
    int GetNextState() const { return nextState_; }
    bool IsChangePending() const { return changePending_; }
    // Finish ran in this run.
    bool IsFinished() const { return finished_; }

protected:
    // The time delays are measured on: the parent's, else the machine's own.
    int DelayClock() const;

    // Raised by the destructor while set: the callers that may see the
    // machine deleted under them (by a cue handler, or by Finish without a
    // main root item) watch it.
    bool* destroyedFlag_ = nullptr;

    bool autoDelete_ = true;
    int cueData_ = 0;
    int delayDeadline_ = 0;
    int delayedState_ = -1;
    int variables_[kVariableCount] = {};
    ItemLink variableItems_[kVariableCount];
    int nextState_ = -1;
    int currentState_ = -1;
    bool changePending_ = false;
    bool finished_ = false;
};

// Watches a state machine for its deletion within a scope: Gone() answers
// true once the machine has been deleted.  Scopes nest.
class MachineWatch {
public:
    explicit MachineWatch(bool*& flag) : flag_(flag), outer_(flag) { flag = &gone_; }
    ~MachineWatch() {
        if (gone_) {
            if (outer_) *outer_ = true;
        } else {
            flag_ = outer_;
        }
    }
    bool Gone() const { return gone_; }

private:
    bool*& flag_;
    bool* outer_;
    bool gone_ = false;
};

class StateMachine : public TStateMachine<Item> {
public:
    StateMachine() = default;
};

extern template class TStateMachine<Item>;
