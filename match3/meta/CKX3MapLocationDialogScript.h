// CKX3MapLocationDialogScript: the map location card's own little script,
// run by the card's sub-scene: 1 built, 2 opening (the open animation),
// 3 open, 4 closing (the close animation), 5 closed.  The animations' cue
// points 1 and 2 move it to 3 and 5; the card's buttons report here and
// reach the card unless its scene is paused.  Main thread only.
#pragma once

#include "framework/core/Script.h"
#include "framework/core/CueListener.h"
#include "framework/scene/Listeners.h"

class CKX3MapLocationDialog;

class CKX3MapLocationDialogScript : public Script, public CueListener, public ButtonListener {
 public:
  static constexpr int kBuilt = 1, kOpening = 2, kOpen = 3, kClosing = 4, kClosed = 5;
  static constexpr int kOpenAnimation = 10, kCloseAnimation = 100;
  static constexpr int kOpenedCue = 1, kClosedCue = 2;
  static constexpr int kPausedWaitMs = 10;

  CKX3MapLocationDialogScript(CKX3MapLocationDialog* card, GameTime* clock);

  void DoState(int state) override;
  using CueListener::CuePoint;
  void CuePoint(CastMember* member, int value, int cue) override;
  void ButtonClicked(int id, int button) override;

 private:
  bool CardPaused() const;

  CKX3MapLocationDialog* _card;
};
