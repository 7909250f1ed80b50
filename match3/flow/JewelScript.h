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

class CastMember;
class CastMemberDialog;
class CastMemberImage;
class ConfigFile;
class ConfigFilePlayBoardAgainDialog;
class ConfigFileGame;
class JewelConfigFile;
class JewelGame;
class JewelGameLogic;
class JewelSpace;
struct JewelLevelRecord;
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
  // Loads the image set that `type` (101 to 160) names.
  virtual void LoadImageSet(int type, bool threaded) {}
  // ==== end rooms ====

  // ==== round: a round's set-up and play (JewelScriptRoundSetUp*.cpp, JewelScriptPlay*.cpp) ====
  virtual bool IsGoldQuestRound(int level, int round) { return false; }
  // ==== end round ====

  // ==== versus: versus and opponent rounds (JewelScriptVersus*.cpp) ====
  // ==== end versus ====

  // ==== roundend: a round's end, awards, results, options and try-again (JewelScriptRoundEnd*.cpp) ====
  // Jewel slots: A holds the hidden quest's jewel, B the played quest's.
  static constexpr int kSlotA = 0, kSlotB = 1;
  // Item kinds that have award pictures; trophies 1 to 3.
  static constexpr int kFirstJewelKind = 1, kLastJewelKind = 30, kTrophies = 3;
  // The award rules (JewelScriptRoundEndAwards.cpp): true when something was
  // awarded.  Without a board logic they award nothing.
  virtual bool AwardArtifacts();
  // The jewel rule: the level's hidden-quest and quest jewels; queues them
  // for their sequence.  The logic host's PlayAwardAnimation answers this.
  virtual bool AwardJewels();
  virtual bool AwardRegionCompletion();
  virtual bool AwardTrophies();
  virtual bool IsRegionQuestComplete(int level, int questType);
  virtual bool AllRegionsComplete();
  virtual bool IsRegionPlayable(int level, int questType);
  // The award sequences (JewelScriptRoundEndSequences.cpp): 1 when a
  // pending award was moved into its shown slot by this call.
  virtual int RunAwardSequence(bool inPlay);
  virtual int RunTrophyAwardSequence();
  // The tournament results dialog laid out from `section`.
  virtual void ShowResults(const std::wstring& section);
  // Big text 8 and host event 1006 (the host's "complete").
  virtual void AnnounceBoardComplete();
  // The try-board-again dialog (JewelScriptRoundEndTryAgain.cpp); false
  // when it could not be made.
  virtual bool OfferTryBoardAgain();
  // A falling item of the board-out arrived (the cue handling of state 164).
  virtual void BoardOutItemLanded();
  // A flight's end cue point: slot `slot`'s jewel reached its corner, or
  // trophy `type`'s flight ended; their sprites go.
  virtual void JewelFlightEnded(int slot);
  virtual void TrophyFlightEnded(int type);
  // The trophy announcement of the tournament room, once a frame; the end
  // cue of its sound lets the next one come.
  virtual void AnnounceTrophies();
  void TrophyAnnouncementEnded() { _trophyAnnouncing = false; }
  bool IsTrophyAnnouncing() const { return _trophyAnnouncing; }
  // A click, key or pad button during the celebration (counts in state 178).
  virtual void CelebrationClicked();
  // What the round end keeps, for the flow and its checks.
  int GetPendingJewel(int slot) const { return _jewelPending[slot]; }
  int GetShownJewel(int slot) const { return _jewelShown[slot]; }
  CastMemberImage* GetJewelSprite(int slot) const { return _jewelSprite[slot]; }
  CastMemberImage* GetShineSprite(int slot) const { return _shineSprite[slot]; }
  int GetArtifactAward(int which) const { return _artifactAward[which]; }
  int GetPendingTrophy(int slot) const { return _trophyPending[slot]; }
  int GetShownTrophy(int slot) const { return _trophyShown[slot]; }
  int GetTrophyToAnnounce(int slot) const { return _trophyToAnnounce[slot]; }
  CastMemberImage* GetTrophySprite(int slot) const { return _trophySprite[slot]; }
  bool GetNewAward(int which) const { return _newAward[which]; }
  void ClearNewAward(int which) { _newAward[which] = false; }
  int GetFallingCount() const { return _fallingCount; }
  int GetLandedCount() const { return _landedCount; }
  bool AreAllRowsSent() const { return _allRowsSent; }
  bool IsBoardGone() const { return _boardGone; }
  int GetPendingRoom() const { return _pendingRoom; }
  void SetPendingRoom(int room) { _pendingRoom = room; }
  int GetFadeTarget() const { return _fadeTarget; }
  bool IsCelebrationShown() const { return _celebrationShown; }
  bool IsCelebrationDue() const { return _celebrationDue; }
  void SetCelebrationReplay(bool on) { _celebrationReplay = on; }
  bool IsCelebrationMinimumOver() const { return _celebrationMinimum; }
  int GetScreenKind() const { return _screenKind; }
  CastMemberDialog* GetTryAgainDialog() const { return _tryAgainDialog; }
  // Needed from round (its owner builds it):
  // The round's outcome: the board's quest was won.
  virtual bool IsBoardWon();
  // Needed from profile (its owner builds it):
  virtual bool IsQuestCompleted(int level, int round, int questType);
  virtual int GetRoundCount(int level, int questType);
  virtual bool IsRegionOpen(int level, int questType);
  // Needed from hud (its owner builds it):
  virtual int CountCompletedLocations(int level, int questType);
  virtual bool IsJewelAwardedSetLoaded(int kind);
  virtual bool IsTrophyAwardedSetLoaded(int type);
  virtual bool IsRegionSetLoaded(int level);
  virtual void SetMarkerSpace(JewelSpace* space);
  virtual void QueueGoldShimmer(int kind);
  // Needed from rooms (its owner builds it):
  virtual bool LoadJewelAwardedImages(int kind, bool threaded);
  virtual bool LoadTrophyAwardedImages(int type, bool threaded);
  virtual bool LoadRegionImages(int level, bool threaded);
  virtual void BuildMuseumRoom(bool again);
  virtual void SetMuseumInputEnabled(bool on);
  virtual void DeleteMuseumObjects();
  virtual void ClearBoardSprites();
  // The tournament room's button of trophy `type` (1 to 3), or null.
  virtual CastMember* GetTrophyRoomButton(int type);
  // Needed from screens (its owner builds it):
  virtual void ShowWinBanner();
  virtual void ShowWinCelebration();
  virtual void DeleteWinBanner();
  virtual void DeleteNewspaper();
  // Needed from pause (its owner builds it):
  virtual bool IsPauseFlagSet();
  // Needed from core (its owner builds it):
  virtual void HideBoardFaded();
  virtual void StopLoadingThreads();
  virtual void ChooseTournamentBoard();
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
  // ==== end round members ====

  // ==== versus members ====
  // ==== end versus members ====

  // ==== roundend members ====
  // The states of the round end (JewelScriptRoundEnd*.cpp).
  virtual bool WaitWhilePaused(int state);
  // Sets the state the end of the next screen fade leads to and fades out.
  void FadeOutToState(int state, unsigned ms);
  void ShowBoardOut();        // 163
  void BoardOutStep();        // 164
  void EndGoldShimmer();      // 165
  void DeleteBoardSprites();  // 166
  void ChooseAfterBoardOut(); // 169
  void LeaveForMapRoom();     // 170
  void RemoveRoundMembers();  // steps 1 to 3 of 174 and 176
  void TearDownGameScreen();  // 173
  void LeaveFinishedBoard();  // 160
  bool DoAwardState(int state);
  bool DoCelebrationState(int state);
  // The jewel sequence's sprites of one slot; the shared effects.
  bool StartJewelSlot(int slot, bool inPlay, int& result);
  void MakeEffectSprites(CastMemberImage** effects, ConfigFile* settings);
  void DeleteEffectSprites(CastMemberImage** effects);
  // "Defines" of a sequence's settings: an input cut to an integer.
  static int DefineValue(ConfigFile* settings, const wchar_t* key, double def);
  static void WriteDefine(ConfigFile* settings, const wchar_t* key, int value);
  void WriteJewelPositions(ConfigFile* settings);
  void WriteTrophyPositions(ConfigFile* settings);
  // The current level's record, or null.
  const JewelLevelRecord* CurrentLevelRecord() const;
  int PlayerValue(const wchar_t* section, const std::wstring& key) const;
  void WritePlayerValue(const wchar_t* section, const std::wstring& key, int value);
  // One region value of the region rule; true when it opened a region.
  bool OpenRegionFromValue(int value);

  int _jewelPending[2]{};
  int _jewelShown[2]{};
  CastMemberImage* _jewelSprite[2]{};
  CastMemberImage* _shineSprite[2]{};
  CastMemberImage* _effectSprite[3]{};
  int _artifactAward[2]{};
  int _trophyPending[kTrophies]{};
  int _trophyShown[kTrophies]{};
  int _trophyToAnnounce[kTrophies]{};
  CastMemberImage* _trophySprite[kTrophies]{};
  CastMemberImage* _trophyShine = nullptr;
  CastMemberImage* _trophyEffect[3]{};
  bool _trophyAnnouncing = false;
  bool _newAward[3]{};  // hidden-quest jewel, quest jewel, artifact
  bool _iceHandled = false;
  bool _monkeysFreed = false;
  int _boardOutRow = 0;
  bool _allRowsSent = false;
  int _fallingCount = 0;
  int _landedCount = 0;
  bool _boardGone = false;
  int _pendingRoom = -1;
  // Needed from core (its owner builds them): the state the end of the next
  // screen fade leads to, and the kind of screen shown.
  int _fadeTarget = 0;
  int _screenKind = 0;
  bool _celebrationShown = false;
  bool _celebrationDue = false;
  bool _celebrationReplay = false;
  bool _celebrationClicked = false;
  bool _celebrationMinimum = false;
  unsigned _celebrationStart = 0;
  int _crowdChannel = -1;
  std::shared_ptr<ConfigFilePlayBoardAgainDialog> _tryAgainSettings;
  std::shared_ptr<Music> _celebrationMusic;
  bool _celebrationSoundPlayed = false;
  CastMemberDialog* _tryAgainDialog = nullptr;
  // ==== end roundend members ====

  // ==== tournament members ====
  // ==== end tournament members ====

  // ==== museum members ====
  // ==== end museum members ====
};
