// JewelGame: the view and controller of one jewel board.  It keeps the grid
// of cell sprites (JewelSpace) and the grid of item sprites (JewelItem) that
// mirror the rules model, the turn flags that decide who may move, the
// selection marker's modes and the game pad's timing, and it counts the
// item animations of one settling pass.
//
//   JewelGame.cpp          grid access, turns, the marker modes, pad timing
//   JewelGameBoard.cpp     construction, the cell grid, placing, dropping and
//                          refilling item sprites, cell visibility, destruction
//   JewelGameInput.cpp     the pad cursor and buttons, the mouse, fades,
//                          hiding and the timed stop
//   JewelGameListener.cpp  the model's callbacks and the coin total
//   JewelGameSettle.cpp    match animations, settling, awards, item sounds
//
// Depends on the rules model (JewelGameLogic), the level description and
// the game script through JewelBoardHost.  Main thread only.
#pragma once

#include <memory>
#include <string>

#include "framework/core/Debug.h"
#include "framework/core/FrPoint.h"
#include "framework/scene/InputCatcher.h"
#include "match3/rules/JewelGameLogic.h"
#include "match3/rules/JewelLogicListener.h"

class JewelBoardHost;
class JewelConfigFile;
class JewelItem;
class JewelKeyCursor;
class JewelMarker;
class JewelOpponentSource;
class JewelSpace;

class JewelGame : public Debug, public JewelLogicListener, public InputCatcher {
 public:
  static constexpr int kColumns = JewelGameLogic::kColumns;
  static constexpr int kRows = JewelGameLogic::kRows;
  static constexpr int kCellSize = 40;
  // Pad steps closer together than this are dropped.
  static constexpr unsigned kPadRepeatMs = 10;
  // The board fades without the big-text descriptions, and their defaults.
  static constexpr int kFadeOutMs = 250;
  static constexpr double kFadeOutDefault = 500.0, kFadeInDefault = 250.0;
  // Pad buttons of the Framework's remapping (directions are the model's).
  static constexpr int kPadStart = 127, kPadBack = 129, kPadB = 141, kPadYUp = 144, kPadYDown = 145;
  // The pad cursor searches the 800 by 600 screen from this distance.
  static constexpr int kNoDistance = 9999;
  // Sprites of new items start above the screen from this height.
  static constexpr int kRefillStartY = -13;
  // Priorities: a delicate item falling into a catcher; the ice overlays sit
  // one step behind and in front of the item.
  static constexpr int kCaughtPriority = 20;
  static constexpr int kIceOffsetX = -12, kIceOffsetY = -10;
  // Hint 5 (the idle hint) and where it shows.
  static constexpr int kMovesForHint5 = 20, kHint5X = 376, kHint5Y = 363;
  // The last gold of a round fades the music out over this.
  static constexpr int kLastGoldFadeMs = 1600;
  // Marker modes.
  static constexpr int kMarkerParked = 0, kMarkerPad = 1, kMarkerMouse = 2, kMarkerPadSelect = 3;

  // The marker is accepted and not kept: the view reaches it through the
  // script.  Both grids start empty; stopped starts true.
  JewelGame(JewelBoardHost* script, JewelGameLogic* logic, JewelConfigFile* config, JewelMarker* marker,
            FrPoint origin);
  // Deletes the item sprites still in the grid and every cell sprite: those
  // in a cast through it, the others outright.
  ~JewelGame() override;
  JewelGame(const JewelGame&) = delete;
  JewelGame& operator=(const JewelGame&) = delete;

  JewelGameLogic* GetLogic() const { return _logic; }
  JewelBoardHost* GetScript() const { return _script; }
  JewelConfigFile* GetConfig() const { return _config; }
  FrPoint GetOrigin() const { return _origin; }
  // The opponent this board plays against (recorded moves, rating, the
  // computer mark); the tournament game gives one, a plain board none.
  virtual JewelOpponentSource* GetOpponentSource() { return nullptr; }

  // ---- the board's sprites (JewelGameBoard.cpp) ----------------------------------------
  void BuildSpaceGrid();
  JewelItem* CreateItemSprite(int kind);
  void PlaceItem(int column, int row, int kind, bool inPlace);
  void DropItemSprites();
  void RefillItemSprites();
  void UpdateSpaceVisibility();

  // ---- grids -------------------------------------------------------------------
  // Null outside the board.
  JewelSpace* GetSpace(int column, int row) const;
  void SetSpace(int column, int row, JewelSpace* space);
  JewelItem* GetItemSprite(int column, int row) const;
  void SetItemSprite(int column, int row, JewelItem* item);

  // The first present cell sprite containing the screen point (rows, then
  // columns); false with -1, -1 when none does.
  bool FindSpaceAt(int x, int y, int& column, int& row) const;
  // Items in flight towards a swap, summed over the present cells.
  int CountBusySpaces() const;
  bool FindCellInDirection(int& column, int& row, int direction) const;

  // ---- turns -------------------------------------------------------------------
  void SetMovesAllowed(bool allow);
  bool IsPlayerMoveAllowed() const { return _playerMayMove; }
  bool IsOpponentMoveAllowed() const { return _opponentMayMove; }
  void SwitchTurn();
  bool IsMovePending() const { return _movePending; }
  void SetMovePending(bool on) { _movePending = on; }
  // The versus mode's turn flip (GameMode 4); other modes clear the flag.
  void SetVersusMode(bool on) { _versus = on; }
  bool IsOpponentsTurn() const { return _opponentsTurn; }

  // ---- the marker and the pad ----------------------------------------------------
  void SetMarkerMode(int mode);
  bool GetPadCursor() const { return _padCursor; }
  void SetPadCursor(bool on) { _padCursor = on; }
  void SetIgnoreNextMouseMove(bool on) { _ignoreNextMouseMove = on; }
  bool GetIgnoreNextMouseMove() const { return _ignoreNextMouseMove; }
  bool IsPadRepeatReady() const;
  void StampPadTime();
  void PadCursorStep(int x, int y, int direction);

  // ---- input (InputCatcher, JewelGameInput.cpp) ------------------------------------------
  void MouseDown(int x, int y, int button, bool accepted) override;
  void MouseMove(int x, int y, bool accepted) override;
  void JoystickButtonDown(int x, int y, int button, bool accepted) override;
  void JoystickButtonUp(int x, int y, int button, bool accepted) override;
  void JoystickMove(int, int, int, int, bool) override {}
  // The board's keys (JewelKeyCursor): the arrows, Return, keypad Enter,
  // Space and Escape; true when the board used the key.
  bool KeyDown(SDLKey key, SDLMod mod, unsigned short unicode, bool handled) override;
  // Once a frame: the key cursor's ring goes while the board is out of play.
  void RefreshKeyCursor();
  JewelKeyCursor* GetKeyCursor() const { return _keyCursor.get(); }

  // ---- visibility ------------------------------------------------------------------
  void FadeOutBoard(bool immediately);
  void FadeInBoard(bool immediately);
  void HideBoard();
  void ShowBoard();
  bool IsFadedOut() const { return _fadedOut; }
  bool IsHidden() const { return _hidden; }
  void SetNoFadeIn(bool on) { _noFadeIn = on; }
  bool GetNoFadeIn() const { return _noFadeIn; }
  // The top edge of the board's frame on screen: items coming in from above
  // the board (its deal and its refills) show only below it.  None by
  // default, which draws the items whole wherever they are.
  static constexpr int kNoCeiling = -32768;
  void SetFallCeiling(int y) { _fallCeiling = y; }
  int GetFallCeiling() const { return _fallCeiling; }
  // The fade times the big-text descriptions give (or the defaults).
  int FadeOutTime() const;
  int FadeInTime() const;

  // ---- stopping ------------------------------------------------------------------
  // The two-step stop of a timed round: the first call ends the moves, the
  // second stops settling and shows "time's up"; a third starts over.
  void StopPlay(int argument);
  int GetStopArgument() const { return _stopArgument; }
  bool IsStopping() const { return _stopping; }
  bool IsStopped() const { return _stopped; }
  void SetStopped(bool on) { _stopped = on; }
  void SetStopping(bool on) { _stopping = on; }
  bool IsFadedOutOrHidden() const { return _fadedOut || _hidden; }

  // ---- the model's callbacks (JewelGameListener.cpp) -----------------------------------
  void OnBoardRebuilt(const int (*items)[11]) override;
  void OnResetSpaceTotals(int matchedCells, int chainValue, int waveCount) override;
  void OnAddCounterClamped(int) override {}
  void OnAddCounter(int) override {}
  void OnScoreChanged(int score, int roundScore) override;
  void OnSilverNumberBumped(int number) override;
  void OnAddSecondCounterClamped(int count) override;
  void OnBuriedLayerCleared(int column, int row, int item, int points, int value) override;
  void OnIceCracked(int column, int row, int item, int points, bool iceBreak) override;
  void OnSpaceTurnedSilver(int column, int row, int item, int points) override;
  void OnSpaceTurned(int column, int row, int item, int points, bool hold) override;
  void OnSpaceValueChanged(int column, int row, int item, int points, int value) override;
  void OnSpaceRefreshed(int column, int row) override;
  void OnSpaceMarked(int column, int row) override;
  // The view opens marked goal locks with their animation (settling step 2).
  bool AnimatesGoalLocks() const override { return true; }
  void OnItemFlagged(int column, int row) override;
  void OnAddSpacePoints(int column, int row, int points) override;
  void OnMatchedIndirectly(int kind) override;
  void OnSpecialResolved() override;
  void OnUnswappableFalls() override;
  void OnFreeGoldAwarded() override {}
  void OnAddDynamicSpent() override;
  void OnAddDynamicMatched() override;
  void OnRemoveDynamicMatched() override;
  void OnDelicateBreaks(int caught) override;
  void OnDelicateCaught() override;
  void OnAddTimeMatched() override;
  void OnExclusiveMatched() override;
  void OnUnmatchableMatched() override;
  // Sums the cells' points (showing their pop-ups), clears them and sends
  // host event 663 with a pointer to the total, also for 0.
  void ReportCoinTotal();

  // ---- settling (JewelGameSettle.cpp) ------------------------------------------------
  // Starts the matched cells' animations; answers the number started.
  virtual int AnimateMatchedCells();
  // An animation ended (item may be null: a cell's unlock).
  virtual void OnItemSettled(JewelItem* item);
  virtual void SettleBoard();
  int AnimateMarkedSpaces();
  int StartAwardSequence(int kind);
  // The sound of a match on the board ("AU_MATCH").
  void PlayItemSound();
  bool GetLastGoldSoundPlayed() const { return _lastGoldSoundPlayed; }
  int GetRemovalsStarted() const { return _removalsStarted; }
  int GetRemovalsFinished() const { return _removalsFinished; }
  void AddRemovalsStarted(int n) { _removalsStarted += n; }
  int GetSettleCount() const { return _settleCount; }

 protected:
  // Every sound of the view goes through here (the script's PlaySound).
  void PlaySound(const wchar_t* name);
  void AddPoints(int column, int row, int points);
  // Sets the sprite's image up as PlaceItem and the refill do.
  void PrepareItemSprite(JewelItem* item, int kind);
  void MoveSpriteDown(int fromColumn, int fromRow, int toColumn, int toRow);
  // The first sprite above (column, row), or -1: the drop's stops apply
  // outside filling.
  int FindSpriteAbove(int column, int row) const;
  void ShowOrHideNew(JewelItem* item);
  bool InBoard(int column, int row) const { return column >= 0 && column < kColumns && row >= 0 && row < kRows; }

  JewelGameLogic* _logic;
  JewelBoardHost* _script;
  JewelConfigFile* _config;
  int _columns = kColumns;
  int _rows = kRows;
  JewelItem* _items[kColumns][kRows]{};
  JewelSpace* _spaces[kColumns][kRows]{};
  FrPoint _origin;
  int _removalsStarted = 0;
  int _removalsFinished = 0;
  bool _playerMayMove = false;
  bool _opponentMayMove = false;
  bool _movePending = false;
  bool _opponentsTurn = false;
  bool _stopping = false;
  int _stopArgument = 0;
  bool _stopped = true;
  int _fallCeiling = kNoCeiling;
  bool _fadedOut = false;
  bool _hidden = false;
  bool _padCursor = false;
  bool _ignoreNextMouseMove = false;
  bool _lastGoldSoundPlayed = false;
  bool _noFadeIn = false;
  unsigned _lastPadTime = 0;
  bool _markedPending = false;
  bool _goalLocksGone = false;
  bool _thickIceGone = false;
  bool _versus = false;
  int _settleCount = 0;  // settling steps taken (SettleBoard)
  std::unique_ptr<JewelKeyCursor> _keyCursor;  // made at the first key
};
