// EmbeddedJewelScript: the game script of the hosted game.  It bends the
// stand-alone flow into a loop of single boards: wait for the host (state
// 1192), play the board the host names, report the outcome, wait again.
#pragma once

#include "match3/flow/JewelScript.h"

class EmbeddedJewelScript : public JewelScript {
 public:
  // Waiting steps between two looks at the host's requests.
  static constexpr int kWaitStepMs = 500;
  // After this many waiting steps the room's background is shown again.
  static constexpr int kIdleStepsBeforeBackground = 40;

  EmbeddedJewelScript(Framework* framework, GameTime* time);

  void DoState(int state) override;

  virtual void StartPlayingLevel(int level, int round);
  virtual void RequestStartLevel(int level, int round);
  virtual void ApplyHostFreeGold(int x, int y);
  virtual void RequestLeave();
  virtual void RequestAbort();
  // A board the host takes out at its next turn shows no popup hint: the
  // host passes no more clicks to it, and a hint would hold the board,
  // waiting for the click that closes it, short of that turn for good.
  bool ShowPopupHint(int hint, int x, int y, int closeMs = 0) override;
  // While the host's wand is out, a key's press on a cell spends it there,
  // as the host's press on that cell does.
  bool TakeKeyPressAsHostFreeGold(int x, int y) override;
  // The frame; the host also hears when a pick is taken up or dropped, so
  // that its Escape drops the pick rather than pausing the game.
  void DoScript(unsigned now) override;

  bool IsStartPending() const { return _startPending; }
  bool IsAbortPending() const { return _abortPending; }
  bool IsLeavePending() const { return _leavePending; }
  int GetRequestedLevel() const { return _requestedLevel; }
  int GetRequestedRound() const { return _requestedRound; }
  int GetIdleTicks() const { return _idleTicks; }
  // From a board's start until its play ends (the turn poll carries out a
  // request, or the round ends): the time an abort or a leave is for.
  bool IsBoardInPlay() const { return _boardInPlay; }

 protected:
  // Whether the board's quest is completed (the model's round-over flag).
  bool IsQuestCompleted() const;
  void SendHostEvent(int event);
  // State 113 hosted: the round's, the lobby's and the tournament room's
  // members go and the map room's quiet picture stands behind the board.
  void ShowHostedRoom();
  // After a hosted board's board-out the host's loop goes on (state 113):
  // no jewel sequence, celebration or map room of the stand-alone game
  // starts, and the main input stays as it is.
  void ChooseAfterBoardOut() override {}
  // The round's hosted room ("r%dimgkey_hostedroom") when it names one.
  std::wstring RoomPictureKey() const override;

  bool _startPending = false;
  bool _abortPending = false;
  bool _leavePending = false;
  int _requestedLevel = -1;
  int _requestedRound = -1;
  int _idleTicks = 0;
  bool _boardInPlay = false;
  // A jewel of the board is picked (what the host last heard).
  bool _pickHeld = false;
};
