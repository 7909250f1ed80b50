// The knob of a slider: a button without clicks that is dragged along its
// track (the drag handler's confines) and reports its place on the track
// as a value from 0 to 1, posted as kind 26 with d1 = value x 1000.  A
// vertical knob counts from the bottom.  Volume sliders are made of it, and
// progress bars follow its events.
#pragma once

#include "scene/Button.h"
#include "scene/ItemLink.h"

class DragHandler;

class SliderKnob : public Button {
public:
    // The button's handlers make way for one DragHandler.
    SliderKnob();
    ~SliderKnob() override = default;

    bool IsA(int typeId) const override {
        return typeId == kTypeBase || typeId == kTypeItem || typeId == kTypeActor || typeId == kTypeSliderKnob;
    }
    // "horizontal", then the button's names.
    bool SetProperty(const std::wstring& name, const std::wstring& value) override;
    // The value from the position on the track, posted with d2 0 (flag
    // set) or -1 (a value set by code without notice).
    void OnDragged(int flag) override;

    virtual float GetValue() const { return value_; }
    virtual void SetHorizontal(bool horizontal) { horizontal_ = horizontal; }
    // Places the knob at the value on its track; with notify a changed
    // value plays the click sound and posts like a drag.
    virtual void SetValue(float value, bool notify);
    virtual void SendValue() { OnDragged(1); }

    bool IsHorizontal() const { return horizontal_; }
    // The knob's drag handler (null once someone removed it).
    DragHandler* GetDragHandler() const;

private:
    // The track: the drag handler's confines.
    ts::Rect Track() const;

    bool horizontal_ = true;
    float value_ = 0.0f;
    ItemLink drag_;
};
