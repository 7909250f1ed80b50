// The game script as its board view and opponents reach it: in a versus
// round the cells the board turns and its free-gold matches reach the
// rival, who counts them for the side that moved on that side's score box,
// which sounds once per settle; the computer opponent and the versus rival
// take their skill, speed and spread from the opened "cfg/jewelmover.cfg"
// by their rating.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "framework/scene/CastMemberImage.h"
#include "match3/board/JewelBoardHost.h"
#include "match3/board/JewelGame.h"
#include "match3/opponents/JewelMoverAI.h"
#include "match3/opponents/ScoreBox.h"
#include "match3/opponents/VersusAI.h"
#include "match3/flow/JewelScript.h"
#include "match3/meta/JewelGameTournament.h"
#include "tests/match3/flow/JewelScriptRoundSupport.h"

namespace opponenthost {

using S = JewelState;
using L = JewelGameLogic;

// The opponents' settings: the computer opponent's ("ai") and the versus
// rival's ("versus") rows differ from each other and from the defaults
// (skill 0, speed 1000, spread 1000).
const char* const kMoverSettings =
    "[ai]\n"
    "skill0maxplayerrating=100\nskill0speed=900\nskill0speedmaxmod=40\n"
    "skill2maxplayerrating=1000\nskill2speed=300\nskill2speedmaxmod=20\n"
    "skill6maxplayerrating=5000\nskill6speed=120\nskill6speedmaxmod=10\n"
    "[versus]\n"
    "skill0maxplayerrating=0\n"
    "skill1maxplayerrating=10\nskill1speed=2500\nskill1speedmaxmod=70\n"
    "skill4maxplayerrating=100\nskill4speed=1800\nskill4speedmaxmod=0\n";

class OpponentHost : public roundtest::RoundFixture {
 protected:
  void SetUp() override {
    hostedjewel::HostedJewelFixture::SetUp();
    std::string levels = roundtest::LevelDescription(tournamentRounds);
    // Level 1: round 1 a versus round against Talia rated 7, round 2 one
    // against Osric rated 60 (both silver quests).  Level 2's opponent game
    // is rated 777.
    Insert(levels, "[level1]\n",
           "r1gamemode=4\nr1silverquest_versus_opp_name=Talia\nr1silverquest_versus_opp_rating=7\n"
           "r2gamemode=4\nr2silverquest_versus_opp_name=osric\nr2silverquest_versus_opp_rating=60\n");
    Insert(levels, "[level2]\n", "r1silverquest_versus_opp_name=Corwin\nr1silverquest_versus_opp_rating=777\n");
    WriteFile("cfg/jewel.cfg", levels);
    WriteFile("cfg/jewelmover.cfg", kMoverSettings);
    Picture("avatar.bmp", 240, 90);
    Picture("part.bmp", 20, 10);
    Picture("digits.bmp", 200, 24);
    WriteFile("cfg/images.cfg",
              "[images]\nimg_region_1_avatar_normal=avatar.bmp,4,1\nimg_region_5_avatar_normal=avatar.bmp,4,1\n"
              "img_region_5_avatar_silhouettes=avatar.bmp,4,1\nimg_region_5_avatar_glow=avatar.bmp,4,1\n"
              "img_region_1_avatar_talia_face=part.bmp,1,1\nimg_region_1_avatar_talia_eyes=part.bmp,1,1\n"
              "img_region_5_avatar_osgood_face=part.bmp,1,1\nimg_region_5_avatar_osgood_eyes=part.bmp,1,1\n"
              "img_bigtext_bignums=digits.bmp,10,1\n");
    WriteFile("game.cfg", "[game]\nfullscreen=0\nappwidth=800\nappheight=600\nappbytesperpixel=32\n"
                          "allowwebupdater=0\ncheckcpu=0\nallowloadingthread=0\nshowhints=1\n");
    ASSERT_NO_FATAL_FAILURE(StartAndWait());
    Script()->SetAllUnlocked(true);
    Events().clear();
  }
  void TearDown() override {
    if (Script()) {
      Script()->SetTournamentMode(false);
      Script()->RemoveVersusMembers();
    }
    RoundFixture::TearDown();
  }
  JewelGame* View() { return Script()->GetBoardView(); }
  ScoreBox* Box(int side) { return Script()->GetVersusSide(side).scoreBox; }
  // The count a score box shows, -1 when its digits are missing.
  int Shown(int side) {
    ScoreBox* box = Box(side);
    if (!box || !box->GetUnitsDigit() || !box->GetTensDigit()) return -1;
    const int units = box->GetUnitsDigit()->GetFrame();
    return box->GetTensDigit()->IsVisible() ? 10 * box->GetTensDigit()->GetFrame() + units : units;
  }
  // The board reports `n` cells turned from cell `first` on (counted
  // along the rows), during the rival's move or the player's.
  void Turn(int first, int n, bool rivalsMove, bool hold = false) {
    View()->SetMovePending(rivalsMove);
    for (int i = first; i < first + n; ++i) View()->OnSpaceTurned(i % L::kColumns, i / L::kColumns, 2, 0, hold);
  }
  // A versus board set up through its avatars and score boxes, with its
  // rival made as at the start of play.
  VersusAI* VersusBoard(int round) {
    SetUpToItems(1, round);
    if (Script()->GetGameMode() != JewelBoardHost::kGameModeVersus || !View()) return nullptr;
    Script()->CreateVersusRival();
    return Script()->GetVersusRival();
  }
};

TEST_F(OpponentHost, TheBoardsTurnedCellsCountForTheSideThatMovedOnItsScoreBox) {
  VersusAI* rival = VersusBoard(1);
  ASSERT_NE(rival, nullptr);
  ASSERT_NE(Box(0), nullptr);
  ASSERT_NE(Box(1), nullptr);
  JewelBoardHost* host = Script()->GetBoardHost();
  EXPECT_TRUE(host->HasVersusRival());
  EXPECT_EQ(host->GetRivalName(), L"talia");
  EXPECT_EQ(Shown(0), 0);
  EXPECT_EQ(Shown(1), 0);

  struct Step {
    const char* what;
    int first, n;
    bool rivalsMove, hold;
    int rival, player;  // the counts after the step
  };
  const Step steps[] = {
      {"the player's move", 0, 3, false, false, 0, 3},
      {"the rival's move", 3, 12, true, false, 12, 3},
      {"held cells count for nobody", 15, 4, true, true, 12, 3},
      {"the player again", 19, 1, false, false, 12, 4},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    Turn(s.first, s.n, s.rivalsMove, s.hold);
    EXPECT_EQ(rival->GetRivalGoldCount(), s.rival);
    EXPECT_EQ(rival->GetPlayerGoldCount(), s.player);
    EXPECT_EQ(Shown(0), s.rival);
    EXPECT_EQ(Shown(1), s.player);
  }

  // Free-gold matches earn the rival a charge during its own move only.
  for (bool rivalsMove : {true, false}) {
    const int charges = rival->GetCharges();
    View()->SetMovePending(rivalsMove);
    View()->OnSpecialResolved();
    EXPECT_EQ(rival->GetCharges(), charges + (rivalsMove ? 1 : 0)) << rivalsMove;
  }
}

TEST_F(OpponentHost, AScoreBoxSoundsOncePerSettle) {
  VersusAI* rival = VersusBoard(1);
  ASSERT_NE(rival, nullptr);
  ASSERT_NE(Box(1), nullptr);
  JewelBoardHost* host = Script()->GetBoardHost();
  EXPECT_FALSE(host->GetBumpSoundFlag());
  Turn(0, 1, false);
  EXPECT_TRUE(host->GetBumpSoundFlag());  // the box sounded and holds its sound back
  View()->SettleBoard();                  // the board settles: the next bump sounds again
  EXPECT_FALSE(host->GetBumpSoundFlag());
  Turn(1, 1, true);
  EXPECT_TRUE(host->GetBumpSoundFlag());
}

TEST_F(OpponentHost, TheVersusRivalTakesItsSkillFromTheVersusRowsByItsRating) {
  struct Case {
    int round;
    int skill, speed, spread;
  };
  // Rated 7: skill 1; rated 60: skill 4 (the versus rows, never the ai rows).
  for (const Case& c : {Case{1, 1, 2500, 70}, Case{2, 4, 1800, 0}}) {
    SCOPED_TRACE(c.round);
    Script()->RemoveVersusMembers();
    VersusAI* rival = VersusBoard(c.round);
    ASSERT_NE(rival, nullptr);
    ASSERT_NE(Script()->GetBoardHost()->GetOpponentSettings(), nullptr);
    EXPECT_EQ(rival->GetSkill(), c.skill);
    EXPECT_EQ(rival->GetSpeed(), c.speed);
    EXPECT_EQ(rival->GetSpread(), c.spread);
    EXPECT_GE(rival->GetExtraDelay(), 0);
    EXPECT_LE(rival->GetExtraDelay(), c.spread);
  }
}

TEST_F(OpponentHost, TheComputerOpponentTakesItsSkillFromTheAiRowsByItsRating) {
  struct Case {
    int level;
    bool tournament;
    int rating;  // the tournament opponent's (an opponent game's comes from its level)
    int skill, speed, spread;
  };
  const Case cases[] = {
      {3, true, 50, 0, 900, 40},
      {3, true, 3000, 6, 120, 10},
      {2, false, 0, 2, 300, 20},  // rated 777 by the level
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.level << " " << c.rating);
    Script()->SetTournamentMode(c.tournament);
    Board(c.level, 1);
    RunSetUp(S::kPlayerState, S::kGameModeBranch);
    auto* board = dynamic_cast<JewelGameTournament*>(View());
    ASSERT_NE(board, nullptr);
    board->SetComputerOpponent(true);
    board->GetOpponentRecord().rating = c.rating;
    Script()->CreateOpponent();
    auto* ai = dynamic_cast<JewelMoverAI*>(Script()->GetOpponent());
    ASSERT_NE(ai, nullptr);
    EXPECT_TRUE(ai->IsInitialised());
    EXPECT_EQ(ai->GetSkill(), c.skill);
    EXPECT_EQ(ai->GetSpeed(), c.speed);
    EXPECT_EQ(ai->GetSpread(), c.spread);
    // The first move may come early by half the speed (the default share).
    EXPECT_EQ(ai->GetFirstMoveAdvantage(), c.speed / 2);
  }
}

}  // namespace opponenthost
