// A tournament request the board abandons while it runs: its outcome moves
// the script nowhere and the request is reaped; a request sent after that
// is heard as usual.  The server is a port on 127.0.0.1 that refuses the
// connection, so every request ends at once with the connection error.
#include <SDL.h>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>

#include "match3/flow/JewelStates.h"
#include "match3/meta/JewelGameTournament.h"
#include "match3/meta/KXTournamentSocket.h"
#include "match3/meta/TournamentRequestList.h"
#include "tests/match3/flow/JewelScriptTournamentSupport.h"

namespace {

// A port that was free a moment ago: nobody listens on it.
int RefusingPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t size = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  ::close(fd);
  return ntohs(address.sin_port);
}

class TournamentAbandon : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_Init(SDL_INIT_TIMER);
    host.requests = &requests;
    KXTournamentSocket::Settings s;
    s.host = "127.0.0.1";
    s.port = RefusingPort();
    s.connectTimeoutMs = 1000;
    s.replyTimeoutMs = 1000;
    requests.SetServer(s);
    game = std::make_unique<JewelGameTournament>(nullptr, nullptr, nullptr, nullptr, FrPoint(0, 0));
    game->SetTournamentHost(&host);
  }
  // Polls as the script's frames do until every request has ended.
  void Reap() {
    const Uint32 end = SDL_GetTicks() + 5000;
    while (requests.Count() > 0 && SDL_GetTicks() < end) {
      requests.Poll();
      SDL_Delay(1);
    }
    ASSERT_EQ(requests.Count(), 0u);
  }
  tournamenttest::Host host;
  TournamentRequestList requests;
  std::unique_ptr<JewelGameTournament> game;
};

TEST_F(TournamentAbandon, AnAbandonedRequestMovesNothingAndTheNextOneIsHeard) {
  game->SendStartRequest();
  game->SendRequest();
  ASSERT_NE(game->GetRequest(), nullptr);
  host.states.clear();
  game->AbandonRequest();  // the player leaves the board before the answer
  EXPECT_EQ(game->GetRequest(), nullptr);
  Reap();
  EXPECT_TRUE(host.states.empty()) << "the outcome of a left board changes no state";
  EXPECT_TRUE(game->GetReplyText().empty());

  // Sent again, the request's outcome reaches the game.
  game->SendRequest();
  Reap();
  ASSERT_EQ(host.states.size(), 1u);
  EXPECT_EQ(host.states.back().first, JewelState::kTournamentConnectError);
}

TEST_F(TournamentAbandon, WithoutAbandoningTheOutcomeMovesTheScript) {
  game->SendStartRequest();
  game->SendRequest();
  host.states.clear();
  Reap();
  ASSERT_EQ(host.states.size(), 1u);
  EXPECT_EQ(host.states.back().first, JewelState::kTournamentConnectError);
}

}  // namespace
