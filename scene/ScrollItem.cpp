/*
 * Scrolls by moving the item itself inside its parent. ScrollTo measures the children into
 * bounds_, turns two fractions into an offset and stores the resulting position in scroll_, which
 * GetClipRect then undoes. bounds_ is only as fresh as the last measurement, and the CanScroll
 * queries read it without measuring again.
 */
#include "scene/ScrollItem.h"

#include <algorithm>
#include <cmath>

#include "shell/Display.h"
#include "shell/TextUtils.h"

namespace {

// The overhang times the fraction, truncated; a fraction that is not a
// number scrolls nowhere.
int ScrollOffset(int overhang, double fraction) {
    const double v = double(overhang) * fraction;
    if (!std::isfinite(v)) return 0;
    // Converting a double outside the int range is undefined, so large products are pinned before
    // the cast.
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483647.0) return -2147483647;
    return int(v);
}

}  // namespace

ScrollItem::ScrollItem() { SetName(L"ScrollItem"); }

ts::Rect ScrollItem::GetClipRect() const {
    ts::Rect clip = Item::GetClipRect();
    clip.Offset(ts::Point(-scroll_.x, -scroll_.y));
    return clip;
}

bool ScrollItem::SetProperty(const std::wstring& name, const std::wstring& value) {
    if (name == L"lineSize") {
        SetLineSize(ts::ParseInt(value));
        return true;
    }
    if (name == L"pageSize") {
        SetPageSize(ts::ParseInt(value));
        return true;
    }
    return Item::SetProperty(name, value);
}

ts::Rect ScrollItem::UpdateContentBounds() {
    const ts::Rect start = ConvertRect(this, ts::Rect(), 2, 0);
    GetChildrenBounds(bounds_, start, true);
    return bounds_;
}

bool ScrollItem::NeedsScrolling() {
    Item* parent = GetParent();
    if (!parent) return false;
    UpdateContentBounds();
    return bounds_.height > parent->GetHeight();
}

// Content 500 high in a parent 200 high overhangs by 300, so fy 0.5 places the item 150 above the
// parent's clip top. Content that fits has overhang 0 and stays at the clip origin for every
// fraction.
void ScrollItem::ScrollTo(double fx, double fy) {
    UpdateContentBounds();
    Item* parent = GetParent();
    if (!parent) return;
    const int maxX = std::max(0, bounds_.width - parent->GetWidth());
    const int maxY = std::max(0, bounds_.height - parent->GetHeight());
    const ts::Rect clip = parent->GetClipRect();
    scroll_ = ts::Point(clip.x - ScrollOffset(maxX, fx), clip.y - ScrollOffset(maxY, fy));
    SetPosition(scroll_);
}

void ScrollItem::Draw(const DrawContext& context) {
    Item* parent = GetParent();
    ts::Display* display = context.display;
    if (!parent || !display) {
        Item::Draw(context);
        return;
    }
    // The display clips in root coordinates, so the parent's own rectangle is converted first.
    const ts::Rect viewport = ConvertRect(parent, ts::Rect(0, 0, parent->GetWidth(), parent->GetHeight()), 2, 0);
    display->SetClipRect(&viewport);
    Item::Draw(context);
    display->SetClipRect(nullptr);
}
