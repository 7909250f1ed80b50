// The opponents' move sources: the skill table, the computer opponent's
// timing, ranking and rounds on its own board, the replay of recorded
// moves, and the move record itself.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/core/ConfigFile.h"
#include "framework/core/Framework.h"
#include "match3/board/JewelGame.h"
#include "match3/opponents/JewelMover.h"
#include "match3/opponents/JewelMoverAI.h"
#include "match3/levels/JewelSkillLevels.h"
#include "match3/opponents/JewelOpponentSource.h"
#include "match3/opponents/MoveInfo.h"
#include "tests/match3/rules/JewelBoardText.h"
#include "tests/match3/board/RecordingBoardHost.h"

namespace jeweltest {
namespace {

using L = JewelGameLogic;

// The settings come from the given text, so each test can spell out just the keys it depends on.
std::unique_ptr<ConfigFile> Settings(const std::string& text) {
  return std::make_unique<ConfigFile>(L"cfg/jewelmover.cfg", text, nullptr, false, false);
}

// The tournament game's part: recorded moves, replay position, rating.
class Source : public JewelOpponentSource {
 public:
  // Public and plain so that a test can fill in moves, rating and position directly; the movers
  // reach them through the interface below.
  std::vector<MoveInfo> moves;
  int position = 0, rating = 0;
  bool computer = false;
  const std::vector<MoveInfo>& GetOpponentMoves() const override { return moves; }
  int GetReplayPosition() const override { return position; }
  void SetReplayPosition(int p) override { position = p; }
  int GetOpponentRating() const override { return rating; }
  bool IsComputerOpponent() const override { return computer; }
};

class OwnerView : public JewelGame {
 public:
  using JewelGame::JewelGame;
  // Null until the rig sets it, which has to happen before a mover is built on this view.
  Source* source = nullptr;
  JewelOpponentSource* GetOpponentSource() override { return source; }
};

// The player's board on a filled round, its view as owner, the script.
struct MoverRig {
  // The order of these members matters: the view points at the board, host, source and settings,
  // and being declared last it is destroyed first, while they still exist.
  BoardRig board;
  RecordingBoardHost host;
  Source source;
  std::unique_ptr<ConfigFile> settings;
  std::unique_ptr<OwnerView> view;

  // The generator is seeded before the round is started and its items are chosen, so that a test
  // sees the same board on each run.
  explicit MoverRig(const std::string& cfg, unsigned seed = 7, int goal = 1) {
    Framework::SetSeed(seed);
    board.Start(goal);
    board.logic->ChooseRoundItems();
    settings = Settings(cfg);
    // A mover takes its timing from these settings, so they are in place before any test builds
    // one.
    host.opponentSettings = settings.get();
    view = std::make_unique<OwnerView>(&host, board.logic.get(), board.config.get(), nullptr, FrPoint(0, 0));
    view->source = &source;
    // A stopped board gets no moves, so the view has to be set running for the clock tests.
    view->SetStopped(false);
  }
};

// The spread of 0 removes the random extra delay, which lets tests check due times to the
// millisecond.
const char* const kTimingCfg =
    "[ai]\nskill0maxplayerrating=100\nskill0speed=1000\nskill0speedmaxmod=0\n"
    "firstMoveSpeedPercentAdvantage=150\nchainSpeed=300\n";

// The level chosen is the first whose threshold is not below the rating: 100 is still skill 0, 101
// is skill 1. A rating above them all falls back to skill 0. With refining on, speed and spread
// slide towards the next level's while skill and force rate stay: 150 is halfway from 100 to 200,
// so speed is midway between 2000 and 1000 at 1500, and spread midway between 600 and 200 at 400.
TEST(JewelSkillLevels, TableOfRatings) {
  const std::string table =
      "[ai]\nskill0maxplayerrating=100\nskill1maxplayerrating=200\nskill2maxplayerrating=400\n"
      "skill0speed=3000\nskill1speed=2000\nskill2speed=1000\n"
      "skill0speedmaxmod=900\nskill1speedmaxmod=600\nskill2speedmaxmod=200\nskill1forcerate=30\n";
  // The columns after the settings are the rating asked for and the four values expected back.
  struct Case {
    const char* name;
    std::string cfg;
    int rating, skill, speed, spread, force;
  } cases[] = {
      {"at the first threshold", table, 100, 0, 3000, 900, 0},
      {"just above it", table, 101, 1, 2000, 600, 30},
      {"at the third", table, 400, 2, 1000, 200, 0},
      {"above every threshold", table, 5000, 0, 3000, 900, 0},
      {"no thresholds", "[ai]\nskill3speed=10\n", 1, 0, 500, 500, 0},
      {"refined halfway", table + "refineSkillLevels=1\n", 150, 1, 1500, 400, 30},
      {"refined at the previous threshold", table + "refineSkillLevels=1\n", 200, 1, 1000, 200, 30},
      {"refined past the last level's speed", table + "refineSkillLevels=1\n", 300, 2, 600, 100, 0},
      {"speed and spread clamped", "[ai]\nskill0maxplayerrating=9\nskill0speed=0\nskill0speedmaxmod=20000\n", 1, 0,
       1, 10000, 0},
      {"a negative spread reads as 0", "[ai]\nskill0maxplayerrating=9\nskill0speedmaxmod=-700\n", 1, 0, 500, 0, 0},
  };
  for (const Case& c : cases) {
    auto cfg = Settings(c.cfg);
    const JewelSkillLevels s = JewelSkillLevels::Read(cfg.get(), L"ai", c.rating);
    EXPECT_EQ(s.skill, c.skill) << c.name;
    EXPECT_EQ(s.speed, c.speed) << c.name;
    EXPECT_EQ(s.spread, c.spread) << c.name;
    EXPECT_EQ(s.forceRate, c.force) << c.name;
  }
  // Without a config the fallback is 1000 for both, unlike the 500 that stands in for a key
  // missing from a config.
  const JewelSkillLevels none = JewelSkillLevels::Read(nullptr, L"ai", 50);
  EXPECT_EQ(none.speed, 1000);
  EXPECT_EQ(none.spread, 1000);
}

// The string's index is the cell's row and the character's index its column. Targets come in
// falling order of digit, not in reading order: the 9 in row 1 precedes the 2 and the 1 of row 0.
// Missing characters and rows count as having no target.
TEST(JewelSkillLevels, TargetsFromShortAndMissingAiRows) {
  RoundRecord round;
  EXPECT_TRUE(JewelTargetCells(&round).empty());
  round.aiRows = {L"0010000000002", L"9", L""};  // row 1 short, row 2 empty, rows 3..10 missing
  const std::vector<FrPoint> cells = JewelTargetCells(&round);
  ASSERT_EQ(cells.size(), 3u);
  EXPECT_EQ(cells[0], FrPoint(0, 1)) << "digit 9 comes first";
  EXPECT_EQ(cells[1], FrPoint(12, 0));
  EXPECT_EQ(cells[2], FrPoint(2, 0));
}

// The movers take the time from this record and write the move into the same one, so most calls
// get a new record and no old cells are mistaken for a result.
MoveInfo At(int t) {
  MoveInfo m;
  m.time = t;
  return m;
}

// The advantage is 49 percent of the speed of 1000, that is 490, so the first move falls due 1000
// - 490 = 510 ms after the call that starts the clock at 5000. One millisecond earlier must still
// give nothing.
TEST(JewelMoverAI, FirstCallNeverMovesThenSpeedAndAdvantageTimeTheMove) {
  MoverRig rig(kTimingCfg);
  JewelMoverAI ai(rig.view.get());
  ASSERT_TRUE(ai.IsInitialised());
  EXPECT_EQ(ai.GetFirstMoveAdvantage(), 490) << "150 modulo 101 is 49 percent of the speed";
  MoveInfo first = At(5000);
  EXPECT_FALSE(ai.GetNextMove(first, false)) << "the first call only starts the clock";
  MoveInfo early = At(5000 + 509);
  EXPECT_FALSE(ai.GetNextMove(early, false)) << "before speed less the first-move advantage";
  MoveInfo due = At(5000 + 510);
  ASSERT_TRUE(ai.GetNextMove(due, false));
  EXPECT_FALSE(due.cells.empty());
  EXPECT_GT(due.points, 0);
  EXPECT_EQ(ai.GetFirstMoveAdvantage(), 0) << "spent by the first reported move";
  // The AI plays on a board of its own, so its move must leave no points in the player's logic.
  EXPECT_EQ(rig.board.logic->GetScore(), 0) << "the player's board is untouched";
  // Cascade waves come one chain interval apart, then the next move a full
  // speed after the last reported one.
  unsigned t = 5510, last = 5510;
  // The variable last moves on only when a wave is reported, because the waits are measured from
  // there. The limit of 40 rounds keeps an endless cascade from hanging the test; the assertion
  // after the loop then catches it.
  for (int i = 0; i < 40 && ai.IsResolving(); ++i) {
    MoveInfo wait = At(static_cast<int>(last + 299));
    EXPECT_FALSE(ai.GetNextMove(wait, false));
    t = last + 300;
    MoveInfo wave = At(static_cast<int>(t));
    if (ai.GetNextMove(wave, false)) last = t;
  }
  ASSERT_FALSE(ai.IsResolving());
  // The advantage is used up, so the full 1000 applies from here on.
  MoveInfo notYet = At(static_cast<int>(last + 999));
  EXPECT_FALSE(ai.GetNextMove(notYet, false));
  MoveInfo next = At(static_cast<int>(last + 1000));
  EXPECT_TRUE(ai.GetNextMove(next, false));
}

// The delay is random, so 200 calls sample it and only its range is checked; whether a given call
// yields a move is left open.
TEST(JewelMoverAI, ExtraDelayStaysWithinTheSpreadAndStoppedBoardsWait) {
  MoverRig rig("[ai]\nskill0maxplayerrating=100\nskill0speed=100\nskill0speedmaxmod=400\nchainSpeed=1\n");
  JewelMoverAI ai(rig.view.get());
  MoveInfo m = At(100);
  ai.GetNextMove(m, false);
  int t = 100;
  for (int i = 0; i < 200; ++i) {
    t += 50;
    MoveInfo k = At(t);
    ai.GetNextMove(k, false);
    EXPECT_GE(ai.GetExtraDelay(), 0);
    EXPECT_LE(ai.GetExtraDelay(), 400);
  }
  rig.view->SetStopping(true);
  // The time is far beyond speed plus the largest delay, 500 together, so a refusal can come only
  // from the stopping board.
  MoveInfo stopped = At(t + 100000);
  EXPECT_FALSE(ai.GetNextMove(stopped, false)) << "a stopping board asks for nothing but the flush";
}

// With a force rate of 100 the choice to force does not depend on luck. The single target is
// column 6 of row 4.
TEST(JewelMoverAI, ForcedMatchesWithASeededGenerator) {
  MoverRig rig("[ai]\nskill0maxplayerrating=100\nskill0speed=100\nskill0speedmaxmod=0\nskill0forcerate=100\n"
               "chainSpeed=1\n");
  // The rows have to be set before the AI is built, since its target list is already filled right
  // after construction.
  rig.board.round->aiRows.assign(11, L"0000000000000");
  rig.board.round->aiRows[4] = L"0000005000000";
  JewelMoverAI ai(rig.view.get());
  ASSERT_EQ(ai.GetTargets().size(), 1u);
  MoveInfo m = At(10);
  ai.GetNextMove(m, false);
  // The clock starts at 10 and the speed is 100; these settings name no first-move advantage, so
  // the move is due at 110.
  MoveInfo forced = At(110);
  ASSERT_TRUE(ai.GetNextMove(forced, false));
  // The target and its two left neighbours turn; the target is no longer one.
  ASSERT_GE(forced.cells.size(), 3u);
  EXPECT_EQ(forced.cells[0], FrPoint(6, 4));
  EXPECT_EQ(forced.cells[1], FrPoint(5, 4));
  EXPECT_EQ(forced.cells[2], FrPoint(4, 4));
  EXPECT_TRUE(ai.GetTargets().empty());
}

// Each board offers two rival matches, so the ranking has something to decide. In the first,
// lifting the 2 of the lower row would line up 2s above, yet the gold move wins. In the second,
// swapping cells 0 and 1 or cells 4 and 5 both line up three 2s, and the latter touches the target
// in column 5.
TEST(JewelMoverAI, RankMovesOrderOnFixtureBoards) {
  struct Case {
    const char* name;
    Board items;
    bool bonus;
    FrPoint expectA, expectB;
  } cases[] = {
      // rationed gold (kind 20, 'k') moved right meets two of its kind.
      {"free gold lining up", {"2323", "k2kk"}, false, {0, 0}, {1, 0}},
      {"the move touching the target", {"232232"}, false, {4, 0}, {5, 0}},
  };
  for (const Case& c : cases) {
    MoverRig rig("[ai]\nskill0maxplayerrating=1\nskill1maxplayerrating=1000\nskill2maxplayerrating=2000\n");
    // A rating of 1500 lies between the thresholds 1000 and 2000, which gives skill 2. It is read
    // when the AI is built, so it is set before.
    rig.source.rating = 1500;
    rig.board.Board(c.items);
    rig.board.round->aiRows = {L"0000010000000"};
    JewelMoverAI ai(rig.view.get());
    ASSERT_EQ(ai.GetSkill(), 2) << c.name;
    // RankMoves returns an index into the lists of first and second cells, so the moves have to be
    // found before it is called.
    ai.GetBoard()->FindPossibleMoves(false);
    const int i = ai.RankMoves();
    ASSERT_GE(i, 0) << c.name;
    const FrPoint a = ai.GetBoard()->GetFirstCells()[static_cast<size_t>(i)];
    const FrPoint b = ai.GetBoard()->GetSecondCells()[static_cast<size_t>(i)];
    // A swap is the same move from either end, so both orders are accepted.
    EXPECT_TRUE((a == c.expectA && b == c.expectB) || (a == c.expectB && b == c.expectA))
        << c.name << ": " << a.x << "," << a.y << " " << b.x << "," << b.y;
  }
}

// The last string is row 0, so the 2s lie at columns 0 and 2 with the gap between them at (1,0). A
// piece coming from one of those two cells leaves it empty, and the one 2 that remains is not
// enough for a line.
TEST(JewelMoverAI, WouldLineUpIgnoresTheSourceCell) {
  MoverRig rig(kTimingCfg);
  rig.board.Board({"...", "2.2"});
  JewelMoverAI ai(rig.view.get());
  EXPECT_TRUE(ai.WouldLineUp(2, 1, 0, 1, 1)) << "from above: the row neighbours count";
  EXPECT_FALSE(ai.WouldLineUp(2, 1, 0, 2, 0)) << "coming from the right, that cell is not a partner";
  EXPECT_FALSE(ai.WouldLineUp(2, 1, 0, 0, 0)) << "coming from the left likewise";
  EXPECT_FALSE(ai.WouldLineUp(3, 1, 0, 1, 1));
}

// Rounds played to the end on the AI's own board.
struct RoundEnd {
  bool finished, bonus;
  int specials;
};
// The board is cut down to three rows of 13 cells, so a round can be played to its end quickly.
// The function plays by the clock, then flushes, and returns how the round ended.
RoundEnd PlayRound(int mode, int maxSpecials) {
  MoverRig rig("[ai]\nskill0maxplayerrating=1\nskill0speed=10\nskill0speedmaxmod=0\nchainSpeed=1\n"
               "bonusChainSpeed=1\nmaxSpecials=" +
               std::to_string(maxSpecials) + "\n");
  rig.host.gameMode = mode;
  rig.board.round->rows.assign(11, L"0000000000000");
  rig.board.round->rows[0] = L"3333333333333";
  rig.board.round->rows[1] = L"3333333333333";
  rig.board.round->rows[2] = L"3333333333333";
  // The rig has already begun a round with the old rows, so the round is set up again and its
  // items chosen anew before the AI is built on it.
  rig.board.logic->InitRound(rig.board.round);
  rig.board.logic->ChooseRoundItems();
  JewelMoverAI ai(rig.view.get());
  int t = 0, finals = 0;
  MoveInfo m = At(t);
  ai.GetNextMove(m, false);
  // Bonus mode does not finish by itself, so the loop leaves it after step 3000, which gives it
  // time to make moves; the limit of 20000 stops a round that never ends. Each step of 20 ms is
  // longer than the speed of 10.
  for (int i = 0; i < 20000 && !ai.IsFinished() && !(ai.IsBonusMode() && i > 3000); ++i) {
    t += 20;
    MoveInfo k = At(t);
    ai.GetNextMove(k, false);
    EXPECT_LE(ai.GetSpecialsCounted(), maxSpecials);
  }
  // Free gold has no use once the board is complete, so none may remain on the AI's board.
  if (ai.IsBonusMode()) {
    EXPECT_EQ(ai.GetBoard()->CountItemsOfKind(L::kRationedGold), 0);
  }
  // Flushing hands out what is left until it answers false. Just one of those records may carry
  // the bonus flag, or the final points would be counted twice.
  for (int i = 0; i < 100; ++i) {
    MoveInfo f = At(t);
    if (!ai.GetNextMove(f, true)) break;
    finals += f.bonus;
  }
  EXPECT_EQ(finals, 1) << "one final record";
  return {ai.IsFinished(), ai.IsBonusMode(), ai.GetSpecialsCounted()};
}

// The game mode alone decides the ending: the opponent game finishes, the other goes on in bonus
// mode without finishing. The small cap of 2 in the second round is there to be reached.
TEST(JewelMoverAI, OpponentGameStopsWhenAllIsGoldTournamentGoesOnInBonusMode) {
  const RoundEnd opponent = PlayRound(JewelBoardHost::kGameModeOpponent, 399);
  EXPECT_TRUE(opponent.finished);
  EXPECT_FALSE(opponent.bonus);
  const RoundEnd tournament = PlayRound(1, 2);
  EXPECT_FALSE(tournament.finished);
  EXPECT_TRUE(tournament.bonus);
  EXPECT_LE(tournament.specials, 2) << "maxSpecials caps the round's count";
}

// The projection turns the time left into moves at one per 1000 ms. If there were 10 spaces, 18
// moves would remain: 10 gold ones at 51 make 510, and the other 8 give 6 silver runs at 26, or
// 156, so 666 together.
TEST(JewelMoverAI, ScoreStoppedAndProjected) {
  MoverRig rig("[ai]\nskill0maxplayerrating=100\nskill0speed=1000\nskill0speedmaxmod=0\n");
  JewelMoverAI ai(rig.view.get());
  const int spaces = ai.GetBoard()->CountSpacesLeft();
  ASSERT_GT(spaces, 0);
  rig.host.roundTimeLeft = 1000 * (spaces + 8);
  // spaces moves earn gold, 8 left earn 3 x (8 / 4) silver runs at skill 0.
  EXPECT_EQ(ai.GetScore(), spaces * (50 + 1) + 6 * (25 + 1));
  rig.host.roundTimeLeft = -5;
  EXPECT_EQ(ai.GetScore(), 0) << "no time left projects nothing";
  rig.view->SetStopped(true);
  EXPECT_EQ(ai.GetScore(), 0);
  MoveInfo f = At(0);
  EXPECT_FALSE(ai.GetNextMove(f, true)) << "the clock never started";
}

// The three recorded moves are worth 10, 20 and 30 points. One call hands out one move, so at time
// 200 two calls are needed for the two moves that are due, and a third gets nothing although a
// move at 300 remains.
TEST(JewelMoverHistorical, ReplayByClockAndByFlush) {
  MoverRig rig(kTimingCfg);
  for (int t : {100, 200, 300}) {
    MoveInfo m = At(t);
    m.points = t / 10;
    m.cells = {FrPoint(t / 100, 1)};
    rig.source.moves.push_back(m);
  }
  JewelMoverHistorical replay(rig.view.get());
  EXPECT_EQ(replay.GetScore(), 60);
  MoveInfo early = At(99);
  EXPECT_FALSE(replay.GetNextMove(early, false));
  MoveInfo due = At(200);
  ASSERT_TRUE(replay.GetNextMove(due, false));
  EXPECT_EQ(due.points, 10);
  ASSERT_TRUE(replay.GetNextMove(due, false));
  EXPECT_EQ(due.cells, std::vector<FrPoint>{FrPoint(2, 1)});
  MoveInfo later = At(200);
  EXPECT_FALSE(replay.GetNextMove(later, false));
  EXPECT_TRUE(replay.GetNextMove(later, true)) << "a flush takes the rest whatever its time";
  EXPECT_EQ(later.points, 30);
  EXPECT_FALSE(replay.GetNextMove(later, true));
  EXPECT_EQ(replay.GetScore(), 60) << "all recorded moves, replayed or not";
}

// The original is cleared after the copy is taken, so a copy that shared the cells with it would
// come out empty.
TEST(MoveInfo, ACopyKeepsItsCellsAfterTheOriginalIsCleared) {
  MoveInfo original;
  original.time = 5;
  original.cells = {FrPoint(1, 2), FrPoint(3, 4)};
  original.points = 7;
  original.goldGained = 1;
  original.goldUsed = 2;
  original.bonus = true;
  const MoveInfo copy(original);
  original.Clear();
  EXPECT_TRUE(original.cells.empty());
  EXPECT_EQ(original.points + original.goldGained + original.goldUsed + original.time, 0);
  EXPECT_FALSE(original.bonus);
  EXPECT_EQ(copy.cells, (std::vector<FrPoint>{FrPoint(1, 2), FrPoint(3, 4)}));
  EXPECT_EQ(copy.points, 7);
  EXPECT_TRUE(copy.bonus);
}

}  // namespace
}  // namespace jeweltest
