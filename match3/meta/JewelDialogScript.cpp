// The collection dialogs' script: opening and closing animations, the
// opening's cue point and the buttons.
#include "match3/meta/JewelDialogScript.h"

#include "framework/scene/CastMemberImage.h"

JewelDialogScript::JewelDialogScript(JewelDialogOwner* owner, GameTime* clock)
    : JewelDialogScript(owner, clock, L"JewelDialogScript") {}

JewelDialogScript::JewelDialogScript(JewelDialogOwner* owner, GameTime* clock, const std::wstring& name)
    : Script(clock), owner(owner) {
  SetName(name);
}

JewelDialogScript::~JewelDialogScript() = default;

void JewelDialogScript::DoState(int state) {
  Script::DoState(state);
  if (!owner) return;
  if (owner->IsDialogPaused()) {
    // The return skips the animation calls below, so a pause during state 2 or 4 starts nothing.
    // Asking for the same state again brings the code back here until the pause is over.
    SameState(kPausedRetryMs);
    return;
  }
  CastMemberImage* dialog = owner->GetDialogMember();
  if (state == kOpening) {
    if (dialog) dialog->ContinueAnimation(owner->GetAnimationSettings(), this, kAppearState, 1);
  } else if (state == kClosing) {
    // The room gets its input back before the closing animation starts, and also when there is no
    // dialog member to animate.
    owner->GiveRoomInputBack();
    if (dialog) dialog->ContinueAnimation(owner->GetAnimationSettings(), this, kAwayState, 1);
  }
}

void JewelDialogScript::CuePoint(CastMember* member, int, int value) {
  // Without an owner or in a negative state a cue point changes nothing, and cue points of other
  // members or with other values are passed over.
  if (!owner || GetState() < 0) return;
  if (member == owner->GetDialogMember() && value == kOpenedCuePoint) ChangeState(kOpen);
}

void JewelDialogScript::ButtonClicked(int id, int) {
  if (owner && !owner->IsDialogPaused()) owner->OnButton(id);
}
