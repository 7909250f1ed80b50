// Framework: construction, start-up, exit and the destructor.
#include "framework/core/Framework.h"
#include "framework/core/Rectangle.h"

#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "framework/scene/AnimationManager.h"
#include "framework/core/Audio.h"
#include "framework/scene/Canvas.h"
#include "framework/scene/CastMemberCursor.h"
#include "framework/core/Channel.h"
#include "framework/core/ConfigFile.h"
#include "framework/dialogs/AppScript.h"
#include "framework/core/ConfigFileGame.h"
#include "framework/core/EngineRandom.h"
#include "framework/core/File.h"
#include "framework/scene/FlashPlayerControl.h"
#include "framework/core/Music.h"
#include "framework/core/Registry.h"
#include "framework/core/SDL_VideoWrapper.h"
#include "framework/core/Sound.h"
#include "framework/core/SoundConfigHandler.h"
#include "framework/core/StringUtils.h"

// The constructor sets this, and the destructor clears it only if it still points to the object
// being destroyed.
Framework* Framework::_theApp = nullptr;
bool Framework::_aKeyWasPressed = false;
int Framework::_cmdLineNumArgs = 0;
std::wstring Framework::_cmdLineArgList[Framework::kMaxCmdLineArgs];
std::wstring Framework::ApplicationName;
std::wstring Framework::MutexName;
std::wstring Framework::_saveGameToLaunch;
OS_VERSION Framework::_OSVersionNum = OS_VERSION_UNDEFINED;
std::wstring Framework::_OSVersionName;
bool Framework::_mediaCenterStart = false;
bool Framework::_exiting = false;
// Set when the audio device cannot be opened; start-up goes on without sound.
bool Framework::_audioFailed = false;
void* Framework::_mainWindow = nullptr;
void* Framework::_previousWindowProc = nullptr;
SDL_PixelFormat* Framework::_defaultPixelFormat = nullptr;
// A copy of the first display format noted, which stays the same for the whole run.
// _defaultPixelFormat instead points into the current surface and changes with it.
SDL_PixelFormat Framework::_firstPixelFormat = {};
bool Framework::_firstPixelFormatSeen = false;

namespace {
// The distributor settings: where user files live, the distributor's name
// and whether the engine may connect to the update server.
const wchar_t kDistributorFile[] = L"cfg/distributor.cfg";
const wchar_t kDistributorSection[] = L"distributor";
// Serves as both the folder and the name when the settings hold none.
const wchar_t kDefaultDistributor[] = L"Tovo";
}  // namespace

// Prepares what OnInit relies on: the settings, the two registries and the random numbers. No
// window, sound or font is opened yet.
Framework::Framework() : EventHandler() {
  SetName(L"Framework");
  _theApp = this;
  _defaultPixelFormat = nullptr;
  _exiting = false;
  WasLaunchedFromSaveGame();
  // The distributor folder must be known before any settings file is read,
  // so that written copies are found in the user's folder.
  ReadDistributorSettings();
  const std::wstring folder =
      static_cast<std::wstring>(_distributorConfig->Value(kDistributorSection, L"folder", kDefaultDistributor));
  // The default given to Value covers a missing key; this test also covers a key that is there but
  // empty.
  File::SetVendor(folder.empty() ? kDefaultDistributor : folder);
  _gameConfig = std::make_unique<ConfigFileGame>(L"game.cfg");
  _usesDebugVar = static_cast<double>(_gameConfig->Value(L"game", L"usedebugvar", 0.0)) != 0;
  Debug::SetProductDistributor(
      static_cast<std::wstring>(_distributorConfig->Value(kDistributorSection, L"name", kDefaultDistributor)));
  MakeImageRegistry();
  _registry = std::make_unique<Registry>();
  EngineRandom().Seed(SDL_GetTicks());
  // The upper bound is the largest 32-bit int, so the cast cannot make the id negative.
  _sessionId = static_cast<int>(RandInt32(0, 2147483647u));
}

void Framework::ReadDistributorSettings() {
  _distributorConfig = std::make_unique<ConfigFile>(kDistributorFile, /*pauseBetweenLoads*/ false, /*plain*/ true,
                                                    /*scrambledRequired*/ false, /*quiet*/ true);
}

// Returns false only when Application::OnInit fails or SDL_ttf cannot start. Missing Flash, audio
// or sound channels do not stop it. Without a video surface _mainManager stays null, which is why
// the other methods test it before use.
bool Framework::OnInit(int argc, char** argv) {
  SoundConfigHandler::Install();  // before the first settings file that lists sounds
  SplitCommandLine();
  // Index 0 is the program itself. The count may exceed what the list can hold, so the loop stops
  // at the smaller of the two.
  for (int i = 1; i < std::min(_cmdLineNumArgs, kMaxCmdLineArgs); ++i) {
    std::wstring arg = _cmdLineArgList[i];
    StringUtils::ToLower(arg);
    if (arg == L"-mcl") {
      _mediaCenterStart = true;
    } else if (arg == L"-op") {
      // Moves on to the argument after "-op" before the call, so that the loop does not test that
      // one as a switch of its own.
      ++i;
      ParseOPParams(i);
    }
  }
  ConfigFile::LoadGlobals();
  if (!Application::OnInit(argc, argv)) return false;
  // Set before CreateAnimationManager asks the wrapper for a surface; the destructor sets it back
  // to false.
  SDL_VideoWrapper::SetHosted(IsEmbeddedInKXN2Host());
  SDL_ShowCursor(0);  // the engine draws its own cursor
  // SDL 1.2 offers no window procedure to hook on this system: the window
  // hook's effects that SDL has (caption, icon, iconify) are used directly.
  _mainWindow = nullptr;

  if (!InitFlashPlayer()) {
    DebugOut(L"Note: Flash player wasn't initialized.");
  } else {
    DumpFlashVersion();
  }

  const bool canConnect = static_cast<double>(_distributorConfig->Value(kDistributorSection, L"canConnect", 1.0)) != 0;
  // Both settings must agree. A distributor file without "canConnect" counts as allowing it.
  if (_gameConfig->allowwebupdater && canConnect) CreateNewWebUpdater(0, L"", L"");

  // Full screen is given up for a multiplayer game and whenever the web updater is allowed, even
  // if the settings ask for it.
  const bool fullScreen = _gameConfig->fullscreen && !MultiplayerGame() && !_gameConfig->allowwebupdater;
  SetMainAnimationManager(CreateAnimationManager(fullScreen));
  // A window of its own shows the game's name in its title bar (hosted,
  // there is no window and SetTitleBarOnly does nothing).
  if (_mainManager) SetTitleBarOnly(GetGameName().c_str());

  // Takes the format from the surface the manager holds. With no manager this is null, which
  // NoteFormat ignores.
  NoteFormat(GetSWPixelFormat());

  if (!Audio::Open(GetAudioBufferSize(), kAudioFrequency, AUDIO_S16SYS, 2)) {
    if (_usesDebugVar) DebugVar2(-1, L"Failed to Open Audio");
    _audioFailed = true;
    Music::MusicOff();  // no device: music stays silent instead of failing each call
  }
  int channels = GetNumAudioChannels();
  // A positive number in the settings wins over the engine's own choice; 0 or less keeps that
  // choice.
  if (_gameConfig->audiochannels > 0) channels = _gameConfig->audiochannels;
  if (!Channel::Allocate(channels) && _usesDebugVar) {
    DebugVar2(-1, L"Could not Allocate all requested sound channels. Some may have initialized");
  }

  if (!TTF_WasInit()) {
    if (TTF_Init() == -1) {
      if (_usesDebugVar) DebugVar2(-1, L"Could not initialize TTF system");
      return false;
    }
    // Remembers that SDL_ttf was started here. If it was already running, the destructor leaves it
    // running.
    _ttfStarted = true;
  }

  {
    // These settings are needed only inside this block. The name and sizes must be stored before
    // CreateFonts below builds the engine fonts from them.
    ConfigFile fonts(L"cfg/fonts.cfg");
    _defaultFontName = static_cast<std::wstring>(fonts.Value(L"font", L"name", L"NoDefault"));
    _defaultFontSize = static_cast<int>(static_cast<double>(fonts.Value(L"font", L"size", L"NoDefault")));
    _smallFontSize = static_cast<int>(static_cast<double>(fonts.Value(L"font", L"smallsize", L"NoDefault")));
    _dialogFontSize = static_cast<int>(static_cast<double>(fonts.Value(L"font", L"dialogsize", L"NoDefault")));
    CreateRegisteredFonts(&fonts);
  }
  CreateFonts();
  SetDialogAttributes();
  return true;
}

// The manager held here is deleted by the destructor. Null is accepted and means that there is no
// screen to work with.
void Framework::SetMainAnimationManager(AnimationManager* manager) {
  _mainManager = manager;
  if (_mainManager) _mainManager->SetMasterInput(false);  // the application script turns it on
}

// Takes ownership of the cursor and deletes the one before. The test for the same pointer comes
// first, as the cursor would otherwise be deleted and then used. Null removes the cursor.
void Framework::SetCursor(CastMemberCursor* cursor) {
  if (cursor == _cursor) return;
  delete _cursor;
  _cursor = cursor;
  if (_cursor && SDL_VideoWrapper::IsWideScreen()) {
    SDL_Rect area = {0, 0, static_cast<Uint16>(GetAppWidth()), static_cast<Uint16>(GetAppHeight())};
    _cursor->SetCursorRect(&area);
  }
}

// The pointer is borrowed from a surface, so this must be called again after each change of video
// mode. Null keeps what was noted before.
void Framework::NoteFormat(SDL_PixelFormat* format) {
  if (!format) return;
  _defaultPixelFormat = format;
  Canvas::SetDefaultPixelFormat(format);
  if (!_firstPixelFormatSeen) {
    std::memcpy(&_firstPixelFormat, format, sizeof(SDL_PixelFormat));
    _firstPixelFormat.palette = nullptr;  // the copy never owns the surface's palette
    _firstPixelFormatSeen = true;
  }
}

// Sets the video mode, logs what SDL really gave and wraps the surface in a new manager that the
// caller owns. Returns null if there is no surface.
AnimationManager* Framework::CreateAnimationManager(bool fullScreen) {
  const SDL_VideoInfo* info = SDL_VideoWrapper::SDL_GetVideoInfo();
  if (info) {
    DebugOut(L"Hardware Surfaces available: ", info->hw_available);
    DebugOut(L"Video memory available: ", static_cast<int>(info->video_mem));
    DebugOut(L"Best supported Display Mode: BitsPP: ", info->vfmt ? info->vfmt->BitsPerPixel : 0);
  }
  DebugOut(L"Session ID", _sessionId);
  const int width = GetAppWidth();
  const int height = GetAppHeight();
  SDL_VideoWrapper::_desiredScreenX = width;
  SDL_VideoWrapper::_desiredScreenY = height;
  // The screen area that dirty rectangles are tested against: without it
  // no rectangle is on screen and nothing is ever painted.
  Fr::Rectangle::SetScreenWH(width, height);
  const unsigned flags = fullScreen ? SDL_FULLSCREEN : 0;
  // The stand-alone window opens in the middle of the desktop (SDL 1.2's
  // own way of placing it), unless the user chose otherwise.
  if (!IsEmbeddedInKXN2Host()) ::setenv("SDL_VIDEO_CENTERED", "1", 0);
  SDL_Surface* surface = SDL_VideoWrapper::SDL_SetVideoModeWrapper(fullScreen, width, height, 32, flags);
  if (surface && surface->format) NoteFormat(surface->format);
  // Despite its name the setting is compared with a number of bits: 16 swaps the 32-bit mode just
  // set for a 16-bit one. The format must be noted again, because the earlier pointer belongs to
  // the surface freed here.
  if (surface && GetAppBytesPerPixel() == 16) {
    SDL_VideoWrapper::SDL_FreeSurface(SDL_VideoWrapper::SDL_GetVideoSurface());
    surface = SDL_VideoWrapper::SDL_SetVideoModeWrapper(fullScreen, width, height, 16, flags);
    if (surface && surface->format) NoteFormat(surface->format);
  }
  // A cursor that exists already gets the new screen area here; one that is set later gets it in
  // SetCursor.
  if (SDL_VideoWrapper::IsWideScreen() && _cursor) {
    SDL_Rect area = {0, 0, static_cast<Uint16>(width), static_cast<Uint16>(height)};
    _cursor->SetCursorRect(&area);
  }
  if (!surface) {
    DebugOut(L"Could not create primary Video Surface.");
    Debug::DebugFlush();
    return nullptr;
  }
  info = SDL_VideoWrapper::SDL_GetVideoInfo();
  if (info) DebugOut(L"Video memory available after screen surface created: ", static_cast<int>(info->video_mem));
  // SDL may grant other flags than were asked for, so these lines read the surface and not the
  // request.
  DebugOut(L"fullScreen set: ", (surface->flags & SDL_FULLSCREEN) != 0);
  DebugOut(L"doublebuf set: ", (surface->flags & SDL_DOUBLEBUF) != 0);
  DebugOut(L"hwsurface set: ", (surface->flags & SDL_HWSURFACE) != 0);
  const SDL_PixelFormat* f = surface->format;
  DebugOut(L"Display format: BitsPerPixel: ", f->BitsPerPixel);
  DebugOut(L"Display format: Rmask: ", static_cast<int>(f->Rmask));
  DebugOut(L"Display format: Gmask: ", static_cast<int>(f->Gmask));
  DebugOut(L"Display format: Bmask: ", static_cast<int>(f->Bmask));
  DebugOut(L"Display format: Amask: ", static_cast<int>(f->Amask));
  DebugOut(L"Display format: Rloss: ", f->Rloss);
  DebugOut(L"Display format: Gloss: ", f->Gloss);
  DebugOut(L"Display format: Bloss: ", f->Bloss);
  DebugOut(L"Display format: Aloss: ", f->Aloss);
  DebugOut(L"Display format: Rshift: ", f->Rshift);
  DebugOut(L"Display format: Gshift: ", f->Gshift);
  DebugOut(L"Display format: Bshift: ", f->Bshift);
  DebugOut(L"Display format: Ashift: ", f->Ashift);
  Debug::DebugFlush();
  // The manager is likewise told whether the surface is full screen, not whether full screen was
  // wanted.
  return new AnimationManager(this, surface, (surface->flags & SDL_FULLSCREEN) != 0, true, _gameConfig->testslow);
}

// The cursor is made in FrameworkCursors.cpp, the fonts in
// FrameworkFonts.cpp.

void Framework::CreateFonts() {
  // Closing first leaves every slot null, so the fonts can be made anew after their name or sizes
  // change.
  CloseFrameworkFonts();
  CreateFrameworkFonts();
}

// The Flash binding (FlashPlayerControl.h) finds no player library on this
// system unless one was registered, so Flash normally stays off.
bool Framework::InitFlashPlayer() {
  // This flag says that a player is bound, not that its window class was registered. It stays true
  // when a later step returns false, so that FreeFlashPlayer still unbinds the player.
  _flashAvailable = BindFlashPlayerControl();
  if (!_flashAvailable) return false;
  FlashPlayerControl* player = BoundFlashPlayer();
  // A player file in the working folder is registered from its bytes.
  for (const char* file : {"flash9b.ocx", "flash8.ocx"}) {
    std::FILE* f = std::fopen(file, "rb");
    if (!f) continue;
    std::vector<unsigned char> bytes;
    unsigned char chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
    std::fclose(f);
    // The first file that opens decides the result: if it cannot be registered, neither the next
    // file nor an installed player is tried.
    if (player->RegisterFlashWindowClassEx(bytes.data(), bytes.size()) == 0) {
      DebugOut(L"Error : RegisterFlashWindowClassEx() failed.");
      return false;
    }
    return true;
  }
  // Reached only when neither file could be opened; then an installed player is used.
  if (player->IsFlashInstalled() == 0) return false;
  if (player->RegisterFlashWindowClass() == 0) {
    DebugOut(L"Error : RegisterFlashWindowClass() failed.");
    return false;
  }
  return true;
}

void Framework::DumpFlashVersion() {
  FlashPlayerControl* player = BoundFlashPlayer();
  if (!player) return;
  // The version holds one byte for each part, highest first: 0x09002F00 is shown as 9.0.47.0.
  const uint32_t v = player->GetUsingFlashVersion();
  DebugVar2(0, L"Initialized flash version: %d.%d.%d.%d", static_cast<int>(v >> 24), static_cast<int>((v >> 16) & 0xFF),
            static_cast<int>((v >> 8) & 0xFF), static_cast<int>(v & 0xFF));
}

void Framework::FreeFlashPlayer() {
  if (_flashAvailable && BoundFlashPlayer()) {
    BoundFlashPlayer()->UnregisterFlashWindowClass();
    UnbindFlashPlayerControl();
  }
  _flashAvailable = false;
}

ConfigFile* Framework::GetThemeConfig() {
  // Loaded on the first request and kept until the destructor. The caller gets a borrowed pointer
  // and must not delete it.
  if (!_themeConfig) _themeConfig = std::make_unique<ConfigFile>(L"cfg/skin.cfg");
  return _themeConfig.get();
}

bool Framework::AllowDoubleBufferMode() { return _gameConfig->allowdoublebuffered; }
bool Framework::AllowLoadingThread() { return _gameConfig->allowloadingthread; }
int Framework::GetAppWidth() { return _gameConfig->appwidth; }
int Framework::GetAppHeight() { return _gameConfig->appheight; }
int Framework::GetAppBytesPerPixel() { return _gameConfig->appbytesperpixel; }
int Framework::GetAudioBufferSize() { return _gameConfig->audiobuffersize; }
int Framework::GetCPUThreshold() { return _gameConfig->cputhreshold; }

void Framework::CreateNewWebUpdater(int mode, std::wstring a, std::wstring b) {
  // The old updater goes first, so that a second call replaces it.
  DeleteWebUpdater();
  MakeWebUpdater(mode, a, b);
}

// Only looks for "://" anywhere in the name; neither the scheme before it nor the text after it is
// checked.
bool Framework::IsValidForLoadURI(const std::wstring& name) { return name.find(L"://") != std::wstring::npos; }

void Framework::OnExit() {
  // Set before the base class shuts down, so that code called from there can already see that the
  // program is ending.
  _exiting = true;
  Application::OnExit();
  // Nothing may use the script's loading threads after this.
  if (auto* script = dynamic_cast<AppScript*>(_script)) script->WaitOnThreads();
}

// The order matters: what uses a library or device goes before the library or device itself, and
// SDL goes after the surfaces, fonts and sound.
Framework::~Framework() {
  FreeCursorImagesAhead();
  CloseFrameworkFonts();
  _themeConfig.reset();
  ConfigFile::DeleteGlobalConfigs();
  // From here on getters such as GetAppWidth must not be called, since they read _gameConfig
  // without a test.
  _gameConfig.reset();
  _distributorConfig.reset();

  if (_webUpdater) {
    const unsigned start = SDL_GetTicks();
    while (WebUpdaterRunning()) {
      // The unsigned subtraction gives the right waiting time even when the tick counter wraps
      // past zero. After kWebUpdaterWaitMs the wait is given up, so a stuck updater cannot keep
      // the program from ending.
      if (SDL_GetTicks() - start >= kWebUpdaterWaitMs) {
        if (_usesDebugVar) {
          DebugVar2(0,
                    L"Web Updater Did not Quit Properly! Please check the readme.rtf for information about disabling "
                    L"your personal firewall.");
        }
        break;
      }
      SDL_Delay(20);
    }
    DeleteWebUpdater();
  }

  // Gives the channels back while the audio device is still open.
  Channel::Allocate(0);
  Audio::Close();

  delete _cursor;
  _cursor = nullptr;
  delete _mainManager;
  _mainManager = nullptr;
  // The registered fonts must be closed before TTF_Quit, just as the engine fonts were above.
  ConfigFile::DestroyRegisteredFonts();
  if (_ttfStarted && TTF_WasInit()) TTF_Quit();
  _registry.reset();

  // Drops the pointers only; this list does not own the managers.
  _secondaryManagers.clear();
  DeleteDecodeLock();
  // The hosted display surface is ours, not SDL's: free it before SDL goes.
  if (SDL_VideoWrapper::_stored_LastVideoSurface) {
    SDL_VideoWrapper::SDL_FreeSurface(SDL_VideoWrapper::_stored_LastVideoSurface);
  }
  SDL_VideoWrapper::SetHosted(false);
  _defaultPixelFormat = nullptr;
  Canvas::SetDefaultPixelFormat(nullptr);  // the format goes with the video surface
  // Frees the video surface, so the main manager that draws on it and the format pointers into it
  // had to go first.
  SDL_Quit();

  FreeFlashPlayer();
  DeleteImageRegistry();
  if (_theApp == this) _theApp = nullptr;
}
