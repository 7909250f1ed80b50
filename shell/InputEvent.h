// One input or scene event.  The data words follow the SDL 1.2 event layout
// of the same kind (see the table of kinds below); events of the scene
// framework's own kinds (24 and up) use w1 as code, w2 and w3 as data.
#pragma once

#include <string>

#include "shell/Point.h"

class InputQueue;

// Kinds posted by the shell.
enum InputEventKind : int {
    kEventActivation = 1,   // w1 gain (1/0), w2 state (1 mouse focus, 6 input focus)
    kEventKeyDown = 2,      // w2 1, w3 scan code, w4 key, w5 modifiers, w6 character
    kEventKeyUp = 3,        // w2 0, w3 scan code, w4 key, w5 modifiers, w6 character
    kEventChar = 4,         // w3 scan code, w4 key of the character, w6 character
    kEventMouseMotion = 5,  // w2 buttons, w3 x, w4 y, w5 dx, w6 dy
    kEventButtonDown = 6,   // w2 button (1 left, 2 middle, 3 right), w4 x, w5 y
    kEventButtonUp = 7,     // likewise
    kEventWheel = 8,        // w1 +1 toward the user, -1 away
    kEventQuitRequest = 9,  // the close box or Alt+F4
    kEventBatteryLow = 10,
    // A double click is made by the root item from a button release and keeps
    // that release's layout, so its button and position read like kind 7.
    kEventDoubleClick = 32,
};

class InputEvent {
public:
    InputEvent() = default;
    InputEvent(const InputEvent&) = default;
    InputEvent& operator=(const InputEvent&) = default;
    ~InputEvent() = default;

    int GetType() const { return type; }
    void SetType(int kind) { type = kind; }
    // w2 for kinds 1 to 5, w3 for the button kinds, else 0.
    int GetState() const;

    // Index 0 to 2; other indexes are ignored (read as empty).
    void SetString(int index, const std::wstring& text);
    const std::wstring& GetString(int index) const;

    // Named fields by number; -1 for an id without a field.
    int GetInt(int field) const;
    void SetInt(int field, int value);
    // Positions (ids 8 and 16, pointer kinds only) and motion (id 11);
    // (0, 0) and no change for anything else.
    ts::Point GetPoint(int field) const;
    void SetPoint(int field, const ts::Point& point);

    bool handled = false;
    int type = 0;
    int w1 = 0;
    int w2 = 0;
    int w3 = 0;
    int w4 = 0;
    int w5 = 0;
    int w6 = 0;
    std::wstring texts[3];
    // The queue that posted the record; null for the scene framework's own.
    InputQueue* owner = nullptr;

private:
    // The word behind an integer field id, null when there is none.
    int* IntField(int field);
    bool IsPointerKind() const;
};
