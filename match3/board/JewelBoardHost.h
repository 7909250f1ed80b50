// JewelBoardHost: what the board's sprites (cells, items, marker, pop-ups)
// and the board view read and ask of the game script.  JewelScript
// implements it; tests use a recording double.  The sprites hold it, never
// own it.  Sounds, host events, the pointer and the detail setting go
// through here too, so a board can be driven without an application.  The
// host events' numbers are the boundary's (host/FrameworkGameAbi.h).
//
// Main thread only.
#pragma once

#include <string>

#include "host/FrameworkGameAbi.h"

class Cast;
class Framework;
class CastMember;
class ConfigFile;
class CueListener;
class JewelItem;
class JewelMarker;
class JewelSpace;

class JewelBoardHost {
 public:
  // The animation descriptions the script loads once (null when not loaded).
  enum class Anim {
    kBuriedReveal,
    kBuriedRandom,
    kDust,
    kIce,
    kSpace,    // "cfg/animations/spaceanimations.cfg"
    kCurse,    // "cfg/animations/curseanimations.cfg"
    kSpecial,  // "cfg/animations/special.cfg"
    kSilver,   // "cfg/animations/silver.cfg"
    kGoalLock, // "cfg/animations/goallock.cfg"
    kMonkeyTrap,
    kBigTextFadeIn,   // "cfg/animations/bigtextquickfadein.cfg"
    kBigTextFadeOut,  // "cfg/animations/bigtextquickfadeout.cfg"
    kBigTextBounce,   // "cfg/animations/bigtextbounce.cfg"
    kAvatars,         // "cfg/animations/avatars.cfg"
    kCount
  };
  // The software cursor's kinds.
  static constexpr int kCursorNormal = 1, kCursorWand = 2, kCursorRivalTurn = 3;
  // The second value of the coins host event (kHostEventCoins, whose first
  // value points to the points just collected).
  static constexpr int kCoinsSecondValue = 2;
  // The script's state after every settling step: it decides whether a new
  // wave of matches follows.
  static constexpr int kStateWaveCheck = 138;
  // The round's game modes that the board view tells apart.
  static constexpr int kGameModeVersus = 4;
  static constexpr int kGameModeOpponent = 5;
  // The script's state once every bonus counter has finished.
  static constexpr int kStateBonusCounted = 149;
  static constexpr int kBonusCountedDelayMs = 2000;
  // The big text of a timed round's end ("img_bigtext_timesup").
  static constexpr int kBigTextTimesUp = 5;

  virtual ~JewelBoardHost() = default;

  // ---- the application -------------------------------------------------------
  virtual Cast* GetCast() = 0;
  virtual bool IsHighDetail() = 0;
  virtual void PlaySound(const std::wstring& name) = 0;
  // One of a numbered group (name1, name2, ...).
  virtual void PlaySoundOneOf(const std::wstring& group) = 0;
  // Framework::SendKXN2HostEvent; the values are valid during the call.
  virtual void SendHostEvent(int event, void* a, void* b) = 0;
  virtual void ForceMousePosition(int x, int y) = 0;
  // True when the last input came from a game pad.
  virtual bool LastInputFromPad() = 0;
  virtual int GetCursorKind() = 0;

  // ---- the script's clocks and animations --------------------------------------
  // The script's clock in milliseconds (the round clock, updated each frame).
  virtual unsigned GetClock() = 0;
  // The game time of the last move is set from this.
  virtual unsigned GetGameTime() = 0;
  virtual bool IsRoundClockRunning() = 0;
  // The round timer display (never made by this game flow: null).
  virtual CastMember* GetRoundTimerDisplay() = 0;
  virtual ConfigFile* GetAnimation(Anim which) = 0;
  // Receives the cues of the coin and add-time sprites.
  virtual CueListener* GetScriptCueListener() = 0;

  // ---- the marker --------------------------------------------------------------
  virtual JewelMarker* GetMarker() = 0;
  virtual JewelSpace* GetMarkerSpace() = 0;
  // Moves the marker onto the space (parks it when the space has no item).
  virtual void SetMarkerSpace(JewelSpace* space) = 0;

  // ---- flags and counts ----------------------------------------------------------
  virtual bool IsDimmed() = 0;
  virtual bool IsGamePadEnabled() = 0;
  virtual bool IsResolving() = 0;
  virtual void SetResolving(bool on) = 0;
  virtual void SetLastMoveTime(unsigned ms) = 0;
  virtual void SetIdleHintDelay(int ms) = 0;
  virtual void SetSpacesLeftBeforeMove(int n) = 0;
  virtual void SetMatchCount(int n) = 0;
  virtual bool IsPointsPopupOn() = 0;
  virtual bool IsExtendedMode() = 0;
  virtual bool IsFreeGoldUsed() = 0;
  virtual void SetFreeGoldUsed(bool on) = 0;
  virtual void AddPendingFreeGoldCharge() = 0;
  virtual std::wstring GetRivalName() = 0;

  // ---- script steps --------------------------------------------------------------
  virtual bool ShowPopupHint(int hint, int x, int y, int timeoutMs) = 0;
  virtual void SetFreeGoldMode(int mode) = 0;
  virtual void UseFreeGoldCharge() = 0;
  // The free-gold sparkle burst: `count` sparkles around the point.
  virtual void EmitSparkles(int count, int x, int y) = 0;
  virtual void QueueGoldShimmer(bool on) = 0;
  virtual void ComposeBoardBackground() = 0;
  virtual void TickTimerWarning() = 0;
  // The two hinted items restart their frame countdown and are forgotten.
  virtual void ReleaseHintedItems() = 0;

  // ---- what the board view reads and asks (JewelGame) ----------------------------
  virtual bool IsBoardInPlay() = 0;
  virtual bool IsBoardShown() = 0;
  virtual bool AreHintsOn() = 0;
  virtual bool WasHintShown(int hint) = 0;
  virtual bool IsTournamentMode() = 0;
  virtual int GetGameMode() = 0;
  // The versus rival of GameMode 4 (false when none was made).
  virtual bool HasVersusRival() = 0;
  virtual void RivalSpaceTurned(int column, int row, int item, int points, bool hold) = 0;
  virtual void RivalFreeGold() = 0;
  virtual void AnimateRivalReactions() = 0;
  // Shows the score on the score display; false when the script has none.
  virtual bool ShowScore(int score) = 0;
  virtual void UpdateTournamentScore() = 0;
  virtual int GetSilverNumber() = 0;
  virtual void SetSilverNumber(int n) = 0;
  // Shows the silver number on its display; false when the script has none.
  virtual bool ShowSilverNumber(int n) = 0;
  virtual int GetCellsAdded() = 0;
  virtual void SetCellsAdded(int n) = 0;
  virtual void AddTurnedCell(int column, int row) = 0;
  virtual void GrantRoundFreeGold() = 0;
  virtual void SetRestartAllowed(bool on) = 0;
  virtual void FadeOutMusic(int ms) = 0;
  // The current music number (0: none plays).
  virtual void SetCurrentMusic(int number) = 0;
  virtual int GetAwardsWaiting() = 0;
  // The award sequence; answers the number of animations started.
  virtual int RunAwardSequence(int kind) = 0;
  virtual void CheckOpponentMoveMatches() = 0;
  // Marks every item of the kind matched; answers how many.
  virtual int MatchAllItemsOfKind(int kind) = 0;
  // Script::ChangeState of the game script.
  virtual void ChangeState(int state) = 0;
  // The round's menu button.
  virtual bool IsMenuButtonEnabled() = 0;
  virtual void SetMenuButtonEnabled(bool on) = 0;
  virtual void SetMenuBlocked(bool on) = 0;
  // The open dialog is the in-game menu and it is fully opaque.
  virtual bool IsInGameMenuUp() = 0;
  virtual void ShowRoomMenuDialog() = 0;
  virtual void DisposeDialogs() = 0;
  virtual void ResumeFromDim(bool flag) = 0;
  virtual void ShowBoardFaded() = 0;
  virtual void UpdateFreeGoldButton(bool withEffect) = 0;
  virtual void ShowBigText(int number) = 0;

  // ---- what the opponents read and ask (they plug in later than the board) --------
  // Each has a neutral answer so a script without opponents need not care.
  virtual Framework* GetApplication() { return nullptr; }
  // The opponent settings, "cfg/jewelmover.cfg" (null when not opened).
  virtual ConfigFile* GetOpponentSettings() { return nullptr; }
  virtual int GetFreeGoldCharges() { return 0; }
  virtual void SetFreeGoldCharges(int) {}
  // What is left of the round timer in milliseconds (0 without one).
  virtual int GetRoundTimeLeft() { return 0; }
  // The two gold-count displays of versus mode.
  virtual void ShowGoldCount(bool rival, int count) {}
  // The versus effect pop-up at the point (its time and active flag set).
  virtual void SetVersusEffect(int x, int y) {}
  // The bump-sound flag a score box sets after its bump sound.
  virtual bool GetBumpSoundFlag() { return false; }
  virtual void SetBumpSoundFlag(bool) {}
  // One bonus counter finished counting; answers how many still count.
  virtual int FinishBonusCounter() { return 0; }
  // The opponent panel's mini bonus counter has popped in.
  virtual void OnMiniBonusCounterReady(int) {}
  // Script::ChangeState with a delay.
  virtual void ChangeStateAfter(int state, int delayMs) {}
  // The key cursor's press on the cell at the screen point: true when the
  // game takes it as the host's free gold (the hosted game's wand), which
  // the host's own press on a cell asks for; false leaves it to the cell.
  virtual bool TakeKeyPressAsHostFreeGold(int x, int y) { return false; }
};
