// The high-detail box.  Depends on the shared layout's controls.
#include "framework/dialogs/HighDetailDialog.h"

#include <algorithm>

#include "framework/dialogs/ConfigFileHighDetailDialog.h"
#include "framework/dialogs/ControlButton.h"
#include "framework/dialogs/ControlLabel.h"

HighDetailDialog::HighDetailDialog(ConfigFileHighDetailDialog* layout, Cast* cast, int id,
                                   DialogAttributes* attributes, DialogListener* listener)
    : CastMemberDialogResizable(layout, cast, id, attributes, listener), _layout(layout) {
  SetName(L"HighDetailDialog");
  if (!layout) return;
  if (ControlTextBox* body = layout->GetBodyText()) {
    body->AddTo(this);
    _body = Take(body);
  }
  if (ControlButton* ok = layout->GetOKButton()) {
    ok->Load(layout, L"okbutton");
    ok->AddTo(this, kConfirmId, kConfirmId);
    _ok = Take(ok);
  }
}

HighDetailDialog::~HighDetailDialog() {
  // The items go with this box: a shared control must not keep one.
  for (auto& [control, item] : _made) {
    if (item && control->GetItem() == item) control->SetItem(nullptr);
  }
}

DialogItem* HighDetailDialog::Take(Control* control) {
  DialogItem* item = control->GetItem();
  // A control that made nothing here may still hold another box's item:
  // this box never touches it.
  if (item && std::find(_items.begin(), _items.end(), item) == _items.end()) item = nullptr;
  _made.emplace_back(control, item);
  return item;
}
