/*
 * Keeps the target at a fixed offset from the pointer, within a rectangle. Start records the
 * offset, and each Step reads the pointer again, converts it to the space of the target's parent,
 * adds the offset and cuts the result to the confines. Step ignores the time and never calls Done,
 * so the mover does not end by itself.
 */
#include "scene/MoveWithCursor.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "shell/Display.h"
#include "scene/Actor.h"
#include "scene/XmlData.h"
#include "shell/ApplicationWin32.h"
#include "shell/TextUtils.h"

namespace {

// Shared by all movers of this kind; null means the shell's pointer is read.
MoveWithCursor::PointerSource gPointerSource = nullptr;

}  // namespace

void MoveWithCursor::SetPointerSource(PointerSource source) { gPointerSource = source; }

MoveWithCursor::MoveWithCursor(const ts::Rect& confines) : Mover(0, std::wstring(), ts::Point(0, 0)), confines_(confines) {
    SetName(L"MoveWithCursor");
}

MoveWithCursor::MoveWithCursor(XmlData& element) : Mover(element) {
    std::wstring text;
    if (!element.GetString(L"confines", text, std::wstring()))
        text = L"0,0," + std::to_wstring(gScreenWidth) + L"," + std::to_wstring(gScreenHeight);
    SetProperty(L"confines", text);
    std::wstring use;
    element.GetString(L"useOffset", use, L"yes");
    useOffset_ = ts::ParseBool(use);
}

bool MoveWithCursor::SetProperty(const std::wstring& name, const std::wstring& value) {
    if (name == L"confines") {
        confines_ = ts::ParseRect(value);
        return true;
    }
    if (name == L"offset") {
        SetOffset(ts::ParsePoint(value));
        return true;
    }
    return Mover::SetProperty(name, value);
}

Item* MoveWithCursor::Clone(int arg) const {
    MoveWithCursor* copy = new MoveWithCursor(*this);
    CloneContentsInto(copy, arg);
    return copy;
}

// Without a target there is no space to convert to, and the pointer is returned as read.
ts::Point MoveWithCursor::PointerInParent() const {
    const ts::Point pointer = gPointerSource ? gPointerSource() : ts::GetMousePos();
    Item* target = GetTarget();
    return target ? ConvertPoint(target, pointer, 0, 1) : pointer;
}

// An item at x 100 with the pointer at 130 gets the offset -30, so a pointer at 200 puts it at
// 170. An offset set before Start is replaced here.
void MoveWithCursor::Start() {
    Mover::Start();
    Item* target = GetTarget();
    if (useOffset_ && target) {
        const ts::Point pointer = PointerInParent();
        offset_ = ts::Point(target->GetX() - pointer.x, target->GetY() - pointer.y);
    } else {
        offset_ = ts::Point(0, 0);
    }
}

void MoveWithCursor::Step(double, double) {
    Item* target = GetTarget();
    if (!target) return;
    const ts::Point pointer = PointerInParent();
    // The offset is position minus pointer, so the pointer plus the offset
    // keeps the item where it was relative to the pointer at the start.
    // Worked in 64 bits: confines from data may reach past the int range
    // (x + width), and the ends are cut to it.
    auto clampAlong = [](int pointerAt, int offset, int start, int length) {
        const int64_t lo = start;
        // The upper end is never below the lower one, even for a negative length, because
        // std::clamp requires ordered bounds. Start 0 and length 800 allow 0 to 800.
        const int64_t hi = std::max(lo, std::min<int64_t>(int64_t(start) + length, INT_MAX));
        return int(std::clamp<int64_t>(int64_t(pointerAt) + offset, lo, hi));
    };
    const ts::Point p(clampAlong(pointer.x, offset_.x, confines_.x, confines_.width),
                      clampAlong(pointer.y, offset_.y, confines_.y, confines_.height));
    target->SetPosition(p);
    // Comes after the move, so the actor already has its new position when it is told.
    if (target->IsA(kTypeActor)) static_cast<Actor*>(target)->OnDragged(1);
}
