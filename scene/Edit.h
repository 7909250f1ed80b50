// A one-line text-entry field built on Label: a blinking caret moved by the
// arrow, Home and End keys, typed characters inserted through a character
// filter and limits on length and width, the text scrolled by whole
// characters (the label's anchor index) so that the caret stays in view,
// and focus and changes reported as posted events (kinds 35 and 38).
//
// Fields with the same click id share focus: a focus request (kind 35)
// gives it to every field of that id and takes it from all others.  One
// process-wide last key time makes an accepted key-down hold off the next
// for the timeout in every field.  Character classes are those of a UTF-8
// locale, so letters beyond ASCII are visible characters.  Every
// measurement reads the label's font; without one it is 0.
#pragma once

#include <string>

#include "scene/Label.h"

class Edit : public Label {
public:
    // Empty text, every point opaque, asks for focus (kind 35 with the
    // click id -1), alignment 4 at anchor 0.
    Edit();
    Edit(const Edit& source) = default;
    ~Edit() override = default;

    bool IsA(int typeId) const override { return typeId == kTypeEdit || Label::IsA(typeId); }
    // "keyDownTimeout", "allowedChars", "disallowedChars", "maxChars",
    // "maxCharsWidth", then the label's names.
    bool SetProperty(const std::wstring& name, const std::wstring& value) override;
    Item* Clone(int arg) const override;
    // The caret blink.
    void Update() override;
    // The label, then the caret (one pixel wide, one line high).
    void Draw(const DrawContext& context) override;
    // Keys, characters, the release that takes focus and focus requests;
    // handlers attached to the field are never asked.
    bool HandleEvent(InputEvent& event) override;
    // Cut to the maximum characters and width; the caret kept in the text.
    void SetText(const std::wstring& text) override;

    virtual int GetCaret() const { return caret_; }
    virtual std::wstring GetAllowedChars() const { return allowed_; }
    virtual std::wstring GetDisallowedChars() const { return disallowed_; }
    virtual bool HasFocus() const { return focus_; }
    virtual void SetAllowedChars(const std::wstring& chars) { allowed_ = chars; }
    virtual void SetDisallowedChars(const std::wstring& chars) { disallowed_ = chars; }
    // -1: no limit.  Only stored: the current text is not cut again.
    virtual void SetMaxChars(int count) { maxChars_ = count; }
    // Pixels; -1: no limit.  Only stored.
    virtual void SetMaxCharsWidth(int width) { maxWidth_ = width; }
    // Room for one more character: under the maximum characters, and one
    // "M" narrower than the maximum width.
    virtual bool CanAddChar();
    virtual void SetCaretEnabled(bool enabled);
    virtual bool IsCharAllowed(wchar_t c);
    // Moves the caret and scrolls the text by whole characters so that the
    // caret lies inside the field's width.
    virtual void SetCaret(int index);
    // True posts a focus request; false gives focus up at once.
    virtual void SetFocus(bool focus);
    virtual void SetCaretShown(bool shown);

    bool IsCaretShown() const { return caretShown_; }
    bool IsCaretEnabled() const { return caretEnabled_; }
    int GetMaxChars() const { return maxChars_; }
    int GetMaxCharsWidth() const { return maxWidth_; }
    int GetKeyDownTimeout() const { return keyDownTimeout_; }
    // The width of the first n characters in the label's font (0 without
    // one, and for n <= 0).
    int MeasurePrefix(int n) const;

    // The sound of a typed visible character.
    static constexpr const wchar_t* kKeyClickSound = L"sfxKeyClick";
    // The process-wide last key time, for tests.
    static void ResetLastKeyTime() { sLastKeyTime = 0; }

private:
    // Width and height of the text in the label's font, spacing 0, markup
    // kept; (0, 0) without a font.
    ts::Point Measure(const std::wstring& text) const;
    // Kinds 2 and 4; true when consumed, `changed` when the text changed.
    bool HandleKeyDown(int key, bool& changed);
    bool HandleChar(InputEvent& event, bool& changed);
    void InsertAtCaret(wchar_t c);

    bool caretEnabled_ = true;
    bool caretShown_ = false;
    bool focus_ = false;
    int lastBlink_ = -1;
    int blinkInterval_ = 500;
    int caret_ = 0;
    std::wstring allowed_;
    std::wstring disallowed_;
    int maxChars_ = 2147483647;
    int maxWidth_ = -1;
    int keyDownTimeout_ = 20;

    static int sLastKeyTime;
};
