// The check-box, radio and radio-set controls.  Depends on ConfigFile, the
// dialog's check boxes and radio buttons, Font and Image.
#include "framework/dialogs/ControlCheckBox.h"

#include <SDL_ttf.h>

#include <algorithm>

#include "framework/core/ConfigFile.h"
#include "framework/dialogs/CastMemberDialog.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/scene/Font.h"
#include "framework/scene/Image.h"

namespace {
// The frames of a check-box or radio sheet (off, on, and their greyed
// looks).  The sheet is kept whole: the item picks its frame by state.
constexpr int kBoxFrames = 4;

// The sheet is loaded as one piece, so its full width is divided here: 64 pixels across gives a
// box of 16.
int BoxFrameW(Image* sheet) { return sheet ? Control::FrameW(sheet) / kBoxFrames : 0; }

// The item must not be null; ControlRadioSet::Move passes only entries of its item list, which
// holds no nulls.
int ItemHeight(DialogItem* item) { return std::max(item->GetFrameHeight(), item->GetTextSize().h); }
}  // namespace

ControlCheckBox::~ControlCheckBox() { delete _image; }

bool ControlCheckBox::Load(ConfigFile* file, const std::wstring& section) {
  if (!file) return false;
  _image = LoadImageKeys(file, _image, section, L"imgname", L"img", 1, 1);
  _state = Int(file, section, L"state", _state ? 1 : 0) != 0;
  _indent = Int(file, section, L"indent", _indent);
  _immediateAction = Int(file, section, L"immediateaction", _immediateAction ? 1 : 0) != 0;
  _textYOffset = Int(file, section, L"ytextoffset", _textYOffset);
  // Label keys are read into a variable first so that a missing box image cannot skip them. This
  // call also reaches Control::Load, which is why it is not called separately.
  const bool label = ControlLabel::Load(file, section);
  return label && _image != nullptr;
}

int ControlCheckBox::EntryW(const std::wstring& text) {
  if (!_image) return 0;
  // A box of 16, a text of 50 and the default indent of 8 make 74. The indent is not counted in
  // the height.
  return BoxFrameW(_image) + TextSize(text).w + _indent;
}

int ControlCheckBox::EntryH(const std::wstring& text) {
  if (!_image) return 0;
  return std::max(TextSize(text).h, Control::FrameH(_image));
}

int ControlCheckBox::GetW() { return _item ? EntryW(_text) : 0; }
int ControlCheckBox::GetH() { return _item ? EntryH(_text) : 0; }

void ControlCheckBox::AddTo(CastMemberDialog* dialog) { AddTo(dialog, _id, _state, _immediateAction); }

// The id and state given here replace the loaded ones; the immediate flag is passed on without
// being stored.
void ControlCheckBox::AddTo(CastMemberDialog* dialog, int id, bool state, bool immediate) {
  if (!dialog) return;
  _id = id;
  _state = state;
  SetItem(dialog->AddCheckBox(_text, _pos.x, _pos.y, id, state, _indent, _colour, _font, immediate, _image,
                              _textYOffset));
  if (!_item) return;
  _item->SetShadowDepth(_shadowDepth);
  _item->SetText(_text);
}

// ---- radio button -------------------------------------------------------------------------

bool ControlRadio::Load(ConfigFile* file, const std::wstring& section) {
  if (!file) return false;
  // Only the sub id is read here; the box, state and text keys follow through the check box and
  // label loads.
  _subId = Int(file, section, L"subid", _subId);
  return ControlCheckBox::Load(file, section);
}

// Passes the fixed radio flag, so an "immediateaction" key in the section has no effect on a radio
// button.
void ControlRadio::AddTo(CastMemberDialog* dialog) { AddTo(dialog, _id, _subId, _state, _radioImmediate); }

void ControlRadio::AddTo(CastMemberDialog* dialog, int id, int subId, bool state, bool immediate) {
  if (!dialog) return;
  _id = id;
  _subId = subId;
  SetItem(dialog->AddRadioButton(_text, _pos.x, _pos.y, id, subId, state, _colour, _font, immediate, _image));
  if (!_item) return;
  _item->SetShadowDepth(_shadowDepth);
  _item->SetText(_text);
}

// ---- radio set ------------------------------------------------------------------------------

bool ControlRadioSet::Load(ConfigFile* file, const std::wstring& section) {
  if (!file) return false;
  // Cleared first, so a reload replaces the entries instead of adding to them.
  _entries.clear();
  for (int i = 1; i <= kMaxEntries; ++i) {
    // The marker doubles as the default for a missing key, so reading stops at the first gap: with
    // "text1", "text2" and "text4" the set has two entries.
    const std::wstring entry = Text(file, section, L"text" + std::to_wstring(i), L"_end_");
    if (entry == L"_end_") break;
    _entries.push_back(entry);
  }
  _setSubId = Int(file, section, L"setsubid", _setSubId);
  return ControlRadio::Load(file, section);
}

void ControlRadioSet::AddTo(CastMemberDialog* dialog) {
  if (!dialog) return;
  _radioItems.clear();
  for (size_t i = 0; i < _entries.size(); ++i) {
    const std::wstring& entry = _entries[i];
    // The entries share one id and take consecutive sub ids: a "subid" of 10 with three entries
    // gives 10, 11 and 12, the first one switched on.
    DialogItem* item = dialog->AddRadioButton(entry, _pos.x, _pos.y, _id, _subId + static_cast<int>(i), i == 0,
                                              _colour, _font, _radioImmediate, _image);
    SetItem(item);
    // The position itself advances by the font height, so a start of 100 and a height of 20 put
    // the entries at 100, 120 and 140. A y of -1 is passed on unchanged for every entry.
    if (_pos.y != -1 && _font && _font->GetRawFont()) _pos.y += TTF_FontHeight(_font->GetRawFont());
    if (!item) continue;  // a missing box or font: the entry has no item
    item->SetShadowDepth(_shadowDepth);
    item->SetText(entry);
    _radioItems.push_back(item);
  }
  // The set's item is its last entry; a set without items keeps none.
  SetItem(_radioItems.empty() ? nullptr : _radioItems.back());
  // Runs after the loop, when the entries already exist, and picks the selected one by sub id
  // rather than by its place in the list.
  if (_item) dialog->UpdateRadioButton(_id, _setSubId, true);
}

// Starting at y 50 with items 20 high and the spacing of 10, they land at 50, 80 and 110. Entries
// that got no item leave no gap, and the stored position is not changed.
void ControlRadioSet::Move(int x, int y) {
  for (DialogItem* item : _radioItems) {
    item->Move(x, y);
    if (CastMemberDialog* dialog = item->GetDialog()) dialog->RepaintAll(nullptr);
    y += ItemHeight(item) + _spacing;
  }
}

int ControlRadioSet::GetW() {
  if (_radioItems.empty()) return 0;
  int widest = 0;
  // The widest entry sets the width, so the boxes and texts of the whole set fit in one column.
  for (const std::wstring& entry : _entries) widest = std::max(widest, TextSize(entry).w);
  return widest + BoxFrameW(_image) + _indent;
}

int ControlRadioSet::GetH() {
  if (_radioItems.empty()) return 0;
  const int n = static_cast<int>(_entries.size());
  // One spacing fewer than entries: three entries of 20 take 3 * 20 + 2 * 10 = 80. The height of
  // one entry is measured with the label's own text.
  return n * EntryH(_text) + (n - 1) * _spacing;
}
