// Tracker: turns game events into usage records for the tracking server
// (the start of a game, the end of each level) and hands each record to a
// new web request of mode 3 through the Framework.  Times are whole seconds
// of the clock (SDL_GetTicks by default).
//
// The session id, the current player's id and the way a record is sent come
// from the Framework and the application script by default; each can be
// replaced (tests do).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "framework/core/Debug.h"

class AppScript;
class Framework;

class Tracker : public Debug {
 public:
  using Clock = uint32_t (*)();
  using Sender = std::function<void(const std::wstring& record)>;
  using IdSource = std::function<int()>;

  Tracker(Framework* framework, AppScript* script);

  void TrackerStartGame(const std::wstring& variant);
  void TrackerLevelStart(int score, int lives);
  void TrackerLevelPaused(bool paused);
  void TrackerLevelEnd(int level, int escore, int elives, int endcause, int prevtime, int misc1, int misc2, int misc3,
                       int misc4, int misc5, int misc6, int misc7, int misc8, int misc9, int misc10);
  int GetLevelTimeMinusPauses();

  void SetClock(Clock clock) { _clock = clock; }
  void SetSender(Sender sender) { _sender = std::move(sender); }
  void SetSessionIdSource(IdSource source) { _sessionId = std::move(source); }
  void SetPlayerIdSource(IdSource source) { _playerId = std::move(source); }

 private:
  int Now();
  void Send(const std::wstring& record);

  int _bscore = 0;
  int _blives = 0;
  int _btime = 0;
  int _pauseTime = 0;
  int _pauseStart = 0;
  bool _inPause = false;
  Framework* _framework;  // not owned
  AppScript* _script;  // not owned; its player list supplies the player id
  Clock _clock;
  Sender _sender;
  IdSource _sessionId;
  IdSource _playerId;
};
