// Item: coordinates, rectangles, hit testing and lookup by name.
#include "scene/Item.h"
#include "scene/RootItem.h"
#include "shell/Display.h"
#include "shell/Matrix4.h"

namespace {

// Deeper chains convert through the innermost items only.
constexpr int kMaxConvertDepth = 32;

}  // namespace

ts::Point Item::TransformPoint(const ts::Point& point, bool toParent) const {
    return toParent ? point + GetPosition() : point - GetPosition();
}

// Upward adds positions from `from` up to the item just below `to`, whose own position is left
// out. With an item at 10,5 in a parent at 100,50 directly below `to`, the point 0,0 becomes 10,5
// and then 110,55. Downward subtracts the same positions. A null end leaves the point unchanged.
ts::Point ConvertPointInTree(const ts::Point& point, const Item* from, const Item* to, bool upward) {
    if (!from || !to) return point;
    ts::Point p = point;
    if (upward) {
        for (const Item* item = from; item; item = item->GetParent()) {
            p = item->TransformPoint(p, true);
            // Tested after the transform, so the last item below `to` still counts. If `to` is not
            // above `from`, the walk runs to the top of the tree.
            if (item->GetParent() == to) break;
        }
        return p;
    }
    const Item* chain[kMaxConvertDepth];
    int count = 0;
    // Parent links only lead upward, so the path is gathered from the innermost item out and then
    // applied in reverse, outermost first.
    for (const Item* item = to; item && item != from && count < kMaxConvertDepth; item = item->GetParent())
        chain[count++] = item;
    for (int i = count - 1; i >= 0; --i) p = chain[i]->TransformPoint(p, false);
    return p;
}

static const Item* SpaceItem(const Item* item, int space) {
    switch (space) {
    case 0: return gRootItem;
    case 1: return item ? item->GetParent() : nullptr;
    default: return item;
    }
}

ts::Point ConvertPoint(const Item* item, const ts::Point& point, int fromSpace, int toSpace) {
    const Item* from = SpaceItem(item, fromSpace);
    const Item* to = SpaceItem(item, toSpace);
    if (from == to) return point;
    // Space numbers grow with depth, so a smaller target number means walking upward: 2 to 0 adds
    // positions, 0 to 2 subtracts them.
    return ConvertPointInTree(point, from, to, toSpace < fromSpace);
}

ts::Rect ConvertRect(const Item* item, const ts::Rect& rect, int fromSpace, int toSpace) {
    const ts::Point p = ConvertPoint(item, rect.GetPosition(), fromSpace, toSpace);
    return ts::Rect(p.x, p.y, rect.width, rect.height);
}

bool Item::HitTest(const ts::Point& point) const {
    const ts::Point local = ConvertPoint(this, point, 0, 2);
    // A non-empty clip rectangle replaces the actor's own rectangle as the test. An item with
    // neither sets no limit itself and leaves the answer to its ancestors.
    if (!clipRect_.IsEmpty()) {
        if (!clipRect_.Contains(local)) return false;
    } else if (IsA(kTypeActor)) {
        if (!GetLocalRect().Contains(local)) return false;
    }
    // Passes on the original point, not `local`, because each level converts from main root
    // coordinates itself.
    return parent_ ? parent_->HitTest(point) : true;
}

void Item::CenterInParent(bool horizontal, bool vertical) {
    if (!parent_) return;
    ts::Point p = GetPosition();
    // Integer division truncates toward zero: a parent 100 wide and an item 31 wide give 34, and
    // an item 131 wide gives -15. An axis that isn't centred still loses its fraction, as p came
    // from GetPosition.
    if (horizontal) p.x = (parent_->GetWidth() - GetWidth()) / 2;
    if (vertical) p.y = (parent_->GetHeight() - GetHeight()) / 2;
    SetPosition(p);
}

ts::Rect Item::GetLocalRect() const { return ts::Rect(0, 0, GetWidth(), GetHeight()); }

// Uses the float position, so fractions that GetPosition would drop are kept.
Matrix4 Item::GetTransform() const {
    Matrix4 m;
    Matrix4::Translation(m, Vector3(position_.x, position_.y, 0.0f));
    return m;
}

ts::Rect Item::GetRectInParent() const {
    ts::Rect r = GetLocalRect();
    r.SetPosition(ConvertPoint(this, r.GetPosition(), 2, 1));
    return r;
}

// Sums positions up to and including the topmost item, and shifts back by the scaled origin at
// every actor on the way. An actor at 50,40 with origin 10,10 and no parent starts at 40,30.
ts::Rect Item::GetScreenRect() const {
    ts::Rect r = GetLocalRect();
    for (const Item* item = this; item; item = item->GetParent()) {
        if (item->IsA(kTypeActor)) r.Offset(-item->GetScaledOrigin());
        r.Offset(item->GetPosition());
    }
    return r;
}

ts::Rect Item::GetRectInNearestActor() const {
    ts::Rect r = GetLocalRect();
    for (const Item* item = this; item; item = item->GetParent()) {
        // The item itself may be an actor, so only one above it ends the walk; that actor's
        // position and origin are not applied.
        if (item != this && item->IsA(kTypeActor)) break;
        if (item->IsA(kTypeActor)) r.Offset(-item->GetScaledOrigin());
        r.Offset(item->GetPosition());
    }
    return r;
}

ts::Rect Item::GetChildrenBounds(ts::Rect& out, const ts::Rect& accumulator, bool recursive) const {
    ts::Rect total = accumulator;
    for (const Item* child : children_) {
        ts::Rect r = child->GetScreenRect();
        if (recursive) {
            ts::Rect widened;
            // The child's own rectangle goes in as the accumulator, so the result covers the child
            // together with its descendants.
            child->GetChildrenBounds(widened, r, true);
            r = widened;
        }
        total.Union(r);
    }
    out = total;
    return out;
}

// Clips of the item and its ancestors are intersected in main root coordinates, starting from the
// full screen, and the result is converted back to the item's own space. Without any clip the
// result is an empty rectangle, not the screen.
ts::Rect Item::GetScreenClipRect() const {
    ts::Rect running(0, 0, gScreenWidth, gScreenHeight);
    bool found = false;
    for (const Item* item = this; item; item = item->GetParent()) {
        const ts::Rect clip = item->GetClipRect();
        if (clip.IsEmpty()) continue;
        running.Intersect(ConvertRect(item, clip, 2, 0));
        found = true;
    }
    if (!found) return ts::Rect();
    return ConvertRect(this, running, 0, 2);
}

// ---- lookup by name ------------------------------------------------------

Item* Item::FindChild(const std::wstring& name) const {
    for (Item* child : children_) {
        if (child->GetName() == name) return child;
    }
    return nullptr;
}

// Depth-first: an earlier child's whole subtree is searched before the next sibling, so a deep
// match there wins over a later direct child.
Item* Item::FindItem(const std::wstring& name) {
    if (GetName() == name) return this;
    for (size_t i = 0; i < children_.size(); ++i) {
        Item* child = children_[i];
        if (child->GetName() == name) return child;
        if (Item* found = child->FindItem(name)) return found;
    }
    return nullptr;
}

// Only direct children are tried before the main tree, so a deeper descendant is found only
// through the root, where another item of that name may come first.
Item* Item::LookUpItem(const std::wstring& name) {
    if (GetName() == name) return this;
    if (Item* child = FindChild(name)) return child;
    return gRootItem ? gRootItem->FindItem(name) : nullptr;
}

// An item counts as its own ancestor here, whereas IsDescendantOf starts at the parent and
// excludes it.
bool Item::IsAncestorOf(const Item* item) const {
    for (const Item* p = item; p; p = p->GetParent()) {
        if (p == this) return true;
    }
    return false;
}

bool Item::IsDescendantOf(const Item* item) const {
    if (!item) return false;
    for (const Item* p = parent_; p; p = p->GetParent()) {
        if (p == item) return true;
    }
    return false;
}
