// The dialog's showing and closing: PreShow and Show (the standard buttons,
// the size from the items, the button row), Center, the move on show, the
// state script with the time-out and the attention blink, attaching,
// detaching with and without a fade-out, confirming and cancelling, the
// priority and the fades.  Depends on Cast (the dialog slots),
// AnimationManager (its screen, clock and current cast), SDL_VideoWrapper
// (the wide-screen offsets), DialogItem and ImeHandler.
#include <algorithm>
#include <cstdlib>

#include "framework/core/StringUtils.h"
#include "framework/dialogs/CastMemberDialog.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/scene/AnimationManager.h"
#include "framework/scene/Canvas.h"
#include "framework/scene/Cast.h"
#include "framework/scene/Font.h"
#include "framework/scene/ImeHandler.h"
#include "framework/core/SDL_VideoWrapper.h"

namespace {

// The largest dialog Show lays out, before the margin is added.
constexpr int kMaxShowWidth = 800, kMaxShowHeight = 600;
constexpr int kShowMargin = 20;
// Room a text beside an image (a check box, a radio button) takes for it.
constexpr int kImageTextRoom = 17;
// The button row: its height above the buttons, the right margin, the gap.
constexpr int kRowExtraHeight = 17;
constexpr int kRowRightMargin = 15, kRowGap = 7;
constexpr int kRowMinSingle = 14, kRowMinPair = 21;
// The state script.
constexpr int kFirstWatchMs = 1000;
constexpr int kWatchAgainMs = 125;
constexpr int kBlinkPhaseMs = 130;
constexpr int kDipMs = 100;
constexpr int kDipDepth = 64;
constexpr float kMoveOnShowSpeed = 10.0f;

}  // namespace

void CastMemberDialog::ScreenSize(int& w, int& h) const {
  w = h = 0;
  if (_dialogManager && _dialogManager->GetSurface()) {
    w = _dialogManager->GetSurface()->w;
    h = _dialogManager->GetSurface()->h;
  }
}

// ---- showing ------------------------------------------------------------------------------

bool CastMemberDialog::PreShow() {
  if (!_cast) return false;
  if (IsFrontDialog()) _cast->AttachDialog(nullptr, false, false);
  _fadeOutTime = _configuredFadeOutTime;
  _modeless = _savedModeless;
  _alpha = 255;
  AllowInput(true);
  _closing = false;
  _fadingIn = _fadingOut = false;
  _buttonRow = false;
  return true;
}

void CastMemberDialog::RemoveStandardButtons() {
  // A dialog shown again would otherwise hold the buttons of every showing
  // and lay them out side by side.
  for (DialogItem* standard : {_firstButtonItem, _secondButtonItem}) {
    if (standard) RemoveElementFromItems(standard);
  }
  _firstButtonItem = _secondButtonItem = nullptr;
}

void CastMemberDialog::Show(int buttonMode, int timeoutMs, int x, int y, bool onTop) {
  if (!PreShow() || _shown) return;
  _timeout = timeoutMs;
  _buttonMode = buttonMode;
  RemoveStandardButtons();
  if (buttonMode == 2) {
    _secondButtonItem = AddButton(_firstButtonImage, -1, -1, kConfirmId, kConfirmId);
    _escItem = _secondButtonItem;
  } else if (buttonMode != 0) {
    _secondButtonItem = AddButton(_secondButtonImage, -1, -1, kCancelId, kCancelId);
    _firstButtonItem = AddButton(_firstButtonImage, -1, -1, kConfirmId, kConfirmId);
  }
  LayOut();
  if (!_canvas) _canvas.reset(CreateCanvas(GetW(), GetH()));
  InitCanvas();
  if (AttachDialog(onTop)) {
    if (onTop) _priority = -1;
    if (_dialogManager) SetCast(_dialogManager->GetCurrentCast());
    if (x == -1 && y == -1) {
      Center();
    } else {
      Move(x, y, true);
    }
    _shown = true;
    if (_fadeInTime > 0) {
      SetAlpha(0);
      FadeIn(_fadeInAlpha, static_cast<unsigned>(_fadeInTime), nullptr);
    } else {
      SetAlpha(255);
    }
    if (!_visible) CastMember::Show();
  }
  _moveOnShowPending = true;
}

void CastMemberDialog::LayOut() {
  int width = 0, height = 0;
  bool rowCounted = false;
  for (DialogItem* item : _items) {
    int w = 0, h = 0;
    const int kind = item->GetType();
    const std::wstring text = item->GetText();
    if (!text.empty() && item->GetFont()) {
      const Dimension d = item->GetFont()->TextDim(text);
      w = d.w + (item->GetImage() ? kImageTextRoom : 0);
      h = d.h;
    } else if (kind == DialogItem::kText) {
      continue;  // a text emptied after it was added takes no room
    } else if (kind == DialogItem::kTextInput || kind == DialogItem::kListBox) {
      w = item->GetBoxSize().w;
      h = item->GetBoxSize().h;
    } else if (kind == DialogItem::kButton && text.empty() && !rowCounted) {
      // The first plain button opens the row and takes its height; the
      // others count their frames where they stand, like any other item.
      rowCounted = true;
      height += item->GetFrameHeight() + kRowExtraHeight;
      _buttonRow = true;
    } else {
      w = item->GetFrameWidth();
      h = item->GetFrameHeight();
    }
    width = std::max(width, item->GetX() + w);
    height = std::max(height, item->GetY() + h);
  }
  width = std::min(width, kMaxShowWidth) + kShowMargin;
  height = std::min(height, kMaxShowHeight);
  if (_buttonRow) {
    bool first = true;
    int bx = 0, by = 0;
    for (DialogItem* item : _items) {
      if (item->GetType() != DialogItem::kButton) continue;
      const int fw = item->GetFrameWidth(), fh = item->GetFrameHeight();
      width = std::max({width, fw + kRowMinSingle, 2 * fw + kRowMinPair});
      if (first) {
        bx = width - fw - kRowRightMargin;
        by = height - fh;
        first = false;
      } else {
        bx -= fw + kRowGap;
      }
      item->Move(bx, by);
    }
  }
  SetDimensions(static_cast<Sint16>(width), static_cast<Sint16>(height));
}

void CastMemberDialog::Center() {
  int W = 0, H = 0;
  ScreenSize(W, H);
  const int w = GetW(), h = GetH();
  int x = (W - w) / 2 + s_centerOffsetX;
  if (x < 0) x = 0;
  if (x + w >= W) x = W - w;
  int y = (H - h) / 2 + s_centerOffsetY;
  if (y < 0) y = 0;
  if (y + h >= H) y = H - h;
  if (SDL_VideoWrapper::IsWideScreen()) {
    x -= SDL_VideoWrapper::GetOffsetX();
    y -= SDL_VideoWrapper::GetOffsetY();
  }
  Move(x, y, true);
}

void CastMemberDialog::Animate(unsigned now) {
  if (_moveOnShowPending) {
    _moveOnShowPending = false;
    if (_moveOnShowOffset.x != 0 || (_moveOnShowOffset.y != 0 && _moveOnShowMs > 0)) {
      MoveTo(GetX() + _moveOnShowOffset.x, GetY() + _moveOnShowOffset.y, static_cast<unsigned>(_moveOnShowMs), false,
             kMoveOnShowSpeed);
    }
  }
  AnimateInput(now);
  CastMember::Animate(now);
}

// ---- the state script ---------------------------------------------------------------------

void CastMemberDialog::DoState(int state) {
  switch (state) {
    case 0:
      ChangeState(1, kFirstWatchMs);
      break;
    case 1:
      if (_timeout > kFirstWatchMs) {
        ChangeState(2, _timeout - kFirstWatchMs);
      } else if (_timeout > 0) {
        ChangeState(2);
      } else {
        ChangeState(1, kWatchAgainMs);
      }
      break;
    case 2:
      DialogTimesUp(_id);
      if (_listener) _listener->DialogTimesUp(_id);
      DetachDialog();
      break;
    case 17:
      ChangeState(1);
      break;
    default:
      if (state >= 11 && state <= 16) AttentionBlink(state);
      break;
  }
}

void CastMemberDialog::AttentionBlink(int state) {
  if (!_enterItem) {
    if (state == 11) {
      FadeOut(_dipAlpha, kDipMs, nullptr);
      ChangeState(12, kDipMs);
    } else if (state == 12) {
      FadeIn(_savedAlpha, kDipMs, nullptr);
      ChangeState(17, kDipMs);
    }
    return;
  }
  // Odd states take the highlight (or hide), even ones give it back.
  const bool on = state % 2 == 1;
  if (_enterItem->GetType() == DialogItem::kButton) {
    if (state == 11) _enterItem->SetSpecialMode(true);
    _enterItem->SwapImages(on, true);
  } else {
    _enterItem->SetVisible(!on);
  }
  if (state == 16) {
    _enterItem->SetSpecialMode(false);
    ChangeState(17);
  } else {
    ChangeState(state + 1, kBlinkPhaseMs);
  }
}

void CastMemberDialog::MouseDownOutsideOfDialog() {
  if (_disposeOnOutsideClick || _exitOnAnyClick) {
    EscKeyPressed();
    return;
  }
  if (_state > 1 || _modeless || _fadingIn || _fadingOut) return;
  _savedAlpha = GetAlpha();
  _dipAlpha = std::max(_savedAlpha - kDipDepth, 1);
  SetState(11);
  ChangeState(11);
}

// ---- attaching and closing ----------------------------------------------------------------

void CastMemberDialog::DetachDialog() {
  AllowInput(false);
  _savedModeless = _modeless;
  _detaching = true;
  for (DialogItem* item : _items) {
    if (item->GetTooltipCfg() && item->GetTooltip()) item->GetTooltip()->Show(false);
  }
  Repaint();
  if (_fadeOutTime > 0) {
    FadeOut(0, static_cast<unsigned>(_fadeOutTime), static_cast<CueListener*>(this));
    _closing = true;
  } else if (_cast) {
    _cast->AttachDialog(nullptr, false, false);
  }
}

void CastMemberDialog::Detach() {
  DialogDetached(_id);
  if (_listener) _listener->DialogDetached(_id);
  _listener = nullptr;
}

void CastMemberDialog::Cue(CastMember*, int cue, int) {
  if (cue != 6 || GetAlpha() != 0) return;
  _fadeOutTime = 0;
  if (IsFrontDialog()) _cast->AttachDialog(nullptr, false, false);
  _shown = false;
  SetCast(nullptr);
}

bool CastMemberDialog::ProcessDialogClosing(DialogItem* item, int) {
  bool answer = true;
  if (!item) return answer;
  if (item->GetID() == kConfirmId) {
    answer = ValidateCloseDialog(kConfirmId);
    if (!answer) return false;
    CommitItemValues(false);
  } else if (item->GetID() == kCancelId) {
    RestoreItemValues();
    Repaint();
  }
  return answer;
}

void CastMemberDialog::CommitItemValues(bool skipImmediate) {
  for (DialogItem* i : _items) {
    const int kind = i->GetType();
    if (kind == DialogItem::kCheckBox || kind == DialogItem::kRadioButton) {
      if (skipImmediate && i->ImmediateAction()) continue;
      i->SetCommittedState(i->GetState());
      DialogItemSet(_id, i->GetID(), i->GetSubID(), i->GetState());
      if (_listener) _listener->DialogItemSet(_id, i->GetID(), i->GetSubID(), i->GetState());
    } else if (kind == DialogItem::kTextInput) {
      const std::wstring text = StringUtils::Trim(i->GetText());
      DialogItemSet(_id, i->GetID(), i->GetSubID(), text);
      if (_listener) _listener->DialogItemSet(_id, i->GetID(), i->GetSubID(), text);
    }
  }
}

void CastMemberDialog::RestoreItemValues() {
  for (DialogItem* i : _items) {
    i->ReleaseIme();
    const int kind = i->GetType();
    if (kind == DialogItem::kCheckBox || kind == DialogItem::kRadioButton) {
      i->SetState(i->GetCommittedState());
      i->SetDirty();
    }
  }
}

// ---- priority and fades ----------------------------------------------------------------------

void CastMemberDialog::SetPriority(int priority, bool) {
  SetPrevPri(_priority);
  _priority = std::max(priority, -1);
  if (_visible && _cast) {
    // Taken out and put back at its new place quietly: a removal notice
    // would tell its owner (and a dialog deleted on removal) that it went.
    _cast->Remove(this, true);
    _cast->Add(this);
  }
  Repaint();
}

void CastMemberDialog::FadeIn(int alpha, unsigned ms, CueListener* listener) {
  if (_closing) return;
  CastMember::FadeIn(alpha, ms, listener);
  if (_firstFadePending) {
    // The first fade would otherwise lose the time the dialog took to build.
    AnimationManager* main = GetDefaultAnimationManager();
    const unsigned now = main ? main->GetTime() : _constructionTime;
    _fadeStartTime += now - _constructionTime;
    _firstFadePending = false;
  }
  _constructionTime = 0;
}

void CastMemberDialog::FadeOut(int alpha, unsigned ms, CueListener* listener) {
  if (_closing) return;
  CastMember::FadeOut(alpha, ms, listener);
}

void CastMemberDialog::FadeShow(int alpha, unsigned ms, CueListener* listener) {
  if (_closing) return;
  if (!_visible) {
    SetAlpha(0);
    CastMember::Show();
  }
  FadeIn(alpha, ms, listener);
}

void CastMemberDialog::FadeHide(unsigned ms, CueListener* listener) {
  if (_closing || !_visible) return;
  FadeIn(0, ms, listener);
  _hideAfterFade = true;
  _fadingOut = true;
  _fadingIn = false;
}
