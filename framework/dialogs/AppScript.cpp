// The application script: construction, destruction, the frame step, the
// loading threads, the getters and the click sounds.
#include "framework/dialogs/AppScript.h"

#include <SDL.h>

#include "framework/core/ConfigFile.h"
#include "framework/core/ConfigFileGame.h"
#include "framework/core/Framework.h"
#include "framework/core/LoadingThread.h"
#include "framework/core/Music.h"
#include "framework/core/Sound.h"
#include "framework/core/Tracker.h"
#include "framework/dialogs/CastMemberDialog.h"
#include "framework/dialogs/CastMemberDialogResizable.h"
#include "framework/dialogs/ConfigFileMenu.h"
#include "framework/dialogs/ConfigFilePlayers.h"
#include "framework/dialogs/ConfigFileSplash.h"
#include "framework/dialogs/Control.h"
#include "framework/dialogs/OptionsDialog.h"
#include "framework/scene/AnimationManager.h"
#include "framework/scene/CastMemberImage.h"
#include "framework/scene/CastMemberTextImage.h"
#include "framework/scene/Font.h"
#include "framework/scene/Image.h"
#include "framework/core/SDL_VideoWrapper.h"

namespace {

AnimationManager* ScriptManagerOf(Framework* framework) {
  return framework ? framework->GetMainAnimationManager() : nullptr;
}

Canvas* ScriptFadeCanvasOf(Framework* framework) {
  AnimationManager* manager = ScriptManagerOf(framework);
  return manager ? manager->GetFadeCanvas() : nullptr;
}

template <typename T>
void ScriptDeleteAndClear(T*& p) {
  delete p;
  p = nullptr;
}

}  // namespace

AppScript::AppScript(Framework* framework, GameTime* time)
    : Script(time), _framework(framework), _menuCast(ScriptManagerOf(framework), ScriptFadeCanvasOf(framework)) {
  SetName(L"AppScript");
  _distributorSettings = framework ? framework->GetDistributorConfig() : nullptr;
  _menuCast.SetName(L"MenuCast");
  AnimationManager* manager = ScriptManagerOf(framework);
  _gameCast = manager ? manager->GetCast() : nullptr;
  if (manager) manager->SetCast(&_menuCast);
  _currentCast = &_menuCast;
}

AppScript::~AppScript() {
  // A loading thread still running writes into this object: it ends first.
  WaitOnThreads();
  ScriptDeleteAndClear(_tracker);
  // Every stock box goes now, from whichever cast holds it (a member's
  // destructor takes it out of every cast): a box reads the controls of its
  // layout as it goes, and the layouts go below.  The boxes the play-as and
  // options boxes opened go before them; the options box no longer looks at
  // the script's box slots.
  if (auto* options = dynamic_cast<OptionsDialog*>(_optionsDialog)) options->ForgetScript();
  for (CastMemberDialog** slot : {&_enterNameDialog, &_deleteNameDialog, &_highDetailBox, &_tellAFriendBox,
                                  &_playAsDialog, &_rulesDialog, &_optionsDialog}) {
    ScriptDeleteAndClear(*slot);
  }
  _menuCast.SafeDelete(_connectProblemDialog);
  _menuCast.SafeDelete(_connectDialog);
  _menuCast.SafeDelete(_menuLoadingText);
  if (_gameCast) _gameCast->SafeDelete(_gameLoadingText);
  _connectProblemDialog = _connectDialog = nullptr;
  _menuLoadingText = _gameLoadingText = nullptr;
  if (_menuObjectsCreated) {
    for (CastMemberImage* anim : _menuAnimations) _menuCast.SafeDelete(anim);
  }
  _menuAnimations.clear();
  for (Control* control : _extraControls) delete control;
  _extraControls.clear();
  _menuCast.SafeDelete(_updateDialog);
  _updateDialog = nullptr;
  ConfigFile::SafeFontDelete(_updateFont);
  ConfigFile::SafeFontDelete(_updateTextFont);
  _updateFont = _updateTextFont = nullptr;
  ScriptDeleteAndClear(_loadingLayout);
  ScriptDeleteAndClear(_splashConfig);
  // The pictures go with their owners: no cast may still show them.
  ReleaseBackground(_splashImage);
  ScriptDeleteAndClear(_splashImage);
  if (_menuConfig) ReleaseBackground(_menuConfig->GetBackgroundImage());
  ScriptDeleteAndClear(_menuConfig);
  ScriptDeleteAndClear(_players);
  for (ConfigFile** layout : {&_enterNameLayout, &_deleteNameLayout, &_highDetailLayout, &_tellAFriendLayout,
                              &_loginLayout, &_playAsLayout, &_optionsLayout, &_rulesLayout}) {
    ScriptDeleteAndClear(*layout);
  }
  ScriptDeleteAndClear(_menuMusic);
  ScriptDeleteAndClear(_menuSound);
  // The animation manager must not switch to the menu cast once it is gone.
  AnimationManager* manager = ScriptManagerOf(_framework);
  if (manager && manager->GetScript() == this) manager->SetScript(nullptr);
  // Nor show the menu cast, which goes with this script.
  if (manager) manager->ForgetCast(&_menuCast);
  if (_framework && _framework->GetScript() == this) _framework->SetScript(nullptr);
}

void AppScript::DoScript(unsigned now) {
  Script::DoScript(now);
  CollectThread(_menuThread, L"MENU Screen");
  CollectThread(_gameThread, L"GAME");
}

void AppScript::CollectThread(LoadingThread*& thread, const wchar_t* what) {
  if (!thread || thread->IsRunning()) return;
  const int result = thread->GetReturnValue();
  const bool menu = thread == _menuThread;
  if (result < 0) {
    DebugVar2(1, menu ? L"MENU Screen failed to load some resources: %d" : L"GAME failed to load some resources: %d",
              result);
  } else if (result > 0) {
    DebugVar2(1, menu ? L"MENU Screen loaded resources: %d" : L"GAME loaded resources: %d", result);
  }
  (void)what;
  ScriptDeleteAndClear(thread);
}

void AppScript::WaitOnThreads() {
  for (LoadingThread** thread : {&_menuThread, &_gameThread}) {
    if (!*thread) continue;
    while ((*thread)->IsRunning()) SDL_Delay(kThreadWaitMs);
    ScriptDeleteAndClear(*thread);
  }
}

LoadingThread* AppScript::StartLoadingThread(int job) {
  if (!_framework || !_framework->AllowLoadingThread()) return nullptr;
  return new LoadingThread(_framework, job, true, L"", L"");
}

void AppScript::SetFullScreen(bool on) {
  // A hosted game draws into its host's window: the host owns the mode.
  if (SDL_VideoWrapper::IsHosted()) return;
  AnimationManager* manager = ScriptManagerOf(_framework);
  if (manager && manager->IsFullScreen() != on) manager->SetScreenMode(on);
}

Cast* AppScript::GetCast() {
  AnimationManager* manager = ScriptManagerOf(_framework);
  return manager ? manager->GetCast() : nullptr;
}

void AppScript::ButtonClickSound() { Sound::Play(L"AU_DIALOG_SELECT", nullptr, 0, 0); }

void AppScript::DialogButtonClickSound() { Sound::Play(L"AU_DIALOG_SELECT", nullptr, 0, 0); }

void AppScript::ReleaseBackground(Image* image) {
  if (!image) return;
  if (_menuCast.GetBackground() == image) _menuCast.SetBackground(static_cast<Image*>(nullptr));
  if (_gameCast && _gameCast->GetBackground() == image) _gameCast->SetBackground(static_cast<Image*>(nullptr));
}

int AppScript::SplashFadeTime() const {
  return _splashConfig ? _splashConfig->fadeTime : ConfigFileSplash::kMinFadeTime;
}

int AppScript::MenuFadeTime() const {
  // Without a menu there is no menu description to fade by.
  if (NoMenu() || !_menuConfig) return SplashFadeTime();
  return _menuConfig->fadeTime;
}

bool AppScript::NoMenu() const { return _splashConfig && _splashConfig->noMenu; }

bool AppScript::FullScreenSetting() const {
  return _framework && _framework->GetGameConfig() && _framework->GetGameConfig()->fullscreen;
}
