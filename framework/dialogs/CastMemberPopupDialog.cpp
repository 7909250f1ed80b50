/*
 * Runs the pop-up as a chain of deferred steps. Show sets the start scale and a flag, the next
 * Animate turns that flag into the first state, and DoState waits out the delay and starts the
 * growth with this dialog as listener. Cue then picks a hold or the settle. Each override also
 * calls its base version, so the ordinary dialog states and cues keep working beside the pop-up.
 */
#include "framework/dialogs/CastMemberPopupDialog.h"

#include <algorithm>

#include "framework/core/Color.h"
#include "framework/core/CueListener.h"

namespace {

constexpr int kPopupFadeMs = 200;
constexpr int kPopupFadeAlpha = 255;
constexpr int kPopupShadowOffset = 7;
constexpr int kPopupShadowAlpha = 64;

}  // namespace

CastMemberPopupDialog::CastMemberPopupDialog(Cast* cast, int dialogId, DialogListener* listener)
    : CastMemberDialogImage(cast, dialogId, nullptr, listener) {
  SetName(L"CastMemberPopupDialog");
  InitFade(kPopupFadeMs, kPopupFadeMs, kPopupFadeAlpha);
  SetDropShadow(kPopupShadowOffset, kPopupShadowOffset, Color(0, 0, 0, 255), kPopupShadowAlpha);
  AllowDragging(true);
}

CastMemberPopupDialog::~CastMemberPopupDialog() = default;

void CastMemberPopupDialog::InitScaleToOnShow(float startScale, float peakScale, int growMs, int holdMs,
                                              int settleMs, int startDelayMs) {
  _startScale = startScale;
  _peakScale = peakScale;
  _growTime = std::max(growMs, 1);
  // The hold has no lower bound: 1, 0 or a negative value passes, and Cue then skips the hold.
  _holdTime = std::min(holdMs, kMaxHoldMs);
  _settleTime = std::max(settleMs, 1);
  _startDelay = std::clamp(startDelayMs, 1, kMaxStartDelayMs);
}

void CastMemberPopupDialog::Show(int first, int timeoutMs, int x, int y, bool onTop) {
  CastMemberDialogImage::Show(first, timeoutMs, x, y, onTop, 0);
  SetScale(_startScale, 0);
  _popUpPending = true;
}

void CastMemberPopupDialog::Animate(unsigned now) {
  CastMemberDialogImage::Animate(now);
  // Cleared before the state change, so one Show starts the pop-up once.
  if (_popUpPending) {
    _popUpPending = false;
    ChangeState(kStateStart);
  }
}

void CastMemberPopupDialog::DoState(int state) {
  CastMemberDialogImage::DoState(state);
  if (state == kStateStart) {
    ChangeState(kStateGrow, _startDelay);
  } else if (state == kStateGrow) {
    ScaleTo(_peakScale, _growTime, this, 0);
    // The pop-up took the dialog's states: with a time-out its watch starts
    // again from state 0, so the time-out counts in full from here (state 1
    // at once would cut it by the watch's first wait, and close a bubble of
    // a short time-out before it had grown).
    if (_timeout > 0) ChangeState(0);
  }
}

void CastMemberPopupDialog::Cue(CastMember* member, int cue, int value) {
  // The settle after a hold reports its end here too; at full size that cue must not start another
  // hold.
  if (!ScaleIsFullSize()) {
    if (cue == Cues::kTimeCue) {
      ScaleTo(1.0f, _settleTime, this, 0);
    } else if (cue == Cues::kScaleEnded) {
      // A hold of 300 waits for the time cue and then settles; a hold of 0 settles at once.
      if (_holdTime > 1) {
        SetTimeCue(_holdTime);
        SetCueListener(this);
      } else {
        ScaleTo(1.0f, _settleTime, nullptr, 0);
      }
    }
  }
  CastMemberDialogImage::Cue(member, cue, value);
}

void CastMemberPopupDialog::Paint(Canvas* target, Fr::Rectangle* area) {
  // One axis below the limit is enough to skip drawing.
  if (GetScaleX() < kMinDrawnScale || GetScaleY() < kMinDrawnScale) return;
  CastMemberDialogImage::Paint(target, area);
}
