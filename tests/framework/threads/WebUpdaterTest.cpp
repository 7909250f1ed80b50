// Web requests against a local server on 127.0.0.1: the request bytes of
// each mode, the reply markers, the 1024-byte cut, refused connections,
// unknown hosts and a server that never answers; then the usage records of
// the tracker on a clock the test moves.
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "framework/core/ConfigFile.h"
#include "framework/core/Debug.h"
#include "framework/core/File.h"
#include "framework/core/HostLookup.h"
#include "framework/core/NativePath.h"
#include "framework/core/Tracker.h"
#include "framework/core/WebUpdater.h"
#include "tests/framework/support/LocalServer.h"
#include "tests/framework/support/TestSupport.h"

namespace {

using webtest::LocalServer;

// Both hosts get the same address, so each mode reaches the test's server. The settings are static
// and replaced as a whole: call this before making a WebUpdater, and change single values only
// afterwards.
void UseServer(const std::string& host, int port, int readTimeoutMs = 2000) {
  WebUpdater::Settings s;
  s.updateHost = host;
  s.trackHost = host;
  s.port = port;
  s.connectTimeoutMs = 2000;
  s.readTimeoutMs = readTimeoutMs;
  WebUpdater::SetSettings(s);
}

// The constructor already starts the request, so tests only wait for its end before they look at
// results. The request's own time-outs are what bound this loop.
void WaitFor(WebUpdater& u) {
  while (u.IsRunning()) SDL_Delay(1);
}

class WebUpdaterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_Init(SDL_INIT_TIMER);
    // These three texts end up in the request line as ver, game and dist. The blank in the
    // distributor's name shows up there as %20.
    Debug::SetProductVersion(L"1.2.0");
    Debug::SetProductNameShort(L"KX3");
    Debug::SetProductDistributor(L"Dist Co");
  }
};

TEST_F(WebUpdaterTest, RequestBytesOfEachMode) {
  struct Case {
    int mode;
    std::wstring first, second;
    std::string line;
  } cases[] = {
      {0, L"", L"", "GET /dgu?ver=1.2.0&game=KX3&dist=Dist%20Co HTTP/1.1"},
      {1, L"a@b.c", L"d@e.f", "GET /dgu?from=a@b.c&to=d@e.f&game=KX3&dist=Dist%20Co HTTP/1.1"},
      {3, L"cmd=startgame&id=4", L"", "GET /gametrack/Track?cmd=startgame&id=4 HTTP/1.1"},
  };
  for (const Case& c : cases) {
    // A fresh server for each case, so request() holds the bytes of that one request. Its port is
    // not 80 and is therefore named in the Host line.
    LocalServer server("DGU*ok");
    UseServer("127.0.0.1", server.port());
    WebUpdater u(nullptr, c.mode, c.first, c.second);
    WaitFor(u);
    EXPECT_EQ(server.request(), c.line + "\r\nHost: 127.0.0.1:" + std::to_string(server.port()) +
                                    "\r\nConnection: close\r\n\r\n")
        << "mode " << c.mode;
    EXPECT_TRUE(u.IsConnected());
  }
}

// Addresses come from the player: they must not add header lines or
// parameters, while text the caller already encoded passes unchanged.
TEST_F(WebUpdaterTest, AddressesCannotChangeTheRequest) {
  LocalServer server("DGU*ok");
  UseServer("127.0.0.1", server.port());
  // CR and LF become %0D%0A, and the second address's &, =, # and ? become %26, %3D, %23 and %3F.
  // The %41 is kept as it stands, and the character 0xE9 goes out as the single byte %E9, not as
  // two UTF-8 bytes.
  WebUpdater u(nullptr, 1, L"me@x.y\r\nX-Evil: 1", L"you@z.w&to=other#?=%41\x00e9");
  WaitFor(u);
  std::string request = server.request();
  EXPECT_EQ(request.substr(0, request.find("\r\n")),
            "GET /dgu?from=me@x.y%0D%0AX-Evil:%201&to=you@z.w%26to%3Dother%23%3F%3D%41%E9&game=KX3&dist=Dist%20Co "
            "HTTP/1.1");
  // The text does arrive, but as "X-Evil:%201" inside the request line, so the form with a plain
  // blank must be missing.
  EXPECT_EQ(request.find("X-Evil: 1"), std::string::npos);
}

// Only a reply holding "DGU*ok" is marked accepted: an empty answer and a
// page without either mark leave the same empty texts as an accepted one.
TEST_F(WebUpdaterTest, OnlyAnOkReplyIsMarkedAccepted) {
  struct Case {
    std::string reply;
    bool ok;
  } cases[] = {{"HTTP/1.0 200 OK\r\n\r\nDGU*ok", true},
               {"DGU*err", false},
               {"<html>gateway error</html>", false},
               {"", false}};
  for (const Case& c : cases) {
    LocalServer server(c.reply);
    UseServer("127.0.0.1", server.port());
    WebUpdater u(nullptr, 1, L"a@b.c", L"d@e.f");
    WaitFor(u);
    // IsConnected holds for all four replies, even the empty one, so it says nothing about
    // acceptance; only IsReplyOk does.
    EXPECT_TRUE(u.IsConnected()) << c.reply;
    EXPECT_EQ(u.IsReplyOk(), c.ok) << c.reply;
  }
}

TEST_F(WebUpdaterTest, EncodingOfQueryValues) {
  struct Case {
    std::string in;
    // True also encodes &, =, # and ?, for a value that must stay one parameter; false leaves them
    // for texts that already hold whole parameters. A percent sign is kept either way, so "100%25"
    // does not turn into "100%2525".
    bool separators;
    std::string out;
  } cases[] = {
      {"a b", false, "a%20b"},          {"x\x01\x7f\xff", false, "x%01%7F%FF"},
      {"k=v&w#f?", false, "k=v&w#f?"},  {"k=v&w#f?", true, "k%3Dv%26w%23f%3F"},
      {"100%25", true, "100%25"},       {"plain.Text-1_~", true, "plain.Text-1_~"},
  };
  for (const Case& c : cases) EXPECT_EQ(WebUpdater::EncodeQueryValue(c.in, c.separators), c.out) << c.in;
}

TEST_F(WebUpdaterTest, RequestsThatWouldNotFitAreRefused) {
  std::string request;
  // 96 bytes besides the address: 903 characters fill the buffer with its
  // terminator, 904 would not fit.
  EXPECT_TRUE(WebUpdater::BuildRequest(1, std::wstring(903, L'a'), L"b@c.d", "127.0.0.1", 80, request));
  // 96 + 903 = 999 bytes, which leaves one byte of the buffer for the terminator.
  EXPECT_EQ(request.size(), WebUpdater::kRequestBufferSize - 1);
  std::wstring longAddress(904, L'a');
  EXPECT_FALSE(WebUpdater::BuildRequest(1, longAddress, L"b@c.d", "127.0.0.1", 80, request));
  // Encoding counts: three bytes for each blank.
  EXPECT_FALSE(WebUpdater::BuildRequest(1, std::wstring(302, L' '), L"b@c.d", "127.0.0.1", 80, request));
  EXPECT_TRUE(WebUpdater::BuildRequest(1, std::wstring(100, L'a'), L"b@c.d", "127.0.0.1", 80, request));
  EXPECT_EQ(request.find("Host: 127.0.0.1\r\n") != std::string::npos, true) << "port 80 is not named";
  EXPECT_FALSE(WebUpdater::BuildRequest(2, L"", L"", "127.0.0.1", 80, request)) << "unknown mode";

  LocalServer server("DGU*ok");
  UseServer("127.0.0.1", server.port());
  // The same refusal through a whole request: it ends unconnected and with a status of its own,
  // although a server is listening.
  WebUpdater u(nullptr, 1, longAddress, L"b@c.d");
  WaitFor(u);
  EXPECT_FALSE(u.IsConnected());
  EXPECT_EQ(u.GetStatusText(), L"Request too long.");
}

TEST_F(WebUpdaterTest, ReplyMarkers) {
  // The response starts after the marker and one more character, so "DGU 1.2.3" gives "1.2.3" and
  // "DGU*x" gives "x". "DGU*ok" empties both texts even with another marker behind it, while
  // "DGU*err" empties only the response. The last case needs its explicit length of 16 to carry
  // the zero byte; the reply ends there, so the "DGU*ok" behind it is not seen.
  struct Case {
    std::string reply;
    std::wstring response, fullReply;
  } cases[] = {
      {"HTTP/1.1 200 OK\r\n\r\nDGU 1.2.3", L"1.2.3", L"HTTP/1.1 200 OK\r\n\r\nDGU 1.2.3"},
      {"HTTP/1.1 200 OK\r\n\r\nDGU*ok DGU 9", L"", L""},
      {"HTTP/1.1 200 OK\r\n\r\nDGU*err bad", L"", L"HTTP/1.1 200 OK\r\n\r\nDGU*err bad"},
      {"no marker", L"", L"no marker"},
      {"at the end DGU", L"", L"at the end DGU"},
      {"at the end DGU*", L"", L"at the end DGU*"},
      {"one more DGU*x", L"x", L"one more DGU*x"},
      {std::string("cut DGU x\0DGU*ok", 16), L"x", L"cut DGU x"},
  };
  for (const Case& c : cases) {
    LocalServer server(c.reply);
    UseServer("127.0.0.1", server.port());
    WebUpdater u(nullptr, 0, L"", L"");
    WaitFor(u);
    EXPECT_TRUE(u.IsConnected()) << c.reply;
    EXPECT_EQ(u.GetUpdaterResponse(), c.response) << c.reply;
    EXPECT_EQ(u.GetFullReply(), c.fullReply) << c.reply;
  }
}

TEST_F(WebUpdaterTest, ReplyIsCutAt1024Bytes) {
  // "DGU abc" is 7 bytes long. After 1017 bytes of padding it just fits into 1024; after 1018 the
  // "c" is lost; after 1024 the marker itself is cut off and the response is empty.
  struct Case {
    size_t padding;
    std::wstring response;
  } cases[] = {{1024 - 7, L"abc"}, {1024 - 6, L"ab"}, {1024, L""}};
  for (const Case& c : cases) {
    LocalServer server(std::string(c.padding, '.') + "DGU abc");
    UseServer("127.0.0.1", server.port());
    WebUpdater u(nullptr, 0, L"", L"");
    WaitFor(u);
    EXPECT_EQ(u.GetUpdaterResponse(), c.response) << c.padding;
    EXPECT_LE(u.GetFullReply().size(), WebUpdater::kReplyLimit);
  }
}

TEST_F(WebUpdaterTest, NetworkFailuresEndQuietlyWithTheirStatus) {
  // A port that was free a moment ago: nothing listens there.
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // The zeroed port lets the system pick a free one, which getsockname then reads back. Closing
  // the socket without ever listening makes a connection to that port be refused.
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  int closedPort = ntohs(a.sin_port);
  ::close(fd);

  // Names under .invalid are reserved and never resolve. An empty host ends with the same status
  // as an unknown one.
  struct Case {
    std::string host;
    int port;
    std::wstring status;
  } cases[] = {
      {"127.0.0.1", closedPort, L"Socket connect failure."},
      {"nohost.invalid", 80, L"DNS failure."},
      {"", 80, L"DNS failure."},
  };
  for (const Case& c : cases) {
    UseServer(c.host, c.port);
    WebUpdater u(nullptr, 0, L"", L"");
    WaitFor(u);
    EXPECT_FALSE(u.IsConnected()) << c.host;
    EXPECT_EQ(u.GetStatusText(), c.status) << c.host;
    EXPECT_EQ(u.GetUpdaterResponse(), L"");
  }
}

TEST_F(WebUpdaterTest, ASilentServerEndsTheRequestAtTheReadTimeOut) {
  LocalServer server("", true);
  // 40 ms for the read keeps the test short, and the 2 s limit below leaves room for a slow
  // machine.
  UseServer("127.0.0.1", server.port(), 40);
  auto before = std::chrono::steady_clock::now();
  WebUpdater u(nullptr, 3, L"cmd=x", L"");
  WaitFor(u);
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(2));
  // False although the request got as far as reading: a silent server does not count as connected,
  // while one that closes with an empty reply does.
  EXPECT_FALSE(u.IsConnected());
  EXPECT_EQ(u.GetStatusText(), L"Socket read time-out.");
}

TEST_F(WebUpdaterTest, ServersAndTimeOutsComeFromSettings) {
  // Back to the defaults first, so that a refused value can be told by the default still standing.
  WebUpdater::SetSettings(WebUpdater::Settings{});
  ConfigFile cfg(L"distributor.cfg",
                 "[webupdater]\nupdatehost=updates.example.org\ntrackhost=10.0.0.9\nport=8080\nconnecttimeout=0\n"
                 "readtimeout=750\nresolvetimeout=60\n",
                 nullptr, false, false);
  WebUpdater::ReadSettings(cfg);
  WebUpdater::Settings s = WebUpdater::GetSettings();
  EXPECT_EQ(s.updateHost, "updates.example.org");
  EXPECT_EQ(s.trackHost, "10.0.0.9");
  EXPECT_EQ(s.port, 8080);
  EXPECT_EQ(s.connectTimeoutMs, WebUpdater::Settings{}.connectTimeoutMs) << "0 is out of range";
  EXPECT_EQ(s.readTimeoutMs, 750);
  EXPECT_EQ(s.resolveTimeoutMs, 60);
  EXPECT_EQ(WebUpdater::Settings{}.port, 80);
  const WebUpdater::Settings defaults;
  // The three waits follow one another, so their sum bounds a request.
  EXPECT_LE(defaults.resolveTimeoutMs + defaults.connectTimeoutMs + defaults.readTimeoutMs, 5000)
      << "a request ends within the Framework's wait at quit";
}

// A resolver that answers nothing until it is released (or 3 s pass), as
// the system's does on a dead network.
struct StuckResolver {
  // The resolver is a plain function pointer without a context argument, so its state is static.
  // The mutex guards both released and inside.
  static inline std::mutex mutex;
  static inline std::condition_variable changed;
  static inline bool released = false;
  static inline int inside = 0;
  static int Resolve(const char*, const char*, const addrinfo*, addrinfo**) {
    std::unique_lock<std::mutex> lock(mutex);
    ++inside;
    // Waiting gives up the mutex, so the test can take it to set released while a lookup is held
    // here.
    changed.wait_for(lock, std::chrono::seconds(3), [] { return released; });
    --inside;
    // Sent with the mutex still held after the count has dropped, so a test waiting for inside to
    // reach 0 cannot miss it.
    changed.notify_all();
    return EAI_AGAIN;
  }
};

TEST_F(WebUpdaterTest, AHostLookupWithoutAnswerEndsTheRequestAtItsTimeOut) {
  StuckResolver::released = false;
  HostLookup::SetResolver(&StuckResolver::Resolve);
  UseServer("updates.example.org", 80);
  // Read back after UseServer, which replaces all settings and would undo a shorter resolve
  // time-out set earlier.
  WebUpdater::Settings s = WebUpdater::GetSettings();
  s.resolveTimeoutMs = 40;
  WebUpdater::SetSettings(s);
  const auto before = std::chrono::steady_clock::now();
  {
    WebUpdater u(nullptr, 0, L"", L"");
    WaitFor(u);
    EXPECT_FALSE(u.IsConnected());
    EXPECT_EQ(u.GetStatusText(), L"DNS failure.");
  }  // deleting it waits for its thread, as the Framework does at quit
  // The resolver holds on for up to 3 s, so ending within 1 s shows that neither the request nor
  // its deletion waited for the lookup.
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(1));
  // The abandoned lookup ends by itself; release it so nothing outlives the test.
  std::unique_lock<std::mutex> lock(StuckResolver::mutex);
  StuckResolver::released = true;
  StuckResolver::changed.notify_all();
  // The wait lets go of the mutex, which the lookup needs in order to leave. Only then is the
  // resolver put back.
  StuckResolver::changed.wait(lock, [] { return StuckResolver::inside == 0; });
  lock.unlock();
  HostLookup::SetResolver(nullptr);
}

// The relay's log line says that a mail went, never to or from whom.
TEST_F(WebUpdaterTest, ARelayedMailIsLoggedWithoutItsAddresses) {
  testsupport::UseTestVendor();
  // The log is closed before its folder is removed, so the text read later holds only what this
  // test wrote.
  Debug::CloseDebugFile();
  std::filesystem::remove_all(NativePath::Narrow(File::GetAppDataFolder()));
  File::GetAppDataFolder();
  Debug::AllowDebugDotText(true);
  Debug on;
  on.DebugOn(true);
  {
    LocalServer server("HTTP/1.1 200 OK\r\n\r\nDGU*ok");
    UseServer("127.0.0.1", server.port());
    WebUpdater u(nullptr, 1, L"ann.sender@example.org", L"bo.friend@example.net");
    WaitFor(u);
    EXPECT_TRUE(u.IsConnected());
  }
  // Lines may still be buffered; without the flush the file could lack the very line looked for.
  Debug::DebugFlush();
  const std::string log = testsupport::ReadAll(NativePath::Narrow(File::GetAppDataFolder() + L"debug.txt"));
  Debug::CloseDebugFile();
  // The switch is static and would otherwise stay on for the tests that follow.
  Debug::AllowDebugDotText(false);
  EXPECT_NE(log.find("Mail successfully sent."), std::string::npos) << log;
  // Names and domains are looked for separately, so half an address in the log fails the test too.
  for (const char* part : {"ann.sender", "bo.friend", "example.org", "example.net"})
    EXPECT_EQ(log.find(part), std::string::npos) << part << " in\n" << log;
}

// ---- Tracker ----------------------------------------------------------------

uint32_t gTrackerNow = 0;
// Milliseconds that move only when a test adds to them, so the times in the records are exact.
uint32_t TrackerClock() { return gTrackerNow; }

// The clock, the sender and both id sources are replaced, so records land in a vector instead of
// going out. The clock value is a global and is set again for each test.
struct TrackerFixture : ::testing::Test {
  void SetUp() override {
    gTrackerNow = 50000;
    tracker.SetClock(&TrackerClock);
    tracker.SetSender([this](const std::wstring& r) { records.push_back(r); });
    tracker.SetSessionIdSource([] { return 77; });
    tracker.SetPlayerIdSource([] { return 12; });
    Debug::SetProductName(L"Kestrel Game");
    Debug::SetProductVersion(L"1.0");
  }
  Tracker tracker{nullptr, nullptr};
  std::vector<std::wstring> records;
};

TEST_F(TrackerFixture, LevelEndThirtySecondsAfterItsStart) {
  tracker.TrackerLevelStart(100, 3);
  EXPECT_EQ(tracker.GetLevelTimeMinusPauses(), 0);
  gTrackerNow += 30000;
  // The start's 100 and 3 come back as bscore and blives, the 5, 900, 2 and 1 here as level,
  // escore, elives and endcause. The record's times are whole seconds: 50000 ms gives btime=50,
  // and 30000 more give etime=80.
  tracker.TrackerLevelEnd(5, 900, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0],
            L"cmd=endlevel&id=12&session=77&level=5&btime=50&etime=80&bscore=100&escore=900&blives=3&elives=2"
            L"&endcause=1&prevtime=0&pausetime=0&misc1=0&misc2=0&misc3=0&misc4=0&misc5=0&misc6=0&misc7=0&misc8=0"
            L"&misc9=0&misc10=0");
}

TEST_F(TrackerFixture, PausesAreSubtractedAndResetAtTheNextLevel) {
  tracker.TrackerLevelStart(0, 1);
  gTrackerNow += 10000;
  tracker.TrackerLevelPaused(true);
  gTrackerNow += 4000;
  tracker.TrackerLevelPaused(false);
  tracker.TrackerLevelPaused(false);  // no pause in progress: nothing
  gTrackerNow += 6000;
  // 10 + 4 + 6 = 20 seconds have passed, less the 4 paused. Had the second unpause counted the
  // same pause again, this would be 12.
  EXPECT_EQ(tracker.GetLevelTimeMinusPauses(), 16);
  tracker.TrackerLevelEnd(1, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_NE(records[0].find(L"&pausetime=4&misc1=1&misc2=2"), std::wstring::npos) << records[0];
  EXPECT_NE(records[0].find(L"&misc10=10"), std::wstring::npos);
  tracker.TrackerLevelStart(0, 1);
  // The clock has not moved since the start; a pause total carried over from the last level would
  // give -4.
  EXPECT_EQ(tracker.GetLevelTimeMinusPauses(), 0);
}

TEST_F(TrackerFixture, StartOfGameRecordEncodesItsTexts) {
  tracker.TrackerStartGame(L"Main&var=x");
  ASSERT_EQ(records.size(), 1u);
  // The & and = inside the text become %26 and %3D, so it stays the value of var and adds no
  // parameter of its own.
  EXPECT_EQ(records[0], L"cmd=startgame&id=12&session=77&time=50&name=Kestrel%20Game&var=Main%26var%3Dx&ver=1.0&api=1");
}

}  // namespace
