// JewelScript: the game's pause behind a dimmed screen.  A dialog pauses
// the game (dialog pause); a loss of input focus pauses it too, also on
// top of a dialog's pause (focus pause); a deactivated window dims at once
// without the paused text (quiet pause).  During a room change a focus loss
// waits for the new room and a dialog's pause is dropped; a tournament
// board never pauses.
#include <cwchar>

#include "framework/core/ConfigFile.h"
#include "framework/core/ConfigFileGame.h"
#include "framework/core/Framework.h"
#include "framework/scene/AnimationManager.h"
#include "framework/scene/Cast.h"
#include "framework/scene/CastMemberImage.h"
#include "match3/board/JewelGame.h"
#include "match3/opponents/OpponentDisplay.h"
#include "match3/flow/JewelScript.h"
#include "match3/flow/JewelStates.h"
#include "match3/opponents/BonusImage.h"

namespace {

// These two stand in when cfg/menudialog.cfg is not loaded or lacks the value. The first dim of a
// pause uses kDimAlpha and kDimMs instead, whatever the file says.
constexpr int kDefaultDimAlpha = 128;
constexpr int kDefaultFadeTime = 500;
constexpr int kDimAlpha = 128;  // the animated dim's level
constexpr int kDimMs = 500;
// An immediate change still goes through FadeTo, as a fade of one millisecond, so both ways of
// dimming use the same mechanism.
constexpr int kAtOnceMs = 1;
constexpr int kDialogFadePriority = 3;
constexpr int kFocusFadePriority = -1;
constexpr int kPausedTextPriority = 4;
constexpr int kPausedTextX = 300, kPausedTextY = 300;
constexpr int kCentreX = 400, kCentreY = 300;
constexpr int kPausedTextShadow = 17;
constexpr int kPausedShadowAlpha = 64;
constexpr int kFadeInState = 0;
constexpr int kFadeOutState = 0;
constexpr int kFadeOutAtOnceState = 11;
constexpr int kBigTextFadeInMs = 250;
constexpr int kBigTextFadeOutMs = 500;
constexpr int kTournamentBoardScreen = 9;
constexpr int kQuestBoardScreen = 8;
constexpr int kTournamentGoOnMs = 600;
constexpr int kBoardFadeInRetryMs = 500;

// Reads FADETIME from the "Defines" section of an animation's file. A missing file or a missing
// key gives def, so the board's fades keep a sensible length without their settings.
int FadeTimeOf(ConfigFile* file, int def) {
  if (!file) return def;
  return static_cast<int>(static_cast<double>(file->Value(L"Defines", L"FADETIME", static_cast<double>(def))));
}

}  // namespace

// Looks up a file that is already held and does not load it: null means either an unknown name or
// a file not read yet, and callers have to cope with both.
ConfigFile* JewelScript::Settings(const wchar_t* name) {
  for (int i = 0; i < kSettingsFiles; ++i) {
    if (std::wcscmp(kSettingsFileNames[i], name) == 0) return _settings[i].get();
  }
  return nullptr;
}

bool JewelScript::HasDimSettings() {
  ConfigFile* menu = Settings(L"cfg/menudialog.cfg");
  return menu && menu->ValueExists(L"background", L"fadetime");
}

int JewelScript::DimAlpha() {
  ConfigFile* menu = Settings(L"cfg/menudialog.cfg");
  if (!menu) return kDefaultDimAlpha;
  return static_cast<int>(static_cast<double>(menu->Value(L"background", L"dimalpha", kDefaultDimAlpha)));
}

int JewelScript::DimFadeTime(int def) {
  ConfigFile* menu = Settings(L"cfg/menudialog.cfg");
  if (!menu) return def;
  return static_cast<int>(static_cast<double>(menu->Value(L"background", L"fadetime", static_cast<double>(def))));
}

// Screens 2 and 3 are drawn by the menu's cast, so the dim must act on that one; the other screens
// use the script's own cast.
Cast* JewelScript::DimCast() { return _screenKind == 2 || _screenKind == 3 ? GetMenuCast() : GetCast(); }

// Falls back to the framework's main manager when the cast is missing or has none. The result can
// still be null without a framework, so callers test it.
AnimationManager* JewelScript::DimManager() {
  Cast* cast = DimCast();
  AnimationManager* manager = cast ? cast->GetAnimationManager() : nullptr;
  if (!manager && _framework) manager = _framework->GetMainAnimationManager();
  return manager;
}

void JewelScript::OnFocusLost() {
  // The engine's own handling: the clocks stop and the sound goes quiet.
  if (_framework) _framework->Framework::OnInputBlur();
}

// Records who asked for the pause in _dialogPause and _focusPause, then dims the screen. Both
// flags can be set together, when the focus goes while a dialog is up; ResumeFromDim relies on
// them to release one pause without the other.
void JewelScript::PauseWithDim(bool focusLost, bool windowDeactivated) {
  // 1.
  if (_focusPause) return;
  // 2.
  if (focusLost && _framework) _framework->AudioFocus(false);
  // 3. A room change in progress: the focus loss waits for the new room.
  if (_pendingRoom >= 0) {
    if (focusLost) _pendingPause = true;
    return;
  }
  // 4.
  _pendingPause = false;
  if (_screenKind == kTournamentBoardScreen && _tournamentMode) return;
  // 5.
  bool atOnce = false;
  // A new pause can arrive while the last one is still brightening. That undim is cut short first,
  // and the new dim then skips its animation too.
  if (_undimming) {
    UndimScreenAtOnce();
    atOnce = true;
  }
  // 6.
  ReportLevelPaused(true);
  // 7. Nothing to dim with before the menu's resources.
  if (!MenuLoaded()) {
    if (focusLost) OnFocusLost();
    return;
  }
  // 8.
  _pauseFlag = true;
  if (windowDeactivated) {
    _quietPause = true;
    atOnce = true;
  }
  // A focus loss leaves _dialogPause as it was. That is how the two flags come to be set together,
  // the case handled in step 9.
  if (focusLost) {
    _focusPause = true;
  } else {
    _dialogPause = true;
    _focusPause = false;
  }
  // 9. On top of a dialog's pause the screen is already dim: darker still.
  if (_focusPause && _dialogPause) {
    if (AnimationManager* manager = DimManager()) {
      manager->SetFadePriority(kFocusFadePriority);
      // Half the usual fade time, 250 ms with the default of 500, since the screen starts out
      // dimmed.
      if (HasDimSettings()) manager->FadeTo(DimAlpha(), DimFadeTime(kDefaultFadeTime) / 2, nullptr, false);
    }
    // No new dim is started on this path, so OnDimmed cannot be counted on to stop the clocks; it
    // is done here directly.
    OnFocusLost();
    return;
  }
  // 10.
  _dimming = true;
  AnimationManager* main = _framework ? _framework->GetMainAnimationManager() : nullptr;
  if (main) main->SetMasterInput(false);
  if (OnBoardScreen()) {
    Cast* cast = GetCast();
    // The text is made on the first pause of a board and reused. If the cast has changed since, it
    // moves to the current one, and it stays hidden until one of the dim methods shows it.
    if (!_pausedText) {
      _pausedText = new CastMemberImage(cast, std::wstring(L"img_bigtext_paused"), kPausedTextX, kPausedTextY,
                                        kPausedTextPriority, false);
      _pausedText->SetName(L"PausedText");
      _pausedText->UseSmoothing(true);
      _pausedText->SetDropShadow(kPausedTextShadow, kPausedTextShadow, Color(0, 0, 0, 255), kPausedShadowAlpha);
    } else if (_pausedText->GetCast() != cast) {
      _pausedText->SetCast(cast);
    }
    _pausedText->Hide();
  }
  // 11.
  if (_framework && _framework->GetHighDetail() && !atOnce) {
    DimScreen();
  } else {
    DimScreenAtOnce();
  }
  // 12.
  if (OnTitleScreens() && _framework) _framework->PauseGame(false, false);
}

// Runs the animated dim. The script listens to one animation: the paused text's if the text is
// shown, otherwise the screen's fade, so the end of the pause's opening is not reported by both.
void JewelScript::DimScreen() {
  // 1.
  const bool showText = _pausedText && _board && (_screenKind == kQuestBoardScreen || _screenKind == kTournamentBoardScreen);
  // 2.
  if (!OnTitleScreens()) {
    AnimationManager* main = _framework ? _framework->GetMainAnimationManager() : nullptr;
    const bool menuCast = _screenKind == 2 || _screenKind == 3;
    AnimationManager* manager = DimManager();
    // Outside the menu's cast, a main manager whose master alpha is 0 is left alone: the screen is
    // already black, and fading to 128 would brighten it.
    if (manager && (menuCast || (main && main->GetMasterAlpha() > 0))) {
      manager->SetFadePriority(_focusPause ? kFocusFadePriority : kDialogFadePriority);
      manager->FadeTo(kDimAlpha, kDimMs, showText ? nullptr : this, false);
    }
  }
  // 3.
  if (_board) _board->FadeOutBoard(false);
  // 4. The big text on show and the counters still counting fade out with
  // the board.
  const int fadeOut = FadeTimeOf(Settings(L"cfg/animations/bigtextquickfadeout.cfg"), kBigTextFadeOutMs);
  PauseBigText(fadeOut);
  BonusImage* mini = _opponentDisplay ? _opponentDisplay->GetMiniBonus() : nullptr;
  for (BonusImage* counter : {_bonusCounter, mini}) {
    if (!counter) continue;
    // A counter may be in the middle of its own fade, so that is stopped before the new one starts
    // from wherever it stands.
    counter->FadeStop();
    counter->FadeOut(0, static_cast<unsigned>(fadeOut), nullptr);
  }
  // 5.
  if (showText) {
    _pausedText->CenterAt(kCentreX, kCentreY, true);
    _pausedText->SetPriority(kPausedTextPriority);
    _pausedText->StartNewAnimation(Settings(L"cfg/animations/bigtextquickfadein.cfg"), this, kFadeInState);
  }
}

// Reaches the same dimmed state without animations to wait for. No listener is passed to the fade,
// so OnDimmed is called directly at the end.
void JewelScript::DimScreenAtOnce() {
  if (!OnTitleScreens()) {
    if (AnimationManager* manager = DimManager()) {
      manager->SetFadePriority(_focusPause ? kFocusFadePriority : kDialogFadePriority);
      manager->FadeTo(kDimAlpha, kAtOnceMs, nullptr, false);
    }
  }
  if (_board) _board->FadeOutBoard(true);
  PauseBigText(0);
  BonusImage* mini = _opponentDisplay ? _opponentDisplay->GetMiniBonus() : nullptr;
  for (BonusImage* counter : {_bonusCounter, mini}) {
    if (!counter) continue;
    counter->FadeStop();
    counter->SetAlpha(0);
  }
  const bool boardScreen = _screenKind == kQuestBoardScreen || _screenKind == kTournamentBoardScreen;
  // A quiet pause and tournament mode dim the board without the paused text.
  if (_pausedText && _board && boardScreen && !_quietPause && !_tournamentMode) {
    _pausedText->CenterAt(kCentreX, kCentreY, true);
    _pausedText->SetPriority(kPausedTextPriority);
    _pausedText->SetAlpha(255);
    _pausedText->Show();
  }
  OnDimmed();
}

void JewelScript::OnDimmed() {
  // The dialog on top must take clicks.
  if (AnimationManager* main = _framework ? _framework->GetMainAnimationManager() : nullptr) main->SetMasterInput(true);
  _dimming = false;
  // OnFocusLost stops the clocks, so for a focus pause it waits until the dim is over; called
  // earlier, it would hold up the fade that it follows.
  if (_focusPause) OnFocusLost();
}

// Releases one pause at a time. Say a dialog is open and the focus is then lost: both flags are
// set. The first call drops the focus pause and returns to the dialog's dim; the second, made when
// the dialog closes, clears the rest and undims.
void JewelScript::ResumeFromDim(bool focusRegained) {
  AnimationManager* main = _framework ? _framework->GetMainAnimationManager() : nullptr;
  // 1.
  if (OnTitleScreens()) {
    _dimming = false;
    if (main) main->SetMasterInput(true);
    if (_framework) _framework->UnPauseGame(false);
    _pauseFlag = false;
    _focusPause = false;
    return;
  }
  // 2. A dialog still holds a pause that the focus did not make.
  _pendingPause = false;
  if (!_pauseFlag) return;
  // A returning focus ends a pause that the focus loss made. If only a dialog holds the game, the
  // call changes nothing and the dialog's own closing resumes it.
  if (focusRegained && !_focusPause) return;
  // 3.
  bool atOnce = false;
  if (_dimming) {
    // Cleared before DimScreenAtOnce, because that ends in OnDimmed, which would stop the clocks
    // again if the focus pause still stood.
    _focusPause = false;
    DimScreenAtOnce();
    atOnce = true;
  }
  // 4.
  ReportLevelPaused(false);
  if (_quietPause) atOnce = true;
  // 5.
  if (!(_focusPause && _dialogPause)) {
    _pauseFlag = false;
    _dialogPause = false;
  }
  _focusPause = false;
  // 6.
  if (!_pauseFlag && _pendingRoom < 0) {
    // Marks the undim as running until OnUndimmed, so that PauseWithDim can tell it must be cut
    // short. Input is off for the same stretch.
    _undimming = true;
    if (main) main->SetMasterInput(false);
    if (_framework && _framework->GetHighDetail() && !atOnce) {
      UndimScreen();
    } else {
      UndimScreenAtOnce();
    }
    _quietPause = false;
    return;
  }
  // 7. Back to the dialog's dim.
  if (AnimationManager* manager = DimManager()) {
    manager->SetFadePriority(kDialogFadePriority);
    // A quarter of the fade time, 125 ms with the default of 500.
    manager->FadeTo(DimAlpha(), DimFadeTime(kDefaultFadeTime) / 4, nullptr, false);
  }
  _quietPause = false;
}

void JewelScript::UndimScreen() {
  // 1.
  const bool fadeText = _pausedText && _board && !_tournamentMode && !_quietPause && _pausedText->IsVisible() &&
                        _pausedText->GetAlpha() >= 1;
  // 2.
  if (AnimationManager* manager = DimManager()) {
    // 255 is full brightness. With a visible paused text the script listens to the text's fade
    // instead of this one.
    manager->FadeTo(255, static_cast<unsigned>(DimFadeTime(kDefaultFadeTime)), fadeText ? nullptr : this, false);
  }
  // 3.
  if (_pendingRoom < 0) {
    if (_board) _board->FadeInBoard(false);
    ResumeBigText();
    const int fadeIn = FadeTimeOf(Settings(L"cfg/animations/bigtextquickfadein.cfg"), kBigTextFadeInMs);
    BonusImage* mini = _opponentDisplay ? _opponentDisplay->GetMiniBonus() : nullptr;
    for (BonusImage* counter : {_bonusCounter, mini}) {
      if (counter) counter->FadeIn(255, static_cast<unsigned>(fadeIn), nullptr);
    }
  }
  // 4.
  if (fadeText) {
    _pausedText->StartNewAnimation(Settings(L"cfg/animations/bigtextquickfadeout.cfg"), this, kFadeOutState);
  } else {
    // Without a text to fade, input comes back at once while the screen is still brightening.
    OnUndimmed();
    TournamentUndimStep();
  }
}

void JewelScript::UndimScreenAtOnce() {
  if (AnimationManager* manager = DimManager()) manager->FadeTo(255, kAtOnceMs, nullptr, false);
  if (_pendingRoom < 0) {
    if (_board) _board->FadeInBoard(true);
    ResumeBigText();
    BonusImage* mini = _opponentDisplay ? _opponentDisplay->GetMiniBonus() : nullptr;
    for (BonusImage* counter : {_bonusCounter, mini}) {
      if (counter) counter->SetAlpha(255);
    }
  }
  // Even the immediate undim lets the paused text play its fade-out, under a state number of its
  // own. In that case OnUndimmed is not called here and _undimming stays set for now.
  if (_pausedText && _board && !_tournamentMode) {
    _pausedText->StartNewAnimation(Settings(L"cfg/animations/bigtextquickfadeout.cfg"), this, kFadeOutAtOnceState);
  } else {
    OnUndimmed();
    TournamentUndimStep();
  }
}

void JewelScript::OnUndimmed() {
  if (AnimationManager* main = _framework ? _framework->GetMainAnimationManager() : nullptr) main->SetMasterInput(true);
  _quietPause = false;
  _undimming = false;
}

// Moves a tournament on after the pause, but only if it was waiting for its board to come back. A
// board that is absent or still faded out enters the same state again with 500 ms; otherwise the
// exchange follows with 600 ms.
void JewelScript::TournamentUndimStep() {
  if (!_tournamentMode || GetState() != JewelState::kBoardViewFadeIn) return;
  if (_board && !_board->IsFadedOut()) {
    ChangeState(JewelState::kTournamentExchange, kTournamentGoOnMs);
  } else {
    ChangeState(JewelState::kBoardViewFadeIn, kBoardFadeInRetryMs);
  }
}

// Dialogs listed here release their pause when they go; an id that is not listed leaves the game
// paused, so a new pausing dialog needs a case or another way to resume. The options dialog also
// has the game's configuration written out first.
void JewelScript::DialogDetached(CastMemberDialog*, int id, bool) {
  switch (id) {
    case kOptionsDialogId:
      if (_framework && _framework->GetGameConfig()) _framework->GetGameConfig()->Flush();
      ResumeFromDim(false);
      break;
    case kReturnMapDialogId:
    case kReturnTournamentDialogId:
    case kRestartDialogId:
    case kQuitDialogId:
    case kResumingDialogId135:
    case kTournamentResultsDialogId:
    case kResumingDialogId152:
      ResumeFromDim(false);
      break;
    default:
      break;
  }
}

bool JewelScript::DoPauseState(int) { return false; }
