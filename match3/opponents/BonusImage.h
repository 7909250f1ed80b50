// BonusImage: the bonus counter shown at the end of a won round.  A plate
// pops in, four digit sprites count the bonus up, then the counter shrinks
// away and hands its count on: the main counter to the game script, the
// mini counter (the opponent panel's) to the panel's score.
//
// BonusImageHost is what a counter asks of whoever made it.  The plate and
// its digits belong to their cast; the counter only refers to the digits.
// One process-wide flag, shared by all counters, lets "AU_ADDBONUS" play
// once per transfer however many counters run.  Main thread only.
#pragma once

#include <array>
#include <string>

#include "framework/scene/CastMemberImage.h"

class BonusImage;
class JewelConfigFile;
class OpponentDisplay;

class BonusImageHost {
 public:
  virtual ~BonusImageHost() = default;
  virtual void PlayBonusSound(const std::wstring& name) = 0;
  virtual bool IsBonusTournament() = 0;
  // The level the board logic is on (1 to 11).
  virtual int GetBonusLevel() = 0;
  // The pop-in has ended (state 4: the counter is ready).
  virtual void OnBonusCounterReady(int state) = 0;
  // The main counter has finished with its count.
  virtual void OnBonusPointsCounted(int points) = 0;
  // A counter (main or mini) has settled.
  virtual void SetBonusCounterDone(bool mini) = 0;
  // The panel whose score a mini counter adds to (null: none).
  virtual OpponentDisplay* GetBonusPanel() = 0;
  // The host's reference to its main (or mini) counter, and forgetting it.
  virtual BonusImage* GetBonusCounter(bool mini) = 0;
  virtual void ForgetBonusCounter(bool mini) = 0;
};

class BonusImage : public CastMemberImage {
 public:
  static constexpr int kClassType = 107;
  static constexpr int kDigits = 4;  // thousands, hundreds, tens, units
  static constexpr int kReadyState = 10;
  static constexpr int kMainTransferState = 20;
  static constexpr int kMiniTransferState = 40;
  static constexpr int kMainDoneState = 28;
  static constexpr int kMiniDoneState = 47;
  static constexpr int kGoneState = 99;
  static constexpr int kReadyArgument = 4;

  BonusImage(bool mini, BonusImageHost* host, Cast* cast, JewelConfigFile* levels, std::wstring plateKey,
             std::wstring digitKey, int x, int y);

  int GetClassMemberType() override { return kClassType; }
  void DoState(int state) override;
  void SetAlpha(int alpha) override;
  void FadeIn(int target, unsigned ms, CueListener* listener) override;
  void FadeOut(int target, unsigned ms, CueListener* listener) override;
  void RemovedFromCast() override;
  using CastMemberImage::Cue;
  void Cue(CastMember* member, int cue, int value) override;

  // Adds points (up to the maximum) and shows the digits.
  void AddToCount(int points);
  int GetCount() const { return _count; }
  int GetMaximum() const { return _maximum; }
  // The closing animation that hands the count on.
  void StartTransfer();
  // A host that goes before the counter lets it go.
  void SetHost(BonusImageHost* host) { _host = host; }
  bool IsMini() const { return _mini; }
  CastMemberImage* GetDigit(int index) const { return index >= 0 && index < kDigits ? _digits[index] : nullptr; }
  int GetStepDelay() const { return _stepDelay; }
  int GetLevelOffset() const { return _levelOffset; }
  static bool AddBonusPlayed() { return _addBonusPlayed; }

 private:
  void PlaySound(const wchar_t* name);
  void TransferStep(int k, int dx, int dy, float scale);
  void RemoveDigits();
  void Dispose();

  bool _mini;
  BonusImageHost* _host;
  JewelConfigFile* _levels;
  std::array<CastMemberImage*, kDigits> _digits{};
  int _count = 0;
  int _maximum = 0;
  int _levelOffset = 0;
  int _stepDelay = 45;
  int _drift = 0;
  static bool _addBonusPlayed;
};
