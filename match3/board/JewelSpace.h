// JewelSpace: the sprite of one cell of the board.  It shows the cell's
// space (plain, silver or gold), carries the overlays of special cells (the
// catcher, the goal lock, the monkey trap) and is where the player's input
// arrives: a click, a drag out of a pressed cell or a pad direction selects
// the cell or starts a swap with a neighbour; the space that receives the
// moving items judges the swap through the rules model, commits it or flies
// the items back.
//
//   JewelSpace.cpp       construction, images, frame animations, overlays,
//                        the trap and goal lock, effects, the sparkle walk
//   JewelSpaceInput.cpp  the click, starting a swap, the drag, the pad and
//                        judging the swap
//
// Depends on the board view (JewelGame), the rules model, the item sprites,
// the level description and the script through JewelBoardHost.
#pragma once

#include "framework/core/FrPoint.h"
#include "framework/scene/CastMemberImage.h"
#include "match3/board/JewelEffectSprite.h"

class GoalLock;
class JewelBoardHost;
class JewelCatcher;
class JewelConfigFile;
class JewelGame;
class JewelItem;
class MonkeyTrap;

class JewelSpace : public CastMemberImage, public JewelEffectOwner {
 public:
  static constexpr int kClassType = 101;
  static constexpr int kSwapMs = 220;
  static constexpr int kUnmatchableSwapMs = 500;

  JewelSpace(JewelConfigFile* config, Cast* cast, JewelBoardHost* script, JewelGame* board, int column, int row,
             Image* normalImage, Image* silverImage, Image* goldImage);
  ~JewelSpace() override;

  // ---- engine overrides ---------------------------------------------------------
  int GetClassMemberType() override { return kClassType; }
  void SetCast(Cast* cast) override;
  void OnMouseExit(int x, int y) override;
  void OnMouseDown(int x, int y, int button) override;
  bool OnJoystickButtonDown(int x, int y, int button) override;
  bool OnJoystickButtonUp(int, int, int) override { return false; }
  void AllowInput(bool) override { CastMemberImage::AllowInput(true); }
  using CastMemberImage::AllowInput;
  bool AllowTracking() override;
  using CastMemberImage::AllowTracking;
  void DoState(int state) override;
  void SetImage(Image* image) override;
  void Cue(CastMember* sender, int cue, int value) override;
  using CastMemberImage::Cue;
  void CuePoint(CastMember* sender, int cue, int point) override;
  using CastMemberImage::CuePoint;

  // ---- the board's operations ---------------------------------------------------------
  void SetItem(JewelItem* item) { _item = item; }
  JewelItem* GetItem() const { return _item; }
  int GetColumn() const { return _column; }
  int GetRow() const { return _row; }
  void ChangeStateForKind(int kind);
  void ResetToNormal();
  void TurnSilver();
  void ResetState(int mode);
  void NoteBuriedLayerCleared(int value);
  void NoteIceCracked(bool second);
  void ShowPointsPopup();
  void PlaySpaceAnimation(int state);
  void PlayCurseAnimation(bool first);
  void PlayFreeGoldEffect();
  void AddCatcherOverlay(int column, bool show);
  void AddGoalLockOverlay(int column, bool show);
  void AddMonkeyTrapOverlay(int column, bool show);
  void TrapMonkey();
  void StartOverlayAnimation(CastMember* escapee, bool flag);
  void UnlockGoalLock();
  void SendExclusiveSparkle();
  // The start cell and first direction of draw 1..8 and the cells the ring
  // walk tests, in order (for the sparkle and its tests).
  static void SparkleWalk(int column, int row, int draw, int columns, int rows, int (*visit)(int, int, void*),
                          void* context);

  JewelCatcher* GetCatcherOverlay() const { return _catcher; }
  GoalLock* GetGoalLockOverlay() const { return _goalLock; }
  MonkeyTrap* GetTrapOverlay() const { return _trap; }
  bool IsTrapArmed() const { return _trapArmed; }
  bool IsGoalLockMarked() const { return _goalLockMarked; }
  void SetGoalLockMarked(bool on) { _goalLockMarked = on; }
  bool IsGoalLockOpening() const { return _goalLockOpening; }
  int GetMovingCount() const { return _movingCount; }
  bool IsSwappingBack() const { return _swappingBack; }
  // The versus rival's swap: `from`'s item comes here and this space's
  // item goes there, both reporting to this space, which judges the swap
  // as it judges a player's.
  // The rival's swap, this space judging: the rival's move stays pending
  // through it and its waves, until the player acts.
  void StartRivalSwap(JewelSpace* from) { StartSwap(from, from, false, true); }
  void SetPresent(bool on) { _present = on; }
  bool IsPresent() const { return _present; }
  void SetMini(bool on) { _mini = on; }
  bool IsGold() const { return _gold; }
  bool IsSilver() const { return _silver; }
  bool IsPendingGold() const { return _pendingGold; }
  int GetPoints() const { return _points; }
  void SetPoints(int points) { _points = points; }
  void AddPoints(int points) { _points += points; }
  int GetChangedValue() const { return _changedValue; }
  void SetChangedValue(int v) { _changedValue = v; }
  bool GetChangeFlag(int i) const { return i >= 0 && i < 4 && _changeFlags[i]; }
  void ClearChangeFlags();
  void SetNormalImage(Image* image) { _normalImage = image; }

 protected:
  void ForgetEffect(JewelEffectSprite* effect) override;

 private:
  // Input helpers (JewelSpaceInput.cpp).
  bool CanMoveFromOrTo(JewelSpace* from, JewelSpace* to, JewelItem* item) const;
  void StartSwap(JewelSpace* marked, JewelSpace* received, bool byClick, bool byRival = false);
  void SendItem(JewelItem* item, JewelSpace* to);
  void FlyBack(JewelItem* item, JewelSpace* home, bool slow);
  void LiftUnmatchable(JewelItem* item, int x, int y);
  void JudgeSwap();
  bool IsMonkeyOnTrap(const JewelSpace* space) const;
  bool IsBoardSpace(const JewelSpace* space) const;
  int SpaceValue() const;
  JewelSpace* Neighbour(int direction) const;
  void DisposeOverlay(CastMemberImage*& overlay);
  FrPoint Offset(const wchar_t* key) const;
  void PlaySound(const wchar_t* name) const;

  JewelConfigFile* _config;
  JewelItem* _item = nullptr;
  JewelCatcher* _catcher = nullptr;
  FrPoint _catcherOffset;
  GoalLock* _goalLock = nullptr;
  FrPoint _goalLockOffset;
  bool _goalLockMarked = false;
  bool _goalLockOpening = false;
  MonkeyTrap* _trap = nullptr;
  FrPoint _trapOffset;
  bool _trapArmed = false;
  bool _escapeFlag = false;
  CastMember* _escapee = nullptr;
  JewelGame* _board;
  JewelBoardHost* _script;
  int _column;
  int _row;
  Image* _normalImage;
  Image* _silverImage;
  Image* _goldImage;
  bool _frameAnimationRunning = false;
  bool _gold = false;
  bool _silver = false;
  int _clearedValue = 0;
  bool _changeFlags[4] = {false, false, false, false};  // ice first, ice second, cleared >= 0, cleared < 0
  int _changedValue = 0;
  int _points = 0;
  int _movingCount = 0;
  bool _swappingBack = false;
  bool _present = false;
  bool _mini = false;
  bool _pendingGold = false;
  int _counter = 0;
  // The swap this space judges.
  JewelSpace* _partner = nullptr;  // the other space of the swap
  JewelItem* _lifted = nullptr;    // an unmatchable item lifted before landing
  int _liftStage = 0;
  FrPoint _liftReturn;
};
