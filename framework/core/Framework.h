// Framework: the one engine object of the plug-in, from which every game
// derives its application.  It owns the screen's animation manager, the game
// and distributor settings, the fonts, the cursor, the registry wrapper, the
// web updater and the image registry, and runs one frame per DoIt: the
// secondary animation managers (sub-scenes shown inside cast members) and the
// main manager, logic first, then rendering.
//
//   Framework.cpp          construction, start-up (OnInit), exit, destructor
//   FrameworkFrame.cpp     DoIt, secondary managers, FPS history, titles
//   FrameworkInput.cpp     keys, mouse, pads, focus, pause, volumes, cursor
//   FrameworkProcess.cpp   OkToRun, createExclusionName, ExitChecks, the
//                          command line, OS version, rich saved games
//   FrameworkRandom.cpp    the random-number statics
//   FrameworkWiring.cpp    the image registry, the web updater and the
//                          decode lock (filled by the loading-thread layer)
//   FrameworkGame.cpp      the C entry points through which a host runs a
//                          hosted game object (FrameworkGame.h)
//
// Two variants: stand-alone (Application::Execute, a window of its own) and
// hosted inside the main program, where IsEmbeddedInKXN2Host() answers true,
// the video layer draws off screen and keeps its own event queue, and
// nothing touches a window, the working folder or the host's command line.
//
// Main thread only (hosted: the host's thread inside the entry points).
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/core/EventHandler.h"
#include "framework/core/FrPoint.h"

class AnimationManager;
class Cast;
class CastMemberCursor;
class ConfigFile;
class ConfigFileGame;
class ConfigFileSplash;
class Font;
class Image;
class ImageResources;
class Registry;
class Script;
class WebUpdater;

// Values of Framework::_OSVersionNum.
enum OS_VERSION {
  OS_VERSION_UNDEFINED = 0,
  OS_VERSION_WIN32S = 1,
  OS_VERSION_WIN95 = 2,
  OS_VERSION_WIN95_OSR2 = 3,
  OS_VERSION_WIN98 = 4,
  OS_VERSION_WIN98_SE = 5,
  OS_VERSION_WINME = 6,
  OS_VERSION_WINNT = 7,
  OS_VERSION_WIN2000 = 8,
  OS_VERSION_WINXP = 9,
  OS_VERSION_WIN2003 = 10,
  OS_VERSION_VISTA = 11,
};

class Framework : public EventHandler {
 public:
  static constexpr int kFpsHistory = 20;       // samples of the moving average
  static constexpr int kMaxCmdLineArgs = 10;   // arguments kept and examined
  static constexpr int kFontCount = 9;
  static constexpr int kDefaultAudioChannels = 16;
  static constexpr int kAudioFrequency = 22050;
  static constexpr int kRichHeaderSize = 8232;  // the "RGMH" header of a rich saved game
  static constexpr unsigned kWebUpdaterWaitMs = 5000;

  Framework();
  ~Framework() override;
  Framework(const Framework&) = delete;
  Framework& operator=(const Framework&) = delete;

  static Framework* GetApp() { return _theApp; }

  // ---- overrides of EventHandler ------------------------------------------
  bool OnInit(int argc, char** argv) override;
  using Application::OnIdle;
  void OnIdle(unsigned elapsedMs) override {}
  void OnExit() override;
  void DoIt() override;
  void OnInputFocus() override;
  void OnInputBlur() override;
  void OnMouseFocus() override;
  void OnMouseBlur() override;
  void ResetScreenMode() override;
  void OnMinimize() override;
  void OnRestore() override;
  void OnKeyDown(SDLKey key, SDLMod mod, unsigned short unicode) override;
  void OnKeyUp(SDLKey key, SDLMod mod, unsigned short unicode) override;
  void OnMouseMove(unsigned short x, unsigned short y, short xrel, short yrel, bool left, bool right, bool middle,
                   bool fromPad) override;
  void OnLButtonDown(unsigned short x, unsigned short y) override;
  void OnLButtonUp(unsigned short x, unsigned short y) override;
  void OnRButtonDown(unsigned short x, unsigned short y) override;
  void OnRButtonUp(unsigned short x, unsigned short y) override;
  void OnMButtonDown(unsigned short x, unsigned short y) override;
  void OnMButtonUp(unsigned short x, unsigned short y) override;
  void OnJoystickMove(unsigned char which, unsigned char type, unsigned char code, short x, short y) override;
  void OnJoystickButtonDown(unsigned char which, unsigned char code) override;
  void OnJoystickButtonUp(unsigned char which, unsigned char code) override;
  void OnJoystickTrigger(unsigned char which, unsigned char code, short x, short y) override;
  void OnExpose() override;

  // ---- the operations Framework adds, in slot order (45 .. 113) -----------
  virtual ConfigFile* GetThemeConfig();
  virtual void CloseFrameworkFonts();
  virtual void CreateFrameworkFonts();
  virtual std::wstring GetGameName() { return L"None"; }
  virtual AnimationManager* CreateAnimationManager(bool fullScreen);
  virtual void CreateFonts();
  virtual void SetDialogAttributes() {}
  virtual void ParseOPParams(int argIndex) {}
  virtual void SetTitle(const wchar_t* title, const wchar_t* iconFile);
  virtual const wchar_t* GetDefaultFontName() { return _defaultFontName.c_str(); }
  virtual void AudioFocus(bool on);
  virtual SDL_PixelFormat* GetSWPixelFormat();
  virtual void ShowCursor();
  virtual void HideCursor();
  virtual bool CursorVisible() { return _cursorVisible; }
  virtual bool ToggleDropShadows(bool on);
  virtual void PauseGame(bool audio, bool flag);
  virtual void UnPauseGame(bool audio);
  virtual int SetVolumeSounds(int volume);
  virtual int SetVolumeMusic(int volume);
  virtual void SetHighDetail(bool on) { _highDetail = on; }
  virtual bool GetHighDetail() { return _highDetail; }
  virtual std::wstring GetPlayerFileName() { return _playerFileName; }
  virtual std::wstring GetPlayerName() { return _playerName; }
  virtual std::wstring GetPlayerNameOnly() { return _playerNameOnly; }
  virtual std::wstring GetPlayerLocation() { return _playerLocation; }
  virtual void SetPlayerLocation(std::wstring location) { _playerLocation = std::move(location); }
  virtual void SetPlayerRating(int rating) { _playerRating = rating; }
  virtual bool HasInputFocus() { return _inputFocus; }
  virtual void CreateCursors(ConfigFileSplash* splash, Cast* cast);
  // The cursors' pictures of these splash settings made before the first
  // frame (on the thread that starts the game): CreateCursors of the same
  // settings takes them instead of loading them.
  void MakeCursorImagesAhead(ConfigFileSplash* splash);
  virtual void ShowFPS(bool on) { _showFps = on; }
  virtual bool ShowFPS() { return _showFps; }
  virtual void SetFPS(int fps);
  virtual int GetFPS() { return _lastFps; }
  virtual int GetMovingAverageFPS();
  virtual void ForceMousePosition(int x, int y);
  virtual void IconifyWindow();
  virtual int LoadMenuResources(bool threaded);
  virtual int LoadGameResources(bool threaded) { return 0; }
  virtual int LoadOtherResources(int job, bool threaded) { return 0; }
  virtual void SetScript(Script* script) { _script = script; }
  virtual Script* GetScript() { return _script; }
  virtual bool AllowDoubleBufferMode();
  virtual bool AllowLoadingThread();
  virtual int GetAppWidth();
  virtual int GetAppHeight();
  virtual int GetAppBytesPerPixel();
  virtual int GetAudioBufferSize();
  virtual int GetCPUThreshold();
  virtual void CreateNewWebUpdater(int mode, std::wstring a, std::wstring b);
  virtual int GetSessionId() { return _sessionId; }
  virtual void RegisterSecondaryAnimationManager(AnimationManager* manager, bool add);
  virtual void SecondaryAnimsMouseDown(int x, int y, int button);
  virtual void SecondaryAnimsMouseUp(int x, int y, int button);
  virtual void SecondaryAnimsRepaintAll();
  virtual void SecondaryAnimsGameTime(bool run);
  virtual void SetPauseOnTitleBarClick(bool on) { _pauseOnTitleBarClick = on; }
  virtual bool GetPauseOnTitleBarClick() { return _pauseOnTitleBarClick; }
  virtual bool AnimAllowedToRun(AnimationManager* manager);
  virtual bool IsFlashAvailable() { return _flashAvailable; }
  virtual int GetNumAudioChannels() { return kDefaultAudioChannels; }
  virtual void WriteRichSavedGameAppData(void* fileHandle) {}
  virtual SDL_Surface* LoadURIAsSDLSurface(const std::wstring& name) { return nullptr; }
  virtual bool IsValidForLoadURI(const std::wstring& name);
  virtual bool MultiplayerGame() { return false; }
  virtual void SetTitleBarOnly(const wchar_t* title);
  virtual bool AllowFadesWhenPaused() { return false; }
  virtual bool IsEmbeddedInKXN2Host() { return false; }
  virtual void SendKXN2HostEvent(int event, void* a, void* b) {}

  // ---- other operations ----------------------------------------------------
  static bool WasAKeyPressed() { return _aKeyWasPressed; }
  static void AKeyWasPressed(bool on) { _aKeyWasPressed = on; }
  bool WasLaunchedFromSaveGame();
  int GetDefaultFontSize() const { return _defaultFontSize; }
  int GetDefaultSmallFontSize() const { return _smallFontSize; }
  int GetDefaultDialogSize() const { return _dialogFontSize; }
  void SetDefaultFontName(std::wstring name) { _defaultFontName = std::move(name); }
  Font* GetFont(int index) const { return index >= 0 && index < kFontCount ? _fonts[index] : nullptr; }

  AnimationManager* GetMainAnimationManager() const { return _mainManager; }
  const std::vector<AnimationManager*>& GetSecondaryAnimationManagers() const { return _secondaryManagers; }
  ConfigFileGame* GetGameConfig() const { return _gameConfig.get(); }
  ConfigFile* GetDistributorConfig() const { return _distributorConfig.get(); }
  Registry* GetRegistry() const { return _registry.get(); }
  ImageResources* GetImageRegistry() const { return _imageRegistry; }
  WebUpdater* GetWebUpdater() const { return _webUpdater; }
  // A reader done with the current request's results deletes it (waiting
  // for its thread, which its time-outs bound) and the Framework forgets it.
  void ReleaseWebUpdater() { DeleteWebUpdater(); }
  CastMemberCursor* GetCursor() const { return _cursor; }

  // Filled by the application script.
  void SetPlayerFileName(std::wstring name) { _playerFileName = std::move(name); }
  void SetPlayerName(std::wstring name) { _playerName = std::move(name); }
  void SetPlayerNameOnly(std::wstring name) { _playerNameOnly = std::move(name); }
  int GetPlayerRating() const { return _playerRating; }

  // Titles by rating: ranges are {lowest rating, rating above the range}.
  void AddPlayerTitle(std::wstring title, FrPoint range);
  int GetTitleIndexWithRating(int rating, int offset);
  std::wstring GetPlayerTitle(int rating, int offset);
  void SetPlayerTitle(int rating, std::wstring title);
  FrPoint GetPlayerTitleRange(int rating, int offset);
  void SetPlayerTitleRange(int index, FrPoint range);

  // The cursor's x plus v / 1000 (y: minus), truncating toward zero.
  int JoystickXToMouseX(int v);
  int JoystickYToMouseY(int v);

  OS_VERSION GetOSVersion();
  // Creates "<write folder>Saved Games/<subFolder>" (mode 0700) and puts
  // its path, without a final "/", into the buffer; false when the folder
  // cannot be made or the path does not fit.
  int GetSavedGamesPath(wchar_t* buffer, int size, const std::wstring& subFolder);
  // Writes "<saved games folder>/<name>.<extension>": the "RGMH" header,
  // the game's own data (WriteRichSavedGameAppData, handed the FILE* of the
  // temporary file), then the thumbnail.  Answers 1 in every case; a file
  // that could not be written is logged and leaves any earlier one as it was.
  int WriteRichSavedGame(const std::wstring& name, const std::wstring& extension, const std::wstring& subFolder,
                         int appDataSize, const std::wstring& gameIdText, const std::wstring& thumbnailFile);
  // The header as the file holds it (kRichHeaderSize bytes).
  std::vector<unsigned char> RichSavedGameHeader(int appDataSize, unsigned thumbnailSize, const std::wstring& gameIdText,
                                                 const std::wstring& savePath);

  // ---- random numbers --------------------------------------------------------
  static void SetSeed(unsigned seed);
  // lo + floor(r * (hi - lo + 1) / 32768) for lo, hi the smaller and larger
  // argument and r a 15-bit draw, so the result lies in lo .. hi.
  static int RandInt(int a, int b);
  // A uniform draw from min(a, b) .. max(a, b) of the MT19937 generator.
  static unsigned RandInt32(unsigned a, unsigned b);
  // lo + (r / 32767) * (hi - lo + 0.000001) for a 15-bit draw r.
  static float RandFloat(float a, float b);

  // ---- process-level checks --------------------------------------------------
  // The single-instance test: a lock file named after the program's file
  // and the user, held by this process for its whole life.
  static bool OkToRun(int requireVista, const std::wstring& gameDefinitionFile, bool singleInstance);
  // Why the last OkToRun refused the start, in plain words (empty when it
  // did not).
  static std::wstring StartRefusal();
  static std::wstring createExclusionName(const std::wstring& name, int scope);
  static std::wstring& StartRefusalText();
  static int VerifyAccess(const std::wstring&) { return 1; }
  // A warning captioned "Application": to stderr and the log.
  static void ErrorMessage(const std::wstring& text);
  // After the object is gone: frees the sound and channel globals, closes
  // the log and reports a negative quit code.
  static void ExitChecks();
  // The text ExitChecks shows for a quit code.
  static std::wstring ExitCheckText(int quitCode);
  static OS_VERSION DetermineOSVersion();

  // The arguments the next WasLaunchedFromSaveGame and OnInit examine in
  // place of the process's command line.  The hosted start-up hands the
  // fixed arguments it passes to OnInit, and `hosted` forbids any change of
  // the working folder.
  static void UseArguments(const std::vector<std::wstring>& args, bool hosted);
  static void UseProcessCommandLine();

  // ---- static data -----------------------------------------------------------
  static int _cmdLineNumArgs;
  static std::wstring _cmdLineArgList[kMaxCmdLineArgs];
  static std::wstring ApplicationName;
  static std::wstring MutexName;
  static std::wstring _saveGameToLaunch;
  static OS_VERSION _OSVersionNum;
  static std::wstring _OSVersionName;
  static bool _mediaCenterStart;
  static bool _exiting;
  static bool _audioFailed;
  static void* _mainWindow;
  static void* _previousWindowProc;
  static SDL_PixelFormat* _defaultPixelFormat;
  static SDL_PixelFormat _firstPixelFormat;
  static bool _firstPixelFormatSeen;

 protected:
  // The main manager, for games and tests that build their own (owned).
  void SetMainAnimationManager(AnimationManager* manager);
  // The cursor, for games that build their own (owned; the old one goes).
  void SetCursor(CastMemberCursor* cursor);

 private:
  bool InCurrentCast(AnimationManager* manager);
  bool ModalDialogShown();
  // A press (down) or release of button 1 left, 2 middle, 3 right: the
  // sub-scenes allowed to run, then the screen.
  void Press(int x, int y, int button, bool down);
  void CreateRegisteredFonts(ConfigFile* fonts);
  bool InitFlashPlayer();
  void DumpFlashVersion();
  void FreeFlashPlayer();
  void ReadDistributorSettings();
  void SplitCommandLine();
  void NoteFormat(SDL_PixelFormat* format);
  void RepaintSecondaries();
  static bool IsVistaOrLater();

  // Wiring of the loading-thread layer (FrameworkWiring.cpp).
  void MakeImageRegistry();
  void DeleteImageRegistry();
  void MakeWebUpdater(int mode, const std::wstring& a, const std::wstring& b);
  bool WebUpdaterRunning();
  void DeleteWebUpdater();
  static void DeleteDecodeLock();

  // Fields in order.
  CastMemberCursor* _cursor = nullptr;
  // MakeCursorImagesAhead's arrow, hand and wait pictures, and the settings
  // they were made from; freed with the Framework when never taken.
  Image* _cursorImagesAhead[3] = {nullptr, nullptr, nullptr};
  const ConfigFileSplash* _cursorImagesAheadFor = nullptr;
  void FreeCursorImagesAhead();
  bool _cursorVisible = true;
  AnimationManager* _mainManager = nullptr;
  std::unique_ptr<ConfigFileGame> _gameConfig;
  std::unique_ptr<ConfigFile> _distributorConfig;  // "cfg/distributor.cfg"
  Font* _fonts[kFontCount] = {};
  WebUpdater* _webUpdater = nullptr;
  std::wstring _playerFileName;
  std::wstring _playerName;
  std::wstring _playerNameOnly;
  std::wstring _playerLocation;
  int _playerRating = 1500;
  std::vector<std::wstring> _titleNames;
  std::vector<FrPoint> _titleRanges;
  bool _inputFocus = true;
  bool _ignoreDelete = false;
  bool _highDetail = true;
  std::wstring _defaultFontName;
  int _defaultFontSize = 16;
  int _smallFontSize = 12;
  int _dialogFontSize = 16;
  int _fpsSamples = 0;
  int _lastFps = 0;
  bool _showFps = false;
  int _movingAverageFps = 0;
  int _fpsHistory[kFpsHistory] = {};
  std::unique_ptr<Registry> _registry;
  std::vector<AnimationManager*> _secondaryManagers;
  bool _listChanged = false;
  Script* _script = nullptr;
  std::unique_ptr<ConfigFile> _themeConfig;
  ImageResources* _imageRegistry = nullptr;
  int _sessionId = 0;
  bool _pauseOnTitleBarClick = true;

  bool _flashAvailable = false;
  bool _ttfStarted = false;
  bool _usesDebugVar = false;
  int _systemVolume = 128;

  static Framework* _theApp;
  static bool _aKeyWasPressed;
};
