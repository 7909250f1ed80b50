/*
 * Turns input events into edits of one line of text and draws a caret over the label. HandleEvent
 * passes key-downs to HandleKeyDown and characters to HandleChar, which work out the new text,
 * store it through SetText and move the caret through SetCaret. Focus takes a round trip: a
 * request is posted through the root item, and focus_ turns true only when that event comes back
 * to HandleEvent. Update blinks the caret while focus_ holds, and Draw finds its place by
 * measuring the text before it.
 */
#include "scene/Edit.h"

#include <algorithm>
#include <cstdint>
#include <locale.h>
#include <wctype.h>

#include "scene/ResFont.h"
#include "scene/RootItem.h"
#include "scene/SceneEvents.h"
#include "scene/SceneTime.h"
#include "scene/SoundSystem.h"
#include "shell/DebugStream.h"
#include "shell/Display.h"
#include "shell/Font.h"
#include "shell/InputEvent.h"
#include "shell/TextUtils.h"

int Edit::sLastKeyTime = 0;

namespace {

// Keys of the key-down events (SDL 1.2 codes) and characters of the
// character events.
constexpr int kKeyDelete = 127;
constexpr int kKeyRight = 275;
constexpr int kKeyLeft = 276;
constexpr int kKeyHome = 278;
constexpr int kKeyEnd = 279;
constexpr int kCharBackspace = 8;
constexpr int kCharReturn = 13;
constexpr int kKeyPadEnter = 271;

// The character classes of a UTF-8 locale, made once; the "C" locale would
// count every letter beyond ASCII as invisible.
locale_t EditCharLocale() {
    // The static makes newlocale run on the first call only; the handle is kept for the whole
    // process and never freed.
    static const locale_t locale = [] {
        locale_t made = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
        if (!made) {
            ts::DebugStream() << L"Edit: no C.UTF-8 locale; characters beyond ASCII are refused";
            made = newlocale(LC_CTYPE_MASK, "C", locale_t(0));
        }
        return made;
    }();
    return locale;
}

bool CharIsControl(wchar_t c) { return iswcntrl_l(wint_t(c), EditCharLocale()) != 0; }
// The graph class holds no white space, so a character is never both visible and blank; HandleChar
// relies on this when it tests the two in turn.
bool CharIsVisible(wchar_t c) { return iswgraph_l(wint_t(c), EditCharLocale()) != 0; }
bool CharIsBlank(wchar_t c) { return iswspace_l(wint_t(c), EditCharLocale()) != 0; }

void PostEditEvent(int kind, int clickId) {
    // Without a root item the event is dropped, so a focus request made then has no effect.
    if (gRootItem) gRootItem->PostEvent(kind, clickId, 0, 0);
}

}  // namespace

Edit::Edit() {
    SetName(L"Edit");
    SetText(L"");
    SetIsOnIgnoresTrans(true);
    SetFocus(true);
    SetAlign(kAlignAnchor, 0);
}

Item* Edit::Clone(int arg) const {
    // The copy constructor takes over text limits, filters, caret and focus flag as they stand
    // and, unlike the default constructor, asks for no focus.
    auto* copy = new Edit(*this);
    CloneContentsInto(copy, arg);
    return copy;
}

bool Edit::SetProperty(const std::wstring& name, const std::wstring& value) {
    if (name == L"keyDownTimeout") {
        keyDownTimeout_ = ts::ParseInt(value);
    } else if (name == L"allowedChars") {
        SetAllowedChars(value);
    } else if (name == L"disallowedChars") {
        SetDisallowedChars(value);
    } else if (name == L"maxChars") {
        SetMaxChars(ts::ParseInt(value));
    } else if (name == L"maxCharsWidth") {
        SetMaxCharsWidth(ts::ParseInt(value));
    } else {
        return Label::SetProperty(name, value);
    }
    return true;
}

ts::Point Edit::Measure(const std::wstring& text) const {
    ResFont* resource = GetFont();
    ts::Font* font = resource ? resource->GetFont() : nullptr;
    return font ? font->MeasureText(text, 0) : ts::Point(0, 0);
}

int Edit::MeasurePrefix(int n) const {
    // An n beyond the end measures the whole text, because substr stops there.
    if (n <= 0) return 0;
    const std::wstring text = GetText();
    return Measure(text.substr(0, size_t(n))).x;
}

bool Edit::IsCharAllowed(wchar_t c) {
    // An empty allowed list admits everything. A character in both lists is refused, and a blank
    // needs its own entry in a list that is not empty.
    if (!allowed_.empty() && allowed_.find(c) == std::wstring::npos) return false;
    const bool disallowed = disallowed_.find(c) != std::wstring::npos;
    if (CharIsBlank(c)) return !disallowed;
    return CharIsVisible(c) && !disallowed;
}

bool Edit::CanAddChar() {
    const std::wstring text = GetText();
    const int wM = Measure(L"M").x;
    // With a maximum of 5, a text of 4 has room and one of 5 has none. With a width of 100 and an
    // "M" of 12, the text must measure less than 88. The 64-bit operands keep the subtraction from
    // overflowing at extreme limits.
    const bool roomInCount = maxChars_ == -1 || int64_t(text.size()) < int64_t(maxChars_);
    const bool roomInWidth = maxWidth_ == -1 || int64_t(Measure(text).x) < int64_t(maxWidth_) - wM;
    return roomInCount && roomInWidth;
}

void Edit::SetText(const std::wstring& value) {
    std::wstring text = value;
    if (maxChars_ != -1 && int64_t(text.size()) > int64_t(maxChars_))
        text.resize(maxChars_ > 0 ? size_t(maxChars_) : 0);
    // Drops characters from the end until the rest fits; the empty text ends the loop even for a
    // limit that nothing can meet.
    if (maxWidth_ != -1)
        while (!text.empty() && Measure(text).x > maxWidth_) text.pop_back();
    // The caret is only ever pulled back here: with the text cut to 3 characters, a caret at 4
    // moves to 3 and one at 2 stays.
    if (int64_t(caret_) > int64_t(text.size())) SetCaret(int(text.size()));
    Label::SetText(text);
}

void Edit::SetCaret(int index) {
    // The index is stored unchecked; callers keep it within the text.
    caret_ = index;
    const int length = int(GetText().size());
    const int W = GetWidth();
    const int wi = MeasurePrefix(index);
    // k is the first character in view. The first loop moves it left when the caret lies before
    // it, the second right until the caret fits. With 10-pixel characters, a width of 35 and k at
    // 0, a caret at 6 (60 pixels) moves k to 3, as 35 + 30 is the first sum to reach 60. A caret
    // then set to 2 brings k back to 2.
    int k = GetAnchorIndex();
    while (wi < MeasurePrefix(k)) --k;
    // Bounded by the caret (and the text's end): a field of negative width
    // would otherwise never leave this loop.
    while (k < index && k < length && int64_t(W) + MeasurePrefix(k) < int64_t(wi)) ++k;
    SetAlign(GetAlign(), k);
}

void Edit::SetFocus(bool focus) {
    if (focus) {
        // focus_ is left alone here: the same posted event gives focus to this field and takes it
        // from the others, in HandleEvent.
        PostEditEvent(kEventEditFocus, GetClickID());
        return;
    }
    focus_ = false;
    SetAcceptKeys(false);
}

void Edit::SetCaretShown(bool shown) {
    if (caretEnabled_ && shown != caretShown_) caretShown_ = shown;
}

void Edit::SetCaretEnabled(bool enabled) {
    // Must come before the flag changes: once the caret is disabled, SetCaretShown ignores the
    // call and a shown caret would stay on.
    SetCaretShown(enabled);
    caretEnabled_ = enabled;
}

void Edit::Update() {
    const int now = SceneTimeMs();
    if (!focus_) {
        // A field that lost focus hides its caret at its next update, not at the moment of the
        // loss.
        SetCaretShown(false);
    } else if (int64_t(now) > int64_t(lastBlink_) + blinkInterval_) {
        lastBlink_ = now;
        SetCaretShown(!caretShown_);
    }
    Label::Update();
}

void Edit::InsertAtCaret(wchar_t c) {
    // The caret of the moment: SetText may pull it back into a cut text.
    const int caret = caret_;
    // An "x" typed at caret 2 of "abc" gives "abxc" and caret 3. A caret outside the text inserts
    // at the nearer end.
    std::wstring text = GetText();
    const size_t at = caret < 0 ? 0 : std::min(size_t(caret), text.size());
    text.insert(at, 1, c);
    SetText(text);
    SetCaret(caret + 1);
}

bool Edit::HandleKeyDown(int key, bool& changed) {
    const int now = gRootItem ? gRootItem->GetTime() : 0;
    // With a timeout of 20 and the last key at 100, a key at 115 is refused and leaves the time as
    // it is, while one at 120 is accepted. The time is taken before the key is looked at, so a key
    // that does nothing here also holds off the next.
    if (int64_t(now) - sLastKeyTime < keyDownTimeout_) return false;
    sLastKeyTime = now;
    const int length = int(GetText().size());
    switch (key) {
    case kKeyDelete:
        // Removes the character after the caret, which stays where it is. At the end of the text
        // the key is consumed without a change.
        if (caret_ >= 0 && caret_ < length) {
            std::wstring text = GetText();
            text.erase(size_t(caret_), 1);
            SetText(text);
            changed = true;
        }
        return true;
    case kKeyRight:
        if (caret_ < length) SetCaret(caret_ + 1);
        return true;
    case kKeyLeft:
        if (caret_ >= 1) SetCaret(caret_ - 1);
        return true;
    case kKeyHome:
        SetCaret(0);
        return true;
    case kKeyEnd:
        SetCaret(length);
        return true;
    default:
        return false;
    }
}

bool Edit::HandleChar(InputEvent& event, bool& changed) {
    const int key = event.w4;
    if (key == kCharBackspace) {
        // The caret of the moment: SetText pulls a caret at the end back
        // into the shorter text.
        const int caret = caret_;
        if (caret < 1) return true;
        std::wstring text = GetText();
        if (size_t(caret) <= text.size()) text.erase(size_t(caret) - 1, 1);
        SetText(text);
        SetCaret(caret - 1);
        changed = true;
        return true;
    }
    // Left unconsumed and without a change to the text.
    if (key == kCharReturn || key == kKeyPadEnter) return false;
    // w6 carries the character when it is set; otherwise the key code stands for it.
    const wchar_t c = wchar_t(event.w6 != 0 ? event.w6 : key);
    // Must precede the blank test: a tab is both control and blank and would otherwise go in as a
    // space.
    if (CharIsControl(c)) return false;
    if (!IsCharAllowed(c)) return false;
    if (CharIsVisible(c)) {
        // A full field still consumes the character, but without sound or change event.
        if (!CanAddChar()) return true;
        PlayWidgetSound(kKeyClickSound);
        InsertAtCaret(c);
        changed = true;
        return true;
    }
    if (CharIsBlank(c)) {
        if (!CanAddChar()) return true;
        // Whichever blank was typed, a plain space is stored.
        InsertAtCaret(L' ');
        changed = true;
        return true;
    }
    return false;
}

bool Edit::HandleEvent(InputEvent& event) {
    if (!IsEnabled()) return false;
    bool changed = false;
    bool answer = false;
    switch (event.GetType()) {
    case kEventKeyDown:
        answer = HandleKeyDown(event.w4, changed);
        break;
    case kEventChar:
        answer = HandleChar(event, changed);
        break;
    case kEventButtonUp:
        // Focus is taken on the release, not the press, and marking the event handled keeps other
        // fields from claiming it too.
        if (!event.handled && IsOpaqueAt(event.GetPoint(16))) {
            SetFocus(true);
            event.handled = true;
        }
        break;
    case kEventEditFocus:
        // Every enabled field that sees the request compares ids, so the one event both grants and
        // withdraws focus. Keys are accepted only along with it.
        focus_ = event.w1 == GetClickID();
        SetAcceptKeys(focus_);
        break;
    default:
        break;
    }
    if (changed) PostEditEvent(kEventEditChanged, GetClickID());
    return answer;
}

void Edit::Draw(const DrawContext& context) {
    Label::Draw(context);
    if (!caretShown_ || !GetFont()) return;
    const std::wstring text = GetText();
    const int caret = caret_ < 0 ? 0 : caret_;
    const ts::Point before = Measure(text.substr(0, std::min(size_t(caret), text.size())));
    const int W = GetWidth();
    int x = 0;
    switch (GetAlign()) {
    case kAlignLeft:
        x = before.x;
        break;
    case kAlignCenter:
        x = W / 2 + before.x / 2;
        break;
    case kAlignRight:
        x = W - 1;
        break;
    case kAlignAnchor:
        // Measured from the first character in view: with 10-pixel characters, a caret at 6 and an
        // anchor at 3 give x = 30.
        x = before.x - MeasurePrefix(GetAnchorIndex());
        break;
    default:
        break;
    }
    SetCachedContext(context);
    ts::Display* display = context.display;
    if (!display) return;
    Matrix4 world;
    // The caret is given in the field's own coordinates, so the field's transform is applied first
    // and the inherited one after it.
    GetTransform().Multiply(world, context.transform);
    display->SetWorldTransform(world);
    display->SetBlendMode(GetBlendMode());
    const ts::Color color = GetColor();
    display->SetModulationColor(color.r, color.g, color.b, uint8_t(GetAlpha()));
    display->FillRect(ts::Rect(x, 0, 1, before.y));
}
