// TournamentRequestList: the tournament's request threads that the game
// script keeps.  Poll, once a frame on the main thread, hands each finished
// request's outcome to its game (when that has not gone and detached it)
// and deletes the request; the list's end deletes the rest, each waiting
// for its thread no longer than that thread's bounded steps.
#pragma once

#include <memory>
#include <vector>

#include "match3/meta/KXTournamentSocket.h"

class Framework;
class JewelGameTournament;

class TournamentRequestList {
 public:
  TournamentRequestList() = default;
  ~TournamentRequestList();
  TournamentRequestList(const TournamentRequestList&) = delete;
  TournamentRequestList& operator=(const TournamentRequestList&) = delete;

  // Starts a request for `owner`; the server of `settings` when given,
  // else the application's distributor settings.
  KXTournamentSocket* Start(Framework* framework, JewelGameTournament* owner, const std::wstring& body);
  void SetServer(const KXTournamentSocket::Settings& settings) {
    _server = settings;
    _hasServer = true;
  }
  void Poll();
  size_t Count() const { return _requests.size(); }

 private:
  std::vector<std::unique_ptr<KXTournamentSocket>> _requests;
  KXTournamentSocket::Settings _server;
  bool _hasServer = false;
};
