// The push and toggle button: an actor whose animation cels show its state
// (0 normal, 1 pressed, 2 rolled over, 3 disabled) and, for toggles, whose
// loops show off (0) and on (1).  Its ButtonHandler turns press and release
// into clicks, which the button posts through the main root item (kinds 24,
// 25 and 39) with optional roll-over, press and click sounds; up to three
// keys click it as well.
//
// gRolledOverButton is the one button showing its rolled-over cel; it
// changes hands when another button rolls over, so moving straight from one
// button onto another never leaves two lit.  Main thread only, except
// construction and destruction.
#pragma once

#include <string>

#include "scene/Actor.h"

class Button : public Actor {
public:
    // Named "Button", with a ButtonHandler; on the main thread it queues a
    // synthetic pointer motion so that roll-over states are looked at again.
    Button();
    // Gives up gRolledOverButton when it holds it.
    ~Button() override;

    bool IsA(int typeId) const override {
        return typeId == kTypeBase || typeId == kTypeItem || typeId == kTypeActor || typeId == kTypeButton;
    }
    // "send_only_buttonclick" before the actor's names; "toggle",
    // "clickSound", "mouseDownClickSound", "rolloverSound" and
    // "keyEquivalents" after them.
    bool SetProperty(const std::wstring& name, const std::wstring& value) override;
    // Toggles flip (kind 39), then the click sound and kind 24.
    void OnClick(int button) override;
    // Kind 25 in place of 24; exactly OnClick when double clicks are not
    // distinct.
    void OnDoubleClick(int button) override;
    // Takes the roll-over on a motion and plays the press sound on a press,
    // then offers the event to the handlers.
    bool HandleEvent(InputEvent& event) override;
    // Shows the cel and loop of the state.
    void OnStateChanged() override;

    virtual std::wstring GetClickSound() const { return clickSound_; }
    virtual std::wstring GetRolloverSound() const { return rolloverSound_; }
    virtual bool IsToggle() const { return toggle_; }
    // Index 0 to 2; 0 for any other index.
    virtual int GetKeyEquivalent(int index) const;
    virtual void SetMouseDownClickSound(const std::wstring& name) { mouseDownClickSound_ = name; }
    virtual void SetClickSound(const std::wstring& name) { clickSound_ = name; }
    virtual void SetRolloverSound(const std::wstring& name) { rolloverSound_ = name; }
    virtual void SetToggle(bool toggle) { toggle_ = toggle; }
    // Any non-zero key also turns key input on for the button.
    virtual void SetKeyEquivalents(int k1, int k2, int k3);
    virtual void SetDoubleClickDistinct(bool distinct) { doubleClickDistinct_ = distinct; }

    const std::wstring& GetMouseDownClickSound() const { return mouseDownClickSound_; }
    bool IsDoubleClickDistinct() const { return doubleClickDistinct_; }

private:
    // OnClick's steps, posting `kind` at the end.
    void Click(int button, int kind);
    // Enabled, not pressed, over an opaque pixel, toggle or not selected.
    bool CanRollOver(const ts::Point& point) const;

    std::wstring clickSound_;
    std::wstring mouseDownClickSound_;
    std::wstring rolloverSound_;
    bool toggle_ = false;
    int keys_[3] = {0, 0, 0};
    bool doubleClickDistinct_ = true;
};

// The button that currently shows its rolled-over cel, or null.
extern Button* gRolledOverButton;
