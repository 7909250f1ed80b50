// The game script's dialog answers and menu choices: leaving a round for the
// map or the tournament room, trying a board again, restarting, quitting,
// taking free gold, the popup hint's answer and the room menus' choices.
#include <SDL.h>

#include "framework/core/Channel.h"
#include "framework/core/Framework.h"
#include "framework/core/Music.h"
#include "framework/dialogs/CastMemberDialog.h"
#include "framework/scene/AnimationManager.h"
#include "framework/scene/Cast.h"
#include "framework/scene/CastMemberButton.h"
#include "framework/scene/CastMemberCursor.h"
#include "framework/scene/CastMemberImage.h"
#include "match3/board/JewelGame.h"
#include "match3/rules/JewelGameLogic.h"
#include "match3/board/JewelItem.h"
#include "match3/flow/JewelScript.h"
#include "match3/flow/JewelScriptEventsIds.h"

using namespace JewelEvents;

namespace {

constexpr int kBigTextTakenOff = 157;
constexpr int kTwoButtons = 2;
constexpr int kVersusGame = 4;
// The level-end outcomes reported to the usage tracker.
constexpr int kOutcomeTryAgainDeclined = 0;
constexpr int kOutcomeLeft = 2;
constexpr int kOutcomeRestarted = 4;

}  // namespace

void JewelScript::ShowBox(const wchar_t* section, int id, int buttons) {
  // Centred, in place of the dialogs on show, answering to the script.
  ShowMessageBox(section, id, this, buttons, -1, -1, false);
}

// Without game logic the count is 0, so the round is treated as barely begun. Restart and
// ConfirmMenuChoice compare it with kCountedMoves to tell whether the round counts.
int JewelScript::CountedMoves() const { return _logic ? _logic->GetSwapCount() : 0; }

void JewelScript::StopMoves() {
  if (_board) _board->SetMovesAllowed(false);
}

// A jewel awarded in play waits on screen: its sprite stands, and no second
// jewel is queued behind it (the round end's award bookkeeping).
bool JewelScript::JewelAwardWaiting() const {
  // Slot A must have a sprite that has been shown, and slot B must be neither pending nor shown.
  // With shown counts of 1 and 0 and nothing pending in B this is true; one jewel pending in B
  // makes it false.
  return _jewelSprite[kSlotA] != nullptr && _jewelShown[kSlotA] > 0 && _jewelPending[kSlotB] <= 0 &&
         _jewelShown[kSlotB] <= 0;
}

// The destination is recorded before any state change. The tournament room is checked first, so a
// waiting jewel matters only on the way elsewhere: there kLeaveForMap is entered at once, without
// the room fade.
void JewelScript::LeaveRound(int room) {
  UpdateFreeGoldButton(false);
  _pendingRoom = room;
  ResumeFromDim(false);
  Music::FadeOut(Wait::kMusicFade);
  _musicState = 0;
  if (room == Screen::kTournamentRoom) {
    FadeOutThen(Wait::kRoomFade, JewelState::kToTournamentRoom);
  } else if (JewelAwardWaiting()) {
    ChangeState(JewelState::kLeaveForMap);
  } else {
    FadeOutThen(Wait::kRoomFade, JewelState::kRemoveRound);
  }
}

void JewelScript::DialogButtonClicked(int dialog, int button, int value) {
  AnimatedAppScript::DialogButtonClicked(dialog, button, value);
  const bool confirmed = button == Dialog::kConfirm;
  switch (dialog) {
    case Dialog::kReturnMap:
      // Breaks rather than returns, here and in the other cases, so that OnContestDialogButton at
      // the end sees the answer too.
      if (!confirmed) break;
      StopMoves();
      WriteSavedGameInfo();
      // Cleared before leaving. ConfirmMenuChoice reads this flag to decide whether leaving needs
      // a question first, and the player has just answered it.
      _roundInProgress = false;
      ReportLevelEnd(kOutcomeLeft);
      LeaveRound(Screen::kMapRoom);
      break;
    case Dialog::kReturnTournament:
      if (!confirmed) break;
      StopMoves();
      // The rating is brought up to date before the saved game is written, so the save includes
      // it. A board on which no move was made leaves the rating alone.
      if (_board && _moveMade && _tournamentMode) UpdateTournamentRating();
      WriteSavedGameInfo();
      _roundInProgress = false;
      ReportLevelEnd(kOutcomeLeft);
      LeaveRound(Screen::kTournamentRoom);
      break;
    case Dialog::kMenu:
      // In the menu dialog the button's number is itself the Choice value.
      ConfirmMenuChoice(button, false);
      break;
    case Dialog::kTryAgain:
      if (confirmed) {
        SetRestartAllowed(false);
        UpdateFreeGoldButton(false);
        StopMoves();
        ChangeState(JewelState::kBoardOutStart, Wait::kBeforeBoardOut);
      } else {
        StopMoves();
        WriteSavedGameInfo();
        _roundInProgress = false;
        ReportLevelEnd(kOutcomeTryAgainDeclined);
        LeaveRound(Screen::kMapRoom);
      }
      break;
    case Dialog::kRestart:
      if (confirmed) Restart();
      break;
    case Dialog::kPopupHint:
      PopupHintClosed();
      break;
    case Dialog::kQuit:
      AnswerQuit(button);
      break;
    case Dialog::kFreeGold:
      AnswerFreeGold(button);
      break;
    case Dialog::kRoundNotDealt:
      AbandonRound();
      break;
    case Dialog::kConnecting:
      OnTournamentMessageButton(button);
      break;
    case Dialog::kConnectionError:
      OnConnectErrorButton(button);
      break;
    case Dialog::kResults:
      OnResultsButton(button);
      break;
    default:
      break;
  }
  OnContestDialogButton(dialog, button, value);
}

void JewelScript::Restart() {
  ReportLevelEnd(kOutcomeRestarted);
  // The first-to text may still be on screen when the player restarts, so its animation is sent on
  // to its closing part.
  if (_bigTextShowing == JewelScript::kBigFirstTo && _bigTextMember && _bigTextMember->IsVisible()) {
    _bigTextMember->ContinueAnimation(_settings[kBigTextSettings].get(), this, kBigTextTakenOff, 0);
  }
  if (_tournamentMode) {
    // Read before UpdateTournamentRating, so the stored result is the earlier value plus one
    // whatever that call does: 12 becomes 13. Without a move neither the rating nor the experience
    // changes.
    const int experience = GetExperience(false);
    if (_board && _moveMade) {
      UpdateTournamentRating();
      SetExperience(experience + 1, true);
      WriteSavedGameInfo();
    }
    SetRestartAllowed(false);
    _pendingFreeGoldAward = 0;
    UpdateFreeGoldButton(false);
    StopMoves();
    ChangeState(JewelState::kBoardOutStart, Wait::kBeforeBoardOut);
    return;
  }
  if (_gameMode == kVersusGame) SendOffRivalReactions();
  // Below kCountedMoves the score and free gold are wiped and nothing is saved. From that count
  // on, the game is saved and both are kept.
  if (CountedMoves() < kCountedMoves) {
    // A round barely begun starts again from nothing.
    if (_logic) _logic->SetScore(0);
    _freeGoldCharges = 0;
    UpdateFreeGoldButton(false);
  } else {
    WriteSavedGameInfo();
  }
  // Unlike the tournament branch, no state is changed here: the restart is left to these two
  // flags, with moves already being stopped below.
  _boardRestart = _leaving = true;
  SetRestartAllowed(false);
  UpdateFreeGoldButton(false);
  StopMoves();
}

void JewelScript::AnswerQuit(int button) {
  if (button != Dialog::kConfirm) {
    ResumeFromDim(false);
    return;
  }
  FadeOutOverlays();
  if (_screenKind == Screen::kOutside || _screenKind == Screen::kEntryway) SetMuseumInputEnabled(false);
  StopMoves();
  if (_board && _moveMade && _tournamentMode) UpdateTournamentRating();
  Cast* cast = GetCast();
  if (cast) {
    CastMemberDialog* box = cast->GetModalDialog();
    // The quit box loses its listener, so its closing doesn't report back to a script that is
    // already shutting down.
    if (box && box->GetID() == Dialog::kQuit) box->SetListener(nullptr);
  }
  UpdateFreeGoldButton(false);
  if (cast) cast->SetInputCatcher(nullptr);
  _quitting = true;
  Channel::StopAll();
  // The quit state is requested before the lock is set, so that the lock can't hold back this very
  // change.
  ChangeState(AppScript::State::kQuitRequested);
  ChangeStateLock(true);
}

void JewelScript::AnswerFreeGold(int button) {
  if (!_tournamentMode) ResumeFromDim(false);
  // Whatever isn't a confirmation counts as giving up, and the round goes to its bonus just as
  // when NoMoreMovesEnded finds no charge to use.
  if (button != Dialog::kConfirm) {
    _gaveUp = true;
    ChangeState(JewelState::kBonusStart);
    return;
  }
  if (AnimationManager* main = _framework ? _framework->GetMainAnimationManager() : nullptr) main->SetMasterInput(true);
  _freeGoldUsable = true;
  UpdateFreeGoldButton(false);
  SetFreeGoldMode(Cursor::kArrow);
  // The round is marked as going on again before moves are allowed and polling resumes. The cursor
  // is put back to the arrow first, then set to the wand, so the player is at once ready to spend
  // the charge.
  if (_logic) _logic->SetRoundOver(false);
  if (_board) _board->SetMovesAllowed(true);
  SetRestartAllowed(true);
  SetFreeGoldMode(Cursor::kWand);
  if (CastMemberCursor* cursor = _framework ? _framework->GetCursor() : nullptr) {
    cursor->Loop(Cursor::kWandLoopSpeed, -1, 0, 0);
  }
  ChangeState(JewelState::kTurnPoll);
}

// The answer goes through DialogButtonClicked instead of straight to PopupHintClosed, so the
// contest's handler is told of it as well.
void JewelScript::DialogTimesUp(int dialog) {
  AnimatedAppScript::DialogTimesUp(dialog);
  // A popup hint that timed out is answered as if closed.
  if (dialog == Dialog::kPopupHint) DialogButtonClicked(Dialog::kPopupHint, 0, 0);
}

void JewelScript::DialogItemSet(int dialog, int item, int value, bool on) {
  AnimatedAppScript::DialogItemSet(dialog, item, value, on);
  OnContestDialogValue(dialog, item, value, on);
}

void JewelScript::DialogDetached(int dialog) {
  // The pointer is dropped without deleting the menu. Left set, it would outlive the dialog it
  // points to.
  AnimatedAppScript::DialogDetached(dialog);
  // The closed menu goes with its fade: it is no longer the script's.
  if (dialog == kRoomMenuDialogId) _roomMenu = nullptr;
  CloseContestDialog(dialog);
}

void JewelScript::ConfirmMenuChoice(int choice, bool fromDoor) {
  // Picks between the wordings of the tournament questions: leaving, restarting or quitting below
  // kCountedMoves shows the "free" text.
  const bool fewMoves = CountedMoves() < kCountedMoves;
  switch (choice) {
    case Choice::kOutside:
      BlockWinBanner(false);
      if (_screenKind == Screen::kEntryway) SetMuseumInputEnabled(false);
      _pendingRoom = Screen::kOutside;
      ResumeFromDim(false);
      _screenKind = Screen::kOutside;
      FadeOutThen(Wait::kRoomFade, JewelState::kBuildMuseumRoom);
      break;
    case Choice::kEntryway: {
      BlockWinBanner(true);
      // Taken before _screenKind is overwritten below; the choice between opening the door and
      // tearing down a game depends on the room being left.
      const bool outside = _screenKind == Screen::kOutside;
      if (outside) SetMuseumInputEnabled(false);
      ResumeFromDim(false);
      _pendingRoom = _screenKind = Screen::kEntryway;
      if (fromDoor) {
        FadeOutThen(Wait::kRoomFade, JewelState::kBuildMuseumRoom);
      } else if (outside) {
        // The door's end calls back; without a door the fade starts now.
        if (!OpenEntrywayDoor(true, true)) FadeOutThen(Wait::kRoomFade, JewelState::kBuildMuseumRoom);
      } else {
        FadeOutThen(Wait::kRoomFade, JewelState::kTearDownGame);
      }
      break;
    }
    case Choice::kReturnMap:
      // With a round in progress this only asks. DialogButtonClicked does the leaving once the
      // player confirms, and ends the round there.
      if (_roundInProgress) {
        ShowBox(L"return-map", Dialog::kReturnMap, kTwoButtons);
      } else if (_screenKind == Screen::kEntryway) {
        ResumeFromDim(false);
        // From the entryway, going to the map is handled as a click on the play-as button, so both
        // ways share one path.
        ButtonClicked(Button::kPlayAs, 1);
      } else {
        SetTournamentRoomInputEnabled(false);
        _pendingRoom = Screen::kMapRoom;
        ResumeFromDim(false);
        if (JewelAwardWaiting()) {
          ChangeState(JewelState::kLeaveForMap);
        } else {
          FadeOutThen(Wait::kRoomFade, JewelState::kRemoveRound);
        }
      }
      break;
    case Choice::kReturnTournament:
      if (_roundInProgress) {
        ShowBox(fewMoves ? L"return-free-tournament" : L"return-tournament", Dialog::kReturnTournament, kTwoButtons);
        break;
      }
      _pendingRoom = Screen::kTournamentRoom;
      ResumeFromDim(false);
      FadeOutThen(Wait::kRoomFade, JewelState::kToTournamentRoom);
      // Coming from the map room, the music is left playing; from elsewhere it fades out and its
      // state is reset.
      if (_screenKind != Screen::kMapRoom) {
        Music::FadeOut(Wait::kTournamentMusicFade);
        _musicState = 0;
      }
      break;
    case Choice::kRestart:
      ShowBox(!_tournamentMode ? L"restart"
              : fewMoves       ? L"restart-free-tournament"
                               : L"restart-tournament",
              Dialog::kRestart, kTwoButtons);
      break;
    case Choice::kQuit:
      // The tournament's texts speak of the tournament game on the board;
      // the tournament flag outlives a round given up, so the rooms ask
      // the plain question.
      ShowBox(!_tournamentMode || _screenKind != kScreenTournamentBoard ? L"quitconfirmation"
              : fewMoves       ? L"quitconfirmation-free-tournament"
                               : L"quitconfirmation-tournament",
              Dialog::kQuit, kTwoButtons);
      break;
    case Choice::kOptions:
      // Open dialogs go first, then the game is paused under the dim, and the options come up
      // last, on top of it.
      DisposeDialogs();
      PauseWithDim(false, false);
      ShowOptions();
      break;
    case Choice::kLocationCard:
      if (_menuButton) _menuButton->SetEnabled(false);
      ShowMapLocationCard();
      break;
    case Choice::kBack:
      ResumeFromDim(false);
      break;
    default:
      break;
  }
}
