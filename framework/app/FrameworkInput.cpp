// Framework: keys, mouse and pad input, focus, pause, volumes, the cursor
// and the window's title.
#include <SDL_image.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "framework/scene/AnimationManager.h"
#include "framework/core/Audio.h"
#include "framework/scene/Cast.h"
#include "framework/scene/CastMemberCursor.h"
#include "framework/scene/FlashPlayerControl.h"
#include "framework/core/Framework.h"
#include "framework/core/Music.h"
#include "framework/core/Script.h"
#include "framework/core/Sound.h"

namespace {
// A full deflection of 32767 moves the cursor 32 pixels for each event.
constexpr int kPadDivisor = 1000;       // pad axis units per cursor pixel
constexpr int kPadNoPosition = -99;     // below this a pad position means "none"
constexpr int kPadCentreX = 400;
constexpr int kPadCentreY = 300;
constexpr size_t kIconNameChars = 260;  // the icon's file name, cut beyond
}  // namespace

// ---- keys -----------------------------------------------------------------

void Framework::OnKeyDown(SDLKey key, SDLMod mod, unsigned short unicode) {
  // OnInputBlur sets this flag, so after the focus was lost Delete is dropped until some other key
  // is pressed.
  if (_ignoreDelete && key == SDLK_DELETE) return;  // the flag stays until another key
  _ignoreDelete = false;
  // Alt+F4 only sets the quit flag and code; no manager gets to see the key.
  if (key == SDLK_F4 && (mod & (KMOD_LALT | KMOD_RALT))) {
    Application::quit = true;
    Application::quitCode = 0;
    return;
  }
  // Walking by index stays valid if a key handler adds or removes a manager. Unlike mouse presses,
  // keys reach the secondary managers even while a modal dialog is up.
  for (size_t i = 0; i < _secondaryManagers.size(); ++i) {
    AnimationManager* m = _secondaryManagers[i];
    if (AnimAllowedToRun(m)) m->KeyDown(key, mod, unicode);
  }
  if (_mainManager) _mainManager->KeyDown(key, mod, unicode);
}

void Framework::OnKeyUp(SDLKey key, SDLMod mod, unsigned short unicode) {
  for (size_t i = 0; i < _secondaryManagers.size(); ++i) {
    AnimationManager* m = _secondaryManagers[i];
    if (AnimAllowedToRun(m)) m->KeyUp(key, mod, unicode);
  }
  if (_mainManager) _mainManager->KeyUp(key, mod, unicode);
}

// ---- mouse ----------------------------------------------------------------

void Framework::Press(int x, int y, int button, bool down) {
  // The secondary managers hear of a press or release before the main one, and the main one gets
  // it in any case. Buttons keep SDL's numbers: 1 left, 2 middle, 3 right.
  if (down) {
    SecondaryAnimsMouseDown(x, y, button);
    if (_mainManager) _mainManager->MouseDown(x, y, button);
  } else {
    SecondaryAnimsMouseUp(x, y, button);
    if (_mainManager) _mainManager->MouseUp(x, y, button);
  }
}

void Framework::OnLButtonDown(unsigned short x, unsigned short y) {
  // The pad's emulated buttons carry 0, 0: they press where the cursor is.
  if (x == 0 && y == 0 && _cursor) {
    // A negative cursor position must be raised to 0 first, since -1 would become 65535 as an
    // unsigned short.
    x = static_cast<unsigned short>(std::max(0, _cursor->GetX()));
    y = static_cast<unsigned short>(std::max(0, _cursor->GetY()));
  }
  Press(x, y, 1, true);
}

void Framework::OnLButtonUp(unsigned short x, unsigned short y) { Press(x, y, 1, false); }
void Framework::OnRButtonDown(unsigned short x, unsigned short y) { Press(x, y, 3, true); }
void Framework::OnRButtonUp(unsigned short x, unsigned short y) { Press(x, y, 3, false); }
void Framework::OnMButtonDown(unsigned short x, unsigned short y) { Press(x, y, 2, true); }
void Framework::OnMButtonUp(unsigned short x, unsigned short y) { Press(x, y, 2, false); }

// The pad moves the cursor from where it is now: at x 100 a value of 15000 gives 115. The division
// drops the remainder, so values between -999 and 999 do not move it.
int Framework::JoystickXToMouseX(int v) { return (_cursor ? _cursor->GetX() : 0) + v / kPadDivisor; }
// The sign is turned round because screen y grows downwards: at y 100 a value of 15000 gives 85.
int Framework::JoystickYToMouseY(int v) { return (_cursor ? _cursor->GetY() : 0) - v / kPadDivisor; }

// For a pad xrel and yrel hold axis values, and the new position is worked out from them and the
// cursor, not from ux and uy. For a mouse ux and uy are the position and the relative values are
// not used.
void Framework::OnMouseMove(unsigned short ux, unsigned short uy, short xrel, short yrel, bool left, bool right,
                            bool middle, bool fromPad) {
  // No window of our own to post cursor messages to: SDL moves the
  // system pointer itself.
  int x = ux;
  int y = uy;
  if (fromPad && Application::GetJoystick(0)) {
    x = JoystickXToMouseX(xrel);
    y = JoystickYToMouseY(yrel);
    // Must come before the clamp, which would turn a "none" position into 0 and lose the
    // difference. A slightly negative one such as -5 is just clamped to the edge.
    if (x < kPadNoPosition) x = kPadCentreX;
    if (y < kPadNoPosition) y = kPadCentreY;
    // The inner max keeps the upper bound from falling below 0, as std::clamp needs bounds in
    // order. A width of 800 allows 0 to 799.
    x = std::clamp(x, 0, std::max(0, GetAppWidth() - 1));
    y = std::clamp(y, 0, std::max(0, GetAppHeight() - 1));
    ForceMousePosition(x, y);
  }
  if (_cursor) _cursor->Move(x, y, false);
  // One held button is enough to turn the move into a drag for every manager that gets it.
  const bool drag = left || right || middle;
  for (size_t i = 0; i < _secondaryManagers.size(); ++i) {
    AnimationManager* m = _secondaryManagers[i];
    if (!AnimAllowedToRun(m)) continue;
    if (drag) {
      m->MouseDrag(x, y);
    } else {
      m->MouseMove(x, y);
    }
  }
  if (!_mainManager) return;
  if (drag) {
    _mainManager->MouseDrag(x, y);
  } else {
    _mainManager->MouseMove(x, y);
  }
}

void Framework::ForceMousePosition(int x, int y) {
  // Hosted there is no window whose pointer SDL could move.
  if (!IsEmbeddedInKXN2Host()) SDL_WarpMouse(static_cast<Uint16>(x), static_cast<Uint16>(y));
  // Unlike other mouse input this goes to all secondary managers, running or not, so that each
  // knows where the pointer is.
  for (AnimationManager* m : _secondaryManagers) m->MouseWarped(x, y);
  if (_mainManager) _mainManager->MouseWarped(x, y);
}

// ---- pads -------------------------------------------------------------------

void Framework::OnJoystickTrigger(unsigned char which, unsigned char code, short x, short y) {
  // Pad events go to the main manager only; secondary ones notice a pad just through the mouse
  // events made from it.
  if (_mainManager) _mainManager->JoystickTriggerMove(which, code, x, y);
}
void Framework::OnJoystickButtonDown(unsigned char which, unsigned char code) {
  if (_mainManager) _mainManager->JoystickButtonDown(which, code);
}
void Framework::OnJoystickButtonUp(unsigned char which, unsigned char code) {
  if (_mainManager) _mainManager->JoystickButtonUp(which, code);
}
void Framework::OnJoystickMove(unsigned char which, unsigned char type, unsigned char code, short x, short y) {
  if (_mainManager) _mainManager->JoystickMove(which, type, code, x, y);
}

// ---- focus, minimise, restore -----------------------------------------------

void Framework::RepaintSecondaries() { SecondaryAnimsRepaintAll(); }

void Framework::OnMouseFocus() {
  if (_cursorVisible) ShowCursor();
  if (_mainManager) {
    RepaintSecondaries();
    _mainManager->RepaintAll(false);
  }
}

void Framework::OnMouseBlur() {
  // HideCursor clears the flag, so its value is saved around the call; OnMouseFocus reads it to
  // decide whether to show the cursor again.
  const bool visible = _cursorVisible;
  HideCursor();
  _cursorVisible = visible;  // the cursor comes back with the mouse
}

void Framework::OnMinimize() {
  SecondaryAnimsGameTime(false);
  if (_mainManager && _mainManager->GetScript()) _mainManager->GetGameTime()->Stop();
}

void Framework::OnRestore() {
  if (!_mainManager) return;
  // Starts the clocks that OnMinimize stopped before anything is repainted.
  SecondaryAnimsGameTime(true);
  _mainManager->GetGameTime()->Start();
  RepaintSecondaries();
  _mainManager->RepaintAll(true);
}

void Framework::OnInputFocus() {
  _inputFocus = true;
  if (_mainManager) {
    SecondaryAnimsGameTime(true);
    _mainManager->GetGameTime()->Start();
    RepaintSecondaries();
    _mainManager->RepaintAll(false);
  }
  AudioFocus(true);
  SDL_SetModState(KMOD_NONE);  // forget modifiers held when focus went
}

void Framework::OnInputBlur() {
  _inputFocus = false;
  _ignoreDelete = true;
  if (_mainManager) {
    SecondaryAnimsGameTime(false);
    RepaintSecondaries();
    _mainManager->GetGameTime()->Stop();
    _mainManager->RepaintAll(false);
  }
  AudioFocus(false);
}

void Framework::OnExpose() {
  RepaintSecondaries();
  if (_mainManager) _mainManager->RepaintAll(false);
  // Shows the cursor again if it is wanted, and repaints once more when there is a main manager.
  OnMouseFocus();
}

void Framework::ResetScreenMode() {
  if (_mainManager) _mainManager->ResetScreenMode();
}

void Framework::AudioFocus(bool on) {
  // Without an open device SDL_mixer has no channels to pause or resume.
  if (Audio::GetFrequency() == 0) return;
  if (on) {
    // Music that was not paused is left alone, while the sounds are resumed in any case.
    if (Music::IsPaused()) Music::Resume();
    Sound::Resume();
  } else {
    if (Music::IsPlaying() && !Music::IsPaused()) Music::Pause();
    Sound::Pause();
  }
}

// ---- pause and sound ----------------------------------------------------------

void Framework::PauseGame(bool audio, bool flag) {
  // Only managers that may run now are paused, and UnPauseGame applies the same test at its own
  // time. Passing false for audio leaves music and sounds as they are.
  for (AnimationManager* m : _secondaryManagers) {
    if (AnimAllowedToRun(m)) m->PauseMode(true, flag);
  }
  if (_mainManager) _mainManager->PauseMode(true, flag);
  if (audio) AudioFocus(false);
}

void Framework::UnPauseGame(bool audio) {
  for (AnimationManager* m : _secondaryManagers) {
    if (AnimAllowedToRun(m)) m->PauseMode(false, false);
  }
  if (_mainManager) _mainManager->PauseMode(false, false);
  if (audio) AudioFocus(true);
}

int Framework::SetVolumeSounds(int volume) {
  // The volume is stored and handed to Sound even without an audio device; only the mixer call at
  // the end needs one.
  _systemVolume = volume;
  Sound::SetSystemVolume(volume);
  // The Flash player follows at volume x 655.35 (100 gives 65534).
  if (IsFlashAvailable() && BoundFlashPlayer()) {
    BoundFlashPlayer()->PutAudioVolume(static_cast<int>(static_cast<float>(volume) * 655.35f));
  }
  // SDL_mixer averages over its channels: with none there is nothing to set.
  if (Audio::GetFrequency() == 0 || Mix_AllocateChannels(-1) <= 0) return 0;
  // Channel -1 stands for all channels, and the result is their average volume.
  return Mix_Volume(-1, volume);
}

// SDL_mixer returns the volume the music had before; passing -1 asks for it without changing it.
int Framework::SetVolumeMusic(int volume) { return Mix_VolumeMusic(volume); }

// ---- cursor, shadows, window ----------------------------------------------------

void Framework::ShowCursor() {
  _cursorVisible = true;
  if (!_cursor) return;
  Cast* cast = _mainManager ? _mainManager->GetCurrentCast() : nullptr;
  // The scene may have changed since the cursor was last shown, so it is moved into the current
  // cast if it is not there yet.
  if (cast && !cast->Contains(_cursor)) _cursor->SetCast(cast);
  _cursor->Show();
}

void Framework::HideCursor() {
  _cursorVisible = false;
  if (_cursor) _cursor->Hide();
}

bool Framework::ToggleDropShadows(bool on) {
  // Returned so that the caller can put the old setting back later. Nothing is repainted when the
  // setting stays the same.
  const bool previous = Application::allowDropShadows;
  if (on == previous) return previous;
  Application::allowDropShadows = on;
  RepaintSecondaries();
  if (_mainManager) _mainManager->RepaintAll(false);
  return previous;
}

// The format belongs to the manager's surface and must not be freed or kept beyond it.
SDL_PixelFormat* Framework::GetSWPixelFormat() {
  SDL_Surface* s = _mainManager ? _mainManager->GetSurface() : nullptr;
  return s ? s->format : nullptr;
}

void Framework::SetTitle(const wchar_t* title, const wchar_t* iconFile) {
  if (IsEmbeddedInKXN2Host()) return;  // hosted: no window to carry a title or an icon
  std::string icon = Debug::WS2S(iconFile ? iconFile : L"");
  // A name of 260 characters or more is cut to 259.
  if (icon.size() >= kIconNameChars) icon.resize(kIconNameChars - 1);
  const std::string caption = Debug::WS2S(title ? title : L"");
  SDL_WM_SetCaption(caption.c_str(), icon.c_str());
  if (icon.empty()) return;
  if (SDL_Surface* image = IMG_Load(icon.c_str())) {
    SDL_WM_SetIcon(image, nullptr);
    // SDL has taken what it needs from the picture during the call, so it can be freed at once.
    SDL_FreeSurface(image);
  }
}

void Framework::SetTitleBarOnly(const wchar_t* title) {
  if (IsEmbeddedInKXN2Host()) return;
  // Null for the icon leaves the icon's title unchanged, whereas SetTitle replaces both.
  SDL_WM_SetCaption(Debug::WS2S(title ? title : L"").c_str(), nullptr);
}

void Framework::IconifyWindow() {
  if (!IsEmbeddedInKXN2Host()) SDL_WM_IconifyWindow();
}

int Framework::LoadMenuResources(bool threaded) {
  // A request for threaded loading is only a wish: if the settings forbid the thread, the script
  // loads directly. Without a script the result is 0.
  if (threaded && !AllowLoadingThread()) threaded = false;
  return _script ? _script->LoadMenuResources(threaded) : 0;
}
