// JewelScriptRoundBoardHost: the game script as the round's board view and
// sprites see it.  Each call goes to the script's operation of the same
// meaning; what the script does not keep yet gets the neutral answer the
// board already copes with (no marker, no timer, nothing pending).  The
// script owns it and outlives every board view made on it.
//
// Main thread only.
#pragma once

#include "match3/JewelBoardHost.h"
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
  bool IsResolving() override { return _resolving; }
  void SetResolving(bool on) override { _resolving = on; }
  void SetLastMoveTime(unsigned) override {}
  void SetIdleHintDelay(int) override {}
  void SetSpacesLeftBeforeMove(int) override {}
  void SetMatchCount(int) override {}
  bool IsPointsPopupOn() override;
  bool IsExtendedMode() override { return false; }
  bool IsFreeGoldUsed() override { return _freeGoldUsed; }
  void SetFreeGoldUsed(bool on) override { _freeGoldUsed = on; }
  void AddPendingFreeGoldCharge() override;
  std::wstring GetRivalName() override { return L""; }
  bool ShowPopupHint(int hint, int x, int y, int) override;
  void SetFreeGoldMode(int mode) override;
  void UseFreeGoldCharge() override;
  void EmitSparkles(int count, int x, int y) override;
  // A cell that changed its picture (false) lets the next shimmer run.
  void QueueGoldShimmer(bool on) override;
  void ComposeBoardBackground() override;
  void TickTimerWarning() override;
  void ReleaseHintedItems() override {}
  bool IsBoardInPlay() override;
  bool IsBoardShown() override { return true; }
  bool AreHintsOn() override;
  bool WasHintShown(int hint) override;
  bool IsTournamentMode() override;
  int GetGameMode() override;
  bool HasVersusRival() override { return false; }
  void RivalSpaceTurned(int, int, int, int, bool) override {}
  void RivalFreeGold() override {}
  void AnimateRivalReactions() override { _script->AnimateRivalReactions(); }
  bool ShowScore(int) override { return false; }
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
  int GetFreeGoldCharges() override;
  void SetFreeGoldCharges(int n) override;
  void ChangeStateAfter(int state, int delayMs) override;
  int FinishBonusCounter() override;

 private:
  JewelScript* _script;
  bool _resolving = false;
  bool _freeGoldUsed = false;
  int _silverNumber = 0;
  int _cellsAdded = 0;
};
