// JewelEffectSprite: a short-lived sprite of the board (a reveal, curse,
// space or free-gold animation, an ice or shimmer overlay, a sparkle or
// glow) that keeps a cell or item sprite as its cue or remove listener.
// Either may be deleted first: the owner's deletion takes it off every
// effect still alive (which then calls nobody), and an effect's deletion
// tells its owner (which forgets any slot that held it).
//
// JewelEffectOwner is the side that cells and items take on.  Main thread
// only.
#pragma once

#include <string>
#include <vector>

#include "framework/scene/CastMemberImage.h"

class JewelEffectSprite;

class JewelEffectOwner {
 public:
  JewelEffectOwner() = default;
  JewelEffectOwner(const JewelEffectOwner&) = delete;
  JewelEffectOwner& operator=(const JewelEffectOwner&) = delete;
  // Every effect still alive loses this owner as its listener.
  virtual ~JewelEffectOwner();

  void AdoptEffect(JewelEffectSprite* effect);
  // Called by an effect as it is destroyed.
  void EffectGone(JewelEffectSprite* effect);
  size_t LiveEffects() const { return _effects.size(); }

 protected:
  // The owner forgets any of its slots that held the effect.
  virtual void ForgetEffect(JewelEffectSprite* effect) {}

 private:
  std::vector<JewelEffectSprite*> _effects;
};

class JewelEffectSprite : public CastMemberImage {
 public:
  // A sprite driven by an animation description (not owned; null: a sprite
  // without a script) with the owner's listeners.
  JewelEffectSprite(ConfigFile* animation, JewelEffectOwner* owner, CueListener* cueListener,
                    RemoveListener* removeListener);
  // A sprite of a registry image in the cast.
  JewelEffectSprite(Cast* cast, const std::wstring& key, int x, int y, int priority, JewelEffectOwner* owner,
                    bool flag = false);
  // A sprite of an image (copied) in the cast.
  JewelEffectSprite(Cast* cast, Image* image, int x, int y, int priority, JewelEffectOwner* owner);
  ~JewelEffectSprite() override;

  // A move, time or cycle cue goes to this listener too (sparkles, glow).
  void SetOwnerCueListener(CueListener* listener);
  // The owner is gone: nothing of it is called again.
  void DropOwner();
  JewelEffectOwner* GetOwner() const { return _owner; }

  // Hides the sprite and deletes it through its cast, or through `fallback`
  // when it is in none (a member already waiting for its removal is left to
  // that), at once when neither has it.
  static void Dispose(CastMember* sprite, Cast* fallback);

 private:
  JewelEffectOwner* _owner;
  CueListener* _ownerCue = nullptr;
  RemoveListener* _ownerRemove = nullptr;
};
