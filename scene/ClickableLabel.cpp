/*
 * Makes a text label act as a toggle whose colour shows its state. Attributes fill a table of five
 * colours, ButtonHandler drives the flags and clicks, and OnStateChanged picks the table entry for
 * the current flags. Single and double clicks share Click, which flips the selection and posts two
 * events.
 */
#include "scene/ClickableLabel.h"

#include "scene/ButtonHandler.h"
#include "scene/ResourceManager.h"
#include "scene/RootItem.h"
#include "scene/SceneEvents.h"
#include "shell/TextUtils.h"

namespace {

const std::wstring kStateColorPrefix = L"clickStateColor";

// These values index stateColors_ and match the digit that ends the attribute name, so they must
// not be renumbered alone.
enum ClickState : int { kStateNormal = 0, kStateDisabled = 1, kStateRolledOver = 2, kStatePressed = 3, kStateSelected = 4 };

}  // namespace

// "clickStateColor3" gives 3, "clickStateColor7" and the bare prefix give -1, and "color" gives
// -2. Only one character after the prefix is read, so "clickStateColor12" gives 1.
int ClickStateColorIndex(const std::wstring& name) {
    if (name.compare(0, kStateColorPrefix.size(), kStateColorPrefix) != 0) return -2;
    if (name.size() <= kStateColorPrefix.size()) return -1;
    const wchar_t digit = name[kStateColorPrefix.size()];
    return digit >= L'0' && digit <= L'4' ? int(digit - L'0') : -1;
}

ts::Color ParseClickStateColor(const std::wstring& value) {
    std::wstring text = value;
    // Without a resource manager the raw value is parsed as it stands.
    if (gResourceManager) gResourceManager->ResolveText(text, value);
    return ts::ParseColor(text);
}

ClickableLabel::ClickableLabel() {
    SetName(L"ClickableLabel");
    // Hits count on the whole rectangle: text has no opaque pixels to find.
    SetIsOnIgnoresTrans(true);
    AddHandler(new ButtonHandler);
}

bool ClickableLabel::SetProperty(const std::wstring& name, const std::wstring& value) {
    const int index = ClickStateColorIndex(name);
    if (index == -2) return Label::SetProperty(name, value);
    if (index >= 0) SetClickStateColor(index, ParseClickStateColor(value));
    return true;
}

ts::Color ClickableLabel::GetClickStateColor(int index) const {
    return index >= 0 && index < kStateColorCount ? stateColors_[index] : ts::Color(0, 0, 0, 255);
}

// Only the table changes; the label shows the new colour at its next OnStateChanged.
void ClickableLabel::SetClickStateColor(int index, const ts::Color& color) {
    if (index >= 0 && index < kStateColorCount) stateColors_[index] = color;
}

void ClickableLabel::CopyClickStyleFrom(const ClickableLabel& other) {
    CopyStyleFrom(other);
    for (int i = 0; i < kStateColorCount; ++i) stateColors_[i] = other.stateColors_[i];
}

// The first matching flag wins, so a selected label under the pointer shows the rolled-over
// colour. The result replaces any colour given through SetColor.
void ClickableLabel::OnStateChanged() {
    int state = kStateNormal;
    if (!IsEnabled())
        state = kStateDisabled;
    else if (IsPressed())
        state = kStatePressed;
    else if (IsRolledOver())
        state = kStateRolledOver;
    else if (IsSelected())
        state = kStateSelected;
    SetColor(stateColors_[state]);
}

void ClickableLabel::Click(int button, int kind) {
    const bool selected = !IsSelected();
    SetSelected(selected);
    // Pressed and rolled over both outrank selected in OnStateChanged, so they are cleared for a
    // newly selected label to show colour 4. Deselecting sets rolled over instead, giving colour 2
    // while enabled.
    SetPressed(false);
    SetRolledOver(!selected);
    if (!gRootItem) return;
    gRootItem->PostEvent(kEventToggle, GetClickID(), selected ? 1 : 0, 0);
    gRootItem->PostEvent(kind, GetClickID(), button, 0);
}

void ClickableLabel::OnClick(int button) { Click(button, kEventClick); }

void ClickableLabel::OnDoubleClick(int button) { Click(button, kEventButtonDoubleClick); }
