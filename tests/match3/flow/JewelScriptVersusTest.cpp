// The versus display on the hosted game's script: the avatars' reactions
// to the cells a move won (replayed draw by draw from the same seed), the
// neutral turn display and the removal of both sides' members.
#include <gtest/gtest.h>

#include <cwchar>
#include <memory>
#include <set>
#include <utility>
#include <string>

#include "framework/core/Framework.h"
#include "framework/scene/CastMemberImage.h"
#include "match3/board/JewelGame.h"
#include "match3/opponents/KX3Avatar.h"
#include "match3/opponents/ScoreBox.h"
#include "match3/opponents/VersusAI.h"
#include "match3/flow/JewelScript.h"
#include "tests/match3/flow/JewelScriptRoundSupport.h"

namespace versustest {

using S = JewelState;

using roundtest::CountedRival;

class VersusDisplay : public roundtest::RoundFixture {
 protected:
  void SetUp() override {
    RoundFixture::SetUp();
    if (HasFatalFailure()) return;
    SetUpToItems(1, 1);
    board = Script()->GetBoardView();
    ASSERT_NE(board, nullptr);
    board->SetVersusMode(true);
    auto made = std::make_unique<CountedRival>(board);
    rival = made.get();
    Script()->SetVersusRival(std::move(made));
  }
  void TearDown() override {
    if (Script()) Script()->RemoveVersusMembers();
    RoundFixture::TearDown();
  }
  CastMemberImage* Member(int priority) {
    return new CastMemberImage(Script()->GetGameCast(), std::wstring(L"no_such_image"), 0, 0, priority, false);
  }
  // Both avatars with their faces and eyes, and the turn display.
  void MakeSides(const std::wstring& rivalName) {
    Script()->SetRivalName(rivalName);
    for (int side = 0; side < 2; ++side) {
      JewelScript::VersusSide& s = Script()->GetVersusSide(side);
      s.eyes = Member(79);
      s.face = Member(78);
      s.avatar = new KX3Avatar(Script()->GetGameCast(), L"no_such_image", 1, side == 0 ? rivalName : L"Osgood",
                               nullptr, s.eyes, s.face);
      s.silhouette = Member(77);
      s.glow = Member(81);
    }
  }
  int Face(int side) { return Script()->GetVersusSide(side).face->GetState(); }
  // The turn as the board view's switch leaves it.
  void Turn(bool rivalsTurn) {
    if (board->IsOpponentsTurn() != rivalsTurn) board->SwitchTurn();
    ASSERT_EQ(board->IsOpponentsTurn(), rivalsTurn);
  }

  JewelGame* board = nullptr;
  CountedRival* rival = nullptr;
};

// What the reactions to a player's gain of `d` cells must be for the draws
// the seed gives: {rival face, player face} (0: no reaction).
std::pair<int, int> PlayersGainExpected(unsigned seed, int d, const std::wstring& name) {
  Framework::SetSeed(seed);
  if (Framework::RandInt(1, 100) >= 15 * d) return {0, 0};
  const int rivalFace = Framework::RandInt(1, 100) < (name == L"lydia" ? 2 : 10) * d ? KX3Avatar::kReactionC
                                                                                       : KX3Avatar::kReactionD;
  if (Framework::RandInt(1, 100) >= 20 * d) return {rivalFace, 0};
  const bool a = name != L"corwin" || Framework::RandInt(1, 4) >= 2;
  return {rivalFace, a ? KX3Avatar::kReactionA : KX3Avatar::kReactionB};
}

std::pair<int, int> RivalsGainExpected(unsigned seed, int d, int lead, const std::wstring& name) {
  Framework::SetSeed(seed);
  int rivalFace = 0, playerFace = 0;
  if (Framework::RandInt(1, 100) < 15 * d)
    rivalFace = Framework::RandInt(1, 100) < (name == L"lydia" ? 5 : 10) * d ? KX3Avatar::kReactionB
                                                                             : KX3Avatar::kReactionA;
  if (lead > 0 && Framework::RandInt(1, 100) < 15 * lead) playerFace = KX3Avatar::kReactionD;
  return {rivalFace, playerFace};
}

TEST_F(VersusDisplay, TheAvatarsReactToAMoveByTheSeededDraws) {
  struct Case {
    const wchar_t* name;
    bool playersMove;  // else the rival's
    int player, rival;  // the counts after the move (both were 0 before)
  };
  const Case cases[] = {
      {L"talia", true, 1, 0},   // the player gains one cell
      {L"corwin", true, 2, 0},  // corwin's own draw for the player's face
      {L"lydia", true, 3, 0},
      {L"lydia", false, 0, 2},  // the rival gains two and leads by two
      {L"talia", false, 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::string(c.name, c.name + std::wcslen(c.name)) << " "
                                    << (c.playersMove ? "player" : "rival"));
    std::set<std::pair<int, int>> outcomes;
    for (unsigned i = 1; i <= 400; ++i) {
      const unsigned seed = i * 2654435761u;  // seeds far apart: neighbours start alike
      Script()->RemoveVersusMembers();
      MakeSides(c.name);
      rival->player = rival->rival = 0;
      Turn(!c.playersMove);
      Script()->AnimateRivalReactions();  // the counts before the move: nothing gained
      Turn(c.playersMove);  // the mover's turn is over
      rival->player = c.player;
      rival->rival = c.rival;
      const auto expected = c.playersMove ? PlayersGainExpected(seed, c.player, c.name)
                                          : RivalsGainExpected(seed, c.rival, c.rival - c.player, c.name);
      Framework::SetSeed(seed);
      Script()->AnimateRivalReactions();
      const std::pair<int, int> got{Face(0) >= KX3Avatar::kReactionA ? Face(0) : 0,
                                    Face(1) >= KX3Avatar::kReactionA ? Face(1) : 0};
      ASSERT_EQ(got, expected) << "seed " << seed;
      outcomes.insert(got);
    }
    // The seeds reach a reaction and its absence, so the draws were tested.
    EXPECT_GE(outcomes.size(), 3u);
    EXPECT_TRUE(outcomes.count({0, 0}));
  }
}

TEST_F(VersusDisplay, TaliasReactionComesOnlyFromAFirstDrawBelowFifteen) {
  MakeSides(L"talia");
  Turn(true);
  // Seeds whose first draw is 14 and 15: only the first reacts.
  int reacted = 0, quiet = 0;
  for (unsigned i = 1; i <= 20000 && (!reacted || !quiet); ++i) {
    const unsigned seed = i * 2654435761u;
    Framework::SetSeed(seed);
    const int first = Framework::RandInt(1, 100);
    if (first != 14 && first != 15) continue;
    Script()->RemoveVersusMembers();
    MakeSides(L"talia");
    rival->player = rival->rival = 0;
    Turn(false);
    Script()->AnimateRivalReactions();
    Turn(true);
    rival->player = 1;
    Framework::SetSeed(seed);
    Script()->AnimateRivalReactions();
    const bool reaction = Face(0) == KX3Avatar::kReactionC || Face(0) == KX3Avatar::kReactionD;
    EXPECT_EQ(reaction, first == 14) << "first draw " << first;
    (first == 14 ? reacted : quiet)++;
  }
  EXPECT_GT(reacted, 0);
  EXPECT_GT(quiet, 0);
}

TEST_F(VersusDisplay, AMoveThatWonNothingDrawsNothingAndTheCountsStay) {
  MakeSides(L"talia");
  Turn(true);
  rival->player = 4;
  rival->rival = 2;
  Script()->AnimateRivalReactions();  // counted: 4 and 2
  const int faces[2] = {Face(0), Face(1)};
  // The same counts again on either turn: no draw is taken.
  for (bool rivalsTurn : {true, false}) {
    Turn(rivalsTurn);
    Framework::SetSeed(77);
    const int firstDraw = Framework::RandInt(1, 100);
    Framework::SetSeed(77);
    Script()->AnimateRivalReactions();
    EXPECT_EQ(Framework::RandInt(1, 100), firstDraw) << "a draw was taken";
    EXPECT_EQ(Face(0), faces[0]);
    EXPECT_EQ(Face(1), faces[1]);
  }
  // The stored counts are the base of the next gain: one more cell for the
  // player counts as one, not five.
  Turn(true);
  rival->player = 5;
  unsigned seed = 0;
  for (unsigned i = 1;; ++i) {  // a seed whose first draw reacts to five cells, not to one
    seed = i * 2654435761u;
    Framework::SetSeed(seed);
    const int first = Framework::RandInt(1, 100);
    if (first >= 15 && first < 75) break;
  }
  Script()->GetVersusSide(0).face->ChangeState(1, 1);  // whatever the first count played
  Framework::SetSeed(seed);
  Script()->AnimateRivalReactions();
  EXPECT_EQ(Face(0), 1) << "a gain of one cell needs a first draw below 15";
}

// The next round's rival, made when the last one has gone (most often in
// the very same place), reacts to its own round's counts: a gain of one cell
// on it counts as one, whatever the last round's rival had counted.
TEST_F(VersusDisplay, TheNextRoundsRivalReactsToItsOwnCounts) {
  MakeSides(L"talia");
  Turn(true);
  rival->player = 6;
  Script()->AnimateRivalReactions();  // the last round counted six cells
  Script()->SetVersusRival(nullptr);
  auto made = std::make_unique<CountedRival>(board);
  rival = made.get();
  Script()->SetVersusRival(std::move(made));
  Turn(false);
  Turn(true);
  rival->player = 1;
  unsigned seed = 0;
  for (unsigned i = 1;; ++i) {  // a seed whose first draw reacts to one cell
    seed = i * 2654435761u;
    Framework::SetSeed(seed);
    if (Framework::RandInt(1, 100) < 15) break;
  }
  Script()->GetVersusSide(0).face->ChangeState(1, 1);
  Framework::SetSeed(seed);
  Script()->AnimateRivalReactions();
  EXPECT_TRUE(Face(0) == KX3Avatar::kReactionC || Face(0) == KX3Avatar::kReactionD)
      << "the rival reacts to the player's first cell of the round";
  EXPECT_EQ(rival->GetLastPlayerReactionCount(), 1) << "and the round's rival keeps the count";
}

TEST_F(VersusDisplay, WithoutARivalNothingIsDrawn) {
  MakeSides(L"talia");
  Script()->SetVersusRival(nullptr);
  Turn(true);
  Framework::SetSeed(5);
  const int firstDraw = Framework::RandInt(1, 100);
  Framework::SetSeed(5);
  Script()->AnimateRivalReactions();
  EXPECT_EQ(Framework::RandInt(1, 100), firstDraw);
  rival = nullptr;
}

TEST_F(VersusDisplay, TheNeutralTurnDisplayInAVersusRoundOnly) {
  MakeSides(L"talia");
  for (int mode : {1, 5, 4}) {
    SCOPED_TRACE(mode);
    Script()->SetGameMode(mode);
    for (int side = 0; side < 2; ++side) {
      Script()->GetVersusSide(side).silhouette->ChangeState(1, 1);
      Script()->GetVersusSide(side).glow->ChangeState(1, 1);
    }
    Script()->ResetTurnDisplay();
    for (int side = 0; side < 2; ++side) {
      EXPECT_EQ(Script()->GetVersusSide(side).silhouette->GetState(), mode == 4 ? 105 : 1);
      EXPECT_EQ(Script()->GetVersusSide(side).glow->GetState(), mode == 4 ? 120 : 1);
    }
  }
  // A restart sends the four members off whatever the mode says.
  Script()->SetGameMode(1);
  Script()->SendOffRivalReactions();
  for (int side = 0; side < 2; ++side) {
    EXPECT_EQ(Script()->GetVersusSide(side).silhouette->GetState(), 105);
    EXPECT_EQ(Script()->GetVersusSide(side).glow->GetState(), 120);
  }
}

TEST_F(VersusDisplay, RemovingTheMembersTwiceLeavesNothingAndASideWithoutItsAvatarAlone) {
  MakeSides(L"corwin");
  // One member of the rival in no cast: it is deleted directly.
  JewelScript::VersusSide& rivalSide = Script()->GetVersusSide(0);
  rivalSide.scoreShadow = new CastMemberImage(nullptr, std::wstring(L"no_such_image"), 0, 0, 76, false);
  Script()->RemoveVersusMembers();
  Script()->RemoveVersusMembers();
  for (int side = 0; side < 2; ++side) {
    const JewelScript::VersusSide& s = Script()->GetVersusSide(side);
    EXPECT_EQ(s.avatar, nullptr);
    EXPECT_EQ(s.eyes, nullptr);
    EXPECT_EQ(s.face, nullptr);
    EXPECT_EQ(s.silhouette, nullptr);
    EXPECT_EQ(s.glow, nullptr);
    EXPECT_EQ(s.scoreShadow, nullptr);
  }
  // A player's silhouette without the player's avatar stays.
  CastMemberImage* lone = Member(77);
  Script()->GetVersusSide(1).silhouette = lone;
  Script()->RemoveVersusMembers();
  EXPECT_EQ(Script()->GetVersusSide(1).silhouette, lone);
  Script()->GetVersusSide(1).silhouette = nullptr;
  lone->DeleteOnRemovedFromCast(true);
  lone->SetCast(nullptr);
}

// The turns as a round plays them: every settle that leaves moves shows
// whose turn it is now, with its cursor and sound; an outcome text then
// leaves the display neutral.
TEST_F(VersusDisplay, EachSettleShowsTheNextTurnAndTheOutcomeEndsIt) {
  Script()->SetGameMode(4);
  MakeSides(L"talia");
  Script()->GetFramework()->SetHighDetail(true);
  for (bool rivalsTurn : {true, false, true}) {
    SCOPED_TRACE(rivalsTurn);
    Turn(rivalsTurn);
    const size_t sounds = Script()->GetTurnSounds().size();
    Step(S::kSettleResolve);  // nothing matches: the next turn is prepared
    ASSERT_EQ(next, S::kTurnPoll);
    JewelScript::VersusSide& mover = Script()->GetVersusSide(rivalsTurn ? 0 : 1);
    JewelScript::VersusSide& waiting = Script()->GetVersusSide(rivalsTurn ? 1 : 0);
    EXPECT_EQ(mover.glow->GetState(), 110);
    EXPECT_EQ(waiting.glow->GetState(), 120);
    EXPECT_EQ(Script()->GetFreeGoldMode(), rivalsTurn ? 3 : 1);
    ASSERT_EQ(Script()->GetTurnSounds().size(), sounds + 1);
    EXPECT_EQ(Script()->GetTurnSounds().back(), rivalsTurn ? L"AU_TALIA_TURN" : L"AU_OSGOOD_TURN");
  }
  Script()->ShowBigText(JewelScript::kBigSecondWins);
  for (int side = 0; side < 2; ++side) {
    EXPECT_EQ(Script()->GetVersusSide(side).silhouette->GetState(), 105) << side;
    EXPECT_EQ(Script()->GetVersusSide(side).glow->GetState(), 120) << side;
  }
}

TEST_F(VersusDisplay, TheTurnShowsTheMoverWithItsSoundAndGlow) {
  struct Case {
    int side;
    bool highDetail;
    const wchar_t* rivalName;
    const wchar_t* sound;  // null: none
  };
  const Case cases[] = {
      {1, true, L"talia", L"AU_OSGOOD_TURN"}, {2, true, L"talia", L"AU_TALIA_TURN"},
      {2, false, L"lydia", L"AU_LYDIA_TURN"}, {2, true, L"corwin", L"AU_CORWIN_TURN"},
      {1, false, L"corwin", L"AU_OSGOOD_TURN"}, {2, false, L"osric", nullptr},  // no sound for another rival
  };
  Script()->SetGameMode(4);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.side << " " << c.highDetail << " "
                                    << std::string(c.rivalName, c.rivalName + std::wcslen(c.rivalName)));
    Script()->RemoveVersusMembers();
    MakeSides(c.rivalName);
    Script()->GetFramework()->SetHighDetail(c.highDetail);
    const size_t soundsBefore = Script()->GetTurnSounds().size();
    Script()->ShowTurn(c.side, true);
    const bool players = c.side == 1;
    JewelScript::VersusSide& mover = Script()->GetVersusSide(players ? 1 : 0);
    JewelScript::VersusSide& waiting = Script()->GetVersusSide(players ? 0 : 1);
    EXPECT_EQ(Script()->GetFreeGoldMode(), players ? 1 : 3);
    const auto& sounds = Script()->GetTurnSounds();
    if (c.sound) {
      ASSERT_EQ(sounds.size(), soundsBefore + 1);
      EXPECT_EQ(sounds.back(), c.sound);
    } else {
      EXPECT_EQ(sounds.size(), soundsBefore);
    }
    EXPECT_EQ(waiting.silhouette->GetState(), 100);
    EXPECT_EQ(mover.silhouette->GetState(), 105);
    if (c.highDetail) {
      EXPECT_EQ(mover.glow->GetState(), 110);
      EXPECT_EQ(waiting.glow->GetState(), 120);
    } else {
      EXPECT_TRUE(mover.glow->IsVisible());
      EXPECT_EQ(mover.glow->GetAlpha(), 255);
      EXPECT_FALSE(waiting.glow->IsVisible());
      EXPECT_EQ(waiting.glow->GetAlpha(), 0);
    }
  }
}

// The majority is over the cells that can turn: a catcher takes a stone
// and a trap a monkey, and neither ever turns gold.  On a board with them
// the side that holds more than half of the rest has won, and its turn
// call would play over the race's outcome.
TEST_F(VersusDisplay, AMajorityMakesTheTurnSilentButTheDisplayStillSwitches) {
  Script()->SetGameMode(4);
  MakeSides(L"talia");
  Script()->GetFramework()->SetHighDetail(true);
  struct Board {
    int catchers, traps;
  };
  struct Case {
    int player, rival;
    bool check, sound;
  };
  // The board of three rows of thirteen cells as it is, then with two
  // catchers and a trap on its top row (36 cells that can turn of 39).
  for (const Board& b : {Board{0, 0}, Board{2, 1}}) {
    for (int i = 0; i < b.catchers; ++i) Logic()->SetSpace(JewelGameLogic::kColumns - 1 - i, 0, JewelGameLogic::kCatcher);
    for (int i = 0; i < b.traps; ++i)
      Logic()->SetSpace(JewelGameLogic::kColumns - 1 - b.catchers - i, 0, JewelGameLogic::kTrap);
    ASSERT_EQ(Logic()->CountCells(), 39);
    const int half = (39 - b.catchers - b.traps) / 2;
    const Case cases[] = {
        {half + 1, 0, true, false}, {0, half + 1, true, false}, {half, half, true, true}, {half + 1, 0, false, true}};
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << b.catchers << " catchers, " << b.traps << " traps: " << c.player << " to "
                                      << c.rival << (c.check ? ", checked" : ""));
      rival->player = c.player;
      rival->rival = c.rival;
      const size_t before = Script()->GetTurnSounds().size();
      Script()->ShowTurn(2, c.check);
      EXPECT_EQ(Script()->GetTurnSounds().size(), before + (c.sound ? 1 : 0));
      EXPECT_EQ(Script()->GetVersusSide(0).glow->GetState(), 110);
      Script()->ShowTurn(1, c.check);
      EXPECT_EQ(Script()->GetTurnSounds().size(), before + (c.sound ? 2 : 0));
      EXPECT_EQ(Script()->GetVersusSide(1).glow->GetState(), 110);
      EXPECT_EQ(Script()->GetVersusSide(0).glow->GetState(), 120);
    }
  }
  // Outside a versus round nothing changes.
  Script()->SetGameMode(1);
  Script()->GetVersusSide(0).glow->ChangeState(1, 1);
  Script()->ShowTurn(2, false);
  EXPECT_EQ(Script()->GetVersusSide(0).glow->GetState(), 1);
}

// The settle that brings the player to the winning count of a board with
// catchers and a trap leaves the turn silent, and the next poll shows the
// race's outcome; one cell short, the turn is called as ever.
TEST_F(VersusDisplay, TheSettleThatWinsTheRaceOnABoardWithCatchersCallsNoTurn) {
  Script()->SetGameMode(4);
  MakeSides(L"talia");
  for (int i = 0; i < 2; ++i) Logic()->SetSpace(JewelGameLogic::kColumns - 1 - i, 0, JewelGameLogic::kCatcher);
  Logic()->SetSpace(JewelGameLogic::kColumns - 3, 0, JewelGameLogic::kTrap);
  // 36 cells can turn: 19 wins, 18 does not.
  for (const int player : {18, 19}) {
    SCOPED_TRACE(player);
    rival->player = player;
    rival->rival = 0;
    Turn(true);
    const size_t sounds = Script()->GetTurnSounds().size();
    Step(S::kSettleResolve);
    ASSERT_EQ(next, S::kTurnPoll);
    EXPECT_EQ(Script()->GetTurnSounds().size(), sounds + (player == 19 ? 0 : 1));
    Step(S::kTurnPoll);
    EXPECT_EQ(board->IsStopped(), player == 19);
  }
}

}  // namespace versustest
