/*
 * Builds a draggable thumb that stores no track of its own: reads and writes go to the drag
 * handler's confines, so setting a track after the handler is gone does nothing.
 */
#include "scene/ScrollThumb.h"

#include "scene/DragHandler.h"

ScrollThumb::ScrollThumb() {
    SetName(L"ScrollThumb");
    auto* drag = new DragHandler;
    AddHandler(drag);
    drag_.Set(drag);
}

DragHandler* ScrollThumb::GetDragHandler() const { return static_cast<DragHandler*>(drag_.Get()); }

ts::Rect ScrollThumb::GetTrack() const {
    DragHandler* drag = GetDragHandler();
    return drag ? drag->GetConfines() : ts::Rect();
}

void ScrollThumb::SetTrack(const ts::Rect& track) {
    if (DragHandler* drag = GetDragHandler()) drag->SetConfines(track);
}
