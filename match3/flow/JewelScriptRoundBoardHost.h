// JewelScriptRoundBoardHost: the game script as the round's board view,
// sprites and opponents see it.  Each call goes to the script's operation
// of the same meaning; what the script does not keep gets the neutral
// answer the board already copes with (no timer, no versus effect pop-up,
// nothing pending).  The script owns it and outlives every board view made
// on it.
//
// Main thread only.
#pragma once

#include "match3/board/JewelBoardHost.h"
#include "match3/flow/JewelScript.h"

class JewelScriptRoundBoardHost : public JewelBoardHost {
 public:
  explicit JewelScriptRoundBoardHost(JewelScript* script) : _script(script) {}

  Cast* GetCast() override;
  bool IsHighDetail() override;
  void PlaySound(const std::wstring& name) override;
  void PlaySoundOneOf(const std::wstring& group) override;
  void SendHostEvent(int event, void* a, void* b) override;
  void ForceMousePosition(int, int) override {}
  bool LastInputFromPad() override { return false; }
  int GetCursorKind() override;
  unsigned GetClock() override;
  unsigned GetGameTime() override { return GetClock(); }
  bool IsRoundClockRunning() override { return false; }
  CastMember* GetRoundTimerDisplay() override { return nullptr; }
  ConfigFile* GetAnimation(Anim which) override;
  CueListener* GetScriptCueListener() override;
  JewelMarker* GetMarker() override;
  JewelSpace* GetMarkerSpace() override;
  void SetMarkerSpace(JewelSpace* space) override;
  bool IsDimmed() override;
  bool IsGamePadEnabled() override { return false; }
  bool TakeKeyPressAsHostFreeGold(int x, int y) override { return _script->TakeKeyPressAsHostFreeGold(x, y); }
  bool IsResolving() override { return _resolving; }
  // A swap the cells committed is a move made: the turn poll holds back
  // until the settle that follows has begun.
  void SetResolving(bool on) override {
    _resolving = on;
    if (on) _script->SetMoveMadeFlag(true);
  }
  void SetLastMoveTime(unsigned) override {}
  void SetIdleHintDelay(int) override {}
  void SetSpacesLeftBeforeMove(int) override {}
  void SetMatchCount(int) override {}
  bool IsPointsPopupOn() override;
  bool IsExtendedMode() override { return false; }
  // The script's own flag: the charge the wand spent this move.
  bool IsFreeGoldUsed() override { return _script->IsFreeGoldUsed(); }
  void SetFreeGoldUsed(bool on) override { _script->SetFreeGoldUsed(on); }
  void AddPendingFreeGoldCharge() override;
  std::wstring GetRivalName() override { return _script->GetRivalName(); }
  bool ShowPopupHint(int hint, int x, int y, int) override;
  void SetFreeGoldMode(int mode) override;
  void UseFreeGoldCharge() override;
  void EmitSparkles(int count, int x, int y) override;
  // A cell that changed its picture (false) lets the next shimmer run.
  void QueueGoldShimmer(bool on) override;
  void ComposeBoardBackground() override;
  void TickTimerWarning() override;
  void ReleaseHintedItems() override { _script->ReleaseHintedItems(); }
  bool IsBoardInPlay() override;
  bool IsBoardShown() override { return true; }
  bool AreHintsOn() override;
  bool WasHintShown(int hint) override;
  bool IsTournamentMode() override;
  int GetGameMode() override;
  bool HasVersusRival() override { return _script->GetVersusRival() != nullptr; }
  // The board's turned cells and free-gold matches of a versus round go to
  // the rival, who counts them for the side that moved.
  void RivalSpaceTurned(int column, int row, int item, int points, bool hold) override;
  void RivalFreeGold() override;
  void AnimateRivalReactions() override { _script->AnimateRivalReactions(); }
  bool ShowScore(int score) override;
  void UpdateTournamentScore() override;
  int GetSilverNumber() override { return _silverNumber; }
  void SetSilverNumber(int n) override { _silverNumber = n; }
  bool ShowSilverNumber(int) override { return false; }
  int GetCellsAdded() override { return _cellsAdded; }
  void SetCellsAdded(int n) override { _cellsAdded = n; }
  void AddTurnedCell(int column, int row) override;
  void GrantRoundFreeGold() override;
  void SetRestartAllowed(bool on) override;
  void FadeOutMusic(int ms) override;
  void SetCurrentMusic(int number) override;
  // In play only slot A's jewel flies.
  int GetAwardsWaiting() override { return _script->GetPendingJewel(JewelScript::kSlotA) > 0 ? 1 : 0; }
  int RunAwardSequence(int) override { return _script->RunAwardSequence(true); }
  // No rule says what the opponent's moves are compared with: nothing.
  void CheckOpponentMoveMatches() override {}
  int MatchAllItemsOfKind(int kind) override;
  // A settle request (state 138) also lets the next score bump play its
  // sound: the score boxes sound once per settle.
  void ChangeState(int state) override;
  bool IsMenuButtonEnabled() override { return false; }
  void SetMenuButtonEnabled(bool) override {}
  void SetMenuBlocked(bool) override {}
  bool IsInGameMenuUp() override { return false; }
  void ShowRoomMenuDialog() override;
  void DisposeDialogs() override;
  void ResumeFromDim(bool focusRegained) override;
  void ShowBoardFaded() override;
  void UpdateFreeGoldButton(bool withEffect) override;
  void ShowBigText(int number) override;
  Framework* GetApplication() override;
  // "cfg/jewelmover.cfg" once the script opened it (null before).
  ConfigFile* GetOpponentSettings() override { return _script->GetOpponentSettings(); }
  int GetFreeGoldCharges() override;
  void SetFreeGoldCharges(int n) override;
  void ChangeStateAfter(int state, int delayMs) override;
  int FinishBonusCounter() override;
  void OnMiniBonusCounterReady(int state) override;
  // The versus score boxes are the gold-count displays: the rival's box
  // or the player's shows the side's count.
  void ShowGoldCount(bool rival, int count) override;
  bool GetBumpSoundFlag() override { return _bumpSoundFlag; }
  void SetBumpSoundFlag(bool on) override { _bumpSoundFlag = on; }
  // The round has no timer (GetRoundTimeLeft stays 0), and no pop-up of
  // the game shows the versus effect (SetVersusEffect does nothing).

 private:
  JewelScript* _script;
  bool _resolving = false;
  int _silverNumber = 0;
  int _cellsAdded = 0;
  bool _bumpSoundFlag = false;
};
