// JewelGameTournament: the board view of a tournament game and of an
// opponent game.  All board behaviour is JewelGame's; it adds the two
// sides' records (TournamentPlayerRecord, with each side's moves), the
// opponent's score, the server's reply values and, through
// JewelOpponentSource, the opponent that the opponents replay or stand for.
//
// In the tournament it also carries the exchange with the server: the
// start request (the opponent) before the board and the done request (the
// result, the move record) after it, each posted by a KXTournamentSocket
// that the host keeps; the host hands the thread's outcome to
// OnRequestFinished on the main thread.  A game that goes while its
// request runs detaches it, so a late outcome reaches nobody.
//
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "match3/board/JewelGame.h"
#include "match3/opponents/JewelOpponentSource.h"
#include "match3/opponents/MoveInfo.h"
#include "match3/meta/TournamentRequest.h"

class KXTournamentSocket;
class TournamentHost;

// One side of a tournament game: who plays and the moves they made.
struct TournamentPlayerRecord {
  // Empties both texts, sets every number to 0 and empties the moves.
  void Reset() { *this = TournamentPlayerRecord(); }

  int flag = 0;  // always 0
  std::wstring name;
  std::wstring location;
  int rating = 0;
  int experience = 0;
  int wins = 0;
  int losses = 0;
  int ties = 0;
  int currentStreak = 0;
  int spare = 0;  // always 0
  std::vector<MoveInfo> moves;
};

class JewelGameTournament : public JewelGame, public JewelOpponentSource {
 public:
  static constexpr int kStartRating = 1500;

  JewelGameTournament(JewelBoardHost* script, JewelGameLogic* logic, JewelConfigFile* config, JewelMarker* marker,
                      FrPoint origin);
  ~JewelGameTournament() override;

  // Dialog kinds and items of the tournament messages.
  static constexpr int kConnectKind = 150;
  static constexpr int kConnectErrorKind = 137;
  static constexpr int kErrorTextItem = 531;
  static constexpr int kErrorHelpItem = 532;
  static constexpr int kBeatReferenceItem = 12;
  static constexpr int kStartRequestDelayMs = 550;
  static constexpr int kRequestDelayMs = 600;
  static constexpr int kOpponentReadyDelayMs = 500;
  static constexpr int kResultsDelayMs = 1;  // the next tick: a change with no delay is never due
  static constexpr int kBlacklistScore = 16999;  // a score above it is blacklisted

  // Appends a copy of the move to the record's moves; always 1.
  int RecordMove(TournamentPlayerRecord& record, const MoveInfo& move);

  // ---- the exchange with the tournament server ----------------------------------
  // The script that the exchange reads and drives (held, not owned).
  void SetTournamentHost(TournamentHost* host) { _host = host; }
  TournamentHost* GetTournamentHost() const { return _host; }
  // The player record from the player file.
  void LoadPlayerRecord();
  void SendStartRequest();        // the start request's body; 188 after 550 ms
  void SendDoneRequest();         // the done request's body; 188 after 600 ms
  void ShowConnectDialog();       // the connecting message; 186 after 600 ms
  void SendRequest();             // posts the request text on a thread of its own
  void ShowConnectErrorDialog();  // the connection error with its help text
  // The request thread's outcome, on the main thread: 187 on a failure,
  // 189 with the reply text on a good answer.
  void OnRequestFinished(int code, const std::wstring& text, const std::wstring& help = std::wstring());
  void OnReplyReceived();  // the opponent (127 after 500 ms) or the result (161)
  // The done reply; false (and the error message) with fewer than 8 tokens.
  bool ParseServerReply();
  // The opponent, from the start reply (or the level file in an opponent
  // game); the AI opponent flag.
  int ParseOpponentData();
  void UpdateStatistics();
  // The rating after a game the server never heard of; the new rating.  A
  // board whose done request already counted its result is not counted
  // again.
  int UpdateRating();
  // The board's result has gone into the statistics (the done request or a
  // local rating update); a new player record starts uncounted.
  bool IsResultCounted() const { return _resultCounted; }
  // The host forgets a request it deleted.
  void ForgetRequest(KXTournamentSocket* request);
  // A request still running is left to end on its own and its outcome
  // reaches nobody: the board is going, or the player left it while the
  // server had not answered yet.
  void AbandonRequest();
  KXTournamentSocket* GetRequest() const { return _request; }
  const std::wstring& GetRequestText() const { return _requestText; }
  const std::wstring& GetReplyText() const { return _replyText; }
  void SetReplyText(const std::wstring& text) { _replyText = text; }
  int GetRequestKind() const { return _requestKind; }
  int GetReferenceScore() const { return _referenceScore; }
  const std::wstring& GetTopScoreName() const { return _topScoreName; }
  const std::wstring& GetTopScoreLocation() const { return _topScoreLocation; }
  int GetTodaysTopScore() const { return _todaysTopScore; }
  const std::wstring& GetTodaysTopScoreName() const { return _todaysTopScoreName; }
  const std::wstring& GetTodaysTopScoreLocation() const { return _todaysTopScoreLocation; }
  void SetResult(float result) { _result = result; }
  void SetNewRating(int rating) { _newRating = rating; }
  void SetReferenceScore(int score) { _referenceScore = score; }
  void SetTopScore(const std::wstring& name, const std::wstring& location) {
    _topScoreName = name;
    _topScoreLocation = location;
  }
  void SetTodaysTopScore(int score, const std::wstring& name, const std::wstring& location) {
    _todaysTopScore = score;
    _todaysTopScoreName = name;
    _todaysTopScoreLocation = location;
  }

  TournamentPlayerRecord& GetPlayerRecord() { return _player; }
  TournamentPlayerRecord& GetOpponentRecord() { return _opponent; }
  int GetOpponentScore() const { return _opponentScore; }
  void AddOpponentScore(int points) { _opponentScore += points; }
  int GetNewRating() const { return _newRating; }
  float GetResult() const { return _result; }
  void SetComputerOpponent(bool on) { _aiOpponent = on ? 1 : 0; }

  // ---- JewelOpponentSource -------------------------------------------------------
  JewelOpponentSource* GetOpponentSource() override { return this; }
  const std::vector<MoveInfo>& GetOpponentMoves() const override { return _opponent.moves; }
  int GetReplayPosition() const override { return _replayPosition; }
  void SetReplayPosition(int position) override { _replayPosition = position < 0 ? 0 : position; }
  int GetOpponentRating() const override { return _opponent.rating; }
  bool IsComputerOpponent() const override { return _aiOpponent != 0; }

 private:
  // UpdateStatistics once for the loaded record.
  void CountResultOnce();

  bool _resultCounted = false;
  int _experienceBeforeCount = 0;  // the record's experience before its board was counted
  float _result = 0.0f;
  int _newRating = kStartRating;
  int _referenceScore = 0;
  int _reservedInt1 = 0;
  std::wstring _reservedText1;
  std::wstring _reservedText2;
  int _reservedInt2 = 0;
  std::wstring _topScoreName;
  std::wstring _topScoreLocation;
  int _todaysTopScore = 0;
  std::wstring _todaysTopScoreName;
  std::wstring _todaysTopScoreLocation;
  int _aiOpponent = 1;
  TournamentPlayerRecord _player;
  TournamentPlayerRecord _opponent;
  int _opponentScore = 0;
  std::wstring _replyText;
  int _requestKind = 0;
  std::wstring _requestText;
  int _replayPosition = 0;
  TournamentHost* _host = nullptr;
  KXTournamentSocket* _request = nullptr;  // kept by the host
  std::wstring _requestHelp;

  // The opponent's final score: its mover's, else what was replayed.
  int OpponentFinalScore();
  // 1.0 win, 0.5 tie, 0.0 loss by the scores.
  float ScoreResult();
  void LogPlain(const wchar_t* format, const std::wstring& value);
};
