// MenuDialog: a resizable dialog that places its small controls (buttons,
// check boxes, inputs, labels, radios and radio sets) itself: in one
// centred column ("orientation" 1) or in one row along its bottom edge
// filled from the right (any other orientation).  Other controls keep the
// positions their sections give.  The game's screens use it for their
// menu boxes.  Main thread only.
#pragma once

#include "framework/dialogs/CastMemberDialogResizable.h"

class MenuDialog : public CastMemberDialogResizable {
 public:
  // No dialog look of its own.
  MenuDialog(ConfigFile* description, Cast* cast, int dialogId, DialogListener* listener);
  ~MenuDialog() override;
  MenuDialog(const MenuDialog&) = delete;
  MenuDialog& operator=(const MenuDialog&) = delete;

 protected:
  // Places the controls from `top` down (column) or along the bottom
  // (row); the y below the last one placed.
  int RepositionControls(int top, int width) override;
};
