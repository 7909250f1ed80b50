// A vertical scroll bar: a background, to-top, up, to-bottom and down
// buttons and a draggable thumb, stacked top to bottom, that scroll a
// ScrollItem.  The parts' click ids and priorities are fixed offsets from
// the bar's base click id and priority (background +0, to-top +1, up +2,
// to-bottom +3, down +4, thumb +5).  Clicks move the thumb with a 250 ms
// MoveTo; every update scrolls the item to the thumb's place on its track.
// The scroll item is not owned: it is held through an item link.
#pragma once

#include "scene/Actor.h"
#include "scene/Button.h"
#include "scene/ItemLink.h"
#include "scene/ScrollThumb.h"

class ScrollItem;

class ScrollBar : public Item {
public:
    // The mouse position in the main root item's space.
    using PointerSource = ts::Point (*)();

    ScrollBar();
    // Takes the parts out of the child list first (they are members).
    ~ScrollBar() override;

    bool IsA(int typeId) const override {
        return typeId == kTypeBase || typeId == kTypeItem || typeId == kTypeScrollBar;
    }
    // The part images, "baseClickID" and "scrollItem", then the item's names.
    bool SetProperty(const std::wstring& name, const std::wstring& value) override;
    // Scrolls the item to the thumb's place.
    void Update() override;
    // The parts' clicks (kinds 24 and 25) move the thumb.
    bool HandleEvent(InputEvent& event) override;
    // Opaque on any part that is in the tree.
    bool IsOpaqueAt(const ts::Point& point) const override;

    virtual int GetBaseClickID() const { return baseClickId_; }
    // Null when none is set or it has been deleted.
    virtual ScrollItem* GetScrollItem() const;
    virtual Button* GetToBottomButton() { return &toBottom_; }
    virtual void SetBaseClickID(int id) { baseClickId_ = id; }
    virtual void SetBackground(const std::wstring& id);
    virtual void SetDownButton(const std::wstring& id);
    virtual void SetParts(const std::wstring& up, const std::wstring& down, const std::wstring& toBottom,
                          const std::wstring& toTop, const std::wstring& thumb, const std::wstring& background);
    virtual void SetHorizontal(bool horizontal) { horizontal_ = horizontal; }
    virtual void SetScrollItem(ScrollItem* item);
    virtual void SetToTopButton(const std::wstring& id);
    virtual void SetToBottomButton(const std::wstring& id);
    virtual void SetThumb(const std::wstring& id);
    virtual void SetUpButton(const std::wstring& id);
    // The thumb lies in the last third of its track.
    virtual bool IsThumbNearEnd() const;
    // Stacks the parts and sets the thumb's track.
    virtual void UpdateLayout();
    // The thumb's position moved by delta along the bar, kept on the track.
    virtual ts::Point MoveThumbBy(int delta) const;

    Actor& GetBackground() { return background_; }
    Button& GetDownButton() { return down_; }
    Button& GetToTopButton() { return toTop_; }
    Button& GetUpButton() { return up_; }
    ScrollThumb& GetThumb() { return thumb_; }
    bool IsHorizontal() const { return horizontal_; }

    // Tests put their own (null restores the shell's).
    static void SetPointerSource(PointerSource source);

    // Duration of the thumb's move after a click.
    static constexpr int kThumbMoveMs = 250;

private:
    // Image, click id, priority, child, in that order.
    void SetPart(Actor& part, const std::wstring& id, int offset);

    Actor background_;
    int baseClickId_ = 20000;
    Button down_;
    Button toTop_;
    Button toBottom_;
    Button up_;
    bool horizontal_ = false;
    ItemLink scrollItem_;
    ScrollThumb thumb_;
};
