// The queue of input events that the window procedure fills and the main
// loop drains, with the builders that turn window input into records.
// No lock: only the main thread posts and reads.
#pragma once

#include <cstdint>
#include <list>

#include "shell/InputEvent.h"
#include "shell/Point.h"

class InputQueue {
public:
    InputQueue() = default;
    InputQueue(const InputQueue&) = delete;
    InputQueue& operator=(const InputQueue&) = delete;
    ~InputQueue() = default;  // drops the records still queued

    // Appends a record with the kind and six words, owned by this queue.
    void Post(int kind, int w1 = 0, int w2 = 0, int w3 = 0, int w4 = 0, int w5 = 0, int w6 = 0);

    // The first motion while the mouse is not inside first posts a mouse
    // focus gain; the motion is measured from the last posted position.
    void PostMotion(int x, int y);
    void PostButtonDown(int button, int x, int y);
    void PostButtonUp(int button, int x, int y);
    void PostKeyDown(int scanCode, int key, int character);
    void PostKeyUp(int scanCode, int key, int character);
    void PostChar(int scanCode, int key, int character);
    void PostActivation(bool active);
    // After a button release: a motion at the release position, so the
    // items under the pointer see one; the last position is kept.
    void PostMoveAfterRelease(const InputEvent& event);
    // A motion of 0 at the last position (refreshes roll-over states).
    void PostMouseMove();

    bool IsButtonDown(int button) const;
    uint32_t GetPressedButtons() const { return pressedButtons_; }
    ts::Point GetLastPosition() const { return ts::Point(lastX_, lastY_); }
    bool IsMouseInside() const { return mouseInside_; }
    // The window procedure clears it on hover and leave notices.
    void SetMouseInside(bool inside) { mouseInside_ = inside; }

    size_t GetSize() const { return events_.size(); }
    bool IsEmpty() const { return events_.empty(); }
    // Copies the oldest record into `out` and unlinks it; false when empty.
    bool TakeFirst(InputEvent& out);

private:
    static uint32_t ButtonBit(int button);

    int lastX_ = 0;
    int lastY_ = 0;
    uint32_t pressedButtons_ = 0;
    bool mouseInside_ = false;
    std::list<InputEvent> events_;
};
