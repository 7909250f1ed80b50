// JewelScript: a round's set-up, states 119 to 134: the player's state, the
// round's game mode and level images, the HUD and the round's cells, the
// board view with the music and the fade-in, the board picture, buried
// items and ice, and the items falling in row by row.
#include <cstdio>
#include <string>

#include "framework/core/ConfigFile.h"
#include "framework/core/Framework.h"
#include "framework/core/Music.h"
#include "framework/core/Sound.h"
#include "framework/scene/AnimationManager.h"
#include "framework/scene/Cast.h"
#include "framework/scene/CastMemberImage.h"
#include "framework/scene/CastMemberTextImage.h"
#include "framework/scene/Image.h"
#include "framework/scene/ImageResource.h"
#include "match3/levels/JewelConfigFile.h"
#include "match3/board/JewelGame.h"
#include "match3/rules/JewelGameLogic.h"
#include "match3/board/JewelItem.h"
#include "match3/levels/JewelLevelRecord.h"
#include "match3/board/JewelMarker.h"
#include "match3/board/JewelSpace.h"
#include "match3/levels/RoundRecord.h"
#include "match3/opponents/ScoreBox.h"
#include "match3/opponents/VersusAI.h"
#include "match3/flow/JewelScript.h"
#include "match3/flow/RecentLog.h"
#include "match3/flow/JewelScriptRoundBoardHost.h"
#include "match3/flow/JewelStates.h"
#include "match3/flow/JewelScriptEventsIds.h"
#include "match3/meta/FreeGoldButton.h"
#include "match3/meta/JewelGameTournament.h"
#include "host/FrameworkGameAbi.h"

namespace {

using S = JewelState;
using L = JewelGameLogic;

constexpr int kPauseRetryMs = 100;
constexpr int kLevelImagesPollMs = 50, kLevelImagesSettleMs = 250;
constexpr int kFadeInMs = 1000, kFullAlpha = 255;
constexpr int kBoardImagePriority = 999;
constexpr int kBuriedPriority = 71, kIcePriority = 73, kIceBottomPriority = 74, kIceTopPriority = 72;
constexpr int kBuriedFadeMs = 500, kIceFadeMs = 2000;
constexpr int kAfterIceMs = 1, kAfterNoIceMs = 500, kOverlaysMs = 1500;
constexpr int kCountersMs = 400, kCountersAgainMs = 100, kAbandonMs = 300;
constexpr int kFallRowMs = 75;
// The falls: a start above the board, a time that shortens for higher rows.
constexpr int kFallSpreadX = 20, kFallTopY = -50, kFallBottomY = -30;
constexpr int kFallBaseMs = 400, kFallPerRowMs = 30, kFallJitterMs = 100;
constexpr int kFallEasing = 10;
constexpr int kWarmingLoop = 66, kWarmingDx = -7, kWarmingDy = -5, kCaughtDy = -13, kCaughtPriority = 20;
constexpr int kMapRoom = 6, kTournamentRoom = 7;
constexpr int kGameModeVersus = 4;
// Host events carry 1 and 2 where they have nothing to say.
void* const kValueA = reinterpret_cast<void*>(intptr_t{1});
void* const kValueB = reinterpret_cast<void*>(intptr_t{2});

std::wstring SetUpKey(const wchar_t* format, int a) {
  wchar_t text[64];
  std::swprintf(text, 64, format, a);
  return text;
}

int SetUpInt(ConfigFile* file, const std::wstring& section, const std::wstring& key, int def) {
  if (!file) return def;
  return static_cast<int>(static_cast<double>(file->Value(section, key, static_cast<double>(def))));
}

bool IsBuried(int space) { return space == L::kBuried2 || space == L::kBuried1 || space == L::kBuriedBroken; }
bool IsIce(int space) { return space == L::kThickIce || space == L::kThinIce; }

}  // namespace

JewelBoardHost* JewelScript::GetBoardHost() {
  if (!_boardHost) _boardHost = std::make_unique<JewelScriptRoundBoardHost>(this);
  return _boardHost.get();
}

bool JewelScript::WaitWhilePaused(int state) {
  if (!IsPauseFlagSet()) return false;
  ChangeState(state, kPauseRetryMs);
  return true;
}

const RoundRecord* JewelScript::CurrentRound() const { return _logic ? _logic->GetRoundRecord() : nullptr; }

bool JewelScript::IsGoldQuest() const { return _logic && _logic->GetQuestType() == 2; }

FrPoint JewelScript::GetBoardPicturePosition() const {
  const RoundRecord* round = CurrentRound();
  if (!round) return FrPoint(0, 0);
  return IsGoldQuest() ? round->goldQuestOffset : round->offset;
}

FrPoint JewelScript::GetBoardPosition() const {
  const RoundRecord* round = CurrentRound();
  if (!round) return FrPoint(0, 0);
  const FrPoint offset = IsGoldQuest() ? round->goldQuestOffset : round->offset;
  const FrPoint row = IsGoldQuest() ? round->goldQuestRowOffset : round->rowOffset;
  return FrPoint(offset.x + row.x, offset.y + row.y);
}

void JewelScript::PlayRoundSound(const wchar_t* name) {
  AppendRecent(_roundSounds, name, kRecentLogLimit);
  Sound::Play(name, nullptr, 0, 0);
}

void JewelScript::PlayRoundSoundOneOf(const wchar_t* group) {
  AppendRecent(_roundSounds, group, kRecentLogLimit);
  Sound::PlayOneOf(group, nullptr, 0, 0, false);
}

void JewelScript::AbandonRound() {
  if (_framework && _framework->IsEmbeddedInKXN2Host()) {
    _framework->SendKXN2HostEvent(kHostEventSecondOutcome, kValueA, kValueB);
  }
  if (_tournamentMode) {
    _pendingRoom = kTournamentRoom;
    ChangeState(S::kToTournamentRoom, kAbandonMs);
  } else {
    _pendingRoom = kMapRoom;
    ChangeState(S::kRemoveRound, kAbandonMs);
  }
}

void JewelScript::AbandonRoundNotSetUp() {
  // Hosted, the host is told which file could not make the board and the
  // board is taken down at once: the round's removal would wait for good on
  // pictures of a level the description lacks.
  if (_framework && _framework->IsEmbeddedInKXN2Host()) {
    const std::wstring file = _levels ? _levels->GetFileName() : std::wstring();
    _framework->SendKXN2HostEvent(kHostEventBoardNotSetUp, file.empty() ? nullptr : const_cast<wchar_t*>(file.c_str()),
                                  nullptr);
    ChangeState(S::kLeaveBoard);
    return;
  }
  AbandonRound();
}

bool JewelScript::DoRoundSetUpState(int state) { return DoRoundSetUpStep(state); }

bool JewelScript::DoRoundSetUpStep(int state) {
  switch (state) {
    case S::kPlayerState:
      DoPlayerState();
      return true;
    case S::kGameModeAndImages:
      DoGameModeState();
      return true;
    case S::kLevelImagesWait:
      if (_logic && GetLoadedLevelSet() == _logic->GetLevelNumber()) {
        ChangeState(S::kRoundInit, kLevelImagesSettleMs);
      } else {
        ChangeState(S::kLevelImagesWait, kLevelImagesPollMs);
      }
      return true;
    case S::kRoundInit:
      if (IsRoomBackgroundBeingPrepared()) {
        ChangeState(S::kRoundInit, kLevelImagesPollMs);
        return true;
      }
      DoRoundInitState();
      return true;
    case S::kBoardViewFadeIn:
      DoBoardViewState();
      return true;
    case S::kGameModeBranch:
      ChangeState(_gameMode == kGameModeVersus || IsOpponentGame() ? S::kRivalSetUp : S::kBoardImage);
      return true;
    case S::kBoardImage:
      DoBoardImageState();
      return true;
    case S::kBakeBoard:
      DoBakeBoardState();
      return true;
    case S::kClearCounters:
      if (WaitWhilePaused(state)) return true;
      ClearListenerCounters();
      ClearScoreBoxes();
      _buriedCount = 0;
      ChangeState(S::kClearCountersAgain, kCountersMs);
      return true;
    case S::kClearCountersAgain:
      if (WaitWhilePaused(state)) return true;
      ClearListenerCounters();
      ClearScoreBoxes();
      ChangeState(S::kRoundItems, kCountersAgainMs);
      return true;
    case S::kRoundItems:
      DoRoundItemsState();
      return true;
    case S::kBuriedAndIce:
      DoBuriedAndIceState();
      return true;
    case S::kBuriedOverlays:
      DoBuriedOverlayState();
      return true;
    case S::kItemsFall:
      DoItemsFallState();
      return true;
    default:
      return false;
  }
}

void JewelScript::ClearListenerCounters() {
  // Of the counters the board model reports, the board keeps only the
  // count of cells that add-space items added; the others it shows nowhere.
  GetBoardHost()->SetCellsAdded(0);
}

void JewelScript::ClearScoreBoxes() {
  if (_gameMode != kGameModeVersus) return;
  for (ScoreBox* box : {_rivalSide.scoreBox, _playerSide.scoreBox})
    if (box) box->BumpScore(0);
}

void JewelScript::DoPlayerState() {
  // The application's current player file: the chosen player's ".plr"
  // stand-alone, the host's player's ".cfg" hosted (the host's name set it).
  if (!PlayerFile()) ReopenPlayerFile();
  DumpPlayerConfig();
  GetTournamentPlayerName(true);
  GetTournamentPlayerLocation(true);
  GetTournamentRating(true);
  GetHighestRating(true);
  GetTournamentWins(true);
  GetTournamentLosses(true);
  GetTournamentTies(true);
  GetBeatAverage(true);
  GetExperience(true);
  ConfigFile* file = PlayerFile();
  EnsureLogic();
  _blacklisted = SetUpInt(file, L"tournament", L"blacklisted", 0) != 0;
  _logic->SetConsecutiveLosses(SetUpInt(file, L"state", L"conseclosses", 0));
  // The final celebration runs once per player: the player's file says
  // whether it ran in an earlier game.  Without a file the mark the
  // celebration left in this run stands.
  if (file) _celebrationShown = SetUpInt(file, L"state", L"wincelebrationshowed", 0) != 0;
  for (int hint = 1; hint < kHintFlags; ++hint) {
    _hintsShown[hint] = SetUpInt(file, L"hints", SetUpKey(L"hint%d", hint), 0) != 0 ? 1 : 0;
  }
  _logic->SetScore(0);
  _freeGoldCharges = 0;
  _pendingFreeGoldAward = 0;
  UpdateFreeGoldButton(false);
  PrepareRoomBackground();  // shown by the round's first state below
  ChangeState(S::kGameModeAndImages);
}

void JewelScript::DoGameModeState() {
  EnsureLogic();
  const int level = _logic->GetLevelNumber();
  _gameMode = SetUpInt(_levels.get(), SetUpKey(L"level%d", level), SetUpKey(L"r%dgamemode", _logic->GetRoundNumber()), 1);
  StartVersusPicturesAhead();
  if (GetLoadedLevelSet() == level) {
    ChangeState(S::kRoundInit);
    return;
  }
  LoadLevelImages(level, true);
  ChangeState(S::kLevelImagesWait);
}

void JewelScript::DoRoundInitState() {
  EnsureLogic();
  const int level = _logic->GetLevelNumber();
  _boardShown = false;
  // A board set up starts out of play, with no swap in hand and no leave
  // asked for.
  _roundInPlay = false;
  _moveMadeFlag = false;
  _leaving = false;
  _boardRestart = false;
  CreateRoundHud(level);
  if (_tournamentMode) {
    if (_scoreText) _scoreText->SetTextNumber(_logic->GetScore(), false);
    UpdateTournamentScore();
  }
  if (_freeGoldButton) _freeGoldButton->RefreshImageResource();
  // The HUD chose the label by the round's game mode; a tournament game
  // takes the tournament's label whatever its mode.  (Binding the same key
  // again would release the picture before taking it.)
  if (_specialLabel && _tournamentMode != (_gameMode == kTournamentGameMode)) {
    _specialLabel->SetImageResource(std::wstring(_tournamentMode ? kTournamentSpecialLabelSheet : kSpecialLabelSheet));
  }
  _pendingRoom = -1;
  _screenKind = 8;
  if (_tournamentMode) {
    _screenKind = 9;
    _logic->SetScore(0);
    if (_scoreText) _scoreText->SetTextNumber(0, false);
    UpdateTournamentScore();
    _freeGoldCharges = 0;
    UpdateFreeGoldButton(false);
  }
  if (_levels) _levels->winOnFirstMove = false;
  _outcomeShown = false;
  _boardWon = false;  // a new board is not won yet
  _bonusMode = false;
  _logic->SetBonusMode(false);
  _freeGoldCharges = 0;
  UpdateFreeGoldButton(false);
  _hintedItems[0] = _hintedItems[1] = nullptr;
  const RoundRecord* round = _logic->SetLevelAndRound(level, _logic->GetRoundNumber());
  if (!_logic->InitRound(round)) {
    DebugVar2(-1, L"Round did not initialize properly. Check for an invalid level or round number in the player cfg "
                  L"file.");
    DebugFlush();
    // The later states need the round's record: the round goes back to its
    // room as one that could not be set up.
    AbandonRoundNotSetUp();
    return;
  }
  PreloadAwardImages();
  _logic->SetLevelAndRound(round->levelNumber, round->number);
  _boardInPlay = false;
  ClearAwardBookkeeping();
  if (_marker) _marker->SetMode(0);
  SetMarkerSpace(nullptr);
  LoadRoomBackground(true);
  DropBoardImageOfAnotherBoard(CurrentRound());
  ComposeBoardBackground();
  // The free-gold button and its label belong to rounds with free-gold items.
  if (!RoundHasFreeGoldItems()) {
    if (_freeGoldButton) _freeGoldButton->Hide();
    if (_specialLabel) _specialLabel->Hide();
  }
  ChangeState(S::kBoardViewFadeIn);
}

void JewelScript::ClearAwardBookkeeping() {
  for (int slot = 0; slot < 2; ++slot) {
    _jewelPending[slot] = 0;
    _jewelShown[slot] = 0;
    _artifactAward[slot] = 0;
  }
  // A trophy still to be announced in the tournament room keeps its place.
  for (int t = 0; t < kTrophies; ++t) {
    _trophyPending[t] = 0;
    _trophyShown[t] = 0;
  }
}

void JewelScript::PreloadAwardImages() {
  if (_tournamentMode) {
    for (int trophy = 1; trophy <= kTrophies; ++trophy) {
      if (GetTrophyAwarded(trophy)) continue;
      LoadTrophyAwardedImages(trophy, true);
      return;
    }
    return;
  }
  const JewelLevelRecord* record = CurrentLevelRecord();
  if (!record || !_levels || !_logic || _logic->GetLevelNumber() >= _levels->finalLevel) return;
  const int quest = _logic->GetQuestType() == 1 ? record->awardItemTypeInSilverQuest : record->awardItemTypeInGoldQuest;
  if (quest > 0 && !GetJewelAwarded(quest)) {
    LoadJewelAwardedImages(quest, true);
  } else if (const int third = record->awardItemTypeInHiddenQuest; third > 0 && !GetJewelAwarded(third)) {
    LoadJewelAwardedImages(third, true);
  }
}

void JewelScript::DoBoardViewState() {
  EnsureLogic();
  const RoundRecord* round = CurrentRound();
  if (!round) {
    AbandonRound();
    return;
  }
  // The award that the round may give finishes loading first.
  if (IsAwardSetLoading()) {
    ChangeState(S::kBoardViewFadeIn, kLevelImagesPollMs);
    return;
  }
  const auto fadeShow = [](CastMember* member) {
    if (member && !member->IsVisible()) member->FadeShow(kFullAlpha, kFadeInMs, nullptr);
  };
  if (!_tournamentMode) fadeShow(_menuButton);
  if (_tournamentMode && _gameMode != kGameModeVersus) {
    fadeShow(_scoreLabel);
    fadeShow(_scoreText);
  }
  if (RoundHasFreeGoldItems()) {
    fadeShow(_freeGoldButton);
    fadeShow(_specialLabel);
  }
  AnimationManager* manager = _framework ? _framework->GetMainAnimationManager() : nullptr;
  if (manager) manager->SetFadePriority(3);
  _freeGoldUsed = false;
  const FrPoint position = GetBoardPosition();
  Cast* cast = GetGameCast();
  if (cast) cast->SetInputCatcher(nullptr);
  _logic->SetListener(nullptr);
  // The opponent and the rival work on the old board view: they go first.
  _opponent.reset();
  _versusRival.reset();
  _board = nullptr;
  _roundBoard.reset();
  if (InTournamentOrOpponentGame()) {
    if (!_jewelMoverSettings) _jewelMoverSettings = std::make_unique<ConfigFile>(L"cfg/jewelmover.cfg", false, true);
    _roundBoard = std::make_unique<JewelGameTournament>(GetBoardHost(), _logic.get(), _levels.get(), nullptr, position);
  } else {
    _roundBoard = std::make_unique<JewelGame>(GetBoardHost(), _logic.get(), _levels.get(), nullptr, position);
  }
  _board = _roundBoard.get();
  _board->SetVersusMode(_gameMode == kGameModeVersus);
  // Items falling in from above show from the board picture's top edge on,
  // never over the room above the board.
  _board->SetFallCeiling(GetBoardPicturePosition().y);
  _board->SetMovesAllowed(false);
  const int level = _logic->GetLevelNumber();
  if (_levelMusic && _levelMusicLevel != level) {
    delete _levelMusic;
    _levelMusic = nullptr;
  }
  if (!_levelMusic && _levels) {
    if (const JewelLevelRecord* record = _levels->GetLevel(level); record && !record->music.empty()) {
      _levelMusic = Music::LoadMusic(record->music);
      _levelMusicLevel = level;
    }
  }
  if (cast) cast->SetInputCatcher(_board);
  _logic->SetListener(_board);
  // The board picture is made in the wait after the fade-in.
  StartBoardPictureAhead();
  if (_tournamentMode || !_pauseFlag) {
    if (manager) manager->FadeIn(kFadeInMs, this, true);
    _fadeStarted = true;
  }
}

// A board image of another board is left over from a round whose end did
// not take it down (the hosted game's next board): it goes, so that neither
// the room's composition nor this board's picture is made from it.
void JewelScript::DropBoardImageOfAnotherBoard(const RoundRecord* round) {
  if (!_boardImageMember || _boardImageRound == round) return;
  if (_boardImageMember->GetCast()) _boardImageMember->SetCast(nullptr);
  delete _boardImageMember;
  _boardImageMember = nullptr;
  _boardImageRound = nullptr;
}

void JewelScript::DoBoardImageState() {
  ResetAvatarFaces();
  _fadeStarted = false;
  if (WaitWhilePaused(S::kBoardImage)) return;
  const RoundRecord* round = CurrentRound();
  if (!round) {
    AbandonRound();
    return;
  }
  DropBoardImageOfAnotherBoard(round);
  // The mini board goes with its board's end; the same board set up again
  // keeps its picture but gets a new mini board.
  if (InTournamentOrOpponentGame()) BuildOpponentMiniBoard();
  if (_boardImageMember) {
    // The same board set up again keeps its picture; this deal's board view
    // is new, and its special cells take their overlays.
    _pictureAhead.Drop();
    AttachBoardOverlays();
    ChangeState(S::kClearCounters);
    return;
  }
  const FrPoint at = GetBoardPicturePosition();
  const std::wstring& key = IsGoldQuest() && !round->goldQuestBackImageKey.empty() ? round->goldQuestBackImageKey
                                                                                  : round->backImageKey;
  _boardImageMember = new CastMemberImage(GetGameCast(), key, at.x, at.y, kBoardImagePriority, false);
  _boardImageRound = round;
  _boardImageMember->UseTransparency(false);
  _boardImageMember->SetAlpha(0);
  // The member draws its own copy of the picture, with the cell frames and
  // borders in it: the registry's sheet is shared by every member of that
  // key and is never drawn into.
  GiveBoardImageItsOwnPicture(key, at);
  _boardImageMember->Show();
  _boardImageMember->FadeIn(255, kFadeInMs, this);
  PlayRoundSound(BoardPictureAhead::kSound);
}

void JewelScript::GiveBoardImageItsOwnPicture(const std::wstring& key, FrPoint at) {
  // The copy drawn in the wait before this state when it shows this very
  // board; else it is drawn now.
  if (ImageResource* ahead = TakeBoardPictureAhead(key, at)) {
    _boardImageMember->SetImageResource(ahead, 0, 0, false);
    AttachBoardOverlays();
  } else if (ImageResource* picture = MakeBoardPicture(key, at)) {
    _boardImageMember->SetImageResource(picture, 0, 0, false);
  }
}

void JewelScript::DoBakeBoardState() {
  if (WaitWhilePaused(S::kBakeBoard)) return;
  Cast* cast = GetGameCast();
  Image* background = cast ? cast->GetBackground() : nullptr;
  if (_boardImageMember && background) {
    // The picture becomes part of the background; the member leaves the
    // cast and stays for the board's way out.  The background receives the
    // board (an image's BlitInto draws the other image into itself).
    const FrPoint at = GetBoardPicturePosition();
    if (Image* picture = _boardImageMember->GetImage()) background->BlitInto(picture, at.x, at.y);
    cast->SetBackground(background);
    _boardImageMember->SetCast(nullptr);
  }
  ChangeState(S::kClearCounters);
}

void JewelScript::DoRoundItemsState() {
  if (WaitWhilePaused(S::kRoundItems)) return;
  DebugFlush();
  SlideInMiniBoard();
  _fallRow = 0;
  if (_board) _board->SetStopped(false);
  // A board taken out while a swap was still resolving (a leave or an abort
  // carried out between the swap's judgement and its settling) never
  // settled that swap: the new deal starts with no swap in hand, or it
  // would refuse every swap.
  if (JewelBoardHost* host = GetBoardHost()) host->SetResolving(false);
  if (_logic && _logic->ChooseRoundItems()) {
    ChangeState(S::kBuriedAndIce);
  } else if (_framework && !_framework->IsEmbeddedInKXN2Host()) {
    // The player is told before the board goes: its answer takes the player
    // back to the room the board was chosen in (nothing of the player's
    // file was touched by the set-up).
    ShowBox(_tournamentMode ? L"roundnotdealt-tournament" : L"roundnotdealt", JewelEvents::Dialog::kRoundNotDealt, 1);
  } else {
    AbandonRound();
  }
  DebugFlush();
}

void JewelScript::DoBuriedAndIceState() {
  if (WaitWhilePaused(S::kBuriedAndIce)) return;
  _buriedCount = 0;
  _iceCount = 0;
  if (_board && _logic) {
    for (int r = 0; r < L::kRows; ++r)
      for (int c = 0; c < L::kColumns; ++c) {
        JewelItem* item = _board->GetItemSprite(c, r);
        JewelSpace* space = _board->GetSpace(c, r);
        if (!item || !space || !IsBuried(_logic->GetSpace(c, r))) continue;
        item->SetAlpha(0);
        item->SetPriority(kBuriedPriority);
        item->Move(space->GetX(), space->GetY(), false);
        item->FadeIn(255, kBuriedFadeMs, nullptr);
        item->SetFrame(0, 0);
        ++_buriedCount;
      }
    if (_buriedCount > 0) PlayRoundSound(L"AU_BURIEDAPPEAR");
    for (int r = 0; r < L::kRows; ++r)
      for (int c = 0; c < L::kColumns; ++c) {
        JewelItem* item = _board->GetItemSprite(c, r);
        JewelSpace* space = _board->GetSpace(c, r);
        if (!item || !space || !IsIce(_logic->GetSpace(c, r))) continue;
        item->SetAlpha(0);
        item->SetPriority(kIcePriority);
        item->Move(space->GetX(), space->GetY(), false);
        item->FadeIn(255, kIceFadeMs, nullptr);
        if (!item->GetIceBottom() && !item->GetIceTop()) {
          const int x = space->GetX() + JewelGame::kIceOffsetX, y = space->GetY() + JewelGame::kIceOffsetY;
          auto* bottom = new CastMemberImage(item->GetCast(), L"img_icebottom", x, y, kIceBottomPriority, false);
          auto* top = new CastMemberImage(item->GetCast(), L"img_icetop", x, y, kIceTopPriority, false);
          for (CastMemberImage* overlay : {bottom, top}) {
            overlay->DeleteOnRemovedFromCast(true);
            overlay->SetFrame(0, 0);
            overlay->SetAlpha(0);
            overlay->Show();
            overlay->Move(x, y, false);
            overlay->FadeIn(255, kIceFadeMs, nullptr);
          }
          item->SetIce(L::kThickIce, bottom, top);
        } else {
          item->SetIce(L::kThickIce, item->GetIceBottom(), item->GetIceTop());
        }
        ++_iceCount;
      }
    if (_iceCount > 0) PlayRoundSound(L"AU_ICEAPPEAR");
  }
  ChangeState(S::kBuriedOverlays, _iceCount > 0 ? kAfterIceMs : kAfterNoIceMs);
}

void JewelScript::DoBuriedOverlayState() {
  if (WaitWhilePaused(S::kBuriedOverlays)) return;
  if (_board && _logic) {
    for (int r = 0; r < L::kRows; ++r)
      for (int c = 0; c < L::kColumns; ++c)
        if (JewelItem* item = _board->GetItemSprite(c, r); item && IsBuried(_logic->GetSpace(c, r))) {
          item->CreateSpecialOverlay(1);
        }
  }
  ChangeState(S::kItemsFall, kOverlaysMs);
}

void JewelScript::DoItemsFallState() {
  if (WaitWhilePaused(S::kItemsFall)) return;
  _buriedCount = 0;
  if (!_board || !_logic) return;
  const auto falls = [this](int c, int r) {
    const int space = _logic->GetSpace(c, r);
    return (space == L::kPlain || space == L::kCatcher) && _board->GetItemSprite(c, r) != nullptr;
  };
  // Each column's lowest plain item lands first; the last item found on a
  // plain or catcher cell, rows from the bottom, is the round's last.
  for (int c = 0; c < L::kColumns; ++c) {
    _firstItems[c] = nullptr;
    for (int r = 0; r < L::kRows; ++r)
      if (_logic->GetSpace(c, r) == L::kPlain && _board->GetItemSprite(c, r)) {
        _firstItems[c] = _board->GetItemSprite(c, r);
        break;
      }
  }
  JewelItem* last = nullptr;
  for (int r = 0; r < L::kRows; ++r)
    for (int c = 0; c < L::kColumns; ++c)
      if (falls(c, r)) last = _board->GetItemSprite(c, r);
  if (_fallRow >= 0 && _fallRow < L::kRows) {
    const int r = _fallRow;
    for (int c = 0; c < L::kColumns; ++c) {
      if (!falls(c, r)) continue;
      JewelItem* item = _board->GetItemSprite(c, r);
      JewelSpace* space = _board->GetSpace(c, r);
      if (!space) continue;
      // The marks the landing cue reads: a column's first item always
      // raises dust, the round's last item lets play begin.
      item->landingA = item == _firstItems[c];
      item->landingB = item == last;
      if (item == last) _lastFallingItem = item;
      item->SetCueListener(this);
      item->SetMoveCue();
      item->Move(space->GetX() + Framework::RandInt(-kFallSpreadX, kFallSpreadX),
                 Framework::RandInt(kFallTopY, kFallBottomY), false);
      const unsigned ms = static_cast<unsigned>(kFallBaseMs - kFallPerRowMs * r + Framework::RandInt(0, kFallJitterMs));
      int x = space->GetX(), y = space->GetY();
      if (item->GetKind() == L::kWarming) {
        item->Loop(kWarmingLoop);
        x += kWarmingDx;
        y += kWarmingDy;
      } else if (item->GetKind() == L::kDelicate && _logic->GetSpace(c, r) == L::kCatcher) {
        space->AddCatcherOverlay(c, true);
        y += kCaughtDy;
        item->SetPriority(kCaughtPriority);
      }
      item->MoveTo(x, y, ms, kFallEasing, 1.0f);
    }
  }
  PlayRoundSound(L"AU_FALL");
  ++_fallRow;
  const RoundRecord* round = CurrentRound();
  const int rows = round && !round->rows.empty() && round->rows.size() <= static_cast<size_t>(L::kRows)
                       ? static_cast<int>(round->rows.size())
                       : L::kRows;
  if (_fallRow < rows) ChangeState(S::kItemsFall, kFallRowMs);
}
