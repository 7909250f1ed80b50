// ScreenTransitionSlide: the new background slides in over the scene from
// one side or corner, either covering the old picture or pushing it out on
// the opposite side.  A push captures the old picture once, when the
// transition begins, instead of redrawing the old scene every frame.
//
// Ownership: the captured picture is the slide's (freed at the end and by
// the destructor).  Main thread only.
#pragma once

#include "framework/scene/ScreenTransition.h"

// Where the new picture enters from; any other value slides as 0.
enum SlideStyle : int {
  kSlideFromRight = 0,
  kSlideFromLeft = 1,
  kSlideFromBottom = 2,
  kSlideFromTop = 3,
  kSlideFromBottomRight = 4,
  kSlideFromBottomLeft = 5,
  kSlideFromTopRight = 6,
  kSlideFromTopLeft = 7,
};

class ScreenTransitionSlide : public ScreenTransition {
 public:
  ScreenTransitionSlide(AnimationManager* manager, Image* image, int time, CueListener* listener, SlideStyle style,
                        bool push);
  ~ScreenTransitionSlide() override;

  void TransitionBegin() override;
  void DoIt(Canvas* canvas, Fr::Rectangle* area) override;
  void StartAnimationCycle() override;
  void TransitionEnded() override;
  virtual void SetStyle(SlideStyle style) { _style = style; }

  Canvas* GetCapturedPicture() const { return _captured; }

 private:
  void FreeCaptured();

  SlideStyle _style;
  bool _push;
  Canvas* _captured = nullptr;  // owned
};
