// The keyboard focus of a screen: one of the buttons a click could press
// now, shown by a gold ring around it (FocusRing, below).  Tab (Shift+Tab back) and
// the arrows move it over the screen's buttons in reading order (top to
// bottom, then left to right); Return, keypad Enter and Space press it, as a
// click on it would.  A key that a shown button names among its own key
// equivalents is that button's: the focus does not press with it, so one
// key press makes one click.
//
// The buttons a click could press are found as a click is dispatched: the
// enabled, shown items with a button handler and a click id, topmost first,
// none below a modal item, none that a picture drawn above it covers.  The
// owner may keep the focus to some click ids (a question's answers) and add
// items of its own (pressed by the owner, not by a click: a map's places).
// The focused item is held by a link that its destruction clears.  Main
// thread.
#pragma once

#include <memory>
#include <vector>

#include "scene/ColorRect.h"
#include "scene/ItemLink.h"
#include "shell/Color.h"


class Item;

// The focus's look: a gold ring two pixels thick a little outside the item
// it rings, edged by a dark line further out, so that it reads on dark art
// and on parchment alike.  It leaves the item's own look alone: the
// pointer's roll-over lights the item itself, so hover and focus never look
// alike and may show on two items at once.  The ring is the item's child
// (it moves, turns and fades with it), drawn above the item's own children,
// and takes no input; it comes off when it is destroyed, and an item
// destroyed first leaves it parentless.  Any owner of a focus of its own
// (a board's cell, a scene's object) shows it with one.
class FocusRing : public ColorRect {
public:
    explicit FocusRing(Item& around);
    FocusRing(const FocusRing&) = delete;
    FocusRing& operator=(const FocusRing&) = delete;
    ~FocusRing() override = default;

    // The ring on the item, null when it has none.
    static FocusRing* On(const Item* item);
    // The dark line outside the gold.
    const ColorRect& Edge() const { return edge_; }

private:
    ColorRect edge_;
};

class KeyFocus {
public:
    // SDL 1.2 key codes and modifier bits, as key events carry them.
    static constexpr int kKeyTab = 9;
    static constexpr int kKeyReturn = 13;
    static constexpr int kKeySpace = 32;
    static constexpr int kKeyPadEnter = 271;
    static constexpr int kKeyUp = 273;
    static constexpr int kKeyDown = 274;
    static constexpr int kKeyRight = 275;
    static constexpr int kKeyLeft = 276;
    static constexpr int kModShift = 0x0003;

    // What a key asks of the focus.
    enum class KeyAction { kNone, kNext, kPrevious, kPress };
    static KeyAction ActionOf(int keyCode, int modifiers);

    // Where the focus may go: the buttons under `root` and the `extra`
    // items, or, when `onlyClicks` is not empty, only the buttons of those
    // click ids; never the buttons of the `skipClicks` ids (they do nothing
    // on the screen).
    struct Scope {
        Item* root = nullptr;
        std::vector<Item*> extra;
        std::vector<int> onlyClicks;
        std::vector<int> skipClicks;
    };

    KeyFocus() = default;
    KeyFocus(const KeyFocus&) = delete;
    KeyFocus& operator=(const KeyFocus&) = delete;
    ~KeyFocus();

    // The items the focus may take in the scope, in reading order.
    static std::vector<Item*> Targets(const Scope& scope);
    // Whether a shown, enabled button under `root` names the key among its
    // key equivalents (it clicks itself on that key).
    static bool KeyBelongsToAButton(Item* root, int keyCode);

    // Moves the focus one step on (step > 0) or back, from the first or the
    // last target when none has it; false when there is no target.
    bool Step(const Scope& scope, int step);
    // The focused item while it is still a target in the scope; otherwise
    // the focus is dropped and null is answered.
    Item* Current(const Scope& scope);
    // The focused item, whatever shows now.
    Item* Focused() const { return focused_.Get(); }
    // Moves the focus onto the item, its ring shown at once: the owner's
    // choice (a place it brought into view goes on with the focus); null
    // drops the focus.
    void FocusOn(Item* item);
    // Drops the focus and takes its ring off.
    void Clear();
    // Whether the item shows a focus ring.
    static bool IsShownOn(const Item* item);

private:
    void Show(Item* item);

    ItemLink focused_;
    // The ring around the focused item, while it shows.
    std::unique_ptr<FocusRing> ring_;
};
