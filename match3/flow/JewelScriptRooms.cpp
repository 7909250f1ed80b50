// JewelScript: the states of the museum's rooms.  A room is entered by a
// state that loads or waits for its images, builds it and fades in; the
// fade's end leads to the state that settles it (pending room cleared, a
// remembered focus-loss pause carried out).
#include "framework/core/Framework.h"
#include "framework/core/Music.h"
#include "framework/scene/AnimationManager.h"
#include "match3/JewelGameLogic.h"
#include "match3/flow/JewelScript.h"
#include "match3/flow/JewelStates.h"

namespace {
constexpr int kTournamentFadeOutMs = 500;
constexpr int kMusicFadeMs = 2000;
}  // namespace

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
  if (_pausePending) {
    _pausePending = false;
    PauseWithDim(true, false);
  }
}

bool JewelScript::WaitForGameResources() {
  if (_gameResourcesLoaded && AreMapRoomImagesLoaded()) return true;
  if (_gameResourcesLoaded) LoadMapRoomImages(true);
  ShowLoadingText();
  if (!_gameResourcesLoaded && (!_framework || !_framework->AllowLoadingThread())) {
    // No thread will load them: load them here rather than wait for ever.
    LoadGameResources(false);
    LoadMapRoomImages(false);
  }
  return _gameResourcesLoaded && AreMapRoomImagesLoaded();
}

bool JewelScript::DoRoomState(int state) { return DoRoomStateNow(state); }

bool JewelScript::DoRoomStateNow(int state) {
  AnimationManager* manager = MainManager();
  switch (state) {
    case JewelState::kStart:
      if (manager) manager->SetMasterInput(true);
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
      _gameMode = 2;
      _tournamentMode = true;
      ChooseTournamentBoard();
      Music::FadeOut(kMusicFadeMs);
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
      ReleaseBrochureImages();
      ReleaseLevelImages();
      ReleaseTournamentRoomImages();
      return true;
    case JewelState::kLeaveBoardFade:
      Music::FadeOut(kMusicFadeMs);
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
      // The round's set-up goes on from here (state 119, the round's own).
      return true;
    default:
      return false;
  }
}
