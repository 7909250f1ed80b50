// The tournament's board and seed, kept per board in the player file, and
// which quests a location offers.
#include <gtest/gtest.h>

#include <string>

#include "tests/match3/flow/JewelScriptRoundSupport.h"

namespace roundboards {

using roundtest::RoundFixture;

class TournamentBoard : public RoundFixture {
 protected:
  int Seed(int board) {
    return static_cast<int>(
        static_cast<double>(Script()->GetPlayerFile()->Value(L"seed", L"seed" + std::to_wstring(board), -1.0)));
  }
};

// The gold quests of tournament boards first to last as completed.
std::string Completed(int first, int last) {
  std::string q;
  for (int r = first; r <= last; ++r) q += "r3-l" + std::to_string(r) + "-q2=1\n";
  return q;
}

struct BoardCase {
  const char* name;
  std::string player;
  int board;  // 0: any of the level's
  int seed;   // -1: any of the board's hundred
};

TEST_F(TournamentBoard, ExperienceAndStoredSeedsChooseTheBoardAndItsSeed) {
  const BoardCase cases[] = {
      {"first game", "[tournament]\nexperience=0\n", 1, -1},
      {"tenth game", "[tournament]\nexperience=9\n", 10, -1},
      {"stored seed wraps", "[tournament]\nexperience=1\n[seed]\nseed2=299\n", 2, 200},
      {"stored seed steps on", "[tournament]\nexperience=1\n[seed]\nseed2=250\n", 2, 251},
      // 95 games played and five boards never completed: the hundredth
      // game cannot wait for chance, the highest unplayed board comes first.
      {"unplayed before the hundredth", "[tournament]\nexperience=95\n[quests]\n" + Completed(1, 7), 12, -1},
      {"unplayed, highest first", "[tournament]\nexperience=96\n[quests]\n" + Completed(1, 7) + Completed(12, 12),
       11, -1},
      {"unplayed, all done", "[tournament]\nexperience=95\n[quests]\n" + Completed(1, 12), 0, -1},
      {"unplayed, time enough", "[tournament]\nexperience=95\n[quests]\n" + Completed(1, 8), 0, -1},
  };
  for (const BoardCase& k : cases) {
    UsePlayerFile(k.player);
    Script()->ChooseTournamentBoard();
    const int board = Script()->GetTournamentBoard();
    if (k.board) {
      EXPECT_EQ(board, k.board) << k.name;
    } else {
      EXPECT_GE(board, 1) << k.name;
      EXPECT_LE(board, 12) << k.name;
    }
    const int seed = Script()->GetTournamentSeed();
    if (k.seed >= 0) {
      EXPECT_EQ(seed, k.seed) << k.name;
    } else {
      EXPECT_GE(seed, board * 100) << k.name;
      EXPECT_LE(seed, board * 100 + 99) << k.name;
    }
    EXPECT_EQ(Seed(board), seed) << k.name;  // kept for the next game on the board
    EXPECT_EQ(Logic()->GetLevelNumber(), 3) << k.name;
    EXPECT_EQ(Logic()->GetRoundNumber(), board) << k.name;
    EXPECT_EQ(Logic()->GetQuestType(), 2) << k.name;
  }
}

TEST_F(TournamentBoard, TheNextGameOnABoardTakesTheNextSeed) {
  UsePlayerFile("[tournament]\nexperience=4\n");
  Script()->ChooseTournamentBoard();
  const int first = Script()->GetTournamentSeed();
  Script()->ChooseTournamentBoard();
  EXPECT_EQ(Script()->GetTournamentSeed(), first == 599 ? 500 : first + 1);
}

class ShortTournament : public TournamentBoard {
 protected:
  ShortTournament() { tournamentRounds = 8; }
};

TEST_F(ShortTournament, ALevelOfEightRoundsKeepsTheFirstGamesOnItsBoards) {
  for (const int experience : {0, 7, 8, 9}) {
    UsePlayerFile("[tournament]\nexperience=" + std::to_string(experience) + "\n");
    Script()->ChooseTournamentBoard();
    EXPECT_EQ(Script()->GetTournamentBoard(), experience < 8 ? experience + 1 : 8) << experience;
    EXPECT_LE(Script()->GetTournamentSeed(), 899) << experience;
  }
}

struct QuestCase {
  const char* name;
  bool unlocked;
  std::string quests;  // the player file's [quests]
  int level, round, quest;
  bool available;
  int typeToPlay;  // GetQuestTypeToPlay(level, round)
};

TEST_F(RoundFixture, QuestAvailabilityAndTheQuestTypeToPlay) {
  const QuestCase cases[] = {
      {"hosted: everything", true, "", 2, 1, 2, true, 1},
      {"the first location", false, "", 1, 1, 1, true, 1},
      {"round 2 before round 1", false, "", 1, 2, 1, false, 1},
      {"round 2 after round 1", false, "r1-l1-q1=1\n", 1, 2, 1, true, 1},
      {"round 3 after round 1 only", false, "r1-l1-q1=1\n", 1, 3, 1, false, 1},
      {"round 3 after round 2", false, "r1-l2-q1=1\n", 1, 3, 1, true, 1},
      {"round 2 after round 3", false, "r1-l3-q1=1\n", 1, 2, 1, true, 1},
      {"a closed region", false, "", 2, 1, 1, false, 1},
      // Hosted, the gold quest is played once the silver one and the
      // region-wide quest are done.
      {"gold after silver and region", true, "r2-l1-q1=1\nr2-q3=1\n", 2, 1, 2, true, 2},
      {"no gold without the region", true, "r2-l1-q1=1\n", 2, 1, 2, true, 1},
  };
  for (const QuestCase& k : cases) {
    UsePlayerFile("[quests]\n" + k.quests);
    Script()->SetAllUnlocked(k.unlocked);
    Board(3, 1);  // the board model elsewhere: the rules decide
    EXPECT_EQ(Script()->IsQuestAvailable(k.level, k.round, k.quest), k.available) << k.name;
    EXPECT_EQ(Script()->GetQuestTypeToPlay(k.level, k.round), k.typeToPlay) << k.name;
    EXPECT_EQ(Script()->IsGoldQuestRound(k.level, k.round), k.typeToPlay == 2) << k.name;
  }
  // On the board model's own board its quest type holds.
  Board(2, 1, 2);
  EXPECT_EQ(Script()->GetQuestTypeToPlay(2, 1), 2);
}

}  // namespace roundboards
