/*
 * Carries a tournament game through two exchanges with the server and keeps both sides' records.
 * SendStartRequest and SendDoneRequest only prepare a body and a request kind; the host's states
 * then lead through ShowConnectDialog to SendRequest, which posts it. OnRequestFinished stores the
 * outcome, and OnReplyReceived reads the reply by the kind set earlier: the opponent for 0, the
 * result for 1. UpdateRating works out a rating locally and shares CountResultOnce with the done
 * request, so one loaded record enters the statistics once.
 */
#include "match3/meta/JewelGameTournament.h"

#include <cstdio>

#include "framework/core/ConfigFile.h"
#include "match3/opponents/JewelMover.h"
#include "match3/meta/MetaNumbers.h"
#include "match3/meta/KXTournamentSocket.h"
#include "match3/meta/TournamentHost.h"

JewelGameTournament::JewelGameTournament(JewelBoardHost* script, JewelGameLogic* logic, JewelConfigFile* config,
                                         JewelMarker* marker, FrPoint origin)
    : JewelGame(script, logic, config, marker, origin) {}

// The host keeps the request and deletes it once it ended; detached, its
// outcome reaches nobody.
JewelGameTournament::~JewelGameTournament() { AbandonRequest(); }

// The request is told to let go of this object before the pointer is dropped, since afterwards
// nothing here could reach it. Calling it with no request does nothing.
void JewelGameTournament::AbandonRequest() {
  if (_request) _request->DetachOwner();
  _request = nullptr;
}

int JewelGameTournament::RecordMove(TournamentPlayerRecord& record, const MoveInfo& move) {
  record.moves.push_back(move);
  return 1;
}

void JewelGameTournament::ForgetRequest(KXTournamentSocket* request) {
  // The comparison matters when an older, abandoned request is deleted after a new one has
  // started: the new pointer must stay.
  if (_request == request) _request = nullptr;
}

// The format must take exactly one wide string, because the value's characters are the single
// argument passed; numbers are turned into text by the callers.
void JewelGameTournament::LogPlain(const wchar_t* format, const std::wstring& value) {
  if (!_host || !_host->IsDebugLogOn()) return;
  wchar_t line[160];
  std::swprintf(line, sizeof line / sizeof line[0], format, value.c_str());
  _host->Log(line);
}

void JewelGameTournament::LoadPlayerRecord() {
  // The reset and the cleared flag come before the host check, so even without a host the old
  // moves and counts are gone and the next result can be counted.
  _player.Reset();
  _resultCounted = false;
  if (!_host) return;
  _player.name = _host->GetPlayerName();
  _player.location = _host->GetPlayerLocation();
  _player.rating = _host->GetPlayerRating();
  _player.experience = _host->ReadExperience();
  _player.wins = _host->ReadRecordCount(L"wins");
  _player.losses = _host->ReadRecordCount(L"loses");
  _player.ties = _host->ReadRecordCount(L"ties");
  _player.currentStreak = _host->ReadRecordCount(L"curstreak");
}

void JewelGameTournament::SendStartRequest() {
  if (!_host) return;
  // Loading here also empties the player's moves, so the record starts fresh for the board that
  // follows.
  LoadPlayerRecord();
  const int seed = _host->GetSeed();
  // Numbers go to the log as they are; names and places only by length.
  LogPlain(L"RAW &seed=%ls", std::to_wstring(seed));
  LogPlain(L"RAW &name=(%ls characters)", std::to_wstring(_player.name.size()));
  LogPlain(L"RAW &location=(%ls characters)", std::to_wstring(_player.location.size()));
  LogPlain(L"RAW &rating=%ls", std::to_wstring(_player.rating));
  const std::wstring body = TournamentRequest::StartBody(seed, _player.name, _player.location, _player.rating);
  // A request still running is only noted in the log. The new body is stored all the same, and
  // SendRequest detaches the old request before it posts.
  if (_request && !_request->IsFinished())
    LogPlain(L"Send start tournament data Failed! (%ls bytes)", std::to_wstring(body.size()));
  // Kind 0 marks a start request, kind 1 a done request. OnReplyReceived has nothing else to tell
  // the two replies apart.
  _requestKind = 0;
  _requestText = body;
  _host->ChangeState(MetaState::kTournamentConnect, kStartRequestDelayMs);
}

void JewelGameTournament::SendDoneRequest() {
  if (!_host) return;
  const int score = _host->GetPlayerScore();
  // The order of these three steps decides the stored value: a win sets 1, but the blacklist check
  // comes last and overwrites it with 0. A score of 16999 does not trigger the blacklist, 17000
  // does.
  if (score > _opponentScore) _host->SetStoreData(1);
  if (score > kBlacklistScore && !_host->IsBlacklisted()) _host->Blacklist();
  if (_host->IsBlacklisted()) _host->SetStoreData(0);

  TournamentRequest::Done d;
  d.seed = _host->GetSeed();
  d.board = _host->GetBoard();
  d.storeData = _host->GetStoreData();
  d.name = _player.name;
  d.location = _player.location;
  d.rating = _player.rating;
  d.moves = _player.moves;
  d.score = score;
  d.opponentRating = _opponent.rating;
  // A done request sent again (state 190 reached twice) counts nothing more.
  CountResultOnce();
  // Result and experience are read after the count, because counting sets both. The experience
  // sent therefore includes this game, while the rating is still the one loaded before it.
  d.result = _result;
  d.experience = _player.experience;
  d.computerOpponent = _aiOpponent != 0;
  d.opponentScore = _opponentScore;
  d.opponentName = _opponent.name;
  d.opponentLocation = _opponent.location;
  LogPlain(L"RAW &score=%ls", std::to_wstring(score));
  LogPlain(L"RAW &pdata=(%ls moves)", std::to_wstring(d.moves.size()));
  const std::wstring body = TournamentRequest::DoneBody(d);
  if (_request && !_request->IsFinished())
    LogPlain(L"Send tournament DONE data Failed! (%ls bytes)", std::to_wstring(body.size()));
  _requestKind = 1;
  _requestText = body;
  _host->ChangeState(MetaState::kTournamentConnect, kRequestDelayMs);
}

void JewelGameTournament::ShowConnectDialog() {
  if (!_host) return;
  // The message goes up first; the request itself is posted when the send state comes due.
  _host->ShowTournamentMessage(L"dialogconnect", kConnectKind);
  _host->ChangeState(MetaState::kTournamentSend, kRequestDelayMs);
}

void JewelGameTournament::SendRequest() {
  if (!_host) return;
  // A request still running is left to end on its own; the host reaps it.
  AbandonRequest();
  _request = _host->StartRequest(this, _requestText);
}

void JewelGameTournament::ShowConnectErrorDialog() {
  if (!_host) return;
  _host->ShowTournamentMessage(L"dialogconnecterror", kConnectErrorKind);
  _host->SetTournamentMessageText(kErrorTextItem, _replyText);
  const std::wstring extra = ConfigFile::GetString(L"HelpConnectErrorDialog");
  _host->SetTournamentMessageText(kErrorHelpItem,
                                  _requestHelp.empty() ? extra : extra.empty() ? _requestHelp : _requestHelp + L" " + extra);
}

void JewelGameTournament::OnRequestFinished(int code, const std::wstring& text, const std::wstring& help) {
  // Cleared before the host check, so no pointer to the finished request remains on either path.
  _request = nullptr;  // the host deletes it after this call
  if (!_host) return;
  if (_host->IsTournamentMessageOpen()) _host->DisposeDialogs();
  // On a failure this text is what ShowConnectErrorDialog displays; on success the reply parsers
  // read it.
  _replyText = text;
  _requestHelp = help;
  _host->ChangeState(code != 0 ? MetaState::kTournamentConnectError : MetaState::kTournamentReply,
                     kRequestDelayMs);
}

void JewelGameTournament::OnReplyReceived() {
  if (!_host) return;
  if (_requestKind == 0) {
    ParseOpponentData();
    _host->ChangeState(MetaState::kBoardImage, kOpponentReadyDelayMs);
  } else if (_requestKind == 1) {
    // A short reply leaves the error message up and changes no state, so the awards do not follow
    // from here.
    if (ParseServerReply()) _host->ChangeState(MetaState::kAwardTrophies, kResultsDelayMs);
  }
}

bool JewelGameTournament::ParseServerReply() {
  TournamentRequest::DoneReply r;
  // The reply is read into a local first, so a short one leaves the rating and top score fields at
  // their earlier values.
  if (!TournamentRequest::ReadDoneReply(_replyText, r)) {
    if (_host) {
      _host->ShowTournamentMessage(L"dialogconnecterror", kConnectErrorKind);
      _host->SetTournamentMessageText(kErrorTextItem, ConfigFile::GetString(L"SmallDataError") + L" " +
                                                          std::to_wstring(r.tokens) + L" / 8");
      _host->SetTournamentMessageText(kErrorHelpItem, ConfigFile::GetString(L"HelpServerData"));
    }
    return false;
  }
  _newRating = r.newRating;
  _referenceScore = r.referenceScore;
  _reservedInt1 = r.reservedInt1;
  _reservedText1 = r.reservedText1;
  _reservedText2 = r.reservedText2;
  _reservedInt2 = r.reservedInt2;
  _topScoreName = r.topName;
  _topScoreLocation = r.topLocation;
  // A reply without today's score leaves the three fields as they were.
  if (r.hasToday) {
    _todaysTopScore = r.todaysTopScore;
    _todaysTopScoreName = r.todaysName;
    _todaysTopScoreLocation = r.todaysLocation;
  }
  if (_host) {
    // The item is shown only for a score strictly above the reference; an equal score hides it.
    if (_host->IsTournamentMessageOpen())
      _host->ShowTournamentMessageItem(kBeatReferenceItem, _referenceScore < _host->GetPlayerScore());
    // The new rating goes to the host but not into _player.rating, which keeps the old value that
    // the results dialog compares with.
    _host->UpdatePlayerRating(_newRating);
  }
  return true;
}

int JewelGameTournament::ParseOpponentData() {
  // An opponent game takes its opponent from the level and never looks at the reply text. The
  // opponent's recorded moves are not touched on this path.
  if (_host && _host->IsOpponentGame()) {
    _opponent.rating = _host->GetLevelOpponentRating();
    _opponent.name = _host->GetLevelOpponentText(L"name");
    _opponent.location = _host->GetLevelOpponentText(L"location");
    _aiOpponent = 1;
    return 0;
  }
  const int limit = _host ? _host->GetLocationLimit() : 14;
  const TournamentRequest::StartReply r = TournamentRequest::ReadStartReply(_replyText, limit);
  _opponent.flag = 0;
  _opponent.name = r.name;
  _opponent.location = r.location;
  _opponent.rating = r.rating;
  // RecordMove appends, so the earlier opponent's moves have to go first.
  _opponent.moves.clear();
  _aiOpponent = r.computer ? 1 : 0;
  for (const MoveInfo& m : r.moves) RecordMove(_opponent, m);
  // One to four parts are logged as too few; a reply with none is passed over silently.
  if (r.pdataParts > 0 && r.pdataParts < 5)
    LogPlain(L"Only %ls pdata tokens sent from servlet", std::to_wstring(r.pdataParts));
  if (r.leftoverParts > 0) LogPlain(L"%ls extra pdata tokens sent from servlet", std::to_wstring(r.leftoverParts));
  return _aiOpponent;
}

int JewelGameTournament::OpponentFinalScore() {
  JewelMover* opponent = _host ? _host->GetOpponent() : nullptr;
  return opponent ? opponent->GetScore() : _opponentScore;
}

float JewelGameTournament::ScoreResult() {
  const int player = _host ? _host->GetPlayerScore() : 0;
  const int opponent = OpponentFinalScore();
  // The three values are exact in a float, which is why callers can compare them with ==.
  return player > opponent ? 1.0f : player < opponent ? 0.0f : 0.5f;
}

// Every call adds a game, so it is reached through CountResultOnce. A win lengthens the streak, a
// loss or a tie sets it to 0. Experience is the sum of the three counts: 3 wins, 2 losses and 1
// tie become 7 after another win.
void JewelGameTournament::UpdateStatistics() {
  if (!_host) return;
  _result = ScoreResult();
  if (_result == 1.0f) {
    _host->WriteRecordCount(L"wins", ++_player.wins);
    ++_player.currentStreak;
  } else if (_result == 0.0f) {
    _host->WriteRecordCount(L"loses", ++_player.losses);
    _player.currentStreak = 0;
  } else {
    _host->WriteRecordCount(L"ties", ++_player.ties);
    _player.currentStreak = 0;
  }
  _host->WriteRecordCount(L"curstreak", _player.currentStreak);
  _player.experience = _player.wins + _player.losses + _player.ties;
  _host->StoreExperience(_player.experience);
  _host->StoreQuestCompleted(_host->GetRound(), _host->GetPlayerScore());
}

void JewelGameTournament::CountResultOnce() {
  if (_resultCounted) return;
  // Saved before UpdateStatistics raises the experience, since UpdateRating needs the number of
  // games before this one.
  _experienceBeforeCount = _player.experience;
  UpdateStatistics();
  _resultCounted = true;
}

int JewelGameTournament::UpdateRating() {
  // Without a host or an opponent the loaded rating is returned, and nothing is counted or stored.
  if (!_host || !_host->GetOpponent()) return _player.rating;
  const float result = ScoreResult();
  // The factor goes by the games before this one, counted or not.
  const int before = _resultCounted ? _experienceBeforeCount : _player.experience;
  const int games = before < 0 ? 0 : before;
  // The step shrinks from 40 with no games to 30 after ten, then drops to 15 from the eleventh on.
  // A player rated 1500 with 4 games moves by 36: to 1536 on a win, to 1464 on a loss, and a tie
  // leaves 1500. As _player.rating is not changed, a second call with the same scores gives the
  // same answer.
  const int k = games <= 10 ? 40 - games : 15;
  int rating = _player.rating;
  if (result == 1.0f) rating += k;
  if (result == 0.0f) rating -= k;
  // A done request whose reply was lost or short already counted the board.
  CountResultOnce();
  _newRating = rating;
  _host->UpdatePlayerRating(rating);
  return rating;
}
