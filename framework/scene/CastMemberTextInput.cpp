// Text input member: the key table, insertion with its checks, the visible
// part and scrolling, the caret, the focus list and the clipboard.  Depends
// on the text image it derives from, Font (widths), the key listener and
// ClipboardText (the engine's clipboard pair).
#include "framework/scene/CastMemberTextInput.h"

#include <algorithm>

#include "framework/scene/Cast.h"
#include "framework/dialogs/ClipboardText.h"
#include "framework/scene/Font.h"
#include "framework/core/FrPoint.h"
#include "framework/scene/Listeners.h"

// Edits one line of text in a box that can be narrower than the text. _fullText holds everything,
// _scrollPos is the first letter shown, _visibleText is the part that fits, and _caretPos counts
// letters in the full text. An edit changes _fullText and _caretPos first, then SetText leads to
// UpdateText, which scrolls, crops, renders through the text image and places the caret. The
// inputs share this list, ordered by latest focus, with the focused one at the back.
std::vector<CastMemberTextInput*> CastMemberTextInput::_allInputs;

CastMemberTextInput::CastMemberTextInput() : CastMemberTextImage() {
  SetName(L"CastMemberTextInput");
  UsePerPixelAccuracy(false);
  // Registered before taking focus, so a newly made input takes the caret from the one that had
  // it.
  _allInputs.push_back(this);
  SetFocus(true);
}

CastMemberTextInput::~CastMemberTextInput() {
  _allInputs.erase(std::remove(_allInputs.begin(), _allInputs.end(), this), _allInputs.end());
  // The back of the list is the input focused most recently among those left, so focus returns
  // there.
  if (!_allInputs.empty()) _allInputs.back()->SetFocus(true);
}

void CastMemberTextInput::Init(Font* font, int width, int maxLength) {
  _maxLength = maxLength;
  _caretPos = _scrollPos = 0;
  // The spacing stays 0 because GetTextPixelWidth, which places the caret and crops the text,
  // measures without letter spacing.
  CastMemberTextImage::Init(_text, font, Color(0, 0, 0, 255), width, 0);
  // Left alignment makes JustifyXOffset 0, so caret positions count from the left edge.
  Justify(1, true);
  if (Cast* cast = GetDefaultCast()) SetCast(cast);
  AllowInput(true);
  AllowKeystrokes(true);
  _caret.Init(L"|", font, Color(0, 0, 0, 255), 5, 0);
  _caret.Justify(1, true);
  // The caret is a part of this object, so the cast must not delete it on removal.
  _caret.DeleteOnRemovedFromCast(false);
  _caret.SetBlinkRate(kCaretBlinkMs, kCaretBlinkMs);
  // Comes last because it places the caret, which needs its font and picture first.
  UpdateText();
}

// ---- the caret follows the input ---------------------------------------------------

void CastMemberTextInput::SetCast(Cast* cast) {
  CastMemberTextImage::SetCast(cast);
  _caret.SetCast(cast);
  if (!_hasFocus) _caret.Hide();
}

void CastMemberTextInput::SetPriority(int priority, bool allowNegative) {
  CastMemberTextImage::SetPriority(priority, allowNegative);
  // In front of the input.
  _caret.SetPriority(priority - 1, allowNegative);
}

void CastMemberTextInput::Move(int x, int y, bool notify) {
  CastMemberTextImage::Move(x, y, notify);
  // The caret is a separate member with its own position, so it is placed anew after each move.
  PositionCaret(_caretPos);
}

void CastMemberTextInput::Show() {
  CastMemberTextImage::Show();
  _caret.Show();
}

void CastMemberTextInput::Hide() {
  CastMemberTextImage::Hide();
  _caret.Hide();
}

void CastMemberTextInput::AllowInput(bool on) {
  CastMemberTextImage::AllowInput(on);
  if (on) _caret.Show();
  else _caret.Hide();
}

// ---- focus ---------------------------------------------------------------------------

void CastMemberTextInput::SetFocus(bool focus) {
  if (!focus) {
    _caret.HideAfterBlink(true);
    _caret.StopBlinking();
    _hasFocus = false;
    _caret.Hide();
    return;
  }
  // This recursion ends after one level: SetFocus(false) returns before it touches the list, so
  // the loop can walk it.
  for (CastMemberTextInput* input : _allInputs) input->SetFocus(false);
  // Moves this input to the back. From A, B, C, focusing A gives B, C, A, and if A is then
  // destroyed the focus goes to C.
  _allInputs.erase(std::remove(_allInputs.begin(), _allInputs.end(), this), _allInputs.end());
  _allInputs.push_back(this);
  _hasFocus = true;
  _caret.Blink(kCaretBlinks);
  Show();
}

void CastMemberTextInput::OnMouseDown(int x, int, int) {
  SetFocus(true);
  const int visible = static_cast<int>(_visibleText.size());
  int n = 0;
  // Finds the first prefix whose right edge lies beyond the press and puts the caret one letter
  // before it. With letters 10 wide starting at 100, a press at 115 stops at n = 2 and the caret
  // goes after the first visible letter. A press past the end runs through to visible + 1, which
  // puts the caret after the last one.
  for (; n <= visible; ++n) {
    if (GetX() + GetTextPixelWidth(_visibleText.substr(0, static_cast<size_t>(n))) + _caretOffset > x) break;
  }
  PositionCaret(_scrollPos + n - 1);
}

// ---- text ------------------------------------------------------------------------------

void CastMemberTextInput::SetText(const std::wstring& text) {
  _fullText = text;
  UpdateText();
}

void CastMemberTextInput::Clear() {
  _caretPos = _scrollPos = 0;
  SetText(L"");
}

void CastMemberTextInput::SetColor(Color& color) {
  _caret.SetColor(color, true);
  CastMemberTextImage::SetColor(color, true);
}

void CastMemberTextInput::SetShadowColor(Color& color) {
  Color shadow(color.GetR(), color.GetG(), color.GetB(), 255);
  // The caret and the text each keep their own shadow offset; only the colour is shared, at full
  // alpha.
  const FrPoint caretAt = _caret.GetShadowPos();
  _caret.SetDropShadow(caretAt.x, caretAt.y, shadow, 255);
  const FrPoint at = GetShadowPos();
  SetDropShadow(at.x, at.y, shadow, 255);
}

int CastMemberTextInput::GetTextPixelWidth(const std::wstring& text) {
  return _font && !text.empty() ? _font->TextDim(text).w : 0;
}

// Brings scroll position, visible part, picture and caret in line with _fullText. It has to run
// after every change to the text or to _caretPos that may need scrolling.
void CastMemberTextInput::UpdateText() {
  const int length = static_cast<int>(_fullText.size());
  // Both positions are clamped first, since the text may have become shorter and substr throws on
  // a start beyond the end.
  _caretPos = std::clamp(_caretPos, 0, length);
  _scrollPos = std::clamp(_scrollPos, 0, length);
  if (_caretPos < _scrollPos) _scrollPos = _caretPos;
  // Scrolls until the text up to the caret fits. With a box of 50, letters 10 wide and the caret
  // after the eighth, _scrollPos stops at 3, where exactly 50 remain.
  while (_scrollPos < _caretPos &&
         GetTextPixelWidth(_fullText.substr(static_cast<size_t>(_scrollPos),
                                            static_cast<size_t>(_caretPos - _scrollPos))) > _width) {
    ++_scrollPos;
  }
  std::wstring visible = _fullText.substr(static_cast<size_t>(_scrollPos));
  while (visible.size() > 1 && GetTextPixelWidth(visible) > _width) visible.pop_back();
  _visibleText = visible;
  // For an empty text the base renders a space, while _visibleText stays empty for the caret and
  // the listener.
  CastMemberTextImage::SetText(visible, false);
  PositionCaret(_caretPos);
}

// Moves the caret without scrolling; only UpdateText changes _scrollPos to follow it.
void CastMemberTextInput::PositionCaret(int index) {
  _caretPos = std::clamp(index, 0, static_cast<int>(_fullText.size()));
  _caret.Move(GetX() + GetCaretPixelPos(), GetY() - _caretVerticalOffset, true);
}

int CastMemberTextInput::GetCaretPixelPos() {
  // A caret index outside the visible part is drawn at the nearer end of it.
  const int shown = std::clamp(_caretPos - _scrollPos, 0, static_cast<int>(_visibleText.size()));
  return JustifyXOffset() + _caretOffset + GetTextPixelWidth(_visibleText.substr(0, static_cast<size_t>(shown)));
}

// Accepts plain ASCII letters and digits, space and underscore. Any other character, accented
// letters included, has to be in _allowedSymbols.
bool CastMemberTextInput::AlphaNumeric(wchar_t c) const {
  return c == L' ' || c == L'_' || (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9');
}

// Inserts everything or nothing: one refused character or too great a length rejects the whole
// text with false. It changes only _fullText and _caretPos, so the caller must refresh afterwards,
// as KeyDown does. _caretPos must lie within the text.
bool CastMemberTextInput::InsertTextAtCaret(const std::wstring& text, bool check) {
  if (text.empty()) return true;
  if (check) {
    for (wchar_t c : text) {
      if (!AlphaNumeric(c) && _allowedSymbols.find(c) == std::wstring::npos) return false;
    }
  }
  // Added as long long so that a huge paste cannot overflow int. With a maximum of 10 and 8
  // letters present, 3 more are refused.
  if (static_cast<long long>(_fullText.size()) + static_cast<long long>(text.size()) > _maxLength) return false;
  std::wstring insert = text;
  if (_uppercaseOnly) {
    for (wchar_t& c : insert) {
      if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
    }
  }
  const size_t at = static_cast<size_t>(_caretPos);
  const std::wstring candidate = _fullText.substr(0, at) + insert + _fullText.substr(at);
  // A fixed box keeps its text when the new one would not fit.
  if (!_scrollable && GetTextPixelWidth(candidate) >= _width) return true;
  _fullText = candidate;
  _caretPos += static_cast<int>(insert.size());
  return true;
}

std::wstring CastMemberTextInput::GetClipboardText() { return ClipboardText::Get(); }

bool CastMemberTextInput::SetClipboardText(const std::wstring& text) { return ClipboardText::Set(text); }

// Clipboard text can hold anything, so it is checked letter by letter. An empty clipboard counts
// as success.
bool CastMemberTextInput::Paste() { return InsertTextAtCaret(GetClipboardText(), true); }

// ---- keys --------------------------------------------------------------------------------

bool CastMemberTextInput::KeyDown(SDLKey key, SDLMod mod, unsigned short character, bool alphanumeric) {
  if (!_hasFocus) return false;
  const int length = static_cast<int>(_fullText.size());
  _caretPos = std::clamp(_caretPos, 0, length);
  int code = static_cast<int>(key);
  // With Num Lock on, keypad keys become digits before the switch: keypad 7 gives '0' + 7, which
  // is '7'. Keypad 4 and 6 therefore reach the arrow cases only with Num Lock off.
  if ((static_cast<unsigned>(mod) & kModNumLock) != 0 && code >= kKeyPad0 && code <= kKeyPad9) {
    code = '0' + (code - kKeyPad0);
    character = static_cast<unsigned short>(code);
    alphanumeric = true;
  }
  const SDLKey reported = static_cast<SDLKey>(code);
  switch (code) {
    case kKeyBackspace:
      if (_caretPos > 0) {
        _fullText.erase(static_cast<size_t>(_caretPos - 1), 1);
        --_caretPos;
        // The view steps back with the caret, which so keeps its place while hidden text slides in
        // from the left. UpdateText corrects the position if it no longer fits.
        if (_scrollPos > 0) --_scrollPos;
      }
      break;
    case kKeyDelete:
    case kKeyPadPeriod:
      if (_caretPos < length) _fullText.erase(static_cast<size_t>(_caretPos), 1);
      if (_scrollPos > 0) --_scrollPos;
      break;
    case kKeyReturn:
    case kKeyPadEnter:
      // The key listener hears of Enter twice: here, and again through OnKeyDown below.
      if (_keyListener) _keyListener->OnEnterKey(this, _visibleText);
      break;
    case kKeyLeft:
    case kKeyPad4:
      _caretPos = std::max(0, _caretPos - 1);
      break;
    case kKeyRight:
    case kKeyPad6:
      _caretPos = std::min(length, _caretPos + 1);
      break;
    case kKeyInsert:
      if (CtrlHeld(mod)) {
        // A failed copy or paste leaves the text as it was, so returning early skips no needed
        // refresh.
        if (!SetClipboardText(_fullText)) return false;
      } else if ((static_cast<unsigned>(mod) & kModShift) != 0) {
        if (!Paste()) return false;
      }
      break;
    default:
      if (CtrlHeld(mod)) {
        if (code == 'v') {
          if (!Paste()) return false;
        } else if (code == 'c') {
          if (!SetClipboardText(_visibleText)) return false;
        }
      }
      // The character is screened here, by the caller's flag or the allowed symbols, so the
      // insertion runs without its own check. A character of 0 means the key types nothing.
      if (alphanumeric || (character != 0 && _allowedSymbols.find(static_cast<wchar_t>(character)) != std::wstring::npos)) {
        if (!InsertTextAtCaret(std::wstring(1, static_cast<wchar_t>(character)), false)) return false;
      }
      break;
  }
  // Runs before SetText so that the text is cropped and drawn as this call leaves it.
  TransformText(_fullText);
  SetText(_fullText);
  // Called after the refresh, so the listener gets the new visible text, with a keypad digit
  // reported as the ordinary digit key. Keys that changed nothing are reported too.
  if (_keyListener) _keyListener->OnKeyDown(this, reported, mod, character, alphanumeric, _visibleText);
  return true;
}
