// ScreenTransition: a change of the whole scene's picture that the
// animation manager drives.  The manager schedules it, begins it between
// the two member layers of a frame in which no fade runs (a forced
// fade-out over GetTime() milliseconds whose progress the transition
// reads), calls StartAnimationCycle every frame while the fade runs and
// TransitionEnded when the fade-out reaches its target.  The kinds of
// transition (slides, the cross-fade) derive from this class; the caller
// that makes one keeps it.
//
// Main thread only.
#pragma once

class AnimationManager;
class Canvas;
class CueListener;
class Image;
namespace Fr {
class Rectangle;
}

// The operations the manager calls are declared here with the fields they
// read; the picture work (capturing the old background, the slide and
// cross-fade drawing) belongs to the transition kinds.
class ScreenTransition {
 public:
  ScreenTransition(AnimationManager* manager, Image* image, int time, CueListener* listener)
      : _manager(manager), _image(image), _time(time), _listener(listener) {}
  virtual ~ScreenTransition() = default;
  ScreenTransition(const ScreenTransition&) = delete;
  ScreenTransition& operator=(const ScreenTransition&) = delete;

  virtual void DeletePrevBackgroundImage() {}
  virtual void SetBackgroundImage(Image* image) {}
  // transform: the easing curve number (TimeTransform).
  virtual void SetTimeTransform(int transform, float overshoot) {
    _timeTransform = transform;
    _overshoot = overshoot;
  }
  virtual void SetTime(int ms) { _time = ms; }
  virtual int GetTime() { return _time; }
  virtual void SetImage(Image* image) { _image = image; }
  virtual Image* GetImage() { return _image; }
  // Schedules the transition with its manager.
  virtual void Start() {}
  // The forced fade-out has just been started by the manager.
  virtual void TransitionBegin() {}
  // Draws the transition's part of the frame into the canvas.
  virtual void DoIt(Canvas* canvas, Fr::Rectangle* area) {}
  // Once per frame while the fade-out runs.
  virtual void StartAnimationCycle() {}
  virtual void EndAnimationCycle() {}
  // The fade-out reached its target; the manager forgets the transition.
  virtual void TransitionEnded() {}
  virtual void SetListener(CueListener* listener) { _listener = listener; }
  virtual CueListener* GetListener() { return _listener; }

 protected:
  virtual void DeletePrevBackgroundImageNow() {}

  AnimationManager* _manager;  // not owned
  Image* _image;               // not owned
  int _time;
  CueListener* _listener;      // not owned
  int _timeTransform = 0;
  float _overshoot = 0;
};
