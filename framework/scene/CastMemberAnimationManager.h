// CastMemberAnimationManager: a sprite that shows a whole scene of its own.
// It owns a secondary AnimationManager whose surface is the member's
// picture: the secondary manager runs its cast on that surface, and the
// member paints it into the scene it belongs to, scaled or rotated if
// asked.  The sub-scene takes its time, pause and input from the outer
// scene, carries its dirty areas up into it, and runs only while the member
// is visible in the current top-level scene.
//
// Ownership: the member owns the secondary manager (which owns the shared
// surface and its own cast) and a background it made; a background taken
// from the member's image belongs to the sub-scene's cast.  A member made
// over a manager of somebody else's (the Framework's tests) only shows it.
//
// Main thread only.
#pragma once

#include <SDL.h>

#include <string>

#include "framework/scene/CastMemberImage.h"
#include "framework/core/Dimension.h"

class AnimationManager;
class Event;
class Framework;

class CastMemberAnimationManager : public CastMemberImage {
 public:
  // A sub-scene whose background is the image resource `key`.
  CastMemberAnimationManager(Framework* framework, Cast* cast, const std::wstring& key, int x, int y, int priority,
                             bool startNow);
  // The image is the member's first and becomes the sub-scene's background.
  CastMemberAnimationManager(Framework* framework, Cast* cast, Image* image, int x, int y, int priority,
                             bool startNow);
  // A plain background of that size.
  CastMemberAnimationManager(Framework* framework, Cast* cast, Dimension size, int x, int y, int priority,
                             bool startNow);
  // Shows a manager made elsewhere, which stays its maker's; the member only
  // becomes its owner.
  explicit CastMemberAnimationManager(AnimationManager* manager);
  ~CastMemberAnimationManager() override;

  int GetClassMemberType() override { return 12; }
  void OnPause() override;
  void OnResume() override;
  bool MouseDown(int x, int y, int button) override;
  bool MouseUp(int x, int y, int button) override;
  bool MouseDrag(int x, int y) override;
  bool MouseMove(int x, int y, bool inside) override;
  void Paint(Canvas* canvas, Fr::Rectangle* area) override;
  void Move(int x, int y, bool notify) override;
  void Animate(unsigned now) override;
  bool ForceOnScreen(bool doIt) override;
  // Only the first call installs the picture.
  void SetImage(Image* image) override;

  virtual void StartAnimationManager();
  virtual void StopAnimationManager();
  // The fill of a plain background (its top-left pixel keys the sub-scene).
  virtual Color GetBackgroundColor() { return Color(1, 2, 3, 255); }
  // Canvas::kPerPixelAlphaFormat: 32 bits with alpha; anything else: the
  // member's software format.  The caller owns the surface.
  virtual SDL_Surface* CreateSurface(int w, int h, SDL_PixelFormat* format);
  virtual AnimationManager* GetSecondaryAnim() { return _secondary; }
  // The cast of the topmost manager containing this member, through nested
  // members; null when the member is in no cast.
  virtual Cast* GetTopmostCast() const;
  // Called by the secondary manager's Render after it painted: its dirty
  // areas, scaled, go to the parent manager (none while rotated).
  virtual void SceneRendered();
  // True when the member is in a cast and visible.
  virtual bool Active() const;
  // Hooks the sub-scene's manager asks about its queued input: a change of
  // scene coordinates in place, and whether an event is delivered.
  virtual void TransmogrifyCoordinates(int& x, int& y) {}
  virtual bool MouseEventFilter(Event* e) { return true; }
  virtual bool JoystickEventFilter(Event* e) { return true; }

  Image* GetBackground() const { return _background; }
  bool IsImageSet() const { return _imageSet; }

  // Nested sub-scenes deeper than this are taken as a loop in the data.
  static constexpr int kMaxNesting = 32;
  using CastMemberImage::Init;  // the text sprite's hook stays reachable

 private:
  void Init();

  Framework* _framework = nullptr;
  bool _imageSet = false;
  AnimationManager* _secondary = nullptr;
  std::wstring _backgroundKey;
  bool _ownsBackground = false;
  Dimension _size;
  bool _startNow = false;
  Image* _background = nullptr;
  bool _ownsManager = true;
};
