// JewelLogicHost: the little of the game script that the board model reads
// and writes.  JewelScript implements it; the model holds it, never owns
// it, and works without one (nothing unlocked, no jewel awarded, no
// tournament, no timer).
#pragma once

class JewelLogicHost {
 public:
  virtual ~JewelLogicHost() = default;

  // Every region and quest counts as open: no item kind is substituted.
  virtual bool IsAllUnlocked() = 0;
  // The player holds the collection jewel of that item kind.
  virtual bool GetJewelAwarded(int kind) = 0;
  // Called as a round's items are chosen; the result is not used.
  virtual bool PlayAwardAnimation() = 0;
  virtual bool IsTournamentMode() = 0;
  // Adds scored points to the tournament total.
  virtual void AddTournamentTotal(int points) = 0;
  // Marks the tournament game as played (the round's fifth swap).
  virtual void MarkTournamentPlayed() = 0;
  // Pauses the round timer (Timer::Pause of the script's round timer).
  virtual void PauseRoundTimer() = 0;
};
