// CastMemberDialogImage: a dialog whose size comes from its background
// image.  It turns the buttons recorded with InitButton into items at every
// Show (1 and 2 exit codes answering Enter and Esc), shows itself at a
// position or centred, and settles its check boxes, radio buttons and text
// inputs when it closes: reported on a confirm (exit code 1), put back on a
// cancel (exit code 2).  Base of CastMemberDialogResizable.
//
// Ownership: as the dialog's; the recorded buttons' images stay the
// caller's.  Main thread only.
#pragma once

#include <vector>

#include "framework/dialogs/CastMemberDialog.h"

class CastMemberDialogImage : public CastMemberDialog {
 public:
  static constexpr int kMemberType = 7;
  // The largest size the member takes from its background.
  static constexpr int kMaxWidth = 800, kMaxHeight = 600;

  CastMemberDialogImage(Cast* cast, int priority, DialogAttributes* attributes, DialogListener* listener);
  ~CastMemberDialogImage() override = default;

  int GetClassMemberType() override { return kMemberType; }
  bool MouseUp(int x, int y, int button) override;
  bool ProcessDialogClosing(DialogItem* item, int button) override;
  void InitCanvas() override;
  void UpdateBackground() override;
  using CastMemberDialog::Show;
  // (ignored, time-out, x, y, on top, ignored); x and y both -1 centre a
  // plain picture dialog and leave a resizable one where its layout put it.
  // Refused, with a log line, without a background image.
  virtual void Show(int unused, int timeoutMs, int x, int y, bool onTop, int unused2);
};
