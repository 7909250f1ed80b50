// The control base: the factory, the keys every control reads, the item's
// settings and the image keys.  Depends on ConfigFile (look-ups, images)
// and the control kinds (the factory makes them).
#include "framework/dialogs/Control.h"

#include <cmath>
#include <utility>

#include "framework/core/ConfigFile.h"
#include "framework/core/Debug.h"
#include "framework/dialogs/CastMemberDialog.h"
#include "framework/dialogs/ControlAnimation.h"
#include "framework/dialogs/ControlBackground.h"
#include "framework/dialogs/ControlButton.h"
#include "framework/dialogs/ControlCheckBox.h"
#include "framework/dialogs/ControlLabel.h"
#include "framework/dialogs/ControlLine.h"
#include "framework/dialogs/ControlListBox.h"
#include "framework/dialogs/ControlSlider.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/scene/Image.h"

// Matches the type text exactly, case included, and returns null for an unknown type or a null
// file. The caller takes over the new control and must call Load before the section's settings
// apply to it.
Control* Control::CreateControlFromConfig(ConfigFile* file, const std::wstring& section) {
  if (!file) return nullptr;
  const std::wstring type = file->Value(section, L"type", L"NoDefault").Text();
  if (type == L"animation") return new ControlAnimation();
  if (type == L"background") return new ControlBackground();
  if (type == L"button") return new ControlButton();
  if (type == L"checkbox") return new ControlCheckBox();
  if (type == L"input") return new ControlInput();
  if (type == L"label") return new ControlLabel();
  if (type == L"radio") return new ControlRadio();
  if (type == L"radioset") return new ControlRadioSet();
  if (type == L"slider") return new ControlSlider();
  if (type == L"textbox") return new ControlTextBox();
  if (type == L"line") return new ControlLine();
  if (type == L"listbox") return new ControlListBox();
  return nullptr;
}

// A value that is not finite or does not fit an int gives the default instead of being clamped:
// with a default of 5, 3e9 gives 5, while -2.9 gives -2. The range test must come before the cast,
// which is undefined outside it.
int Control::Int(ConfigFile* file, const std::wstring& section, const std::wstring& key, int def) {
  const double v = static_cast<double>(file->Value(section, key, static_cast<double>(def)));
  if (!std::isfinite(v) || v > 2147483647.0 || v < -2147483648.0) return def;
  return static_cast<int>(v);  // truncated toward zero
}

std::wstring Control::Text(ConfigFile* file, const std::wstring& section, const std::wstring& key,
                           const std::wstring& def) {
  return file->Value(section, key, def).Text();
}

// Each look-up passes the field's present value as its default, so a key absent from the section
// leaves the field as it was, and a second Load lays new values over earlier ones. A null file
// returns false before a field is touched.
bool Control::Load(ConfigFile* file, const std::wstring& section) {
  if (!file) return false;
  _pos = file->ValueAsPoint(section, L"pos", _pos);
  _id = Int(file, section, L"id", _id);
  _pin = Int(file, section, L"pin", _pin);
  // Only the number 1 turns the margins off.
  _noMargins = static_cast<double>(file->Value(section, L"nomargins", _noMargins ? 1.0 : 0.0)) == 1.0;
  _visible = Int(file, section, L"visible", _visible);
  _tooltip = Text(file, section, L"tooltip", _tooltip);
  _clickSound = Text(file, section, L"MouseClickSound", _clickSound);
  _overSound = Text(file, section, L"MouseOverSound", _overSound);
  _downSound = Text(file, section, L"MouseDownSound", _downSound);
  _upSound = Text(file, section, L"MouseUpSound", _upSound);
  return true;
}

// Does no more than log the call, so a control kind that ends up here puts no item in the dialog.
void Control::AddTo(CastMemberDialog*) {
  Debug log(L"Control");
  log.DebugVar2(-1, L"Control::AddTo virtual function called");
  Debug::DebugFlush();
}

// The pointer is stored before the null test, so a null item also clears the previous one and Move
// then does nothing. Load has to run first, because the settings are handed over once, here. An
// empty tooltip is skipped, whereas empty sound names are still passed on.
void Control::SetItem(DialogItem* item) {
  _item = item;
  if (!item) return;  // the dialog made no item (a missing image or font)
  item->SetPin(_pin);
  item->SetNoMargins(_noMargins);
  item->SetVisible(_visible != 0);
  item->SetInactive(!_enabled);
  if (!_tooltip.empty()) item->SetTooltipCfg(_tooltip);
  item->SetMouseClickSound(_clickSound);
  item->SetMouseOverSound(_overSound);
  item->SetMouseDownSound(_downSound);
  item->SetMouseUpSound(_upSound);
}

void Control::Move(int x, int y) {
  if (!_item) return;
  _item->Move(x, y);
  if (CastMemberDialog* dialog = _item->GetDialog()) dialog->RepaintAll(nullptr);
}

bool Control::Loaded(Image* image) { return image && image->GetSurfaceW() > 0 && image->GetSurfaceH() > 0; }

int Control::FrameW(Image* image) { return image ? image->GetW() : 0; }
int Control::FrameH(Image* image) { return image ? image->GetH() : 0; }

// Takes over old: it is deleted once a replacement has loaded and handed back untouched otherwise,
// so the caller must store the result and drop its earlier pointer. The file must not be null.
Image* Control::NewImage(ConfigFile* file, Image* old, const std::wstring& section, const std::wstring& key,
                         bool perPixel, int columns, int rows) {
  Image* image = file->NewImage(section, key, perPixel, columns, rows);
  if (image && !Loaded(image)) {
    // A named file that is missing or unreadable gives an empty picture.
    Debug log(L"Control");
    log.DebugVar2(-1, L"Image %ls of [%ls] (%ls) did not load", key.c_str(), section.c_str(),
                  Text(file, section, key, L"").c_str());
    delete image;
    image = nullptr;
  }
  if (!image) return old;
  delete old;
  return image;
}

// Follows the ownership rule of NewImage, but a failed load is not logged here.
Image* Control::SharedImage(ConfigFile* file, Image* old, const std::wstring& section, const std::wstring& nameKey) {
  Image* image = file->SmartNewImage(section, nameKey, L"", false, 1, 1);
  if (image && !Loaded(image)) {
    delete image;
    image = nullptr;
  }
  if (!image) return old;
  delete old;  // a reload replaces the image in this form too
  return image;
}

// A name under nameKey wins outright: fileKey, perpixel, columns and rows are then ignored. If
// that shared image fails to load, old is kept, with no second try at fileKey.
Image* Control::LoadImageKeys(ConfigFile* file, Image* old, const std::wstring& section, const std::wstring& nameKey,
                              const std::wstring& fileKey, int columns, int rows) {
  if (!Text(file, section, nameKey, L"").empty()) return SharedImage(file, old, section, nameKey);
  const bool perPixel = Int(file, section, L"perpixel", 0) != 0;
  return NewImage(file, old, section, fileKey, perPixel, columns, rows);
}
