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

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/LoadingThread.h"
#include "framework/dialogs/AnimatedAppScript.h"
#include "framework/scene/ScreenTransition.h"
#include "match3/JewelLogicHost.h"
#include "match3/meta/MoveInfo.h"

class AnimationManager;
class Cast;
class CastMember;
class CastMemberButton;
class CastMemberImage;
class ConfigFile;
class ConfigFileGame;
class JewelConfigFile;
class JewelGame;
class JewelGameLogic;
class MenuDialog;
class ScreenTransition;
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
  virtual void SetFreeGoldMode(int mode) { _freeGoldMode = mode; }
  virtual void ShowBigText(int kind) {}
  // ==== end hud ====

  // ==== screens: title, overlays, logo and celebration (JewelScriptScreens*.cpp) ====
  // ==== end screens ====

  // ==== rooms: museum rooms, room menus, room changes and image sets (JewelScriptRooms*.cpp, JewelScriptImageSets*.cpp) ====
  // Loads the image set that `type` (101 to 160) names, on the calling
  // thread (a loading thread's job hands on here).
  virtual void LoadImageSet(int type, bool threaded) { LoadImageSetJob(type, threaded); }

  // The image sets of the rooms, rounds and awards (JewelScriptImageSets.cpp).
  // A loader answers true when the set is loaded, loading or requested;
  // with `background` and loading threads allowed it hands the load to a
  // loading thread, else it loads at once.  A release does nothing while
  // its family loads.
  static constexpr int kJewelKinds = 30;
  static constexpr int kTrophyKinds = 3;
  // Loading-thread jobs of the image sets: the family's first job is its
  // base + 1.
  static constexpr int kBrochureJobBase = 100;
  static constexpr int kJewelAwardedJobBase = 104;
  static constexpr int kLevelJobBase = 134;
  static constexpr int kMapRoomJob = 146;
  static constexpr int kRegionJobBase = 146;
  static constexpr int kTournamentRoomJob = 157;
  static constexpr int kTrophyAwardedJobBase = 157;
  static constexpr int kFirstImageSetJob = 101;
  static constexpr int kLastImageSetJob = 160;
  virtual bool LoadBrochureImages(int number, bool background);
  virtual bool LoadJewelAwardedImages(int kind, bool background);
  virtual bool LoadLevelImages(int level, bool background);
  virtual bool LoadMapRoomImages(bool background);
  virtual bool LoadRegionImages(int level, bool background);
  virtual bool LoadTournamentRoomImages(bool background);
  virtual bool LoadTrophyAwardedImages(int trophy, bool background);
  virtual void ReleaseBrochureImages();
  virtual void ReleaseJewelAwardedImages(bool keepEffects);
  virtual void ReleaseLevelImages();
  virtual void ReleaseMapRoomImages();
  virtual void ReleaseRegionImages();
  virtual void ReleaseTournamentRoomImages();
  virtual void ReleaseTrophyAwardedImages(bool keepEffects);
  // A loading thread's job 101 to 160: the family's loader on this thread.
  // Answers 1 for every job of that span, 0 outside it.
  virtual int LoadImageSetJob(int job, bool threaded);
  // What the bookkeeping records (main thread or tests).
  int GetLoadedBrochure() const { return _brochureSet.loaded.load(std::memory_order_acquire); }
  int GetLoadedLevelSet() const { return _levelSet.loaded.load(std::memory_order_acquire); }
  int GetLoadedRegionSet() const { return _regionSet.loaded.load(std::memory_order_acquire); }
  bool AreMapRoomImagesLoaded() const { return _mapRoomSet.loaded.load(std::memory_order_acquire) == 1; }
  bool AreTournamentRoomImagesLoaded() const {
    return _tournamentRoomSet.loaded.load(std::memory_order_acquire) == 1;
  }
  bool IsJewelAwardedSetLoaded(int kind) const;
  bool IsTrophyAwardedSetLoaded(int trophy) const;
  bool AreAwardEffectsLoaded() const { return _awardEffectsLoaded.load(std::memory_order_acquire); }
  size_t GetLoadingThreadCount() const { return _loadingThreads.size(); }

  // The museum's rooms (JewelScriptRooms*.cpp).  Screen kinds:
  static constexpr int kScreenTitle = 1;
  static constexpr int kScreenOutsideMuseum = 2;
  static constexpr int kScreenEntryway = 3;
  static constexpr int kScreenMapRoom = 6;
  static constexpr int kScreenTournamentRoom = 7;
  static constexpr int kScreenQuestBoard = 8;
  static constexpr int kScreenTournamentBoard = 9;
  static constexpr int kNoRoom = -1;
  static constexpr int kRoomMenuDialogId = 102;
  static constexpr int kRoomFadeMs = 1000;
  static constexpr int kRoomPollMs = 50;
  // Button ids of the museum.
  static constexpr int kRoomMenuButtonId = 100;
  static constexpr int kReturnToMapButtonId = 102;
  static constexpr int kPlayTournamentButtonId = 115;
  static constexpr int kTournamentStatsButtonId = 116;
  static constexpr int kTrophyFiveInARowId = 117;
  static constexpr int kTrophyAllBoardsId = 118;
  static constexpr int kTrophyTwentyWinsId = 119;
  static constexpr int kMapRoomDoorId = 103;
  static constexpr int kInfoKioskId = 104;
  static constexpr int kCreditsKioskId = 105;
  static constexpr int kBasicPlayKioskId = 106;
  static constexpr int kTournamentInfoKioskId = 107;
  CastMemberButton* GetLobbyButton(int index) const { return _lobbyButtons[index]; }
  Image* GetMenuBackground() const { return _menuBackground; }
  // Builds the room the screen kind names (2 the outside museum, any other
  // the entryway); `fromSlide` after the title's slide.
  virtual void BuildMuseumRoom(bool fromSlide);
  // Builds the tournament room of state 108 once its images are in.
  virtual void BuildTournamentRoom();
  virtual void ShowRoomMenuDialog();
  virtual void SetMuseumInputEnabled(bool on);
  virtual void SetTournamentRoomInputEnabled(bool on);
  virtual void StartTournamentRoomAmbience();
  virtual void StartLobbyAmbience();
  virtual void StartOutsideAmbience(bool fadeIn);
  virtual void DeleteOutsideMuseumObjects();
  virtual void DeleteMuseumObjects();
  // Takes every board sprite off the screen and the model to level 0.
  virtual void ClearBoardSprites();
  // The stand-alone game's wait for its resources and the map room's
  // images: true once both are in (then the map room may open).
  virtual bool WaitForGameResources();
  int GetScreenKind() const { return _screenKind; }
  void SetScreenKind(int kind) { _screenKind = kind; }
  int GetPendingRoom() const { return _pendingRoom; }
  void SetPendingRoom(int room) { _pendingRoom = room; }
  int GetPendingState() const { return _pendingState; }
  void SetPendingState(int state) { _pendingState = state; }
  // A focus-loss pause asked for during a room change waits for the room.
  bool IsPausePending() const { return _pausePending; }
  void SetPausePending(bool on) { _pausePending = on; }
  bool IsTitleShown() const { return _titleShown; }
  bool IsMuseumStart() const { return _museumStart; }
  void SetMuseumStart(bool on) { _museumStart = on; }
  bool AreBoardSpritesAbsent() const { return _boardSpritesAbsent; }
  MenuDialog* GetRoomMenu() const { return _roomMenu; }
  const std::vector<CastMember*>& GetRoomMembers() const { return _roomMembers; }
  CastMemberButton* GetTournamentRoomMenuButton() const { return _tournamentMenuButton; }
  // Trophy 1 five in a row, 2 twenty wins, 3 all boards; `empty` the
  // image of a trophy not yet won.
  CastMemberButton* GetTrophyButton(int trophy, bool empty) const;
  // 0 the tournament board, 1 play, 2 the statistics.
  CastMemberButton* GetTournamentButton(int index) const { return _tournamentButtons[index]; }
  CastMemberButton* GetReturnToMapButton() const { return _returnButton; }
  CastMemberImage* GetOutsideSprite(int index) const { return _outsideSprites[index]; }

  // Needed from pause (its owner builds it):
  // Pauses the game behind a dim layer (or remembers a pause during a room change).
  virtual void PauseWithDim(bool focusLost, bool windowDeactivated);
  // Needed from hud (its owner builds it):
  // Plays the music of the museum room on screen.
  virtual void PlayRoomMusic();
  // Starts counting the player's sessions for the usage report.
  virtual void StartUsageTracking();
  // Needed from screens (its owner builds it):
  // Deletes the tournament room's ambient sprites, buttons, dialogs and award sprites.
  virtual void DeleteTournamentRoomObjects();
  // Makes the game logo and the selection marker of the round.
  virtual void CreateLogoAndMarker();
  // Deletes the lobby's sprites.
  virtual void DeleteLobbyObjects();
  // The restart-allowed flag of the menus.
  virtual bool IsRestartAllowed() const;
  // Makes the overlays of `cast` (the menu's, the game's).
  virtual void ShowOverlays(Cast* cast);
  // Builds the title screen.
  virtual void ShowTitle();
  // Shows the win banner outside the museum.
  virtual void ShowWinBanner();
  virtual void DeleteWinBanner();
  virtual void DeleteNewspaper();
  // Needed from roundend (its owner builds it):
  // Stores the tournament trophies the profile has earned.
  virtual void AwardTrophies();
  // Needed from profile (its owner builds it):
  // Whether the profile holds trophy 1 to 3.
  virtual bool GetTrophyAwarded(int trophy);
  // The profile's tournament games (`cached` false: read from the player file).
  virtual int GetExperience(bool cached);
  // Needed from round (its owner builds it):
  // Chooses the board of the next tournament game.
  virtual void ChooseTournamentBoard();
  // Needed from museum (its owner builds it):
  // Shows, removes or switches the outside museum's enter-contest sprite.
  virtual void ShowEnterContestSprite();
  virtual void RemoveEnterContestSprite();
  virtual void SetContestButtonEnabled(bool on);
  // Needed from core (its owner builds it):
  // Safely deletes every member of the room-members list from its cast.
  virtual void DeleteRoomMemberList();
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
  // ==== end hud members ====

  // ==== screens members ====
  // ==== end screens members ====

  // ==== rooms members ====
  // One family's bookkeeping.  A loading thread writes it, so every field
  // is an atomic; `loading` is claimed with an exchange, so the main thread
  // and a thread never load the same family at once.
  struct ImageSetRecord {
    std::atomic<int> loaded{-1};  // the set loaded (-1 none; 1 for a single set)
    std::atomic<bool> loading{false};
    std::atomic<bool> requested{false};
  };
  // The family of one set at a time: `section` formats its number.
  bool LoadNumberedSet(ImageSetRecord& record, const wchar_t* format, int number, int job, bool background);
  void ReleaseNumberedSet(ImageSetRecord& record, const wchar_t* format);
  // The award families: one loaded flag per kind, the shared effects set,
  // and the shared loading and requested flags of `_awardSets`.
  bool LoadAwardSet(std::atomic<bool>* kinds, int kindCount, const wchar_t* format, int kind, int job,
                    bool background);
  void ReleaseAwardSets(std::atomic<bool>* kinds, int kindCount, const wchar_t* format, bool keepEffects);
  // Hands a load to a new loading thread: false when none can be made.
  bool RequestOnThread(ImageSetRecord& record, int job);
  // Claims the family's load for this thread: false when another loads it.
  static bool ClaimLoad(ImageSetRecord& record);
  // The map room's variant section for the tournament's availability.
  const wchar_t* MapRoomVariantSection() const;

  ImageSetRecord _brochureSet;
  ImageSetRecord _levelSet;
  ImageSetRecord _regionSet;
  ImageSetRecord _mapRoomSet;
  ImageSetRecord _tournamentRoomSet;
  ImageSetRecord _awardSets;  // the loading and requested flags of both award families
  std::atomic<bool> _jewelAwardedLoaded[kJewelKinds + 1] = {};  // index 1 to 30
  std::atomic<bool> _trophyAwardedLoaded[kTrophyKinds + 1] = {};  // index 1 to 3
  std::atomic<bool> _awardEffectsLoaded{false};
  // The loading threads the loaders started, last of the members so that
  // they end (waited for) before the bookkeeping they write goes.
  std::vector<std::unique_ptr<LoadingThread>> _loadingThreads;

  // The rooms' states (JewelScriptRoomStates.cpp) and their shared steps.
  bool DoRoomStateNow(int state);
  void SettleRoom();
  void FadeInToState(int next);
  void FadeOutToState(int ms, int next);
  AnimationManager* MainManager() const;
  // A button of the rooms, made once on `cast` with the script as listener.
  CastMemberButton* MakeRoomButton(Cast* cast, const wchar_t* image, int id, int x, int y, int priority,
                                   const wchar_t* click, const wchar_t* over);
  // Two ambient sprites of the gear animation file running `first`, `first` + 1.
  void StartAmbience(int first, bool fadeIn);
  void DeleteMember(CastMember*& member);
  void BuildOutsideMuseum(bool fromSlide);
  void BuildEntryway();

  int _screenKind = 0;
  int _pendingRoom = kNoRoom;
  int _pendingState = 0;
  bool _pausePending = false;
  bool _titleShown = false;
  bool _museumStart = true;
  bool _winBannerFile = false;
  bool _boardSpritesAbsent = false;
  MenuDialog* _roomMenu = nullptr;  // on its cast
  Image* _background = nullptr;  // the game cast's room background
  std::vector<CastMember*> _roomMembers;  // the room's ambient sprites, on their casts
  CastMemberButton* _tournamentMenuButton = nullptr;
  CastMemberButton* _trophyButtons[kTrophyKinds] = {};
  CastMemberButton* _trophyEmptyButtons[kTrophyKinds] = {};
  CastMemberButton* _tournamentButtons[3] = {};
  CastMemberButton* _returnButton = nullptr;
  CastMemberButton* _lobbyButtons[5] = {};
  // The birds, the left and right fountains and the car of the outside museum.
  CastMemberImage* _outsideSprites[4] = {};
  Image* _menuBackground = nullptr;  // the menu cast's room background
  std::unique_ptr<ScreenTransition> _titleSlide;  // the slide from the title, until its end
  void StartGameResourcesThread();
  void ReplaceMenuBackground(Image* image);
  // Takes the rooms' background pictures off their casts and frees them
  // when the script goes.
  struct RoomBackgrounds {
    JewelScript* script;
    ~RoomBackgrounds();
  };
  RoomBackgrounds _roomBackgrounds{this};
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
