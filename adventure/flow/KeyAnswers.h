// The keys the menus' questions and panels answer: Return gives a
// question's default answer (its Yes) and Escape its No; Escape closes a
// panel that has a Close button, Return and Escape close a tip or a notice
// with one OK button, Return gives the ride's start and result boxes their
// OK, Return takes the player chosen in the player list, and the arrows
// page the help.  A button that names
// the key among its own key equivalents answers it itself and is skipped.
// Every screen's keyboard focus (scene/KeyFocus.h): Tab and the arrows move
// it over the screen's buttons, Return and Space press the focused one.
//
// A box that asks for an answer (a question, a tip with its OK, the ride's
// start and result boxes, the score tally, the upgrade shop) keeps the input
// while it stands: clicks and keys reach only its buttons, never the side
// panel or the screen behind it.  Main thread.
#pragma once

#include <vector>

#include "scene/ItemLink.h"

class Item;
class KeyFocus;

namespace keyanswers {

// SDL 1.2 key codes and modifier bits, as key events carry them.
constexpr int kKeyTab = 9;
constexpr int kKeyReturn = 13;
constexpr int kKeyEscape = 27;
constexpr int kKeySpace = 32;
constexpr int kKeyPadEnter = 271;
constexpr int kKeyUp = 273;
constexpr int kKeyDown = 274;
constexpr int kKeyRight = 275;
constexpr int kKeyLeft = 276;
constexpr int kModShift = 0x0003;

// What a key asks for.
enum class KeyRole { kNone, kAccept, kCancel, kPageBack, kPageForward };
KeyRole RoleOf(int keyCode);

// The shown, enabled item of that click id under `root`, or null.
Item* ShownButton(Item* root, int clickId);

// The click id the key answers under `root` (questions before tips before
// panels), 0 when none.
int AnsweringClick(Item* root, int keyCode);

// Clicks the item as a press and release on it would (a button's click
// sound and click event); false when it is null.
bool PressItem(Item* item);

// The buttons (click ids) of the box that stands under `root` in the
// state, with a tip open or not; empty when none does.  While one stands,
// the focus stays on them.
const std::vector<int>& StandingBoxClicks(Item* root, int state, bool tipOpen);

// Whether a click of that id lies behind the standing box of those buttons
// (it is none of them): it does nothing.  False when no box stands.
bool IsBehindBox(const std::vector<int>& boxClicks, int clickId);

// For the time one event passes the screen: the buttons under `root` that
// are not the box's take neither the pointer nor keys (no roll-over, no
// press, no click sound, no key of their own).  They are given back when
// the gate goes; one deleted meanwhile is skipped.
class BehindBoxGate {
public:
    BehindBoxGate(Item* root, const std::vector<int>& boxClicks);
    ~BehindBoxGate();
    BehindBoxGate(const BehindBoxGate&) = delete;
    BehindBoxGate& operator=(const BehindBoxGate&) = delete;

private:
    struct Held {
        ItemLink item;
        bool mouse;
        bool keys;
    };
    void Hold(Item* item, const std::vector<int>& boxClicks);
    std::vector<Held> held_;
};

// The click ids of the buttons that show in the state but do nothing there
// (the hint coins on the map): they take no focus.
const std::vector<int>& IdleClicks(int state);

// The one keyboard focus of the program's screens.
KeyFocus& TheKeyFocus();

// The button last pressed by a key and the state it was pressed in: back in
// that state (its screen shown again after the one the button opened), the
// focus's first key finds that button again.
struct PressedByKey {
    int state = 0;
    int clickId = 0;
};
PressedByKey& LastPressedByKey();

}  // namespace keyanswers
