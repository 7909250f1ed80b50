// The tournament game's exchange against the tests' server on 127.0.0.1,
// through the request list the script keeps: opponents read from the
// start reply, done replies with the server checking the record's mv,
// failures that lead to the error message and a retry, and a game that
// goes while its request still runs.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "framework/core/ConfigFile.h"
#include "framework/core/PC1.h"
#include "match3/flow/JewelStates.h"
#include "match3/meta/JewelGameTournament.h"
#include "match3/meta/TournamentRequestList.h"
#include "tests/match3/flow/JewelScriptTournamentSupport.h"
#include "tests/support/ConfigFolder.h"
#include "tests/support/ScriptedServer.h"

namespace {

using Server = testsupport::ScriptedServer;
using Step = testsupport::ScriptedServer::Step;

// A whole good answer with `line` as its first body line: the blank line ends the headers, and the
// last CRLF ends the line that the socket hands on as its text.
std::string Ok(const std::string& line) { return "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\n" + line + "\r\n"; }
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// The game reports to `host` and its requests live in `requests`, so both are declared before
// `game` and outlive it.
class TournamentServerExchangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_Init(SDL_INIT_TIMER);
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    kxtest::EnterConfigFolder("tournamentrequest", name, saved_);
    std::FILE* f = std::fopen("cfg/strings.cfg", "wb");
    std::fputs(
        "[text]\nErrorNoConnectSocket=No connection\nErrorNoReceive=Nothing received\nErrorNoData=No data\n"
        "ErrorBadMove=Bad move\nHelpNoConnection=Check the connection\nHelpServerData=Odd data\n"
        "HelpConnectErrorDialog=Try again later.\nSmallDataError=Too little data:\n",
        f);
    std::fclose(f);
    ConfigFile::LoadGlobals();
    host.requests = &requests;
    game = std::make_unique<JewelGameTournament>(nullptr, nullptr, nullptr, nullptr, FrPoint(0, 0));
    game->SetTournamentHost(&host);
  }
  void TearDown() override {
    // The game goes first, while the global texts are still loaded; the old working folder comes
    // back last.
    game.reset();
    ConfigFile::DeleteGlobalConfigs();
    std::filesystem::current_path(saved_);
  }
  void Serve(int port, int replyMs = 2000) {
    KXTournamentSocket::Settings s;
    s.host = "127.0.0.1";
    s.port = port;
    s.connectTimeoutMs = 1000;
    s.replyTimeoutMs = replyMs;
    requests.SetServer(s);
  }
  // Frames until the request's outcome moved the game on (at most `ms`);
  // the state it asked for, or -1.
  int Frames(int ms = 5000) {
    // An outcome shows as a new entry in host.states, so entries left from earlier calls don't end
    // the wait and a test need not clear them first.
    const size_t before = host.states.size();
    const Uint32 end = SDL_GetTicks() + static_cast<Uint32>(ms);
    while (host.states.size() == before && SDL_GetTicks() < end) {
      requests.Poll();
      ++frames;
      SDL_Delay(1);
    }
    return host.states.size() == before ? -1 : host.states.back().first;
  }
  // The start exchange: request, thread, outcome, reply read.
  int Start() {
    game->SendStartRequest();
    // Sends what SendStartRequest prepared. A later SendRequest alone sends it again, which the
    // retry and the replacement tests rely on.
    game->SendRequest();
    const int state = Frames();
    // Only a good reply is read; after a failure the text is left in the game for the test to
    // check.
    if (state == JewelState::kTournamentReply) game->OnReplyReceived();
    return state;
  }
  MoveInfo Move(int time, int points, std::vector<FrPoint> cells) {
    MoveInfo m;
    m.time = time;
    m.points = points;
    m.cells = std::move(cells);
    return m;
  }

  std::filesystem::path saved_;
  tournamenttest::Host host;
  TournamentRequestList requests;
  std::unique_ptr<JewelGameTournament> game;
  int frames = 0;
};

TEST_F(TournamentServerExchangeTest, StartRepliesGiveTheOpponent) {
  // Eighteen numbers in two moves. A move of n cells takes 5 + 2n numbers: 7 for the first with
  // its one cell, 11 for the second with three.
  const std::wstring record = L"100,30,1,1,1,0,0,900,60,3,2,2,2,3,2,4,1,0";
  const struct {
    const char* what;
    std::string line;
    // True when the fourth token is 1 or missing, and also when the record holds no whole move:
    // "100,30,1,1" has only 4 of the 7 numbers a one-cell move needs.
    bool computer;
    size_t moves;
    const wchar_t* name;
    // A missing rating reads as 1500, letters read as 0, and a number beyond int stops at the
    // largest int, 2147483647.
    int rating;
  } cases[] = {
      {"moves enciphered", "Bea|Leeds|1610|0|" + Narrow(PC1::Encrypt(record)), false, 2, L"Bea", 1610},
      {"moves plain", "Bea|Leeds|1610|0|" + Narrow(record), false, 2, L"Bea", 1610},
      {"the computer", "Bot|Net|1500|1", true, 0, L"Bot", 1500},
      {"a short reply", "Bea", true, 0, L"Bea", 1500},
      {"a body cut in a token", "Bea|Leeds|1610|0|100,30,1,1", true, 0, L"Bea", 1610},
      {"letters for numbers", "Bea|Leeds|abc|zz|x", true, 0, L"Bea", 0},
      {"beyond int", "Bea|Leeds|99999999999|0|1,2,-99999999999,0,0", true, 0, L"Bea", 2147483647},
      {"no bar at all", "nothing here", true, 0, L"nothing here", 1500},
  };
  // One game reads all the replies in turn, so each must replace the opponent before it: the two
  // moves of the second case have to be gone in the third.
  for (const auto& c : cases) {
    Server server({Step{Ok(c.line)}});
    ASSERT_TRUE(server.ok());
    Serve(server.port());
    ASSERT_EQ(Start(), JewelState::kTournamentReply) << c.what;
    EXPECT_EQ(host.states.back(), std::make_pair(JewelState::kBoardImage, 500)) << c.what;
    EXPECT_EQ(game->IsComputerOpponent(), c.computer) << c.what;
    EXPECT_EQ(game->GetOpponentMoves().size(), c.moves) << c.what;
    EXPECT_EQ(game->GetOpponentRecord().name, c.name) << c.what;
    EXPECT_EQ(game->GetOpponentRecord().rating, c.rating) << c.what;
    ASSERT_EQ(server.forms().size(), 1u);
    EXPECT_EQ(server.forms()[0].Get(L"command"), L"start") << c.what;
    EXPECT_EQ(server.forms()[0].Get(L"name"), L"Ann") << c.what;
    EXPECT_EQ(requests.Count(), 0u) << c.what;  // reaped once its outcome went
  }
}

TEST_F(TournamentServerExchangeTest, DoneRepliesAreCheckedByTheServerAndRead) {
  const struct {
    const char* what;
    std::string line;
    bool goesOn;
    // The ninth token is today's top score, 12000 here, which the shorter replies don't carry.
    bool today;
  } cases[] = {
      {"8 tokens", "1530|8000|1|a|b|2|Top|Town", true, false},
      {"11 tokens", "1530|8000|1|a|b|2|Top|Town|12000|Day|City", true, true},
      {"7 tokens", "1530|8000|1|a|b|2|Top", false, false},
  };
  for (const auto& c : cases) {
    Server server({Step{Ok(c.line)}});
    ASSERT_TRUE(server.ok());
    Serve(server.port());
    // A new game for each case, so the 12000 read from the 11 tokens can't still be there in the
    // 7-token case.
    game = std::make_unique<JewelGameTournament>(nullptr, nullptr, nullptr, nullptr, FrPoint(0, 0));
    game->SetTournamentHost(&host);
    game->LoadPlayerRecord();
    // Forty moves of one cell at 7 numbers each, so the pdata checked below holds 280. Columns
    // stay below 13 and rows below 11: move 39 gets the cell (0, 6).
    for (int i = 0; i < 40; ++i) game->RecordMove(game->GetPlayerRecord(), Move(i * 900, 30 + i, {{i % 13, i % 11}}));
    host.score = 5000;
    host.states.clear();
    game->SendDoneRequest();
    game->SendRequest();
    ASSERT_EQ(Frames(), JewelState::kTournamentReply) << c.what;
    // Cleared so that an empty list afterwards proves OnReplyReceived asked for no state.
    host.states.clear();
    game->OnReplyReceived();
    EXPECT_EQ(server.rejected(), 0) << c.what;
    const testsupport::TournamentForm form = server.forms().at(0);
    EXPECT_EQ(form.Get(L"command"), L"done");
    EXPECT_EQ(form.Get(L"score"), L"5000");
    EXPECT_EQ(TournamentRequest::PdataIntegers(form.Get(L"pdata")).size(), 40u * 7u);
    if (c.goesOn) {
      EXPECT_EQ(host.states.back().first, JewelState::kAwardTrophies) << c.what;
      EXPECT_EQ(game->GetNewRating(), 1530);
      EXPECT_EQ(host.updatedRating, 1530);
    } else {
      EXPECT_TRUE(host.states.empty()) << c.what;  // held in 189
      EXPECT_EQ(host.messages.back(), L"dialogconnecterror/137");
      // The two numbers are the tokens received and the tokens needed.
      EXPECT_EQ(host.texts[531], L"Too little data: 7 / 8");
    }
    EXPECT_EQ(game->GetTodaysTopScore() == 12000, c.today) << c.what;
  }
}

TEST_F(TournamentServerExchangeTest, TheServerRefusesARecordWhoseIntegrityFails) {
  Server server({Step{Ok("1530|8000|1|a|b|2|Top|Town")}});
  ASSERT_TRUE(server.ok());
  KXTournamentSocket::Settings s;
  s.host = "127.0.0.1";
  s.port = server.port();
  TournamentRequest::Done d;
  d.seed = 5;
  d.score = 100;
  std::wstring body = TournamentRequest::DoneBody(d);
  // The score raised on the way.
  const size_t at = body.find(L"&score=");
  // Replaces the value only: the search for the next & starts one past `at`, or it would find the
  // one that opens "&score=". The rest of the body was made for a score of 100 and no longer fits
  // 99999.
  body = body.substr(0, at) + L"&score=" + TournamentRequest::Field(99999) +
         body.substr(body.find(L'&', at + 1));
  KXTournamentSocket socket(nullptr, nullptr, body, s);
  int code = -1;
  std::wstring text, help;
  const Uint32 end = SDL_GetTicks() + 5000;
  while (!socket.TakeOutcome(code, text, help) && SDL_GetTicks() < end) SDL_Delay(1);
  // The scripted reply is a good one, so this code and text can only come from the server's
  // refusal.
  EXPECT_EQ(code, KXTournamentSocket::kUnexpectedData);
  EXPECT_EQ(text, L"Bad move");
  EXPECT_EQ(server.rejected(), 1);
}

TEST_F(TournamentServerExchangeTest, FailuresShowTheErrorMessageAndASilentServerIsRetried) {
  int closedPort = 0;
  {
    // The server is opened just to learn a port and is gone at the end of the block, so nobody
    // listens there and the connection is refused.
    Server gone({});
    closedPort = gone.port();
  }
  Serve(closedPort);
  EXPECT_EQ(Start(), JewelState::kTournamentConnectError);
  game->ShowConnectErrorDialog();
  EXPECT_EQ(host.texts[531], L"No connection");
  EXPECT_EQ(host.texts[532], L"Check the connection Try again later.");

  {
    Server closing({Step{""}});
    Serve(closing.port());
    EXPECT_EQ(Start(), JewelState::kTournamentConnectError);
    EXPECT_EQ(game->GetReplyText(), L"No data");
  }

  // Silent first, then a good answer: frames go on while it waits, and
  // the retry goes through the connecting message at once.
  Server server({Step{"", 0, 0, true}, Step{Ok("Bea|Leeds|1610|1")}});
  Serve(server.port(), 60);
  // The earlier Start calls counted frames too.
  frames = 0;
  EXPECT_EQ(Start(), JewelState::kTournamentConnectError);
  // Poll must not block: at about a millisecond per frame the 60 ms wait leaves room for dozens of
  // frames, where a blocking call would allow one or two.
  EXPECT_GT(frames, 5);
  EXPECT_EQ(game->GetReplyText(), L"Nothing received");
  game->ShowConnectDialog();
  EXPECT_EQ(host.states.back().first, JewelState::kTournamentSend);
  game->SendRequest();
  ASSERT_EQ(Frames(), JewelState::kTournamentReply);
  game->OnReplyReceived();
  EXPECT_EQ(game->GetOpponentRecord().name, L"Bea");
  EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(TournamentServerExchangeTest, SlowAndHugeAnswersEndInACodeOrTheComputer) {
  {
    // One byte every 50 ms against a limit of 150 ms: bytes that arrive don't extend the deadline,
    // so only about three get through before it ends.
    Server slow({Step{Ok("Bea|Leeds|1610|1"), 0, 50}});
    Serve(slow.port(), 150);
    EXPECT_EQ(Start(), JewelState::kTournamentConnectError);
    EXPECT_EQ(game->GetReplyText(), L"Nothing received");
  }
  for (size_t size : {size_t{25120}, size_t{1} << 20}) {
    // A record far past the answer's buffer: it is cut, and what is left
    // reads as far as it is sound.
    std::string line = "Bea|Leeds|1610|0|";
    while (line.size() < size) line += "100,30,1,1,1,0,0,";
    Server big({Step{Ok(line)}});
    Serve(big.port());
    EXPECT_EQ(Start(), JewelState::kTournamentReply) << size;
    EXPECT_LE(game->GetOpponentMoves().size(), static_cast<size_t>(TournamentRequest::kMaxMoves)) << size;
    EXPECT_LT(game->GetReplyText().size(), KXTournamentSocket::kReplyLimit) << size;
  }
  {
    // A good status alone is no reply: without the blank line that ends the headers there is no
    // body to read.
    Server statusOnly({Step{"HTTP/1.1 200 OK"}});
    Serve(statusOnly.port());
    EXPECT_EQ(Start(), JewelState::kTournamentConnectError);
  }
  {
    // The length 27 is given because the literal would otherwise end at its zero byte. The reply
    // is read as "Bea|Le", two tokens, so the location is "Le" and the missing fourth token gives
    // the computer.
    Server nul({Step{Ok(std::string("Bea|Le\0eds|1610|0|1,2,0,0,0", 27))}});
    Serve(nul.port());
    EXPECT_EQ(Start(), JewelState::kTournamentReply);
    EXPECT_EQ(game->GetOpponentRecord().location, L"Le");
    EXPECT_TRUE(game->IsComputerOpponent());
  }
}

TEST_F(TournamentServerExchangeTest, AReplyAfterTheGameWentIsDroppedAndTheRequestReaped) {
  Server server({Step{Ok("Bea|Leeds|1610|1"), 80}});
  Serve(server.port());
  game->SendStartRequest();
  game->SendRequest();
  ASSERT_NE(game->GetRequest(), nullptr);
  host.states.clear();
  game.reset();  // the board goes while the request waits
  // The list keeps the request, so it lives on without the game until Poll finds it finished and
  // removes it.
  EXPECT_EQ(requests.Count(), 1u);
  const Uint32 end = SDL_GetTicks() + 5000;
  while (requests.Count() > 0 && SDL_GetTicks() < end) {
    requests.Poll();
    SDL_Delay(1);
  }
  EXPECT_EQ(requests.Count(), 0u);
  EXPECT_TRUE(host.states.empty());  // nobody heard of it
}

TEST_F(TournamentServerExchangeTest, ANewRequestLeavesTheRunningOneToEndOnItsOwn) {
  // The first answer comes late, to nobody; the second is the game's.
  Server server({Step{Ok("Old|Reply|1|1"), 150}, Step{Ok("Bea|Leeds|1610|1")}});
  Serve(server.port());
  game->SendStartRequest();
  game->SendRequest();
  // The first request must have taken the late step before the second is sent; otherwise the two
  // could get each other's answers.
  ASSERT_TRUE(server.WaitForRequests(1));
  KXTournamentSocket* first = game->GetRequest();
  const Uint32 before = SDL_GetTicks();
  game->SendRequest();  // detached, not joined
  // Well under the 150 ms the first answer takes, so a SendRequest that waited for the first
  // thread would fail here.
  EXPECT_LT(SDL_GetTicks() - before, 100u);
  EXPECT_NE(game->GetRequest(), first);
  EXPECT_EQ(first->GetOwner(), nullptr);
  ASSERT_EQ(Frames(), JewelState::kTournamentReply);
  EXPECT_EQ(game->GetReplyText(), L"Bea|Leeds|1610|1");
}

}  // namespace
