// MuseumHost: what the museum's rooms, props and dialogs (the entryway door,
// the guestbook, the lobby rope, the brochures, the sign-in dialog, the map
// room's location card and world map, the free-gold button, the contest)
// ask of the game script that owns them.  The game script implements it;
// the states it is asked for are MetaState's.  Main thread only.
#pragma once

#include <string>

class ButtonListener;
class Cast;
class CastMemberButton;
class ConfigFile;
class ConfigFilePlayers;
class CueListener;
class Debug;
class Framework;
class FreeGoldButton;
class WorldMap;

class MuseumHost {
 public:
  virtual ~MuseumHost() = default;

  // ---- the engine and the casts ----------------------------------------------
  virtual Framework* GetFramework() const = 0;
  virtual Cast* GetCast() = 0;
  virtual Cast* GetGameCast() = 0;
  virtual Cast* GetMenuCast() = 0;
  // The script as the listener of the props' buttons and animation cues,
  // and as the log the props write to.
  virtual ButtonListener* GetButtonListener() = 0;
  virtual CueListener* GetCueListener() = 0;
  virtual Debug& GetLog() = 0;
  virtual ConfigFile* GetCustomDialogAnimations() const = 0;
  virtual ConfigFile* GetMessageBoxLayout() = 0;
  virtual ConfigFile* GetLevelSettings() const = 0;
  // One of the settings files the script opens at start, by its file name;
  // null when the script opens no file of that name.
  virtual ConfigFile* GetSettingsFileNamed(const std::wstring& name) = 0;

  // ---- rooms and the flow ------------------------------------------------------
  virtual void GoToState(int state, int delayMs) = 0;
  virtual void FadeOutThen(int ms, int state) = 0;
  virtual void SetPendingRoom(int room) = 0;
  virtual void SetScreenKind(int kind) = 0;
  virtual void SetGameVariant(int variant) = 0;
  virtual void ConfirmMenuChoice(int choice, bool fromDoor) = 0;
  virtual bool HandleOptionalStartButtonBehavior() = 0;
  virtual bool IsCelebrationDue() const = 0;
  virtual void SetMuseumInputEnabled(bool on) = 0;
  virtual void ResumeFromDim(bool focusRegained) = 0;
  virtual void DisposeDialogs() = 0;
  virtual CastMemberButton* GetMenuButton() const = 0;
  virtual CastMemberButton* GetMenuLinkButton() const = 0;
  virtual WorldMap* GetWorldMap() const = 0;

  // ---- the guestbook, the sign-in and the lobby rope ---------------------------
  virtual void ShowPlayAsDialog(int flag) = 0;
  virtual bool PlayAsDialogClosed(bool ok, std::wstring name) = 0;
  virtual void SetPlayAsNames() = 0;
  virtual void CloseGuestbook() = 0;
  virtual void OpenLobbyRope() = 0;
  virtual ConfigFilePlayers* GetPlayers() const = 0;
  virtual bool GetShowRating() const = 0;

  // ---- the player's progress (the location card) -------------------------------
  virtual bool AllRegionsComplete() = 0;
  virtual bool GetJewelAwarded(int kind) = 0;
  virtual bool IsGoldQuestRound(int level, int round) = 0;
  virtual bool IsQuestAvailable(int level, int round, int questType) = 0;
  virtual bool IsQuestCompleted(int level, int round, int questType) = 0;
  virtual bool IsRegionOpen(int level, int questType) = 0;
  virtual bool IsRegionQuestComplete(int level, int questType) = 0;
  virtual bool LoadLevelImages(int level, bool background) = 0;

  // ---- free gold ---------------------------------------------------------------
  virtual void AddFreeGoldCharges() = 0;
  virtual bool IsBonusMode() const = 0;
  virtual FreeGoldButton* GetFreeGoldButton() const = 0;
  virtual void SetFreeGoldButton(FreeGoldButton* button) = 0;
};
