// DeleteNameDialog: the yes/no box that asks whether a player is to be
// deleted; the question names the player as stored.  It decides nothing:
// Yes (button 1, validated, always accepted) and No (button 2) close it,
// and its listener (the play-as box) deletes on Yes.
//
// Its controls belong to the shared layout (ConfigFileDeleteNameDialog);
// the box keeps the items it made for them and, when it goes, clears the
// item of every control that still points at one of them, so no control
// keeps an item of a deleted box.  Main thread only.
#pragma once

#include <string>
#include <vector>

#include "framework/dialogs/CastMemberDialogResizable.h"

class ConfigFileDeleteNameDialog;
class Control;

class DeleteNameDialog : public CastMemberDialogResizable {
 public:
  DeleteNameDialog(ConfigFileDeleteNameDialog* layout, Cast* cast, int id, DialogAttributes* attributes,
                   const std::wstring& name, DialogListener* listener);
  ~DeleteNameDialog() override;

  bool ValidateCloseDialog(int) override { return true; }

  // The question line this box made, or null.
  DialogItem* GetQuestionItem() const { return _question; }

 private:
  // Adds the control and notes the item it made for this box.
  DialogItem* Take(Control* control, DialogItem* item);

  ConfigFileDeleteNameDialog* _layout;  // not owned
  DialogItem* _question = nullptr;
  // The shared controls and the items made for them here.
  std::vector<std::pair<Control*, DialogItem*>> _made;
};
