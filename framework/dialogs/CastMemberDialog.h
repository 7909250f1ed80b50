// CastMemberDialog: the engine's dialog, a cast member with its own canvas
// and items.  Here is what the cast's routing relies on: the modeless flag
// (a dialog that is not modeless keeps input from the members below it and
// mouse presses from the secondary animation managers), the notice of a
// press outside the dialog, its detachment from the cast's dialog slot and
// the repaint of its members when a top dialog covers it.  Presses,
// releases, drags, moves and keys reach it through the member operations
// (MouseDown, MouseUp, MouseDrag, MouseMove, KeyDown, KeyUp, Contains,
// OnPixel).  The dialog classes complete it.
#pragma once

#include "framework/scene/CastMember.h"

class CastMemberDialog : public CastMember {
 public:
  explicit CastMemberDialog(bool modeless = false) : CastMember(L"CastMemberDialog"), _modeless(modeless) {}
  bool IsModeless() const { return _modeless; }
  void SetModeless(bool on) { _modeless = on; }
  bool IsADialog() override { return true; }

  // The top or modal dialog was pressed outside its area; the press goes no
  // further.
  virtual void MouseDownOutsideOfDialog() {}
  // The cast has taken the dialog out of its slot.
  virtual void Detach() {}
  // The dialog asks its cast to take it out of its slot.
  virtual void DetachDialog() {}
  // A dialog attached as top dialog covers this one: its items repaint.
  virtual void SetMembersDirty() {}

 private:
  bool _modeless;
};
