/*
 * Ties a cast member to the manager of a sub-scene by registering itself as that manager's owner.
 * GetTopmostCast climbs these owner links from cast to cast.
 */
#include "framework/CastMemberAnimationManager.h"

#include "framework/AnimationManager.h"
#include "framework/Cast.h"

CastMemberAnimationManager::CastMemberAnimationManager(AnimationManager* manager)
    : CastMember(L"CastMemberAnimationManager"), _manager(manager) {
  if (_manager) _manager->SetOwner(this);
}

CastMemberAnimationManager::~CastMemberAnimationManager() {
  // Another member may have become the owner since, and its registration must stay. A non-null
  // manager must still exist at this point.
  if (_manager && _manager->GetOwner() == this) _manager->SetOwner(nullptr);
}

Cast* CastMemberAnimationManager::GetTopmostCast() const {
  Cast* cast = GetCast();
  for (int depth = 0; cast && depth < kMaxNesting; ++depth) {
    AnimationManager* shownBy = cast->GetAnimationManager();
    CastMemberAnimationManager* owner = shownBy ? shownBy->GetOwner() : nullptr;
    if (!owner || !owner->GetCast()) return cast;
    cast = owner->GetCast();
  }
  return cast;
}

bool CastMemberAnimationManager::Active() const {
  return _manager && _manager->GetCurrentCast() && IsVisible();
}
