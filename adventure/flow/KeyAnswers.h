// The keys the menus' questions and panels answer: Return gives a
// question's default answer (its Yes) and Escape its No; Escape closes a
// panel that has a Close button, Return and Escape close a tip or a notice
// with one OK button, Return takes the player chosen in the player list,
// and the arrows page the help.  A button that names
// the key among its own key equivalents answers it itself and is skipped.
// Every screen's keyboard focus (scene/KeyFocus.h): Tab and the arrows move
// it over the screen's buttons, Return and Space press the focused one.
// Main thread.
#pragma once

#include <vector>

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

// The click ids of the question, tip or notice shown under `root` (its
// answers), empty when none shows: while one shows, the focus stays on it.
std::vector<int> QuestionClicks(Item* root);

// The one keyboard focus of the program's screens.
KeyFocus& TheKeyFocus();

}  // namespace keyanswers
