// The screen transition base: scheduling, the background hand-over, easing
// and the listener's begin and end calls.  Depends on AnimationManager (the
// scene, its cast and its scheduling), Cast (the background), EasingCurves.
#include "framework/scene/ScreenTransition.h"

#include "framework/scene/AnimationManager.h"
#include "framework/scene/Cast.h"
#include "framework/core/CueListener.h"
#include "framework/core/Dimension.h"
#include "framework/scene/Image.h"

ScreenTransition::ScreenTransition(AnimationManager* manager, Image* image, int time, CueListener* listener)
    : _manager(manager), _image(image), _time(time), _listener(listener) {}

ScreenTransition::~ScreenTransition() = default;

int ScreenTransition::SceneW() const {
  const Dimension* d = _manager ? _manager->GetDimension() : nullptr;
  return d ? d->w : 0;
}

int ScreenTransition::SceneH() const {
  const Dimension* d = _manager ? _manager->GetDimension() : nullptr;
  return d ? d->h : 0;
}

void ScreenTransition::SetBackgroundImage(Image* image) {
  Cast* cast = _manager ? _manager->GetCast() : nullptr;
  if (!cast) return;
  Image* previous = cast->GetBackground();
  if (previous) _manager->RepaintAll(false);
  cast->SetBackground(image);
  if (image) _manager->RepaintAll(false);
  // The image just installed is never the one deleted.
  if (_deletePrevBackground && previous && previous != image) delete previous;
}

void ScreenTransition::DeletePrevBackgroundImageNow() {
  if (!_deletePrevBackground || !_manager || !_manager->GetCast()) return;
  // The cast lets go of the image (and of its registry lock) before it is
  // deleted, so it never names a freed image.
  _manager->GetCast()->DeleteBackground();
}

void ScreenTransition::SetTimeTransform(TimeTransform transform, float overshoot) {
  _timeTransform = transform;
  _overshoot = overshoot;
  int unused = 0;
  switch (transform) {
    case 3: _curveLength = 100; break;
    case 4: _curveLength = 90; break;
    case 5: _curveLength = 83; break;
    case 6: _curveLength = 50; break;
    case 7: _curveLength = 90; break;
    default:
      _curveTable = nullptr;
      return;
  }
  _curveTable = Easing::TableFor(transform, &unused);
}

void ScreenTransition::Start() {
  if (_manager) _manager->ScheduleScreenTransition(this);
}

void ScreenTransition::TransitionBegin() {
  if (_listener) _listener->ScreenTransitionBegun();
}

void ScreenTransition::TransitionEnded() {
  if (_listener) _listener->ScreenTransitionEnded();
}
