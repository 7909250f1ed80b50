// JewelBoardHost: what the board's sprites (cells, items, marker, pop-ups)
// and the board view read and ask of the game script.  JewelScript
// implements it; tests use a recording double.  The sprites hold it, never
// own it.  Sounds, host events, the pointer and the detail setting go
// through here too, so a board can be driven without an application.
//
// Main thread only.
#pragma once

#include <string>

class Cast;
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
  };
  // The software cursor's kinds.
  static constexpr int kCursorNormal = 1, kCursorWand = 2, kCursorRivalTurn = 3;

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
};
