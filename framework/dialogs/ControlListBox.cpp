// The list-box control.  Depends on ConfigFile (fonts) and the dialog's list
// box.
#include "framework/dialogs/ControlListBox.h"

#include <algorithm>

#include "framework/core/ConfigFile.h"
#include "framework/dialogs/CastMemberDialog.h"
#include "framework/scene/Font.h"

namespace {
constexpr int kMaxListBox = 4096;
}  // namespace

ControlListBox::~ControlListBox() { ConfigFile::SafeFontDelete(_font); }

bool ControlListBox::Load(ConfigFile* file, const std::wstring& section) {
  if (!file) return false;
  Control::Load(file, section);
  _backColour = file->ValueAsColor(section, L"backcol", _backColour);
  _highlightColour = file->ValueAsColor(section, L"hilightcol", _highlightColour);
  _dim = file->ValueAsDimension(section, L"dim", _dim);
  // The size is limited to 0 to 4096 on each side before it can reach the dialog, so -3 becomes 0
  // and 5000 becomes 4096.
  _dim.w = std::clamp(_dim.w, 0, kMaxListBox);
  _dim.h = std::clamp(_dim.h, 0, kMaxListBox);
  Font* font = file->GetFont(section);
  // A font object that is not open counts as no font and is released here, because nothing else
  // holds it.
  if (font && !font->IsOpen()) {
    ConfigFile::SafeFontDelete(font);
    font = nullptr;
  }
  // The two colours and the size read above are already stored at this point; the former font,
  // text colour and button width stay.
  if (!font) return false;
  // The same pointer may come back, and releasing it then would leave _font dangling.
  if (font != _font) {
    ConfigFile::SafeFontDelete(_font);
    _font = font;
  }
  _textColour = file->ValueAsColor(section, L"textcol", _textColour);
  _buttonWidth = Int(file, section, L"buttonwidth", _buttonWidth);
  return true;
}

void ControlListBox::AddTo(CastMemberDialog* dialog) {
  if (!dialog) return;
  dialog->GetListBoxEntries().clear();
  SetItem(dialog->AddListBox({}, 0, _pos.x, _pos.y, _dim.w, _dim.h, _id, _font, _textColour, _backColour,
                             _highlightColour, _buttonWidth));
}
