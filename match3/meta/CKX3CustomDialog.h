// CKX3CustomDialog: what the museum's hand-built dialogs (the sign-in
// book, the brochures, the tournament registration and statistics) share
// beside their own scene: the input test of that scene, the opening place
// centred on the pointer and the input they take.  Main thread only.
#pragma once

#include "framework/scene/CastMemberAnimationManager.h"

class AnimationManager;

class CKX3CustomDialog : public CastMemberAnimationManager {
 public:
  using CastMemberAnimationManager::CastMemberAnimationManager;

 protected:
  // True while the dialog's own scene takes input.
  bool MasterInputOn();
  // Centres the dialog on the pointer of the scene `shownIn` (halves cut
  // toward zero), but wholly on that scene's screen: a dialog opened near
  // an edge would stand partly off it.  Nothing without a scene.
  void MoveToPointer(AnimationManager* shownIn);
  // Drawn with transparency; takes mouse moves, clicks, input and keys.
  void TakeInput();
};
