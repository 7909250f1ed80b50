// JewelItem: the sprite of one item on the board, standing on a cell sprite.
// It shows the item's image, plays the hover animation under the pointer,
// carries the item's overlays (ice, the buried-item animation, sparkles and
// glow) and plays the animation a removal code asks for.  Every started
// removal animation reports its end to the board view exactly once
// (JewelGame::OnItemSettled), at the latest when the item goes.
//
//   JewelItem.cpp        construction, placing, overlays, effects, hover
//   JewelItemStates.cpp  removal codes, the animation states, cues
//
// Depends on the board view (JewelGame), the cell sprites, the level
// description and the game script through JewelBoardHost.  Main thread only.
#pragma once

#include "framework/scene/CastMemberImage.h"
#include "framework/scene/Listeners.h"
#include "match3/board/JewelEffectSprite.h"

class JewelBoardHost;
class JewelGame;
class JewelSpace;

class JewelItem : public CastMemberImage, public RemoveListener, public JewelEffectOwner {
 public:
  static constexpr int kClassType = 100;
  static constexpr int kSparkleSlots = 3;
  static constexpr int kSparkleId = 4571, kCoinId = 4569, kAddTimeId = 4570;
  static constexpr int kHoverRestMs = 75;
  static constexpr int kScreenBottom = 610;  // below the 600-pixel screen
  // Ice values.
  static constexpr int kThinIce = -10, kThickIce = -11;

  JewelItem(Cast* cast, JewelBoardHost* script, JewelGame* game, Image* image, Image* matchImage, int kind,
            int lastHoverFrame);
  ~JewelItem() override;

  // ---- engine overrides -------------------------------------------------------
  int GetClassMemberType() override { return kClassType; }
  void SetCast(Cast* cast) override;
  // Items take no mouse moves: the hover is shown and the move passes on.
  bool MouseMove(int x, int y, bool inside) override;
  void OnMouseOver(int x, int y, bool over) override;
  void Show() override;
  using CastMemberImage::Show;
  void Hide() override;
  void Move(int x, int y, bool notify) override;
  void SetPriority(int priority, bool allowNegative = false) override;
  void MoveTo(int x, int y, unsigned ms, int transform, float overshoot) override;
  void MoveTo(int x, int y, unsigned ms, double* curve, float overshoot, int curveLength) override;
  void MoveTo(int x, int y, unsigned ms, bool bySpeed, float speed) override;
  void DoState(int state) override;
  void OnCycle(double progress) override;
  void Cue(CastMember* sender, int cue, int value) override;
  using CastMemberImage::Cue;
  void CuePoint(CastMember* sender, int cue, int value) override;
  using CastMemberImage::CuePoint;
  void Remove(CastMember* member, bool deleted) override;
  // Drawn only below the board's frame top (JewelGame::GetFallCeiling): an
  // item falling in from above the board comes out from under the frame.
  void Paint(Canvas* canvas, Fr::Rectangle* dirty) override;

  // ---- the board's operations ---------------------------------------------------
  void SetSpace(JewelSpace* space);
  JewelSpace* GetSpace() const { return _space; }
  int GetKind() const { return _kind; }
  // The item turns into another kind with new first and second images and
  // shows the first (the tournament bonus mode's conversion).
  void BecomeKind(int kind, Image* image, Image* second) {
    _kind = kind;
    _itemImage = image;
    _matchImage = second;
    SetImage(image);
  }
  void StartRemoval(int code, bool shine);
  void SetSpecialImage(Image* image) { _specialImage = image; }
  void SetBuriedImage(Image* image) { _buriedImage = image; }
  void ResetCountdown() { _loopCount = _shineLength - 1; }
  void RetargetSparkles(int x, int y);
  void PlayBuriedReveal(int variant);
  void CreateSpecialOverlay(int variant);
  void PlayDustEffect();
  bool IsPointOnSpace(int x, int y);
  void StartIdleAnimation();
  void PlaySpecialEffect(bool flag);
  void PlayOverlayAnimations();
  void AddIceShimmer();
  // Hover's pad release: a mouse selection parks a pad cursor.
  void ReleasePadSelection();

  // The ice overlays (made by the board view) and the ice value.
  void SetIce(int value, CastMemberImage* bottom, CastMemberImage* top);
  int GetIce() const { return _ice; }
  CastMemberImage* GetIceBottom() const { return _iceBottom; }
  CastMemberImage* GetIceTop() const { return _iceTop; }
  CastMemberImage* GetShimmer() const { return _shimmer; }
  CastMemberImage* GetBuriedOverlay() const { return _buriedOverlay; }
  CastMemberImage* GetGlow() const { return _glow; }
  CastMemberImage* GetSparkle(int i) const { return i >= 0 && i < kSparkleSlots ? _sparkles[i] : nullptr; }
  // The first free sparkle slot (-1 when all three are taken).
  int FreeSparkleSlot() const;
  void SetSparkle(int i, CastMemberImage* sparkle);

  // Removal markers, set by the board view before codes 20, 10, 21, 11.
  void SetIcedFirst(bool on) { _icedFirst = on; }
  void SetRevealed(bool on) { _revealed = on; }
  void SetIcedSecond(bool on) { _icedSecond = on; }
  void SetReburied(bool on) { _reburied = on; }
  void SetActed(bool on) { _acted = on; }
  bool GetActed() const { return _acted; }
  bool IsBusy() const { return _busy; }
  // True while a started removal animation has not reported its end.
  bool IsReportPending() const { return _reportsPending > 0; }
  int GetStep() const { return _step; }
  int GetMatchFrameCount() const { return _matchFrames; }
  int GetGoldFrameDelay() const { return _goldFrameDelay; }
  bool landingA = false, landingB = false;  // the script's landing flags

 protected:
  void ForgetEffect(JewelEffectSprite* effect) override;

 private:
  bool HasMarker() const { return _icedFirst || _revealed || _icedSecond; }
  bool IsFreeGold() const { return _kind == 1 || _kind == 19 || _kind == 20; }
  bool HeldByTrap() const;
  // Settled: the cell forgets the item (unless keepCell) and the board is
  // told, once per started animation.
  void Settle(bool keepCell);
  void Report();
  // Removes the item from its cast (it is deleted); reports first when the
  // animation has not.
  void RemoveSelf();
  void DisposeIce();
  void AimAt(int x, int y, unsigned ms);
  JewelEffectSprite* NewEffect(int anim, CueListener* listener, RemoveListener* removeListener);
  Image* KindImage(int table) const;
  int SettlingStep() const;
  int FrameDelay() const;

  int _kind;
  JewelSpace* _space = nullptr;
  JewelGame* _game;
  JewelBoardHost* _script;
  Image* _itemImage;
  Image* _matchImage;
  Image* _specialImage = nullptr;
  Image* _buriedImage = nullptr;
  int _lastHoverFrame;
  unsigned _hoverStart = 0;
  bool _busy = false;
  bool _icedFirst = false, _revealed = false, _icedSecond = false, _reburied = false;
  bool _acted = false;
  bool _revealDone = false;
  int _ice = 0;
  CastMemberImage* _iceBottom = nullptr;
  CastMemberImage* _iceTop = nullptr;
  CastMemberImage* _shimmer = nullptr;
  int _cracks = 0;
  CastMemberImage* _glow = nullptr;
  CastMemberImage* _sparkles[kSparkleSlots]{};
  CastMemberImage* _buriedOverlay = nullptr;
  CastMemberImage* _reveal = nullptr;
  int _step = 0;
  int _loopCount = 0;
  int _maxLoops = 1;
  int _shineLength = 0;
  int _matchFrames = 0;
  int _goldFrameDelay = 35;
  int _warmingOffset = 0;
  int _curseVariant = 0;
  int _reportsPending = 0;  // started animations not yet reported
};
