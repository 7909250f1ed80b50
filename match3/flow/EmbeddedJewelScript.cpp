#include "match3/flow/EmbeddedJewelScript.h"

#include <cstdint>

#include "framework/core/Framework.h"
#include "framework/core/Music.h"
#include "framework/dialogs/ConfigFileSplash.h"
#include "framework/scene/Cast.h"
#include "framework/scene/CastMemberButton.h"
#include "framework/scene/Image.h"
#include "match3/board/JewelGame.h"
#include "match3/levels/JewelConfigFile.h"
#include "match3/levels/RoundRecord.h"
#include "match3/rules/JewelGameLogic.h"
#include "match3/board/JewelItem.h"
#include "match3/board/JewelMarker.h"
#include "match3/board/JewelSpace.h"
#include "match3/flow/JewelStates.h"
#include "host/FrameworkGameAbi.h"

namespace {
// Host events carry 1 and 2 where they have nothing to say.
void* const kScriptValueA = reinterpret_cast<void*>(intptr_t{1});
void* const kScriptValueB = reinterpret_cast<void*>(intptr_t{2});
constexpr int kTurnedSpace = 2;     // the logic's space value of a gold cell
constexpr int kFreeGoldCoins = 10;  // coins a cell turned by the host's free gold earns
// The picture behind the board while the game waits for the host.
}  // namespace

EmbeddedJewelScript::EmbeddedJewelScript(Framework* framework, GameTime* time) : JewelScript(framework, time) {
  SetName(L"EmbeddedJewelScript");
}

void EmbeddedJewelScript::SendHostEvent(int event) {
  if (_framework) _framework->SendKXN2HostEvent(event, kScriptValueA, kScriptValueB);
}

// The board's quest is completed when the board was won: a board that ran
// out of moves or time, or lost its race, is over but not completed.
bool EmbeddedJewelScript::IsQuestCompleted() const { return IsBoardWon(); }

void EmbeddedJewelScript::StartPlayingLevel(int level, int round) {
  DebugVar2(0, L"KX Start Playing Level %d, %d", level, round);
  SetAllUnlocked(true);
  SetRequestedLevelNumber(level);
  EnsureLogic();
  _logic->SetQuestType(IsGoldQuestRound(level, round) ? 2 : 1);
  if (!_logic->SetLevelAndRound(level, round)) DebugVar2(0, L"The level description has no round %d of level %d.", round, level);
  SetBlacklisted(false);
  _boardInPlay = true;
  ChangeState(JewelState::kRoundSetUp);
}

void EmbeddedJewelScript::RequestStartLevel(int level, int round) {
  if (GetState() == JewelState::kWaitForHost) {
    StartPlayingLevel(level, round);
    return;
  }
  _startPending = true;
  _requestedLevel = level;
  _requestedRound = round;
}

void EmbeddedJewelScript::ApplyHostFreeGold(int x, int y) {
  int column = -1;
  int row = -1;
  if (!_board || !_logic || !_board->FindSpaceAt(x, y, column, row)) {
    // The host gives its hint back on this answer: the wand it took out
    // goes away with it, and putting it away says nothing more.
    SendHostEvent(kHostEventFreeGoldNotApplied);
    SpendFreeGold();
    SetFreeGoldMode(kCursorArrow);
    return;
  }
  _logic->SetSpace(column, row, kTurnedSpace);
  _playerMove.cells.push_back(FrPoint(column, row));
  if (JewelSpace* space = _board->GetSpace(column, row)) {
    space->ResetState(0);
    space->AddPoints(kFreeGoldCoins);
  }
  _logic->MarkCellChanged(column, row);
  _board->PlayItemSound();
  // The host's hint is spent on this cell: the wand goes away without the
  // "not applied" that would give the hint back.
  SpendFreeGold();
  SetFreeGoldMode(kCursorArrow);
  SendHostEvent(kHostEventFreeGoldApplied);
}

bool EmbeddedJewelScript::TakeKeyPressAsHostFreeGold(int x, int y) {
  if (GetFreeGoldMode() != kCursorWand) return false;
  ApplyHostFreeGold(x, y);
  return true;
}

void EmbeddedJewelScript::DoScript(unsigned now) {
  JewelScript::DoScript(now);
  JewelMarker* marker = GetMarker();
  const int mode = marker ? marker->GetMode() : JewelGame::kMarkerParked;
  const bool held = _board && GetMarkerSpace() &&
                    (mode == JewelGame::kMarkerMouse || mode == JewelGame::kMarkerPadSelect);
  if (held == _pickHeld) return;
  _pickHeld = held;
  SendHostEvent(held ? kHostEventPickHeld : kHostEventPickDropped);
}

void EmbeddedJewelScript::RequestLeave() {
  if (IsQuestCompleted()) {
    SendHostEvent(kHostEventLeaveAnswered);
    _leavePending = false;
    return;
  }
  // A board past its play already reports its outcome and its end: the
  // request is for no board and is dropped.
  if (!_boardInPlay) return;
  _leavePending = true;
}

bool EmbeddedJewelScript::ShowPopupHint(int hint, int x, int y, int closeMs) {
  if (_leavePending || _abortPending) return false;
  return JewelScript::ShowPopupHint(hint, x, y, closeMs);
}

void EmbeddedJewelScript::RequestAbort() {
  if (GetState() == JewelState::kWaitForHost) return;
  // A start not yet carried out never comes.
  _startPending = true;
  _requestedLevel = -1;
  _requestedRound = -1;
  // Only a board still in play is taken out; one past its play goes on its
  // own, and the next board must not inherit the request.
  if (_boardInPlay) _abortPending = true;
}

void EmbeddedJewelScript::ShowHostedRoom() {
  RemoveVersusMembers();
  // The board's sprites go for good: those in the cast with their removal,
  // the cells the board had taken off the screen at once.
  if (_board) {
    for (int column = 0; column < JewelGame::kColumns; ++column) {
      for (int row = 0; row < JewelGame::kRows; ++row) {
        if (JewelItem* item = _board->GetItemSprite(column, row)) {
          if (item->GetCast()) {
            item->DeleteOnRemovedFromCast(true);
          } else {
            if (JewelSpace* under = _board->GetSpace(column, row)) under->SetItem(nullptr);
            _board->SetItemSprite(column, row, nullptr);
            delete item;
          }
        }
        if (JewelSpace* space = _board->GetSpace(column, row)) {
          if (space->GetCast()) {
            space->DeleteOnRemovedFromCast(true);
          } else {
            if (JewelItem* on = _board->GetItemSprite(column, row)) on->SetSpace(nullptr);
            space->SetItem(nullptr);
            _board->SetSpace(column, row, nullptr);
            delete space;
          }
        }
      }
    }
  }
  ClearBoardSprites();
  DeleteLobbyObjects();
  DeleteTournamentRoomObjects();
  SetMapRoomBackground();
}

std::wstring EmbeddedJewelScript::RoomPictureKey() const {
  // The round the host asked for: its record is dealt only later, and the
  // picture is asked for ahead, before the deal.
  const RoundRecord* round =
      _logic && _levels ? _levels->GetRound(_logic->GetLevelNumber(), _logic->GetRoundNumber()) : nullptr;
  if (round && !round->hostedRoomImageKey.empty()) return round->hostedRoomImageKey;
  return JewelScript::RoomPictureKey();
}

void EmbeddedJewelScript::DoState(int state) {
  if (state != JewelState::kMapRoom) JewelScript::DoState(state);
  switch (state) {
    case JewelState::kStart:
      if (ConfigFileSplash* splash = GetSplashConfig()) splash->noMenu = true;
      break;
    case JewelState::kCreateLogic:
      if (GetNextState() == JewelState::kMapRoom) ChangeState(JewelState::kLeaveBoard);
      break;
    case JewelState::kMapRoom:
      AnimatedAppScript::DoState(state);
      ShowHostedRoom();
      SetGameMode(1);
      SetTournamentMode(false);
      ChangeState(JewelState::kLeaveBoard);
      break;
    case JewelState::kRoundInit:
    case JewelState::kBoardViewFadeIn:
      // The host offers its own menu.
      if (_menuButton) {
        _menuButton->SetEnabled(false);
        _menuButton->Hide();
      }
      break;
    case JewelState::kTurnPoll:
      if (_abortPending || _leavePending) {
        if (_leavePending) SendHostEvent(kHostEventLeaveCarriedOut);
        if (_board) _board->SetStopped(true);
        _abortPending = false;
        _leavePending = false;
        _boardInPlay = false;
        SetFreeGoldMode(1);
        ChangeState(JewelState::kBoardOutStart);
      }
      break;
    case JewelState::kRoundEnded:
      _boardInPlay = false;
      SendHostEvent(IsQuestCompleted() ? kHostEventFirstOutcome : kHostEventSecondOutcome);
      ChangeState(JewelState::kBoardOutStart);
      break;
    case JewelState::kBoardOutEnd:
      ChangeState(JewelState::kMapRoom);
      break;
    case JewelState::kLeaveBoard:
      DisposeDialogs();
      delete _levelMusic;
      _levelMusic = nullptr;
      _levelMusicLevel = -1;
      ReleaseBrochureImages();
      ReleaseLevelImages();
      ReleaseRegionImages();
      ReleaseMapRoomImages();
      ReleaseTournamentRoomImages();
      DeleteBoard();
      // The board's ended loading threads go with it: none is kept for the
      // rest of the run.  One still loading stays until it ends.
      ForgetEndedLoadingThreads();
      // The waiting picture that the first leave of a board puts up is read
      // while the game waits, not in a frame of the board; the board's
      // sounds are decoded then too (on a loading thread where one runs).
      PrepareBoardSounds();
      // Nothing the host asked of this board reaches the next one.
      _boardInPlay = false;
      _abortPending = false;
      _leavePending = false;
      ChangeState(JewelState::kWaitForHost);
      SendHostEvent(kHostEventBoardGone);
      _idleTicks = 0;
      break;
    case JewelState::kWaitForHost:
      HandOverBoardSounds();
      if (_startPending) {
        _startPending = false;
        if (_requestedLevel != -1 && _requestedRound != -1) {
          StartPlayingLevel(_requestedLevel, _requestedRound);
          break;
        }
      }
      ++_idleTicks;
      if (_idleTicks == kIdleStepsBeforeBackground && _logic && _logic->GetLevelNumber() > 0) {
        LoadRoomBackground(true);
      }
      ChangeState(JewelState::kWaitForHost, kWaitStepMs);
      break;
    default:
      break;
  }
}
