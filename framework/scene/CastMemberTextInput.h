// CastMemberTextInput: a one-line text field.  It is a text image showing
// the visible part of the typed text, with an embedded second text image,
// the caret "|", blinking at the insertion point.  It edits with the keys
// (characters, Backspace, Delete, arrows, clipboard copy and paste), filters
// characters, limits the length, can force upper case, scrolls a text wider
// than its box or refuses what would not fit, puts the caret where it is
// clicked and tells a KeyListener about Return and every key.  One input at
// a time has the keyboard focus: the newest, the clicked one, or, when the
// focused one goes, the one focused most recently.
//
// Ownership: the input owns its caret (its cast only lets go of it); not the
// listener or the font.  The class-wide focus list names every live input.
// Main thread only.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "framework/scene/CastMemberTextImage.h"

class KeyListener;

class CastMemberTextInput : public CastMemberTextImage {
 public:
  // SDL 1.2 key codes and modifier bits the key table names.
  static constexpr int kKeyBackspace = 8;
  static constexpr int kKeyReturn = 13;
  static constexpr int kKeyDelete = 127;
  static constexpr int kKeyPad0 = 256;
  static constexpr int kKeyPad4 = 260;
  static constexpr int kKeyPad6 = 262;
  static constexpr int kKeyPad9 = 265;
  static constexpr int kKeyPadPeriod = 266;
  static constexpr int kKeyPadEnter = 271;
  static constexpr int kKeyRight = 275;
  static constexpr int kKeyLeft = 276;
  static constexpr int kKeyInsert = 277;
  static constexpr unsigned kModShift = 0x0003;
  static constexpr unsigned kModCtrl = 0x00C0;
  static constexpr unsigned kModNumLock = 0x1000;
  // The caret blinks "for ever" while its input has the focus.
  static constexpr int kCaretBlinks = 999999999;
  static constexpr int kCaretBlinkMs = 500;

  // Empty; it takes the focus.
  CastMemberTextInput();
  ~CastMemberTextInput() override;

  int GetClassMemberType() override { return 10; }
  void SetCast(Cast* cast) override;
  void OnMouseDown(int x, int y, int button) override;
  bool KeyDown(SDLKey key, SDLMod mod, unsigned short character, bool alphanumeric) override;
  void Show() override;
  using CastMemberTextImage::Show;
  void Hide() override;
  void Move(int x, int y, bool notify) override;
  void SetPriority(int priority, bool allowNegative = false) override;
  void AllowInput(bool on) override;
  using CastMemberTextImage::AllowInput;
  // The whole typed text.
  std::wstring GetText() override { return _fullText; }

  virtual void Clear();
  virtual void Init(Font* font, int width, int maxLength);
  using CastMemberTextImage::Init;
  virtual void SetKeyListener(KeyListener* listener) { _keyListener = listener; }
  virtual CastMemberTextImage* GetCaret() { return &_caret; }
  virtual int GetCaretPixelPos();
  // Chooses the visible part, regenerates it and places the caret.
  virtual void UpdateText();
  virtual void SetText(const std::wstring& text);
  using CastMemberTextImage::SetText;
  virtual void SetCaretOffset(int offset) { _caretOffset = offset; }
  virtual void SetColor(Color& color);
  using CastMemberTextImage::SetColor;
  virtual void SetColorBoth(Color& color) { SetColor(color); }
  virtual void SetShadowColor(Color& color);
  virtual void SetAllowedSymbols(std::wstring symbols) { _allowedSymbols = std::move(symbols); }
  // A hook through which a subclass changes the whole text after each key.
  virtual void TransformText(std::wstring& text) {}
  virtual void SetScrollable(bool on) { _scrollable = on; }
  virtual void SetUppercaseOnly(bool on) { _uppercaseOnly = on; }
  virtual void SetFocus(bool focus);
  virtual bool HasFocus() { return _hasFocus; }
  virtual int GetCaretVerticalOffset() { return _caretVerticalOffset; }
  virtual void SetCaretVerticalOffset(int offset) { _caretVerticalOffset = offset; }
  virtual std::wstring GetAllowedSymbols() { return _allowedSymbols; }

  int GetTextPixelWidth(const std::wstring& text);
  // Test views.
  int GetCaretPos() const { return _caretPos; }
  int GetScrollPos() const { return _scrollPos; }
  const std::wstring& GetVisibleText() const { return _visibleText; }
  static const std::vector<CastMemberTextInput*>& AllInputs() { return _allInputs; }

 private:
  // The caret belongs to its input: a cast only lets go of it.
  class Caret : public CastMemberTextImage {
   public:
    bool OwnedByCast() const override { return false; }
  };

  bool InsertTextAtCaret(const std::wstring& text, bool check);
  void PositionCaret(int index);
  bool AlphaNumeric(wchar_t c) const;
  std::wstring GetClipboardText();
  bool SetClipboardText(const std::wstring& text);
  bool CtrlHeld(SDLMod mod) const { return (static_cast<unsigned>(mod) & kModCtrl) != 0; }
  bool Paste();

  KeyListener* _keyListener = nullptr;
  std::wstring _allowedSymbols;
  std::wstring _fullText;
  int _maxLength = 0;
  bool _uppercaseOnly = false;
  bool _scrollable = false;
  int _caretPos = 0;
  int _scrollPos = 0;
  Caret _caret;
  int _caretOffset = -3;
  int _caretVerticalOffset = -2;
  bool _hasFocus = false;
  // What the text image shows (it shows a blank for an empty text).
  std::wstring _visibleText;

  static std::vector<CastMemberTextInput*> _allInputs;
};
