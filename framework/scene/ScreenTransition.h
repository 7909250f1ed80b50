// ScreenTransition: a change of the whole scene's picture that the
// animation manager drives.  The manager schedules it (Start), begins it
// between the two member layers of a frame in which no fade runs (a forced
// fade-out over GetTime() milliseconds whose progress is the transition's
// progress, then TransitionBegin), calls StartAnimationCycle every frame
// while the fade runs, has the cast call DoIt for each dirty area where it
// would draw its fade overlay and EndAnimationCycle at the end of each
// frame, and calls TransitionEnded when the fade-out reaches 0.  The base
// only tells its listener that it began and ended; the slides and the
// cross-fade (ScreenTransitionSlide.h, ScreenTransitionCrossFade.h) draw.
//
// Ownership: the caller that makes a transition keeps it alive until it
// has ended and deletes it; the manager, image and listener are not owned.
// A new background handed to the cast becomes the cast's.
//
// Main thread only, inside the manager's frame.
#pragma once

#include "framework/scene/EasingCurves.h"

class AnimationManager;
class Canvas;
class CueListener;
class Image;
namespace Fr {
class Rectangle;
}

class ScreenTransition {
 public:
  ScreenTransition(AnimationManager* manager, Image* image, int time, CueListener* listener);
  virtual ~ScreenTransition();
  ScreenTransition(const ScreenTransition&) = delete;
  ScreenTransition& operator=(const ScreenTransition&) = delete;

  // The cast's previous background goes when the new one is installed.
  virtual void DeletePrevBackgroundImage() { _deletePrevBackground = true; }
  // The image becomes the current cast's background (repainting around
  // it); with the delete flag the previous background is deleted unless it
  // is the same image.
  virtual void SetBackgroundImage(Image* image);
  // Curves 3 to 7 take their built-in table; others clear the table.
  virtual void SetTimeTransform(TimeTransform transform, float overshoot);
  virtual void SetTime(int ms) { _time = ms; }
  virtual int GetTime() { return _time; }
  virtual void SetImage(Image* image) { _image = image; }
  virtual Image* GetImage() { return _image; }
  // Schedules the transition with its manager.
  virtual void Start();
  // The forced fade-out has just been started by the manager.
  virtual void TransitionBegin();
  // Draws the transition's part of the frame into the canvas's area.
  virtual void DoIt(Canvas* canvas, Fr::Rectangle* area) {}
  // Once per frame while the fade-out runs.
  virtual void StartAnimationCycle() {}
  virtual void EndAnimationCycle() {}
  // The fade-out reached 0; the manager has forgotten the transition.
  virtual void TransitionEnded();
  virtual void SetListener(CueListener* listener) { _listener = listener; }
  virtual CueListener* GetListener() { return _listener; }

  // Test views.
  double GetProgress() const { return _progress; }
  int GetOffsetX() const { return _offsetX; }
  int GetOffsetY() const { return _offsetY; }
  int GetCurveLength() const { return _curveLength; }
  const double* GetCurveTable() const { return _curveTable; }

 protected:
  // With the delete flag: the cast forgets its background, which is deleted.
  virtual void DeletePrevBackgroundImageNow();
  // The manager's scene size.
  int SceneW() const;
  int SceneH() const;

  AnimationManager* _manager;  // not owned
  Image* _image;               // not owned
  int _time;
  CueListener* _listener;      // not owned
  bool _deletePrevBackground = false;
  double _progress = -1.0;
  int _offsetX = 0, _offsetY = 0;
  TimeTransform _timeTransform = Easing::kLinear;
  const double* _curveTable = nullptr;  // built-in, not owned
  double _overshoot = 1.0;
  int _curveLength = 100;
};
