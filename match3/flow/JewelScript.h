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
#include <map>
#include <memory>
#include <string>
#include <cstddef>
#include <vector>

#include "framework/core/LoadingThread.h"
#include "framework/core/SoundsAhead.h"
#include "framework/dialogs/AnimatedAppScript.h"
#include "framework/scene/ScreenTransition.h"
#include "match3/rules/JewelLogicHost.h"
#include "match3/meta/CollectionHost.h"
#include "match3/meta/MuseumHost.h"
#include "match3/meta/TournamentRoomHost.h"
#include "match3/opponents/MoveInfo.h"
#include "match3/meta/KXTournamentSocket.h"
#include "match3/opponents/BonusImage.h"
#include "framework/core/FrPoint.h"
#include "framework/scene/InputCatcher.h"
#include "framework/scene/Listeners.h"
#include "match3/opponents/JewelMover.h"
#include "match3/flow/BoardPictureAhead.h"
#include "match3/flow/PopupHintPicturesAhead.h"
#include "match3/flow/RegistryPicturesAhead.h"
#include "framework/core/SaveWriter.h"
#include "match3/flow/ImageSetClaims.h"
#include "match3/flow/ImageSetJob.h"
#include "match3/flow/JewelStates.h"
#include "match3/flow/PopupHintPlace.h"

class AnimationManager;
class BonusImage;
class ArtifactDialog;
class Canvas;
class Cast;
class CastMember;
class CastMemberButton;
class CastMemberDialog;
class CastMemberDialogImage;
class CastMemberDialogResizable;
class CastMemberImage;
class CastMemberPopupDialog;
class CastMemberTextImage;
class ConfigFile;
class ConfigFilePlayBoardAgainDialog;
class ConfigFileGame;
class DialogListener;
class FreeGoldButton;
class Image;
class ImageResource;
class JewelBoardHost;
class JewelConfigFile;
class JewelDialog;
class JewelGame;
class JewelGameTournament;
class JewelMover;
class TournamentHost;
class JewelGameLogic;
class JewelItem;
class JewelMarker;
class JewelSpace;
class KX3Avatar;
class MenuDialog;
class OptionsDialog;
struct JewelLevelRecord;
class Music;
class ScoreBox;
class OpponentDisplay;
struct RoundRecord;
class ScreenTransition;
class TrophyDialog;
class VersusAI;
class CKX3MapLocationDialog;
class CKX3SignInDialog;
class CKX3TournamentPlayerStatsDialog;
class CKX3TournamentRegistrationDialog;
class WorldMap;

class JewelScript : public AnimatedAppScript,
                    public JewelLogicHost,
                    public MuseumHost,
                    public TournamentRoomHost,
                    public CollectionHost {
 public:
  // The settings files the script opens at construction, in order.
  static constexpr int kSettingsFiles = 29;
  static const wchar_t* const kSettingsFileNames[kSettingsFiles];
  static constexpr int kHintFlags = 16;
  // The popup hint of the first versus round: what the race counts, and
  // that the player and the rival take turns.  Shown once per player.
  static constexpr int kHintVersus = 13;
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
  bool GetJewelAwarded(int kind) override;  // the player profile (JewelScriptProfile.cpp)
  // The jewel rule (JewelScriptRoundEndAwards.cpp).
  bool PlayAwardAnimation() override { return AwardJewels(); }
  bool IsTournamentMode() override { return _tournamentMode; }
  void AddTournamentTotal(int points) override {
    _tournamentTotal += points;
    _playerMove.points += points;
  }
  void MarkTournamentPlayed() override { _moveMade = true; }
  void PauseRoundTimer() override {}

  // ---- MuseumHost, TournamentRoomHost, CollectionHost ------------------------
  // What the meta-game's rooms, props and dialogs ask of the script; most
  // of it is the script's own operations of the same names below.  These
  // hand on what the engine's application script keeps
  // (JewelScriptMetaHosts.cpp for the settings by name).
  Framework* GetFramework() const override { return AnimatedAppScript::GetFramework(); }
  Cast* GetCast() override { return AnimatedAppScript::GetCast(); }
  Cast* GetGameCast() override { return AnimatedAppScript::GetGameCast(); }
  Cast* GetMenuCast() override { return AnimatedAppScript::GetMenuCast(); }
  ConfigFilePlayers* GetPlayers() const override { return AnimatedAppScript::GetPlayers(); }
  bool GetShowRating() const override { return AnimatedAppScript::GetShowRating(); }
  bool PlayAsDialogClosed(bool ok, std::wstring name) override {
    const bool result = AnimatedAppScript::PlayAsDialogClosed(ok, std::move(name));
    ShowPlayerLines();
    return result;
  }
  // The welcome and rating lines show only while a player is signed in:
  // before that they would read "Welcome" and "Rating:" with nothing after.
  void ShowPlayerLines();
  void SetGameVariant(int variant) override { AnimatedAppScript::SetGameVariant(variant); }
  ButtonListener* GetButtonListener() override { return static_cast<AppScript*>(this); }
  CueListener* GetCueListener() override { return static_cast<AppScript*>(this); }
  Debug& GetLog() override { return static_cast<Script&>(*this); }
  void GoToState(int state, int delayMs) override { ChangeState(state, delayMs); }
  ConfigFile* GetSettingsFileNamed(const std::wstring& name) override;

  // ---- shared operations ---------------------------------------------------
  virtual void DeleteBoard();
  void SetRoundInProgress(bool on) { _roundInProgress = on; }

  // ==== core: the script's shared operations: room background, board fades, dialogs (JewelScript.cpp) ====
  // The room's background (without the board when `withoutBoard`) becomes
  // the game cast's background.
  // Makes a private copy of the level's room picture, so that the board
  // baked into it never reaches the shared sheet; without `withoutBoard`
  // only when the cast has no background yet.
  virtual void LoadRoomBackground(bool withoutBoard);
  // The copy of the current level's room picture made ahead on a loading
  // thread (JewelScriptRoomPicture.cpp), so that the frame that shows it
  // only takes it over.  Without loading threads (or when none can be
  // made) nothing is made ahead and LoadRoomBackground makes the copy.
  virtual void PrepareRoomBackground();
  // The image key of the room picture behind the board: the current level's
  // ("img"); the hosted game takes the round's hosted room when it names one.
  virtual std::wstring RoomPictureKey() const;
  // True while a loading thread still makes the copy.
  bool IsRoomBackgroundBeingPrepared() const { return _roomPicturePending.load(std::memory_order_acquire); }
  // The copy made ahead and not yet taken over (tests), null when none.
  const ImageResource* GetPreparedRoomBackground() const;
  // The loading thread's job that makes the copy.
  static constexpr int kRoomPictureJob = 161;
  // The loading thread's job that reads the board picture's sheets.
  static constexpr int kBoardSheetsJob = 162;
  // The loading thread's job that decodes the board's sounds ahead.
  static constexpr int kBoardSoundsJob = 163;
  // True while a loading thread still decodes the board's sounds ahead.
  bool IsDecodingBoardSounds() const { return _soundsAheadPending.load(std::memory_order_acquire); }
  // The board picture made ahead of state 127 and not yet taken over
  // (tests), null when none waits (JewelScriptBoardPictureAhead.cpp).
  const ImageResource* GetBoardPictureAhead() const;
  // Every dialog of the current cast and of the menu cast goes at once.
  virtual void DisposeDialogs();
  // Fades the board back in after the player looked behind it (unless it
  // is shown already), and out.
  virtual void ShowBoardFaded();
  virtual void HideBoardFaded();

  // The script's game clock in milliseconds: it stands still while the
  // game is paused behind its dim.
  virtual unsigned GetGameClock();
  // The application's player file name up to the first ".".
  virtual std::wstring GetPlayerBaseName();
  // One swap made: the round's remaining swaps (from the round's
  // "maxswaps") go down by one, never below 0.
  virtual void TickTimerWarning();
  int GetSwapsLeft() const { return _swapsLeft; }

  // The gold shimmer: in high detail and once until the mark is cleared, a
  // sweep over the board's gold and silver cells, one cell a frame; kind 1
  // plays the cells' shimmer, 7 (or 0) their clearing one.
  static constexpr int kShimmerSetKind = 1, kShimmerClearKind = 7;
  // A cell changed its picture: the next shimmer may run.
  void ClearShimmerDone() { _shimmerDone = false; }
  bool IsShimmerDone() const { return _shimmerDone; }
  bool IsShimmerSweeping() const { return _sweepRunning; }
  // The periodic shimmer of a finished round: the first at once, the
  // second 4000 ms later, then every 7000 ms.
  void SetPeriodicShimmer(bool on);
  bool IsPeriodicShimmerOn() const { return _periodicShimmer; }

  // The opponent of an opponent or tournament game (owned), whose moves the
  // frame hands to the opponent display; the catch-up flag takes all its
  // remaining moves in one frame.
  void SetOpponent(std::unique_ptr<JewelMover> opponent);
  JewelMover* GetOpponent() const { return _opponent.get(); }
  void SetOpponentDisplay(OpponentDisplay* display) { _opponentDisplay = display; }
  void SetCatchUp(bool on) { _catchUp = on; }
  bool IsCatchingUp() const { return _catchUp; }
  // Move recording of the round, timed from `start` (the frame's ticks).
  void StartRecordingMoves(unsigned start) {
    _recordingMoves = true;
    _roundStartTime = start;
    _lastRecordedMove = 0;
  }
  void StopRecordingMoves() { _recordingMoves = false; }
  unsigned GetRoundTime() const { return _roundTime; }

  // The free-gold award's sparkle burst: `count` sparkles around (x, y).
  void OweSparkles(int count, int x, int y);
  int GetSparklesOwed() const { return _sparklesOwed; }

  // Input the script catches on its casts: the title's click, the win
  // celebration's click, key or pad button.
  virtual void MouseDown(int x, int y, int button, bool handled);
  virtual void JoystickButtonDown(int which, int code, int value, bool handled);
  bool KeyDown(SDLKey key, SDLMod mod, unsigned short character, bool alphanumeric) override;
  // The catcher a cast hands the script's input to.
  InputCatcher* GetScriptInputCatcher() { return &_inputCatcher; }
  DialogAttachListener* GetScriptDialogAttach() { return &_dialogAttach; }
  // ==== end core ====

  // ==== events: cues, clicks, dialog answers and menu choices (JewelScriptEvents*.cpp) ====
  // The script hears its own casts: sound ends, member cues, cue points,
  // the title's transition, clicks and dialog answers move it from state
  // to state and carry out room changes and the confirmations.
  using AnimatedAppScript::Cue;
  void Cue(CastMember* member, int kind, std::wstring soundName) override;
  void Cue(CastMember* member, int kind, int value) override;
  void CuePoint(CastMember* member, int kind, int value) override;
  void ScreenTransitionEnded() override;
  void ButtonClicked(int id, int value) override;
  void DialogButtonClicked(int dialog, int button, int value) override;
  void DialogTimesUp(int dialog) override;
  using AnimatedAppScript::DialogItemSet;
  void DialogItemSet(int dialog, int item, int value, bool on) override;
  void DialogDetached(int dialog) override;
  // The game's buttons and dialogs make their own sounds: the engine's
  // click sound is not played for them.
  void ButtonClickSound() override {}
  void DialogButtonClickSound() override {}
  // An engine dialog that opens sounds as the game's message boxes do.
  void OnDialogOpen(CastMemberDialog* dialog) override;
  // Carries out, or asks to confirm, choice 1 to 9 of the room and in-game
  // menus; the entry door calls back with choice 2 and `fromDoor` true.
  virtual void ConfirmMenuChoice(int choice, bool fromDoor);
  // The free-gold button: the wand comes out, or goes back when it is out.
  virtual void OnFreeGoldButton();
  // The screen fades out over `ms` with the script listening; its end
  // changes to `state`.
  void FadeOutThen(int ms, int state);
  int GetPendingState() const { return _pendingState; }
  void SetPendingState(int state) { _pendingState = state; }
  int GetPendingRoom() const { return _pendingRoom; }
  void SetPendingRoom(int room) { _pendingRoom = room; }
  int GetScreenKind() const { return _screenKind; }
  void SetScreenKind(int kind) { _screenKind = kind; }
  bool IsLeaving() const { return _leaving; }
  bool IsBoardRestart() const { return _boardRestart; }
  bool IsQuitting() const { return _quitting; }
  bool HasGivenUp() const { return _gaveUp; }
  // Needed from pause (its owner builds it):
  // Needed from hud (its owner builds it):
  // Needed from screens (its owner builds it):
  // Needed from rooms (its owner builds it):
  virtual void ShowJewelPage(int id);
  virtual void ShowArtifactPage(int id);
  virtual void ShowTrophyPage(int id);
  // Needed from round (its owner builds it):
  virtual void CreateVersusRival();
  // Needed from versus (its owner builds it):
  virtual void CreateOpponent();
  virtual void SendOffRivalReactions();
  // Needed from museum (its owner builds it):
  virtual void OpenContestQuestionDialog(int id, int value);
  virtual void OnContestDialogButton(int dialog, int button, int value);
  virtual void OnContestDialogValue(int dialog, int item, int value, bool on);
  virtual void CloseContestDialog(int dialog);
  virtual void SetContestButtonEnabled(bool on);
  // The museum's optional members, each absent (false) until built: the
  // entry door opens (its end calls ConfirmMenuChoice (2, true) when
  // `callBack`), the guest book, the brochures and the custom dialogs.
  virtual bool OpenEntrywayDoor(bool withSound, bool callBack);
  virtual bool OpenGuestbook();
  virtual bool OpenBrochure(int button);
  // The tournament room's registration or statistics dialog or the trophy
  // page is on the screen.
  virtual bool IsRoomDialogShown();
  // The tournament's statistics or registration dialog is made (it opens
  // itself) or opened again, and may be dragged (JewelScriptTournamentDialogs.cpp).
  virtual bool OpenStatisticsDialog();
  virtual bool OpenRegistrationDialog();
  virtual void SetEntrywayDoorClickable(bool on);
  // A brochure whose close animation ended with `member` removes itself;
  // false when no brochure owns it.
  virtual bool CloseBrochure(CastMember* member);
  // ==== end events ====

  // ==== profile: the player profile (JewelScriptProfile*.cpp) ====
  // The player's progress, awards and tournament record live in one
  // settings file that only the script reads and writes; every write is
  // flushed at once.  Without a file the getters give the defaults (the
  // tournament ones their caches) and nothing is stored.
  static constexpr int kLastStoredLevel = 11;
  static constexpr int kLastStoredRound = 40;
  static constexpr int kRatingRing = 10;       // ratings kept, "rating1" to "rating10"
  static constexpr int kStartingRating = 1500;
  static constexpr int kRegionQuest = 3;       // the region-wide quest of a level
  static constexpr int kGoldQuest = 2;
  static constexpr int kSilverQuest = 1;
  static constexpr int kProfileHints = 15;
  static constexpr int kProfileJewels = 30;
  static constexpr int kProfileTrophies = 3;
  // Progress only rises; 0 or less resets it.  Out-of-range levels, rounds
  // and quest types, other types than gold on the final, bonus and
  // tournament levels, and everything while all is unlocked store nothing.
  void SetQuestCompleted(int level, int round, int questType, int value);
  void SetTournamentQuestCompleted(int round, int value);
  virtual bool IsQuestCompleted(int level, int round, int questType);
  virtual int GetQuestProgress(int level, int round, int questType);
  virtual int GetRoundCount(int level, int questType);
  bool IsRegionOpen(int level, int questType);
  bool HasRequiredJewels(int level, int round);
  int GetArtifactAwarded(int artifact);
  virtual bool GetTrophyAwarded(int trophy);
  // Tournament values: a getter with `fromFile` refreshes its cache from the
  // file; a setter updates the cache and, with `write`, the file.
  std::wstring GetTournamentPlayerName(bool fromFile);
  void SetTournamentPlayerName(const std::wstring& name, bool write);
  std::wstring GetTournamentPlayerLocation(bool fromFile);
  void SetTournamentPlayerLocation(const std::wstring& location, bool write);
  int GetTournamentRating(bool fromFile);
  void SetTournamentRating(int rating, bool write);
  int GetHighestRating(bool fromFile);
  void SetHighestRating(int rating, bool write);
  int GetTournamentWins(bool fromFile);
  void SetTournamentWins(int n, bool write);
  int GetTournamentLosses(bool fromFile);
  void SetTournamentLosses(int n, bool write);
  int GetTournamentTies(bool fromFile);
  void SetTournamentTies(int n, bool write);
  int GetBeatAverage(bool fromFile);
  void SetBeatAverage(int n, bool write);
  virtual int GetExperience(bool fromFile);
  void SetExperience(int n, bool write);
  int GetBeatAveragePercent();
  // The current rating less the oldest one the ring still holds.
  int GetTournamentRatingChange();
  // The host's player: the application's player becomes `name`, its file
  // `name` + ".cfg", which is opened.
  void OpenHostedPlayerFile(const std::wstring& name);
  // Closes the open profile and opens `fileName` (a player's name and
  // ".plr" or ".cfg"); a name that could reach outside the profile folder
  // opens nothing.  True when a file is open.
  bool OpenPlayerFile(const std::wstring& fileName);
  // Closes the open profile and opens the application's current player
  // file (the stand-alone start of play and a resumed saved game).
  bool ReopenPlayerFile();
  // The whole profile to the log, when a file is open and debug output is on.
  void DumpPlayerConfig();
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
  static constexpr int kPlayButtonId = 1;  // the engine's first start button
  static constexpr int kResumingDialogId135 = 135;  // the game's other dialogs that resume it when they go
  static constexpr int kTournamentResultsDialogId = 145;
  static constexpr int kResumingDialogId152 = 152;
  // The free-gold charges' caps, and the host event that reports an award.
  static constexpr int kMaxFreeGoldCharges = MetaFreeGold::kMaxCharges;
  static constexpr int kMaxBonusFreeGoldCharges = MetaFreeGold::kMaxBonusCharges;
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
  virtual bool ShowPopupHint(int hint, int x, int y, int closeMs = 0);
  // The bounds of the board's cells on the screen, a few pixels wider; an
  // empty area without a board.
  PopupHintArea BoardCellsArea() const;
  // A key's press on the cell at the screen point as the host's free gold:
  // only the hosted game has a host to take it.
  virtual bool TakeKeyPressAsHostFreeGold(int, int) { return false; }
  // The popup hint's answer (or its popup gone without one): none is open
  // any more, and what waited for the hint goes on.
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
  // Writes the saved-game information of the round in progress: what the
  // rich saved game and the player file hold is settled now, and the save
  // writer's thread writes them (the rich file, then the player file).
  virtual void WriteSavedGameInfo();
  // The writer of the saved games; WaitForSaves returns once every save
  // made so far is on disk.
  SaveWriter& GetSaveWriter() { return _saveWriter; }
  void WaitForSaves() { _saveWriter.Wait(); }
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
  // A charge was spent during the current move.
  bool IsFreeGoldUsed() const { return _freeGoldUsed; }
  void SetFreeGoldUsed(bool on) { _freeGoldUsed = on; }
  bool IsBonusMode() const { return _bonusMode; }
  void SetBonusMode(bool on) { _bonusMode = on; }
  bool IsPaused() const { return _pauseFlag; }
  void SetPaused(bool on) { _pauseFlag = on; }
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
  // The pictures of the last popup hint opened: its own, its balloon, its
  // done button (null before the first).
  Image* GetPopupHintPicture() const { return _hintImage.get(); }
  Image* GetPopupHintBalloon() const { return _hintBalloon.get(); }
  Image* GetPopupHintButton() const { return _hintButtonImage.get(); }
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
  // A pause hides the big text on show: its state is remembered, it leaves
  // it and fades out over the time (0: at once).
  void PauseBigText(int fadeOutMs);
  // The cell frames, borders and overlays of the round's board drawn into
  // `canvas` with the board's origin moved by (x, y); the mini board gets
  // its cells only.
  virtual void DrawBoardDecorations(Canvas* canvas, int x, int y, bool mini);
  // Rebuilds the board picture and bakes it into the room's background.
  void ComposeBoardBackground();
  void DropBoardImageOfAnotherBoard(const RoundRecord* round);
  // The selection marker onto a space (none: detached) with its hum.
  virtual void SetMarkerSpace(JewelSpace* space);
  JewelSpace* GetMarkerSpace() const { return _selectedSpace; }
  // The marker out of sight.
  void ParkMarker();
  // The marker stops its frame animation and leaves the screen.
  void StopAndParkMarker();
  // Marks every item of the kind matched and scores them as one run; how many.
  virtual int MatchAllItemsOfKind(int kind);
  // The player's overall completion in percent.
  int GetCompletionPercent();
  int CountCompletedLocations(int level, int questType);
  // Starts the museum (2) or next-room (6) music at a random place.
  virtual void PlayMuseumMusic(int kind);
  // The player's bonus counter (BonusImage) in the current cast: the
  // plate, the digits, at the point; false when it could not be made.
  virtual bool CreateBonusCounter(const std::wstring& plate, const std::wstring& digits, FrPoint at);
  // The counter takes the points the count has grown by since it last
  // showed it.
  virtual void ShowBonusCount(int count);
  // The counter's transfer animation; at its end the counter hands its
  // count to OnBonusPointsCounted (at once when the counter has gone).
  virtual void StartBonusTransfer();
  BonusImage* GetBonusCounter() const { return _bonusCounter; }
  // The room's music step: the music of the museum room on screen
  // (nothing while an award announcement is due).
  virtual void PlayRoomMusic();
  // The engine asks for the menu music: the title's theme once, or the
  // outside museum's and the entryway's music.
  void StartMenuMusic() override;
  // The player's name and file name from the player list's current player.
  void SetPlayAsNames() override;
  // A saved game launched from outside: play starts at once, past the
  // museum, with the saved game's player file; answers 0 (no start button).
  int DetermineModeToEnterOnSaveGame(std::wstring mode) override;
  // The engine's play button while the museum starts play: state 12 after
  // 100 ms in place of the engine's own start.
  bool HandleOptionalStartButtonBehavior() override;
  bool IsResumingSavedGame() const { return _resumingSavedGame; }
  // The versus rival's swap of the items on two spaces, carried out by the
  // board as a player's swap is; false without a board or while the
  // player's marker sits on a third space outside the rival's turn.
  virtual bool ExecuteRivalMove(int column1, int row1, int column2, int row2);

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
  // The wand was used on a cell: putting it away gives nothing back.
  void SpendFreeGold() { _freeGoldOut = false; }
  void SetBoardImageMember(CastMemberImage* member) { _boardImageMember = member; }
  CastMemberImage* GetBoardImageMember() const { return _boardImageMember; }
  void SetBoardView(JewelGame* board) { _board = board; }
  // The round's HUD for a round of the level: the in-game menu button, the
  // special label and the tournament score display.
  virtual void CreateRoundHud(int level);
  // Puts the tournament score display in its place.
  void UpdateTournamentScore();
  // Tells every item where the pointer is (every frame).
  void UpdateBoardHover();
  // The tournament bonus mode: rationed gold becomes free gold.
  virtual void ConvertBonusModeItems();
  bool IsOpponentGame() const { return _gameMode == kOpponentGameMode; }
  bool IsRoundInPlay() const { return _roundInPlay; }
  void SetRoundInPlay(bool on) { _roundInPlay = on; }
  // The stored gold-quest progress of that round of the tournament level.
  int GetTournamentQuestValue(int round);
  // Makes the usage tracker once and reports the game's start.
  void StartUsageTracking();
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
  // The tournament message of the section of "cfg/dtournament.cfg".
  virtual void ShowTournamentMessage(const std::wstring& section, int kind);
  // The answers to the buttons of the tournament message dialogs (kinds
  // 135 and 150), of the results dialog (145) and of the connection error
  // dialog (137).
  virtual void OnTournamentMessageButton(int button);
  virtual void OnResultsButton(int button);
  virtual void OnConnectErrorButton(int button);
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
  // The outside museum's win banner takes clicks and input or not.
  virtual void BlockWinBanner(bool blocked);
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
  // Takes down the tournament room's ambient sprites, buttons and award
  // sprites and hides its menu button.
  virtual void DeleteTournamentRoomObjects();

  virtual bool IsRestartAllowed() const { return _restartAllowed; }
  bool IsCelebrationDue() const { return _celebrationDue; }
  void SetCelebrationDue(bool due) { _celebrationDue = due; }
  bool IsTitleShowing() const { return _titleShowing; }
  CastMemberImage* GetTitleLogo() const { return _titleLogo; }
  CastMemberImage* GetTitleShine() const { return _titleShine; }
  CastMemberImage* GetWinBanner() const { return _winBanner; }
  CastMemberImage* GetCelebrationCharacters() const { return _characters; }
  CastMemberImage* GetNewspaper() const { return _newspaper; }
  CastMemberButton* GetNewspaperCloseButton() const { return _newspaperClose; }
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
  // Loads the image set that `type` (an ImageSetJob) names, or makes the room
  // picture's copy (kRoomPictureJob), on the calling thread (a loading
  // thread's job hands on here).
  virtual void LoadImageSet(int type, bool threaded) {
    if (type == kRoomPictureJob) {
      PrepareRoomBackgroundJob();
    } else if (type == kBoardSheetsJob) {
      ReadBoardSheetsJob();
    } else if (type == kBoardSoundsJob) {
      DecodeBoardSoundsJob();
    } else {
      LoadImageSetJob(type, threaded);
    }
  }

  // The image sets of the rooms, rounds and awards (JewelScriptImageSets.cpp).
  // A loader answers true when the set is loaded, loading or requested;
  // with `background` and loading threads allowed it hands the load to a
  // loading thread, else it loads at once.  A release does nothing while
  // its family loads.
  static constexpr int kJewelKinds = 30;
  static constexpr int kTrophyKinds = 3;
  // Their loading-thread jobs are ImageSetJob's (ImageSetJob.h).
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
  // A loading thread's image-set job (ImageSetJob's span): the family's
  // loader on this thread.  Answers 1 for a job of a family, 0 otherwise.
  virtual int LoadImageSetJob(int job, bool threaded);
  // What the bookkeeping records (main thread or tests).
  int GetLoadedBrochure() const { return _brochureSet.Loaded(); }
  int GetLoadedLevelSet() const { return _levelSet.Loaded(); }
  int GetLoadedRegionSet() const { return _regionSet.Loaded(); }
  bool AreMapRoomImagesLoaded() const { return _mapRoomSet.Loaded() == ImageSetClaims::kSingleSet; }
  bool AreTournamentRoomImagesLoaded() const { return _tournamentRoomSet.Loaded() == ImageSetClaims::kSingleSet; }
  virtual bool IsJewelAwardedSetLoaded(int kind) const;
  virtual bool IsTrophyAwardedSetLoaded(int trophy) const;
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
  // The statistics button's place among the tournament room's three buttons
  // (the board, play and statistics).
  static constexpr int kStatsButtonSlot = 2;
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
  // A focus-loss pause asked for during a room change waits for the room.
  bool IsPausePending() const { return _pendingPause; }
  void SetPausePending(bool on) { _pendingPause = on; }
  bool IsTitleShown() const { return _titleShown; }
  bool IsMuseumStart() const { return _museumStart; }
  void SetMuseumStart(bool on) { _museumStart = on; }
  bool AreBoardSpritesAbsent() const { return _boardSpritesAbsent; }
  MenuDialog* GetRoomMenu() const { return _roomMenu; }
  const std::vector<CastMember*>& GetRoomMembers() const { return _roomMembers; }
  CastMemberButton* GetTournamentRoomMenuButton() const { return _tournamentMenuButton; }
  // The map room's exhibits (JewelScriptRoomsExhibits.cpp): a button per
  // jewel of "cfg/jewels.cfg" (ids from 121) and per artifact of
  // "cfg/artifacts.cfg" (ids from 151), each in the form of what the player
  // has earned of it, made once and shown with the room.
  void ShowMapRoomExhibits();
  void HideMapRoomExhibits();
  void DeleteMapRoomExhibits();
  // The map room's input: its menu button and its exhibits (in the map room only).
  void SetMapRoomInputEnabled(bool on) override;
  // The form of the exhibit with button `id` that the room shows (none: null).
  CastMemberButton* GetMapRoomExhibit(int id) const;
  // Trophy 1 five in a row, 2 twenty wins, 3 all boards; `empty` the
  // image of a trophy not yet won.
  CastMemberButton* GetTrophyButton(int trophy, bool empty) const;
  // 0 the tournament board, 1 play, 2 the statistics.
  CastMemberButton* GetTournamentButton(int index) const { return _tournamentButtons[index]; }
  CastMemberButton* GetReturnToMapButton() const { return _returnButton; }
  CastMemberImage* GetOutsideSprite(int index) const { return _outsideSprites[index]; }

  // Needed from museum (its owner builds it):
  // Shows, removes or switches the outside museum's enter-contest sprite.
  virtual void ShowEnterContestSprite();
  virtual void RemoveEnterContestSprite();
  // Needed from core (its owner builds it):
  // Safely deletes every member of the room-members list from its cast.
  virtual void DeleteRoomMemberList();
  // ==== end rooms ====

  // ==== collections: the jewel, artifact and trophy pages (JewelScriptCollections.cpp) ====
  // Each page is made at its first opening, in the cast current then, with
  // its layout (and contents) file opened with it, and kept.
  JewelDialog* GetJewelPage() const { return _jewelPage; }
  ArtifactDialog* GetArtifactPage() const { return _artifactPage; }
  TrophyDialog* GetTrophyPage() const { return _trophyPage; }
  // True while the trophy page is on the screen.
  virtual bool IsTrophyPageShown();
  // The three pages go, then their files (the quitting clean-up).
  virtual void DeleteCollectionPages();
  // ==== end collections ====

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
  virtual bool IsBoardWon() const { return _boardWon; }
  void SetBoardWon(bool won) { _boardWon = won; }
  bool IsRoundInProgress() const { return _roundInProgress; }
  // The level whose image set is loaded (-1 none); tests set it as if loaded.
  int GetLevelImagesLevel() const { return GetLoadedLevelSet(); }
  void SetLevelImagesLevel(int level) { _levelSet.loaded.store(level, std::memory_order_release); }
  int GetFallRow() const { return _fallRow; }
  int GetBuriedCount() const { return _buriedCount; }
  int GetIceCount() const { return _iceCount; }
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
  int GetBonusBase() const { return _bonusBase; }
  int GetBonusCount() const { return _bonusCount; }
  int GetCountersToSettle() const { return _countersToSettle; }
  // The host's board-out: the room's background without the board, and the
  // board's picture handed back to the game cast to fade away.
  void HandOverBoardImage();
  // The score text of the HUD shows `score`; false when there is none.
  bool ShowScore(int score);
  // Loads the image set of the award that the coming round may give.
  void PreloadAwardImages();
  // The round's item table holds a free-gold item (kind 19 or 20).
  bool RoundHasFreeGoldItems() const;
  // The opponent's mini bonus counter has popped in: it starts the count
  // when the player has no counter of their own to do so.
  void OnMiniBonusCounterReady(int state);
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
  // A hint spent on the board (the board's free-gold button or the host's,
  // which costs the player a hint): the two items of a swap that makes a
  // match shine until the player moves or kHintMarkMs pass.  False when the
  // board has no such swap to show.
  bool MarkHintSwap();
  static constexpr unsigned kHintMarkMs = 5000;
  // The hinted items end their shine and are forgotten (a move was made).
  void ReleaseHintedItems();
  // Ends the marks of a spent hint once their time is over.
  void UpdateHintMarks();
  void SetVersusRival(std::unique_ptr<VersusAI> rival);
  VersusAI* GetVersusRival() const { return _versusRival.get(); }
  // The opponents' settings, "cfg/jewelmover.cfg" (null until a board
  // against somebody opened them).
  ConfigFile* GetOpponentSettings() const { return _jewelMoverSettings.get(); }
  void SetRivalName(const std::wstring& name) { _rivalName = name; }
  // The big texts and sounds this area asked for, in order (most recent
  // last): the most recent kRecentLogLimit of the run.
  static constexpr std::size_t kRecentLogLimit = 1024;
  const std::vector<int>& GetRoundBigTexts() const { return _roundBigTexts; }
  const std::vector<std::wstring>& GetRoundSounds() const { return _roundSounds; }

  // Needed from pause (its owner builds it):
  // ==== end round ====

  // ==== versus: versus and opponent rounds (JewelScriptVersus*.cpp) ====
  // Whose turn it is, in versus rounds only: side 1 the player's, any other
  // the rival's.  The cursor, the turn sound (dropped when `checkMajority`
  // is set and one side holds more than half of the cells), the
  // silhouettes and the glows (animated in high detail, else shown or
  // hidden).
  void ShowTurn(int side, bool checkMajority);
  // The cells a versus race is run over: the board's cells but its
  // catchers and traps, which never turn gold.
  int CountVersusRaceCells() const;
  // A versus race is over once one side holds more than half of those
  // cells, or once all of them have turned.
  bool IsVersusRaceDecided() const;
  // The turn sounds played, in order (the most recent kRecentLogLimit; the
  // round's sounds are not kept).
  const std::vector<std::wstring>& GetTurnSounds() const { return _turnSounds; }
  // The display of whose turn it is (versus rounds only): both silhouettes
  // and both glows back to their neutral animations.
  void ResetTurnDisplay();
  // The avatars react to the cells the last move won, by chance; the
  // counts are then kept for the next switch.  Nothing without a rival.
  void AnimateRivalReactions();
  // The avatars and the members of each side whose avatar exists are
  // deleted (through their casts) and forgotten.
  void RemoveVersusMembers();
  KX3Avatar* GetRivalAvatar() const { return _rivalSide.avatar; }
  KX3Avatar* GetPlayerAvatar() const { return _playerSide.avatar; }
  // The side's members for the versus display: 0 the rival, 1 the player.
  struct VersusSide {
    KX3Avatar* avatar = nullptr;
    CastMemberImage* eyes = nullptr;
    CastMemberImage* face = nullptr;
    CastMemberImage* silhouette = nullptr;
    CastMemberImage* glow = nullptr;
    ScoreBox* scoreBox = nullptr;
    CastMemberImage* scoreShadow = nullptr;
  };
  VersusSide& GetVersusSide(int side) { return side == 0 ? _rivalSide : _playerSide; }
  RegistryPicturesAhead& GetVersusPicturesAhead() { return _versusPicturesAhead; }
  // The registry's pictures that the round's avatar states (125, 126) make
  // their members of; none for a round played alone.
  std::vector<std::wstring> VersusPictureNames() const;
  // The set-up of rounds against somebody (JewelScriptVersusSetUp.cpp):
  // states 125 (the rival's avatar; in versus rounds its turn display and
  // score box) and 126 (the same for the player, versus rounds only),
  // run by DoVersusState.
  // The round's rival character, lower case, and its index: 1 "talia",
  // 2 "corwin", 0 any other name.
  const std::wstring& GetRivalName() const { return _rivalName; }
  int GetRivalIndex() const;
  // State 127's steps: both avatars' faces reset and their eyes started;
  // the mini board of tournament and opponent games (an opponent game's
  // opponent read from the level description first), off the left edge
  // with its shadow.  An earlier board's mini board goes first.
  void ResetAvatarFaces();
  void BuildOpponentMiniBoard();
  // State 131's step: the mini board and its shadow slide in.
  void SlideInMiniBoard();
  // The board's way out: the mini board and its shadow slide away (state
  // 168), then leave their cast and are deleted (states 169 and 174).
  void SlideAwayMiniBoard();
  void DeleteMiniBoard();
  OpponentDisplay* GetOpponentDisplay() const { return _opponentDisplay; }
  CastMemberImage* GetMiniBoardShadow() const { return _miniBoardShadow; }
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
  // The game's options box (the engine's with the hints check box) in
  // place of the engine's.
  void ShowOptions() override;
  OptionsDialog* NewOptionsDialog(Cast* cast) override;
  // The move hints on or off (the options box's hints check box).
  void SetHintsOn(bool on) { _showHints = on; }
  // The start of play, at the end of the "go" text.
  void StartPlay();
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
  // Hides the engine's menu as the celebration starts, or shows again what
  // that hid.
  void ShowCelebrationMenu(bool show);
  // The engine's menu members that stand outside the museum.
  std::vector<CastMember*> EngineMenuMembers() const;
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
  int GetLandedCount() const { return _landedCount; }
  bool AreAllRowsSent() const { return _allRowsSent; }
  bool IsBoardGone() const { return _boardGone; }
  bool IsCelebrationShown() const { return _celebrationShown; }
  bool IsCelebrationEnded() const { return _celebrationEnded; }
  void SetCelebrationReplay(bool on) { _celebrationReplay = on; }
  bool IsCelebrationMinimumOver() const { return _celebrationMinimum; }
  CastMemberDialog* GetTryAgainDialog() const { return _tryAgainDialog; }
  // Whether the level's region set is loaded.
  virtual bool IsRegionSetLoaded(int level);
  // Starts the gold shimmer sweep over the cells of `kind` in high detail.
  virtual void QueueGoldShimmer(int kind);
  // The tournament room's button of trophy `type` (1 to 3), or null.
  virtual CastMember* GetTrophyRoomButton(int type);
  // Whether the game is paused behind its dim.
  virtual bool IsPauseFlagSet();
  // Waits for and deletes the image-set loading threads.
  virtual void StopLoadingThreads();
  // Joins and forgets the loading threads whose work has ended; a thread
  // still loading is kept.
  void ForgetEndedLoadingThreads();
  // ==== end roundend ====

  // ==== tournament: the online tournament (JewelScriptTournament*.cpp) ====
  // The tournament board's exchange with the server (states 185 to 190)
  // runs through the board view; the script is its host.  The request
  // threads stay with the script: each frame a finished one hands its
  // outcome to its game (when that is still there) and is deleted; the
  // rest go at the script's end, every step of theirs bounded.
  class TournamentLink;
  friend class TournamentLink;
  TournamentHost* GetTournamentHost();
  // The round's board view when it is a tournament game (its host set).
  JewelGameTournament* GetTournamentGame();
  // Once a frame: outcomes to their games, finished requests deleted.
  void PollTournamentRequests();
  size_t GetTournamentRequestCount() const;
  // The request threads' server (tests name their own).
  void SetTournamentServer(const KXTournamentSocket::Settings& settings);
  // The tournament message dialog of `section` of "cfg/dtournament.cfg"
  // (the previous one goes); closing it deletes it.
  void OpenTournamentDialog(const std::wstring& section, int kind);
  void CloseTournamentDialog();
  CastMemberDialog* GetTournamentDialog() const { return _tournamentDialog; }
  // The results board (dialog 145) of the finished tournament game, laid
  // out from `section` of "cfg/dtournament.cfg"; the previous one goes.
  void OpenResultsDialog(const std::wstring& section);
  void CloseResultsDialog();
  CastMemberDialog* GetResultsDialog() const { return _resultsDialog; }
  // Whether the recorded moves may be stored (1: no gap of more than 30 s
  // between them).
  int GetStoreData() const { return _storeData; }
  void SetStoreData(int flag) { _storeData = flag; }
  // The tournament board's rating update (JewelGameTournament::UpdateRating).
  virtual void UpdateTournamentRating();
  // Needed from versus (its owner builds it):
  // The opponent the round is played against, or null.
  virtual JewelMover* GetRoundOpponent();
  // ==== end tournament ====

  // ==== museum: museum dialogs, props and the contest (JewelScriptMuseum*.cpp) ====
  // The museum's hand-built dialogs play their open and close animations
  // from this settings file ("cfg/animations/KX3CustomDialogsAnim.cfg").
  static constexpr int kCustomDialogAnimations = 14;
  ConfigFile* GetCustomDialogAnimations() const { return _settings[kCustomDialogAnimations].get(); }
  // The message boxes' layout ("cfg/messagebox.cfg"), opened on first use.
  ConfigFile* GetMessageBoxLayout();
  CKX3SignInDialog* GetSignInDialog() const { return _signInDialog; }
  CKX3MapLocationDialog* GetMapLocationCard() const { return _mapLocationCard; }
  // The level description the map location card draws its board from.
  ConfigFile* GetLevelSettings() const;
  // The map room's world map: nothing makes one, so callers test it first.
  WorldMap* GetWorldMap() const { return _worldMap; }
  // The entryway's sign-in, made once and hidden until the guest book asks.
  virtual void BuildSignInDialog();
  // The sign-in's members go first, then the dialog itself.
  virtual void DeleteSignInDialog();
  // The map location card and its location settings go.
  virtual void DeleteMapLocationCard();
  // A custom dialog's own button reaches its dialog; false when none owns it.
  virtual bool PassToRoomDialog(int id);
  // The previous card goes; the current board's location opens in a new one.
  virtual void ShowMapLocationCard();
  // Deletes the lobby's sprites and its dialogs.
  virtual void DeleteLobbyObjects();
  // Needed from museum props (its owner builds them):
  // The lobby's rope opens and takes the chosen player on.
  virtual void OpenLobbyRope();
  // The guest book closes.
  virtual void CloseGuestbook();
  // The tournament room's registration and statistics dialogs
  // (JewelScriptTournamentDialogs.cpp), each made at its first request in
  // the cast current then and kept until the room is taken down.
  CKX3TournamentRegistrationDialog* GetTournamentRegistrationDialog() const { return _registrationDialog; }
  CKX3TournamentPlayerStatsDialog* GetTournamentStatsDialog() const { return _statsDialog; }
  // Both dialogs' members go, then the dialogs.
  virtual void DeleteTournamentDialogs();
  // ==== end museum ====

  // ==== museum props: brochures, entry door, lobby rope and guest book (JewelScriptMuseumProps*.cpp) ====
  // The entryway's four brochures, one per kiosk (buttons 104 to 107), each
  // made at its kiosk's press and deleted when its close animation ends in
  // the entryway; the entry door of the outside museum (made once a visit,
  // deleted with the outside's objects) and the lobby's guest book and rope
  // (made once, deleted with the lobby's objects), all in the menu cast.
  // The classes are declared here by name; their headers are in match3/meta.
  static constexpr int kBrochures = 4;
  static constexpr int kEntrywayDoorPriority = 85;
  // The brochure of a kiosk button (104 to 107), or null.
  class CKX3BrochureDialog* GetBrochure(int kioskButton) const;
  class CEntrywayDoor* GetEntrywayDoor() const { return _entrywayDoor; }
  class CGuestbook* GetGuestbook() const { return _guestbook; }
  class CLobbyRope* GetLobbyRope() const { return _lobbyRope; }
  // The engine's host-link button of the menu, which fades as the door
  // leads in; null when the menu made none.
  CastMemberButton* GetMenuLinkButton() const { return _hostButton; }
  // A brochure's close button (701, 801, 1101, 1201) reaches its brochure;
  // false for another id or when that brochure does not exist.
  virtual bool PassToBrochure(int id);
  // Every brochure's members go, then the brochure (from its cast, or
  // directly when it is in none).
  virtual void DeleteBrochures();
  // At quitting: each brochure's members go and the brochure leaves its
  // cast, which deletes it at once.
  virtual void DeleteBrochuresAtQuit();
  // The outside museum's door: made once at the lobby layout's
  // "enter_button_pos", then clickable, closed and shown.
  virtual void ShowEntrywayDoor();
  // The lobby's guest book and rope: made once at their layout places, shown.
  virtual void ShowLobbyProps();
  // The door's and the guest book's share of the museum's input.
  virtual void SetMuseumPropsInputEnabled(bool on);
  virtual void DeleteEntrywayDoor();
  virtual void DeleteLobbyProps();
  // ==== end museum props ====

  // ==== contest: the museum's contest and its entry (JewelScriptContest*.cpp) ====
  // The enter-contest sprite's button, the state that prompts as if it were
  // pressed, and the sprite's animation states (shown, input on, input off).
  static constexpr int kContestButtonId = 160;
  static constexpr int kContestPromptState = JewelState::kContestPrompt;
  static constexpr int kContestSpriteStart = 0, kContestSpriteEnabled = 100, kContestSpriteBlocked = 200;
  // The current time, in seconds since 1970 UTC, that the contest's dates
  // are held against; null restores the system clock.  Tests set their own.
  using ContestClock = long long (*)();
  static void SetContestClock(ContestClock clock);
  // Reads "cfg/contest.cfg" and keeps a contest state when it enables a
  // contest whose dates hold now and this installation has not entered.
  void LoadContestSettings();
  // The contest's dialogs, its sprite, its settings and the state go.
  void DeleteContest();
  struct ContestState* GetContest() const { return _contest; }
  // ==== end contest ====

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
  ConfigFile* GetPlayerFile() const { return PlayerFile(); }
  void SetPlayerFile(std::unique_ptr<ConfigFile> file);
  bool IsBlacklisted() const { return _blacklisted; }
  void SetBlacklisted(bool on) { _blacklisted = on; }
  int GetContestPromptChecks() const { return _contestPromptChecks; }

 protected:
  // The contest prompt that every state but the map room's ends with
  // (counted): state 191 opens the contest's question.
  virtual void CheckContestPrompt(int state);
  // The board logic, made once when the game first needs it.
  void EnsureLogic();
  // The map room's picture becomes the game cast's background.
  void SetMapRoomBackground();
  // The map room's picture read into the image registry ahead (the first
  // read decodes and converts the whole screen's picture; later ones find
  // it there), so the frame that puts it up is not the one that reads it.
  static void PrepareMapRoomPicture();
  // The board's own sounds (the board's settings keep them here): the ones
  // decoded ahead.
  static constexpr const wchar_t* kBoardSoundsFolder = L"snd/jewel/";
  // The board's sounds decoded and the map room's picture read ahead, on a
  // loading thread while the game waits for the host (the decoded samples
  // handed to their sounds in a later frame), so that no frame of a board
  // is the one that decodes them.  Without a loading thread the sounds of a
  // board's start and first turns, and the picture, are read at once.
  void PrepareBoardSounds();
  // Once a frame: samples decoded ahead handed to their sounds once the
  // thread is done; true while a thread still decodes.
  bool HandOverBoardSounds();
  static constexpr const wchar_t* kMapRoomPicture = L"img_museum_maproom_alt";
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
  // The player file.  Its flush after a save runs on the save writer's
  // thread: every other use goes through PlayerFile, which waits for the
  // writer first, so no two threads ever touch the file at once.
  std::unique_ptr<ConfigFile> _playerFileStore;
  ConfigFile* PlayerFile() const {
    _saveWriter.Wait();
    return _playerFileStore.get();
  }
  JewelGame* _board = nullptr;  // the round's board view (made by the round set-up)
  Music* _titleMusic = nullptr;
  std::atomic<bool> _gameResourcesLoaded{false};  // set by the game loading thread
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
  // State 100: the board logic once the resources are in.
  void DoCreateLogicState();
  // The frame's steps (JewelScriptCore.cpp).
  void AdvanceGameClock(unsigned now);
  void StepShimmerSweep();
  void StepPeriodicShimmer();
  void EmitFreeGoldSparkles();
  void RecordMoves(unsigned now);
  void PlayArtifactSounds();
  // Hands a cast's input to the script.
  class ScriptInputCatcher : public InputCatcher {
   public:
    explicit ScriptInputCatcher(JewelScript* script) : _script(script) {}
    void MouseDown(int x, int y, int button, bool handled) override { _script->MouseDown(x, y, button, handled); }
    void JoystickButtonDown(int which, int code, int value, bool handled) override {
      _script->JoystickButtonDown(which, code, value, handled);
    }
    bool KeyDown(SDLKey key, SDLMod mod, unsigned short character, bool handled) override {
      return _script->KeyDown(key, mod, character, handled);
    }

   private:
    JewelScript* _script;
  };
  ScriptInputCatcher _inputCatcher{this};
  // Tells the script of dialogs leaving the game cast.
  class ScriptDialogAttach : public DialogAttachListener {
   public:
    explicit ScriptDialogAttach(JewelScript* script) : _script(script) {}
    void DialogDetached(CastMemberDialog* dialog, int id, bool top) override {
      _script->DialogDetached(dialog, id, top);
    }

   private:
    JewelScript* _script;
  };
  ScriptDialogAttach _dialogAttach{this};
  unsigned _gameClock = 0;
  unsigned _gameClockTick = 0;
  bool _gameClockSeen = false;
  int _swapsLeft = -1;  // -1 until the round's first swap
  bool _sweepRunning = false;
  int _sweepKind = kShimmerSetKind;
  int _sweepColumn = 0;
  int _sweepRow = 0;
  bool _shimmerDone = false;
  bool _periodicShimmer = false;
  int _shimmerChecks = 0;
  unsigned _nextShimmer = 0;
  std::unique_ptr<JewelMover> _opponent;
  bool _catchUp = false;
  unsigned _roundTime = 0;
  unsigned _lastRecordedMove = 0;
  int _sparklesOwed = 0;
  int _sparkleX = 0;
  int _sparkleY = 0;
  unsigned _lastSparkle = 0;
  // ==== end core members ====

  // ==== events members ====
  void TellDimEnded();
  void BoardFadedIn(int tournamentDelay);
  void BigTextEnded(int value);
  // The no-more-moves text ended: the free gold is offered or the board ends.
  void NoMoreMovesEnded();
  void AwardCuePoint(int award, int value);
  void TrophyGone(CastMember*& trophy);
  void LeaveRound(int room);          // the endings L (map) and T (tournament room)
  bool JewelAwardWaiting() const;
  void StopMoves();
  void Restart();
  int CountedMoves() const;
  void ShowBox(const wchar_t* section, int id, int buttons);
  void AnswerFreeGold(int button);
  void AnswerQuit(int button);
  // Needed from core (its owner builds it):
  int _pendingState = 0;     // the state the next screen fade's end changes to; 0 none
  int _screenKind = 0;       // the screen shown
  // Needed from rooms (its owner builds it):
  std::vector<CastMember*> _roomMembers;  // members of the room deleted together
  int _pendingRoom = -1;     // the room a room change in progress leads to; -1 none
  // Needed from round (its owner builds it):
  bool _boardRestart = false;    // a confirmed restart keeps the composed board background
  bool _recordingMoves = false;
  unsigned _roundStartTime = 0;
  // Needed from pause (its owner builds it):
  bool _quitting = false;
  // Needed from hud (its owner builds it):
  bool _trophySoundPlaying = false;
  // Needed from screens (its owner builds it):
  CastMemberImage* _car = nullptr;           // the outside museum's car
  bool _celebrationMinimum = false;
  // Needed from roundend (its owner builds it):
  CastMember* _awardMembers[2] = {};           // the first and second jewel award members
  std::vector<CastMember*> _awardEffects[2];   // their effect members
  bool _awardShown[2] = {};
  bool _artifactSoundPlaying[2] = {};
  CastMember* _trophyMembers[3] = {};
  int _trophyCounters[6] = {};
  std::vector<CastMember*> _trophyEffects;
  bool _firstLanding = true;     // the pass's first landing plays its sound
  // ==== end events members ====

  // ==== profile members ====
  int ProfileInt(const wchar_t* section, const std::wstring& key, int def) const;
  void WriteProfile(const wchar_t* section, const std::wstring& key, int value);
  void WriteProfile(const wchar_t* section, const std::wstring& key, const std::wstring& value);
  int RefreshCount(int& cache, const wchar_t* key, bool fromFile);
  void StoreCount(int& cache, const wchar_t* key, int n, bool write);
  bool IsSpecialLevel(int level) const;
  std::wstring _tournamentPlayerName;
  std::wstring _tournamentPlayerLocation;
  int _tournamentWins = 0;
  int _tournamentLosses = 0;
  int _tournamentTies = 0;
  int _beatAverage = 0;
  int _experience = 0;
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
  int _pendingFreeGoldAward = 0;
  int _openPopupHint = 0;
  bool _popupHintGone = false;  // the popup left its cast before its answer came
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
  // The pictures that the first turns' popup hints read, named in state
  // 123 and read in the wait after it (JewelScriptBoardPictureAhead.cpp).
  PopupHintPicturesAhead _hintPicturesAhead;
  // The files of the popup hint named by `key` of the level description's
  // "hints" section (empty without one).
  std::wstring PopupHintFile(const std::wstring& key) const;
  // State 123: the files of the hints the board's first turns may open.
  void NameHintPicturesAhead();
  // Needed from hud (its owner builds it):
  FreeGoldButton* _freeGoldButton = nullptr;  // the round HUD's; its cast's
  // Needed from round (its owner builds it):
  BonusImage* _bonusCounter = nullptr;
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
  // Opens the tournament messages' settings ("cfg/dtournament.cfg").
  virtual std::unique_ptr<ConfigFile> OpenTournamentMessages();
  // Leaves for the tournament room, the music fading over `musicFadeMs`.
  void LeaveForTournamentRoom(int musicFadeMs);
  virtual void FadeOutMusicFor(int ms);
  std::unique_ptr<ConfigFile> _tournamentMessages;
  std::unique_ptr<Music> _museumMusic;    // loaded on first use
  std::unique_ptr<Music> _nextRoomMusic;
  // An artifact or trophy announcement waits for its sound or plays it.
  bool IsAwardAnnouncementDue() const;
  // Loads the museum musics (or the next-room music alone) named by the
  // main menu's layout, when missing.
  void LoadMuseumMusics(bool nextRoomOnly);
  // Stops the music unless its state is `keep`, and then the state is 0.
  void StopMusicForRoom(int keep);
  // The main bonus counter's view of the script.
  class BonusCounterHost : public BonusImageHost {
   public:
    explicit BonusCounterHost(JewelScript* script) : _script(script) {}
    BonusCounterHost(const BonusCounterHost&) = delete;
    BonusCounterHost& operator=(const BonusCounterHost&) = delete;
    // A counter still in its cast outlives the script: it stops telling.
    ~BonusCounterHost() override;
    void PlayBonusSound(const std::wstring& name) override;
    bool IsBonusTournament() override;
    int GetBonusLevel() override;
    void OnBonusCounterReady(int state) override;
    void OnBonusPointsCounted(int points) override;
    void SetBonusCounterDone(bool mini) override;
    OpponentDisplay* GetBonusPanel() override;
    BonusImage* GetBonusCounter(bool mini) override;
    void ForgetBonusCounter(bool mini) override;

   private:
    JewelScript* _script;
  };
  BonusCounterHost _bonusCounterHost{this};
  int _bonusCountShown = 0;  // the round's count the counter has taken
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
  // One family's claims (ImageSetClaims.h states their rule).
  using ImageSetRecord = ImageSetClaims;
  // The family of one set at a time: `section` formats its number.
  bool LoadNumberedSet(ImageSetRecord& record, const wchar_t* format, int number, int job, bool background);
  void ReleaseNumberedSet(ImageSetRecord& record, const wchar_t* format);
  // A family of one set, made of `count` registry sections.
  bool LoadSingleSet(ImageSetRecord& record, const wchar_t* const* sections, int count, int job, bool background);
  void ReleaseSingleSet(ImageSetRecord& record, const wchar_t* const* sections, int count);
  // The award families: one loaded flag per kind, the shared effects set,
  // and the shared claims of `_awardSets`.
  bool LoadAwardSet(std::atomic<bool>* kinds, int kindCount, const wchar_t* format, int kind, int job,
                    bool background);
  void ReleaseAwardSets(std::atomic<bool>* kinds, int kindCount, const wchar_t* format, bool keepEffects);
  // Hands a load to a new loading thread: false when none can be made.
  bool RequestOnThread(ImageSetRecord& record, int job);
  // A background load where loading threads are allowed goes to a thread:
  // false when the caller loads the set itself.
  bool HandToThread(ImageSetRecord& record, int job, bool background);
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
  // The room picture made ahead: the name the main thread asked for, and
  // the copy with the name it was made from, handed over under the canvas
  // lock (the lock loading threads make surfaces under).
  std::wstring _roomPictureWanted;
  std::vector<std::wstring> _roundSheetsWanted;  // the HUD's, read by the same job
  // The sheets of the round HUD of `level` (CreateRoundHud's).
  static std::vector<std::wstring> RoundHudSheets(int level);
  static constexpr const wchar_t* kMenuButtonSheet = L"img_btn_menu%d";  // of the level
  static constexpr const wchar_t* kFreeGoldButtonSheet = L"img_btn_special";
  static constexpr const wchar_t* kSpecialLabelSheet = L"img_speciallabel";
  static constexpr const wchar_t* kTournamentSpecialLabelSheet = L"img_speciallabel_tournament";
  std::wstring _preparedRoomName;
  std::unique_ptr<ImageResource> _preparedRoom;
  std::atomic<bool> _roomPicturePending{false};
  // A private copy of the registry's sheet `name` in the default format,
  // null when the sheet cannot be had (any thread).
  static ImageResource* MakeRoomSheet(const std::wstring& name);
  // The loading thread's half: makes the copy asked for and hands it over.
  int PrepareRoomBackgroundJob();
  // The copy made ahead of `name`, now the caller's; null when none was made
  // of that name (a copy of another name goes).
  ImageResource* TakePreparedRoomBackground(const std::wstring& name);
  // The board picture made ahead (JewelScriptBoardPictureAhead.cpp).  Before
  // the loading threads: they end before the sheet list they read goes.
  BoardPictureAhead _pictureAhead;
  // State 123, the board view made: the sheets of its picture are named.
  void StartBoardPictureAhead();
  // Once a frame: the next step, in the frames of the wait after the fade.
  void StepBoardPictureAhead();
  // A loading thread asked to read the named sheets; false when none runs.
  bool AskForBoardSheetsThread();
  // The loading thread's half: the sheets read into the image registry.
  int ReadBoardSheetsJob();
  // What the board picture of `key` at `at` is made of now.
  BoardPictureAhead::For BoardPictureFor(const std::wstring& key, FrPoint at) const;
  // The picture made ahead for `key` at `at`, now the caller's; null when
  // none was made for the board as it is now (a stale one goes).
  ImageResource* TakeBoardPictureAhead(const std::wstring& key, FrPoint at);
  // The sounds decoded ahead (PrepareBoardSounds).  Before the loading
  // threads: they end before the list they decode goes.
  SoundsAhead _soundsAhead;
  std::atomic<bool> _soundsAheadPending{false};
  // The loading thread's half: the map room's picture read, the sounds decoded.
  int DecodeBoardSoundsJob();
  std::vector<std::unique_ptr<LoadingThread>> _loadingThreads;
  mutable SaveWriter _saveWriter;

  // The rooms' states (JewelScriptRoomStates.cpp) and their shared steps.
  bool DoRoomStateNow(int state);
  void SettleRoom();
  void ShowMapRoom();
  // The map room's menu button: the in-game one, made with the room's
  // picture when no round has made it, at the level description's place.
  void ShowMapRoomMenuButton();
  // With no location named, the board model takes the player's next one.
  void ChooseMapLocation();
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
  // Its background, sprites, celebration or banner and ambience, built on
  // the main menu's layout.
  void BuildOutsideMuseumScene(bool fromSlide);
  void BuildEntryway();

  bool _titleShown = false;
  bool _museumStart = true;
  bool _resumingSavedGame = false;  // a launched saved game is being entered
  bool _winBannerFile = false;
  bool _boardSpritesAbsent = false;
  MenuDialog* _roomMenu = nullptr;  // on its cast
  Image* _background = nullptr;  // the game cast's room background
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
  // The states of the set-up and of play, and the fall of one row.
  bool DoRoundSetUpStep(int state);
  bool DoPlayStep(int state);
  void DoPlayerState();          // 119
  void DoGameModeState();        // 120
  void DoRoundInitState();       // 122
  void DoBoardViewState();       // 123
  void DoBoardImageState();      // 127
  // The board image member's private picture: the round's board picture with
  // the board decorations drawn into it.
  void GiveBoardImageItsOwnPicture(const std::wstring& key, FrPoint at);
  // A new picture of the round's board: the board picture of `key` (drawn
  // by a stamp at `at`) with the board decorations; null without the picture.
  ImageResource* MakeBoardPicture(const std::wstring& key, FrPoint at);
  // The same picture drawn without touching the board view: the cells'
  // overlay members are left to AttachBoardOverlays.  With `parts` 0 the
  // board's own picture only, the decorations left to PaintBoardDecorations.
  ImageResource* ComposeBoardPicture(const std::wstring& key, FrPoint at,
                                     int parts = BoardPictureAhead::kAllParts);
  // The decorations' pixels only (the parts asked for of
  // BoardPictureAhead::kCellsPart, kBordersPart and kOverlaysPart), and the
  // members that the special cells of the full board keep (catchers, goal
  // locks, monkey traps), which DrawBoardDecorations adds to the pixels.
  void PaintBoardDecorations(Canvas* canvas, int x, int y, bool mini, int parts = BoardPictureAhead::kAllParts);
  void AttachBoardOverlays();
  void DoBakeBoardState();       // 128
  // A score box plays its bump sound once a settle: the flag starts clear.
  void ClearScoreBumpFlag();
  void DoRoundItemsState();      // 131
  void DoBuriedAndIceState();    // 132
  void DoBuriedOverlayState();   // 133
  void DoItemsFallState();       // 134
  // The round's board picture is removed from its cast, if any, and deleted.
  void DeleteBoardImageMember();
  // The award counters of the round end go back to none (122).
  void ClearAwardBookkeeping();
  // An award image set is being loaded or waits for its loading thread.
  bool IsAwardSetLoading() const;
  // The counters the board reports through its listener go back to 0 (129, 130).
  void ClearListenerCounters();
  // A round that cannot start goes back to its room (6, or 7 in a
  // tournament) through the round end's states; hosted, the host hears
  // first that the board was played.
  void AbandonRound();
  // AbandonRound for a round whose description could not make a board.
  void AbandonRoundNotSetUp();
  // The state re-runs itself after 100 ms while the game is paused.
  bool WaitWhilePaused(int state);
  const RoundRecord* CurrentRound() const;
  bool IsGoldQuest() const;
  bool InTournamentOrOpponentGame() const { return _tournamentMode || IsOpponentGame(); }
  void RandomiseSeed(int board);
  // Sounds of the round (Sound::Play, or a group variant).
  void PlayRoundSound(const wchar_t* name);
  void PlayRoundSoundOneOf(const wchar_t* group);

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
  // The avatars' reactions to the race's outcome text `text` (0: none).
  void PlayRaceOutcomeReactions(int text);
  bool TryTutorialHints(bool tutorial);
  bool TryMoveHint();
  // The swap a hint shows: its two items (the second null when the board
  // lists a first cell only); false when the board lists none.
  bool PickHintedPair(JewelItem*& a, JewelItem*& b);
  void ShowRoundBigText(int kind);
  // The big text that opens the round set up: super hard, first to, or ready.
  int OpeningBigTextKind() const;
  // The pictures of the round's opening big texts (its opening one and the
  // "go"), read ahead with the board's sheets.
  std::vector<std::wstring> OpeningBigTextImages() const;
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
  bool _pauseFlag = false;
  bool _boardWon = false;
  bool _boardShown = false;
  bool _boardInPlay = false;
  bool _fadeStarted = false;
  int _freeGoldCharges = 0;
  int _fallRow = 0;
  int _buriedCount = 0;
  int _iceCount = 0;
  JewelItem* _lastFallingItem = nullptr;
  JewelItem* _firstItems[13] = {};   // each column's first item to land
  JewelItem* _hintedItems[2] = {};   // the last move hint's items
  unsigned _hintMarksUntil = 0;      // a spent hint's marks end then (0: none)
  const RoundRecord* _boardImageRound = nullptr;  // the board the board image shows
  bool _outcomeShown = false;
  bool _bonusMode = false;
  int _tournamentBoard = 0;
  int _tournamentSeed = 0;
  // ==== end round members ====

  // ==== versus members ====
  ConfigFile* AvatarSettings() const;
  // Both versus score boxes show 0 (states 129 and 130, versus rounds).
  void ClearScoreBoxes();
  ConfigFile* MiniBoardSettings() const;
  void DoRivalSetUpState();         // 125
  void DoPlayerAvatarSetUpState();  // 126
  // The rival's name as the level file spells it for the current round.
  std::wstring RivalShownName() const;
  // The set-up's pictures (both avatars with their faces and eyes, the turn
  // display, the score boxes) decoded on a loading thread once the round's
  // game mode is known (state 121): the avatar states then make their
  // members of pictures already in the registry.
  void StartVersusPicturesAhead();
  // A side's silhouette and glow at (x, the avatars' y) on `frame`, and its
  // score box with its shadow at (x, the boxes' y), all hidden.
  void MakeTurnDisplay(VersusSide& side, int x, int frame);
  void MakeScoreBox(VersusSide& side, bool player, const std::wstring& name, int x);
  CastMemberImage* _miniBoardShadow = nullptr;
  void RemoveVersusSide(VersusSide& side);
  VersusSide _rivalSide, _playerSide;
  // The cell counts of both sides at the last turn switch, and the rival
  // they were counted for (a new rival starts from nothing).
  std::vector<std::wstring> _turnSounds;
  // ==== end versus members ====

  // ==== roundend members ====
  void ShowBoardOut();        // 163
  void BoardOutStep();        // 164
  void EndGoldShimmer();      // 165
  void DeleteBoardSprites();  // 166
  // 169: what follows the board-out (the hosted game: its own next state).
  virtual void ChooseAfterBoardOut();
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
  // The pop-in of the game's small dialogs: centred, faded and scaled in,
  // time cue `settleCue` to scale back, "AU_MESSAGEBOX_OPEN".
  void PopInDialog(CastMemberDialogImage* dialog, int settleCue);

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
  int _boardOutRow = 0;
  bool _allRowsSent = false;
  bool _boardGone = false;
  bool _celebrationShown = false;
  // The celebration has run to its end (state 183): the next museum show
  // brings the title with its thanks, then the museum as before.
  bool _celebrationEnded = false;
  bool _celebrationClicked = false;
  unsigned _celebrationStart = 0;
  int _crowdChannel = -1;
  std::shared_ptr<ConfigFilePlayBoardAgainDialog> _tryAgainSettings;
  std::shared_ptr<Music> _celebrationMusic;
  bool _celebrationSoundPlayed = false;
  std::vector<CastMember*> _celebrationMenuHidden;  // the engine's menu members the celebration hid
  CastMemberDialog* _tryAgainDialog = nullptr;
  // ==== end roundend members ====

  // ==== tournament members ====
  std::unique_ptr<TournamentLink, void (*)(TournamentLink*)> _tournamentLink{nullptr, nullptr};
  int _storeData = 1;
  CastMemberDialog* _tournamentDialog = nullptr;  // in the game cast, deleted through it
  CastMemberDialog* _resultsDialog = nullptr;     // likewise
  // ==== end tournament members ====

  // ==== museum members ====
  CKX3SignInDialog* _signInDialog = nullptr;         // in the menu cast
  CKX3MapLocationDialog* _mapLocationCard = nullptr;  // in the game cast
  std::unique_ptr<ConfigFile> _mapLocationSettings;  // the card's location settings
  WorldMap* _worldMap = nullptr;                      // never made
  CKX3TournamentRegistrationDialog* _registrationDialog = nullptr;  // in the cast current at its making
  CKX3TournamentPlayerStatsDialog* _statsDialog = nullptr;          // likewise
  // ==== end museum members ====

  // ==== collections members ====
  JewelDialog* _jewelPage = nullptr;  // in the cast current at its making
  ArtifactDialog* _artifactPage = nullptr;
  TrophyDialog* _trophyPage = nullptr;
  std::unique_ptr<ConfigFile> _jewelPageLayout, _jewelContents;        // "cfg/djewel.cfg", "cfg/jewels.cfg"
  std::unique_ptr<ConfigFile> _artifactPageLayout, _artifactContents;  // "cfg/dartifact.cfg", "cfg/artifacts.cfg"
  std::unique_ptr<ConfigFile> _trophyPageLayout;                       // "cfg/dtrophy.cfg"
  // The contents files, opened by the first page or exhibit that reads them.
  ConfigFile* JewelContents();
  ConfigFile* ArtifactContents();
  // A map-room exhibit: its button id, the type its profile entry is kept
  // under and a button per form (jewels: not earned, owned; artifacts:
  // unknown, half found, restored), all at one place, one shown.
  struct MapRoomExhibit {
    int id = 0;
    int type = 0;
    bool artifact = false;
    std::vector<CastMemberButton*> forms;
  };
  std::vector<MapRoomExhibit> _mapRoomExhibits;
  // ==== end collections members ====

  // ==== museum props members ====
  class CKX3BrochureDialog* _brochures[kBrochures] = {};  // by kiosk, in the cast current at its making
  class CEntrywayDoor* _entrywayDoor = nullptr;           // in the menu cast
  class CGuestbook* _guestbook = nullptr;                 // likewise
  class CLobbyRope* _lobbyRope = nullptr;                 // likewise
  // ==== end museum props members ====

  // ==== contest members ====
  struct ContestState* _contest = nullptr;  // owned; none without a running contest
  // ==== end contest members ====

  // Last, so that its worker has ended before any other member goes.
  RegistryPicturesAhead _versusPicturesAhead;
};
