// The key cursor of the hidden-object scene and of a ride: the keyboard
// focus (scene/KeyFocus.h, its gold ring and glow) taken over the things
// drawn in the picture, so the scenes play without a mouse.
//
// Its spots are every thing the picture shows that a click could reach:
// in a scene every object drawn (listed or not, coins, jewels, the
// adventure object and its target, the props in front of them, the
// dragonfly, the hidden logo), on a ride every passing object.  Listed and
// unlisted things alike take the cursor, so the keys point at what a person
// sees and never tell which of them the list asks for.
//
// The arrows move the cursor over the spots, Tab and Shift+Tab over the
// spots and the screen's buttons; Return, keypad Enter or Space press the
// spot as a click at its press point would (the pointer's move to it, the
// press and the release go through the game's own pointer handling: the
// same finds, points, sounds, flights and incorrect clicks).  An object
// picked up from the inventory by key comes onto the cursor, which then
// keeps to the spots; Return uses it where the cursor stands and Escape puts
// it back, as the right button does.  The light of a dark scene and the held
// object follow the cursor as they follow the pointer.  Main thread.
#pragma once

#include <vector>

#include "shell/Point.h"

class Item;
class MinGameScript;

class SceneKeyCursor {
public:
    // A key pressed in the hidden-object scene or on a ride; true when the
    // cursor used it (nothing else then acts on it).
    static bool HandleKey(MinGameScript& script, int keyCode, int modifiers);

    // The spots of the current screen; empty outside the scene and the ride,
    // and while neither takes a search (a dialog up, the search over).
    static std::vector<Item*> Spots(MinGameScript& script);

    // Where a click takes the spot: a point of it inside the picture where
    // it is drawn solid and nothing of the picture lies over it, nearest its
    // middle.  An object of the search hidden wholly behind props is still
    // pressed where it lies.  False when the spot has no such point.
    static bool PressPoint(MinGameScript& script, const Item* spot, ts::Point& at);
};
