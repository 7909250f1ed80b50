// A label that behaves like a toggle button: its ButtonHandler clicks it,
// a click flips its selected state and posts kinds 39 and 24 (25 for a
// double click), and its colour follows its state through five state
// colours (0 normal, 1 disabled, 2 rolled over, 3 pressed, 4 selected).
// Hits are tested on its rectangle, not on opaque pixels.  No sound.
#pragma once

#include "scene/Label.h"

class ClickableLabel : public Label {
public:
    static constexpr int kStateColorCount = 5;

    ClickableLabel();
    ClickableLabel(const ClickableLabel& source) = default;

    bool IsA(int typeId) const override {
        return typeId == kTypeClickableLabel || Label::IsA(typeId);
    }
    // "clickStateColor0" to "clickStateColor4" (through ResolveText, then
    // decimal r, g, b, a); another character after the prefix is accepted
    // and ignored; the rest to Label.
    bool SetProperty(const std::wstring& name, const std::wstring& value) override;
    void OnClick(int button) override;
    void OnDoubleClick(int button) override;
    void OnStateChanged() override;

    // Index 0 to 4; black for another.
    virtual ts::Color GetClickStateColor(int index) const;
    // Index 0 to 4; another is ignored.
    virtual void SetClickStateColor(int index, const ts::Color& color);
    // CopyStyleFrom, then the five state colours.
    virtual void CopyClickStyleFrom(const ClickableLabel& other);

private:
    void Click(int button, int kind);

    ts::Color stateColors_[kStateColorCount] = {
        {0, 0, 0, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}};
};

// The state colour index a "clickStateColor" attribute names: 0 to 4, -1
// for another character after the prefix, -2 when the name is not one.
int ClickStateColorIndex(const std::wstring& name);
// A state colour attribute's value: ResolveText, then decimal r, g, b, a.
ts::Color ParseClickStateColor(const std::wstring& value);
