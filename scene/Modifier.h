// A timed behaviour attached to an item, its target.  Each frame the
// target's update turns the time passed on the target's clock into a
// normalised t (0 at the start, 1 after the duration) and hands t and the
// curved t to Step.  A modifier is an item whose parent and target are the
// item it modifies; it is never in a child list.  The target owns it.
#pragma once

#include <string>

#include "scene/Item.h"

class TimeShift;

class Modifier : public Item {
public:
    Modifier(int duration, const std::wstring& cue);
    Modifier(const Modifier& source);
    // Deletes the curve.
    ~Modifier() override;

    bool IsA(int typeId) const override {
        return typeId == kTypeBase || typeId == kTypeItem || typeId == kTypeModifier;
    }
    // (Modifier: _name=N duration=D[ cue=C][ _pTimeShift "..."])
    std::wstring Describe(bool withModifiers) const override;
    // A plain modifier gives no copy.
    Item* Clone(int arg) const override { return nullptr; }
    void Update() override;

    virtual int GetDuration() const { return duration_; }
    virtual int GetStartTime() const { return startTime_; }
    virtual void SetDuration(int duration) { duration_ = duration; }
    virtual void SetStartTime(int startTime) { startTime_ = startTime; }
    // Takes ownership of the curve (may be null); a previous, different
    // curve is deleted.
    virtual void SetTimeShift(TimeShift* timeShift);
    virtual void Step(double t, double curved) {}
    // Cues the item named by the cue and, when asked, queues the target for
    // deletion.  The modifier keeps running.
    virtual void Done();
    virtual void SetRemoveTargetWhenDone(bool remove) { removeTargetWhenDone_ = remove; }
    // Starts a pass: the start time is taken at the next update.
    virtual void Start();

    TimeShift* GetTimeShift() const { return timeShift_; }
    bool IsRunning() const { return running_; }
    bool GetRemoveTargetWhenDone() const { return removeTargetWhenDone_; }

protected:
    bool removeTargetWhenDone_ = false;
    bool running_ = false;
    int duration_ = 0;
    int startTime_ = 0;
    TimeShift* timeShift_ = nullptr;
};
