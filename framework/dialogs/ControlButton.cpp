// The button control.  Depends on ConfigFile and the dialog's buttons.
#include "framework/dialogs/ControlButton.h"

#include "framework/core/ConfigFile.h"
#include "framework/dialogs/CastMemberDialog.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/scene/Image.h"

ControlButton::~ControlButton() { delete _image; }

bool ControlButton::Load(ConfigFile* file, const std::wstring& section) {
  if (!file) return false;
  Control::Load(file, section);
  // LoadImageKeys frees the old image when it brings a new one, so the result must go straight
  // back into the field that was passed in.
  _image = LoadImageKeys(file, _image, section, L"imgname", L"img", 1, 1);
  _immediateAction = Int(file, section, L"immediateaction", _immediateAction ? 1 : 0) != 0;
  _exitCode = Int(file, section, L"exitcode", _exitCode);
  _enabled = Int(file, section, L"enabled", _enabled ? 1 : 0) != 0;
  _enterKey = Int(file, section, L"enter", _enterKey ? 1 : 0) != 0;
  _escKey = Int(file, section, L"esc", _escKey ? 1 : 0) != 0;
  _sound = Text(file, section, L"sound", _sound);
  return _image != nullptr;
}

void ControlButton::AddTo(CastMemberDialog* dialog) { AddTo(dialog, _id, _exitCode); }

// The id is stored so that GetID agrees with the item, while the exit code goes to the item only
// and leaves the field as loaded.
void ControlButton::AddTo(CastMemberDialog* dialog, int id, int exitCode) {
  if (!dialog) return;
  _id = id;
  SetItem(dialog->AddButton(_image, _pos.x, _pos.y, id, exitCode));
  // When the dialog makes no item, its Enter and Esc settings are left untouched.
  if (!_item) return;
  if (_enterKey) dialog->SetEnterKeyItem(_item);
  if (_escKey) dialog->SetEscKeyItem(_item);
}

// Measured from the item, so the size is 0 until AddTo has succeeded, even with an image loaded.
int ControlButton::GetW() { return _item ? _item->GetFrameWidth() : 0; }
int ControlButton::GetH() { return _item ? _item->GetFrameHeight() : 0; }
