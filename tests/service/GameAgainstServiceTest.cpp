// The tournament game itself (its start and done exchange, request thread,
// outcome hand-over and reply reading, with a recording script host)
// against the local service: the first player of a board meets the
// computer and is rated; the next player of that board meets the first
// one's recorded game, move for move, as the recorded opponent replays it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "match3/flow/JewelStates.h"
#include "match3/meta/JewelGameTournament.h"
#include "match3/meta/TournamentRequestList.h"
#include "tests/match3/flow/JewelScriptTournamentSupport.h"
#include "tests/service/ServiceFixture.h"

namespace {

class NamedHost : public tournamenttest::Host {
 public:
  explicit NamedHost(std::wstring name) : name(std::move(name)) {}
  std::wstring GetPlayerName() override { return name; }
  std::wstring name;
};

class GameAgainstServiceTest : public servicetest::ServiceFixture {
 protected:
  struct Player {
    explicit Player(const std::wstring& name) : host(name) {
      host.requests = &requests;
      game = std::make_unique<JewelGameTournament>(nullptr, nullptr, nullptr, nullptr, FrPoint(0, 0));
      game->SetTournamentHost(&host);
    }
    NamedHost host;
    TournamentRequestList requests;
    std::unique_ptr<JewelGameTournament> game;
  };

  void Connect(Player& p) {
    KXTournamentSocket::Settings s;
    s.host = "127.0.0.1";
    s.port = service_->Port();
    s.replyTimeoutMs = 5000;
    p.requests.SetServer(s);
  }
  // The game's frames until the outcome moved it on; the state asked for.
  static int Frames(Player& p) {
    const size_t before = p.host.states.size();
    const Uint32 end = SDL_GetTicks() + 8000;
    while (p.host.states.size() == before && SDL_GetTicks() < end) {
      p.requests.Poll();
      SDL_Delay(1);
    }
    return p.host.states.size() == before ? -1 : p.host.states.back().first;
  }
  static int Exchange(Player& p) {
    p.game->SendRequest();
    const int state = Frames(p);
    if (state == JewelState::kTournamentReply) p.game->OnReplyReceived();
    return state;
  }
};

TEST_F(GameAgainstServiceTest, TheNextPlayerOfABoardMeetsTheFirstPlayersRecordedGame) {
  Player ann(L"Ann");
  Connect(ann);
  ann.game->SendStartRequest();
  ASSERT_EQ(Exchange(ann), JewelState::kTournamentReply);
  EXPECT_TRUE(ann.game->IsComputerOpponent());
  EXPECT_EQ(ann.game->GetOpponentRecord().name, L"Pebble") << "a new player meets the gentlest computer opponent";
  EXPECT_EQ(ann.game->GetOpponentRecord().rating, 1200);

  // Her board: forty moves, one that turns no cell, and the bonus record.
  ann.game->LoadPlayerRecord();
  for (int i = 0; i < 40; ++i) {
    MoveInfo m;
    m.time = 700 + i * 900;
    m.points = 30 + i;
    if (i != 7) m.cells = {FrPoint(i % 13, i % 11), FrPoint((i + 1) % 13, i % 11)};
    m.goldGained = i % 3 == 0;
    ann.game->RecordMove(ann.game->GetPlayerRecord(), m);
  }
  MoveInfo bonus;
  bonus.time = 40000;
  bonus.points = 250;
  bonus.bonus = true;
  ann.game->RecordMove(ann.game->GetPlayerRecord(), bonus);
  tournamenttest::FixedMover computer(3000);
  ann.host.opponent = &computer;
  ann.host.score = 5000;
  ann.host.states.clear();
  ann.game->SendDoneRequest();
  ASSERT_EQ(Exchange(ann), JewelState::kTournamentReply);
  EXPECT_EQ(ann.host.states.back().first, JewelState::kAwardTrophies);
  // 1500 beating 1200 in her first game: K 40, expected 0.849.
  EXPECT_EQ(ann.game->GetNewRating(), 1506);
  EXPECT_EQ(ann.host.updatedRating, 1506);
  EXPECT_EQ(ann.game->GetReferenceScore(), 5000);
  EXPECT_EQ(ann.game->GetTopScoreName(), L"Ann");
  EXPECT_EQ(ann.game->GetTodaysTopScore(), 5000);
  EXPECT_EQ(ann.game->GetTodaysTopScoreLocation(), L"Leeds");

  Player bob(L"Bob");
  Connect(bob);
  bob.game->SendStartRequest();
  ASSERT_EQ(Exchange(bob), JewelState::kTournamentReply);
  EXPECT_EQ(bob.host.states.back(), std::make_pair(JewelState::kBoardImage, 500));
  EXPECT_FALSE(bob.game->IsComputerOpponent());
  EXPECT_EQ(bob.game->GetOpponentRecord().name, L"Ann");
  EXPECT_EQ(bob.game->GetOpponentRecord().location, L"Leeds");
  EXPECT_EQ(bob.game->GetOpponentRecord().rating, 1500);
  const std::vector<MoveInfo>& sent = ann.game->GetPlayerRecord().moves;
  const std::vector<MoveInfo>& replayed = bob.game->GetOpponentMoves();
  ASSERT_EQ(replayed.size(), sent.size());
  for (size_t i = 0; i < sent.size(); ++i) {
    EXPECT_EQ(replayed[i].time, sent[i].time) << i;
    EXPECT_EQ(replayed[i].points, sent[i].points) << i;
    EXPECT_EQ(replayed[i].bonus, sent[i].bonus) << i;
    EXPECT_EQ(replayed[i].goldGained, sent[i].goldGained) << i;
    ASSERT_EQ(replayed[i].cells.size(), sent[i].cells.size()) << i;
    for (size_t c = 0; c < sent[i].cells.size(); ++c) EXPECT_EQ(replayed[i].cells[c], sent[i].cells[c]) << i;
  }
}

}  // namespace
