/*
 * Converts between a knob's pixel position and its value. A drag computes the value from the
 * position and posts it; SetValue goes the other way, placing the knob first and then running the
 * same OnDragged, so both paths end in one event. The track is read from the drag handler each
 * time and is empty without one.
 */
#include "scene/SliderKnob.h"

#include <cmath>

#include "scene/DragHandler.h"
#include "scene/RootItem.h"
#include "scene/SceneEvents.h"
#include "scene/SoundSystem.h"
#include "shell/TextUtils.h"

namespace {

// value x 1000 truncated, kept inside the int range.
int KnobEventValue(float value) {
    const double v = double(value) * 1000.0;
    if (!std::isfinite(v)) return 0;
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483647.0) return -2147483647;
    return int(v);
}

// length x value truncated, kept inside the int range.
int KnobOffset(int length, float value) {
    const double v = double(length) * double(value);
    if (!std::isfinite(v)) return 0;
    // The limit is half the int range, which leaves room for the track origin and half snap that
    // SetValue adds.
    if (v >= 1073741823.0) return 1073741823;
    if (v <= -1073741823.0) return -1073741823;
    return int(v);
}

}  // namespace

SliderKnob::SliderKnob() {
    SetName(L"SliderKnob");
    RemoveAllHandlers();
    auto* drag = new DragHandler;
    AddHandler(drag);
    drag_.Set(drag);
}

DragHandler* SliderKnob::GetDragHandler() const { return static_cast<DragHandler*>(drag_.Get()); }

ts::Rect SliderKnob::Track() const {
    DragHandler* drag = GetDragHandler();
    return drag ? drag->GetConfines() : ts::Rect();
}

bool SliderKnob::SetProperty(const std::wstring& name, const std::wstring& value) {
    if (name == L"horizontal") {
        SetHorizontal(ts::ParseBool(value));
        return true;
    }
    return Button::SetProperty(name, value);
}

// A vertical knob at y 25 on a track from 0 with height 100 has value 0.75 and posts 750.
void SliderKnob::OnDragged(int flag) {
    const ts::Rect t = Track();
    const ts::Point p = GetPosition();
    // A track of no length has no positions along it: its value is 0.
    if (horizontal_)
        value_ = t.width == 0 ? 0.0f : float(p.x - t.x) / float(t.width);
    else
        value_ = t.height == 0 ? 0.0f : 1.0f - float(p.y - t.y) / float(t.height);
    if (gRootItem) gRootItem->PostEvent(kEventSliderValue, GetClickID(), KnobEventValue(value_), flag ? 0 : -1);
}

void SliderKnob::SetValue(float value, bool notify) {
    // The sound is decided before value_ is overwritten, as only a changed value plays it.
    if (notify && value != value_) PlayWidgetSound(GetClickSound());
    value_ = value;
    const ts::Rect t = Track();
    DragHandler* drag = GetDragHandler();
    // Without a handler the snap counts as 1, and integer halving makes that 0.
    const int halfSnap = (drag ? drag->GetSnapTo() : 1) / 2;
    ts::Point p = GetPosition();
    if (horizontal_)
        p.x = KnobOffset(t.width, value) + halfSnap + t.x;
    else
        p.y = (t.y + t.height - 1) - KnobOffset(t.height, value) - halfSnap;
    SetPosition(p);
    // This computes value_ again from the position just set, so GetValue reports the value of the
    // whole pixel, which can differ slightly from the argument.
    OnDragged(notify ? 1 : 0);
}
