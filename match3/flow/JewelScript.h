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

class AnimationManager;
class BonusImage;
class Cast;
class CastMemberDialog;
class CastMemberDialogResizable;
class CastMemberImage;
class CastMemberPopupDialog;
class ConfigFile;
class ConfigFileGame;
class DialogListener;
class FreeGoldButton;
class Image;
class JewelSpace;
class OpponentDisplay;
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
  // Dialog ids of the shared services.
  static constexpr int kOptionsDialogId = 4;
  static constexpr int kReturnMapDialogId = 100;
  static constexpr int kReturnTournamentDialogId = 101;
  static constexpr int kRestartDialogId = 104;
  static constexpr int kPopupHintDialogId = 106;
  static constexpr int kQuitDialogId = 107;
  static constexpr int kFreeGoldDialogId = 108;
  static constexpr int kResumingDialogId135 = 135;  // the game's other dialogs that resume it when they go
  static constexpr int kTournamentResultsDialogId = 145;
  static constexpr int kResumingDialogId152 = 152;
  // The free-gold charges' caps, and the host event that reports an award.
  static constexpr int kMaxFreeGoldCharges = 99;
  static constexpr int kMaxBonusFreeGoldCharges = 399;
  static constexpr int kFreeGoldHostEvent = 662;
  // The game stops behind a dimmed screen: for a dialog (false, false), for
  // a loss of input focus (true, whether the window was deactivated).
  virtual void PauseWithDim(bool focusLost, bool windowDeactivated);
  // The dialog closed (false) or the focus came back (true).
  virtual void ResumeFromDim(bool focusRegained);
  virtual void DimScreen();
  virtual void DimScreenAtOnce();
  // The dim is in place: the dialog on top takes clicks again.
  virtual void OnDimmed();
  virtual void UndimScreen();
  virtual void UndimScreenAtOnce();
  virtual void OnUndimmed();
  // The engine's own handling of the loss of input focus, once the dim is
  // in place.
  virtual void OnFocusLost();
  // A dialog left its cast (the casts' dialog-attach listener): the game's
  // own dialogs resume the game.
  using AppScript::DialogDetached;
  virtual void DialogDetached(CastMemberDialog* dialog, int id, bool top);
  // A message box of "cfg/messagebox.cfg" section `section`; x -1 centres it.
  virtual void ShowMessageBox(const std::wstring& section, int id, DialogListener* listener, int buttons, int x, int y,
                              bool keepDialogs);
  // A tutorial popup, shown once per player; false when it is refused.
  virtual bool ShowPopupHint(int hint, int x, int y, int closeMs);
  // The popup hint's answer: none is open any more.
  virtual void PopupHintClosed();
  // The round's free-gold charges.
  virtual void UseFreeGoldCharge();
  virtual void AddFreeGoldCharges();
  virtual void ResetFreeGoldCharges();
  // The board collected a free-gold item during bonus mode.
  virtual void AddPendingFreeGoldCharge() { ++_pendingFreeGoldAward; }
  // The usage tracker's level reports; a level end is sent once per start.
  virtual void ReportLevelStart();
  virtual void ReportLevelEnd(int outcome);
  virtual void ReportLevelPaused(bool paused);
  // Writes the saved-game information of the round in progress.
  virtual void WriteSavedGameInfo();
  // The free-gold button shows the charges; `full` plays the effect on
  // every twelfth charge.
  virtual void UpdateFreeGoldButton(bool full);
  // One free-gold charge for a matched free-gold item, at most one a frame.
  virtual void GrantRoundFreeGold();
  // The free-gold button is usable while the round allows it.
  void SetFreeGoldButtonUsable(bool on) { _freeGoldUsable = on; }
  bool IsFreeGoldButtonUsable() const { return _freeGoldUsable; }
  FreeGoldButton* GetFreeGoldButton() const { return _freeGoldButton; }
  void SetFreeGoldButton(FreeGoldButton* button) { _freeGoldButton = button; }
  int GetFreeGoldCharges() { return _freeGoldCharges; }
  void SetFreeGoldCharges(int n) { _freeGoldCharges = n; }
  int GetPendingFreeGoldAward() const { return _pendingFreeGoldAward; }
  bool IsFreeGoldUsed() { return _freeGoldUsed; }
  bool IsBonusMode() const { return _bonusMode; }
  void SetBonusMode(bool on) { _bonusMode = on; }
  bool IsPaused() const { return _pauseFlag; }
  bool IsDialogPause() const { return _dialogPause; }
  bool IsFocusPause() const { return _focusPause; }
  bool IsQuietPause() const { return _quietPause; }
  bool IsPendingPause() const { return _pendingPause; }
  bool IsDimming() const { return _dimming; }
  bool IsUndimming() const { return _undimming; }
  // The dim is in place or still being made.
  bool IsDimmed() { return _pauseFlag; }
  CastMemberImage* GetPausedText() const { return _pausedText; }
  CastMemberDialogResizable* GetMessageBox() const { return _messageBox; }
  CastMemberPopupDialog* GetPopupHint() const { return _popupHint; }
  int GetOpenPopupHint() const { return _openPopupHint; }
  int GetScreenKind() const { return _screenKind; }
  void SetScreenKind(int kind) { _screenKind = kind; }
  int GetPendingRoom() const { return _pendingRoom; }
  void SetPendingRoom(int room) { _pendingRoom = room; }
  // Needed from hud (its owner builds it):
  virtual void ResumeBigText();
  virtual void SetMarkerSpace(JewelSpace* space);
  virtual int GetCompletionPercent();
  virtual int CountCompletedLocations(int level, int questType);
  // Needed from profile (its owner builds it):
  virtual bool IsQuestCompleted(int level, int round, int questType);
  virtual int GetExperience(bool fromFile);
  virtual void DumpPlayerConfig();
  // Needed from core (its owner builds it):
  virtual std::wstring GetPlayerBaseName();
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
  // The dim's fade settings ("cfg/menudialog.cfg" section "background").
  int DimAlpha();
  int DimFadeTime(int def);
  bool HasDimSettings();
  // The cast that a dim darkens: the menu cast in the outside museum and
  // the entryway, else the current one.
  Cast* DimCast();
  AnimationManager* DimManager();
  bool OnTitleScreens() const { return _screenKind == 0 || _screenKind == 1 || _screenKind == 4 || _screenKind == 5; }
  bool OnBoardScreen() const { return _screenKind > 7; }
  // A tournament board fading in goes on once the undim has ended.
  void TournamentUndimStep();
  ConfigFile* Settings(const wchar_t* name);
  bool _pauseFlag = false;
  bool _dialogPause = false;
  bool _focusPause = false;
  bool _quietPause = false;
  bool _dimming = false;
  bool _undimming = false;
  bool _pendingPause = false;
  bool _trackedLevel = false;
  bool _freeGoldUsed = false;
  bool _freeGoldUsable = false;
  int _freeGoldGrantFrame = -1;  // the frame of the last grant
  int _freeGoldCharges = 0;
  int _pendingFreeGoldAward = 0;
  int _openPopupHint = 0;
  // Forgets the message box or the popup hint as its cast lets it go (each
  // is deleted once it has left its cast).
  class DialogWatch : public RemoveListener {
   public:
    explicit DialogWatch(JewelScript* script) : _script(script) {}
    DialogWatch(const DialogWatch&) = delete;
    DialogWatch& operator=(const DialogWatch&) = delete;
    // The boxes may outlive the script in their casts: they stop telling.
    ~DialogWatch() override;
    void Remove(CastMember* member, bool deleted) override;

   private:
    JewelScript* _script;
  };
  DialogWatch _dialogWatch{this};
  CastMemberImage* _pausedText = nullptr;  // its cast's
  CastMemberDialogResizable* _messageBox = nullptr;
  CastMemberPopupDialog* _popupHint = nullptr;
  std::shared_ptr<Image> _hintImage;
  std::shared_ptr<Image> _hintBalloon;
  std::shared_ptr<Image> _hintButtonImage;  // loaded once
  // Needed from hud (its owner builds it):
  FreeGoldButton* _freeGoldButton = nullptr;  // the round HUD's; its cast's
  bool _freeGoldOut = false;                  // the wand is out
  // Needed from rooms (its owner builds it):
  int _screenKind = 0;
  int _pendingRoom = -1;
  // Needed from round (its owner builds it):
  bool _bonusMode = false;
  BonusImage* _bonusCounter = nullptr;
  OpponentDisplay* _opponentDisplay = nullptr;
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
