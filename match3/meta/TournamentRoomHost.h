// TournamentRoomHost: what the tournament room's dialogs (registration,
// the player's statistics, the results, the tournament messages) read and
// ask of the game script: the player's tournament record, the board's
// logic and seed, the room's input and the flow.  The game script
// implements it; the states it is asked for are MetaState's.  Main thread
// only.
#pragma once

#include <string>

class ButtonListener;
class Cast;
class CastMemberButton;
class CKX3TournamentPlayerStatsDialog;
class ConfigFile;
class Framework;
class JewelGameLogic;

class TournamentRoomHost {
 public:
  virtual ~TournamentRoomHost() = default;

  // ---- the engine, the cast and the flow ------------------------------------
  virtual Framework* GetFramework() const = 0;
  virtual Cast* GetCast() = 0;
  virtual ButtonListener* GetButtonListener() = 0;
  virtual ConfigFile* GetCustomDialogAnimations() const = 0;
  virtual void GoToState(int state, int delayMs) = 0;
  virtual void SetPendingRoom(int room) = 0;
  virtual void SetTournamentRoomInputEnabled(bool on) = 0;
  virtual bool OpenRegistrationDialog() = 0;
  virtual CastMemberButton* GetTournamentButton(int index) const = 0;
  virtual CKX3TournamentPlayerStatsDialog* GetTournamentStatsDialog() const = 0;

  // ---- the player's tournament record (fromFile / write: the player file) ---
  virtual std::wstring GetPlayerBaseName() = 0;
  virtual std::wstring GetTournamentPlayerName(bool fromFile) = 0;
  virtual void SetTournamentPlayerName(const std::wstring& name, bool write) = 0;
  virtual std::wstring GetTournamentPlayerLocation(bool fromFile) = 0;
  virtual void SetTournamentPlayerLocation(const std::wstring& location, bool write) = 0;
  virtual int GetTournamentRating(bool fromFile) = 0;
  virtual void SetTournamentRating(int rating, bool write) = 0;
  virtual int GetTournamentRatingChange() = 0;
  virtual int GetHighestRating(bool fromFile) = 0;
  virtual void SetHighestRating(int rating, bool write) = 0;
  virtual int GetTournamentWins(bool fromFile) = 0;
  virtual void SetTournamentWins(int n, bool write) = 0;
  virtual int GetTournamentLosses(bool fromFile) = 0;
  virtual void SetTournamentLosses(int n, bool write) = 0;
  virtual int GetTournamentTies(bool fromFile) = 0;
  virtual void SetTournamentTies(int n, bool write) = 0;
  virtual int GetBeatAverage(bool fromFile) = 0;
  virtual void SetBeatAverage(int n, bool write) = 0;
  virtual int GetBeatAveragePercent() = 0;
  virtual int GetExperience(bool fromFile) = 0;
  virtual bool GetTrophyAwarded(int trophy) = 0;
  virtual int GetTournamentQuestValue(int round) = 0;
  virtual void SetTournamentQuestCompleted(int round, int value) = 0;

  // ---- the board just played ------------------------------------------------
  virtual JewelGameLogic* GetLogic() const = 0;
  virtual int GetTournamentSeed() const = 0;
};
