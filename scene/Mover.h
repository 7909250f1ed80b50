// The base of the modifiers that move their target, in the coordinates of
// the target's parent: each start takes the target's position as the
// source and the distance to the destination.  A plain mover does not
// move; the movers that reach their end cue, leave the target and delete
// themselves.
#pragma once

#include "scene/Modifier.h"
#include "shell/Point.h"

class Mover : public Modifier {
public:
    Mover(int duration, const std::wstring& cue, const ts::Point& destination);
    // The modifier's attributes and "dest" (0, 0); the name from the element.
    explicit Mover(XmlData& element);
    Mover(const Mover& source) = default;

    bool IsA(int typeId) const override {
        return typeId == kTypeBase || typeId == kTypeItem || typeId == kTypeModifier || typeId == kTypeMover;
    }
    // The modifier's text, then "+(Mover  src=x,y dst=x,y)".
    std::wstring Describe(bool withModifiers) const override;
    Item* Clone(int arg) const override;
    // Cues, leaves the target and deletes the mover: the caller returns at
    // once.
    void Done() override;
    void Start() override;

    virtual ts::Point GetDestination() const { return destination_; }
    virtual void SetDestination(const ts::Point& destination) { destination_ = destination; }

    ts::Point GetSource() const { return source_; }
    ts::Point GetDelta() const { return ts::Point(deltaX_, deltaY_); }

protected:
    ts::Point source_;
    ts::Point destination_;
    int deltaX_ = 0;
    int deltaY_ = 0;
};
