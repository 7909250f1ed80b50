// Dialog items: hits, clicks, typing, the slider, highlight swaps, the list
// box and pinned layout.  Depends on CastMemberDialog (its position, size,
// entries and notices), Font, TextSurface and Sound.
#include <algorithm>
#include <cwctype>

#include "framework/core/Sound.h"
#include "framework/dialogs/CastMemberDialog.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/scene/Image.h"
#include "framework/scene/TextSurface.h"

// Decides whether a mouse position hits a dialog item, and applies clicks, typed text, slider
// drags, highlight changes and pinned placement to it. These methods change the item's state and
// mark it dirty instead of drawing, which is left to Paint. Screen positions become item positions
// by subtracting the dialog's origin and _x, _y. List rows belong to the dialog, while the item
// holds just _selected and _scrollPos, so the methods that change the list do nothing without a
// dialog.
bool DialogItem::Contains(int screenX, int screenY) {
  switch (_kind) {
    case kButton:
    case kCustomButton:
    case kCheckBox:
    case kRadioButton:
    case kTextInput:
    case kListBox:
    case kSlider:
    case kClickableText:
      break;
    default:
      return false;
  }
  const int ox = GetScreenX();
  const int oy = GetScreenY();
  // A hot rectangle replaces the whole item as the target. It is relative to the item, and its
  // right and bottom edges are outside, unlike the plain test at the end.
  if (_hotRect) {
    const short hx = static_cast<short>(screenX - (ox + _hotRect->x));
    const short hy = static_cast<short>(screenY - (oy + _hotRect->y));
    return hx >= 0 && hx < _hotRect->w && hy >= 0 && hy < _hotRect->h;
  }
  int w = 0, h = 0;
  if (_kind == kListBox) {
    // The arrow column at the right is left out, so a press there does not count as a hit on a
    // row.
    w = _boxSize.w - _arrowWidth;
    h = _boxSize.h;
  } else if (_kind == kTextInput) {
    w = _boxSize.w;
    h = _boxSize.h;
  } else if (_kind == kClickableText) {
    w = _textSize.w;
    h = _textSize.h;
  } else {
    // The label of a check box or radio button is clickable too, so its width and the indent
    // extend the target beyond the frame.
    const int extra = _kind == kCheckBox || _kind == kRadioButton ? _textSize.w + _indent : 0;
    w = _frameWidth + extra;
    h = _frameHeight;
  }
  // Edges inclusive.
  return screenX >= ox && screenX <= ox + w && screenY >= oy && screenY <= oy + h;
}

// Applies a click and returns whether it counts as a change, which is true except for some list
// box clicks. For a check box the flag is the value to turn away from: true clears it, false ticks
// it.
bool DialogItem::Set(std::vector<DialogItem*>* items, bool flag, int screenX, int screenY) {
  bool changed = true;
  switch (_kind) {
    case kCheckBox:
      _state = !flag;
      if (_immediate && _dialog) _dialog->ImmediateAction(this);
      RepaintDialog();
      break;
    case kRadioButton:
      if (items) {
        // Items with the same _id form one radio group, and _subId tells its options apart. If the
        // list holds this item too, its own _state is cleared here, so the code below turns it on
        // again; the branch that turns it off is reached when the loop did not clear it.
        for (DialogItem* other : *items) {
          if (!other || other->_id != _id) continue;
          other->_state = false;
          other->_dirty = true;
          if (flag) other->_committedState = false;
        }
      }
      if (flag) {
        _state = true;
        _committedState = true;
        if (_dialog) _dialog->SetRadioSetting(_subId);
      } else if (!_state) {
        _state = true;
        if (_dialog) _dialog->SetRadioSetting(_subId);
      } else {
        _state = false;
      }
      if (_immediate && _dialog) _dialog->ImmediateAction(this);
      RepaintDialog();
      break;
    case kListBox: {
      const int dialogY = _dialog ? _dialog->GetY() : 0;
      // With the dialog at y 100, the item at 40, lines of 16 pixels and a scroll position of 3, a
      // click at 175 is 35 pixels down: 35 / 16 = 2, plus 3 gives row 5.
      const int row = (screenY - _y - dialogY) / GetListLineHeight() + _scrollPos;
      const int count = _dialog ? static_cast<int>(_dialog->GetListBoxEntries().size()) : 0;
      changed = false;
      if (row >= 0 && row < count) {
        const int before = _selected;
        SetListBoxIndex(row);
        // Row 0 counts as a change even when it was already selected; a repeated click on another
        // row does not.
        changed = before != _selected || row == 0;
      }
      // A list box reports each click at once, without looking at _immediate.
      if (_dialog) _dialog->ImmediateAction(this);
      RepaintDialog();
      break;
    }
    default:
      if (_immediate) {
        _committedState = _state;
        if (_dialog) _dialog->ImmediateAction(this);
      }
      break;
  }
  _dirty = true;
  return changed;
}

// Sets the highlight and returns whether it differs from before. In special mode the call is
// ignored unless forced.
bool DialogItem::SwapImages(bool highlighted, bool force) {
  if (_specialMode && !force) return false;
  const bool was = _highlighted;
  _highlighted = highlighted;
  if (highlighted && !_overSound.empty()) {
    // A set _soundPlayed suppresses one sound; it is cleared right after, so the next highlight
    // can be heard.
    if (!_soundPlayed && !_inactive) Sound::Play(_overSound, nullptr, -1, 1);
    _soundPlayed = false;
  }
  _dirty = true;
  if (_image && _dialog) {
    Fr::Rectangle area(static_cast<short>(_x), static_cast<short>(_y), static_cast<short>(_frameWidth),
                       static_cast<short>(_frameHeight));
    _dialog->RepaintAll(&area);
  }
  return was != highlighted;
}

// Takes the whole text or none of it: the checks come before the first change. With _maxChars 10
// and 8 characters present, adding 3 is refused, not cut to 2. Empty text succeeds without
// touching anything.
bool DialogItem::InsertText(std::wstring text) {
  if (text.empty()) return true;
  for (wchar_t c : text) {
    if (c == 0 || c >= 128) return false;
    if (_alphanumericOnly && !AlphaNumeric(c)) return false;
  }
  if (static_cast<long long>(_text.size()) + static_cast<long long>(text.size()) > _maxChars) return false;
  if (GetUppercaseOnly()) {
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towupper(c));
  }
  SetText(_text + text);
  return true;
}

// Turns a mouse position into a value from 0 to 100, with half the thumb subtracted so that its
// centre follows the mouse. The dialog hears of it only when the whole-number value changes.
int DialogItem::SetSlider(int mouseX, int mouseY) {
  const int tw = _image ? _image->GetW() : 0;
  const int th = _image ? _image->GetH() : 0;
  const int kw = _thumbImage ? _thumbImage->GetW() : 0;
  const int kh = _thumbImage ? _thumbImage->GetH() : 0;
  const int dialogX = _dialog ? _dialog->GetX() : 0;
  const int dialogY = _dialog ? _dialog->GetY() : 0;
  int value = _sliderValue;
  if (_sliderHorizontal) {
    const int range = tw - _sliderMargin - kw;
    if (range <= 0) return _sliderValue;  // margin and thumb fill the track: nothing to move
    const int p = std::clamp(mouseX - kw / 2 - _x - dialogX, 0, range);
    // With a track of 220, a margin of 10 and a thumb of 10, range is 200, so p = 100 gives 50.
    // Fractions are dropped: p = 1 gives 0.
    value = static_cast<int>(static_cast<double>(p) / range * 100.0);
  } else {
    const int range = th - _sliderMargin - kh;
    if (range <= 0) return _sliderValue;
    const int p = std::clamp(mouseY - kh / 2 - _y - dialogY, 0, range);
    // Measured from the bottom, so the top of a vertical track is 100.
    value = static_cast<int>(static_cast<double>(range - p) / range * 100.0);
  }
  if (value != _sliderValue) {
    _sliderValue = value;
    _dirty = true;
    if (_dialog) _dialog->SliderSet(_id, value);
  }
  return _sliderValue;
}

// The order matters: centring comes first, then the grid, then the edges. An edge pin overrides
// both on its axis, and right or bottom wins over left or top.
void DialogItem::PinAdjust(int left, int right, int top, int bottom, int topExtra, int bottomExtra) {
  const int width = _dialog ? _dialog->GetW() : 0;
  const int height = _dialog ? _dialog->GetH() : 0;
  if (_pin & kPinCentreX) _x = (width - _frameWidth) / 2;
  if (_pin & kPinCentreY) _y = (height - _frameHeight) / 2;
  // Moves each coordinate to a multiple of 5 towards zero. A frame 103 wide centred in 400 gets x
  // = 148 and ends at 145.
  if (_pin & kPinGrid5) {
    _x -= _x % 5;
    _y -= _y % 5;
  }
  if (_pin & kPinLeft) _x = _noMargins ? 0 : left;
  if (_pin & kPinRight) {
    if (_noMargins) {
      _x = width - _frameWidth;
      if (GetDebugFlag()) DebugVar2(1, L"PIN RIGHT NO-M %d", _x);
    } else {
      _x = width - _frameWidth - right;
    }
  }
  if (_pin & kPinTop) _y = _noMargins ? 0 : top + topExtra;
  if (_pin & kPinBottom) {
    if (_noMargins) {
      _y = height - _frameHeight;
      if (GetDebugFlag()) DebugVar2(1, L"PIN BOTTOM NO-M %d", _y);
    } else {
      _y = height - _frameHeight - bottom - bottomExtra;
    }
  }
}

// ---- list box -------------------------------------------------------------------------

int DialogItem::GetListLineHeight() {
  // Measured once from a rendered sample, then kept. Callers divide by the result, so it must not
  // be zero.
  if (_listLineHeight == 0) {
    TextSurface sample(L"L", _font, _textColour, 255, 0);
    _listLineHeight = sample.GetH();
  }
  // A font that did not open renders nothing: one pixel a line.
  return _listLineHeight > 0 ? _listLineHeight : 1;
}

void DialogItem::SetListBoxEntries(std::vector<std::wstring> entries) {
  if (_kind != kListBox || !_dialog) return;
  _dialog->GetListBoxEntries() = std::move(entries);
  // A selection beyond the new list falls back to the first row. For an empty list that is still
  // 0, which is why GetListBoxSelectedText checks the range again.
  if (_selected >= static_cast<int>(_dialog->GetListBoxEntries().size())) _selected = 0;
  _dialog->CheckArrows();
  RepaintDialog();
}

void DialogItem::SetListBoxIndex(int index) {
  if (_kind != kListBox || !_dialog) return;
  // An index outside the list leaves the old selection in place.
  if (index < 0 || index >= static_cast<int>(_dialog->GetListBoxEntries().size())) return;
  _selected = index;
  _dirty = true;
  RepaintDialog();
}

int DialogItem::GetListBoxIndex() const { return _kind == kListBox ? _selected : -1; }

std::wstring DialogItem::GetListBoxSelectedText() const {
  if (_kind != kListBox || !_dialog) return L"";
  const std::vector<std::wstring>& entries = _dialog->GetListBoxEntries();
  if (_selected < 0 || _selected >= static_cast<int>(entries.size())) return L"";
  return entries[static_cast<size_t>(_selected)];
}

int DialogItem::GetListBoxNumLines() {
  if (_kind != kListBox) return 0;
  // Counts whole rows: a box 100 high with lines of 16 holds 6.
  return _boxSize.h / GetListLineHeight();
}

void DialogItem::SetListBoxScrollPos(int pos) {
  if (_kind != kListBox || !_dialog) return;
  _scrollPos = pos;
  DialogItem* list = _dialog->GetListboxItem();
  const int lines = list ? list->GetListBoxNumLines() : 0;
  // The last position still fills the box: 10 entries with 6 lines stop at 4, and a list shorter
  // than the box stays at 0.
  const int last = std::max(0, static_cast<int>(_dialog->GetListBoxEntries().size()) - lines);
  if (_scrollPos > last) _scrollPos = last;
  _dirty = true;
}

void DialogItem::ListBoxScrollUp() {
  if (_kind != kListBox || !_dialog) return;
  if (_scrollPos > 0) {
    --_scrollPos;
    _dirty = true;
    _dialog->CheckArrows();
  }
}

void DialogItem::ListBoxScrollDown() {
  if (_kind != kListBox || !_dialog) return;
  // The same limit as in SetListBoxScrollPos, so stepping down stops once the last entry is in
  // view.
  if (_scrollPos < std::max(0, static_cast<int>(_dialog->GetListBoxEntries().size()) - GetListBoxNumLines())) {
    ++_scrollPos;
    _dirty = true;
    _dialog->CheckArrows();
  }
}
