// A recording host for the tournament game: the player file's counts, the
// board's numbers, the states asked for, the messages and their items, and
// optionally real request threads through a TournamentRequestList.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "match3/opponents/JewelMover.h"
#include "match3/meta/TournamentHost.h"
#include "match3/meta/TournamentRequestList.h"

namespace tournamenttest {

// Gives the base a null pointer and answers with the number it was built with; the field is
// public, so a test can change the score between two calls.
class FixedMover : public JewelMover {
 public:
  explicit FixedMover(int score) : JewelMover(nullptr), score(score) {}
  int GetScore() override { return score; }
  int score;
};

// Getters answer from public fields a test sets beforehand, and most setters only record what they
// were given. No dialog, state machine or player file stands behind it, so a test has to play
// those parts itself.
class Host : public TournamentHost {
 public:
  std::map<std::wstring, int> counts;
  int experience = 0, rating = 1500, seed = 4711, board = 2, round = 3, score = 0, storeData = 1;
  bool blacklisted = false, opponentGame = false, messageOpen = false;
  // -1 means the call has not come yet, which keeps a stored 0 apart from nothing stored.
  int blacklistWrites = 0, storedExperience = -1, questRound = -1, questScore = -1, updatedRating = -1;
  // Not owned: the test that sets it must keep it alive as long as the host may hand it out.
  JewelMover* opponent = nullptr;
  std::vector<std::pair<int, int>> states;
  // Keyed by item, so a later call replaces the earlier one, while the vectors keep every call in
  // order.
  std::map<int, std::wstring> texts;
  std::map<int, bool> shown;
  std::vector<std::wstring> messages, logs;
  int disposed = 0;

  std::wstring GetPlayerName() override { return L"Ann"; }
  std::wstring GetPlayerLocation() override { return L"Leeds"; }
  int GetPlayerRating() override { return rating; }
  int ReadExperience() override { return experience; }
  // Reading an unknown key gives 0 and also adds it to the map, so a key's presence does not prove
  // a write.
  int ReadRecordCount(const std::wstring& key) override { return counts[key]; }
  void WriteRecordCount(const std::wstring& key, int value) override { counts[key] = value; }
  // Does not feed back: ReadExperience goes on returning the old number. UpdatePlayerRating
  // likewise leaves GetPlayerRating at 1500 unless the test changes it.
  void StoreExperience(int n) override { storedExperience = n; }
  void StoreQuestCompleted(int r, int s) override {
    questRound = r;
    questScore = s;
  }
  void Blacklist() override {
    blacklisted = true;
    // Counts repeats, which the flag alone would hide.
    ++blacklistWrites;
  }
  bool IsBlacklisted() override { return blacklisted; }
  int GetSeed() override { return seed; }
  int GetBoard() override { return board; }
  int GetRound() override { return round; }
  int GetPlayerScore() override { return score; }
  int GetStoreData() override { return storeData; }
  void SetStoreData(int flag) override { storeData = flag; }
  JewelMover* GetOpponent() override { return opponent; }
  bool IsOpponentGame() override { return opponentGame; }
  int GetLevelOpponentRating() override { return 1720; }
  std::wstring GetLevelOpponentText(const std::wstring& what) override { return L"level " + what; }
  int GetLocationLimit() override { return 14; }
  void ChangeState(int state, int delay) override { states.emplace_back(state, delay); }
  void UpdatePlayerRating(int r) override { updatedRating = r; }
  void ShowTournamentMessage(const std::wstring& section, int kind) override {
    // Section and kind become one string, so section "a" with kind 2 is recorded as "a/2". The
    // message then counts as open until DisposeDialogs or the test clears the flag.
    messages.push_back(section + L"/" + std::to_wstring(kind));
    messageOpen = true;
  }
  bool IsTournamentMessageOpen() override { return messageOpen; }
  void SetTournamentMessageText(int item, const std::wstring& text) override { texts[item] = text; }
  void ShowTournamentMessageItem(int item, bool on) override { shown[item] = on; }
  void DisposeDialogs() override {
    ++disposed;
    messageOpen = false;
  }
  bool IsDebugLogOn() override { return true; }
  void Log(const std::wstring& line) override { logs.push_back(line); }
  // With a request list the requests go to its server; without, none starts.
  TournamentRequestList* requests = nullptr;
  KXTournamentSocket* StartRequest(JewelGameTournament* owner, const std::wstring& body) override {
    return requests ? requests->Start(nullptr, owner, body) : nullptr;
  }
};

}  // namespace tournamenttest
