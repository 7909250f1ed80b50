// The cast and cast-member operations the engine core relies on.
#include <algorithm>
#include <exception>

#include "framework/AnimationManager.h"
#include "framework/Cast.h"
#include "framework/CastMember.h"
#include "framework/CastMemberAnimationManager.h"
#include "framework/CastMemberCursor.h"
#include "framework/CastMemberDialog.h"
#include "framework/CastMemberImage.h"

// ---- Cast -------------------------------------------------------------------

Cast::Cast(AnimationManager* manager) : Debug(L"Cast"), _manager(manager) {}

// Detaches each member before deleting it: with _cast null, ~CastMember skips its call to Release.
// A member whose OwnedByCast answers false is only detached and lives on with its holder.
Cast::~Cast() {
  // Members are deleted out of the cast, so none reaches back into it.
  std::vector<CastMember*> members;
  members.swap(_members);
  _removals.clear();
  for (CastMember* m : members) {
    m->_cast = nullptr;
    if (m->OwnedByCast()) delete m;
  }
}

bool Cast::Contains(const CastMember* member) const {
  return member && std::find(_members.begin(), _members.end(), member) != _members.end();
}

// Does not take the member out of a previous cast; SetCast does that first, so that a member sits
// in one list at a time.
void Cast::Add(CastMember* member) {
  if (!member || Contains(member)) return;
  _members.push_back(member);
  member->_cast = this;
}

// A null or unlisted member is harmless to the lists: std::remove finds nothing and they stay as
// they are. The order of the remaining members is kept.
void Cast::Release(CastMember* member) {
  _members.erase(std::remove(_members.begin(), _members.end(), member), _members.end());
  _removals.erase(std::remove(_removals.begin(), _removals.end(), member), _removals.end());
  if (member && member->_cast == this) member->_cast = nullptr;
}

void Cast::QueueRemove(CastMember* member) {
  // Queueing member A twice and then a non-member leaves just one entry, A.
  if (Contains(member) && std::find(_removals.begin(), _removals.end(), member) == _removals.end()) {
    _removals.push_back(member);
  }
}

void Cast::SetDialog(int slot, CastMemberDialog* dialog) {
  if (slot == 0 || slot == 1) _dialogs[slot] = dialog;
}

void Cast::EndAnimationCycle() {
  // A removal handler may queue further removals: they wait for the next frame.
  std::vector<CastMember*> removals;
  removals.swap(_removals);
  for (CastMember* m : removals) {
    if (!Contains(m)) continue;
    Release(m);
    // The dialog slots are extra pointers to members, so they are cleared before the delete below;
    // otherwise GetDialog would return a freed object.
    for (CastMemberDialog*& d : _dialogs) {
      if (d == m) d = nullptr;
    }
    try {
      // The member is already detached, so GetCast answers null inside the handler. An owned
      // member must not delete itself there, because the delete below still follows.
      m->RemovedFromCast();
    } catch (const std::exception&) {
      // The address only identifies the object in the log; the conversion to unsigned keeps its
      // low 32 bits on a 64-bit build.
      DebugVar2(0, L"WARNING: Exception in RemovedFromCast trying to use an object already deleted - 0x%x",
                static_cast<unsigned>(reinterpret_cast<uintptr_t>(m)));
    }
    if (m->OwnedByCast()) delete m;
  }
}

// ---- CastMember ---------------------------------------------------------------

CastMember::CastMember(const std::wstring& name) : Debug(name) {}

// A member may be deleted directly while it is in a cast: it leaves the member list and the
// removal queue first.
CastMember::~CastMember() {
  if (_cast) _cast->Release(this);
}

void CastMember::Move(int x, int y, bool relative) {
  if (relative) {
    _x += x;
    _y += y;
  } else {
    _x = x;
    _y = y;
  }
}

void CastMember::SetCast(Cast* cast) {
  if (_cast == cast) return;
  // Release comes first because it clears _cast, which Add then sets to the new cast. A null
  // argument only takes the member out.
  if (_cast) _cast->Release(this);
  if (cast) cast->Add(this);
}

void CastMember::SetDropShadow(int dx, int dy, Color color, int strength) {
  _shadowX = dx;
  _shadowY = dy;
  _shadowColor = color;
  _shadowStrength = strength;
}

// ---- CastMemberAnimationManager -----------------------------------------------

CastMemberAnimationManager::CastMemberAnimationManager(AnimationManager* manager)
    : CastMember(L"CastMemberAnimationManager"), _manager(manager) {
  if (_manager) _manager->SetOwner(this);
}

CastMemberAnimationManager::~CastMemberAnimationManager() {
  if (_manager && _manager->GetOwner() == this) _manager->SetOwner(nullptr);
}

Cast* CastMemberAnimationManager::GetTopmostCast() const {
  Cast* cast = GetCast();
  // Each step goes from a cast to the manager showing it, then to that manager's owner member and
  // its cast. For a member in cast A, shown by a manager whose owner sits in cast B, the first
  // step moves to B; if B's manager has no owner, the second returns B. After kMaxNesting steps
  // the cast reached so far is the answer.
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

// ---- CastMemberImage, CastMemberCursor ------------------------------------------

void CastMemberImage::Loop(int frames, int repeats, int first, int delay) {
  _loopFrames = frames;
  _loopRepeats = repeats;
  _loopFirst = first;
  _loopDelay = delay;
}

CastMemberCursor::CastMemberCursor(Cast* cast, Image* arrow, FrPoint, Image*, FrPoint, Image*, FrPoint, int, int, int,
                                   int, int, int)
    : CastMemberImage(arrow, L"CastMemberCursor") {
  // While the constructor runs, this virtual call resolves to the version known to
  // CastMemberCursor, not to one in a derived class.
  SetCast(cast);
}

void CastMemberCursor::SetCursorRect(SDL_Rect* rect) {
  _hasRect = rect != nullptr;
  _rect = rect ? *rect : SDL_Rect{0, 0, 0, 0};
}
