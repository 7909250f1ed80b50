/*
 * Keeps a list of member pointers in insertion order, with each member's _cast pointing back; Add
 * and Release change both sides together. A removal takes two steps: QueueRemove only notes the
 * member, and EndAnimationCycle later detaches it, tells it and deletes it if the cast owns it.
 * Code that runs during a frame can thus ask for a removal while the object is still in use.
 */
#include "framework/Cast.h"

#include <algorithm>
#include <cstdint>
#include <exception>

#include "framework/CastMember.h"
#include "framework/CastMemberDialog.h"

Cast::Cast(AnimationManager* manager) : Debug(L"Cast"), _manager(manager) {}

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

void Cast::Add(CastMember* member) {
  if (!member || Contains(member)) return;
  _members.push_back(member);
  member->_cast = this;
}

void Cast::Release(CastMember* member) {
  _members.erase(std::remove(_members.begin(), _members.end(), member), _members.end());
  // Drops a pending removal too, so a member released here and added again is not deleted by the
  // old request.
  _removals.erase(std::remove(_removals.begin(), _removals.end(), member), _removals.end());
  if (member && member->_cast == this) member->_cast = nullptr;
}

void Cast::QueueRemove(CastMember* member) {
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
    // An earlier handler may have released or deleted this member; Contains compares addresses
    // only, so a stale pointer is not followed.
    if (!Contains(m)) continue;
    Release(m);
    for (CastMemberDialog*& d : _dialogs) {
      if (d == m) d = nullptr;
    }
    try {
      m->RemovedFromCast();
    } catch (const std::exception&) {
      DebugVar2(0, L"WARNING: Exception in RemovedFromCast trying to use an object already deleted - 0x%x",
                static_cast<unsigned>(reinterpret_cast<uintptr_t>(m)));
    }
    if (m->OwnedByCast()) delete m;
  }
}
