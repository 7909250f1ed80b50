// The map location card's script: its animations, cue points and buttons.
#include "match3/meta/CKX3MapLocationDialogScript.h"

#include "framework/scene/AnimationManager.h"
#include "match3/meta/CKX3MapLocationDialog.h"

// Drives the card's opening and closing: entering state 2 or 4 starts an animation on the card
// with this script passed along, and the matching cue from the card moves the script on to 3 or 5.
CKX3MapLocationDialogScript::CKX3MapLocationDialogScript(CKX3MapLocationDialog* card, GameTime* clock)
    : Script(clock), _card(card) {
  SetName(L"CKX3MapLocationDialogScript");
}

bool CKX3MapLocationDialogScript::CardPaused() const {
  AnimationManager* scene = _card ? _card->GetSecondaryAnim() : nullptr;
  return scene && scene->IsPaused();
}

void CKX3MapLocationDialogScript::DoState(int state) {
  Script::DoState(state);
  // While the card is paused the same state is asked for again with a 10 ms wait, so its animation
  // starts only after the pause ends.
  if (CardPaused()) {
    SameState(kPausedWaitMs);
    return;
  }
  if (state == kOpening) {
    _card->ContinueAnimation(_card->GetAnimConfig(), this, kOpenAnimation, 1);
  } else if (state == kClosing) {
    _card->ContinueAnimation(_card->GetAnimConfig(), this, kCloseAnimation, 1);
  }
}

void CKX3MapLocationDialogScript::CuePoint(CastMember* member, int value, int cue) {
  // Cues from other members, or arriving in a negative state, must not move the card on.
  if (GetState() < 0 || member != _card) return;
  if (cue == kOpenedCue) {
    ChangeState(kOpen);
  } else if (cue == kClosedCue) {
    ChangeState(kClosed);
  }
}

void CKX3MapLocationDialogScript::ButtonClicked(int id, int button) {
  if (!CardPaused() && _card) _card->OnButton(id);
}
