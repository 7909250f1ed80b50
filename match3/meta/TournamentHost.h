// TournamentHost: what a tournament game reads and asks of the game script
// during its exchange with the tournament server: the player's record in
// the player file, the board's seed and scores, the store-data and
// blacklisted flags, the script's states, the tournament message dialog
// and the request threads, which the script keeps (it polls them each
// frame and deletes them once they end).  JewelScript implements it;
// tests use a recording double.  Main thread only.
#pragma once

#include <string>

class JewelGameTournament;
class JewelMover;
class KXTournamentSocket;

class TournamentHost {
 public:
  virtual ~TournamentHost() = default;

  // ---- the player file -------------------------------------------------------
  virtual std::wstring GetPlayerName() = 0;
  virtual std::wstring GetPlayerLocation() = 0;
  virtual int GetPlayerRating() = 0;
  virtual int ReadExperience() = 0;
  // A count of section "tournament" ("wins", "loses", "ties", "curstreak").
  virtual int ReadRecordCount(const std::wstring& key) = 0;
  virtual void WriteRecordCount(const std::wstring& key, int value) = 0;
  virtual void StoreExperience(int experience) = 0;
  virtual void StoreQuestCompleted(int round, int score) = 0;
  // Sets the blacklisted flag and writes it to the player file.
  virtual void Blacklist() = 0;
  virtual bool IsBlacklisted() = 0;

  // ---- the board -------------------------------------------------------------
  virtual int GetSeed() = 0;
  virtual int GetBoard() = 0;
  virtual int GetRound() = 0;
  virtual int GetPlayerScore() = 0;
  virtual int GetStoreData() = 0;
  virtual void SetStoreData(int flag) = 0;
  // The opponent the board is played against, or null.
  virtual JewelMover* GetOpponent() = 0;
  virtual bool IsOpponentGame() = 0;
  // The opponent's description in the level file (opponent games).
  virtual int GetLevelOpponentRating() = 0;
  virtual std::wstring GetLevelOpponentText(const std::wstring& what) = 0;
  // The longest location the name-entry dialog takes.
  virtual int GetLocationLimit() = 0;

  // ---- the flow --------------------------------------------------------------
  virtual void ChangeState(int state, int delayMs) = 0;
  virtual void UpdatePlayerRating(int rating) = 0;
  // The tournament message dialog (a section of "cfg/dtournament.cfg").
  virtual void ShowTournamentMessage(const std::wstring& section, int kind) = 0;
  virtual bool IsTournamentMessageOpen() = 0;
  virtual void SetTournamentMessageText(int item, const std::wstring& text) = 0;
  virtual void ShowTournamentMessageItem(int item, bool shown) = 0;
  virtual void DisposeDialogs() = 0;
  virtual bool IsDebugLogOn() = 0;
  virtual void Log(const std::wstring& line) = 0;

  // ---- the request threads ---------------------------------------------------
  // Starts a request for `owner`; the host keeps the object and deletes it
  // once its thread ended and its outcome went to the owner (or was
  // dropped because the owner detached).
  virtual KXTournamentSocket* StartRequest(JewelGameTournament* owner, const std::wstring& body) = 0;
};
