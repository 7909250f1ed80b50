// CastMemberDialog: a dialog shown as a cast member.  Here is what the
// engine core relies on: the modeless flag (a dialog that is not modeless
// keeps mouse presses from the secondary animation managers).
#pragma once

#include "framework/CastMember.h"

class CastMemberDialog : public CastMember {
 public:
  explicit CastMemberDialog(bool modeless = false) : CastMember(L"CastMemberDialog"), _modeless(modeless) {}
  bool IsModeless() const { return _modeless; }
  void SetModeless(bool on) { _modeless = on; }

 private:
  bool _modeless;
};
