// JewelGame: the view and controller of one jewel board.  It keeps the grid
// of cell sprites (JewelSpace) and the grid of item sprites (JewelItem) that
// mirror the rules model, the turn flags that decide who may move, the
// selection marker's modes and the game pad's timing, and it counts the
// item animations of one settling pass.
//
// This file holds what the sprites call; the grids' construction, placing,
// dropping and refilling, fades, the timed stop and the model's callbacks
// complete the class with the board view.
//
// Depends on the rules model (JewelGameLogic), the level description and
// the game script through JewelBoardHost.  Main thread only.
#pragma once

#include "framework/core/Debug.h"
#include "framework/core/FrPoint.h"
#include "framework/scene/InputCatcher.h"
#include "match3/JewelGameLogic.h"
#include "match3/JewelLogicListener.h"

class JewelBoardHost;
class JewelConfigFile;
class JewelItem;
class JewelMarker;
class JewelSpace;

class JewelGame : public Debug, public JewelLogicListener, public InputCatcher {
 public:
  static constexpr int kColumns = JewelGameLogic::kColumns;
  static constexpr int kRows = JewelGameLogic::kRows;
  static constexpr int kCellSize = 40;
  // Pad steps closer together than this are dropped.
  static constexpr unsigned kPadRepeatMs = 10;
  // Marker modes.
  static constexpr int kMarkerParked = 0, kMarkerPad = 1, kMarkerMouse = 2, kMarkerPadSelect = 3;

  // The marker is accepted and not kept: the view reaches it through the
  // script.  Both grids start empty; stopped starts true.
  JewelGame(JewelBoardHost* script, JewelGameLogic* logic, JewelConfigFile* config, JewelMarker* marker,
            FrPoint origin);
  ~JewelGame() override;
  JewelGame(const JewelGame&) = delete;
  JewelGame& operator=(const JewelGame&) = delete;

  JewelGameLogic* GetLogic() const { return _logic; }
  JewelBoardHost* GetScript() const { return _script; }
  JewelConfigFile* GetConfig() const { return _config; }
  FrPoint GetOrigin() const { return _origin; }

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

  // ---- stopping ------------------------------------------------------------------
  bool IsStopping() const { return _stopping; }
  bool IsStopped() const { return _stopped; }
  void SetStopped(bool on) { _stopped = on; }
  void SetStopping(bool on) { _stopping = on; }
  bool IsFadedOutOrHidden() const { return _fadedOut || _hidden; }

  // ---- settling (counting only here) ------------------------------------------------
  // Starts the matched cells' animations; answers the number started.
  virtual int AnimateMatchedCells();
  // An animation ended (item may be null: a cell's unlock).
  virtual void OnItemSettled(JewelItem* item);
  virtual void SettleBoard();
  int GetRemovalsStarted() const { return _removalsStarted; }
  int GetRemovalsFinished() const { return _removalsFinished; }
  void AddRemovalsStarted(int n) { _removalsStarted += n; }
  int GetSettleCount() const { return _settleCount; }

 protected:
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
};
