// The line control.  Depends on ConfigFile and the dialog's lines.
#include "framework/dialogs/ControlLine.h"

#include <algorithm>

#include "framework/core/ConfigFile.h"
#include "framework/dialogs/CastMemberDialog.h"

namespace {
// The rectangle's fields are 16-bit.
short Short(int v) { return static_cast<short>(std::clamp(v, -32768, 32767)); }
}  // namespace

// A null file returns false before any field changes. The base class reads its own keys first.
bool ControlLine::Load(ConfigFile* file, const std::wstring& section) {
  if (!file) return false;
  Control::Load(file, section);
  const FrPoint upperLeft = file->ValueAsPoint(section, L"upperleft", FrPoint(0, 0));
  const FrPoint lowerRight = file->ValueAsPoint(section, L"lowerright", FrPoint(0, 0));
  _rect = Fr::Rectangle(Short(upperLeft.x), Short(upperLeft.y), Short(lowerRight.x - upperLeft.x + 1),
                        Short(lowerRight.y - upperLeft.y + 1));
  _colour = file->ValueAsColor(section, L"col", _colour);
  return true;
}

void ControlLine::AddTo(CastMemberDialog* dialog) {
  if (!dialog) return;
  SetItem(dialog->AddLine(_rect.x, _rect.y, _rect.w, _rect.h, _colour, 1));
}
