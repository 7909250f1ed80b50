/*
 * Keeps a thumb on a track and turns its place into scroll fractions for a linked item. Setting a
 * part's image adds the part to the tree with its click id and priority, and the layout works out
 * the track from the part heights. Clicks arrive in HandleEvent, which picks a target position and
 * gives the thumb a MoveTo. Update reads the thumb's position and passes the fractions on, so a
 * drag and a click scroll the item by the same path. No other scroll position is stored here.
 */
#include "scene/ScrollBar.h"

#include <algorithm>

#include "scene/MoveTo.h"
#include "scene/RootItem.h"
#include "scene/SceneEvents.h"
#include "scene/ScrollItem.h"
#include "shell/ApplicationWin32.h"
#include "shell/DebugStream.h"
#include "shell/InputEvent.h"
#include "shell/TextUtils.h"

namespace {

ScrollBar::PointerSource gBarPointer = nullptr;

ts::Point BarPointer() { return gBarPointer ? gBarPointer() : ts::GetMousePos(); }

bool HasImage(const Actor& part) { return part.GetAnim() != nullptr; }

// Offsets of the parts from the bar's click id and priority.
enum PartOffset : int { kPartBackground = 0, kPartToTop, kPartUp, kPartToBottom, kPartDown, kPartThumb };

// The fraction of the way along a track; 0 for a track of no length.
double TrackFraction(int position, int start, int length) {
    // Position 90 on a track that starts at 32 and is 116 long gives 58 / 116 = 0.5.
    return length == 0 ? 0.0 : double(position - start) / double(length);
}

}  // namespace

void ScrollBar::SetPointerSource(PointerSource source) { gBarPointer = source; }

ScrollBar::ScrollBar() { SetName(L"ScrollBar"); }

ScrollBar::~ScrollBar() {
    // A part becomes a child only once its image is set, so the parent check skips those that were
    // never added.
    Actor* parts[] = {&background_, &down_, &toTop_, &toBottom_, &up_, &thumb_};
    for (Actor* part : parts)
        if (part->GetParent() == this) RemoveChild(part);
}

ScrollItem* ScrollBar::GetScrollItem() const { return static_cast<ScrollItem*>(scrollItem_.Get()); }

void ScrollBar::SetScrollItem(ScrollItem* item) { scrollItem_.Set(item); }

// The click id and priority are worked out once, here, while HandleEvent subtracts the current
// base id. Set the base click id and the bar's priority before the parts: with base 20000 the
// thumb gets 20005.
void ScrollBar::SetPart(Actor& part, const std::wstring& id, int offset) {
    part.SetAnimByName(id, -1, -1);
    part.SetClickID(baseClickId_ + offset);
    part.SetPriority(GetPriority() + offset);
    AddChild(&part);
}

void ScrollBar::SetBackground(const std::wstring& id) {
    SetPart(background_, id, kPartBackground);
    UpdateLayout();
}

void ScrollBar::SetDownButton(const std::wstring& id) {
    SetPart(down_, id, kPartDown);
    UpdateLayout();
}

void ScrollBar::SetToTopButton(const std::wstring& id) {
    if (id.empty()) return;
    SetPart(toTop_, id, kPartToTop);
    UpdateLayout();
}

void ScrollBar::SetToBottomButton(const std::wstring& id) {
    if (id.empty()) return;
    SetPart(toBottom_, id, kPartToBottom);
    UpdateLayout();
}

void ScrollBar::SetUpButton(const std::wstring& id) {
    if (id.empty()) return;
    SetPart(up_, id, kPartUp);
}

void ScrollBar::SetThumb(const std::wstring& id) {
    SetPart(thumb_, id, kPartThumb);
    UpdateLayout();
}

void ScrollBar::SetParts(const std::wstring& up, const std::wstring& down, const std::wstring& toBottom,
                         const std::wstring& toTop, const std::wstring& thumb, const std::wstring& background) {
    // SetUpButton does not lay the bar out itself; the setters after it do. The background comes
    // last, so the final layout knows its height, from which the lower buttons are placed.
    SetUpButton(up);
    SetDownButton(down);
    SetToBottomButton(toBottom);
    SetToTopButton(toTop);
    SetThumb(thumb);
    SetBackground(background);
}

bool ScrollBar::SetProperty(const std::wstring& name, const std::wstring& value) {
    if (name == L"background") {
        SetBackground(value);
    } else if (name == L"btnDown") {
        SetDownButton(value);
    } else if (name == L"btnToBottom") {
        SetToBottomButton(value);
    } else if (name == L"btnToTop") {
        SetToTopButton(value);
    } else if (name == L"btnUp") {
        SetUpButton(value);
    } else if (name == L"thumb") {
        SetThumb(value);
    } else if (name == L"baseClickID") {
        SetBaseClickID(ts::ParseInt(value));
    } else if (name == L"scrollItem") {
        Item* found = gRootItem ? gRootItem->FindItem(value) : nullptr;
        if (found && found->IsA(kTypeScrollItem)) {
            SetScrollItem(static_cast<ScrollItem*>(found));
        } else {
            // An unknown name or an item of another type is logged and drops the current link, yet
            // the property counts as handled.
            ts::DebugStream() << L"ScrollBar " << GetName() << L": no scroll item named " << value;
            SetScrollItem(nullptr);
        }
    } else {
        return Item::SetProperty(name, value);
    }
    return true;
}

// Buttons without an image take up no room. With a background 200 high, four buttons of 16 and a
// thumb of 20, top is 32 and bottom is 168, so the track starts at 32 and is 168 - 32 - 20 = 116
// long. The track measures the travel of the thumb's upper edge, which is why the thumb's own
// height is taken off.
void ScrollBar::UpdateLayout() {
    int y = 0;
    if (HasImage(toTop_)) {
        toTop_.SetPosition(ts::Point(0, 0));
        y = toTop_.GetHeight();
    }
    if (HasImage(up_)) {
        up_.SetPosition(ts::Point(0, y));
        y += up_.GetHeight();
    }
    const int top = y;
    int bottom = background_.GetHeight();
    if (HasImage(toBottom_)) {
        bottom -= toBottom_.GetHeight();
        toBottom_.SetPosition(ts::Point(0, bottom));
    }
    if (HasImage(down_)) {
        bottom -= down_.GetHeight();
        down_.SetPosition(ts::Point(0, bottom));
    }
    if (HasImage(thumb_)) {
        const int x = (background_.GetWidth() - thumb_.GetWidth()) / 2;
        // Each layout puts the thumb back at the start of the track, so changing a part's image
        // later also loses the scroll position.
        thumb_.SetPosition(ts::Point(x, top));
        thumb_.SetTrack(ts::Rect(x, top, 0, bottom - top - thumb_.GetHeight()));
    }
}

bool ScrollBar::IsThumbNearEnd() const {
    const ts::Rect t = thumb_.GetTrack();
    const ts::Point p = thumb_.GetPosition();
    if (horizontal_) return p.x > 0.67 * double(t.x + t.width - 1);
    return p.y > 0.67 * double(t.y + t.height - 1);
}

ts::Point ScrollBar::MoveThumbBy(int delta) const {
    const ts::Rect t = thumb_.GetTrack();
    ts::Point p = thumb_.GetPosition();
    auto clampAlong = [delta](int value, int start, int length) {
        const long long lo = start;
        // The sums are 64-bit so that a large delta cannot overflow. std::clamp needs lo <= hi,
        // and a track of length 0 would give start - 1, so hi is raised to lo.
        const long long hi = std::max(lo, (long long)start + length - 1);
        return int(std::clamp((long long)value + delta, lo, hi));
    };
    if (horizontal_)
        p.x = clampAlong(p.x, t.x, t.width);
    else
        p.y = clampAlong(p.y, t.y, t.height);
    return p;
}

void ScrollBar::Update() {
    if (ScrollItem* item = GetScrollItem()) {
        const ts::Rect t = thumb_.GetTrack();
        const ts::Point p = thumb_.GetPosition();
        // The layout gives the track no width, so the x fraction is 0 and y does the scrolling.
        // This runs before Item::Update, so a thumb position set during that call reaches the item
        // on the next update.
        item->ScrollTo(TrackFraction(p.x, t.x, t.width), TrackFraction(p.y, t.y, t.height));
    }
    Item::Update();
}

bool ScrollBar::HandleEvent(InputEvent& event) {
    const int kind = event.GetType();
    ScrollItem* item = GetScrollItem();
    if ((kind != kEventClick && kind != kEventButtonDoubleClick) || !item || !HasImage(thumb_))
        return Item::HandleEvent(event);
    const ts::Rect t = thumb_.GetTrack();
    ts::Point target;
    // The difference is the part's offset: id 20002 with base 20000 is 2, the up button.
    switch (event.w1 - baseClickId_) {
    case kPartBackground: {
        const int page = item->GetPageSize();
        // The click event carries an id and a button but no position, so the pointer is read now
        // to choose the direction of the page step.
        const ts::Point mouse = BarPointer();
        const ts::Rect thumb = thumb_.GetScreenRect();
        const bool beyond = horizontal_ ? mouse.x > thumb.x : mouse.y > thumb.y;
        target = MoveThumbBy(beyond ? page : -page);
        break;
    }
    case kPartToTop:
        target = t.GetPosition();
        break;
    case kPartUp:
        target = MoveThumbBy(-item->GetLineSize());
        break;
    case kPartToBottom:
        // Start plus length is where TrackFraction gives exactly 1.0; MoveThumbBy stops one short
        // of it.
        target = ts::Point(t.x + t.width, t.y + t.height);
        break;
    case kPartDown:
        target = MoveThumbBy(item->GetLineSize());
        break;
    default:
        // The thumb's own click id and ids outside the bar's range end here, without going through
        // Item::HandleEvent.
        return false;
    }
    // The item is not scrolled here; it follows through Update as the thumb moves.
    thumb_.AddModifier(new MoveTo(kThumbMoveMs, L"", target), static_cast<TimeShift*>(nullptr));
    return true;
}

bool ScrollBar::IsOpaqueAt(const ts::Point& point) const {
    const Actor* parts[] = {&background_, &down_, &toTop_, &toBottom_, &up_, &thumb_};
    for (const Actor* part : parts)
        if (part->GetParent() == this && part->IsOpaqueAt(point)) return true;
    return false;
}
