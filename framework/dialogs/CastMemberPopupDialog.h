// CastMemberPopupDialog: a picture dialog that pops up when shown: it
// starts small, grows past its full size, may hold there, and settles back
// to full size.  The game uses it for its hint bubbles.
//
// The pop-up runs in the dialog's own states 750 (wait for the start
// delay) and 751 (grow); the growth's end (cue 4) and the hold's time cue
// (cue 2) lead to the settle; with a time-out the base dialog's watch then
// starts over (state 0, then 1).  Until both scales reach 0.3 nothing is
// drawn.  Main thread only.
#pragma once

#include "framework/dialogs/CastMemberDialogImage.h"

class CastMemberPopupDialog : public CastMemberDialogImage {
 public:
  static constexpr int kStateStart = 750;
  static constexpr int kStateGrow = 751;
  static constexpr float kMinDrawnScale = 0.3f;
  // Limits of InitScaleToOnShow.
  static constexpr int kMaxHoldMs = 1000;
  static constexpr int kMaxStartDelayMs = 500;

  CastMemberPopupDialog(Cast* cast, int dialogId, DialogListener* listener);
  ~CastMemberPopupDialog() override;
  CastMemberPopupDialog(const CastMemberPopupDialog&) = delete;
  CastMemberPopupDialog& operator=(const CastMemberPopupDialog&) = delete;

  // The pop-up of the next Show: grow, settle and start delay at least
  // 1 ms, the hold at most 1000 ms, the delay at most 500 ms.
  virtual void InitScaleToOnShow(float startScale, float peakScale, int growMs, int holdMs, int settleMs,
                                 int startDelayMs);
  using CastMemberDialogImage::Show;
  // As the picture dialog's Show, then the pop-up starts from the start
  // scale.
  virtual void Show(int first, int timeoutMs, int x, int y, bool onTop);

  void Animate(unsigned now) override;
  void DoState(int state) override;
  void Paint(Canvas* target, Fr::Rectangle* area) override;
  using CastMemberDialogImage::Cue;
  void Cue(CastMember* member, int cue, int value) override;

  float GetStartScale() const { return _startScale; }
  float GetPeakScale() const { return _peakScale; }
  int GetGrowTime() const { return _growTime; }
  int GetHoldTime() const { return _holdTime; }
  int GetSettleTime() const { return _settleTime; }
  int GetStartDelay() const { return _startDelay; }

 private:
  // Fields in order.
  bool _popUpPending = false;
  float _startScale = 0.1f;
  float _peakScale = 1.1f;
  int _growTime = 200;
  int _holdTime = 0;
  int _settleTime = 150;
  int _startDelay = 1;
};
