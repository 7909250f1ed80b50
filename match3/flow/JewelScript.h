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

class ConfigFile;
class ConfigFileGame;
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
  // ==== end roundend members ====

  // ==== tournament members ====
  // ==== end tournament members ====

  // ==== museum members ====
  // ==== end museum members ====
};
