// JewelScript: the match-three game's script, the engine's animated
// application script grown into the game's whole flow.  This header holds
// the skeleton: members, construction and destruction, resource loading,
// the DoState frame every state plugs into, the per-frame work and the
// operations the state files share.  The hosted loop derives
// EmbeddedJewelScript from it.
//
//   JewelScript.cpp         construction, InitGame, destruction, PrepareToQuit,
//                           resources, the DoState frame, DoScript
//   JewelScript<Area>*.cpp  each area's operations and states, declared in
//                           the area's section below
//
// Main thread, except LoadGameResources, which a loading thread may run.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/dialogs/AnimatedAppScript.h"
#include "match3/JewelLogicHost.h"
#include "match3/meta/MoveInfo.h"

class Canvas;
class CastMemberButton;
class CastMemberImage;
class CastMemberTextImage;
class ConfigFile;
class ConfigFileGame;
class JewelConfigFile;
class JewelGame;
class JewelGameLogic;
class JewelMarker;
class JewelSpace;
class Music;

class JewelScript : public AnimatedAppScript, public JewelLogicHost {
 public:
  // The settings files the script opens at construction, in order.
  static constexpr int kSettingsFiles = 29;
  static const wchar_t* const kSettingsFileNames[kSettingsFiles];
  static constexpr int kHintFlags = 16;
  // Quitting a round saves it once the player has made this many moves.
  static constexpr int kMovesToSave = 5;

  JewelScript(Framework* framework, GameTime* time);
  ~JewelScript() override;
  JewelScript(const JewelScript&) = delete;
  JewelScript& operator=(const JewelScript&) = delete;

  // ---- the frame -----------------------------------------------------------
  void DoState(int state) override;
  void DoScript(unsigned now) override;

  // ---- life ----------------------------------------------------------------
  virtual void InitGame();
  virtual void PrepareToQuit();
  virtual int LoadGameResources(bool threaded);
  int LoadMenuResources(bool threaded) override;
  // The splash's objects go without waiting for a fade.
  void DeleteSplashObjects() override { CleanUpAnimation(0); }

  // ---- JewelLogicHost ------------------------------------------------------
  bool IsAllUnlocked() override { return _allUnlocked; }
  bool GetJewelAwarded(int) override { return false; }
  bool PlayAwardAnimation() override { return false; }
  bool IsTournamentMode() override { return _tournamentMode; }
  void AddTournamentTotal(int points) override {
    _tournamentTotal += points;
    _playerMove.points += points;
  }
  void MarkTournamentPlayed() override { _moveMade = true; }
  void PauseRoundTimer() override {}

  // ---- shared operations ---------------------------------------------------
  virtual void DeleteBoard();
  void SetRoundInProgress(bool on) { _roundInProgress = on; }

  // ==== core: the script's shared operations: room background, board fades, dialogs (JewelScript.cpp) ====
  // The room's background (without the board when `withoutBoard`) becomes
  // the game cast's background.
  virtual void LoadRoomBackground(bool withoutBoard) {}
  virtual void DisposeDialogs() {}
  // Fades the board back in after the player looked behind it.
  virtual void ShowBoardFaded() {}
  // ==== end core ====

  // ==== events: cues, clicks, dialog answers and menu choices (JewelScriptEvents*.cpp) ====
  // ==== end events ====

  // ==== profile: the player profile (JewelScriptProfile*.cpp) ====
  // ==== end profile ====

  // ==== pause: pause behind a dim, message boxes, hints, free-gold charges, saved games (JewelScriptPause*.cpp, JewelScriptFreeGold*.cpp) ====
  // Writes the saved-game information of the round in progress.
  virtual void WriteSavedGameInfo() {}
  // ==== end pause ====

  // ==== hud: the round's HUD, big texts, board picture, marker, wand, helpers, music (JewelScriptHud*.cpp) ====
  // Big-text kinds (the animation state that plays is the kind, but for
  // the super-hard text, which plays the ready state, and the player's win
  // in an opponent game).
  static constexpr int kBigNoMoreMoves = 1, kBigReady = 2, kBigGo = 3, kBigTimesUp = 5, kBigSuperHard = 7,
                       kBigComplete = 8, kBigBonusMode = 18, kBigGoAgain = 19, kBigFirstWins = 120,
                       kBigSecondWins = 122, kBigThirdWins = 124, kBigJewelAwarded = 126, kBigTrophyAwarded = 127,
                       kBigYouWin = 128, kBigYouWinOpponent = 129, kBigTie = 130, kBigFirstTo = 131,
                       kBigFirstToLeaves = 157;
  // The cursor's kinds.
  static constexpr int kCursorArrow = 1, kCursorWand = 2, kCursorWait = 3;
  // The board model's grids: every pass over them stays inside.
  static constexpr int kGridColumns = 13, kGridRows = 11;

  // Switches the pointer between the arrow (1), the free-gold wand (2) and
  // the wait pointer of the rival's turn (3).
  virtual void SetFreeGoldMode(int mode);
  // Shows the big text `kind`, or remembers it while another one shows.
  virtual void ShowBigText(int kind);
  // A big text's animation ended (its cue point): forgets it and shows the
  // one asked for meanwhile.  The kind that ended (0 when none showed).
  virtual int EndBigText();
  // Brings back the big text a pause hid.
  virtual void ResumeBigText();
  // The cell frames, borders and overlays of the round's board drawn into
  // `canvas` with the board's origin moved by (x, y); the mini board gets
  // its cells only.
  virtual void DrawBoardDecorations(Canvas* canvas, int x, int y, bool mini);
  // Rebuilds the board picture and bakes it into the room's background.
  void ComposeBoardBackground();
  // The selection marker onto a space (none: detached) with its hum.
  virtual void SetMarkerSpace(JewelSpace* space);
  JewelSpace* GetMarkerSpace() const { return _selectedSpace; }
  // The marker out of sight.
  void ParkMarker();
  // Marks every item of the kind matched and scores them as one run; how many.
  virtual int MatchAllItemsOfKind(int kind);
  // The player's overall completion in percent.
  int GetCompletionPercent();
  int CountCompletedLocations(int level, int questType);
  // Starts the museum (2) or next-room (6) music at a random place.
  virtual void PlayMuseumMusic(int kind);

  int GetShowingBigText() const { return _bigTextShowing; }
  int GetWaitingBigText() const { return _bigTextWaiting; }
  CastMemberImage* GetShowingBigTextMember() const { return _bigTextMember; }
  int GetPausedBigTextState() const { return _bigTextPausedState; }
  void SetPausedBigTextState(int state) { _bigTextPausedState = state; }
  // The member of a big-text kind (null until first shown).
  CastMemberImage* GetBigTextMember(int kind) const;
  int GetMusicState() const { return _musicState; }
  void SetMusicState(int state) { _musicState = state; }
  bool IsFreeGoldOut() const { return _freeGoldOut; }
  void SetBoardImageMember(CastMemberImage* member) { _boardImage = member; }
  CastMemberImage* GetBoardImageMember() const { return _boardImage; }
  void SetBoardView(JewelGame* board) { _board = board; }
  // The round's HUD for a round of the level: the in-game menu button, the
  // special label and the tournament score display.
  virtual void CreateRoundHud(int level);
  // Puts the tournament score display in its place.
  void UpdateTournamentScore();
  // Tells every item where the pointer is (every frame).
  void UpdateBoardHover();
  // The tournament bonus mode: rationed gold becomes free gold.
  void ConvertBonusModeItems();
  bool IsOpponentGame() const { return _gameMode == kOpponentGameMode; }
  bool IsRoundInPlay() const { return _roundInPlay; }
  void SetRoundInPlay(bool on) { _roundInPlay = on; }
  // The stored gold-quest progress of that round of the tournament level.
  int GetTournamentQuestValue(int round);
  // Makes the usage tracker once and reports the game's start.
  void StartUsageTracking();
  void ReportTrackerPause(bool paused);
  void SetLevelStartReported(bool on) { _levelStartReported = on; }
  void UpdatePlayerRating(int rating) override;
  // The game's sign-in in place of the engine's play-as dialog.
  void ShowPlayAsDialog(int flag) override;
  CastMemberButton* GetMenuButton() const { return _menuButton; }
  CastMemberImage* GetSpecialLabel() const { return _specialLabel; }
  CastMemberTextImage* GetScoreLabel() const { return _scoreLabel; }
  CastMemberTextImage* GetScoreText() const { return _scoreText; }
  static constexpr int kTournamentGameMode = 2, kOpponentGameMode = 5;
  // The idle effects of a board in high detail mode: buried items' glints
  // and item idle animations every frame, the ice shimmer at each turn poll.
  void PlayBuriedIdleEffects();
  void PlayItemIdleAnimations();
  void PlayIceShimmer();
  // Needed from core (its owner builds it):
  // The script's game clock in milliseconds.
  virtual unsigned GetGameClock();
  // Needed from pause (its owner builds it):
  // The round's free-gold charges start again.
  virtual void ResetFreeGoldCharges();
  // The tournament message of the section of "cfg/dtournament.cfg".
  virtual void ShowTournamentMessage(const std::wstring& section, int kind);
  // The answers to the buttons of the tournament message dialogs (kinds
  // 135 and 150), of the results dialog (145) and of the connection error
  // dialog (137).
  virtual void OnTournamentMessageButton(int button);
  virtual void OnResultsButton(int button);
  virtual void OnConnectErrorButton(int button);
  // Needed from core (its owner builds it):
  // The room that the next screen fade leads to (the pending room).
  virtual void SetPendingRoom(int room);
  // The state the end of the next screen fade changes to (`pendingState`).
  virtual void SetPendingState(int state);
  // Needed from profile (its owner builds it):
  // The stored progress of one quest of a round of a level.
  virtual int GetQuestProgress(int level, int round, int questType);
  // Whether the quest of that type of the round is completed.
  virtual bool IsQuestCompleted(int level, int round, int questType);
  // The number of rounds of the level that have a quest of that type.
  virtual int GetRoundCount(int level, int questType);
  // ==== end hud ====

  // ==== screens: title, overlays, logo and celebration (JewelScriptScreens*.cpp) ====
  // The selection marker (the script's; made with the game logo).
  JewelMarker* GetMarker() const { return _marker; }
  void SetMarker(JewelMarker* marker) { _marker = marker; }
  // The title with its logo (or the thanks text while the celebration is
  // due), its shine and its theme.
  virtual void ShowTitle();
  // The four frame overlays of the menu cast (fading in) or of the game
  // cast (at once), made once for each.
  virtual void ShowOverlays(Cast* cast);
  virtual void FadeOutOverlays();
  // The engine's menu objects, then the museum's menu button, once.
  void CreateMenuObjects() override;
  // The outside museum's win banner and ropes, clickable while no
  // celebration is due.
  virtual void ShowWinBanner();
  // The celebration scene: characters, photographers, flashes, newspaper.
  virtual void ShowWinCelebration();
  virtual void DeleteWinBanner();
  virtual void DeleteNewspaper();
  // The game logo and the selection marker, once; shows the logo.
  virtual void CreateLogoAndMarker();
  // Shows or hides one kind of the board's overlays.
  virtual void SetGoalLockOverlaysVisible(bool visible);
  virtual void SetCatcherOverlaysVisible(bool visible);
  virtual void SetTrapOverlaysVisible(bool visible);
  // The board-out effects of thick ice and of monkeys on traps.
  virtual void PlayIceOverlayAnimations();
  virtual void OpenMonkeyTraps();
  // Whether the in-game menu's restart entry may be used.
  virtual void SetRestartAllowed(bool allowed);

  bool IsRestartAllowed() const { return _restartAllowed; }
  bool IsCelebrationDue() const { return _celebrationDue; }
  void SetCelebrationDue(bool due) { _celebrationDue = due; }
  bool IsTitleShowing() const { return _titleShowing; }
  CastMemberImage* GetTitleLogo() const { return _titleLogo; }
  CastMemberImage* GetTitleShine() const { return _titleShine; }
  CastMemberImage* GetWinBanner() const { return _winBanner; }
  CastMemberImage* GetCelebrationCharacters() const { return _characters; }
  CastMemberImage* GetOverlay(bool menuCast, int side) const {
    return side >= 0 && side < 4 ? (menuCast ? _menuOverlays : _gameOverlays)[side] : nullptr;
  }
  CastMemberButton* GetMuseumMenuButton() const { return _museumMenuButton; }
  CastMemberImage* GetGameLogo() const { return _gameLogo; }
  bool GetGoalLockOverlaysShown() const { return _goalLockOverlays; }
  bool GetCatcherOverlaysShown() const { return _catcherOverlays; }
  bool GetTrapOverlaysShown() const { return _trapOverlays; }
  bool IsIceHandled() const { return _iceHandled; }
  bool AreMonkeysFreed() const { return _monkeysFreed; }
  // ==== end screens ====

  // ==== rooms: museum rooms, room menus, room changes and image sets (JewelScriptRooms*.cpp, JewelScriptImageSets*.cpp) ====
  // Loads the image set that `type` (101 to 160) names.
  virtual void LoadImageSet(int type, bool threaded) {}
  // ==== end rooms ====

  // ==== round: a round's set-up and play (JewelScriptRoundSetUp*.cpp, JewelScriptPlay*.cpp) ====
  virtual bool IsGoldQuestRound(int level, int round) { return false; }
  // ==== end round ====

  // ==== versus: versus and opponent rounds (JewelScriptVersus*.cpp) ====
  // ==== end versus ====

  // ==== roundend: a round's end, awards, results, options and try-again (JewelScriptRoundEnd*.cpp) ====
  // ==== end roundend ====

  // ==== tournament: the online tournament (JewelScriptTournament*.cpp) ====
  // ==== end tournament ====

  // ==== museum: museum dialogs, props and the contest (JewelScriptMuseum*.cpp) ====
  // ==== end museum ====

  // ---- state the hosted loop and tests read --------------------------------
  ConfigFile* GetSettingsFile(int index) const { return _settings[index].get(); }
  bool IsTournamentAvailable() const { return _tournamentAvailable; }
  bool AreHintsOn() const { return _showHints; }
  bool ArePointsOn() const { return _showPoints; }
  int GetGameMode() const { return _gameMode; }
  void SetGameMode(int mode) { _gameMode = mode; }
  void SetTournamentMode(bool on) { _tournamentMode = on; }
  void SetAllUnlocked(bool on) { _allUnlocked = on; }
  int GetUpgradeLevel() const { return _upgradeLevel; }
  void SetUpgradeLevel(int n) { _upgradeLevel = n; }
  int GetFreeGoldMode() const { return _freeGoldMode; }
  const unsigned char* GetHintsShown() const { return _hintsShown.get(); }
  void SetHintShown(int hint, bool on) {
    if (hint >= 0 && hint < kHintFlags) _hintsShown[hint] = on ? 1 : 0;
  }
  JewelGameLogic* GetLogic() const { return _logic.get(); }
  MoveInfo& GetPlayerMove() { return _playerMove; }
  int GetTournamentTotal() const { return _tournamentTotal; }
  JewelGame* GetBoardView() const { return _board; }
  int GetRequestedLevelNumber() const { return _requestedLevelNumber; }
  void SetRequestedLevelNumber(int n) { _requestedLevelNumber = n; }
  ConfigFile* GetPlayerFile() const { return _playerFile.get(); }
  void SetPlayerFile(std::unique_ptr<ConfigFile> file);
  bool IsBlacklisted() const { return _blacklisted; }
  void SetBlacklisted(bool on) { _blacklisted = on; }
  int GetContestPromptChecks() const { return _contestPromptChecks; }

 protected:
  // The contest prompt that every state but the map room's ends with.
  virtual void CheckContestPrompt(int state) { ++_contestPromptChecks; }
  // The board logic, made once when the game first needs it.
  void EnsureLogic();
  // The state code of each area of the game flow: true when `state` is
  // one of the area's and ran.  Called by DoState for states 0 to 190.
  virtual bool DoRoomState(int state);        // JewelScriptRooms.cpp
  virtual bool DoRoundSetUpState(int state);  // JewelScriptRoundSetUp.cpp
  virtual bool DoVersusState(int state);      // JewelScriptVersus.cpp
  virtual bool DoPlayState(int state);        // JewelScriptPlay.cpp
  virtual bool DoPauseState(int state);       // JewelScriptPause.cpp
  virtual bool DoRoundEndState(int state);    // JewelScriptRoundEnd.cpp
  virtual bool DoTournamentState(int state);  // JewelScriptTournament.cpp

  std::unique_ptr<ConfigFile> _settings[kSettingsFiles];
  std::unique_ptr<unsigned char[]> _hintsShown;
  std::unique_ptr<ConfigFile> _messageBoxLayout;
  std::unique_ptr<JewelConfigFile> _levels;
  std::unique_ptr<JewelGameLogic> _logic;
  std::unique_ptr<ConfigFile> _playerFile;
  JewelGame* _board = nullptr;  // the round's board view (made by the round set-up)
  Music* _titleMusic = nullptr;
  bool _gameResourcesLoaded = false;
  bool _menuImagesLoaded = false;
  bool _tournamentAvailable = false;
  bool _tournamentMode = false;
  bool _showHints = true;
  bool _showPoints = true;
  bool _allUnlocked = false;
  bool _moveMade = false;
  bool _blacklisted = false;
  bool _roundInProgress = false;
  int _gameMode = 1;
  int _tournamentTotal = 0;
  int _upgradeLevel = 0;
  int _freeGoldMode = 1;
  int _requestedLevelNumber = 0;
  int _currentRating = 1500;
  int _highestRating = 1500;
  int _contestPromptChecks = 0;
  MoveInfo _playerMove;    // the player's current move record
  MoveInfo _opponentMove;  // the opponent's current move record

  // ==== core members ====
  // ==== end core members ====

  // ==== events members ====
  // ==== end events members ====

  // ==== profile members ====
  // ==== end profile members ====

  // ==== pause members ====
  // ==== end pause members ====

  // ==== hud members ====
  // The big-text animation settings ("cfg/animations/bigtextbounce.cfg").
  ConfigFile* BigTextSettings() const;
  // Plays the named sound with the given repeats; its channel (-1 none).
  virtual int PlayHudSound(const wchar_t* name, int loops);
  virtual void StopHudChannel(int channel);
  // One of the four starts of the museum musics (`Framework::RandInt` (1, 4)).
  virtual int PickMusicStart();
  // Plays the music without end from the start (fade 0) or fades it in
  // from `seconds` into it.
  virtual void PlayMusicFrom(Music* music, int fadeMs, double seconds);
  std::map<int, CastMemberImage*> _bigTextMembers;  // by member slot; the cast's
  int _bigTextShowing = 0;
  CastMemberImage* _bigTextMember = nullptr;
  int _bigTextWaiting = 0;
  int _bigTextPausedState = -1;
  CastMemberImage* _boardImage = nullptr;  // the round's board picture (the round set-up's)
  JewelSpace* _selectedSpace = nullptr;
  int _humChannel = -1;
  int _wandChannel = -1;
  bool _freeGoldOut = false;
  int _musicState = 0;
  CastMemberButton* _menuButton = nullptr;  // the in-game menu button (its cast's)
  CastMemberImage* _specialLabel = nullptr;
  CastMemberTextImage* _scoreLabel = nullptr;
  CastMemberTextImage* _scoreText = nullptr;
  bool _roundInPlay = false;
  unsigned _nextBuriedIdle = 0, _nextItemIdle = 0, _nextIceShimmer = 0;
  // Whether the idle effects run now: high detail, a board and a round in play.
  bool IdleEffectsRun() const;
  bool _levelStartReported = false;
  // Opens the tournament messages' settings ("cfg/dtournament.cfg").
  virtual std::unique_ptr<ConfigFile> OpenTournamentMessages();
  // Leaves for the tournament room, the music fading over `musicFadeMs`.
  void LeaveForTournamentRoom(int musicFadeMs);
  virtual void FadeOutMusicFor(int ms);
  std::unique_ptr<ConfigFile> _tournamentMessages;
  std::unique_ptr<Music> _museumMusic;    // loaded on first use
  std::unique_ptr<Music> _nextRoomMusic;
  // ==== end hud members ====

  // ==== screens members ====
  // One of the settings files the script opened at construction, by name.
  ConfigFile* ScreenSettings(const wchar_t* name) const;
  // The members below are held by their casts.
  JewelMarker* _marker = nullptr;
  CastMemberImage* _titleLogo = nullptr;
  CastMemberImage* _titleShine = nullptr;
  int _titleChannel = -1;
  bool _titleShowing = false;
  CastMemberImage* _menuOverlays[4] = {};  // top, left, bottom, right
  CastMemberImage* _gameOverlays[4] = {};
  CastMemberButton* _museumMenuButton = nullptr;
  CastMemberImage* _winBanner = nullptr;
  CastMemberImage* _leftRope = nullptr;
  CastMemberImage* _rightRope = nullptr;
  CastMemberImage* _characters = nullptr;
  CastMemberImage* _photographers = nullptr;
  CastMemberImage* _photoFlashes[3] = {};
  CastMemberImage* _newspaper = nullptr;
  CastMemberButton* _newspaperClose = nullptr;
  CastMemberImage* _gameLogo = nullptr;
  bool _gameObjectsMade = false;
  bool _goalLockOverlays = false;
  bool _catcherOverlays = false;
  bool _trapOverlays = false;
  bool _restartAllowed = false;
  bool _celebrationDue = false;
  bool _celebrationReplay = false;
  // Set by the board-out effects (the round's end reads them).
  bool _iceHandled = false;
  bool _monkeysFreed = false;
  // ==== end screens members ====

  // ==== rooms members ====
  // ==== end rooms members ====

  // ==== round members ====
  // ==== end round members ====

  // ==== versus members ====
  // ==== end versus members ====

  // ==== roundend members ====
  // ==== end roundend members ====

  // ==== tournament members ====
  // ==== end tournament members ====

  // ==== museum members ====
  // ==== end museum members ====
};
