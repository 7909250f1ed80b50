// ScreenTransitionCrossFade: the old picture fades out and the new
// background fades in over black as the manager's master alpha falls.  The
// old picture is copied once, at the start, into the manager's fade canvas.
// Main thread only.
#pragma once

#include "framework/scene/ScreenTransition.h"

class ScreenTransitionCrossFade : public ScreenTransition {
 public:
  ScreenTransitionCrossFade(AnimationManager* manager, Image* image, int time, CueListener* listener);
  ~ScreenTransitionCrossFade() override;

  void TransitionBegin() override;
  void DoIt(Canvas* canvas, Fr::Rectangle* area) override;
  void TransitionEnded() override;
};
