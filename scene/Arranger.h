// Lays out the children of its target in a column (layouts 1, 2, 5, 6,
// each child centred horizontally) or a row (3, 4, 7, 8): packed from 0
// (odd layouts) or spread over the target's size (even ones), all children
// (1 to 4) or only the visible ones (5 to 8).  It lays out at its start, at
// every update and whenever a child is added to the target, and runs until
// removed.
#pragma once

#include "scene/Modifier.h"

class Arranger : public Modifier {
public:
    // The modifier's attributes, "layoutType" (1), "centerX" and "centerY"
    // (true; kept as data, the layouts do not read them).
    explicit Arranger(XmlData& element);

    bool IsA(int typeId) const override {
        return typeId == kTypeBase || typeId == kTypeItem || typeId == kTypeModifier || typeId == kTypeArranger;
    }
    bool SetProperty(const std::wstring& name, const std::wstring& value) override;
    void Step(double t, double curved) override;
    void Start() override;

    virtual void SetItemPosition(Item* item, const ts::Point& position) { item->SetPosition(position); }
    virtual int GetItemHeight(Item* item) { return item->GetHeight(); }
    virtual int GetItemWidth(Item* item) { return item->GetWidth(); }

    int GetLayoutType() const { return layoutType_; }
    void SetLayoutType(int type) { layoutType_ = type; }

protected:
    bool centerX_ = true;
    bool centerY_ = true;
    int layoutType_ = 1;
};
