/*
 * Builds event records from window input and hands them out first in, first out. Posting also
 * keeps the queue's running state: the last pointer position, the pressed buttons and whether the
 * mouse is inside. Key presses and releases carry what UpdateModifiers returns from its shared
 * word, so they must be posted in the order they happen.
 */
#include "shell/InputQueue.h"

#include "shell/Keys.h"

// The range check keeps the shift within the word's 32 bits; button 3 gives 1 << 2, which is 4.
uint32_t InputQueue::ButtonBit(int button) {
    // Buttons 1 to 32 have a bit; anything else has none.
    return (button >= 1 && button <= 32) ? (uint32_t(1) << (button - 1)) : 0;
}

void InputQueue::Post(int kind, int w1, int w2, int w3, int w4, int w5, int w6) {
    InputEvent& e = events_.emplace_back();
    e.type = kind;
    e.w1 = w1;
    e.w2 = w2;
    e.w3 = w3;
    e.w4 = w4;
    e.w5 = w5;
    e.w6 = w6;
    e.owner = this;
}

void InputQueue::PostMotion(int x, int y) {
    if (!mouseInside_) {
        Post(kEventActivation, 1, 1);
        mouseInside_ = true;
    }
    // Presses and releases move the last position too: after a press at (12, 15), a motion to (13,
    // 15) carries dx 1 and dy 0.
    Post(kEventMouseMotion, 0, 0, x, y, x - lastX_, y - lastY_);
    lastX_ = x;
    lastY_ = y;
}

void InputQueue::PostButtonDown(int button, int x, int y) {
    pressedButtons_ |= ButtonBit(button);
    Post(kEventButtonDown, 0, button, 0, x, y);
    lastX_ = x;
    lastY_ = y;
}

void InputQueue::PostButtonUp(int button, int x, int y) {
    pressedButtons_ &= ~ButtonBit(button);
    Post(kEventButtonUp, 0, button, 0, x, y);
    lastX_ = x;
    lastY_ = y;
}

void InputQueue::PostKeyDown(int scanCode, int key, int character) {
    Post(kEventKeyDown, 0, 1, scanCode, key, int(ts::UpdateModifiers(key, true)), character);
}

void InputQueue::PostKeyUp(int scanCode, int key, int character) {
    Post(kEventKeyUp, 0, 0, scanCode, key, int(ts::UpdateModifiers(key, false)), character);
}

void InputQueue::PostChar(int scanCode, int key, int character) {
    Post(kEventChar, 0, 0, scanCode, key, 0, character);
}

void InputQueue::PostActivation(bool active) { Post(kEventActivation, active ? 1 : 0, 6); }

void InputQueue::PostMoveAfterRelease(const InputEvent& event) {
    if (event.type != kEventButtonUp) return;
    // The release's words move down one place: its x and y in w4 and w5 become the motion's w3 and
    // w4.
    Post(kEventMouseMotion, event.w1, event.w3, event.w4, event.w5, 0, 0);
}

void InputQueue::PostMouseMove() { Post(kEventMouseMotion, 0, 0, lastX_, lastY_, 0, 0); }

bool InputQueue::IsButtonDown(int button) const { return (pressedButtons_ & ButtonBit(button)) != 0; }

bool InputQueue::TakeFirst(InputEvent& out) {
    if (events_.empty()) return false;
    out = events_.front();
    events_.pop_front();
    return true;
}
