// The check box's own clicks.
#include "match3/meta/CCheckbox.h"

CCheckbox::CCheckbox(Cast* cast, const std::wstring& image, int x, int y, int priority)
    : CastMemberImage(cast, image, x, y, priority, false) {
  SetName(L"CCheckbox");
  AllowClicks(true);
  SetID(kCheckboxId);
  // The box is its own listener, which is how its clicks reach ButtonClicked. That method ignores
  // other ids, and read-only boxes keep their state and frame.
  SetButtonListener(this);
  isChecked = false;
  SetFrame(kEmptyFrame, 0);
}

void CCheckbox::ButtonClicked(int id, int button) {
  ButtonListener::ButtonClicked(id, button);
  if (isReadOnly || id != GetID()) return;
  isChecked = !isChecked;
  SetFrame(isChecked ? kTickedFrame : kEmptyFrame, 0);
}
