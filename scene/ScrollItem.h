// An item whose content scrolls inside its parent, the viewport: ScrollTo
// moves it by a fraction of the content's overhang, its clip rectangle
// moves the other way so it keeps covering the viewport, and its drawing is
// clipped to the viewport on the display.
#pragma once

#include "scene/Item.h"

class ScrollItem : public Item {
public:
    ScrollItem();
    ScrollItem(const ScrollItem& source) = default;
    ~ScrollItem() override = default;

    bool IsA(int typeId) const override {
        return typeId == kTypeBase || typeId == kTypeItem || typeId == kTypeScrollItem;
    }
    // The item's clip rectangle moved by minus the scroll position.
    ts::Rect GetClipRect() const override;
    // "lineSize" and "pageSize", then the item's names.
    bool SetProperty(const std::wstring& name, const std::wstring& value) override;
    // Clipped on the display to the parent's rectangle.
    void Draw(const DrawContext& context) override;
    bool HitTest(const ts::Point& point) const override { return Item::HitTest(point); }

    virtual int GetLineSize() const { return lineSize_; }
    virtual int GetPageSize() const { return pageSize_; }
    virtual void SetLineSize(int size) { lineSize_ = size; }
    virtual void SetPageSize(int size) { pageSize_ = size; }
    // The content is higher than the parent.
    virtual bool NeedsScrolling();
    // The item's origin and all its descendants, in root coordinates.
    virtual ts::Rect UpdateContentBounds();
    virtual bool CanScrollHorizontally() const { return Item::GetClipRect().width < bounds_.width; }
    virtual bool CanScrollVertically() const { return Item::GetClipRect().height < bounds_.height; }
    // Fractions 0 (start) to 1 (end) of the content's overhang.
    virtual void ScrollTo(double fx, double fy);

    ts::Point GetScrollPosition() const { return scroll_; }
    const ts::Rect& GetContentBounds() const { return bounds_; }

private:
    ts::Rect bounds_;
    int lineSize_ = 30;
    ts::Point scroll_;
    int pageSize_ = 200;
};
