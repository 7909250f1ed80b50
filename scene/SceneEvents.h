// The event kinds that the scene framework posts to itself through the root
// item (w1 code, w2 data 1, w3 data 2), and the way an object travels in a
// posted event.
#pragma once

#include "shell/Point.h"

class InputEvent;

enum SceneEventKind : int {
    kEventClick = 24,             // code click id, d1 mouse button (0 for a key or a span)
    kEventButtonDoubleClick = 25, // code click id, d1 mouse button
    kEventSliderValue = 26,       // code click id, d1 value 0..1000, d2 0 or -1 (set by code)
    // 32, the double click made by the root item, is the shell's kEventDoubleClick.
    kEventClockPause = 33,        // code 1/2 (own clock paused/resumed), 3/4 (others); object the sender
    kEventEditFocus = 35,         // code click id
    kEventDragStarted = 36,       // code 36, object the dragged item, d2 its click id
    kEventDragEnded = 37,         // code 37, likewise
    kEventEditChanged = 38,       // code click id
    kEventToggle = 39,            // code click id, d1 1 when now selected
};

// The data words are 32 bits wide, pointers 64: an object posted with an
// event keeps its low half in w2 (data 1) and its high half in w5.
void SetEventObject(InputEvent& event, const void* object);
const void* GetEventObject(const InputEvent& event);
