// The application script's states, its cues, the network check before a
// multiplayer menu and the version reply.
#include <string>

#include "framework/core/Application.h"
#include "framework/core/ConfigFileGame.h"
#include "framework/core/Debug.h"
#include "framework/core/Framework.h"
#include "framework/core/LoadingThread.h"
#include "framework/core/Music.h"
#include "framework/core/Sound.h"
#include "framework/core/WebUpdater.h"
#include "framework/dialogs/AppScript.h"
#include "framework/dialogs/CastMemberDialogResizable.h"
#include "framework/dialogs/ConfigFileMenu.h"
#include "framework/dialogs/ConfigFilePlayers.h"
#include "framework/dialogs/ConfigFileSplash.h"
#include "framework/scene/AnimationManager.h"
#include "framework/scene/CastMemberButton.h"
#include "framework/scene/Image.h"

namespace {

// Drives the application from its start through splash pages, menu and game to quitting, as a
// chain of states. DoState does the work of a state and then either names the next one, possibly
// after a delay, or starts a fade. When the fade ends, Cue picks the next state from the current
// one, so the state must not change while its fade is running. Waiting is done by entering a state
// again on a timer until the resources are loaded or the network request is finished. A web reply
// is taken from the updater, kept in _updaterResponse and sorted by its tag.
constexpr int kScriptUpdateBlinks = 25;
constexpr size_t kScriptNewsPrefix = 5;  // "news*"
constexpr int kConnectShowLast = 200;  // the last argument of the connect dialogs' Show (not used)

}  // namespace

void AppScript::DoState(int state) {
  AnimationManager* manager = _framework ? _framework->GetMainAnimationManager() : nullptr;
  ConfigFileGame* game = _framework ? _framework->GetGameConfig() : nullptr;
  // The manager takes an unsigned time, so zero or a negative setting is raised to 1; a value of
  // -5 would otherwise turn into a huge one.
  auto fadeIn = [&](int ms) {
    if (manager) manager->FadeIn(static_cast<unsigned>(ms > 0 ? ms : 1), this, false);
  };
  auto fadeOut = [&](int ms, bool force) {
    if (manager) manager->FadeOut(static_cast<unsigned>(ms > 0 ? ms : 1), this, force);
  };
  auto masterInput = [&](bool on) {
    if (manager) manager->SetMasterInput(on);
  };
  // The script's cast and the manager's are switched together; changing one alone would leave them
  // working on different casts.
  auto toCast = [&](Cast* cast) {
    _currentCast = cast;
    if (manager) manager->SetCast(cast);
  };

  switch (state) {
    case State::kStart: {
      if (_framework) _framework->SetScript(this);
      if (!_splashConfig) _splashConfig = new ConfigFileSplash(kSplashSettingsFile);
      // The game settings come from _framework, so a non-null game means _framework is set and it
      // can be used in this block without its own test.
      if (game && game->checkcpu) {
        const int mhz = MeasureCpuMHz(1);
        if (UsesDebugVar()) DebugVar2(0, L"System MHz = %d", mhz);
        // High detail needs more than the threshold: with a threshold of 1000, a measured 1000
        // gives low detail and 1001 gives high.
        const bool high = mhz > _framework->GetCPUThreshold();
        _framework->SetHighDetail(high);
        game->SetHighDetail(high, false);
        if (mhz < game->cpusbthreshold) game->SetAllowDoubleBuffered(false, true);
      }
      if (_framework && game) _framework->ShowFPS(game->fps);
      if (_framework) _framework->CreateCursors(_splashConfig, _currentCast);
      Application::AllowDialogDropShadows(true);
      if (_framework && game) {
        _framework->SetHighDetail(game->highdetail);
        if (manager) manager->SetMinVideoMemory(game->videomemthreshold);
        _framework->SetVolumeMusic(game->musicvol);
        _framework->SetVolumeSounds(game->soundsvol);
      }
      if (_framework) _framework->SetDefaultFontName(_splashConfig->defaultFont);
      if (manager) {
        manager->SetMasterAlpha(0);
        manager->SetFadePriority(-2);
      }
      ChangeState(State::kSplashBegin, FullScreenSetting() ? kFullScreenStartDelayMs : 1);
      break;
    }
    case State::kSplashBegin:
      CreateSplashObjects();
      if (game && game->splashbypass) {
        // The bypass starts no fade, so no cue will follow: the menu loading and the next state
        // are both set off here.
        if (!_menuThread) _menuThread = StartLoadingThread(LoadingThread::kJobMenu);
        ChangeState(State::kNextSplashPage);
      } else {
        fadeIn(SplashFadeTime());
        if (_framework) _framework->ShowCursor();
      }
      break;
    case State::kMenuLoading:
      if (!_menuThread) _menuThread = StartLoadingThread(LoadingThread::kJobMenu);
      break;
    case State::kNextSplashPage:
      // The number goes up before the page is read: from 1 it becomes 2, and kReadSplashPage looks
      // up splash2img, splash2displaytime and splash2fadetime. Pages must be numbered without a
      // gap, because the first missing image name ends the sequence.
      ++_splashPage;
      if ((game && game->splashbypass) || _skipSplash) {
        ChangeState(State::kSplashFinished);
      } else {
        ChangeState(State::kReadSplashPage);
      }
      break;
    case State::kReadSplashPage: {
      const std::wstring page = std::to_wstring(_splashPage);
      const std::wstring section = L"splashpages";
      _splashImageName = _splashConfig
                             ? static_cast<std::wstring>(_splashConfig->Value(section, L"splash" + page + L"img", L""))
                             : std::wstring();
      const double display = _splashConfig ? static_cast<double>(_splashConfig->Value(
                                                 section, L"splash" + page + L"displaytime", kDefaultPageDisplayMs))
                                           : kDefaultPageDisplayMs;
      const double fade = _splashConfig ? static_cast<double>(_splashConfig->Value(
                                              section, L"splash" + page + L"fadetime", kDefaultPageFadeMs))
                                        : kDefaultPageFadeMs;
      _splashDisplayTime = static_cast<int>(display);
      _splashFadeTime = static_cast<int>(fade);
      if (_splashImageName.empty()) {
        ChangeState(State::kSplashFinished);
      } else {
        // Cue answers the end of this fade with kShowSplashPage, so the picture is swapped while
        // the screen is faded out.
        fadeOut(SplashFadeTime(), false);
      }
      break;
    }
    case State::kShowSplashPage: {
      // The page is the script's; the cast only shows it.
      ReleaseBackground(_splashImage);
      // The old page is released as a background before it is deleted, so that no cast goes on
      // showing a destroyed picture.
      delete _splashImage;
      _splashImage = new Image(_splashImageName, nullptr);
      if (Cast* cast = GetCast()) cast->SetBackground(_splashImage);
      fadeIn(_splashFadeTime);
      break;
    }
    case State::kEndSplashPage:
      fadeOut(_splashFadeTime, false);
      break;
    case State::kSplashFinished:
      // A multiplayer game has to settle its connection first. DoNetworkCheck then starts the
      // fade-out itself, and on both ways the faded-out cue leads to SplashFinishedCue.
      if (_framework && _framework->MultiplayerGame()) {
        ChangeState(State::kNetworkCheck);
      } else {
        fadeOut(SplashFadeTime(), false);
      }
      break;
    case State::kNetworkCheck:
      DoNetworkCheck();
      break;
    case State::kShowMenu: {
      // The state repeats after kMenuPollMs until the resources are in. ShowLoadingText may be
      // called on each round because it starts the text once.
      if (!MenuLoaded()) {
        ShowLoadingText();
        SameState(kMenuPollMs);
        break;
      }
      EndLoadingText();
      // _menuKept is set on the way back from a game. The menu's objects still exist then, so they
      // are not created again, and mainly the music and the fade-in run.
      if (!_menuKept) DeleteSplashObjects();
      if (!NoMenu()) {
        if (!_players) {
          const bool previous = Debug::ShowFastFailure(false);
          _players = new ConfigFilePlayers(L"players.cfg");
          Debug::ShowFastFailure(previous);
        }
        if (!_menuKept) {
          CreateMenuObjects();
          _menuObjectsCreated = true;
          if (_menuConfig && _currentCast) {
            // The splash page leaves the screen; the menu's picture stays the
            // description's.
            ReleaseBackground(_splashImage);
            _currentCast->SetBackground(_menuConfig->GetBackgroundImage());
          }
        }
        if (_menuConfig) {
          if (!_menuMusic && !_menuConfig->music.empty()) _menuMusic = Music::LoadMusic(_menuConfig->music);
          if (!_menuSound && !_menuConfig->volumeSound.empty()) {
            _menuSound = Sound::LoadSound(_menuConfig->volumeSound, false);
          }
        }
        StartMenuMusic();
        fadeIn(MenuFadeTime());
      }
      if (_framework) _framework->ShowCursor();
      _menuKept = false;
      break;
    }
    case State::kGameLoading:
      // The menu's fade-in leads here, also on the return from a game; the _gameThread test keeps
      // a second loading thread from being started.
      if (_framework && _framework->AllowLoadingThread() && !_gameThread) {
        _gameThread = StartLoadingThread(LoadingThread::kJobGame);
      }
      // kLeaveMenu and kLeaveGame switch master input off, so it has to come back on once the menu
      // has faded in.
      masterInput(true);
      ChangeState(State::kUpdateResults, kUpdateResultsDelayMs);
      break;
    case State::kUpdateResults:
      CollectUpdateResults();
      // The reply is sorted before kMenu is entered, so CreateNewsLines there can use the news
      // taken from it.
      ChangeState(State::kMenu);
      break;
    case State::kMenu:
      CreateNewsLines();
      if (!Framework::_saveGameToLaunch.empty()) {
        // This call also fills _saveGameMode, so it must come before the mode is determined. A
        // file named "Ann (Quick).sav" gives the player "Ann" and the mode "Quick".
        if (SetPlayAsNamesFromSave(Framework::_saveGameToLaunch)) {
          // The mode is the one the saved game's file name gave.
          const int mode = DetermineModeToEnterOnSaveGame(_saveGameMode);
          if (mode > 0) ButtonClicked(mode, 1);
        }
        // Cleared even when the player is unknown: kMenu is entered again after a game and would
        // otherwise try the same saved game a second time.
        Framework::_saveGameToLaunch.clear();
      }
      break;
    case State::kStartRequested:
      // On a restart kLeaveGame has already faded the screen out, so the menu's own fade is left
      // out.
      ChangeState(_restartGame ? State::kToGameCast : State::kLeaveMenu);
      break;
    case State::kLeaveMenu:
      masterInput(false);
      if (_menuConfig) {
        fadeOut(_menuConfig->fadeTime, false);
        Music::FadeOut(_menuConfig->fadeTime);
      }
      break;
    case State::kToGameCast:
      // Left set, the flag would make the next kLeaveGame lead to another restart instead of back
      // to the menu.
      _restartGame = false;
      toCast(_gameCast);
      ChangeState(State::kStartGame);
      break;
    case State::kStartGame:
      if (!MenuLoaded()) {
        SameState(kMenuPollMs);
        break;
      }
      if (manager) {
        manager->SetMasterAlpha(0);
        manager->SetFadePriority(-2);
      }
      if (_framework) _framework->ShowCursor();
      masterInput(true);
      InitGame();
      // Without a menu the way here bypassed kShowMenu, where the splash objects are otherwise
      // deleted.
      if (NoMenu()) DeleteSplashObjects();
      if (_framework && !_framework->AllowLoadingThread()) _framework->LoadGameResources(false);
      ChangeState(State::kGame);
      break;
    case State::kRestart:
      _restartGame = true;
      ChangeState(State::kLeaveGame);
      break;
    case State::kLeaveGame:
      // A restart keeps the variant for the next round; leaving for the menu resets it to -1.
      if (!_restartGame) _gameVariant = -1;
      masterInput(false);
      if (manager) manager->SetFadePriority(-2);
      fadeOut(MenuFadeTime(), true);
      break;
    case State::kToMenuCast:
      toCast(&_menuCast);
      ChangeState(State::kBackInMenu);
      break;
    case State::kBackInMenu:
      // The game is destroyed after kToMenuCast has switched casts, so the manager is no longer
      // working on the game's cast.
      DestroyGame();
      if (_restartGame) {
        ChangeState(State::kStartRequested);
      } else {
        _menuKept = true;
        _backFromGame = true;
        ChangeState(State::kShowMenu);
      }
      break;
    case State::kQuitRequested:
      ChangeState(State::kLeaveForGood);
      break;
    case State::kLeaveForGood:
      fadeOut(MenuFadeTime(), false);
      break;
    case State::kQuit:
      Application::quitCode = 0;
      Application::quit = true;
      break;
    default:
      break;
  }
}

// Turns the end of a fade into the next state. A splash page stays up for _splashDisplayTime
// between its fade-in and its fade-out. A state without an entry here ignores the cue, as
// kSplashBegin does with the end of its fade-in.
void AppScript::Cue(CastMember*, int cue, int) {
  const int state = GetState();
  if (cue == Cues::kMasterFadedIn) {
    if (state == State::kShowMenu) ChangeState(State::kGameLoading);
    if (state == State::kShowSplashPage) ChangeState(State::kEndSplashPage, _splashDisplayTime);
    return;
  }
  if (cue != Cues::kMasterFadedOut) return;
  switch (state) {
    case State::kReadSplashPage: ChangeState(State::kShowSplashPage); break;
    case State::kEndSplashPage: ChangeState(State::kNextSplashPage); break;
    case State::kNetworkCheck:
    case State::kSplashFinished: SplashFinishedCue(); break;
    case State::kLeaveMenu: ChangeState(State::kToGameCast); break;
    case State::kLeaveGame: ChangeState(State::kToMenuCast); break;
    case State::kLeaveForGood: ChangeState(State::kQuit); break;
    default: break;
  }
}

// Chooses where the splash leads: straight to the game when there is no menu, otherwise to the
// menu. With loading threads nothing is loaded here, since kShowMenu and kStartGame poll
// MenuLoaded themselves.
void AppScript::SplashFinishedCue() {
  const int delay = FullScreenSetting() ? kFullScreenMenuDelayMs : 1;
  // Without loading threads the menu resources load here, also when the
  // menu is left out: the game waits for them (state 16).  The network
  // check may have loaded them already.
  if (_framework && !_framework->AllowLoadingThread() && !MenuLoaded()) _framework->LoadMenuResources(false);
  ChangeState(NoMenu() ? State::kToGameCast : State::kShowMenu, delay);
}

// Builds the dialog on the first call and shows the same one on later calls: slot refers to the
// member itself, which stays filled until RemoveConnectDialogs empties it. The menu description
// must be loaded and _framework set; DoNetworkCheck makes sure of both before it calls.
void AppScript::ShowConnectDialog(CastMemberDialogResizable*& slot, int id, const wchar_t* section,
                                  const wchar_t* name) {
  if (!slot) {
    slot = new CastMemberDialogResizable(_menuConfig, GetCast(), id, nullptr, this);
    slot->Init(_menuConfig, section);
    slot->SetName(name);
    slot->AllowDragging(false);
  }
  // The image dialog's own showing: it keeps the size and place its layout gave.
  slot->Show(0, 0, -1, -1, false, kConnectShowLast);
  if (_framework) _framework->ShowCursor();
  if (AnimationManager* manager = _framework->GetMainAnimationManager()) manager->SetMasterInput(true);
  OnDialogOpen(slot);
}

void AppScript::RemoveConnectDialogs() {
  _menuCast.SafeDelete(_connectProblemDialog);
  _menuCast.SafeDelete(_connectDialog);
  // The slots must be emptied along with the deletion, or ShowConnectDialog would take a deleted
  // dialog for a usable one.
  _connectProblemDialog = _connectDialog = nullptr;
}

// Polls by entering its own state again after kNetworkPollMs while the menu resources or the
// request are unfinished. A failed connection ends in the problem dialog with no next state set
// here. Success, or having no request at all, starts the fade-out, and Cue carries on from there.
void AppScript::DoNetworkCheck() {
  const bool multiplayer = _framework && _framework->MultiplayerGame();
  WebUpdater* request = _framework ? _framework->GetWebUpdater() : nullptr;
  // The connect dialogs are laid out from the menu description: it is read
  // here when nothing loads it beside, else awaited.
  if (multiplayer && !MenuLoaded()) {
    if (!_framework->AllowLoadingThread()) {
      _framework->LoadMenuResources(false);
    } else {
      ChangeState(State::kNetworkCheck, kNetworkPollMs);
      return;
    }
  }
  if (multiplayer && request && request->IsRunning()) {
    // A poll that finds the dialog already visible leaves it alone, so it is not disposed of and
    // shown anew on each round.
    if (!(_connectDialog && _connectDialog->IsVisible())) {
      if (_currentCast) _currentCast->ForceDialogsDispose(false);
      ShowConnectDialog(_connectDialog, kConnectDialogId, L"connectdialog", L"connectDialog");
    }
    ChangeState(State::kNetworkCheck, kNetworkPollMs);
    return;
  }
  if (request) {
    _updaterResponse = request->GetUpdaterResponse();
    if (_earlyUpdate && _updaterResponse.find(L"oof*") != std::wstring::npos) ShowUpdaterDialog(_updaterResponse);
    _connected = request->IsConnected();
    // The status is copied now because the request is released before the failure message uses it.
    const std::wstring status = request->GetStatusText();
    // A finished request goes once it is read: a retry's new one is waited
    // for, whatever address it gets.
    _framework->ReleaseWebUpdater();
    request = nullptr;
    if (multiplayer && !_connected) {
      if (UsesDebugVar()) DebugVar2(0, L"NETWORK CONNECTION FAILURE = %ls", status.c_str());
      SetFullScreen(false);
      if (_currentCast) _currentCast->ForceDialogsDispose(false);
      RemoveConnectDialogs();
      ShowConnectDialog(_connectProblemDialog, kConnectProblemDialogId, L"connectproblemdialog",
                        L"connectProblemDialog");
      return;
    }
  }
  if (multiplayer) {
    if (_currentCast) _currentCast->ForceDialogsDispose(false);
    RemoveConnectDialogs();
    AnimationManager* manager = _framework->GetMainAnimationManager();
    if (manager) manager->FadeOut(static_cast<unsigned>(SplashFadeTime()), this, false);
    Music::FadeOut(SplashFadeTime());
  }
}

// Takes over a reply that has arrived by now; a request still running is left alone and not
// awaited. In a multiplayer game DoNetworkCheck may have taken the reply already, and the text it
// stored is then the one classified.
void AppScript::CollectUpdateResults() {
  WebUpdater* request = _framework ? _framework->GetWebUpdater() : nullptr;
  if (request && !request->IsRunning()) {
    _updaterResponse = request->GetUpdaterResponse();
    _connected = request->IsConnected();
    _framework->ReleaseWebUpdater();
  }
  if (!NoMenu()) ClassifyReply(_updaterResponse);
}

// Looks for the tags anywhere in the reply, and the first match in the order promo, news, oof, ood
// decides. A promo equal to the stored link is not shown again.
void AppScript::ClassifyReply(const std::wstring& r) {
  auto has = [&r](const wchar_t* tag) { return r.find(tag) != std::wstring::npos; };
  if (has(L"promo*")) {
    if (_menuConfig && r != _menuConfig->promoLink) {
      _menuConfig->SetPromo(r);
      ShowUpdaterDialog(r);
    }
  } else if (has(L"news*")) {
    std::wstring news;
    const size_t first = r.find(L'*');
    const size_t second = first == std::wstring::npos ? std::wstring::npos : r.find(L'*', first + 1);
    // The news is the text between the first two stars: in "news*Hello*x" they stand at 4 and 10,
    // which gives the 5 characters "Hello". Without a second star everything after the prefix
    // counts, and a bare "news*" gives an empty text.
    if (second != std::wstring::npos) {
      news = r.substr(first + 1, second - first - 1);
    } else {
      news = r.size() > kScriptNewsPrefix ? r.substr(kScriptNewsPrefix) : std::wstring();
    }
    if (_menuConfig) _menuConfig->SetNews(news);
  } else if (has(L"oof*")) {
    ShowUpdaterDialog(r);
  } else if (has(L"ood*")) {
    if (_menuConfig) _menuConfig->SetPromo(r);
    ShowUpdaterDialog(r);
  } else if (_menuConfig && _menuConfig->promoLink.find(L"ood*") != std::wstring::npos && _updateButton) {
    // A reply without a known tag, an empty one included, gets this far. An ood* text still held
    // in promoLink then brings up the update button.
    _updateButton->Show();
    _updateButton->Blink(kScriptUpdateBlinks);
  }
}
