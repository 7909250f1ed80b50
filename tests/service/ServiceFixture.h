// A local service of the test's own: a fresh data folder under the test's
// build folder, the service listening on a free port of 127.0.0.1, and the
// game's string table with the request thread's texts, so that the game's
// request thread and web request run against it as they run in the game.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "framework/core/ConfigFile.h"
#include "framework/core/WebUpdater.h"
#include "match3/meta/KXTournamentSocket.h"
#include "service/LocalService.h"
#include "tests/support/ConfigFolder.h"

namespace servicetest {

class ServiceFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_Init(SDL_INIT_TIMER);
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    root_ = kxtest::EnterConfigFolder("service", name, saved_);
    std::FILE* f = std::fopen("cfg/strings.cfg", "wb");
    std::fputs(
        "[text]\nErrorNoSocket=No socket\nErrorNoDNS=No server name\nErrorNoDomain=No domain\n"
        "ErrorNoConnectSocket=No connection\nErrorNoReceive=Nothing received\nErrorNoData=No data\n"
        "ErrorBadMove=Bad move\nErrorBadParam=Bad parameters\nErrorBadCommand=Bad command\n"
        "HelpNoConnection=Check the connection\nHelpServerData=The server sent something odd\n",
        f);
    std::fclose(f);
    ConfigFile::LoadGlobals();
    dataFolder_ = (root_ / "data").string();
    StartService();
  }
  void TearDown() override {
    service_.reset();
    ConfigFile::DeleteGlobalConfigs();
    std::filesystem::current_path(saved_);
  }

  void StartService(int timeoutMs = 2000) {
    service_ = std::make_unique<LocalService>();
    LocalService::Options o;
    o.dataFolder = dataFolder_;
    o.connectionTimeoutMs = timeoutMs;
    std::string error;
    ASSERT_TRUE(service_->Start(o, error)) << error;
  }
  void RestartService() {
    service_.reset();
    StartService();
  }

  struct Outcome {
    int code = KXTournamentSocket::kNotFinished;
    std::wstring text, help;
  };
  // Posts a form body with the game's request thread, as state 186 does,
  // and polls for its outcome as the game's frames do.
  Outcome Post(const std::wstring& body) {
    KXTournamentSocket::Settings s;
    s.host = "127.0.0.1";
    s.port = service_->Port();
    s.replyTimeoutMs = 5000;
    KXTournamentSocket socket(nullptr, nullptr, body, s);
    Outcome o;
    const Uint32 end = SDL_GetTicks() + 10000;
    while (!socket.TakeOutcome(o.code, o.text, o.help) && SDL_GetTicks() < end) SDL_Delay(1);
    return o;
  }

  // One web request of the game (mode 0 version check, 1 tell-a-friend,
  // 3 usage record), run to its end.
  std::unique_ptr<WebUpdater> Get(int mode, const std::wstring& first, const std::wstring& second = L"") {
    WebUpdater::Settings s;
    s.updateHost = "127.0.0.1";
    s.trackHost = "127.0.0.1";
    s.port = service_->Port();
    WebUpdater::SetSettings(s);
    auto request = std::make_unique<WebUpdater>(nullptr, mode, first, second);
    const Uint32 end = SDL_GetTicks() + 10000;
    while (request->IsRunning() && SDL_GetTicks() < end) SDL_Delay(1);
    return request;
  }

  // Sends raw bytes (then, with `closeWrite`, ends the sending side) and
  // reads the whole answer, at most `ms`.
  std::string Exchange(const std::string& bytes, bool closeWrite = false, int ms = 8000) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(service_->Port()));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
      ::close(fd);
      return "(no connection)";
    }
    size_t sent = 0;
    while (sent < bytes.size()) {
      const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) break;  // the service may answer and close before all is sent
      sent += static_cast<size_t>(n);
    }
    if (closeWrite) ::shutdown(fd, SHUT_WR);
    std::string answer;
    char chunk[4096];
    const Uint32 end = SDL_GetTicks() + static_cast<Uint32>(ms);
    while (SDL_GetTicks() < end) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
      if (n <= 0) break;
      answer.append(chunk, static_cast<size_t>(n));
    }
    ::close(fd);
    return answer;
  }

  std::filesystem::path root_;
  std::filesystem::path saved_;
  std::string dataFolder_;
  std::unique_ptr<LocalService> service_;
};

}  // namespace servicetest
