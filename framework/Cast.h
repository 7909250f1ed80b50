// Cast: the ordered set of cast members one scene shows.  Here is what the
// engine core relies on: membership, the end of a frame without drawing
// (queued member removals carried out), the attached dialog and the manager
// that shows the cast.  Drawing, input routing and transitions belong to
// the scene layer.
//
// A cast owns its members.  Main thread only.
#pragma once

#include <vector>

#include "framework/Debug.h"

class AnimationManager;
class CastMember;
class CastMemberDialog;

class Cast : public Debug {
 public:
  explicit Cast(AnimationManager* manager = nullptr);
  ~Cast() override;
  Cast(const Cast&) = delete;
  Cast& operator=(const Cast&) = delete;

  // Whether the member is in the cast (false for null).
  bool Contains(const CastMember* member) const;
  // Ends a frame without drawing: the queued removals are carried out, each
  // removed member told (an exception there is logged and the removal goes
  // on) and deleted.
  virtual void EndAnimationCycle();
  // The dialog of the second slot when it is set, else of the first.
  CastMemberDialog* GetDialog() const { return _dialogs[1] ? _dialogs[1] : _dialogs[0]; }
  void SetDialog(int slot, CastMemberDialog* dialog);

  // Takes ownership (CastMember::SetCast calls it); a member already in the
  // cast stays once.
  void Add(CastMember* member);
  // Queues the member's removal for the end of the frame.
  void QueueRemove(CastMember* member);
  // Gives the member back to the caller, out of the cast.
  void Release(CastMember* member);
  size_t MemberCount() const { return _members.size(); }

  AnimationManager* GetAnimationManager() const { return _manager; }
  void SetAnimationManager(AnimationManager* manager) { _manager = manager; }

 private:
  AnimationManager* _manager;
  std::vector<CastMember*> _members;
  std::vector<CastMember*> _removals;
  CastMemberDialog* _dialogs[2] = {};
};
