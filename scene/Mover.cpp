/*
 * Holds the start, destination and distance that moving modifiers share, and makes their ending
 * delete them.
 */
#include "scene/Mover.h"

#include "scene/XmlData.h"

Mover::Mover(int duration, const std::wstring& cue, const ts::Point& destination)
    : Modifier(duration, cue), destination_(destination) {
    SetName(L"Mover");
}

Mover::Mover(XmlData& element) : Modifier(element) {
    element.GetPoint(L"dest", destination_, ts::Point(0, 0));
}

std::wstring Mover::Describe(bool withModifiers) const {
    return Modifier::Describe(withModifiers) + L"+(Mover  src=" + std::to_wstring(source_.x) + L"," +
           std::to_wstring(source_.y) + L" dst=" + std::to_wstring(destination_.x) + L"," +
           std::to_wstring(destination_.y) + L")";
}

Item* Mover::Clone(int arg) const {
    Mover* copy = new Mover(*this);
    CloneContentsInto(copy, arg);
    return copy;
}

// After this call the mover may be gone, so callers must return without touching a member.
void Mover::Done() { DoneAndDelete(); }

// The distance is fixed here, from where the target stands now; the pass must be started after the
// target is attached.
void Mover::Start() {
    Modifier::Start();
    if (Item* target = GetTarget()) source_ = target->GetPosition();
    deltaX_ = destination_.x - source_.x;
    deltaY_ = destination_.y - source_.y;
}
