// The tournament game's side of the exchange, against a recording host:
// the player record, the store-data and blacklist rule, the statistics,
// the local rating, the replies and the states they lead to.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "match3/opponents/JewelMover.h"
#include "match3/flow/JewelStates.h"
#include "match3/meta/JewelGameTournament.h"
#include "match3/meta/TournamentHost.h"
#include "tests/match3/flow/JewelScriptTournamentSupport.h"
#include "tests/match3/board/JewelSpriteRig.h"
#include "tests/support/TournamentForm.h"

namespace jeweltest {
namespace tournamentexchange {

using Form = testsupport::TournamentForm;
using Host = tournamenttest::Host;
using tournamenttest::FixedMover;

// Runs the tournament game on a one-row board with no server and no running script. The host th
// supplies the scores, counts and ratings and records the states, messages and logs the game asks
// for; replies are handed in as text.
class TournamentGameExchangeTest : public SpriteFixture {
 protected:
  void SetUp() override {
    SpriteFixture::SetUp();
    rig.Board({"333"});
    game = std::make_unique<JewelGameTournament>(&host, rig.logic.get(), rig.config.get(), marker, FrPoint(200, 500));
    game->SetTournamentHost(&th);
  }
  void TearDown() override {
    // The game was given raw pointers to the rig's logic and config, so it has to go before the
    // base fixture takes them down.
    game.reset();
    SpriteFixture::TearDown();
  }
  // Sending is more than reading the text: it also counts the board in the statistics and applies
  // the blacklist rule, so each call can change the host.
  Form SendDone() {
    game->SendDoneRequest();
    return Form::Read(game->GetRequestText());
  }
  // A pair of the state asked for and its delay. With no request yet it answers -1, -1, which
  // matches no expected state and avoids calling back() on an empty vector.
  std::pair<int, int> LastState() const { return th.states.empty() ? std::make_pair(-1, -1) : th.states.back(); }

  Host th;
  std::unique_ptr<JewelGameTournament> game;
};

TEST_F(TournamentGameExchangeTest, StartRequestLoadsThePlayerRecordAndShowsTheConnectingMessage) {
  th.counts = {{L"wins", 4}, {L"loses", 2}, {L"ties", 1}, {L"curstreak", 2}};
  th.experience = 7;
  th.rating = 1555;
  // The record is not loaded beforehand; the start request does that itself, which the checks
  // below rely on.
  game->SendStartRequest();
  const TournamentPlayerRecord& p = game->GetPlayerRecord();
  EXPECT_EQ(p.name, L"Ann");
  EXPECT_EQ(p.wins, 4);
  EXPECT_EQ(p.losses, 2);
  EXPECT_EQ(p.ties, 1);
  EXPECT_EQ(p.currentStreak, 2);
  EXPECT_EQ(p.experience, 7);
  const Form f = Form::Read(game->GetRequestText());
  EXPECT_EQ(f.Get(L"command"), L"start");
  EXPECT_EQ(f.Get(L"rating"), L"1555");
  // 0 marks a start request and 1 a done request. The kind decides how the next reply is read.
  EXPECT_EQ(game->GetRequestKind(), 0);
  EXPECT_EQ(LastState(), std::make_pair(JewelState::kTournamentConnect, 550));
  game->ShowConnectDialog();
  EXPECT_EQ(th.messages.back(), L"dialogconnect/150");
  EXPECT_EQ(LastState(), std::make_pair(JewelState::kTournamentSend, 600));
  // The player's name never reaches the log.
  for (const std::wstring& line : th.logs) EXPECT_EQ(line.find(L"Ann"), std::wstring::npos) << line;
}

TEST_F(TournamentGameExchangeTest, WinningSendsStoreDataEvenAfterAPauseAndHighScoresAreBlacklisted) {
  game->LoadPlayerRecord();
  // The score to beat in every step of this test: 6000 wins and 4000 loses.
  game->AddOpponentScore(5000);
  th.score = 6000;
  th.storeData = 0;  // a long pause cleared it
  EXPECT_EQ(SendDone().Get(L"storedata"), L"1");
  EXPECT_EQ(th.blacklistWrites, 0);
  // A loss after a pause keeps it cleared.
  th.score = 4000;
  // Cleared again so that this step does not depend on what the win before it left in the host.
  th.storeData = 0;
  EXPECT_EQ(SendDone().Get(L"storedata"), L"0");
  // 17000 blacklists the player once; from then on storedata is 0.
  th.score = 17000;
  EXPECT_EQ(SendDone().Get(L"storedata"), L"0");
  EXPECT_TRUE(th.blacklisted);
  EXPECT_EQ(th.blacklistWrites, 1);
  // The same winning score gave 1 at the start of the test; only the blacklisting in between turns
  // it into 0.
  th.score = 6000;
  EXPECT_EQ(SendDone().Get(L"storedata"), L"0");
  EXPECT_EQ(th.blacklistWrites, 1);
  // 16999 does not.
  Host clean;
  game->SetTournamentHost(&clean);
  // Needs a host of its own, because th is blacklisted by now and would give 0 for any score.
  // 16999 is the highest score that is still accepted.
  clean.score = 16999;
  EXPECT_EQ(SendDone().Get(L"storedata"), L"1");
  EXPECT_FALSE(clean.blacklisted);
}

TEST_F(TournamentGameExchangeTest, DoneRequestCountsTheGameAndGoesToTheConnectingMessage) {
  // 9 + 3 + 0 = 12 games before this one. The tie makes 13, which is the number stored, and ends
  // the streak of 4.
  th.counts = {{L"wins", 9}, {L"loses", 3}, {L"ties", 0}, {L"curstreak", 4}};
  game->LoadPlayerRecord();
  game->AddOpponentScore(3000);
  th.score = 3000;
  MoveInfo m;
  m.time = 100;
  m.points = 30;
  m.cells = {{1, 1}};
  game->RecordMove(game->GetPlayerRecord(), m);
  const Form f = SendDone();
  EXPECT_EQ(f.Get(L"result"), L"0.5");
  EXPECT_EQ(f.Get(L"experience"), L"20");  // 13 games are sent as 20
  // The move's time and points, then the number of cells, one pair for each cell, and two closing
  // numbers. A move without cells therefore takes five numbers and this one seven.
  EXPECT_EQ(f.Get(L"pdata"), L"100,30,1,1,1,0,0");
  EXPECT_TRUE(f.IntegrityHolds());
  EXPECT_EQ(f.Get(L"oppscore"), L"3000");  // the computer opponent
  EXPECT_EQ(th.counts[L"ties"], 1);
  EXPECT_EQ(th.counts[L"curstreak"], 0);
  EXPECT_EQ(th.storedExperience, 13);
  EXPECT_EQ(th.questRound, 3);
  EXPECT_EQ(th.questScore, 3000);
  EXPECT_EQ(game->GetRequestKind(), 1);
  EXPECT_EQ(LastState(), std::make_pair(JewelState::kTournamentConnect, 600));
}

TEST_F(TournamentGameExchangeTest, StatisticsFollowTheOpponentsScore) {
  FixedMover mover(5000);
  th.opponent = &mover;
  th.counts = {{L"wins", 1}, {L"loses", 1}, {L"ties", 1}, {L"curstreak", 1}};
  const struct {
    int score;
    float result;
    int wins, losses, ties, streak;
  } cases[] = {{6000, 1.0f, 2, 1, 1, 2}, {4000, 0.0f, 1, 2, 1, 0}, {5000, 0.5f, 1, 1, 2, 0}};
  for (const auto& c : cases) {
    // UpdateStatistics writes the new counts back to the host, so they are reset for each case.
    // LoadPlayerRecord then takes them into the game and lets the next board be counted.
    th.counts = {{L"wins", 1}, {L"loses", 1}, {L"ties", 1}, {L"curstreak", 1}};
    game->LoadPlayerRecord();
    th.score = c.score;
    game->UpdateStatistics();
    EXPECT_EQ(game->GetResult(), c.result) << c.score;
    EXPECT_EQ(th.counts[L"wins"], c.wins) << c.score;
    EXPECT_EQ(th.counts[L"loses"], c.losses) << c.score;
    EXPECT_EQ(th.counts[L"ties"], c.ties) << c.score;
    EXPECT_EQ(th.counts[L"curstreak"], c.streak) << c.score;
    // Each case starts from 1 + 1 + 1 = 3 games and adds one, so the stored experience is 4
    // whatever the result.
    EXPECT_EQ(th.storedExperience, c.wins + c.losses + c.ties) << c.score;
  }
}

TEST_F(TournamentGameExchangeTest, LocalRatingGainsByExperienceAndATieKeepsIt) {
  FixedMover mover(5000);
  th.opponent = &mover;
  const struct {
    int games, score, rating;
  } cases[] = {{10, 6000, 1530}, {11, 6000, 1515}, {0, 6000, 1540}, {10, 4000, 1470}, {25, 4000, 1485},
               {10, 5000, 1500}, {-3, 6000, 1540}};
  for (const auto& c : cases) {
    th.counts = {{L"wins", c.games > 0 ? c.games : 0}};
    th.experience = c.games;
    th.rating = 1500;
    game->LoadPlayerRecord();
    th.score = c.score;
    EXPECT_EQ(game->UpdateRating(), c.rating) << c.games << " " << c.score;
    EXPECT_EQ(th.updatedRating, c.rating);
    EXPECT_EQ(game->GetNewRating(), c.rating);
  }
  // Without an opponent nothing changes.
  th.opponent = nullptr;
  // -1 is a value the game would not store here, so finding it unchanged proves that the host was
  // not called.
  th.updatedRating = -1;
  th.storedExperience = -1;
  th.counts.clear();
  game->LoadPlayerRecord();
  EXPECT_EQ(game->UpdateRating(), 1500);
  EXPECT_EQ(th.updatedRating, -1);
  EXPECT_EQ(th.storedExperience, -1);  // no statistics either
}

// A done request whose reply never arrives or is too short: the quit's or
// the script's end's local rating still comes, the board counts once.
TEST_F(TournamentGameExchangeTest, ABoardWhoseDoneReplyIsLostCountsOnce) {
  FixedMover mover(5000);
  th.opponent = &mover;
  const struct {
    const char* name;
    int code;           // the request's outcome
    const wchar_t* reply;
  } cases[] = {{"connection error", 4, L"No connection"}, {"short reply", 0, L"1530|8000|1"}};
  for (const auto& c : cases) {
    th.counts = {{L"wins", 3}, {L"loses", 1}, {L"ties", 0}, {L"curstreak", 3}};
    th.experience = 4;
    th.rating = 1500;
    th.updatedRating = -1;
    // Loading the record starts a new board, so the second case is counted although the first one
    // already was.
    game->LoadPlayerRecord();
    th.score = 6000;
    EXPECT_EQ(SendDone().Get(L"experience"), L"5") << c.name;
    game->OnRequestFinished(c.code, c.reply);
    // Only a request that succeeded has a reply to parse. This one has three fields where eight
    // are needed, so it is refused as a whole and its 1530 is not taken as the rating.
    if (c.code == 0) EXPECT_FALSE(game->ParseServerReply()) << c.name;
    EXPECT_EQ(th.updatedRating, -1) << c.name;
    // The player leaves: the rating moves by the factor of 4 games before.
    EXPECT_EQ(game->UpdateRating(), 1536) << c.name;
    // The done request has already raised the experience to 5, yet the step is 40 - 4 = 36, taken
    // from the games before this board; 5 would have given 1535.
    EXPECT_EQ(th.updatedRating, 1536) << c.name;
    EXPECT_EQ(th.counts[L"wins"], 4) << c.name;
    EXPECT_EQ(th.counts[L"curstreak"], 4) << c.name;
    EXPECT_EQ(th.storedExperience, 5) << c.name;
    // The done request again (the board's end reached twice): no more.
    SendDone();
    // The board is marked as counted by now, so neither the second request nor this call adds a
    // win or a game.
    game->UpdateRating();
    EXPECT_EQ(th.counts[L"wins"], 4) << c.name;
    EXPECT_EQ(th.storedExperience, 5) << c.name;
  }
}

TEST_F(TournamentGameExchangeTest, RequestOutcomeLeadsToTheReplyOrTheErrorMessage) {
  // The connecting message is still open when the request ends; it has to be closed before the
  // error message can take its place.
  th.messageOpen = true;
  game->OnRequestFinished(4, L"No connection", L"Check the cable");
  EXPECT_EQ(th.disposed, 1);
  EXPECT_EQ(LastState(), std::make_pair(JewelState::kTournamentConnectError, 600));
  game->ShowConnectErrorDialog();
  EXPECT_EQ(th.messages.back(), L"dialogconnecterror/137");
  EXPECT_EQ(th.texts[531], L"No connection");
  // Position 0 means the text begins with the hint; more may follow it.
  EXPECT_EQ(th.texts[532].find(L"Check the cable"), 0u);
  // No request was sent in this test, so the reply is read as one to a start request: name,
  // location, rating, and 1 for a computer opponent.
  game->OnRequestFinished(0, L"Bea|Leeds|1610|1", L"");
  EXPECT_EQ(LastState(), std::make_pair(JewelState::kTournamentReply, 600));
  game->OnReplyReceived();
  EXPECT_EQ(game->GetOpponentRecord().name, L"Bea");
  EXPECT_EQ(game->GetOpponentRecord().rating, 1610);
  EXPECT_TRUE(game->IsComputerOpponent());
  EXPECT_EQ(LastState(), std::make_pair(JewelState::kBoardImage, 500));
}

TEST_F(TournamentGameExchangeTest, DoneReplyGoesOnOrHoldsWithTheSmallDataMessage) {
  // Makes the request kind 1, without which OnReplyReceived would read the text below as opponent
  // data.
  game->SendDoneRequest();
  th.score = 9000;
  // Drops the state the request itself asked for, so that LastState shows only what the reply led
  // to.
  th.states.clear();
  th.messageOpen = true;
  game->SetReplyText(L"1530|8000|1|a|b|2|Top|Town");
  game->OnReplyReceived();
  EXPECT_EQ(game->GetNewRating(), 1530);
  EXPECT_EQ(game->GetReferenceScore(), 8000);
  EXPECT_EQ(th.updatedRating, 1530);
  EXPECT_TRUE(th.shown[12]);  // the player beat the reference score
  // The next tick's change (a request without delay is never due).
  EXPECT_EQ(LastState(), std::make_pair(JewelState::kAwardTrophies, 1));
  EXPECT_EQ(game->GetTodaysTopScoreName(), L"");

  // The three extra fields are today's top score with its name and location. The reference score
  // is now 9500, above the player's 9000, so element 12 is hidden again.
  game->SetReplyText(L"1530|9500|1|a|b|2|Top|Town|12000|Day|City");
  th.states.clear();
  game->OnReplyReceived();
  EXPECT_FALSE(th.shown[12]);
  EXPECT_EQ(game->GetTodaysTopScore(), 12000);
  EXPECT_EQ(game->GetTodaysTopScoreLocation(), L"City");

  th.states.clear();
  th.updatedRating = -1;
  // Seven fields, one short of the eight a done reply needs. Nothing from it is used: the rating
  // stays at -1 and no state is asked for.
  game->SetReplyText(L"1530|8000|1|a|b|2|Top");
  game->OnReplyReceived();
  EXPECT_TRUE(th.states.empty());  // 189 holds until a button is pressed
  EXPECT_EQ(th.messages.back(), L"dialogconnecterror/137");
  EXPECT_NE(th.texts[531].find(L"7 / 8"), std::wstring::npos);
  EXPECT_EQ(th.updatedRating, -1);
}

TEST_F(TournamentGameExchangeTest, OpponentGameTakesItsOpponentFromTheLevel) {
  // No reply text is set: in an opponent game the rating, name and location come from the host's
  // level, and the answer is 0 for success.
  th.opponentGame = true;
  EXPECT_EQ(game->ParseOpponentData(), 0);
  EXPECT_EQ(game->GetOpponentRecord().rating, 1720);
  EXPECT_EQ(game->GetOpponentRecord().name, L"level name");
  EXPECT_EQ(game->GetOpponentRecord().location, L"level location");
  EXPECT_TRUE(game->IsComputerOpponent());
}

TEST_F(TournamentGameExchangeTest, StartReplyWithARecordGivesTheRecordedOpponent) {
  // Twelve numbers for two moves: seven for the first, which has one cell, and five for the
  // second, which has none.
  game->SetReplyText(L"Bea|Leeds|1610|0|" + TournamentRequest::Field(L"100,30,1,1,1,0,0,200,60,0,0,0"));
  EXPECT_EQ(game->ParseOpponentData(), 0);
  EXPECT_FALSE(game->IsComputerOpponent());
  EXPECT_EQ(game->GetOpponentMoves().size(), 2u);
  EXPECT_EQ(game->GetOpponentRecord().flag, 0);
  // Two numbers cannot make up a move, so the answer is 1. The two moves from the reply before
  // must be gone as well, or the old record would be played for the new opponent.
  game->SetReplyText(L"Bea|Leeds|1610|0|1,2");
  EXPECT_EQ(game->ParseOpponentData(), 1);
  EXPECT_TRUE(game->GetOpponentMoves().empty());
  EXPECT_NE(th.logs.back().find(L"Only 2 pdata tokens"), std::wstring::npos);
}

}  // namespace tournamentexchange
}  // namespace jeweltest
