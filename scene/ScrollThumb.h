// The draggable thumb of a scroll bar: an actor named "ScrollThumb" with a
// DragHandler whose confines are the thumb's track.
#pragma once

#include "scene/Actor.h"
#include "scene/ItemLink.h"

class DragHandler;

class ScrollThumb : public Actor {
public:
    ScrollThumb();
    ~ScrollThumb() override = default;

    // The thumb's drag handler (null once someone removed it).
    DragHandler* GetDragHandler() const;
    // The drag handler's confines; empty without one.
    ts::Rect GetTrack() const;
    void SetTrack(const ts::Rect& track);

private:
    ItemLink drag_;
};
