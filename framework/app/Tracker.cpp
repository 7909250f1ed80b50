/*
 * Reports the course of a game as query-string records, which a sender callback passes to the
 * framework's web updater. A level's start stores the score, lives and time, finished pauses add
 * up in one total, and the level's end sends these with its own figures in a single record. The
 * level start has to come first, because it resets the state that the later calls read.
 */
#include "framework/core/Tracker.h"

#include <SDL.h>

#include <cwchar>

#include "framework/core/Framework.h"
#include "framework/core/WebUpdater.h"
#include "framework/dialogs/AppScript.h"
#include "framework/dialogs/ConfigFilePlayers.h"

namespace {

// A text value of a record, percent-encoded so it cannot add parameters.
std::wstring RecordValue(const std::wstring& text) {
  return Debug::S2WS(WebUpdater::EncodeQueryValue(Debug::WS2S(text), true));
}

// Counts wide characters including the final zero, so a record holds at most 999.
constexpr size_t kRecordLimit = 1000;

}  // namespace

// The callbacks capture this and follow both pointers at each call, so framework and script must
// outlive the sending of records.
Tracker::Tracker(Framework* framework, AppScript* script) : _framework(framework), _script(script), _clock(nullptr) {
  SetName(L"Tracker");
  _sender = [this](const std::wstring& record) {
    if (_framework) _framework->CreateNewWebUpdater(3, record, L"");
  };
  _sessionId = [this]() { return _framework ? static_cast<int>(_framework->GetSessionId()) : 0; };
  // The current player's id from the application script's player list;
  // 0 without a script or before the list is read.
  _playerId = [this]() {
    ConfigFilePlayers* players = _script ? _script->GetPlayers() : nullptr;
    return players ? players->GetCurrentId() : 0;
  };
}

// Whole seconds, rounded down: 1999 ms gives 1.
int Tracker::Now() { return static_cast<int>((_clock ? _clock() : SDL_GetTicks()) / 1000); }

void Tracker::Send(const std::wstring& record) {
  if (_sender) _sender(record);
}

void Tracker::TrackerStartGame(const std::wstring& variant) {
  wchar_t record[kRecordLimit];
  std::wstring name = RecordValue(GetProductName());
  std::wstring var = RecordValue(variant);
  std::wstring ver = RecordValue(GetProductVersion());
  int n = std::swprintf(record, kRecordLimit, L"cmd=startgame&id=%d&session=%d&time=%d&name=%ls&var=%ls&ver=%ls&api=1",
                        _playerId(), _sessionId(), Now(), name.c_str(), var.c_str(), ver.c_str());
  // swprintf returns a negative value, not the needed length, when the text does not fit; a cut
  // record is never sent.
  if (n < 0) {
    DebugOut(L"Start-of-game record too long, not sent");
    return;
  }
  Send(record);
}

void Tracker::TrackerLevelStart(int score, int lives) {
  _pauseTime = 0;
  _inPause = false;
  _bscore = score;
  _blives = lives;
  _btime = Now();
}

void Tracker::TrackerLevelPaused(bool paused) {
  if (paused) {
    _pauseStart = Now();
    _inPause = true;
  } else if (_inPause) {
    // Each pause adds its length once, when it ends.
    _pauseTime += Now() - _pauseStart;
    // With the flag cleared, a repeated resume adds nothing.
    _inPause = false;
  }
}

void Tracker::TrackerLevelEnd(int level, int escore, int elives, int endcause, int prevtime, int misc1, int misc2,
                              int misc3, int misc4, int misc5, int misc6, int misc7, int misc8, int misc9,
                              int misc10) {
  wchar_t record[kRecordLimit];
  // Only integers of at most 11 characters each go in, so the record stays well below the limit.
  std::swprintf(record, kRecordLimit,
                L"cmd=endlevel&id=%d&session=%d&level=%d&btime=%d&etime=%d&bscore=%d&escore=%d&blives=%d&elives=%d"
                L"&endcause=%d&prevtime=%d&pausetime=%d&misc1=%d&misc2=%d&misc3=%d&misc4=%d&misc5=%d&misc6=%d"
                L"&misc7=%d&misc8=%d&misc9=%d&misc10=%d",
                _playerId(), _sessionId(), level, _btime, Now(), _bscore, escore, _blives, elives, endcause, prevtime,
                _pauseTime, misc1, misc2, misc3, misc4, misc5, misc6, misc7, misc8, misc9, misc10);
  Send(record);
}

// Started at 100 and paused from 130 to 150, a level at 180 gives 180 - 20 - 100 = 60.
int Tracker::GetLevelTimeMinusPauses() { return Now() - _pauseTime - _btime; }
