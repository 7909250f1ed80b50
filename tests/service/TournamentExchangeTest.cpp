// The tournament's two requests, built by the game's own builders, posted
// by the game's request thread to the local service and read back with
// the game's reply readers: the computer opponent of an empty board, the
// done reply's rating and board scores, a later player's recorded
// opponent replaying the first player's moves, and the store kept across
// a restart of the service.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "match3/meta/TournamentRequest.h"
#include "service/ServiceStore.h"
#include "tests/service/ServiceFixture.h"

namespace {

// Plays the tournament from the game's side: requests are built with TournamentRequest, posted
// through the fixture to a running service and decoded with the matching readers. Most tests first
// report finished games with Done and then call Start to see which opponent the service offers for
// a seed. DoneGame and SampleMoves supply a standard game that tests alter field by field, and
// ExpectSameMoves checks that a recorded game comes back move by move. Where a reply does not show
// enough, the service's store is asked directly.
constexpr int kLocationLimit = 14;

MoveInfo Move(int time, int points, std::vector<FrPoint> cells, int gained = 0, int used = 0, bool bonus = false) {
  MoveInfo m;
  m.time = time;
  m.points = points;
  m.cells = std::move(cells);
  m.goldGained = gained;
  m.goldUsed = used;
  m.bonus = bonus;
  return m;
}

// The standard game is a win at 1510 over a computer opponent of 1500. The ratings 1529 and 1490
// expected further down are worked out from these numbers, so changing them here breaks those
// checks.
TournamentRequest::Done DoneGame(const std::wstring& name, const std::wstring& location, int seed, int score,
                                 std::vector<MoveInfo> moves) {
  TournamentRequest::Done d;
  d.seed = seed;
  d.board = 3;
  // With 1 the game may be offered to later players; tests set 0 to withhold it.
  d.storeData = 1;
  d.name = name;
  d.location = location;
  d.rating = 1510;
  d.moves = std::move(moves);
  d.score = score;
  d.opponentRating = 1500;
  d.result = 1.0f;
  d.experience = 1;
  d.computerOpponent = true;
  d.opponentScore = 400;
  d.opponentName = L"Marble";
  d.opponentLocation = L"Old Quarry";
  return d;
}

// The list covers the different shapes a record can take: plain moves, gold gained, gold used, a
// bonus with points and a bonus without, with cells from 0,0 up to 12,10.
std::vector<MoveInfo> SampleMoves() {
  return {Move(1200, 30, {FrPoint(0, 0), FrPoint(1, 0), FrPoint(2, 0)}),
          Move(4100, 60, {FrPoint(12, 10), FrPoint(12, 9), FrPoint(12, 8)}, 1, 0),
          Move(9000, 45, {FrPoint(5, 5), FrPoint(5, 6), FrPoint(5, 7)}, 0, 1),
          Move(20000, 120, {}, 0, 0, true),  // the end-of-board bonus
          Move(20001, -1, {}, 0, 0, true)};  // a bonus record without a bonus
}

// The moves as the game reads them back from a start reply.
std::vector<MoveInfo> AsReadBack(std::vector<MoveInfo> moves) {
  // Only the bonus marker changes: -1 points come back as 0, so the last sample move is expected
  // as a bonus of 0.
  for (MoveInfo& m : moves)
    if (m.bonus && m.points == -1) m.points = 0;
  return moves;
}

void ExpectSameMoves(const std::vector<MoveInfo>& got, const std::vector<MoveInfo>& want) {
  // The sizes are asserted first because the loop indexes both lists. A failure here leaves only
  // this helper, and the calling test goes on.
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].time, want[i].time) << i;
    EXPECT_EQ(got[i].points, want[i].points) << i;
    EXPECT_EQ(got[i].bonus, want[i].bonus) << i;
    EXPECT_EQ(got[i].goldGained, want[i].goldGained) << i;
    EXPECT_EQ(got[i].goldUsed, want[i].goldUsed) << i;
    ASSERT_EQ(got[i].cells.size(), want[i].cells.size()) << i;
    for (size_t c = 0; c < got[i].cells.size(); ++c) {
      EXPECT_EQ(got[i].cells[c].x, want[i].cells[c].x) << i;
      EXPECT_EQ(got[i].cells[c].y, want[i].cells[c].y) << i;
    }
  }
}

class TournamentExchangeTest : public servicetest::ServiceFixture {
 protected:
  // Posts a start request and decodes the opponent from the reply. The outcome code is checked
  // first, and the reply text is added to the failure message, narrowed character by character.
  TournamentRequest::StartReply Start(const std::wstring& name, int seed, int rating = 1500) {
    const Outcome o = Post(TournamentRequest::StartBody(seed, name, L"Somewhere", rating));
    EXPECT_EQ(o.code, KXTournamentSocket::kGood) << std::string(o.text.begin(), o.text.end());
    return TournamentRequest::ReadStartReply(o.text, kLocationLimit);
  }
  TournamentRequest::DoneReply Done(const TournamentRequest::Done& d) {
    const Outcome o = Post(TournamentRequest::DoneBody(d));
    EXPECT_EQ(o.code, KXTournamentSocket::kGood) << std::string(o.text.begin(), o.text.end());
    TournamentRequest::DoneReply reply;
    // A reply that cannot be read fails the test but is still returned, so the caller's own checks
    // run on whatever was filled in.
    EXPECT_TRUE(TournamentRequest::ReadDoneReply(o.text, reply)) << reply.tokens;
    return reply;
  }
};

TEST_F(TournamentExchangeTest, AnEmptyBoardGivesANewPlayerTheGentlestComputerOpponentThenTheNearestInRating) {
  struct Case {
    int rating;
    const wchar_t* name;
    int opponentRating;
  };
  // A player with no game finished meets the gentlest, whatever the rating
  // sent; a new player's start is not a game played.
  for (int rating : {900, 1500, 2900}) {
    const TournamentRequest::StartReply r = Start(L"New" + std::to_wstring(rating), 77, rating);
    EXPECT_TRUE(r.computer) << rating;
    EXPECT_EQ(r.name, L"Pebble") << rating;
    EXPECT_EQ(r.rating, 1200) << rating;
    EXPECT_TRUE(r.moves.empty()) << rating;
  }
  EXPECT_EQ(Start(L"New1500", 77, 1500).name, L"Pebble") << "a second start without a game is still a first game";
  // Once a game is on record, the computer opponent nearest the rating.
  TournamentRequest::Done played = DoneGame(L"Ann", L"Oslo", 4242, 900, SampleMoves());
  // A withheld game still counts as played, which takes Ann out of the first-game rule.
  played.storeData = 0;
  Done(played);
  // The smallest distance decides: 1700 is 50 from Garnet's 1650, while 1990 is 10 from Diamond's
  // 2000. Ratings beyond either end, 900 and 2900, get the lowest and the highest opponent.
  const Case cases[] = {{900, L"Pebble", 1200}, {1510, L"Marble", 1500}, {1700, L"Garnet", 1650},
                        {1990, L"Diamond", 2000}, {2900, L"Diamond", 2000}};
  for (const Case& c : cases) {
    const TournamentRequest::StartReply r = Start(L"Ann", 77, c.rating);
    EXPECT_TRUE(r.computer) << c.rating;
    EXPECT_EQ(r.name, c.name) << c.rating;
    EXPECT_EQ(r.rating, c.opponentRating) << c.rating;
    EXPECT_TRUE(r.moves.empty()) << c.rating;
  }
}

TEST_F(TournamentExchangeTest, TheDoneReplyCarriesTheNewRatingAndTheBoardsScores) {
  TournamentRequest::DoneReply first = Done(DoneGame(L"Ann", L"Oslo", 4242, 900, SampleMoves()));
  // 1510 beating 1500 with one game played: K 39, expected 0.514.
  EXPECT_EQ(first.newRating, 1529);
  // With one game on the board the average is that game's own score.
  EXPECT_EQ(first.referenceScore, 900);
  EXPECT_EQ(first.topName, L"Ann");
  EXPECT_EQ(first.topLocation, L"Oslo");
  ASSERT_TRUE(first.hasToday);
  EXPECT_EQ(first.todaysTopScore, 900);
  EXPECT_EQ(first.todaysName, L"Ann");

  // The same seed puts Bob's game on Ann's board, so the average becomes (900 + 500) / 2 = 700
  // while her 900 stays on top.
  TournamentRequest::Done lost = DoneGame(L"Bob", L"Rome", 4242, 500, SampleMoves());
  lost.result = 0.0f;
  const TournamentRequest::DoneReply second = Done(lost);
  // About 20.05 points are lost, and 1489.95 rounds to 1490.
  EXPECT_EQ(second.newRating, 1490);  // 1510 losing to 1500: 39 x -0.514
  EXPECT_EQ(second.referenceScore, 700);  // the board's average
  EXPECT_EQ(second.topName, L"Ann");
  EXPECT_EQ(second.todaysTopScore, 900);

  const std::optional<ServiceStore::Player> ann = service_->Store()->FindPlayer("Ann");
  ASSERT_TRUE(ann);
  EXPECT_EQ(ann->rating, 1529);
  EXPECT_EQ(ann->wins, 1);
  const std::optional<ServiceStore::Player> bob = service_->Store()->FindPlayer("Bob");
  ASSERT_TRUE(bob);
  EXPECT_EQ(bob->losses, 1);
}

TEST_F(TournamentExchangeTest, ALaterPlayerOfTheBoardMeetsTheRecordedGame) {
  Done(DoneGame(L"Ann", L"Oslo", 4242, 900, SampleMoves()));

  // The seed identifies the board: 4242 finds Ann's game, while 4243 below finds none.
  const TournamentRequest::StartReply bob = Start(L"Bob", 4242);
  EXPECT_FALSE(bob.computer);
  EXPECT_EQ(bob.name, L"Ann");
  EXPECT_EQ(bob.location, L"Oslo");
  // Her win had already raised her to 1529, so the offer uses the rating sent with the game and
  // not her current one.
  EXPECT_EQ(bob.rating, 1510);  // her rating when she played it
  EXPECT_EQ(bob.leftoverParts, 0);
  ExpectSameMoves(bob.moves, AsReadBack(SampleMoves()));

  // Not her own game, and not on another board.
  EXPECT_TRUE(Start(L"Ann", 4242).computer);
  EXPECT_TRUE(Start(L"Bob", 4243).computer);
}

TEST_F(TournamentExchangeTest, AGameTheGameWithholdsIsNeverReplayed) {
  // The two games use separate seeds, so each start below has a single candidate and shows one
  // reason for passing it over.
  TournamentRequest::Done paused = DoneGame(L"Ann", L"Oslo", 11, 900, SampleMoves());
  paused.storeData = 0;
  Done(paused);
  Done(DoneGame(L"Cid", L"Lima", 12, 300, {}));  // stored, but nothing to replay
  EXPECT_TRUE(Start(L"Bob", 11).computer);
  EXPECT_TRUE(Start(L"Bob", 12).computer);
}

// Both rivals share board and score, so only the rating can decide: 1800 is 100 from High and 600
// from Low, and 1300 is the other way round.
TEST_F(TournamentExchangeTest, TheRivalClosestInRatingIsChosen) {
  TournamentRequest::Done low = DoneGame(L"Low", L"A", 50, 100, SampleMoves());
  low.rating = 1200;
  TournamentRequest::Done high = DoneGame(L"High", L"B", 50, 100, SampleMoves());
  high.rating = 1900;
  Done(low);
  Done(high);
  EXPECT_EQ(Start(L"Bob", 50, 1800).name, L"High");
  EXPECT_EQ(Start(L"Bob", 50, 1300).name, L"Low");
}

TEST_F(TournamentExchangeTest, ALongRecordTravelsPlainAndOneTooLongForTheAnswerIsNotOffered) {
  // The moves have the same shape in both lists, so only the count matters: 600 still fit in an
  // answer, 2000 do not.
  std::vector<MoveInfo> medium, huge;
  for (int i = 0; i < 600; ++i) medium.push_back(Move(1000 + i * 50, 30, {FrPoint(1, 2), FrPoint(3, 4), FrPoint(5, 6)}));
  for (int i = 0; i < 2000; ++i) huge.push_back(Move(1000 + i * 50, 30, {FrPoint(1, 2), FrPoint(3, 4), FrPoint(5, 6)}));
  Done(DoneGame(L"Ann", L"Oslo", 60, 900, medium));
  // Done expects a good outcome here too: the long game is accepted when reported and only passed
  // over when an opponent is chosen.
  Done(DoneGame(L"Ann", L"Oslo", 61, 900, huge));

  const TournamentRequest::StartReply r = Start(L"Bob", 60);
  EXPECT_FALSE(r.computer);
  ExpectSameMoves(r.moves, medium);
  EXPECT_TRUE(Start(L"Bob", 61).computer);
}

TEST_F(TournamentExchangeTest, PlayersAndRecordsOutliveARestart) {
  Done(DoneGame(L"Ann", L"Oslo", 4242, 900, SampleMoves()));
  // The old service is gone before the new one opens the same folder. Post asks for the port on
  // each call, so it reaches the new service.
  RestartService();

  const TournamentRequest::StartReply bob = Start(L"Bob", 4242);
  EXPECT_EQ(bob.name, L"Ann");
  ExpectSameMoves(bob.moves, AsReadBack(SampleMoves()));
  // The store has to be fetched again, since the earlier one went with the old service.
  const std::optional<ServiceStore::Player> ann = service_->Store()->FindPlayer("Ann");
  ASSERT_TRUE(ann);
  EXPECT_EQ(ann->rating, 1529);
  EXPECT_EQ(ann->games, 1);
  // The board's scores go on from what was kept.
  TournamentRequest::Done cid = DoneGame(L"Cid", L"Lima", 4242, 1000, SampleMoves());
  const TournamentRequest::DoneReply reply = Done(cid);
  // Ann's kept 900 and Cid's 1000 average 950.
  EXPECT_EQ(reply.referenceScore, 950);
  EXPECT_EQ(reply.topName, L"Cid");
}

TEST_F(TournamentExchangeTest, NamesKeepTheirLettersAndLoseTheTokenSeparator) {
  Done(DoneGame(L"Zo\u00eb|x", L"K\u00f8ge", 70, 900, SampleMoves()));
  const TournamentRequest::StartReply r = Start(L"Bob", 70);
  // The bar becomes a space instead of vanishing, so the two parts of the name stay apart.
  EXPECT_EQ(r.name, L"Zo\u00eb x");
  EXPECT_EQ(r.location, L"K\u00f8ge");
  EXPECT_FALSE(r.computer);
}

TEST_F(TournamentExchangeTest, GamesFinishedAtOnceAreAllKept) {
  constexpr int kPlayers = 8;
  std::vector<std::thread> threads;
  // The vector has its full size before the threads start, so each writes its own element and
  // nothing is reallocated; the -1 marks a post that never reported.
  std::vector<int> codes(kPlayers, -1);
  for (int i = 0; i < kPlayers; ++i) {
    threads.emplace_back([this, i, &codes] {
      const std::wstring name = L"P" + std::to_wstring(i);
      codes[i] = Post(TournamentRequest::DoneBody(DoneGame(name, L"X", 90, 100 + i, SampleMoves()))).code;
    });
  }
  // The codes and the store are read only after all threads have ended.
  for (std::thread& t : threads) t.join();
  for (int i = 0; i < kPlayers; ++i) EXPECT_EQ(codes[i], KXTournamentSocket::kGood) << i;
  const std::optional<ServiceStore::BoardStats> stats = service_->Store()->Stats(90, "");
  ASSERT_TRUE(stats);
  EXPECT_EQ(stats->games, kPlayers);
  // The scores run from 100 to 107, so a lost last game would show here as well as in the count.
  EXPECT_EQ(stats->topScore, 100 + kPlayers - 1);
}

}  // namespace
