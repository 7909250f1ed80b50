// The keys the menus' questions and panels answer: Return gives a
// question's default answer (its Yes) and Escape its No; Escape closes a
// panel that has a Close button, Return and Escape close a tip or a notice
// with one OK button, and the arrows page the help.  A button that names
// the key among its own key equivalents answers it itself and is skipped.
// The main menu's keyboard focus: Tab and the arrows move it over the
// menu's buttons (shown as the button's rolled-over look), Return and Space
// press the focused one.  The focused button is lit by an added warm glow.
// Main thread.
#pragma once

class Item;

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

// The main menu's focus over its buttons, in reading order.
class MenuFocus {
public:
    // Handles Tab (Shift+Tab back), the arrows, Return, keypad Enter and
    // Space on the main menu under `root`; true when the key was used.
    bool HandleKey(Item* root, int keyCode, int modifiers);
    // Forgets the focus and takes its glow off the menu's buttons under
    // `root` (the menu is entered again, or another screen takes keys).
    void Clear(Item* root);
    int FocusedClick() const { return focused_; }
    // Whether the item shows the focus's glow.
    static bool IsShownOn(const Item* item);

private:
    void MoveFocus(Item* root, int step);

    int focused_ = 0;
};

// The one focus of the program's main menu.
MenuFocus& TheMenuFocus();

}  // namespace keyanswers
