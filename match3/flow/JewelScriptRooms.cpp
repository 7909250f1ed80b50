// JewelScript: the states of the museum's rooms.  A room is entered by a
// state that loads or waits for its images, builds it and fades in; the
// fade's end leads to the state that settles it (pending room cleared, a
// remembered focus-loss pause carried out).
#include "framework/core/ConfigFileGame.h"
#include "framework/core/File.h"
#include "framework/core/Framework.h"
#include "framework/core/ImageResources.h"
#include "framework/core/LoadingThread.h"
#include "framework/core/Music.h"
#include "framework/scene/AnimationManager.h"
#include "framework/scene/Image.h"
#include "framework/scene/ScreenTransitionSlide.h"
#include "match3/levels/JewelConfigFile.h"
#include "match3/rules/JewelGameLogic.h"
#include "match3/levels/JewelLevelRecord.h"
#include "match3/flow/JewelScript.h"
#include "match3/flow/JewelStates.h"

namespace {
constexpr int kTournamentFadeOutMs = 500;
constexpr int kRoomMusicFadeMs = 2000;
constexpr int kTitleSlideMs = 7000;
constexpr int kSkippedTitleSlideMs = 1000;
constexpr int kTitleFadePriority = 3;

bool SplashBypass(Framework* framework) {
  ConfigFileGame* game = framework ? framework->GetGameConfig() : nullptr;
  return game && static_cast<double>(game->Value(L"game", L"splashbypass", 0.0)) != 0;
}
}  // namespace

void JewelScript::StartGameResourcesThread() {
  if (_gameResourcesLoaded || _gameThread) return;
  _gameThread = StartLoadingThread(LoadingThread::kJobGame);
}

AnimationManager* JewelScript::MainManager() const {
  return _framework ? _framework->GetMainAnimationManager() : nullptr;
}

void JewelScript::FadeInToState(int next) {
  _pendingState = next;
  if (AnimationManager* manager = MainManager()) manager->FadeIn(kRoomFadeMs, this, false);
}

void JewelScript::FadeOutToState(int ms, int next) {
  _pendingState = next;
  if (AnimationManager* manager = MainManager()) manager->FadeOut(ms, this, false);
}

void JewelScript::SettleRoom() {
  _pendingRoom = kNoRoom;
  if (_pendingPause) {
    _pendingPause = false;
    PauseWithDim(true, false);
  }
}

void JewelScript::SetMapRoomBackground() {
  Cast* game = GetGameCast();
  if (!game) return;
  Image* old = _background;
  _background = new Image(std::wstring(kMapRoomPicture), false);
  game->SetBackground(_background);
  delete old;
}

void JewelScript::PrepareMapRoomPicture() { ImageResources::Get(kMapRoomPicture); }

// Every way into the map room (the entryway's start of play, the end of a
// round, the tournament room) leaves the screen faded out: the room puts up
// its picture and fades in. Back from a dialog it is shown already.
void JewelScript::ShowMapRoom() {
  // The screen is the map room however the player came (a board leaves
  // its own kind behind): its menu, music and award sounds are the room's.
  _screenKind = kScreenMapRoom;
  ChooseMapLocation();
  ShowMapRoomMenuButton();
  ShowMapRoomExhibits();
  AnimationManager* manager = MainManager();
  if (!manager || manager->GetMasterAlpha() > 0 || manager->GetTransition()) return;
  SetMapRoomBackground();
  manager->FadeIn(kRoomFadeMs, nullptr, false);
}

// Nothing in the game makes a world map to pick a location on: the map
// room offers the player's next one, the first whose quest to play is open
// and not yet done (else the first open one, else the first of all). The
// tournament's level is played from the tournament room.
void JewelScript::ChooseMapLocation() {
  if (!_logic || !_levels || _logic->GetLevelNumber() > 0) return;
  int open[2] = {0, 0}, next[2] = {0, 0};
  const int levels = static_cast<int>(_levels->levels.size());
  for (int level = 1; level <= levels && !next[0]; ++level) {
    const JewelLevelRecord* record = _levels->GetLevel(level);
    if (!record || (_levels->tournamentLevel > 0 && record->number == _levels->tournamentLevel)) continue;
    const int rounds = static_cast<int>(record->rounds.size());
    for (int round = 1; round <= rounds; ++round) {
      const int quest = GetQuestTypeToPlay(level, round);
      if (!IsQuestAvailable(level, round, quest)) continue;
      if (!open[0]) open[0] = level, open[1] = round;
      if (!IsQuestCompleted(level, round, quest)) {
        next[0] = level, next[1] = round;
        break;
      }
    }
  }
  const int* chosen = next[0] ? next : open;
  const int level = chosen[0] ? chosen[0] : 1, round = chosen[0] ? chosen[1] : 1;
  if (!_levels->GetRound(level, round)) return;
  _logic->SetQuestType(IsGoldQuestRound(level, round) ? kGoldQuest : kSilverQuest);
  _logic->SetLevelAndRound(level, round);
}

bool JewelScript::WaitForGameResources() {
  if (_gameResourcesLoaded && AreMapRoomImagesLoaded()) {
    EndLoadingText();
    return true;
  }
  if (_gameResourcesLoaded) LoadMapRoomImages(true);
  ShowLoadingText();
  StartGameResourcesThread();
  if (!_gameResourcesLoaded && (!_framework || !_framework->AllowLoadingThread())) {
    // No thread will load them: load them here rather than wait for ever.
    LoadGameResources(false);
    LoadMapRoomImages(false);
  }
  const bool ready = _gameResourcesLoaded && AreMapRoomImagesLoaded();
  if (ready) EndLoadingText();
  return ready;
}

bool JewelScript::DoRoomState(int state) { return DoRoomStateNow(state); }

bool JewelScript::DoRoomStateNow(int state) {
  AnimationManager* manager = MainManager();
  switch (state) {
    case JewelState::kStart:
      if (manager) manager->SetMasterInput(true);
      return true;
    case JewelState::kMuseumShow:
      if (MenuLoaded()) {
        // The last board's level music goes: the museum plays its own.
        delete _levelMusic;
        _levelMusic = nullptr;
        _levelMusicLevel = -1;
        _winBannerFile = File::Exists(L"images/outside/banner.gife");
        // After the celebration the title shows again, with its thanks.
        if (_celebrationEnded) {
          _celebrationEnded = false;
          _titleShown = false;
        }
        if (_skipSplash || (!_titleShown && SplashBypass(_framework))) {
          _skipSplash = false;
          GetMenuCast()->SetInputCatcher(nullptr);
          if (manager) manager->SetMasterInput(true);
          SetState(JewelState::kTitleSlideEnded);
          _screenKind = kScreenOutsideMuseum;
          _titleShown = true;
          StartGameResourcesThread();
        }
        ShowOverlays(GetMenuCast());
        if (Cast* game = GetGameCast()) ShowOverlays(game);
        if (!_titleShown) {
          _screenKind = kScreenTitle;
          ShowTitle();
          // The thanks show on this title only: the celebration is over, the
          // museum answers again and its banner replays it.
          _celebrationDue = false;
          ReplaceMenuBackground(new Image(std::wstring(L"img_title_background"), false));
          _titleShown = true;
        } else {
          BuildMuseumRoom(false);
        }
      }
      delete _menuMusic;
      _menuMusic = Music::LoadMusic(L"audio/titletheme.ogg");
      return true;
    case JewelState::kTitleSlide: {
      GetMenuCast()->SetInputCatcher(nullptr);
      if (_framework) _framework->HideCursor();
      if (!manager) return true;
      manager->SetFadePriority(kTitleFadePriority);
      // The slide hands its new picture to the cast; the old one goes.
      auto* picture = new Image(std::wstring(L"img_outside_museum_background"), false);
      _titleSlide = std::make_unique<ScreenTransitionSlide>(
          manager, picture, _skipSplash ? kSkippedTitleSlideMs : kTitleSlideMs, this, kSlideFromBottom, true);
      _titleSlide->DeletePrevBackgroundImage();
      _titleSlide->SetTimeTransform(3, 1.0f);
      _titleSlide->Start();
      // The slide frees the title's picture at its end; the new one is the room's.
      _menuBackground = picture;
      return true;
    }
    case JewelState::kTitleSlideEnded:
      _titleSlide.reset();
      // The room keeps the slide's picture as its background, also when
      // the slide ended before it handed it over: without one the screen
      // goes black at its next full repaint (a dim behind a dialog).
      if (Cast* menu = GetMenuCast(); menu && _menuBackground && !menu->GetBackground()) {
        menu->SetBackground(_menuBackground);
      }
      StartGameResourcesThread();
      _skipSplash = false;
      if (_framework) _framework->ShowCursor();
      _screenKind = kScreenOutsideMuseum;
      BuildMuseumRoom(true);
      if (manager && !_pauseFlag) manager->SetMasterInput(true);  // a paused game takes no input
      ChangeState(JewelState::kOutsideMuseumSettled);
      return true;
    case JewelState::kMuseumStartPlay:
      ReopenPlayerFile();
      _tournamentMode = false;
      _museumStart = false;
      ButtonClicked(kPlayButtonId, 1);
      return true;
    case JewelState::kMuseumMenu:
      if (_screenKind == kScreenOutsideMuseum) ChangeState(JewelState::kOutsideMuseumSettled);
      if (_screenKind == kScreenEntryway) ChangeState(JewelState::kEntrywaySettled);
      return true;
    case JewelState::kOutsideMuseumFadeIn:
      FadeInToState(JewelState::kOutsideMuseumSettled);
      return true;
    case JewelState::kOutsideMuseumSettled:
    case JewelState::kEntrywaySettled:
      SettleRoom();
      return true;
    case JewelState::kEntrywayFadeIn:
      SetMuseumInputEnabled(true);
      FadeInToState(JewelState::kEntrywaySettled);
      return true;
    case JewelState::kTournamentRoomDark:
      _screenKind = kScreenTournamentRoom;
      if (manager && manager->GetMasterAlpha() > 0) {
        FadeOutToState(kTournamentFadeOutMs, JewelState::kTournamentRoomDark);
        return true;
      }
      PlayRoomMusic();
      ClearBoardSprites();
      LoadTournamentRoomImages(true);
      ChangeState(JewelState::kTournamentRoomBuild);
      return true;
    case JewelState::kTournamentRoomBuild:
      if (!AreTournamentRoomImagesLoaded()) {
        ChangeState(JewelState::kTournamentRoomBuild, kRoomPollMs);
        return true;
      }
      BuildTournamentRoom();
      ChangeState(JewelState::kTournamentRoomFadeIn);
      return true;
    case JewelState::kTournamentRoomFadeIn:
      FadeInToState(JewelState::kTournamentRoomSettled);
      return true;
    case JewelState::kTournamentRoomSettled:
      SettleRoom();
      ReleaseJewelAwardedImages(true);
      ReleaseTrophyAwardedImages(true);
      ReleaseRegionImages();
      return true;
    case JewelState::kStartTournament:
      SetTournamentRoomInputEnabled(false);
      _requestedLevelNumber = 0;
      // The awards of the last round are not this game's.
      for (int& trophy : _trophyPending) trophy = 0;
      for (int& trophy : _trophyShown) trophy = 0;
      _gameMode = 2;
      _tournamentMode = true;
      ChooseTournamentBoard();
      Music::FadeOut(kRoomMusicFadeMs);
      _musicState = 0;
      FadeOutToState(kRoomFadeMs, JewelState::kTournamentRoomDown);
      return true;
    case JewelState::kTournamentRoomDown:
      DeleteTournamentRoomObjects();
      ChangeState(JewelState::kRoundSetUp);
      return true;
    case JewelState::kMapRoomFadeIn:
      FadeInToState(JewelState::kMapRoomSettled);
      return true;
    case JewelState::kMapRoomSettled:
      SettleRoom();
      delete _levelMusic;
      _levelMusic = nullptr;
      _levelMusicLevel = -1;
      ReleaseBrochureImages();
      ReleaseLevelImages();
      ReleaseTournamentRoomImages();
      return true;
    case JewelState::kLeaveBoardFade:
      Music::FadeOut(kRoomMusicFadeMs);
      _musicState = 0;
      for (int& trophy : _trophyToAnnounce) trophy = 0;
      _trophyAnnouncing = false;
      for (bool& award : _newAward) award = false;
      FadeOutToState(kRoomFadeMs, JewelState::kEndBoard);
      return true;
    case JewelState::kEndBoard:
      DeleteBoard();
      ChangeState(JewelState::kRoundSetUp);
      return true;
    case JewelState::kRoundSetUp:
      if (_logic) _logic->ResetScores();
      ReleaseJewelAwardedImages(true);
      ReleaseTrophyAwardedImages(true);
      ReleaseRegionImages();
      CreateLogoAndMarker();
      // The round's own set-up goes on from here.
      ChangeState(JewelState::kPlayerState);
      return true;
    default:
      return false;
  }
}
