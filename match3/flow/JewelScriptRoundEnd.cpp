// JewelScript: the states of a round's end: leaving a finished board (160),
// the board-out (163 to 169), the way back to the map room, the tournament
// room or the engine's menu (170 to 176) and the hand-over to the
// tournament (184).  The award states and the celebration have files of
// their own.
#include "framework/core/ConfigFile.h"
#include "framework/core/Framework.h"
#include "framework/core/Music.h"
#include "framework/core/Sound.h"
#include "framework/scene/AnimationManager.h"
#include "framework/scene/Cast.h"
#include "framework/scene/CastMemberImage.h"
#include "framework/scene/Image.h"
#include "match3/levels/JewelConfigFile.h"
#include "match3/board/JewelGame.h"
#include "match3/rules/JewelGameLogic.h"
#include "match3/board/JewelItem.h"
#include "match3/board/JewelSpace.h"
#include "match3/board/MonkeyTrap.h"
#include "match3/board/GoalLock.h"
#include "framework/scene/CastMemberButton.h"
#include "match3/flow/JewelScript.h"
#include "match3/meta/JewelGameTournament.h"
#include "match3/flow/JewelStates.h"

namespace {

constexpr int kFullMasterAlpha = 255;  // the cast shown whole
constexpr int kEndJewelSettings = 12;      // "cfg/animations/jewelawarded.cfg"
constexpr int kMonkeyTrapSettings = 11; // "cfg/animations/monkeytrap.cfg"
constexpr int kIceWaitMs = 500;
constexpr int kOpenCycleDefaultMs = 1200;
constexpr int kRowStepMs = 50;
constexpr int kLastLandingMs = 700;
constexpr int kFallSpread = 20, kBoardOutFallMs = 700, kFallExtraMs = 500, kBoardOutEasing = 8;
constexpr int kFallRowsBase = 25, kFallRowHeight = 50;
constexpr int kShimmerClearKind = 7;
constexpr int kGoldEndKind = 2;
constexpr int kLeaveMusicFadeMs = 2000;
constexpr int kBoardShowDelayMs = 200;
constexpr int kBoardImageParkX = 50, kBoardImageParkY = 50, kBoardImageFadeMs = 1000;
constexpr int kRoomOutside = 2, kRoomEntryway = 3, kRoomMap = 6;
constexpr int kScreenOutside = 2, kScreenEntryway = 3;
constexpr int kEndGoldQuest = 2;

// Whether a sprite shows `stage`: a sprite keeps its own copy of a picture,
// which shares the original's sheet.
bool ShowsPicture(Image* shown, Image* stage) {
  // A missing picture on either side never matches, so two nulls are not the same picture.
  if (!shown || !stage) return false;
  if (shown == stage) return true;
  // With a sheet present the sheet alone decides, and two pictures cut from one sheet compare as
  // equal. The canvas is compared only for a stage without a sheet, and a null canvas never
  // matches.
  if (stage->GetImageResource()) return shown->GetImageResource() == stage->GetImageResource();
  return stage->GetCanvas() && shown->GetCanvas() == stage->GetCanvas();
}

}  // namespace

// Picks one of three ways out. A tournament board goes to its done state after a second, a lost
// board offers another try or fades to the map without a board-out, and a won board starts the
// board-out at once.
void JewelScript::LeaveFinishedBoard() {
  // The finished board's menu offers nothing more.
  if (_menuButton) _menuButton->SetEnabled(false);
  if (_tournamentMode) {
    HideBoardFaded();
    ChangeState(JewelState::kTournamentDone, 1000);
    return;
  }
  if (!IsBoardWon()) {
    if (OfferTryBoardAgain()) return;  // its answer goes on
    DisposeDialogs();
    if (_board) _board->SetNoFadeIn(false);
    // The room must be set before the fade ends, since kRemoveRound reads it to choose between the
    // map room and tearing the game screen down.
    _pendingRoom = kRoomMap;
    FadeOutToState(1000, JewelState::kRemoveRound);
    return;
  }
  DisposeDialogs();
  ChangeState(JewelState::kBoardOutStart);
  if (_board) _board->SetNoFadeIn(false);
}

void JewelScript::ShowBoardOut() {
  // The marker lets go of its cell here because DeleteBoardSprites later deletes the spaces, and a
  // kept pointer would dangle.
  SetMarkerSpace(nullptr);
  ParkMarker();
  // The board's picture waits out of sight for the host's board-out; one
  // that the host has already handed back to the cast to fade stays put.
  if (_boardImageMember && !_boardImageMember->GetCast()) {
    _boardImageMember->Move(kBoardImageParkX, kBoardImageParkY, true);
  }
  _freeGoldUsable = false;
  UpdateFreeGoldButton(false);
  // BoardOutStep and BoardOutItemLanded share these counters and flags over many entries of one
  // state. They must start afresh for each board, or counts left from the last one would spoil the
  // comparison of landed with falling items.
  _boardOutRow = 0;
  _allRowsSent = false;
  _fallingCount = 0;
  _landedCount = 0;
  _iceHandled = false;
  _monkeysFreed = false;
  ShowBoardFaded();
  ChangeState(JewelState::kBoardOut, kBoardShowDelayMs);
}

// Runs once per entry of kBoardOut and re-enters the state by a delayed change. Thick ice comes
// first, then trapped monkeys, and after that each entry drops one row.
void JewelScript::BoardOutStep() {
  // The flag is not set in this branch, so the count is asked again after 500 ms and the pass
  // repeats while thick ice is left.
  if (!_iceHandled && _logic && _logic->CountThickIce() > 0) {
    PlayIceOverlayAnimations();
    ChangeState(JewelState::kBoardOut, kIceWaitMs);
    return;
  }
  if (!_monkeysFreed && _logic && _logic->CountTrappedMonkeys() > 0) {
    // The ice's entry is over once the monkeys' begins.
    _iceHandled = true;
    OpenMonkeyTraps();
    ConfigFile* traps = _settings[kMonkeyTrapSettings].get();
    // The wait comes from the trap settings, with 1200 ms as the default, and the monkeys are then
    // counted again before any row falls.
    ChangeState(JewelState::kBoardOut, DefineValue(traps, L"OPENCYCLETIMEMAX", kOpenCycleDefaultMs));
    return;
  }
  // Both flags are set once the rows begin, so later entries go straight to the next row without
  // counting ice or monkeys again.
  _iceHandled = true;
  _monkeysFreed = true;
  SetCatcherOverlaysVisible(false);
  _shimmerDone = false;  // each falling row shimmers, whatever ran before
  QueueGoldShimmer(kShimmerClearKind);
  // Rows count upwards from the bottom one (row 0), which falls first.
  const int row = _boardOutRow;
  for (int c = 0; _board && c < JewelGame::kColumns; ++c) {
    JewelItem* item = _board->GetItemSprite(c, row);
    JewelSpace* space = _board->GetSpace(c, row);
    // An empty cell is skipped before the count, because no landing would ever come for it.
    if (!item) continue;
    // The listener and the cue are set before the move starts, and the item is counted as falling.
    // Every counted item has to report its landing, or the two counts never meet and the state is
    // not left.
    item->SetCueListener(this);
    item->SetMoveCue();
    ++_fallingCount;
    const int x = (space ? space->GetX() : item->GetX()) + Framework::RandInt(-kFallSpread, kFallSpread);
    // Row 0 aims at y = 25 * 50 = 1250 and row 1 at 1200, so the rows keep their spacing on the
    // way down. The time varies from 700 ms to about 1200 ms, which makes the items of a row land
    // apart.
    const int y = (kFallRowsBase - _boardOutRow) * kFallRowHeight;
    item->MoveTo(x, y, static_cast<unsigned>(kBoardOutFallMs + Framework::RandInt(0, kFallExtraMs)), kBoardOutEasing, 1.0f);
  }
  Sound::Play(L"AU_FALL", nullptr, 0, 0);
  ++_boardOutRow;
  if (_boardOutRow < JewelGame::kRows) {
    // The next row starts after 50 ms while earlier rows are still falling, since one fall takes
    // at least 700 ms.
    ChangeState(JewelState::kBoardOut, kRowStepMs);
    return;
  }
  _allRowsSent = true;
  // Every item may have landed already (late frames, or an empty board):
  // no landing cue would come to move on.
  if (_landedCount == _fallingCount) ChangeState(JewelState::kEndGoldShimmer, kLastLandingMs);
}

void JewelScript::BoardOutItemLanded() {
  // A landing reported in another state is not counted.
  if (GetState() != JewelState::kBoardOut) return;
  ++_landedCount;
  // Equal counts alone are not enough. If row 0 dropped five items and all five landed before row
  // 1 was sent, 5 == 5 would end the board-out too early; _allRowsSent rules that out.
  if (_allRowsSent && _landedCount == _fallingCount) ChangeState(JewelState::kEndGoldShimmer, kLastLandingMs);
}

void JewelScript::EndGoldShimmer() {
  // A sweep still running is stopped and cleared first; the state comes back.
  if (_sweepRunning) {
    _sweepRunning = false;
    _sweepColumn = 0;
    _sweepRow = 0;
    // The running flag is already false when the state returns after 1 ms, so the second entry
    // goes on to the cells.
    ChangeState(JewelState::kEndGoldShimmer, 1);
    return;
  }
  bool changed = false;
  JewelConfigFile* config = _board ? _board->GetConfig() : nullptr;
  // A missing board or config skips the loop, which leaves the sound out and takes the short wait
  // below.
  for (int c = 0; _board && config && c < JewelGame::kColumns; ++c) {
    for (int r = 0; r < JewelGame::kRows; ++r) {
      JewelSpace* space = _board->GetSpace(c, r);
      if (!space || !space->GetImage()) continue;
      Image* still = nullptr;
      if (ShowsPicture(space->GetImage(), config->goldSpaceImage3)) still = config->goldSpaceImage3;
      // This test comes second, so a cell that matches both pictures ends with goldSpaceImage2. A
      // cell that matches neither is left as it is.
      if (ShowsPicture(space->GetImage(), config->goldSpaceImage2)) still = config->goldSpaceImage2;
      if (!still) continue;
      space->SetImage(still);
      space->SetFrame(0, 0);
      space->ChangeStateForKind(kGoldEndKind);
      changed = true;
    }
  }
  if (changed) Sound::Play(L"AU_END_GOLD_SHIMMER", nullptr, 0, 0);
  // The 700 ms leave time for the change to be seen and heard; with no cell changed, 100 ms are
  // enough.
  ChangeState(JewelState::kDeleteBoardSprites, changed ? 700 : 100);
}

// Works in two passes, all items first and then all spaces, so that no space is deleted while the
// board still has item sprites. The board object itself goes in the next state.
void JewelScript::DeleteBoardSprites() {
  _shimmerDone = false;  // the shimmer state goes with the board
  _boardGone = true;
  SetGoalLockOverlaysVisible(false);
  SetTrapOverlaysVisible(false);
  for (int c = 0; _board && c < JewelGame::kColumns; ++c) {
    for (int r = 0; r < JewelGame::kRows; ++r) {
      if (JewelItem* item = _board->GetItemSprite(c, r)) {
        // The board's pointer is cleared before the item is deleted, and so is the space's when it
        // names this same item.
        _board->SetItemSprite(c, r, nullptr);
        if (JewelSpace* space = _board->GetSpace(c, r); space && space->GetItem() == item) space->SetItem(nullptr);
        if (Cast* cast = item->GetCast()) {
          // A sprite in a cast is deleted through that cast; one without a cast is deleted
          // directly. The spaces below follow the same rule.
          cast->SafeDelete(item);
        } else {
          delete item;
        }
      }
    }
  }
  for (int c = 0; _board && c < JewelGame::kColumns; ++c) {
    for (int r = 0; r < JewelGame::kRows; ++r) {
      if (JewelSpace* space = _board->GetSpace(c, r)) {
        // Clears the item pointer whatever it holds, including one the first pass left because it
        // differed from the board's sprite.
        space->SetItem(nullptr);
        _board->SetSpace(c, r, nullptr);
        if (Cast* cast = space->GetCast()) {
          cast->SafeDelete(space);
        } else {
          delete space;
        }
      }
    }
  }
  ChangeState(JewelState::kDeleteBoard, 10);
}

// The first case that fits wins, in this order: tournament, lost board, waiting jewels, final
// celebration, map room. A lost board goes back to kRoundInit, and waiting jewels come before the
// celebration.
void JewelScript::ChooseAfterBoardOut() {
  if (_tournamentMode) {
    ChooseTournamentBoard();
    ChangeState(JewelState::kGameModeAndImages);
    return;
  }
  if (!IsBoardWon()) {
    ChangeState(JewelState::kRoundInit);
    return;
  }
  ConfigFile* jewels = _settings[kEndJewelSettings].get();
  // Without loaded award settings the waiting jewels are passed over and the choice goes on below.
  if (jewels && jewels->HasContent() && (_jewelPending[kSlotA] > 0 || _jewelPending[kSlotB] > 0)) {
    if (AnimationManager* manager = _framework ? _framework->GetMainAnimationManager() : nullptr) {
      manager->SetMasterInput(false);
    }
    ChangeState(JewelState::kNextJewel, 1);
    return;
  }
  const int level = _logic ? _logic->GetLevelNumber() : 0;
  // Needs the final level, its completed gold quest and a celebration not yet shown. Without game
  // logic the level counts as 0.
  if (!_celebrationShown && _levels && level == _levels->finalLevel && IsRegionQuestComplete(level, kEndGoldQuest)) {
    // The outside room makes kRemoveRound go on to kTearDownGame instead of the map room.
    _pendingRoom = kRoomOutside;
    _celebrationDue = true;
    _screenKind = kScreenOutside;
    FadeOutToState(3000, JewelState::kRemoveRound);
    return;
  }
  ChangeState(JewelState::kLeaveForMap, 500);
}

void JewelScript::LeaveForMapRoom() {
  ConfigFile* s = _settings[kEndJewelSettings].get();
  CastMemberImage* jewel = _jewelSprite[kSlotA];
  // The move to the centre is for a lone jewel in slot A; with one shown in slot B as well, the
  // fade starts directly.
  if (s && s->HasContent() && jewel && _jewelShown[kSlotA] > 0 && _jewelShown[kSlotB] == 0) {
    const int cx = DefineValue(s, L"MOVE_TO_CENTER_X", 400), cy = DefineValue(s, L"MOVE_TO_CENTER_Y", 300);
    const int jx = DefineValue(s, L"JEWEL_CENTER_SIZE_OFFSET_X", -64);
    const int jy = DefineValue(s, L"JEWEL_CENTER_SIZE_OFFSET_Y", -64);
    const int sx = DefineValue(s, L"SHINE_CENTER_SIZE_OFFSET_X", -175);
    const int sy = DefineValue(s, L"SHINE_CENTER_SIZE_OFFSET_Y", -175);
    // With the defaults the jewel's target is 400 - 64 = 336 across and 300 - 64 = 236 down. Only
    // a jewel lower than 236 is moved; one at or above that height stays put.
    if (jewel->GetY() > cy + jy) {
      // The targets are written into the settings before ContinueAnimation is handed the same file
      // for the jewel and its shine. The shine's defaults give 225 and 125.
      WriteDefine(s, L"JEWEL_MOVE_TO_CENTER_X", cx + jx);
      WriteDefine(s, L"JEWEL_MOVE_TO_CENTER_Y", cy + jy);
      WriteDefine(s, L"SHINE_MOVE_TO_CENTER_X", cx + sx);
      WriteDefine(s, L"SHINE_MOVE_TO_CENTER_Y", cy + sy);
      jewel->ContinueAnimation(s, nullptr, 105, 1);
      if (_shineSprite[kSlotA]) _shineSprite[kSlotA]->ContinueAnimation(s, nullptr, 106, 1);
      ChangeState(JewelState::kFadeToMap, 1500);
      return;
    }
  }
  ChangeState(JewelState::kFadeToMap);
}

void JewelScript::DeleteBoardImageMember() {
  CastMemberImage* member = _boardImageMember;
  // The fields are cleared before the member is deleted, so a second call finds nothing. That
  // matters because both kBoardOutEnd and RemoveRoundMembers call this.
  _boardImageMember = nullptr;
  _boardImageRound = nullptr;
  if (!member) return;
  if (Cast* cast = member->GetCast()) {
    member->DeleteOnRemovedFromCast(true);
    cast->SafeDelete(member);
  } else {
    delete member;
  }
}

void JewelScript::HandOverBoardImage() {
  // The room comes back without the board; the board's picture, over it
  // where it was, fades away.
  LoadRoomBackground(true);
  if (_boardImageMember) {
    const FrPoint at = GetBoardPicturePosition();
    // The picture may be in another cast or in none; it joins the game cast before it is placed,
    // shown and faded.
    if (Cast* game = GetGameCast(); game && _boardImageMember->GetCast() != game) _boardImageMember->SetCast(game);
    _boardImageMember->Move(at.x, at.y, true);
    _boardImageMember->Show();
    // The fade does not clear _boardImageMember, so the member stays known to the script until
    // DeleteBoardImageMember.
    _boardImageMember->FadeOut(0, kBoardImageFadeMs, this);
  }
  Sound::Play(L"AU_BOARD_OUT", nullptr, 0, 0);
}

void JewelScript::RemoveRoundMembers() {
  // A board left while its tournament request runs drops the answer that
  // would otherwise move the script on over the room the player went to.
  if (JewelGameTournament* game = GetTournamentGame()) game->AbandonRequest();
  DeleteBoardImageMember();
  if (AnimationManager* manager = _framework ? _framework->GetMainAnimationManager() : nullptr) {
    manager->SetFadePriority(-2);
  }
  DeleteMiniBoard();
  ClearBoardSprites();
  StopLoadingThreads();
}

void JewelScript::TearDownGameScreen() {
  if (AnimationManager* manager = _framework ? _framework->GetMainAnimationManager() : nullptr) {
    manager->SetFadePriority(-2);
  }
  _requestedLevelNumber = 0;
  RemoveVersusMembers();
  _museumStart = true;  // the engine's menu comes back to the museum
  // Without the high detail's fades the screen is shown whole again at once.
  if (_framework && !_framework->GetHighDetail()) {
    if (Cast* current = GetCast()) {
      if (AnimationManager* manager = current->GetAnimationManager()) manager->SetMasterAlpha(kFullMasterAlpha);
    }
  }
  // The background is taken off the cast before the image is deleted, or the cast would be left
  // with a dangling pointer.
  if (Cast* cast = GetGameCast()) cast->SetBackground(static_cast<Image*>(nullptr));
  delete _background;
  _background = nullptr;
  ChangeState(JewelState::kEngineMenu);
}

// Returns true when the state belongs to the round's end, even if it only waited, and false for a
// state it does not know. Award and celebration states are tried first.
bool JewelScript::DoRoundEndState(int state) {
  if (DoAwardState(state) || DoCelebrationState(state)) return true;
  switch (state) {
    case JewelState::kLeaveFinishedBoard:  // 160
      // A true answer from WaitWhilePaused means the step must not run on this entry; the other
      // states that ask it return in the same way.
      if (!WaitWhilePaused(state)) LeaveFinishedBoard();
      return true;
    case JewelState::kBoardOutStart:  // 163
      _roundInPlay = false;
      ShowBoardOut();
      return true;
    case JewelState::kBoardOut:  // 164
      BoardOutStep();
      return true;
    case JewelState::kEndGoldShimmer:  // 165
      EndGoldShimmer();
      return true;
    case JewelState::kDeleteBoardSprites:  // 166
      DeleteBoardSprites();
      return true;
    case JewelState::kDeleteBoard:  // 167
      if (WaitWhilePaused(state)) return true;
      DeleteBoard();
      ChangeState(JewelState::kFadeMusic, _tournamentMode ? 1 : 250);
      return true;
    case JewelState::kFadeMusic:  // 168
      if (WaitWhilePaused(state)) return true;
      Music::FadeOut(kLeaveMusicFadeMs);
      _musicState = 0;
      SlideAwayMiniBoard();
      ChangeState(JewelState::kBoardOutEnd, 10);
      return true;
    case JewelState::kBoardOutEnd:  // 169
      if (WaitWhilePaused(state)) return true;
      // The board's picture goes with its board: a board dealt again
      // builds its picture, overlays and opening sound anew.
      DeleteBoardImageMember();
      DeleteMiniBoard();
      ChooseAfterBoardOut();
      return true;
    case JewelState::kLeaveForMap:  // 170
      LeaveForMapRoom();
      return true;
    case JewelState::kFadeToMap:  // 171
      // The region's images are requested before the 2000 ms fade, so loading can use that time;
      // kRemoveRound checks whether they are there.
      LoadRegionImages(_requestedLevelNumber, true);
      _pendingRoom = kRoomMap;
      FadeOutToState(2000, JewelState::kRemoveRound);
      return true;
    case JewelState::kBuildMuseumRoom:  // 172
      BuildMuseumRoom(false);
      if (_screenKind == kScreenOutside) ChangeState(JewelState::kOutsideMuseumFadeIn);
      if (_screenKind == kScreenEntryway) ChangeState(JewelState::kEntrywayFadeIn);
      return true;
    case JewelState::kTearDownGame:  // 173
      TearDownGameScreen();
      return true;
    case JewelState::kRemoveRound:  // 174
      RemoveRoundMembers();
      // Only the entryway and the outside leave the game screen. Other rooms lead to the map, at
      // once if no level is requested or its images are loaded, otherwise through
      // kWaitRegionImages.
      if (_pendingRoom == kRoomEntryway || _pendingRoom == kRoomOutside) {
        ChangeState(JewelState::kTearDownGame);
      } else if (_requestedLevelNumber > 0 && !IsRegionSetLoaded(_requestedLevelNumber)) {
        LoadRegionImages(_requestedLevelNumber, true);
        ChangeState(JewelState::kWaitRegionImages);
      } else {
        ChangeState(JewelState::kMapRoom, 50);
      }
      return true;
    case JewelState::kWaitRegionImages:  // 175
      if (IsRegionSetLoaded(_requestedLevelNumber)) {
        ChangeState(JewelState::kMapRoom);
      } else {
        // Asks again every 50 ms; the loaded set is the only way from here to the map room.
        ChangeState(JewelState::kWaitRegionImages, 50);
      }
      return true;
    case JewelState::kToTournamentRoom:  // 176
      // The same clean-up as in kRemoveRound, but _pendingRoom is not consulted because the target
      // is fixed.
      RemoveRoundMembers();
      ChangeState(JewelState::kTournamentRoomDark, 50);
      return true;
    case JewelState::kTournamentExchange:  // 184
      ChangeState(JewelState::kTournamentStart);
      return true;
    default:
      return false;
  }
}
