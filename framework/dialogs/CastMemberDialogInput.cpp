// The dialog's input: presses, drags and releases on its items with the
// closing order of a click, pointer moves, the hover, tooltip and caret
// steps of each frame, the keys (Return, Escape, Tab, editing, the
// clipboard, typing), and the dialog's own dragging.  Every notice goes to
// the dialog's own DialogListener operations first and then to the
// external listener.  Depends on Cast (the front dialog, drag and track
// members), AnimationManager (the pointer), DialogItem and
// CastMemberTooltip.
#include <algorithm>
#include <cwctype>

#include "framework/dialogs/CastMemberDialog.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/scene/AnimationManager.h"
#include "framework/scene/Cast.h"
#include "framework/scene/CastMemberTooltip.h"

namespace {

// Turns pointer and key events into item states, notices and closings. A press on a button,
// clickable text or slider stores it in _pressedItem; drags and the release then work on that
// item, and the release clears it. _focusedInput plays the same part for typing and is set by a
// press, by Tab or by adding an input. AnimateInput handles what needs no event: highlights,
// tooltips and the caret. Closing keeps one order: ProcessDialogClosing, the detach, the dialog's
// own notice, then the listener copied beforehand.
constexpr int kCaretHalfPeriodMs = 500;
// Above this alpha a fading dialog still answers the pointer.
constexpr int kHoverAlpha = 230;
// Keys (SDL 1.2 codes).
constexpr int kKeypad0 = 256, kKeypad9 = 265, kKeypadPeriod = 266, kKeypadEnter = 271;
// Moves keypad codes onto the ASCII digits: 256 - 208 = 48 is '0' and 265 - 208 = 57 is '9'.
constexpr int kKeypadToDigit = 208;
constexpr int kBackspace = 8, kTab = 9, kReturn = 13, kEscape = 27, kDelete = 127;
constexpr int kUp = 273, kLeft = 276, kInsert = 277;
constexpr int kKeyC = 99, kKeyV = 118;
constexpr wchar_t kLastAscii = 127;
const wchar_t* const kTypeClickSound = L"AU_TYPECLICK";

bool IsButton(const DialogItem* item) {
  return item && (item->GetType() == DialogItem::kButton || item->GetType() == DialogItem::kCustomButton);
}

Fr::Rectangle ItemArea(const DialogItem* item) {
  return Fr::Rectangle(static_cast<short>(item->GetX()), static_cast<short>(item->GetY()),
                       static_cast<short>(item->GetFrameWidth()), static_cast<short>(item->GetFrameHeight()));
}

}  // namespace

bool CastMemberDialog::RefuseMouse() { return _rotation != 0.0f && !ScaleIsFullSize(); }

void CastMemberDialog::PlayItemSound(DialogItem* item, const std::wstring& name) {
  if (name.empty()) return;
  if (item) item->SetSoundPlayed(true);
  PlayNamedSound(name);
}

// ---- the mouse --------------------------------------------------------------------------

DialogItem* CastMemberDialog::ItemAt(int x, int y) {
  // Searched backwards, so among overlapping items the last added wins. Hidden, invisible and
  // inactive ones are passed over, and an item beneath them can answer instead.
  for (auto it = _items.rbegin(); it != _items.rend(); ++it) {
    DialogItem* item = *it;
    if (HidesItem(item) || !item->GetVisible() || item->GetInactive()) continue;
    if (item->Contains(x, y)) return item;
  }
  return nullptr;
}

bool CastMemberDialog::MouseDown(int x, int y, int button) {
  if (_rotation != 0.0f || !ScaleIsFullSize() || Fading()) return false;
  DialogItem* item = ItemAt(x, y);
  if (!item) {
    // With this flag a press on no item acts as Escape, so it closes the dialog only if an Esc
    // button is assigned.
    if (_exitOnAnyClick) {
      EscKeyPressed();
      return false;
    }
    return CastMember::MouseDown(x, y, button);
  }
  PlayItemSound(item, item->GetMouseDownSound());
  const int kind = item->GetType();
  if (IsButton(item) || kind == DialogItem::kClickableText) {
    _pressedItem = item;
    // The hover picture comes off for the press. AnimateInput cannot put it back before the
    // release, as HoverAllowed answers false while an item is pressed.
    if (!item->GetSpecialMode() && item->GetHighlighted()) item->SwapImages(false, false);
    item->SetState(true);
    item->SetDirty();
  } else if (kind == DialogItem::kSlider) {
    _pressedItem = item;
    item->SetSlider(x, y);
    SliderStart();
  } else if (kind == DialogItem::kTextInput) {
    _focusedInput = item;
    DrawCarets(true);
    Repaint();
  } else if (!item->Set(&_items, item->GetState(), x, y)) {
    // A list-box press below the last entry.
    Repaint();
    return CastMember::MouseDown(x, y, button);
  }
  if (item->GetTooltipCfg() && item->GetTooltip()) item->GetTooltip()->Show(false);
  Repaint();
  return true;
}

bool CastMemberDialog::MouseDrag(int x, int y) {
  if (!_pressedItem) return CastMember::MouseDrag(x, y);
  DialogItem* item = _pressedItem;
  const int kind = item->GetType();
  if (_rotation == 0.0f && ScaleIsFullSize()) {
    if (kind == DialogItem::kSlider) {
      item->SetSlider(x, y);
    } else {
      // Sliding off the item shows it released, and sliding back shows it pressed again.
      item->SetState(item->Contains(x, y));
    }
  } else {
    item->SetState(false);
  }
  item->SetDirty();
  if (IsButton(item) || kind == DialogItem::kSlider) {
    Fr::Rectangle area = ItemArea(item);
    RepaintAll(&area);
  } else {
    Repaint();
  }
  return true;
}

bool CastMemberDialog::MouseUp(int x, int y, int button) {
  if (RefuseMouse()) return false;
  if (DialogItem* item = _pressedItem) {
    if (item->GetType() == DialogItem::kSlider) {
      SliderStop();
      PlayItemSound(item, item->GetMouseUpSound());
    } else if (item->Contains(x, y)) {
      PlayItemSound(item, item->GetMouseClickSound());
      const int itemId = item->GetID();
      // A clickable text reports its click without asking ProcessDialogClosing, so the click
      // itself does not close the dialog.
      if (item->GetType() == DialogItem::kClickableText) {
        DialogButtonClicked(_id, itemId, button);
        if (_listener) _listener->DialogButtonClicked(_id, itemId, button);
      } else if (ProcessDialogClosing(item, button)) {
        item->SetState(false);
        DialogListener* listener = _listener;  // the detach forgets it
        DetachDialog();
        DialogButtonClicked(_id, itemId, 0);
        if (listener) listener->DialogButtonClicked(_id, itemId, 0);
        _pressedItem = nullptr;
        return true;
      } else {
        // Also reached when ProcessDialogClosing refuses: the click is still reported, with its
        // own button number where a closing click reports 0.
        DialogButtonClicked(_id, itemId, button);
        if (_listener) _listener->DialogButtonClicked(_id, itemId, button);
      }
    } else {
      PlayItemSound(item, item->GetMouseUpSound());
    }
  }
  _pressedItem = nullptr;
  Repaint();
  const bool answer = CastMember::MouseUp(x, y, button);
  if (!_moving && _highestPriorityOnDrag) SetPriority(GetPrevPri(), false);
  return answer;
}

bool CastMemberDialog::MouseMove(int x, int y, bool inside) {
  if (RefuseMouse()) return false;
  return CastMember::MouseMove(x, y, inside);
}

// ---- each frame: hover, tooltips, caret ------------------------------------------------------

bool CastMemberDialog::HoverAllowed() {
  if (!_dialogManager || _pressedItem || RefuseMouse()) return false;
  if (_cast) {
    CastMember* drag = _cast->GetDragObj();
    CastMember* track = _cast->GetTrackObj();
    if ((drag && drag != this) || (track && track != this)) return false;
  }
  // During a fade, alpha 231 already counts and 230 does not.
  return !Fading() || GetAlpha() > kHoverAlpha;
}

void CastMemberDialog::AnimateInput(unsigned now) {
  if (HoverAllowed()) {
    const int mx = _dialogManager->GetLastMouseX();
    const int my = _dialogManager->GetLastMouseY();
    for (DialogItem* item : _items) {
      const bool over = item->Contains(mx, my);
      if (IsButton(item) && !item->GetSpecialMode() && over != item->GetHighlighted()) item->SwapImages(over, false);
      if (!item->GetTooltipCfg()) continue;
      if (over && !_detaching) {
        // The tooltip is made on one frame over the item and shown from the next, since creating
        // and showing are separate branches.
        if (auto* tip = static_cast<CastMemberTooltip*>(item->GetTooltip())) {
          tip->MoveWithOffsets(mx, my);
          tip->SetPriority(1, false);
          tip->Show();
          tip->FadeIn(tip->GetFadeAlphaMax(), static_cast<unsigned>(tip->GetFadeInSpeed()), nullptr);
        } else if (_cast) {
          item->SetTooltip(new CastMemberTooltip(_cast, L"", mx, my, 1, item->GetTooltipCfg()));
        }
      } else if (item->GetTooltip()) {
        item->GetTooltip()->Show(false);
      }
    }
  }
  // HoverAllowed is false in this state and the loop above has not run, so a pressed look or
  // highlights left from before are cleared here.
  if (RefuseMouse()) {
    if (_pressedItem) {
      _pressedItem->SetState(false);
      _pressedItem->SetDirty();
      Repaint();
    } else {
      bool changed = false;
      for (DialogItem* button : _buttons) {
        if (button->GetSpecialMode() || !button->GetHighlighted()) continue;
        button->SwapImages(false, false);
        changed = true;
      }
      if (changed) Repaint();
    }
  }
  if (_focusedInput) {
    Repaint();
    // The caret changes after more than 500 ms, so a full on and off takes about a second. The
    // stored phase is drawn first, then inverted for the next turn.
    if (now - _caretTime > static_cast<unsigned>(kCaretHalfPeriodMs)) {
      DrawCarets(_caretPhase);
      _caretTime = now;
      _caretPhase = !_caretPhase;
    }
  }
}

// Visits the unfocused inputs as well, so the one that lost the focus drops its caret.
void CastMemberDialog::DrawCarets(bool on) {
  for (DialogItem* input : _textInputs) {
    input->SetCaret(input == _focusedInput && on);
    input->SetDirty();
  }
}

// ---- keys ---------------------------------------------------------------------------------

bool CastMemberDialog::KeyDown(SDLKey key, SDLMod mod, unsigned short character, bool alphanumeric) {
  int k = key;
  // Keypad digits become ordinary ones before the key is examined, and are marked alphanumeric so
  // that a restricted input accepts them. Without Num Lock they pass unchanged.
  if ((mod & KMOD_NUM) && k >= kKeypad0 && k <= kKeypad9) {
    k -= kKeypadToDigit;
    character = static_cast<unsigned short>(k);
    alphanumeric = true;
  }
  if (!IsFrontDialog()) return false;
  if (k == kReturn || k == kKeypadEnter) {
    // The result is dropped: the key counts as used even if there is no Enter button or the dialog
    // stays open.
    EnterKeyPressed();
    return true;
  }
  if (k == kEscape) {
    EscKeyPressed();
    return true;
  }
  if (k == kDelete || k == kKeypadPeriod) {
    DelKeyPressed();
    return true;
  }
  if (k >= kUp && k <= kLeft) {
    ArrowKeyPressed(k);
    return true;
  }
  DialogItem* input = _focusedInput;
  if (!input) return false;
  const bool ctrl = (mod & KMOD_CTRL) != 0;
  const bool shift = (mod & KMOD_SHIFT) != 0;
  if (k == kTab && _textInputs.size() > 1) {
    auto it = std::find(_textInputs.begin(), _textInputs.end(), input);
    // Moves on and wraps: with three inputs, Tab on the third returns to the first. A focused
    // input missing from the list also leads to the first.
    _focusedInput = (it == _textInputs.end() || it + 1 == _textInputs.end()) ? _textInputs.front() : *(it + 1);
    DrawCarets(true);
    return true;
  }
  if ((k == kKeyC || k == kInsert) && ctrl) {
    // A masked input's text is hidden on screen; it stays off the clipboard,
    // where every program could read it.
    if (input->GetMaskChar() != 0) return false;
    std::wstring text = input->GetText();
    return input->SetClipboardText(text);
  }
  if ((k == kKeyV && ctrl) || (k == kInsert && shift)) return input->InsertText(input->GetClipboardText());
  // Must precede the tests below: code 8 lies within 1 to 127 and would be added as text, or be
  // refused by an alphanumeric-only input.
  if (k == kBackspace) {
    std::wstring text = input->GetText();
    if (!text.empty()) {
      text.pop_back();
      input->SetText(text);
    }
    return true;
  }
  // False leaves the key unclaimed, whereas a character outside 1 to 127 or beyond the length
  // limit is swallowed with true.
  if (input->AlphaNumericOnly() && !alphanumeric) return false;
  wchar_t c = static_cast<wchar_t>(character);
  if (c >= 1 && c <= kLastAscii) {
    if (input->GetUppercaseOnly() && c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
    // With a limit of 10, a text of 9 takes one more and a text of 10 takes none. The click sounds
    // only for an accepted character.
    if (static_cast<int>(input->GetText().size()) < input->GetMaxChars()) {
      input->SetText(input->GetText() + c);
      PlayNamedSound(kTypeClickSound);
    }
  }
  return true;
}

// Answers true only when the dialog closed. An item with exit code 0 is reported and the dialog
// stays; a refused closing reports nothing.
bool CastMemberDialog::EnterKeyPressed() {
  DialogItem* item = _enterItem;
  if (!item || !ScaleIsFullSize() || !IsButton(item)) return false;
  PlayItemSound(item, item->GetMouseClickSound());
  const int itemId = item->GetID();
  if (item->GetExit() != 0) {
    if (!ProcessDialogClosing(item, 0)) return false;
    DialogListener* listener = _listener;  // the detach forgets it
    DetachDialog();
    DialogButtonClicked(_id, itemId, 0);
    if (listener) listener->DialogButtonClicked(_id, itemId, 1);
    _pressedItem = nullptr;
    return true;
  }
  DialogButtonClicked(_id, itemId, 0);
  if (_listener) _listener->DialogButtonClicked(_id, itemId, 1);
  return false;
}

// Unlike Enter, this does not look at the exit code, so an item with code 0 closes the dialog too.
// ProcessDialogClosing is called for its effects, such as the picture dialog putting values back
// on exit code 2.
bool CastMemberDialog::EscKeyPressed() {
  DialogItem* item = _escItem;
  if (!item || !ScaleIsFullSize() || !IsButton(item)) return false;
  PlayItemSound(item, item->GetMouseClickSound());
  const int itemId = item->GetID();
  ProcessDialogClosing(item, 0);  // Escape closes whatever it answers
  DialogListener* listener = _listener;
  DetachDialog();
  DialogButtonClicked(_id, itemId, 0);
  if (listener) listener->DialogButtonClicked(_id, itemId, 1);
  _pressedItem = nullptr;
  return true;
}

// ---- the dialog's own dragging ---------------------------------------------------------------

bool CastMemberDialog::Dragged(Receiver* receiver) {
  SetReceiver(receiver);
  const bool movedBack = ForceOnScreen(true);
  Repaint();
  // False means the drop does not stand: the dialog had to be pulled back on screen, or it found
  // no receiver while _moveBackOnNoReceiver is set.
  return !(movedBack || (!receiver && _moveBackOnNoReceiver));
}

void CastMemberDialog::MoveEnded() {
  ForceOnScreen(true);
  if (_cueListener && _moveCue) {
    // Cleared before the call, so one request gives one cue and a new request made from inside Cue
    // survives.
    _moveCue = false;
    _cueListener->Cue(this, 1, 0);
  }
}
