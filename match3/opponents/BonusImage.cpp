/*
 * Runs the counter as a state machine in DoState, where some steps are timed by ChangeState and
 * others wait for the end of a scaling, reported to Cue. States 0 to 10 bring the plate in and
 * then rest. StartTransfer later jumps to 20 for a main counter or 40 for a mini one, and both
 * paths end by handing over the count and disposing of the counter. The digits are cast members of
 * their own, so alpha and fades have to be passed on to them.
 */
#include "match3/opponents/BonusImage.h"

#include <algorithm>

#include "framework/core/Color.h"
#include "framework/core/Framework.h"
#include "framework/core/FrPoint.h"
#include "framework/scene/Cast.h"
#include "framework/core/CueListener.h"
#include "framework/scene/EasingCurves.h"
#include "match3/levels/JewelConfigFile.h"
#include "match3/opponents/OpponentDisplay.h"

bool BonusImage::_addBonusPlayed = false;

namespace {

constexpr int kPlatePriority = 3;
constexpr int kShadowColourAlpha = 255;
constexpr int kShadowValue = 80;
constexpr int kMainShadow = 27, kMiniShadow = 7;
constexpr int kMainDigitShadow = 7, kMiniDigitShadow = 5;
constexpr int kMiniDigitX = 64, kMiniDigitStepX = 22, kMiniDigitY = 166, kMiniDigitStepY = -5;
constexpr int kTournamentDrift = 20;
constexpr int kDefaultStartCount = 100, kDefaultMaximum = 5000;
constexpr int kLevels = 11;
constexpr int kInitialStepDelay = 45;
constexpr int kStepDelayLow = 40, kStepDelayHigh = 50;
constexpr int kStartDelayLow = 1, kStartDelayHigh = 200;
constexpr int kCueDelay = 10;
constexpr float kBonusPopScale = 0.1f, kBonusPeakScale = 1.2f;
constexpr int kPopMs = 200;
constexpr int kEaseOut = 2, kEaseIn = 1;
// The wobble of states 3 to 9.
constexpr float kWobbleScale[] = {0.97f, 1.03f, 0.98f, 1.02f, 0.99f, 1.01f, 1.0f};
// Each time goes with the scale at the same index: state 3 scales to 0.97 in 20 ms, and state 9
// settles at 1.0 in 38 ms.
constexpr int kWobbleMs[] = {20, 23, 26, 29, 32, 35, 38};
constexpr float kMainStepScale[] = {0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f};
constexpr float kMiniStepScale[] = {0.9f, 0.85f, 0.8f, 0.75f, 0.7f};
constexpr int kLastStepMs = 200, kHideDigitsMs = 30, kShrinkMs = 200, kPlateGrowMs = 250;

}  // namespace

BonusImage::BonusImage(bool mini, BonusImageHost* host, Cast* cast, JewelConfigFile* levels, std::wstring plateKey,
                       std::wstring digitKey, int x, int y)
    : CastMemberImage(cast, plateKey, x, y, kPlatePriority, false), _mini(mini), _host(host), _levels(levels) {
  // 1.
  SetName(L"BonusImage");
  _stepDelay = kInitialStepDelay;
  UseSmoothing(true);
  // 2.
  const FrPoint bonusPos = levels ? levels->ValueAsPoint(L"bigtext", L"bonuspos", FrPoint(0, 0)) : FrPoint(0, 0);
  if (!mini) {
    // Without a host, or with a level outside 1 to 11, the offset stays 0. The main digits add the
    // same offset below, which keeps them in line with the plate.
    const int level = host ? host->GetBonusLevel() : 0;
    if (levels && level >= 1 && level <= kLevels) {
      _levelOffset = static_cast<int>(
          static_cast<double>(levels->Value(L"bigtext", L"bigtextoffset" + std::to_wstring(level), 0.0)));
    }
    // A main counter is moved away from the x and y passed in; a mini counter keeps them.
    Move(bonusPos.x + _levelOffset, bonusPos.y, true);
  }
  // 3.
  const bool tournament = host && host->IsBonusTournament();
  const FrPoint points = levels ? levels->ValueAsPoint(L"game", L"winbonuspoints",
                                                       FrPoint(kDefaultStartCount, kDefaultMaximum))
                                : FrPoint(kDefaultStartCount, kDefaultMaximum);
  // A tournament counter starts from nothing, another from the x part of the setting. The y part
  // caps both.
  _count = tournament ? 0 : points.x;
  _maximum = points.y;
  // 4.
  UseTransparency(true);
  const int shadow = mini ? kMiniShadow : kMainShadow;
  SetDropShadow(shadow, shadow, Color(0, 0, 0, kShadowColourAlpha), kShadowValue);
  Hide();
  // 5.
  const FrPoint digitsPos = levels ? levels->ValueAsPoint(L"bigtext", L"bonusdigitspos", FrPoint(0, 0)) : FrPoint(0, 0);
  const FrPoint step = levels ? levels->ValueAsPoint(L"bigtext", L"bonusdigitsoffsetpos", FrPoint(0, 0)) : FrPoint(0, 0);
  for (int i = 0; i < kDigits; ++i) {
    // Mini digits have fixed spacing: the units digit, i = 3, lands at 64 + 66 = 130 across and
    // 166 - 15 = 151 down.
    const int dx = mini ? kMiniDigitX + kMiniDigitStepX * i : digitsPos.x + _levelOffset + i * step.x;
    const int dy = mini ? kMiniDigitY + kMiniDigitStepY * i : digitsPos.y + i * step.y;
    auto* digit = new CastMemberImage(cast, digitKey, dx, dy, i + kPlatePriority, false);
    digit->UseSmoothing(true);
    digit->RefactorDropShadow();
    // A digit is deleted when it leaves the cast, so the pointer kept in _digits must be cleared
    // when the digit is removed, as RemoveDigits does.
    digit->DeleteOnRemovedFromCast(true);
    digit->Hide();
    digit->SetName(L"BonusDigit" + std::to_wstring(i));
    digit->UseTransparency(true);
    const int digitShadow = mini ? kMiniDigitShadow : kMainDigitShadow;
    digit->SetDropShadow(digitShadow, digitShadow, Color(0, 0, 0, kShadowColourAlpha), kShadowValue);
    _digits[i] = digit;
  }
  // 6.
  _drift = tournament ? kTournamentDrift : 0;
  DeleteOnRemovedFromCast(true);
  SetCueListener(this);
  _addBonusPlayed = false;
}

void BonusImage::PlaySound(const wchar_t* name) {
  if (_host) _host->PlayBonusSound(name);
}

void BonusImage::AddToCount(int points) {
  const int before = _count;
  // Points above the maximum are lost: with a cap of 5000, 4990 plus 50 gives 5000.
  _count = std::min(_count + points, _maximum);
  auto show = [this](int index, int digit) {
    if (CastMemberImage* sprite = _digits[index]) {
      sprite->SetFrame(digit, 0);
      sprite->Show();
    }
  };
  show(3, _count % 10);
  if (_count >= 9) show(2, (_count % 100) / 10);
  if (_count >= 99) {
    const int hundreds = (_count % 1000) / 100;
    show(1, hundreds);
    // The sound marks a change of the hundreds digit: going from 180 to 210 plays it, going from
    // 110 to 150 does not.
    if (hundreds != (before % 1000) / 100) PlaySound(L"AU_BONUS");
  }
  if (_count >= 1000) show(0, _count / 1000);
}

void BonusImage::StartTransfer() {
  // When two counters are started before either takes its first step, the first to step plays the
  // sound and sets the shared flag, and the other stays silent.
  _addBonusPlayed = false;
  ChangeState(_mini ? kMiniTransferState : kMainTransferState, Framework::RandInt(kStartDelayLow, kStartDelayHigh));
  _stepDelay = Framework::RandInt(kStepDelayLow, kStepDelayHigh);
}

// States 1, 3 to 9, 27 and 46 set no timer of their own and stop for good unless this moves them
// on by one.
void BonusImage::Cue(CastMember*, int cue, int) {
  // One of its scalings has ended.
  if (cue == Cues::kScaleEnded) ChangeState(GetState() + 1, kCueDelay);
}

void BonusImage::TransferStep(int k, int dx, int dy, float scale) {
  if (k == 0 && !_addBonusPlayed) {
    _addBonusPlayed = true;
    PlaySound(L"AU_ADDBONUS");
  }
  for (int i = 0; i < kDigits; ++i) {
    if (CastMemberImage* digit = _digits[i]) {
      // The moves add up from step to step, and later digits are pulled further left and down.
      // With no drift, the main units digit moves by 0 - 12 = -12 and 33 + 3 = 36 in the first
      // step, while the thousands digit moves by 0 and 33.
      digit->MoveRel(dx - (_mini ? 1 : 4) * i, dy + i);
      digit->SetScale(scale, scale);
    }
  }
}

// A state without a branch does nothing, so the counter rests in state 10 until StartTransfer is
// called.
void BonusImage::DoState(int state) {
  if (state == 0) {
    Hide();
    SetAlpha(255);
    SetScale(kBonusPopScale, kBonusPopScale);
    ChangeState(1, kCueDelay);
  } else if (state == 1) {
    if (!_mini) PlaySound(L"AU_BONUS");
    Show();
    ScaleTo(kBonusPeakScale, kPopMs, this, kEaseOut, 1.0f, 0.0f);
  } else if (state == 2) {
    ChangeState(3, 30);
  } else if (state >= 3 && state <= 9) {
    ScaleTo(kWobbleScale[state - 3], kWobbleMs[state - 3], this, Easing::kLinear, 1.0f, 0.0f);
  } else if (state == kReadyState) {
    if (_host) _host->OnBonusCounterReady(kReadyArgument);
  } else if (state >= kMainTransferState && state <= 25) {
    // k runs from 0 to 5 here and from 0 to 4 on the mini path, matching the lengths of the two
    // scale tables. A longer path needs a longer table.
    const int k = state - kMainTransferState;
    TransferStep(k, _drift, 33 + k, kMainStepScale[k]);
    if (state == 25) {
      ScaleTo(kBonusPeakScale, kPlateGrowMs, this, kEaseOut, 1.0f, 0.0f);
      ChangeState(26, kLastStepMs);
    } else {
      ChangeState(state + 1, _stepDelay);
    }
  } else if (state == 26 || state == 45) {
    for (CastMemberImage* digit : _digits) {
      if (digit) digit->Hide();
    }
    ChangeState(state + 1, kHideDigitsMs);
  } else if (state == 27 || state == 46) {
    // The fade has no listener, so only the end of the scaling moves the state on, and it does so
    // once.
    FadeOut(0, kShrinkMs, nullptr);
    ScaleTo(kBonusPopScale, kShrinkMs, this, kEaseIn, 1.0f, 0.0f);
  } else if (state == kMainDoneState || state == kMiniDoneState) {
    RemoveDigits();
    Hide();
    // Host and count are copied first, so the calls below use the same values even if one of them
    // makes the counter lose its host.
    BonusImageHost* host = _host;
    const int count = _count;
    if (host) host->SetBonusCounterDone(_mini);
    if (host && !_mini) host->OnBonusPointsCounted(count);
    if (host && _mini) {
      if (OpponentDisplay* panel = host->GetBonusPanel()) panel->AddScore(count);
    }
    Dispose();
  } else if (state >= kMiniTransferState && state <= 44) {
    const int k = state - kMiniTransferState;
    TransferStep(k, 6, 13 + k, kMiniStepScale[k]);
    ChangeState(state + 1, state == 44 ? kLastStepMs : _stepDelay);
  }
}

void BonusImage::SetAlpha(int alpha) {
  CastMemberImage::SetAlpha(alpha);
  for (CastMemberImage* digit : _digits) {
    if (digit) digit->SetAlpha(alpha);
  }
}

void BonusImage::FadeIn(int target, unsigned ms, CueListener* listener) {
  CastMemberImage::FadeIn(target, ms, listener);
  for (CastMemberImage* digit : _digits) {
    // The digits get no listener, so the caller's listener hears of the plate's fade and not of
    // four more.
    if (digit) digit->FadeIn(target, ms, nullptr);
  }
}

void BonusImage::FadeOut(int target, unsigned ms, CueListener* listener) {
  CastMemberImage::FadeOut(target, ms, listener);
  for (CastMemberImage* digit : _digits) {
    if (digit) digit->FadeOut(target, ms, nullptr);
  }
}

void BonusImage::RemoveDigits() {
  // Taken by reference so that the slot itself is cleared. A second call, as when Dispose follows
  // a done state, then finds nothing to remove.
  for (CastMemberImage*& digit : _digits) {
    if (!digit) continue;
    if (Cast* cast = digit->GetCast()) cast->SafeDelete(digit);
    digit = nullptr;
  }
}

void BonusImage::Dispose() {
  RemoveDigits();
  // State 99 has no branch in DoState, so the animation does not go on while the counter waits to
  // be deleted.
  ChangeState(kGoneState, 1);
  if (Cast* cast = GetCast()) cast->SafeDelete(this);
}

void BonusImage::RemovedFromCast() {
  // The host forgets this counter only: a mini counter that ends first
  // leaves the main counter's reference in place.
  if (_host && _host->GetBonusCounter(_mini) == this) _host->ForgetBonusCounter(_mini);
  // Sounds and hand-overs test this pointer, so nothing reaches the host from here on.
  _host = nullptr;
  CastMemberImage::RemovedFromCast();
}
