// The slider control.  Depends on ConfigFile, Image and the dialog's sliders.
#include "framework/dialogs/ControlSlider.h"

#include "framework/core/ConfigFile.h"
#include "framework/dialogs/CastMemberDialog.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/scene/Image.h"

namespace {
// "perpixelknob" not given.
constexpr int kUnset = -999;
}  // namespace

// Each part is deleted on its own, so no two of the three pointers may share one Image.
ControlSlider::~ControlSlider() {
  delete _leftImage;
  delete _rightImage;
  delete _knobImage;
}

Image* ControlSlider::LoadPart(ConfigFile* file, Image* old, const std::wstring& section,
                               const std::wstring& nameKey, const std::wstring& fileKey, bool perPixel, bool keyed) {
  // A name given under nameKey wins, and the file key is then not read.
  if (!Text(file, section, nameKey, L"").empty()) return SharedImage(file, old, section, nameKey);
  Image* image = NewImage(file, old, section, fileKey, perPixel, 1, 1);
  // The colour key is set only on a newly made image; when the old one comes back it is left as it
  // is.
  if (image && image != old && keyed) image->UseTransparency(true, false);
  return image;
}

bool ControlSlider::Load(ConfigFile* file, const std::wstring& section) {
  if (!file) return false;
  Control::Load(file, section);
  const bool perPixel = Int(file, section, L"perpixel", 0) != 0;
  _leftImage = LoadPart(file, _leftImage, section, L"leftimagename", L"leftimage", perPixel, !perPixel);
  _rightImage = LoadPart(file, _rightImage, section, L"rightimagename", L"rightimage", perPixel, !perPixel);
  if (!Text(file, section, L"knobimagename", L"").empty()) {
    _knobImage = SharedImage(file, _knobImage, section, L"knobimagename");
  } else {
    // The unset mark tells a missing key from an explicit 0. With perpixel 1, a missing
    // perpixelknob gives a per-pixel knob, while perpixelknob 0 turns that off for the knob alone.
    const int knob = Int(file, section, L"perpixelknob", kUnset);
    const bool knobPerPixel = knob == kUnset ? perPixel : knob != 0;
    // The knob's colour key follows the general flag, not its own.
    _knobImage = LoadPart(file, _knobImage, section, L"", L"knobimage", knobPerPixel, !perPixel);
  }
  _knobOffset = Int(file, section, L"knoboffset", _knobOffset);
  _knobLeftRightOffset = Int(file, section, L"knobleftrightoffset", _knobLeftRightOffset);
  _vertical = static_cast<double>(file->Value(section, L"orientation", L"NoDefault")) != 0;
  // The right image is optional: without it the load still succeeds. On false, the settings and
  // the images that did load remain stored.
  return _leftImage && _knobImage;
}

// Uses the id already held by the control and the fixed start value; callers with their own id and
// value use the overload below.
void ControlSlider::AddTo(CastMemberDialog* dialog) { AddTo(dialog, _id, kStartValue); }

void ControlSlider::AddTo(CastMemberDialog* dialog, int id, int value) {
  if (!dialog) return;
  // The given id replaces the stored one, so a later AddTo(dialog) uses it too.
  _id = id;
  SetItem(dialog->AddSlider(_leftImage, _rightImage, _knobImage, value, _vertical, _knobLeftRightOffset, _pos.x,
                            _pos.y, id));
  // The knob offset is not an argument of AddSlider; it travels in the item's indent field and so
  // can be set only once the item exists.
  if (_item) _item->SetIndent(_knobOffset);
}

int ControlSlider::GetW() { return _leftImage ? _leftImage->GetW() : 0; }
int ControlSlider::GetH() { return _leftImage ? _leftImage->GetH() : 0; }
