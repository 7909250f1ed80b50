// HighDetailDialog: the small box the options box opens from its more-info
// button: a text that explains the high-detail setting and one OK button
// (button 1, exit 1) that closes it.  Its dialog id is 6.
//
// Its two controls belong to the shared layout (ConfigFileHighDetailDialog);
// the OK button's section is loaded afresh for every box.  The box keeps
// the items it made for them and, when it goes, clears the item of every
// control that still points at one of them.  Main thread only.
#pragma once

#include <utility>
#include <vector>

#include "framework/dialogs/CastMemberDialogResizable.h"

class ConfigFileHighDetailDialog;
class Control;

class HighDetailDialog : public CastMemberDialogResizable {
 public:
  static constexpr int kDialogId = 6;

  HighDetailDialog(ConfigFileHighDetailDialog* layout, Cast* cast, int id, DialogAttributes* attributes,
                   DialogListener* listener);
  ~HighDetailDialog() override;

  DialogItem* GetBodyItem() const { return _body; }
  DialogItem* GetOKItem() const { return _ok; }

 private:
  // The item the control made here, or null when it made none.
  DialogItem* Take(Control* control);

  ConfigFileHighDetailDialog* _layout;  // not owned
  DialogItem* _body = nullptr;
  DialogItem* _ok = nullptr;
  std::vector<std::pair<Control*, DialogItem*>> _made;
};
