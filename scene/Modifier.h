// A timed behaviour attached to an item, its target.  Each frame the
// target's update turns the time passed on the target's clock into a
// normalised t (0 at the start, 1 after the duration) and hands t and the
// curved t to Step.  A modifier is an item whose parent and target are the
// item it modifies; it is never in a child list.  The target owns it.
#pragma once

#include <string>

#include "scene/Item.h"

class TimeShift;
class XmlData;

class Modifier : public Item {
public:
    Modifier(int duration, const std::wstring& cue);
    // The defaults, then the element's "cue", "name" and "duration"; a
    // missing or empty attribute keeps the default.
    explicit Modifier(XmlData& element);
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
    // Deletes the curve, then takes the one the process-wide modifier
    // factory makes of the name (none for an empty or unknown name).
    virtual void SetTimeShiftByName(const std::wstring& name);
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
    // The ending of the modifiers that delete themselves (cyclers, movers,
    // deformers): Modifier::Done, then off the target's list and deleted.
    // A cue handler may delete the modifier meanwhile (by stopping the
    // target's modifiers); then it is not touched again.  Either way the
    // object is gone when this returns: the caller returns at once.
    void DoneAndDelete();

    bool removeTargetWhenDone_ = false;
    bool running_ = false;
    int duration_ = 0;
    int startTime_ = 0;
    TimeShift* timeShift_ = nullptr;

private:
    // Set while DoneAndDelete runs; the destructor raises it.
    bool* destroyedFlag_ = nullptr;
};
