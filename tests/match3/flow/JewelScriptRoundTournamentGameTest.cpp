// The tournament game's board view: a board like any other that keeps both
// sides' records and tells the opponents whom they play.
#include <gtest/gtest.h>

#include "match3/meta/JewelGameTournament.h"
#include "tests/match3/board/JewelSpriteRig.h"

namespace jeweltest {
namespace roundtournamentgame {

// Checks that a tournament board keeps separate move records for the two sides and shows the
// opponent's one through its opponent-source interface. Tests of the board call Make first, which
// builds the game over the rig's one-row model; the record's reset is tested without a board.
class TournamentGameTest : public SpriteFixture {
 protected:
  void TearDown() override {
    // The game was given raw pointers to the rig's logic and config, so it is destroyed before the
    // base tear-down runs.
    game.reset();
    SpriteFixture::TearDown();
  }
  void Make() {
    rig.Board({"333"});
    game = std::make_unique<JewelGameTournament>(&host, rig.logic.get(), rig.config.get(), marker, FrPoint(200, 500));
  }
  std::unique_ptr<JewelGameTournament> game;
};

TEST_F(TournamentGameTest, StartsWithEmptyRecordsAndTheComputerAsOpponent) {
  Make();
  EXPECT_EQ(game->GetNewRating(), 1500);
  EXPECT_EQ(game->GetOpponentScore(), 0);
  EXPECT_TRUE(game->GetPlayerRecord().moves.empty());
  EXPECT_TRUE(game->GetOpponentRecord().name.empty());
  JewelOpponentSource* source = game->GetOpponentSource();
  // The game is its own opponent source, so changes made on the game can be read back through this
  // pointer.
  ASSERT_EQ(source, static_cast<JewelOpponentSource*>(game.get()));
  EXPECT_TRUE(source->IsComputerOpponent());
  EXPECT_EQ(source->GetReplayPosition(), 0);
  // It is a board view: its cells were built over the model's board.
  EXPECT_NE(game->GetSpace(1, 0), nullptr);
}

TEST_F(TournamentGameTest, RecordMoveAppendsACopyAndTheOpponentsSeeTheirMoves) {
  Make();
  MoveInfo move;
  move.time = 1200;
  move.cells = {FrPoint(1, 2), FrPoint(3, 4)};
  move.points = 75;
  move.goldGained = 1;
  EXPECT_EQ(game->RecordMove(game->GetOpponentRecord(), move), 1);
  move.cells.push_back(FrPoint(5, 6));  // the record keeps its own copy
  move.points = 10;
  // The result is 1 again although the record now holds two moves, so it is not the record's
  // length.
  EXPECT_EQ(game->RecordMove(game->GetOpponentRecord(), move), 1);
  const std::vector<MoveInfo>& moves = game->GetOpponentSource()->GetOpponentMoves();
  ASSERT_EQ(moves.size(), 2u);
  EXPECT_EQ(moves[0].cells.size(), 2u);
  EXPECT_EQ(moves[0].points, 75);
  EXPECT_EQ(moves[0].goldGained, 1);
  EXPECT_EQ(moves[1].cells.size(), 3u);
  EXPECT_TRUE(game->GetPlayerRecord().moves.empty());
  game->SetReplayPosition(1);
  EXPECT_EQ(game->GetReplayPosition(), 1);
  // A negative position is stored as 0: -4 reads back as 0, not as the earlier 1.
  game->SetReplayPosition(-4);
  EXPECT_EQ(game->GetReplayPosition(), 0);
  game->GetOpponentRecord().rating = 1720;
  EXPECT_EQ(game->GetOpponentSource()->GetOpponentRating(), 1720);
  game->SetComputerOpponent(false);
  EXPECT_FALSE(game->GetOpponentSource()->IsComputerOpponent());
}

TEST_F(TournamentGameTest, ARecordResetsToEmpty) {
  TournamentPlayerRecord record;
  record.name = L"ada";
  record.rating = 1600;
  record.moves.resize(3);
  record.Reset();
  EXPECT_TRUE(record.name.empty());
  // A reset record's rating is 0, unlike the 1500 a new game gives as its new rating.
  EXPECT_EQ(record.rating, 0);
  EXPECT_TRUE(record.moves.empty());
}

}  // namespace roundtournamentgame
}  // namespace jeweltest
