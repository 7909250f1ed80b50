// AppScript: the engine's application script, the state machine that
// carries the program from its first frame through the splash pages, an
// optional network check, the main menu and its dialogs into the game and
// back, and finally to quit.  Game scripts derive from it (through the
// animated script, which adds the splash animation of states 2 to 5) and
// override its hooks.
//
//   AppScript.cpp          construction, destruction, the frame step, the
//                          loading threads, getters, click sounds
//   AppScriptStates.cpp    the states, the cues, the network check and the
//                          version reply
//   AppScriptCpu.cpp       the processor-speed test
//   AppScriptServices.cpp  loading text, tracker, menu music, rating,
//                          dialogs forgotten by their cast, the two
//                          process-wide multi-line values
//
// Main thread, except that the menu loading thread runs LoadMenuResources;
// the menu-loaded flag is its only hand-over (set last, with release).  The
// destructor waits for the loading threads, but a derived script whose
// loading runs its own code calls WaitOnThreads in its own destructor: by
// the time this one runs, the derived part is gone.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "framework/scene/Cast.h"
#include "framework/core/CueListener.h"
#include "framework/scene/Listeners.h"
#include "framework/core/Script.h"
#include "framework/dialogs/MenuLink.h"

class CastMember;
class CastMemberButton;
class CastMemberDialog;
class CastMemberDialogResizable;
class CastMemberImage;
class CastMemberText;
class CastMemberTextImage;
class ConfigFile;
class ConfigFileMenu;
class ConfigFilePlayers;
class ConfigFileSplash;
class Control;
class Font;
class Framework;
class GameTime;
class Image;
class LoadingThread;
class Music;
class OptionsDialog;
struct MenuImageDesc;
class Sound;
class Tracker;

class AppScript : public Script, public ButtonListener, public CueListener, public DialogListener {
 public:
  // The splash settings state 0 reads (the cursors, the default font).
  static constexpr const wchar_t* kSplashSettingsFile = L"cfg/splash.cfg";
  // The states this script enters itself; derived scripts own 2 to 5 (the
  // splash animation), 12 and everything from 28 on (the game from 100).
  struct State {
    static constexpr int kStart = 0;
    static constexpr int kSplashBegin = 1;
    static constexpr int kMenuLoading = 2;
    static constexpr int kNextSplashPage = 6;
    static constexpr int kNetworkCheck = 7;
    static constexpr int kShowMenu = 8;
    static constexpr int kGameLoading = 9;
    static constexpr int kUpdateResults = 10;
    static constexpr int kMenu = 11;
    static constexpr int kStartRequested = 13;
    static constexpr int kLeaveMenu = 14;
    static constexpr int kToGameCast = 15;
    static constexpr int kStartGame = 16;
    static constexpr int kRestart = 17;
    static constexpr int kLeaveGame = 18;
    static constexpr int kToMenuCast = 19;
    static constexpr int kBackInMenu = 20;
    static constexpr int kQuitRequested = 21;
    static constexpr int kLeaveForGood = 22;
    static constexpr int kQuit = 23;
    static constexpr int kReadSplashPage = 24;
    static constexpr int kShowSplashPage = 25;
    static constexpr int kEndSplashPage = 26;
    static constexpr int kSplashFinished = 27;
    static constexpr int kGame = 100;
  };
  static constexpr int kFullScreenStartDelayMs = 2000;
  static constexpr int kFullScreenMenuDelayMs = 1500;
  static constexpr int kMenuPollMs = 50;
  static constexpr int kNetworkPollMs = 100;
  static constexpr int kUpdateResultsDelayMs = 100;
  static constexpr unsigned kThreadWaitMs = 20;
  static constexpr int kDefaultPageDisplayMs = 2000;
  static constexpr int kDefaultPageFadeMs = 700;
  static constexpr int kMenuMusicFadeMs = 500;
  static constexpr int kStartButtons = 10;
  static constexpr int kConnectDialogId = 62;
  static constexpr int kConnectProblemDialogId = 63;
  static constexpr int kCpuPassMs = 50;

  AppScript(Framework* framework, GameTime* time);
  ~AppScript() override;
  AppScript(const AppScript&) = delete;
  AppScript& operator=(const AppScript&) = delete;

  // ---- Script --------------------------------------------------------------
  void DoState(int state) override;
  void DoScript(unsigned now) override;
  // The menu description (with its two multi-line values) and the stock
  // layouts, each made once, then the menu-loaded flag.  Runs on the menu
  // loading thread when there is one; whatever a derived script loads must
  // be in place before it calls this.  Always 1.
  int LoadMenuResources(bool threaded) override;

  // ---- the script's own operations, in slot order ---------------------------
  // Waits for the loading threads to end (20 ms steps) and deletes them.
  virtual void WaitOnThreads();
  virtual void InitGame() {}
  virtual void DestroyGame() {}
  virtual void SetFullScreen(bool on);
  virtual void SetOption(int bits) { _options |= bits; }
  virtual bool HandleOptionalStartButtonBehavior() { return false; }
  virtual int DetermineModeToEnterOnSaveGame(std::wstring mode) { return 1; }
  virtual void CreateSplashObjects() {}
  virtual void DeleteSplashObjects() {}
  // The menu builder (AppScriptMenu.cpp): every menu member, once.
  virtual void CreateMenuObjects();
  // The menu description's animations; `state` starts those that run a
  // sprite script.
  virtual void CreateMenuAnimations(int state);
  // Opens a trimmed http: or https: address with a host outside the
  // program (leaving full screen first); anything else is refused with a
  // log line.
  virtual void ShowURL(std::wstring url);
  // The framework's player name (the welcome line less the welcome text),
  // player file name and bare name from the current player.
  virtual void SetPlayAsNames();
  // Chooses the player a saved game's file name names ("Abc (2).sav": the
  // player Abc, saved-game mode "2"); the folder is never read for either.
  // False for an empty path or a player the list lacks.
  virtual bool SetPlayAsNamesFromSave(std::wstring save);
  virtual void ShowHighScoresDialog() {}
  virtual void UpdatePlayerRating(int rating);
  virtual void ShowOptions();
  virtual void ShowPlayAsDialog(int flag);
  virtual void ShowReplayAnyBoard(bool on) {}
  virtual void ShowRules();
  // With the welcome line and ok: the name becomes the current player and
  // the menu's lines show it (location and rating as the options say).
  // Always true.
  virtual bool PlayAsDialogClosed(bool ok, std::wstring name);
  virtual void DeletedPlayer(const std::wstring& name) {}
  virtual Cast* GetCast();
  virtual Cast* GetGameCast() { return _gameCast; }
  virtual Cast* GetMenuCast() { return &_menuCast; }
  virtual int GetGameVariant() { return _gameVariant; }
  virtual void SetGameVariant(int variant) { _gameVariant = variant; }
  virtual void UnsetGameVariant() { _gameVariant = -1; }
  virtual Tracker* GetTracker();
  virtual void StartMenuMusic();
  virtual void SetEarlyUpdate(bool on) { _earlyUpdate = on; }
  virtual void OptionsRulesCheck(CastMember* member);
  // True without a welcome line, else while it shows more than the
  // welcome text.
  virtual bool PlayerIsSelected(int variant);
  // The update offer (dialog 60) or the promotion or news message (61) of
  // a version reply.
  virtual void ShowUpdaterDialog(std::wstring reply);
  virtual bool HandleUpdate(bool required, std::wstring message, std::wstring address) { return false; }
  // What the updater program is given for the offer: its address followed
  // by the update description, "updater" + the version without dots + ".ini".
  std::wstring GetUpdaterParameters() const;
  virtual void ShowLoadingText();
  virtual void EndLoadingText();
  virtual void OnDialogOpen(CastMemberDialog* dialog) {}

  // ---- listeners -------------------------------------------------------------
  // The menu's buttons (ids 1 to 17); other ids are the derived script's.
  void ButtonClicked(int id, int button) override;
  void ButtonClickSound() override;
  using CueListener::Cue;
  void Cue(CastMember* member, int cue, int value) override;
  // The answers of the update offer, the promotion, and the two connect
  // dialogs (60 to 63); other dialogs are not this script's.
  void DialogButtonClicked(int dialog, int button, int value) override;
  void DialogButtonClickSound();
  void DialogTimesUp(int dialog) override {}
  void DialogDetached(int dialog) override {}
  using DialogListener::DialogItemSet;
  void DialogItemSet(int dialog, int item, int sub, bool state) override {}

  // ---- the processor-speed test ------------------------------------------------
  // Clock cycles per microsecond over `passes` (at least 1) pairs of timed
  // busy waits, less the cost of the timing code itself.
  static int MeasureCpuMHz(int passes);
  static int MeasureCpuMHz(int passes, int passMs);
  // Spins until ms have passed on the monotonic clock.
  static void BusyWaitMs(int ms);
  // The clock reads and the comparison of BusyWaitMs, done once.
  static void BusyWaitOverhead(int ms);

  // ---- the two process-wide multi-line values -----------------------------------
  // 0: text boxes wrap at blanks (word mode).  Otherwise they break between
  // any two characters, never before a character of the end text.
  static int GetMultilineSplit();
  static std::wstring GetMultilineEnd();
  // Set when the menu resources load.
  static void SetMultiline(int split, const std::wstring& end);

  // ---- the version reply's fields -----------------------------------------------------
  // Field n (1 and up) of a reply: the text after the n-th "*" up to the
  // next one, or to the end without one; empty without the n-th "*".
  static std::wstring ReplyField(const std::wstring& reply, int n);
  // Whether the reply has at least n "*".
  static bool ReplyHasStars(const std::wstring& reply, int n);
  // The saved game's file name cut into the player's name and the mode in
  // parentheses ("" without); "\" and "/" both end a folder.
  static void SplitSaveName(const std::wstring& path, std::wstring& name, std::wstring& mode);

  // ---- read by derived scripts and tests ----------------------------------------------
  bool MenuLoaded() const { return _menuLoaded.load(std::memory_order_acquire); }
  ConfigFileSplash* GetSplashConfig() const { return _splashConfig; }
  ConfigFileMenu* GetMenuConfig() const { return _menuConfig; }
  ConfigFilePlayers* GetPlayers() const { return _players; }
  Cast* GetCurrentCast() const { return _currentCast; }
  int GetSplashPage() const { return _splashPage; }
  bool GetMenuKept() const { return _menuKept; }
  bool GetBackFromGame() const { return _backFromGame; }
  bool GetRestartGame() const { return _restartGame; }
  bool GetConnected() const { return _connected; }
  int GetOptions() const { return _options; }
  const std::wstring& GetUpdaterResponse() const { return _updaterResponse; }
  LoadingThread* GetMenuThread() const { return _menuThread; }
  LoadingThread* GetGameThread() const { return _gameThread; }
  CastMemberTextImage* GetMenuLoadingText() const { return _menuLoadingText; }
  CastMemberTextImage* GetGameLoadingText() const { return _gameLoadingText; }
  bool LoadingTextShown() const { return _loadingTextShown; }
  bool LoadingDescriptionUnavailable() const { return _loadingUnavailable; }
  CastMemberDialogResizable* GetConnectDialog() const { return _connectDialog; }
  CastMemberDialogResizable* GetConnectProblemDialog() const { return _connectProblemDialog; }

  // ---- what the stock player boxes use (AppScriptStockDialogs.cpp) -------------
  Framework* GetFramework() const { return _framework; }
  ConfigFile* GetPlayAsLayout() const { return _playAsLayout; }
  ConfigFile* GetEnterNameLayout() const { return _enterNameLayout; }
  ConfigFile* GetDeleteNameLayout() const { return _deleteNameLayout; }
  ConfigFile* GetRulesLayout() const { return _rulesLayout; }
  CastMemberDialog* GetPlayAsDialog() const { return _playAsDialog; }
  CastMemberDialog* GetRulesDialog() const { return _rulesDialog; }
  CastMemberDialog* GetOptionsDialog() const { return _optionsDialog; }
  CastMemberDialog* GetUpdateDialog() const { return _updateDialog; }
  ConfigFile* GetOptionsLayout() const { return _optionsLayout; }
  ConfigFile* GetHighDetailLayout() const { return _highDetailLayout; }
  ConfigFile* GetTellAFriendLayout() const { return _tellAFriendLayout; }
  ConfigFile* GetLoginLayout() const { return _loginLayout; }
  // The menu music and the volume sound the options box previews with.
  Music* GetMenuMusic() const { return _menuMusic; }
  Sound* GetVolumeSound() const { return _menuSound; }
  const std::wstring& GetUpdateUrl() const { return _updateUrl; }
  bool GetUpdateRequired() const { return _updateRequired; }
  // The mode the last saved game's name gave ("" without).
  const std::wstring& GetSaveGameMode() const { return _saveGameMode; }
  // The box slots; a new box takes the place of the one there (deleted).
  CastMemberDialog* GetEnterNameDialog() const { return _enterNameDialog; }
  CastMemberDialog* GetDeleteNameDialog() const { return _deleteNameDialog; }
  void ReplaceEnterNameDialog(CastMemberDialog* dialog) { ReplaceBox(_enterNameDialog, dialog); }
  void ReplaceDeleteNameDialog(CastMemberDialog* dialog) { ReplaceBox(_deleteNameDialog, dialog); }
  // The options box's slots.
  CastMemberDialog* GetHighDetailBox() const { return _highDetailBox; }
  CastMemberDialog* GetTellAFriendBox() const { return _tellAFriendBox; }
  void ReplaceHighDetailBox(CastMemberDialog* dialog) { ReplaceBox(_highDetailBox, dialog); }
  void ReplaceTellAFriendBox(CastMemberDialog* dialog) { ReplaceBox(_tellAFriendBox, dialog); }
  // The main menu's player-name and rating lines; null when the menu has
  // none.
  CastMemberText* GetPlayerNameText() const { return _playerNameText; }
  CastMemberText* GetRatingText() const { return _ratingText; }
  const std::wstring& GetWelcomeText() const { return _welcomeText; }
  bool GetShowLocation() const { return _showLocation; }
  bool GetShowRating() const { return _showRating; }
  // Deletes a box: through its cast when it is on one, else at once.
  static void DeleteBox(CastMemberDialog* dialog);

 protected:
  // The accepted update offer: to the updater program when the game folder
  // holds it (the game quits), else the offer's address is opened.
  void HandOverUpdate();
  // The options box: the old one goes and a new one, made by
  // NewOptionsDialog, is laid out from the options layout; null without a
  // layout or a cast (logged).  ShowOptions shows it.
  OptionsDialog* OpenOptionsDialog();
  virtual OptionsDialog* NewOptionsDialog(Cast* cast);
  // Raises the menu-loaded flag: the last step of loading the menu.
  void SetMenuLoaded() { _menuLoaded.store(true, std::memory_order_release); }
  // Starts a loading thread of the job when loading threads are allowed.
  LoadingThread* StartLoadingThread(int job);
  // Ends a loading thread that no longer runs: its result goes to the log.
  void CollectThread(LoadingThread*& thread, const wchar_t* what);
  // The time of the splash fades; the menu's when there is a menu
  // description and the menu is shown.
  int SplashFadeTime() const;
  int MenuFadeTime() const;
  bool NoMenu() const;
  bool FullScreenSetting() const;
  // Clears the background of each cast that shows the image (splash pages
  // and the menu's picture belong to their owners, not the cast).
  void ReleaseBackground(Image* image);
  void DoNetworkCheck();
  void CollectUpdateResults();
  void ClassifyReply(const std::wstring& reply);
  void ShowConnectDialog(CastMemberDialogResizable*& slot, int id, const wchar_t* section, const wchar_t* name);
  void RemoveConnectDialogs();
  void SplashFinishedCue();
  // The welcome text and the name joined by one blank, in the order of the
  // play-as layout's "placement" (non-zero: the welcome text first).
  std::wstring JoinWelcome(const std::wstring& name) const;
  bool WelcomeFirst() const;
  // " From <location>", with the string table's text for "From".
  static std::wstring FromLocation(const std::wstring& location);
  // The menu builder's parts (AppScriptMenu.cpp).
  CastMemberButton* CreateMenuButton(const MenuImageDesc* desc, int id, const wchar_t* name);
  CastMemberButton* CreateLinkButton(MenuLink& link, const wchar_t* section, int id, const wchar_t* name);
  void CheckCurrentPlayer();
  void CreateWelcomeLine();
  void CreateRatingLine();
  void CreateExtras();
  // The news lines of the menu description's news text, in place of any
  // shown before.
  void CreateNewsLines();
  // The news lines at most; a longer news text is cut.
  static constexpr int kMaxNewsLines = 20;
  // The slot's box is deleted and the new one takes its place.
  static void ReplaceBox(CastMemberDialog*& slot, CastMemberDialog* dialog);

  // Fields in order.
  Framework* _framework;  // not owned
  Image* _splashImage = nullptr;
  bool _skipSplash = false;
  std::wstring _splashImageName;
  int _splashDisplayTime = 0;
  int _splashFadeTime = 0;
  std::atomic<bool> _menuLoaded{false};
  LoadingThread* _menuThread = nullptr;
  LoadingThread* _gameThread = nullptr;
  bool _connected = false;
  ConfigFileSplash* _splashConfig = nullptr;
  ConfigFileMenu* _menuConfig = nullptr;
  ConfigFile* _distributorSettings = nullptr;  // the framework's; not owned
  ConfigFilePlayers* _players = nullptr;
  Music* _menuMusic = nullptr;
  Sound* _menuSound = nullptr;
  ConfigFile* _playAsLayout = nullptr;
  ConfigFile* _optionsLayout = nullptr;
  ConfigFile* _rulesLayout = nullptr;
  ConfigFile* _enterNameLayout = nullptr;
  ConfigFile* _deleteNameLayout = nullptr;
  ConfigFile* _highDetailLayout = nullptr;
  ConfigFile* _tellAFriendLayout = nullptr;
  ConfigFile* _loginLayout = nullptr;
  bool _menuObjectsCreated = false;
  bool _menuKept = false;
  bool _backFromGame = false;
  std::vector<CastMemberImage*> _menuAnimations;
  CastMemberButton* _startButtons[kStartButtons] = {};
  CastMemberButton* _rulesButton = nullptr;
  CastMemberButton* _optionsButton = nullptr;
  CastMemberButton* _quitButton = nullptr;
  CastMemberButton* _hostButton = nullptr;
  CastMemberButton* _distributorButton = nullptr;
  CastMemberButton* _updateButton = nullptr;
  CastMemberButton* _playerButton = nullptr;
  CastMemberText* _playerNameText = nullptr;
  bool _showLocation = false;
  CastMemberText* _ratingText = nullptr;
  std::wstring _ratingTitle;
  bool _showRating = false;
  bool _showRatingText = true;
  bool _appendLocation = true;
  Cast* _gameCast = nullptr;  // not owned
  Cast _menuCast;
  CastMemberDialog* _playAsDialog = nullptr;
  CastMemberDialog* _rulesDialog = nullptr;
  CastMemberDialog* _optionsDialog = nullptr;
  CastMemberDialog* _updateDialog = nullptr;
  CastMemberDialogResizable* _connectDialog = nullptr;
  CastMemberDialogResizable* _connectProblemDialog = nullptr;
  // The box slots: the last one of each kind opened; deleted at the end,
  // from whichever cast holds it, before the layouts.
  CastMemberDialog* _enterNameDialog = nullptr;
  CastMemberDialog* _deleteNameDialog = nullptr;
  CastMemberDialog* _highDetailBox = nullptr;
  CastMemberDialog* _tellAFriendBox = nullptr;
  std::wstring _welcomeText;
  CastMemberTextImage* _menuLoadingText = nullptr;
  CastMemberTextImage* _gameLoadingText = nullptr;
  ConfigFile* _loadingLayout = nullptr;
  bool _loadingUnavailable = false;
  bool _loadingTextShown = false;
  std::wstring _updateUrl;
  std::wstring _updaterResponse;
  bool _updateRequired = false;
  Font* _updateFont = nullptr;
  Font* _updateTextFont = nullptr;
  int _splashPage = 1;
  std::vector<Control*> _extraControls;
  std::vector<CastMemberButton*> _extraButtons;
  Cast* _currentCast = nullptr;
  int _gameVariant = -1;
  bool _restartGame = false;
  Tracker* _tracker = nullptr;
  bool _earlyUpdate = false;
  int _options = 1;
  // The two outside links of the distributor settings, read by the menu
  // builder; their positions come from the menu description.
  MenuLink _hostLink;
  MenuLink _distributorLink;
  std::vector<CastMemberText*> _newsLines;  // the menu cast's
  // The saved-game mode of the last saved game's file name.
  std::wstring _saveGameMode;
};
