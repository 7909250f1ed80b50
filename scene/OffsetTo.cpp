/*
 * Pins the target to a reference item: each Step reads the reference's current position and adds
 * offset_, so the target follows without any path or end.
 */
#include "scene/OffsetTo.h"

#include "scene/RootItem.h"
#include "scene/XmlData.h"
#include "shell/TextUtils.h"

OffsetTo::OffsetTo(XmlData& element) : MoveTo(element) {
    element.GetPoint(L"offset", offset_, ts::Point(0, 0));
    std::wstring name;
    if (element.GetString(L"cue", name, std::wstring()) && gRootItem) reference_.Set(gRootItem->FindItem(name));
}

bool OffsetTo::SetProperty(const std::wstring& name, const std::wstring& value) {
    if (name == L"offset") {
        SetOffset(ts::ParsePoint(value));
        return true;
    }
    return MoveTo::SetProperty(name, value);
}

Item* OffsetTo::Clone(int arg) const {
    OffsetTo* copy = new OffsetTo(*this);
    CloneContentsInto(copy, arg);
    return copy;
}

// Both time arguments are ignored. The positions are added without conversion, so the offset holds
// only between items in the same parent's coordinates.
void OffsetTo::Step(double, double) {
    Item* reference = reference_.Get();
    Item* target = GetTarget();
    if (!reference || !target) return;
    target->SetPosition(reference->GetPosition() + offset_);
}
