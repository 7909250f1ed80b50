// JewelScript: the game's message boxes and its tutorial popup hints.
#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

#include "framework/core/ConfigFile.h"
#include "framework/core/Framework.h"
#include "framework/core/Sound.h"
#include "framework/dialogs/CastMemberDialogResizable.h"
#include "framework/dialogs/CastMemberPopupDialog.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/scene/Cast.h"
#include "framework/scene/Image.h"
#include "match3/levels/JewelConfigFile.h"
#include "match3/board/JewelGame.h"
#include "match3/rules/JewelGameLogic.h"
#include "match3/board/JewelItem.h"
#include "match3/board/JewelSpace.h"
#include "match3/flow/JewelScript.h"
#include "match3/flow/JewelStates.h"
#include "match3/flow/PopupHintPlace.h"

namespace {

// The message box's items: its two buttons, the button frame, the title.
constexpr int kFirstButtonItem = 1, kSecondButtonItem = 2;
// This item's picture depends on how many buttons the box has; its frames count from 0.
constexpr int kButtonFrameItem = 20;
constexpr int kTitleItem = 21;
constexpr int kBoxShadowOffset = 5, kBoxShadowAlpha = 64;
constexpr int kKeptDialogsMode = 3, kKeptDialogsLast = 200;
constexpr int kPopInMs = 400;
constexpr float kBoxStartScale = 0.1f, kBoxPeakScale = 1.05f;
constexpr int kBoxScaleTransform = 2;
constexpr int kSettleCue = 2;
constexpr int kBoxFadeOutMs = 150;

// The popup hints and their look.
constexpr int kPopupPriority = 10;
// The shift moves the popup left by 150 when the mirrored balloon is used, so a point at x 620 is
// placed as if it were at 470.
constexpr int kBalloonRightOf = 500;  // from here on the balloon points the other way
constexpr int kBalloonShift = 150;
constexpr int kPopupDx = 90, kPopupDy = 60;
constexpr int kPopupMoveX = 65, kPopupMoveY = -80, kPopupMoveMs = 200;
constexpr int kPopupFadeIn = 400, kPopupFadeOut = 200, kPopupAlpha = 255;
constexpr float kPopupStartScale = 0.1f, kPopupPeakScale = 1.1f;
// The popup grows for 200 ms, holds its peak for 100 and settles for 150, 450 ms in all.
constexpr int kPopupGrowMs = 200, kPopupHoldMs = 100, kPopupSettleMs = 150;
constexpr int kHintMove = 1, kHintSettle = 2, kHintSpaces = 3, kHintSettle2 = 4, kHintLate = 5, kHintEffect = 8,
              kHintEmptyCell = 12;
constexpr int kHintResume = 10;  // its answer lets the round check for its end

// The keys of the level description's "hints" section.
constexpr const wchar_t* kBalloonKey = L"balloonimgpath";      // pointing right
constexpr const wchar_t* kBalloonLeftKey = L"balloon2imgpath";  // from x kBalloonRightOf on
constexpr const wchar_t* kBalloonLateKey = L"balloon3imgpath";  // hint 5's wide one
constexpr const wchar_t* kDoneButtonKey = L"donesmallimgpath";
// Areas of the hosted game's screen a popup leaves clear ("keepclear%d" =
// x, y, width, height: the host's side panel and buttons), and the gap it
// keeps from the board's cells.
constexpr int kMaxKeepClear = 8;
constexpr int kBoardGap = 4;
constexpr int kScreenW = 800, kScreenH = 600;
std::wstring HintPictureKey(int hint) { return L"hint" + std::to_wstring(hint) + L"imgpath"; }

// Reads keepclear1 to keepclear8. Numbers may be left out, since a missing key gives an empty text
// that fails to parse and is skipped. Without a level file the list is empty.
std::vector<PopupHintArea> KeepClearAreas(ConfigFile* levels) {
  std::vector<PopupHintArea> areas;
  for (int i = 1; levels && i <= kMaxKeepClear; ++i) {
    const std::wstring text = static_cast<std::wstring>(levels->Value(L"hints", L"keepclear" + std::to_wstring(i), L""));
    PopupHintArea a;
    // The text must yield four numbers, with or without blanks round the commas, and a positive
    // size. "10, 20, 100, 50" gives an area of 100 by 50 at 10, 20; a width of 0 is dropped.
    if (std::swscanf(text.c_str(), L"%d , %d , %d , %d", &a.x, &a.y, &a.w, &a.h) == 4 && a.w > 0 && a.h > 0)
      areas.push_back(a);
  }
  return areas;
}

// Lists the hints that may be shown. ShowPopupHint asks this before it uses the number as an index
// into _hintsShown, so an unknown number cannot read outside the expected entries.
bool IsOfferedHint(int hint) {
  switch (hint) {
    case kHintMove:
    case kHintSettle:
    case kHintSpaces:
    case kHintSettle2:
    case kHintLate:
    case kHintEffect:
    case kHintEmptyCell:
    case JewelScript::kHintVersus:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Replaces the current message box with one built from the given section of cfg/messagebox.cfg and
// pauses the game behind it. The pause is a dialog pause, so it lasts until ResumeFromDim is
// called, which DialogDetached does for the ids it lists.
void JewelScript::ShowMessageBox(const std::wstring& section, int id, DialogListener* listener, int buttons, int x,
                                 int y, bool keepDialogs) {
  // 1. and 2.
  if (!keepDialogs) DisposeDialogs();
  PauseWithDim(false, false);
  // 3.
  if (_messageBox) {
    // Both listeners are taken off before the old box is deleted, so its removal neither sends an
    // answer for a box that is being replaced nor runs DialogWatch.
    _messageBox->SetListener(nullptr);
    _messageBox->SetRemoveListener(nullptr);
    if (Cast* cast = _messageBox->GetCast()) {
      cast->SafeDelete(_messageBox);
    } else {
      delete _messageBox;
    }
    _messageBox = nullptr;
  }
  if (!_messageBoxLayout) _messageBoxLayout = std::make_unique<ConfigFile>(L"cfg/messagebox.cfg");
  // 4.
  auto* box = new CastMemberDialogResizable(_messageBoxLayout.get(), GetCast(), id, nullptr, listener);
  _messageBox = box;
  box->Init(_messageBoxLayout.get(), section);
  box->SetDropShadow(kBoxShadowOffset, kBoxShadowOffset, Color(0, 0, 0, 255), kBoxShadowAlpha);
  box->SetName(L"MessageBox");
  // The box deletes itself when it leaves the cast. DialogWatch hears of the removal and clears
  // _messageBox, which would otherwise point at freed memory the next time a box is shown.
  box->DeleteOnRemovedFromCast(true);
  box->SetRemoveListener(&_dialogWatch);
  // 5.
  if (DialogItem* title = box->GetItemByID(kTitleItem)) {
    title->SetText(static_cast<std::wstring>(_messageBoxLayout->Value(section, L"title", L"")));
  }
  // One button picks frame 0 and two pick frame 1, so buttons must be at least 1.
  if (DialogItem* frame = box->GetItemByID(kButtonFrameItem)) frame->SetFrame(buttons - 1, 0);
  // 6.
  for (int item : {kFirstButtonItem, kSecondButtonItem}) {
    DialogItem* button = box->GetItemByID(item);
    if (!button) continue;
    // The clickable area leaves out the picture's rim: a button of 100 by 40 takes clicks in 93 by
    // 29, starting at 4, 4.
    button->SetHotRect(4, 4, button->GetFrameWidth() - 7, button->GetFrameHeight() - 11);
    button->SetMouseClickSound(L"AU_SELECT");
    button->SetMouseUpSound(L"AU_SELECT");
    button->SetMouseOverSound(L"AU_BUTTON_OVER");
  }
  // 7.
  if (keepDialogs) {
    box->Show(kKeptDialogsMode, 0, -1, -1, true, kKeptDialogsLast);
  } else {
    box->Show(0, 0, -1, -1, false, kKeptDialogsLast);
  }
  // The box starts transparent and at a tenth of its size, and reaches full alpha and 105 percent
  // together after 400 ms. The time cue falls due at that same moment, for the script to follow up
  // on the overshoot.
  box->SetAlpha(0);
  box->FadeIn(255, kPopInMs, nullptr);
  box->SetScale(kBoxStartScale, kBoxStartScale);
  box->ScaleTo(kBoxPeakScale, kPopInMs, nullptr, kBoxScaleTransform, 1.0f, 0.0f);
  box->SetCueListener(this);
  box->SetTimeCue(kPopInMs, kSettleCue);
  box->SetFadeOutTime(kBoxFadeOutMs);
  Sound::Play(L"AU_MESSAGEBOX_OPEN", nullptr, 0, 0);
  // 8.
  if (x != -1) box->Move(x, y, true);
}

// Returns true if the popup was put up. A refusal returns false before anything is disposed of, so
// the dialogs on screen and the record of shown hints stay as they were.
bool JewelScript::ShowPopupHint(int hint, int x, int y, int closeMs) {
  // The refusals, in this order.
  if (!_showHints || _openPopupHint != 0) return false;
  if (!IsOfferedHint(hint)) return false;
  if (_tournamentMode && hint == kHintEffect && GetExperience(false) > 0) return false;
  const bool firstBoard = _logic && _logic->IsTutorialRound();
  // These five belong to the tutorial round. The late hint, the empty cell hint and kHintVersus
  // may come up on other boards.
  if ((hint == kHintMove || hint == kHintSettle || hint == kHintSpaces || hint == kHintSettle2 ||
       hint == kHintEffect) &&
      !firstBoard)
    return false;
  // A hint is shown once, except kHintEffect, which may return as long as the other tests let it.
  if (hint != kHintEffect && _hintsShown[hint]) return false;
  if (_tournamentMode && hint == kHintMove && GetExperience(false) > 0) return false;

  // 1. and 2.
  DisposeDialogs();
  if (_popupHint) {
    // Without this, DialogWatch would take the deletion for a popup that closed without an answer.
    _popupHint->SetRemoveListener(nullptr);
    if (Cast* cast = _popupHint->GetCast()) {
      cast->SafeDelete(_popupHint);
    } else {
      delete _popupHint;
    }
    _popupHint = nullptr;
  }
  // The old popup was given raw pointers to these pictures, so they are released after it has been
  // disposed of, not before.
  _hintImage.reset();
  _hintBalloon.reset();
  // 3.  The pictures read ahead for this board are taken; any other is
  // read now.
  ConfigFile* levels = _levels.get();
  SDL_PixelFormat* format = _framework ? _framework->GetSWPixelFormat() : nullptr;
  _hintImage = _hintPicturesAhead.Take(PopupHintFile(HintPictureKey(hint)), format);
  // The balloon is chosen from the x that was asked for, before the shift below. At x 620 the
  // mirrored balloon is taken and x becomes 470; shifting first would pick the wrong picture. The
  // late hint has its own balloon and is not shifted.
  const wchar_t* balloon = hint == kHintLate ? kBalloonLateKey : (x < kBalloonRightOf ? kBalloonKey : kBalloonLeftKey);
  if (hint != kHintLate && x >= kBalloonRightOf) x -= kBalloonShift;
  _hintBalloon = _hintPicturesAhead.Take(PopupHintFile(balloon), format);
  // Unlike the other two pictures, the button's is the same for all hints and is kept from one
  // popup to the next.
  if (!_hintButtonImage) _hintButtonImage = _hintPicturesAhead.Take(PopupHintFile(kDoneButtonKey), format);
  for (Image* image : {_hintImage.get(), _hintBalloon.get(), _hintButtonImage.get()}) image->UseTransparency(true, false);
  // 4.
  auto* popup = new CastMemberPopupDialog(GetCast(), kPopupHintDialogId, this);
  _popupHint = popup;
  popup->DeleteOnRemovedFromCast(true);
  popup->SetRemoveListener(&_dialogWatch);
  popup->SetPriority(kPopupPriority);
  popup->SetExitOnAnyClick(true);
  popup->InitBackground(_hintBalloon.get(), true);
  const FrPoint hintPos = levels ? levels->ValueAsPoint(L"hints", L"hintpos", FrPoint(0, 0)) : FrPoint(0, 0);
  popup->InitOverlay(_hintImage.get(), hintPos);
  const FrPoint buttonPos = levels ? levels->ValueAsPoint(L"hints", L"buttonpos", FrPoint(0, 0)) : FrPoint(0, 0);
  DialogItem* done = popup->AddButton(_hintButtonImage.get(), buttonPos.x, buttonPos.y, 1, 1);
  // Escape and Enter both act as the done button, so a popup can be closed from the keyboard.
  popup->SetEscKeyItem(done);
  popup->SetEnterKeyItem(done);
  popup->InitMoveToOnShow(FrPoint(kPopupMoveX, kPopupMoveY), kPopupMoveMs);
  popup->InitFade(kPopupFadeIn, kPopupFadeOut, kPopupAlpha);
  popup->InitScaleToOnShow(kPopupStartScale, kPopupPeakScale, kPopupGrowMs, kPopupHoldMs, kPopupSettleMs, true);
  popup->SetDropShadow(kBoxShadowOffset, kBoxShadowOffset, Color(0, 0, 0, 255), kBoxShadowAlpha);
  popup->AllowDragging(false);
  popup->DisposeOnMouseDownOutside();
  // 5.
  _openPopupHint = hint;
  _hintsShown[hint] = 1;
  WriteSavedGameInfo();
  // 6.  The popup ends its move clear of the board's cells and of the
  // host's areas: beside the board when its hinted point would put it on it.
  PopupHintArea wanted;
  // This is where the popup comes to rest, its opening move included: a hint at 300, 250 is wanted
  // at 275, 110.
  wanted.x = x - kPopupDx + kPopupMoveX;
  wanted.y = y - kPopupDy + kPopupMoveY;
  wanted.w = _hintBalloon ? _hintBalloon->GetW() : 0;
  wanted.h = _hintBalloon ? _hintBalloon->GetH() : 0;
  // The host's own areas lie round the board only when there is a host.
  const bool hosted = _framework && _framework->IsEmbeddedInKXN2Host();
  const std::vector<PopupHintArea> keepClear = hosted ? KeepClearAreas(levels) : std::vector<PopupHintArea>();
  const PopupHintArea at = PlacePopupHint(wanted, BoardCellsArea(), keepClear, kScreenW, kScreenH);
  // Show takes the starting point, so the opening move is subtracted again. To rest at 275, 110
  // the popup starts at 210, 190. If kPopupMoveX or kPopupMoveY changes, InitMoveToOnShow and both
  // calculations follow together.
  popup->Show(0, closeMs, at.x - kPopupMoveX, at.y - kPopupMoveY, false);
  Sound::Play(L"AU_POPUPHINT", nullptr, 0, 0);
  return true;
}

// Finds the smallest rectangle round the cells in play, widened by the gap. Cells from x 200 to
// 600 give an area starting at 196 with a width of 408. Positions that the board model marks
// kNoCell do not count, so an irregular board gets a tighter area.
PopupHintArea JewelScript::BoardCellsArea() const {
  PopupHintArea area;
  if (!_board || !_logic) return area;
  // The bounds start out inverted, so the first cell found sets all four. If none is found they
  // stay inverted, and the test after the loop returns the empty area.
  int left = kScreenW, top = kScreenH, right = 0, bottom = 0;
  for (int c = 0; c < JewelGame::kColumns; ++c)
    for (int r = 0; r < JewelGame::kRows; ++r) {
      JewelSpace* space = _board->GetSpace(c, r);
      if (!space || _logic->GetItem(c, r) == JewelGameLogic::kNoCell) continue;
      left = std::min(left, space->GetX());
      top = std::min(top, space->GetY());
      right = std::max(right, space->GetX() + space->GetW());
      bottom = std::max(bottom, space->GetY() + space->GetH());
    }
  if (right <= left || bottom <= top) return area;
  area.x = left - kBoardGap;
  area.y = top - kBoardGap;
  area.w = right - left + 2 * kBoardGap;
  area.h = bottom - top + 2 * kBoardGap;
  return area;
}

// Gives an empty name when there is no level file or the key is missing.
std::wstring JewelScript::PopupHintFile(const std::wstring& key) const {
  return _levels ? static_cast<std::wstring>(_levels->Value(L"hints", key, L"")) : std::wstring();
}

void JewelScript::NameHintPicturesAhead() {
  // The first turn poll of the tutorial board opens its move hint; its
  // balloon points either way, as the hinted item lies.
  std::vector<std::wstring> files;
  const bool firstBoard = _logic && _logic->IsTutorialRound();
  // The same conditions under which ShowPopupHint would accept the move hint on the tutorial
  // board; if one changes there, it should change here. Otherwise an empty list is handed on.
  if (_showHints && firstBoard && !_hintsShown[kHintMove]) {
    files = {PopupHintFile(HintPictureKey(kHintMove)), PopupHintFile(kBalloonKey), PopupHintFile(kBalloonLeftKey)};
    if (!_hintButtonImage) files.push_back(PopupHintFile(kDoneButtonKey));
  }
  _hintPicturesAhead.Name(files);
}

void JewelScript::PopupHintClosed() {
  const int hint = _openPopupHint;
  // The number is cleared before the follow-up work, because settling the board or changing state
  // may ask for another hint, which ShowPopupHint refuses while this is not 0.
  _openPopupHint = 0;
  _popupHintGone = false;
  if (hint == kHintSettle || hint == kHintSettle2) {
    if (_board) _board->SettleBoard();  // the settling pass waited for the hint
  } else if (hint == kHintMove) {
    for (JewelItem* item : _hintedItems) {
      // The hinted items start their countdown afresh once the player has closed the hint.
      if (item) item->ResetCountdown();
    }
  } else if (hint == kHintResume) {
    ChangeState(JewelState::kTurnPoll);
  }
}

// Runs when a watched dialog leaves its cast and clears the script's pointer to it. Members other
// than the current message box and popup are ignored.
void JewelScript::DialogWatch::Remove(CastMember* member, bool) {
  if (member == _script->_messageBox) _script->_messageBox = nullptr;
  if (member == _script->_popupHint) {
    _script->_popupHint = nullptr;
    // Disposed with the other dialogs, it gave no answer: the next frame
    // answers for it, so that no later hint is refused and a board waiting
    // for it settles.
    if (_script->_openPopupHint != 0) _script->_popupHintGone = true;
  }
}

JewelScript::DialogWatch::~DialogWatch() {
  // Either dialog may outlive this watch, so it takes itself off them; a later removal would
  // otherwise call a listener that no longer exists.
  if (_script->_messageBox) _script->_messageBox->SetRemoveListener(nullptr);
  if (_script->_popupHint) _script->_popupHint->SetRemoveListener(nullptr);
}
