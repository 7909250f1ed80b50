// The tournament's request thread against a scripted server on 127.0.0.1:
// the request's bytes, good and failed answers, refused and silent servers,
// answers that trickle past the deadline or run past the buffer, hosts that
// may not enter the request, and an owner detached while the thread runs.
#include <netdb.h>

#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "framework/core/ConfigFile.h"
#include "framework/core/HostLookup.h"
#include "match3/meta/KXTournamentSocket.h"
#include "tests/support/ConfigFolder.h"
#include "tests/support/ScriptedServer.h"

namespace {

using Server = testsupport::ScriptedServer;
using Step = testsupport::ScriptedServer::Step;

// There is no game and no request list here: each test makes its socket directly, which starts the
// request, and collects the result through Await.
class KXTournamentSocketTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_Init(SDL_INIT_TIMER);
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    kxtest::EnterConfigFolder("tournamentsocket", name, saved_);
    // The path is relative, so the folder must have been entered already, and the file must be
    // complete before LoadGlobals reads the texts the tests compare.
    std::FILE* f = std::fopen("cfg/strings.cfg", "wb");
    std::fputs(
        "[text]\nErrorNoSocket=No socket\nErrorNoDNS=No server name\nErrorNoDomain=No domain\n"
        "ErrorNoConnectSocket=No connection\nErrorNoReceive=Nothing received\nErrorNoData=No data\n"
        "ErrorBadMove=Bad move\nErrorBadParam=Bad parameters\nErrorBadCommand=Bad command\n"
        "HelpNoConnection=Check the connection\nHelpServerData=The server sent something odd\n",
        f);
    std::fclose(f);
    ConfigFile::LoadGlobals();
  }
  void TearDown() override {
    ConfigFile::DeleteGlobalConfigs();
    std::filesystem::current_path(saved_);
  }

  static KXTournamentSocket::Settings At(int port, int replyMs = 2000) {
    KXTournamentSocket::Settings s;
    s.host = "127.0.0.1";
    s.port = port;
    s.connectTimeoutMs = 2000;
    s.replyTimeoutMs = replyMs;
    return s;
  }

  struct Outcome {
    // Stays as it is when Await gives up, so a request that isn't done in time shows as a wrong
    // code.
    int code = KXTournamentSocket::kNotFinished;
    std::wstring text, help;
  };
  // Polls as the game's frames do, at most `ms`.
  static Outcome Await(KXTournamentSocket& socket, int ms = 8000) {
    Outcome o;
    // The default of 8 seconds is longer than the connect limit and the longest reply limit used
    // here together, 2000 + 4000 ms.
    const Uint32 end = SDL_GetTicks() + static_cast<Uint32>(ms);
    while (!socket.TakeOutcome(o.code, o.text, o.help) && SDL_GetTicks() < end) SDL_Delay(1);
    return o;
  }

  std::filesystem::path saved_;
};

TEST_F(KXTournamentSocketTest, PostsTheFormBodyAndReadsTheFirstBodyLine) {
  // The second line is there to show that only the first body line becomes the text.
  Server server({Step{"HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\nstart 1 2 3 4\r\nsecond line\r\n"}});
  ASSERT_TRUE(server.ok());
  KXTournamentSocket socket(nullptr, nullptr, L"command=start&name=Zed", At(server.port()));
  const Outcome o = Await(socket);
  EXPECT_EQ(o.code, KXTournamentSocket::kGood);
  EXPECT_EQ(o.text, L"start 1 2 3 4");
  EXPECT_EQ(o.help, L"");
  ASSERT_EQ(server.requests().size(), 1u);
  // Content-length counts the body alone: "command=start" is 13 characters, the & one and
  // "name=Zed" 8, which makes 22. The CRLF sent after the body is not counted.
  EXPECT_EQ(server.requests()[0],
            "POST /quickmatch/qms HTTP/1.1\r\nContent-length: 22\r\n"
            "Content-Type: application/x-www-form-urlencoded\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n"
            "command=start&name=Zed\r\n");
}

TEST_F(KXTournamentSocketTest, EachAnswerEndsInItsCodeAndTexts) {
  struct Case {
    const char* what;
    Step step;
    int replyMs;
    // 0 when a line came through, 5 when nothing was received before the close or the deadline, 10
    // when data came but was no usable answer.
    int code;
    const wchar_t* text;
    const wchar_t* help;
  };
  const std::string big = "HTTP/1.1 200 OK\r\n\r\nfirst\r\n" + std::string(1 << 20, 'x');
  // "err-params" stands first in its answer, yet "Bad move" is reported: the order in which the
  // keys are looked for decides, not their order in the text. In the last case the length 26 takes
  // in the zero byte, and "cd" behind it is dropped.
  const Case cases[] = {
      {"an error key in a good answer", Step{"HTTP/1.1 200 OK\r\n\r\nerr-nocmd\r\n"}, 2000, 10, L"Bad command",
       L"The server sent something odd"},
      {"the first error key counts", Step{"HTTP/1.1 200 OK\r\n\r\nerr-params err-badmove\r\n"}, 2000, 10,
       L"Bad move", L"The server sent something odd"},
      {"another status", Step{"HTTP/1.1 404 Not Found\r\n\r\n<html>gone</html>"}, 2000, 10, L"404 Not Found", L""},
      {"no known status", Step{"garbage"}, 2000, 10, L"", L""},
      {"a good status with no end of headers", Step{"HTTP/1.1 200 OK\r\nServer: x"}, 2000, 10, L"No data",
       L"The server sent something odd"},
      {"closed without data", Step{""}, 2000, 5, L"No data", L"The server sent something odd"},
      {"silent", Step{"", 0, 0, true}, 150, 5, L"Nothing received", L"The server sent something odd"},
      {"a byte at a time past the deadline", Step{"HTTP/1.1 200 OK\r\n\r\nlate\r\n", 0, 50}, 150, 5,
       L"Nothing received", L"The server sent something odd"},
      {"an answer of a megabyte is cut, its first line kept", Step{big}, 4000, 0, L"first", L""},
      {"a zero byte ends the answer", Step{std::string("HTTP/1.1 200 OK\r\n\r\nab\0cd\r\n", 26)}, 2000, 0, L"ab",
       L""},
  };
  for (const Case& c : cases) {
    Server server({c.step});
    ASSERT_TRUE(server.ok());
    KXTournamentSocket socket(nullptr, nullptr, L"command=x", At(server.port(), c.replyMs));
    const Outcome o = Await(socket);
    EXPECT_EQ(o.code, c.code) << c.what;
    EXPECT_EQ(o.text, c.text) << c.what;
    EXPECT_EQ(o.help, c.help) << c.what;
  }
}

TEST_F(KXTournamentSocketTest, ConnectionFailuresReportTheirCodes) {
  int closedPort = 0;
  {
    // Gone at the end of the block, which leaves a port number that nobody listens on.
    Server gone({});
    closedPort = gone.port();
  }
  struct Case {
    std::string host;
    int port;
    int code;
    const wchar_t* text;
  };
  const Case cases[] = {
      {"127.0.0.1", closedPort, 4, L"No connection"},
      {"", 80, 2, L"No server name"},
  };
  for (const Case& c : cases) {
    KXTournamentSocket::Settings s = At(c.port);
    s.host = c.host;
    KXTournamentSocket socket(nullptr, nullptr, L"command=x", s);
    const Outcome o = Await(socket);
    EXPECT_EQ(o.code, c.code) << c.host;
    EXPECT_EQ(o.text, c.text) << c.host;
    EXPECT_EQ(o.help, L"Check the connection") << c.host;
  }
}

// Any name resolves to this machine: only the host check keeps a name that
// would add header lines out of the request.
int ResolveToLoopback(const char*, const char*, const addrinfo* hints, addrinfo** found) {
  // Ignores the name and the service it is given. With a null service the lookup supplies no port,
  // so the socket has to use the one from its settings. The result comes from the real getaddrinfo
  // and can be freed as usual.
  return ::getaddrinfo("127.0.0.1", nullptr, hints, found);
}

TEST_F(KXTournamentSocketTest, AHostThatIsNoPlainNameNeverEntersTheRequest) {
  // The resolver is shared by the whole process, so it is put back at the end. The checks in
  // between are EXPECTs, which don't leave the test early and skip that.
  HostLookup::SetResolver(&ResolveToLoopback);
  for (const char* host : {"evil.example\r\nX-Injected: 1", "name with space", "a/b", "host:81"}) {
    Server server({Step{"HTTP/1.1 200 OK\r\n\r\nok\r\n"}});
    KXTournamentSocket::Settings s = At(server.port());
    s.host = host;
    KXTournamentSocket socket(nullptr, nullptr, L"command=x", s);
    const Outcome o = Await(socket);
    EXPECT_EQ(o.code, KXTournamentSocket::kNoDns) << host;
    // The resolver would have led any of these names to this server, so its silence shows that the
    // name was refused before connecting.
    EXPECT_FALSE(server.WaitForRequests(1, 50)) << host;
  }
  {
    Server server({Step{"HTTP/1.1 200 OK\r\n\r\nok\r\n"}});
    KXTournamentSocket::Settings s = At(server.port());
    // Letters, digits, a hyphen and a dot are all accepted in a name.
    s.host = "tournament-1.example";
    KXTournamentSocket socket(nullptr, nullptr, L"command=x", s);
    EXPECT_EQ(Await(socket).code, KXTournamentSocket::kGood) << "a plain name is used";
  }
  HostLookup::SetResolver(nullptr);
}

TEST_F(KXTournamentSocketTest, ARequestPastTheLimitIsNotSent) {
  Server server({Step{"HTTP/1.1 200 OK\r\n\r\nok\r\n"}});
  // The body alone is as long as the limit, so the headers take the request past it.
  KXTournamentSocket socket(nullptr, nullptr, std::wstring(KXTournamentSocket::kRequestLimit, L'a'),
                            At(server.port()));
  const Outcome o = Await(socket);
  EXPECT_EQ(o.code, KXTournamentSocket::kUnexpectedData);
  EXPECT_FALSE(server.WaitForRequests(1, 100)) << "nothing reached the server";
}

TEST_F(KXTournamentSocketTest, AnOwnerDetachedWhileTheThreadWaitsIsForgotten) {
  Server server({Step{"HTTP/1.1 200 OK\r\n\r\nlate\r\n", 100}});
  auto* owner = reinterpret_cast<JewelGameTournament*>(&server);  // never called: only kept
  auto socket = std::make_unique<KXTournamentSocket>(nullptr, owner, L"command=x", At(server.port()));
  EXPECT_EQ(socket->GetOwner(), owner);
  socket->DetachOwner();
  EXPECT_EQ(socket->GetOwner(), nullptr);
  // The answer is held back for 100 ms, so the owner is detached while the request is still
  // running.
  EXPECT_FALSE(socket->IsFinished());
  const Outcome o = Await(*socket);
  EXPECT_EQ(o.code, KXTournamentSocket::kGood) << "the outcome stays in the object";
  socket.reset();  // a finished request goes at once
}

TEST_F(KXTournamentSocketTest, DeletingARunningRequestWaitsNoLongerThanItsDeadline) {
  Server server({Step{"", 0, 0, true}});
  const Uint32 start = SDL_GetTicks();
  {
    KXTournamentSocket socket(nullptr, nullptr, L"command=x", At(server.port(), 200));
    // Makes sure the request has arrived and its thread is waiting for the answer when the block's
    // end deletes the socket.
    ASSERT_TRUE(server.WaitForRequests(1));
  }
  // The deadline is 200 ms; the wide margin allows for a slow machine and still catches a deletion
  // that waits for the silent server without end.
  EXPECT_LT(SDL_GetTicks() - start, 3000u);
}

}  // namespace
