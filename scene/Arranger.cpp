/*
 * Places a target's children one after another along one axis. Start runs Step at once, and Step
 * works everything out afresh from the current children and sizes, so no layout state is carried
 * between calls. Child sizes and positions go through virtual methods that a subclass can replace.
 */
#include "scene/Arranger.h"

#include "scene/AttributeNumbers.h"
#include "scene/XmlData.h"
#include "shell/TextUtils.h"

Arranger::Arranger(XmlData& element) : Modifier(element) {
    element.GetInt(L"layoutType", layoutType_, 1);
    element.GetBool(L"centerX", centerX_, true);
    element.GetBool(L"centerY", centerY_, true);
}

bool Arranger::SetProperty(const std::wstring& name, const std::wstring& value) {
    if (name == L"centerX") {
        centerX_ = ts::ParseBool(value);
    } else if (name == L"centerY") {
        centerY_ = ts::ParseBool(value);
    } else if (name == L"layoutType") {
        layoutType_ = LeadingInt(value);
    } else {
        return Modifier::SetProperty(name, value);
    }
    return true;
}

void Arranger::Start() {
    Modifier::Start();
    Step(0.0, 0.0);
}

void Arranger::Step(double, double) {
    const int layout = layoutType_;
    if (layout < 1 || layout > 8) return;
    Item* target = GetTarget();
    if (!target) return;
    const bool vertical = layout == 1 || layout == 2 || layout == 5 || layout == 6;
    const bool visibleOnly = layout >= 5;
    const bool spread = layout % 2 == 0;
    // A copy: centring or placing a child must not change the walk.
    const std::vector<Item*> children = target->GetChildren();
    // Hidden children in layouts 5 to 8 take no room and keep their old position.
    auto placed = [&](Item* child) { return !visibleOnly || child->IsVisible(); };
    auto size = [&](Item* child) { return vertical ? GetItemHeight(child) : GetItemWidth(child); };
    int start = 0;
    int gap = 0;
    if (spread) {
        long long sum = 0;
        int count = 0;
        for (Item* child : children) {
            if (!placed(child)) continue;
            sum += size(child);
            ++count;
        }
        if (count == 0) return;
        // Three children of 20 in a height of 100 leave 40 free: the gap is 20 and they land at 0,
        // 40 and 80. Children larger than the target give a negative gap. A lone child is centred
        // instead, which also avoids a division by zero.
        const long long free = (vertical ? target->GetHeight() : target->GetWidth()) - sum;
        if (count == 1)
            start = int(free / 2);
        else
            gap = int(free / (count - 1));
    }
    int offset = start;
    for (Item* child : children) {
        if (!placed(child)) continue;
        if (vertical) {
            // Centring comes first because the x read next must be the centred one.
            child->CenterInParent(true, false);
            SetItemPosition(child, ts::Point(child->GetX(), offset));
        } else {
            SetItemPosition(child, ts::Point(offset, child->GetY()));
        }
        offset += size(child) + gap;
    }
}
