// Requests the service cannot serve, each answered so that the game's
// request thread classifies it as its Parts say: the server's error keys
// for a form it refuses (unknown command, missing or garbled fields, a move
// record that fails its check) and an HTTP status for a request that is
// cut, garbled, too large, silent or sent where nothing is served.  After
// every one the service still answers a good request.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/PC1.h"
#include "match3/meta/TournamentRequest.h"
#include "service/Pc1Cipher.h"
#include "service/ServiceLimits.h"
#include "tests/service/ServiceFixture.h"

namespace {

using TR = TournamentRequest;

// Enciphers one value as the game does for its forms; a field written without it reaches the
// service as plain text.
std::wstring F(const std::wstring& v) { return TR::Field(v); }

// The baseline done request. Tests alter one thing in a copy of it, so that a refusal can be put
// down to that change.
TR::Done GoodDone() {
  TR::Done d;
  d.seed = 5;
  d.board = 1;
  d.storeData = 1;
  d.name = L"Ann";
  d.location = L"Oslo";
  d.rating = 1500;
  MoveInfo m;
  m.time = 100;
  m.points = 30;
  m.cells = {FrPoint(1, 1), FrPoint(2, 1), FrPoint(3, 1)};
  d.moves = {m};
  d.score = 30;
  d.opponentRating = 1500;
  d.result = 1.0f;
  d.experience = 1;
  return d;
}

// A done body with one field's enciphered value replaced.
std::wstring DoneWith(const std::wstring& field, const std::wstring& plain) {
  // DoneBody works out the mv from the unaltered values, so a field replaced afterwards no longer
  // agrees with it.
  std::wstring body = TR::DoneBody(GoodDone());
  // The ampersand and equals sign make the search match a whole field name, not the tail of a
  // longer one. The first field of a body has no ampersand before it and so cannot be replaced
  // this way.
  const std::wstring key = L"&" + field + L"=";
  const size_t at = body.find(key);
  if (at == std::wstring::npos) return body;
  // The search starts one past the field's own ampersand and finds the next field, or nothing when
  // this one is the last.
  const size_t end = body.find(L'&', at + 1);
  return body.substr(0, at + key.size()) + F(plain) + (end == std::wstring::npos ? L"" : body.substr(end));
}

class ServiceErrorTest : public servicetest::ServiceFixture {
 protected:
  void ExpectStillServing() {
    const Outcome o = Post(TR::StartBody(1, L"Zed", L"Here", 1500));
    EXPECT_EQ(o.code, KXTournamentSocket::kGood);
  }
};

TEST_F(ServiceErrorTest, AFormTheServiceRefusesGetsTheErrorKeyTheGameKnows) {
  // The text begins with an ampersand so that it can follow a command, and rating comes last. The
  // cases below depend on this order when they cut the text at a field or add a character to the
  // end.
  const std::wstring start = L"&game=" + F(L"kx3dlv7") + L"&seed=" + F(L"5") + L"&name=" + F(L"Ann") +
                             L"&location=" + F(L"Oslo") + L"&rating=" + F(L"1500");
  TR::Done badScore = GoodDone();
  const std::wstring tampered = DoneWith(L"score", L"31");  // the mv was made over 30
  TR::Done offBoard = GoodDone();
  offBoard.moves[0].cells.push_back(FrPoint(13, 0));  // the game's own mv, a cell off the board
  struct Case {
    const char* name;
    std::wstring body;
    const wchar_t* text;
  };
  // The command is judged first, so an unreadable one gives Bad command whatever follows it. Bad
  // move is left for a form whose fields all read well but disagree with the mv. The 9 added in
  // the garbled case lands behind the rating's last dot and leaves a number unclosed. The short
  // record promises three cells but gives only one and a half.
  const Case cases[] = {
      {"empty body", L"", L"Bad command"},
      {"no command", start.substr(1), L"Bad command"},
      {"unknown command", L"command=" + F(L"resign") + start, L"Bad command"},
      {"command not enciphered", L"command=start" + start, L"Bad command"},
      {"another game", L"command=" + F(L"start") + L"&game=" + F(L"kx2") + start.substr(start.find(L"&seed")),
       L"Bad parameters"},
      {"start without rating", L"command=" + F(L"start") + start.substr(0, start.find(L"&rating")),
       L"Bad parameters"},
      {"seed no number", L"command=" + F(L"start") + L"&game=" + F(L"kx3dlv7") + L"&seed=" + F(L"5x") +
                             start.substr(start.find(L"&name")),
       L"Bad parameters"},
      {"garbled cipher", L"command=" + F(L"start") + start + L"9", L"Bad parameters"},
      {"a field twice", L"command=" + F(L"start") + start + L"&seed=" + F(L"6"), L"Bad parameters"},
      {"score changed after the check", tampered, L"Bad move"},
      {"cell off the board", TR::DoneBody(offBoard), L"Bad parameters"},
      {"result not a result", DoneWith(L"result", L"0.7"), L"Bad parameters"},
      {"storedata not a flag", DoneWith(L"storedata", L"2"), L"Bad parameters"},
      {"record cut short", DoneWith(L"pdata", L"100,30,3,1,1,2"), L"Bad parameters"},
      {"more fields than any request", [&] {
         std::wstring body = L"command=" + F(L"start") + start;
         // The sixty extra fields have different names and properly enciphered values, so neither
         // a repeated name nor garbled text can be the reason for the refusal.
         for (int i = 0; i < 60; ++i) body += L"&x" + std::to_wstring(i) + L"=" + F(L"1");
         return body;
       }(),
       L"Bad parameters"},
      {"done without pdata", TR::DoneBody(GoodDone()).substr(0, TR::DoneBody(GoodDone()).find(L"&pdata")),
       L"Bad parameters"},
  };
  for (const Case& c : cases) {
    const Outcome o = Post(c.body);
    EXPECT_EQ(o.code, KXTournamentSocket::kUnexpectedData) << c.name;
    EXPECT_EQ(o.text, c.text) << c.name;
  }
  ExpectStillServing();
}

// The cipher key is the service's setting: a service keyed otherwise than
// the game reads none of its fields, one keyed as the game serves it.
TEST_F(ServiceErrorTest, TheFieldsCipherKeyIsTheServicesSetting) {
  const std::wstring start = L"command=" + F(L"start") + L"&game=" + F(L"kx3dlv7") + L"&seed=" + F(L"5") +
                             L"&name=" + F(L"Ann") + L"&location=" + F(L"Oslo") + L"&rating=" + F(L"1500");
  ASSERT_TRUE(service_->Store()->SetSetting("cipherkey", "Another.Key-0123"));
  // The restart follows the stored setting so that the service comes up with the new key. The
  // store is fetched through service_ again for the second change rather than kept across the
  // restart.
  RestartService();
  const Outcome other = Post(start);
  EXPECT_EQ(other.code, KXTournamentSocket::kUnexpectedData);
  // The command is the first field to be read, so a wrong key shows up as Bad command and not as
  // Bad parameters.
  EXPECT_EQ(other.text, L"Bad command");
  ASSERT_TRUE(service_->Store()->SetSetting("cipherkey", Pc1Cipher::kDefaultKey));
  RestartService();
  EXPECT_EQ(Post(start).code, 0) << "the game's own key is served";
}

TEST_F(ServiceErrorTest, ARequestThatCannotBeServedGetsTheStatusThatSaysWhy) {
  // The head is left open, without its blank line, so that each case can add its own headers and
  // end it.
  const std::string post = "POST /quickmatch/qms HTTP/1.1\r\nHost: 127.0.0.1\r\n";
  struct Case {
    const char* name;
    std::string bytes;
    bool closeWrite;
    const wchar_t* status;
  };
  // Where closeWrite is true the peer ends its sending side, which tells the service that no more
  // will come. That makes a cut request a 400; with the side left open the service would wait and
  // answer 408. The oversized lengths are sent with no body at all, so the 413 has to come from
  // the header alone.
  const Case cases[] = {
      {"no such address", "GET /nothing HTTP/1.1\r\n\r\n", false, L"404 Not Found"},
      {"tournament by GET", "GET /quickmatch/qms HTTP/1.1\r\n\r\n", false, L"405 Method Not Allowed"},
      {"web by POST", "POST /dgu HTTP/1.1\r\nContent-Length: 0\r\n\r\n", false, L"405 Method Not Allowed"},
      {"no length", post + "\r\ncommand=1.", true, L"411 Length Required"},
      {"huge length", post + "Content-Length: 99999999\r\n\r\n", false, L"413 Request Entity Too Large"},
      {"body over the limit", post + "Content-Length: " + std::to_string(ServiceLimits::kMaxBodyBytes + 1) +
                                  "\r\n\r\n",
       false, L"413 Request Entity Too Large"},
      {"headers without end", "GET /dgu HTTP/1.1\r\nX: " + std::string(ServiceLimits::kMaxHeaderBytes + 10, 'a'),
       false, L"413 Request Entity Too Large"},
      {"cut body", post + "Content-Length: 100\r\n\r\ncommand=12.", true, L"400 Bad Request"},
      {"cut head", "POST /quickmatch/qms HT", true, L"400 Bad Request"},
      {"garbled line", "HELLO\r\n\r\n", false, L"400 Bad Request"},
      {"two lengths", post + "Content-Length: 3\r\nContent-Length: 4\r\n\r\nabcd", false, L"400 Bad Request"},
      {"length not a number", post + "Content-Length: 1e3\r\n\r\n", false, L"400 Bad Request"},
      {"control bytes in the path", std::string("GET /d\x01gu HTTP/1.1\r\n\r\n"), false, L"400 Bad Request"},
      {"another method", "PUT /dgu HTTP/1.1\r\n\r\n", false, L"501 Not Implemented"},
      {"chunked body", post + "Transfer-Encoding: chunked\r\n\r\n0\r\n\r\n", false, L"501 Not Implemented"},
  };
  for (const Case& c : cases) {
    const std::string answer = Exchange(c.bytes, c.closeWrite);
    const KXTournamentSocket::Classified k = KXTournamentSocket::Classify(answer);
    EXPECT_EQ(k.code, KXTournamentSocket::kUnexpectedStatus) << c.name << ": " << answer;
    EXPECT_EQ(k.result, c.status) << c.name << ": " << answer;
  }
  ExpectStillServing();
}

TEST_F(ServiceErrorTest, ASilentOrTricklingPeerIsCutOffAtTheDeadline) {
  // The fixture's service is ended before another is started with a short deadline.
  service_.reset();
  StartService(300);
  const Uint32 begin = SDL_GetTicks();
  const std::string silent = Exchange("", false, 3000);
  const Uint32 took = SDL_GetTicks() - begin;
  EXPECT_EQ(KXTournamentSocket::Classify(silent).result, L"408 Request Timeout");
  // The bound lies below the 3000 given to Exchange, so a pass means that the service ended the
  // wait and not the test's own side.
  EXPECT_LT(took, 2000u);
  // Half a request, then nothing more: the same.
  const std::string half = Exchange("POST /quickmatch/qms HTTP/1.1\r\nContent-Length: 50\r\n\r\nab", false, 3000);
  EXPECT_EQ(KXTournamentSocket::Classify(half).result, L"408 Request Timeout");
  ExpectStillServing();
}

TEST_F(ServiceErrorTest, ConnectionsBeyondTheLimitAreToldTheServiceIsBusy) {
  service_.reset();
  StartService(1000);
  std::vector<int> held;
  // Each socket connects and stays silent, so it keeps its place until it is closed or its
  // deadline passes. The deadline given above must therefore outlast the delay before the extra
  // request.
  for (int i = 0; i < ServiceLimits::kMaxConnections; ++i) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(service_->Port()));
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    held.push_back(fd);
  }
  // A connect can succeed while the connection is still queued in the system, before the service
  // has accepted it. Without the pause the extra request might find a free place.
  SDL_Delay(200);  // the service takes them all in
  EXPECT_EQ(KXTournamentSocket::Classify(Exchange("GET /dgu?ver=1 HTTP/1.1\r\n\r\n")).result,
            L"503 Service Unavailable");
  for (int fd : held) ::close(fd);
  // Served again once the held connections have ended.
  int code = KXTournamentSocket::kNotFinished;
  // The service notices the closed sockets in its own time, so the request is repeated up to forty
  // times, 50 ms apart, until one is served.
  for (int i = 0; i < 40 && code != KXTournamentSocket::kGood; ++i) {
    SDL_Delay(50);
    code = Post(TR::StartBody(1, L"Zed", L"Here", 1500)).code;
  }
  EXPECT_EQ(code, KXTournamentSocket::kGood);
}

TEST_F(ServiceErrorTest, APeerThatLeavesWithoutAWordIsLetGo) {
  // A peer that closes without sending a byte gets no answer at all, unlike a cut head, which gets
  // a 400.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Exchange("", true), "");
  ExpectStillServing();
}

TEST_F(ServiceErrorTest, TheWholeLimitOfTheGamesRequestIsServed) {
  // The longest record the game keeps, a little below its request limit.
  TR::Done d = GoodDone();
  d.moves.clear();
  // The score stays at 30 although the moves' points add up to ten times kMaxMoves; the good
  // answer expected below shows that the service does not hold the two against each other.
  for (int i = 0; i < TR::kMaxMoves; ++i) {
    MoveInfo m;
    m.time = i;
    m.points = 10;
    m.cells = {FrPoint(1, 1), FrPoint(2, 1), FrPoint(3, 1)};
    d.moves.push_back(m);
  }
  const std::wstring body = TR::DoneBody(d);
  // Enciphering turns each byte into a decimal number and a dot, up to five characters, which is
  // how the record grows so long. The two bounds make sure that the body is really large and yet
  // within the service's limit, so that a refusal for size would be an error.
  ASSERT_GT(body.size(), 100000u);
  ASSERT_LT(body.size(), ServiceLimits::kMaxBodyBytes);
  const Outcome o = Post(body);
  EXPECT_EQ(o.code, KXTournamentSocket::kGood);
}

}  // namespace
