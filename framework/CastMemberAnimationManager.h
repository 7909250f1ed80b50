// CastMemberAnimationManager: a cast member that shows a secondary
// AnimationManager (a sub-scene) inside a scene.  Here is what the engine
// core relies on: the cast of the topmost manager that contains it, and
// whether it is active.
#pragma once

#include "framework/CastMember.h"

class AnimationManager;
class Event;

class CastMemberAnimationManager : public CastMember {
 public:
  // The member becomes the manager's owner; it does not own the manager.
  explicit CastMemberAnimationManager(AnimationManager* manager);
  ~CastMemberAnimationManager() override;

  AnimationManager* GetAnimationManager() const { return _manager; }
  // The cast of the topmost manager containing this member, through nested
  // members; null when the member is in no cast.
  Cast* GetTopmostCast() const;
  // True when the sub-scene has a cast and the member is visible.
  bool Active() const;
  // The manager has drawn its scene into the member's surface.
  virtual void SceneRendered() {}
  // Hooks the sub-scene's manager asks about its queued input: a change of
  // scene coordinates in place, and whether an event is delivered.
  virtual void TransmogrifyCoordinates(int& x, int& y) {}
  virtual bool MouseEventFilter(Event* e) { return true; }
  virtual bool JoystickEventFilter(Event* e) { return true; }

  // Nested sub-scenes deeper than this are taken as a loop in the data.
  static constexpr int kMaxNesting = 32;

 private:
  AnimationManager* _manager;
};
