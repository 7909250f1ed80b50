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

#include <memory>
#include <string>
#include <vector>

#include "framework/dialogs/AnimatedAppScript.h"
#include "match3/JewelLogicHost.h"
#include "match3/meta/MoveInfo.h"
#include "framework/core/FrPoint.h"

class CastMemberImage;
class ConfigFile;
class ConfigFileGame;
class Image;
class JewelBoardHost;
class JewelItem;
class JewelSpace;
class OpponentDisplay;
class VersusAI;
struct RoundRecord;
class JewelConfigFile;
class JewelGame;
class JewelGameLogic;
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
  // Fades the board back in after the player looked behind it (unless it
  // is shown already), and out.
  virtual void ShowBoardFaded();
  virtual void HideBoardFaded();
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
  // Loads the image set that `type` (101 to 160) names.
  virtual void LoadImageSet(int type, bool threaded) {}
  // ==== end rooms ====

  // ==== round: a round's set-up and play (JewelScriptRoundSetUp*.cpp, JewelScriptPlay*.cpp) ====
  // The quest type to play at the level and round is the gold quest.
  virtual bool IsGoldQuestRound(int level, int round);
  // The tournament's board and seed for the next tournament game; the seed
  // of each board is kept in the player file.
  virtual void ChooseTournamentBoard();
  virtual bool IsQuestAvailable(int level, int round, int questType);
  // 1 (silver) or 2 (gold).
  virtual int GetQuestTypeToPlay(int level, int round);
  // The player's bonus counter has popped in (4) or reached another state.
  virtual void OnBonusCounterReady(int state);
  // The player's bonus counter has counted and hidden itself.
  virtual void OnBonusPointsCounted(int points);
  // The board view's cue listener and host (null until the first board).
  JewelBoardHost* GetBoardHost();
  int GetTournamentBoard() const { return _tournamentBoard; }
  int GetTournamentSeed() const { return _tournamentSeed; }
  int GetPendingRoom() const { return _pendingRoom; }
  void SetPendingRoom(int room) { _pendingRoom = room; }
  int GetScreenKind() const { return _screenKind; }
  bool IsPaused() const { return _pauseFlag; }
  void SetPaused(bool on) { _pauseFlag = on; }
  bool IsBoardWon() const { return _boardWon; }
  bool IsRoundInProgress() const { return _roundInProgress; }
  int GetFreeGoldCharges() const { return _freeGoldCharges; }
  void SetFreeGoldCharges(int n) { _freeGoldCharges = n; }
  int GetLevelImagesLevel() const { return _levelImagesLevel; }
  void SetLevelImagesLevel(int level) { _levelImagesLevel = level; }
  int GetFallRow() const { return _fallRow; }
  int GetBuriedCount() const { return _buriedCount; }
  int GetIceCount() const { return _iceCount; }
  CastMemberImage* GetBoardImageMember() const { return _boardImageMember; }
  // The delay of the pending state change in milliseconds (0: none).
  int GetPendingDelay() const { return Script::_delay; }
  // Where the round's board stands (the offset plus the row offset, the
  // gold-quest ones in a gold quest) and its picture (the offset alone).
  FrPoint GetBoardPosition() const;
  FrPoint GetBoardPicturePosition() const;

  // ---- play: what the board, the counters and the tests read and set ----
  int GetCascade() const { return _cascade; }
  void SetCascade(int n) { _cascade = n; }
  bool IsMoveMade() const { return _moveMadeFlag; }
  void SetMoveMadeFlag(bool on) { _moveMadeFlag = on; }
  bool IsOutcomeShown() const { return _outcomeShown; }
  bool IsBonusMode() const { return _bonusMode; }
  int GetBonusBase() const { return _bonusBase; }
  int GetBonusCount() const { return _bonusCount; }
  int GetCountersToSettle() const { return _countersToSettle; }
  // One bonus counter has settled; answers how many still count.
  int FinishBonusCounter() {
    if (_countersToSettle > 0) --_countersToSettle;
    return _countersToSettle;
  }
  int GetFallingCount() const { return _fallingCount; }
  // The fall time of the last settle's items (ms; new items take 60 more).
  int GetSettleFallMs() const { return _settleFallMs; }
  // The items of the last move hint (null when none).
  JewelItem* GetHintedItem(int i) const { return i >= 0 && i < 2 ? _hintedItems[i] : nullptr; }
  void SetVersusRival(std::unique_ptr<VersusAI> rival);
  VersusAI* GetVersusRival() const { return _versusRival.get(); }
  void SetRivalName(const std::wstring& name) { _rivalName = name; }
  // The big texts and sounds this area asked for, in order (most recent last).
  const std::vector<int>& GetRoundBigTexts() const { return _roundBigTexts; }
  const std::vector<std::wstring>& GetRoundSounds() const { return _roundSounds; }

  // Needed from profile (its owner builds it):
  virtual void OpenHostedPlayerFile(const std::wstring& name);
  virtual void DumpPlayerConfig();
  virtual std::wstring GetTournamentPlayerName(bool fromFile);
  virtual std::wstring GetTournamentPlayerLocation(bool fromFile);
  virtual int GetTournamentRating(bool fromFile);
  virtual int GetHighestRating(bool fromFile);
  virtual int GetTournamentWins(bool fromFile);
  virtual int GetTournamentLosses(bool fromFile);
  virtual int GetTournamentTies(bool fromFile);
  virtual int GetBeatAverage(bool fromFile);
  virtual int GetExperience(bool fromFile);
  virtual bool IsQuestCompleted(int level, int round, int questType);
  virtual void SetQuestCompleted(int level, int round, int questType, int value);
  virtual bool HasRequiredJewels(int level, int round);
  // Needed from roundend (its owner builds it):
  virtual bool IsRegionPlayable(int level, int questType);
  virtual bool IsRegionQuestComplete(int level, int questType);
  virtual void AwardArtifacts();
  virtual void AwardRegionCompletion();
  // Needed from rooms (its owner builds it):
  virtual void LoadLevelImages(int level, bool threaded);
  // Needed from hud (its owner builds it):
  virtual void CreateRoundHud(int level);
  virtual void ComposeBoardBackground();
  virtual void SetMarkerSpace(JewelSpace* space);
  virtual void UpdateTournamentScore();
  // Needed from pause (its owner builds it):
  // The player's bonus counter in the game cast (the plate, the digits, at
  // the point); false when it could not be made.
  virtual bool CreateBonusCounter(const std::wstring& plate, const std::wstring& digits, FrPoint at);
  // The counter shows the count.
  virtual void ShowBonusCount(int count);
  // The counter's transfer animation; at its end it calls OnBonusPointsCounted.
  virtual void StartBonusTransfer();
  virtual void UpdateFreeGoldButton(bool withEffect);
  virtual bool ShowPopupHint(int hint, int x, int y);
  virtual void ReportLevelStart();
  virtual void ReportLevelEnd(int outcome);
  virtual void GrantRoundFreeGold();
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
  // ==== end rooms members ====

  // ==== round members ====
  // The states of the set-up and of play, and the fall of one row.
  bool DoRoundSetUpStep(int state);
  bool DoPlayStep(int state);
  void DoPlayerState();          // 119
  void DoGameModeState();        // 120
  void DoRoundInitState();       // 122
  void DoBoardViewState();       // 123
  void DoBoardImageState();      // 127
  void DoBakeBoardState();       // 128
  void DoRoundItemsState();      // 131
  void DoBuriedAndIceState();    // 132
  void DoBuriedOverlayState();   // 133
  void DoItemsFallState();       // 134
  // A round that cannot start goes back to its room (6, or 7 in a
  // tournament) through the round end's states; hosted, the host hears
  // first that the board was played.
  void AbandonRound();
  // The state re-runs itself after 100 ms while the game is paused.
  bool WaitWhilePaused(int state);
  const RoundRecord* CurrentRound() const;
  bool IsGoldQuest() const;
  bool IsOpponentGame() const { return _gameMode == 5; }
  bool InTournamentOrOpponentGame() const { return _tournamentMode || IsOpponentGame(); }
  void RandomiseSeed(int board);
  // Sounds of the round (Sound::Play, or a group variant).
  void PlayRoundSound(const wchar_t* name);

  void DoOpeningState();        // 135
  void DoGoState();             // 136
  void DoSettleFindState();     // 138
  void DoSettleFallState();     // 139
  void DoSettleResolveState();  // 140
  void DoTurnPollState();       // 141
  void DoRivalSwapState();      // 144
  void DoPlayEndState();        // 152
  void DoBonusStartState();     // 146
  void DoBonusStepState();      // 147
  void DoBonusSettleState();    // 148
  void DoRoundEndState153();    // 153
  void CompleteBoard();
  void NoMoreMoves();
  void StopRace();
  // Shows the outcome of a race that is over; answers the big text (0: none).
  int ShowRaceOutcome();
  bool TryTutorialHints(bool tutorial);
  bool TryMoveHint();
  void ShowRoundBigText(int kind);
  void ParkMarker();
  bool IsVersusRound() const { return _gameMode == 4; }

  std::unique_ptr<VersusAI> _versusRival;
  std::wstring _rivalName;
  std::vector<int> _roundBigTexts;
  std::vector<std::wstring> _roundSounds;
  int _cascade = 1;
  int _landedCount = 0;
  int _fallingCount = 0;
  int _settleFallMs = 0;
  bool _moveMadeFlag = false;
  unsigned _settleTime = 0;
  int _roundLevel = 0;
  int _bonusBase = 0;
  int _opponentBonusBase = 0;
  int _opponentBonusCount = 0;
  int _countersToSettle = 0;
  bool _bonusCounterMade = false;
  int _bonusCount = 0;
  bool _bonusAdded = false;
  bool _gaveUp = false;
  bool _leaving = false;
  bool _playerCounterSettled = false;
  bool _opponentCounterSettled = false;
  OpponentDisplay* _opponentDisplay = nullptr;  // the mini board (the versus set-up makes it)
  std::unique_ptr<JewelBoardHost> _boardHost;
  std::unique_ptr<JewelGame> _roundBoard;  // the board view that _board points to
  std::unique_ptr<ConfigFile> _jewelMoverSettings;
  CastMemberImage* _boardImageMember = nullptr;  // owned once detached from the cast
  Image* _roundBackground = nullptr;             // the cast's background once baked
  Music* _levelMusic = nullptr;
  int _levelMusicLevel = -1;
  int _levelImagesLevel = -1;
  int _screenKind = 0;
  int _pendingRoom = -1;
  bool _pauseFlag = false;
  bool _boardWon = false;
  bool _boardShown = false;
  bool _boardInPlay = false;
  bool _fadeStarted = false;
  bool _restartAllowed = false;
  int _freeGoldCharges = 0;
  int _pendingFreeGold = 0;
  int _fallRow = 0;
  int _buriedCount = 0;
  int _iceCount = 0;
  JewelItem* _lastFallingItem = nullptr;
  JewelItem* _firstItems[13] = {};   // each column's first item to land
  JewelItem* _hintedItems[2] = {};   // the last move hint's items
  const RoundRecord* _boardImageRound = nullptr;  // the board the board image shows
  bool _winCelebrationShown = false;
  bool _outcomeShown = false;
  bool _bonusMode = false;
  int _tournamentBoard = 0;
  int _tournamentSeed = 0;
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
