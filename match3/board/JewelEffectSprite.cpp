// JewelEffectSprite: the two-way link between a board effect and the cell
// or item sprite that listens to it.
#include "match3/board/JewelEffectSprite.h"

#include <algorithm>

#include "framework/scene/Cast.h"

// The list is swapped out first, so the loop walks a vector that no longer belongs to the owner.
// DropOwner clears each effect's back pointer, so an effect deleted later does not call EffectGone
// on a destroyed owner.
JewelEffectOwner::~JewelEffectOwner() {
  std::vector<JewelEffectSprite*> effects;
  effects.swap(_effects);
  for (JewelEffectSprite* e : effects) e->DropOwner();
}

// Null and already listed effects are ignored, so one erase in EffectGone is enough to remove an
// effect.
void JewelEffectOwner::AdoptEffect(JewelEffectSprite* effect) {
  if (effect && std::find(_effects.begin(), _effects.end(), effect) == _effects.end()) _effects.push_back(effect);
}

// An effect that is not listed returns before ForgetEffect, so the owner's slots are touched only
// for effects it had adopted.
void JewelEffectOwner::EffectGone(JewelEffectSprite* effect) {
  auto it = std::find(_effects.begin(), _effects.end(), effect);
  if (it == _effects.end()) return;
  _effects.erase(it);
  ForgetEffect(effect);
}

JewelEffectSprite::JewelEffectSprite(ConfigFile* animation, JewelEffectOwner* owner, CueListener* cueListener,
                                     RemoveListener* removeListener)
    : CastMemberImage(std::wstring(), animation, cueListener, removeListener),
      _owner(owner),
      _ownerCue(cueListener),
      _ownerRemove(removeListener) {
  DeleteOnRemovedFromCast(true);
  if (_owner) _owner->AdoptEffect(this);
}

// Only the owner link is set here. `_ownerCue` stays null until SetOwnerCueListener is called, and
// `_ownerRemove` stays null for good.
JewelEffectSprite::JewelEffectSprite(Cast* cast, const std::wstring& key, int x, int y, int priority,
                                     JewelEffectOwner* owner, bool flag)
    : CastMemberImage(cast, key, x, y, priority, flag), _owner(owner) {
  DeleteOnRemovedFromCast(true);
  if (_owner) _owner->AdoptEffect(this);
}

JewelEffectSprite::JewelEffectSprite(Cast* cast, Image* image, int x, int y, int priority, JewelEffectOwner* owner)
    : CastMemberImage(cast, image, x, y, priority, false), _owner(owner) {
  DeleteOnRemovedFromCast(true);
  if (_owner) _owner->AdoptEffect(this);
}

JewelEffectSprite::~JewelEffectSprite() {
  if (_owner) _owner->EffectGone(this);
}

// The listener is also remembered in `_ownerCue`, because DropOwner recognises the owner's
// listeners by comparing pointers.
void JewelEffectSprite::SetOwnerCueListener(CueListener* listener) {
  _ownerCue = listener;
  SetCueListener(listener);
}

void JewelEffectSprite::DropOwner() {
  _owner = nullptr;
  if (_ownerCue) {
    // Each slot is compared on its own, so a listener that is not the owner's stays in place and
    // still gets its calls.
    if (_animCueListener == _ownerCue) _animCueListener = nullptr;
    if (_cueListener == _ownerCue) _cueListener = nullptr;
    if (_scaleListener == _ownerCue) _scaleListener = nullptr;
    if (_rotateListener == _ownerCue) _rotateListener = nullptr;
    if (_fadeListener == _ownerCue) _fadeListener = nullptr;
  }
  if (_ownerRemove && _removeListener == _ownerRemove) _removeListener = nullptr;
  _ownerCue = nullptr;
  _ownerRemove = nullptr;
}

void JewelEffectSprite::Dispose(CastMember* sprite, Cast* fallback) {
  if (!sprite) return;
  // Hiding comes before all three ways of deleting, so the sprite is already hidden whichever one
  // is taken.
  sprite->Hide();
  if (Cast* cast = sprite->GetCast())
    cast->SafeDelete(sprite);
  else if (fallback)
    fallback->SafeDelete(sprite);
  else
    delete sprite;
}
