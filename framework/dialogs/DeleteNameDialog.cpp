// The delete-name box.  Depends on the shared layout's controls.
#include "framework/dialogs/DeleteNameDialog.h"

#include <algorithm>

#include "framework/dialogs/ConfigFileDeleteNameDialog.h"
#include "framework/dialogs/ControlButton.h"
#include "framework/dialogs/ControlLabel.h"
#include "framework/dialogs/DialogItem.h"

DeleteNameDialog::DeleteNameDialog(ConfigFileDeleteNameDialog* layout, Cast* cast, int id,
                                   DialogAttributes* attributes, const std::wstring& name, DialogListener* listener)
    : CastMemberDialogResizable(layout, cast, id, attributes, listener), _layout(layout) {
  SetName(L"DeleteNameDialog");
  if (!layout) return;
  if (ControlTextBox* body = layout->GetBodyText()) {
    body->AddTo(this);
    Take(body, body->GetItem());
  }
  if (ControlButton* yes = layout->GetYesButton()) {
    yes->AddTo(this, kConfirmId, kConfirmId);
    Take(yes, yes->GetItem());
  }
  if (ControlButton* no = layout->GetNoButton()) {
    no->AddTo(this, kCancelId, kCancelId);
    Take(no, no->GetItem());
  }
  if (ControlLabel* question = layout->GetDeleteText()) {
    question->AddTo(this);
    _question = Take(question, question->GetItem());
    if (_question) _question->SetText(layout->GetBeforeName() + name + layout->GetAfterName());
  }
}

DeleteNameDialog::~DeleteNameDialog() {
  // The items go with this box: a shared control must not keep one.
  for (auto& [control, item] : _made) {
    if (item && control->GetItem() == item) control->SetItem(nullptr);
  }
}

DialogItem* DeleteNameDialog::Take(Control* control, DialogItem* item) {
  // A control that made nothing here may still hold another box's item:
  // this box never touches it.
  if (item && std::find(_items.begin(), _items.end(), item) == _items.end()) item = nullptr;
  _made.emplace_back(control, item);
  return item;
}
