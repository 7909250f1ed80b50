/*
 * Lays out a dialog's small controls in list order, as a centred column or a row filled leftwards
 * from the right, and skips other kinds without leaving a gap for them.
 */
#include "framework/dialogs/MenuDialog.h"

#include "framework/dialogs/Control.h"

namespace {

// Relies on the kinds from kButton to kRadioSet being consecutive.
bool MenuDialogPlaces(int kind) { return kind >= Control::kButton && kind <= Control::kRadioSet; }

}  // namespace

MenuDialog::MenuDialog(ConfigFile* description, Cast* cast, int dialogId, DialogListener* listener)
    : CastMemberDialogResizable(description, cast, dialogId, nullptr, listener) {
  SetName(L"MenuDialog");
}

MenuDialog::~MenuDialog() = default;

int MenuDialog::RepositionControls(int top, int width) {
  // The tile rounding of the width and height: half of each goes before.
  const int padH = _hTileStep;
  const int padV = _vTileStep;
  int y = top + padV / 2;
  int x = width + padH / 2 - _marginLeft;
  for (Control* control : GetControls()) {
    if (!MenuDialogPlaces(control->GetKind())) continue;
    const int w = control->GetW();
    const int h = control->GetH();
    if (_orientation == 1) {
      // With width 400, both margins 20, w 100 and no offset, x is 180 - 50 + 20 = 150.
      x = (width - _marginRight - _marginLeft) / 2 - w / 2 + _marginLeft + _xOffset;
    } else {
      x -= w + _buttonSpacing;
      y = GetH() - _marginBottom - h;
    }
    control->Move(x, y);
    y += h + _buttonSpacing;
  }
  return y;
}
