/*
 * Gives one event record two views: raw words, and numbered fields whose place can depend on the
 * event's kind. Integer reads and writes share IntField, which picks the word, while points have
 * their own kind checks because they span two words. The kind must therefore be set before a
 * pointer position is written, or the write is dropped.
 */
#include "shell/InputEvent.h"

namespace {
// GetString returns a reference, so the text it gives for a bad index has to outlive the call.
const std::wstring kNoText;
}

namespace {
bool IsButtonKind(int type) {
    return type == kEventButtonDown || type == kEventButtonUp || type == kEventDoubleClick;
}
}  // namespace

int InputEvent::GetState() const {
    if (type >= kEventActivation && type <= kEventMouseMotion) return w2;
    if (IsButtonKind(type)) return w3;
    return 0;
}

void InputEvent::SetString(int index, const std::wstring& text) {
    if (index >= 0 && index < 3) texts[index] = text;
}

const std::wstring& InputEvent::GetString(int index) const {
    return (index >= 0 && index < 3) ? texts[index] : kNoText;
}

bool InputEvent::IsPointerKind() const {
    return type == kEventMouseMotion || IsButtonKind(type);
}

int* InputEvent::IntField(int field) {
    switch (field) {
        case 0: case 13: case 17: case 39: return &w1;
        case 1: case 12: case 18: return &w2;
        case 2: case 19: return &w3;
        case 3: return &w4;
        case 4: case 9: return &w5;
        case 10: return &w6;
        // The x of a button kind sits one word later than that of a motion; the ids below follow
        // the same rule for y.
        case 6: case 14:
            if (type == kEventMouseMotion) return &w3;
            if (IsButtonKind(type)) return &w4;
            return nullptr;
        case 7: case 15:
            if (type == kEventMouseMotion) return &w4;
            if (IsButtonKind(type)) return &w5;
            return nullptr;
        default: return nullptr;
    }
}

int InputEvent::GetInt(int field) const {
    // Writes to this id reach w6 alone, so after storing 0 a read gives w4.
    if (field == 5) return w6 != 0 ? w6 : w4;  // the character, else the key
    switch (field) {
        case 6: case 7: case 14: case 15:
            // Without this check IntField's null would turn into -1 below; a coordinate of a
            // non-pointer kind reads as 0 instead.
            if (!IsPointerKind()) return 0;
            break;
        default: break;
    }
    const int* word = const_cast<InputEvent*>(this)->IntField(field);
    return word ? *word : -1;
}

void InputEvent::SetInt(int field, int value) {
    if (field == 5) {
        w6 = value;
        return;
    }
    if (int* word = IntField(field)) *word = value;
}

ts::Point InputEvent::GetPoint(int field) const {
    if (field == 11) return ts::Point(w5, w6);
    if (field == 8 || field == 16) {
        if (type == kEventMouseMotion) return ts::Point(w3, w4);
        if (IsButtonKind(type)) return ts::Point(w4, w5);
    }
    return ts::Point(0, 0);
}

void InputEvent::SetPoint(int field, const ts::Point& point) {
    if (field == 11) {
        w5 = point.x;
        w6 = point.y;
    } else if (field == 8 || field == 16) {
        if (type == kEventMouseMotion) {
            w3 = point.x;
            w4 = point.y;
        } else if (IsButtonKind(type)) {
            w4 = point.x;
            w5 = point.y;
        }
    }
}
