// The set-up of rounds played against somebody, on the hosted game and the
// test's clock: the rival's and the player's avatars with their turn
// display and score boxes, the delays between the set-up's states, the
// opponent's mini board, the same board set up again, and the opponent and
// the versus rival made at the start of play.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/core/Asset.h"
#include "framework/core/ImageResources.h"
#include "framework/scene/Cast.h"
#include "framework/scene/CastMemberImage.h"
#include "framework/scene/CastMemberTextImage.h"
#include "framework/scene/Image.h"
#include "match3/board/JewelGame.h"
#include "match3/opponents/JewelMover.h"
#include "match3/opponents/JewelMoverAI.h"
#include "match3/opponents/KX3Avatar.h"
#include "match3/opponents/OpponentDisplay.h"
#include "match3/opponents/ScoreBox.h"
#include "match3/opponents/VersusAI.h"
#include "match3/flow/JewelScript.h"
#include "match3/meta/JewelGameTournament.h"
#include "tests/match3/flow/JewelScriptRoundSupport.h"

namespace versussetup {

using S = JewelState;

// Where the avatar settings put each member (all different, so a member
// placed by the wrong define shows).
constexpr int kLydiaX = 11, kTaliaX = 22, kCorwinX = 33, kOsgoodX = 644, kAvatarY = 301;
constexpr int kLeftBoxX = 21, kRightBoxX = 581, kBoxY = 471;
// The pictures' sizes tell which one a member shows.
constexpr int kMiniBackW = 120, kMiniBackH = 100;
constexpr int kShadow3W = 30, kShadow11W = 44;
constexpr int kAvatarCel = 60;

// A request of the script's clock: at `at` ms the script asked for `state`
// after `delay` ms (delay 0: nothing is pending any more).
struct Request {
  unsigned at;
  int state;
  int delay;
};

class VersusSetUp : public roundtest::RoundFixture {
 protected:
  void SetUp() override {
    hostedjewel::HostedJewelFixture::SetUp();
    std::string levels = roundtest::LevelDescription(tournamentRounds);
    // Level 1: round 1 a versus round against Talia (upper case in the
    // file), round 2 one against a rival no image set knows.  Level 2's
    // opponent game is against Corwin.  Every round has a mini picture.
    Insert(levels, "[level1]\n",
           "r1gamemode=4\nr1silverquest_versus_opp_name=Talia\nr1goldquest_versus_opp_name=corwin\n"
           "r2gamemode=4\nr2silverquest_versus_opp_name=osric\n");
    Insert(levels, "[level2]\n",
           "r1silverquest_versus_opp_name=Corwin\nr1silverquest_versus_opp_location=Harbour Town\n"
           "r1silverquest_versus_opp_rating=777\nr1imgkey_miniback=img_miniback\n");
    Insert(levels, "[level3]\n", "r1imgkey_miniback=img_miniback\n");
    WriteFile("cfg/jewel.cfg", levels);
    WriteFile("cfg/animations/avatars.cfg",
              "[Defines]\nLYDIA_X=" + std::to_string(kLydiaX) + "\nTALIA_X=" + std::to_string(kTaliaX) +
                  "\nCORWIN_X=" + std::to_string(kCorwinX) + "\nOSGOOD_X=" + std::to_string(kOsgoodX) +
                  "\nAVATAR_SOUTH_AMERICA_POS_Y=" + std::to_string(kAvatarY) + "\nSCORE_BOX_POS_LEFT_X=" +
                  std::to_string(kLeftBoxX) + "\nSCORE_BOX_POS_RIGHT_X=" + std::to_string(kRightBoxX) +
                  "\nSCORE_BOX_POS_Y=" + std::to_string(kBoxY) + "\n");
    Picture("miniback.bmp", kMiniBackW, kMiniBackH);
    Picture("shadow3.bmp", kShadow3W, 20);
    Picture("shadow11.bmp", kShadow11W, 20);
    Picture("avatar.bmp", 4 * kAvatarCel, 90);
    Picture("part.bmp", 20, 10);
    Picture("digits.bmp", 200, 24);
    WriteFile("cfg/images.cfg",
              "[images]\nimg_miniback=miniback.bmp,1,1\nimg_miniboardshadow3=shadow3.bmp,1,1\n"
              "img_miniboardshadow11=shadow11.bmp,1,1\nimg_region_1_avatar_normal=avatar.bmp,4,1\n"
              "img_region_2_avatar_normal=avatar.bmp,4,1\nimg_region_5_avatar_normal=avatar.bmp,4,1\nimg_region_5_avatar_silhouettes=avatar.bmp,4,1\n"
              "img_region_5_avatar_glow=avatar.bmp,4,1\nimg_region_1_avatar_talia_face=part.bmp,1,1\n"
              "img_region_1_avatar_talia_eyes=part.bmp,1,1\nimg_region_5_avatar_osgood_face=part.bmp,1,1\n"
              "img_region_5_avatar_osgood_eyes=part.bmp,1,1\nimg_bigtext_bignums=digits.bmp,10,1\n");
    WriteFile("game.cfg", "[game]\nfullscreen=0\nappwidth=800\nappheight=600\nappbytesperpixel=32\n"
                          "allowwebupdater=0\ncheckcpu=0\nallowloadingthread=0\nshowhints=1\n");
    ASSERT_NO_FATAL_FAILURE(StartAndWait());
    Script()->SetAllUnlocked(true);
    Events().clear();
  }
  void TearDown() override {
    if (Script()) {
      Script()->RemoveVersusMembers();
      Script()->DeleteMiniBoard();
    }
    RoundFixture::TearDown();
  }

  // The board set up state by state as far as its board view (state 123,
  // whose fade's end leads to the branch of state 124).
  void UpToTheBranch(int level, int round) {
    Board(level, round);
    RunSetUp(S::kPlayerState, S::kGameModeBranch);
    ASSERT_NE(Script()->GetBoardView(), nullptr);
  }
  // From `from` on the script's clock for `ms`, in 10 ms frames: every
  // change of the pending request, the first being `from`'s own.
  std::vector<Request> RunClock(int from, unsigned ms) {
    std::vector<Request> seen;
    Script()->ChangeState(from, 1);
    seen.push_back({enginetest::Now(), from, 1});
    for (unsigned t = 0; t < ms; t += 10) {
      Frame(10);
      const int state = Script()->GetNextState(), delay = Script()->GetPendingDelay();
      if (state != seen.back().state || delay != seen.back().delay) seen.push_back({enginetest::Now(), state, delay});
    }
    return seen;
  }
  // When the request for `state` ran (its replacement came), from the
  // first request's time; -1 when it never did.
  static int RanAfter(const std::vector<Request>& seen, int state) {
    for (size_t i = 0; i + 1 < seen.size(); ++i)
      if (seen[i].state == state && seen[i].delay > 0) return static_cast<int>(seen[i + 1].at - seen[0].at);
    return -1;
  }
  static std::string Dump(const std::vector<Request>& seen) {
    std::string out;
    for (const Request& r : seen)
      out += std::to_string(r.at - seen[0].at) + ":" + std::to_string(r.state) + "/" + std::to_string(r.delay) + " ";
    return out;
  }
  JewelScript::VersusSide& Side(int side) { return Script()->GetVersusSide(side); }
};

TEST_F(VersusSetUp, TheRivalAndThePlayerComeOnTheClock) {
  struct Case {
    int level, round;
    const wchar_t* name;  // lower case, as read
    int index, animation, x, faceX, faceY;
    bool versus;
    int to126, to127;  // ms after 125 ran; to127 counted from 126
  };
  const Case cases[] = {
      {1, 1, L"talia", 1, 10, kTaliaX, 47, 95, true, 4500, 4000},
      {1, 2, L"osric", 0, 0, kLydiaX, 57, 89, true, 5500, 4000},  // an unknown rival is the first
      {2, 1, L"corwin", 2, 70, kCorwinX, 38, 95, false, 4500, 0},  // an opponent game: 126 goes straight on
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.level << "/" << c.round);
    Script()->RemoveVersusMembers();
    ASSERT_NO_FATAL_FAILURE(UpToTheBranch(c.level, c.round));
    const size_t soundsBefore = Script()->GetRoundSounds().size();
    const std::vector<Request> seen = RunClock(S::kGameModeBranch, 12000);
    SCOPED_TRACE(Dump(seen));
    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ(seen[1].state, S::kRivalSetUp);
    const int at125 = RanAfter(seen, S::kRivalSetUp);
    const int at126 = RanAfter(seen, S::kPlayerAvatarSetUp);
    const int at127 = RanAfter(seen, S::kBoardImage);
    ASSERT_GT(at125, 0);
    EXPECT_NEAR(at126 - at125, c.to126, 10);
    EXPECT_NEAR(at127 - at126, c.to127 == 0 ? 1 : c.to127, 10);

    EXPECT_EQ(Script()->GetRivalName(), c.name);
    EXPECT_EQ(Script()->GetRivalIndex(), c.index);
    KX3Avatar* rival = Script()->GetRivalAvatar();
    ASSERT_NE(rival, nullptr);
    EXPECT_EQ(rival->GetState(), c.animation);
    EXPECT_EQ(rival->GetFrame(), c.index);
    EXPECT_EQ(rival->GetRivalName(), c.name);
    EXPECT_EQ(rival->GetEyes(), Side(0).eyes);
    EXPECT_EQ(rival->GetFace(), Side(0).face);
    // State 127 put the face back at its offset on the figure.
    ASSERT_NE(Side(0).face, nullptr);
    EXPECT_EQ(Side(0).face->GetX() - rival->GetX(), c.faceX);
    EXPECT_EQ(Side(0).face->GetY() - rival->GetY(), c.faceY);

    if (!c.versus) {
      EXPECT_EQ(Side(0).silhouette, nullptr);
      EXPECT_EQ(Side(0).glow, nullptr);
      EXPECT_EQ(Side(0).scoreBox, nullptr);
      EXPECT_EQ(Script()->GetPlayerAvatar(), nullptr);
      for (size_t i = soundsBefore; i < Script()->GetRoundSounds().size(); ++i)
        EXPECT_NE(Script()->GetRoundSounds()[i], L"AU_MINIBOARD");
      continue;
    }
    // The turn display: the rival's and the player's silhouettes and glows,
    // at their defines, on their frames, hidden.
    struct Member {
      CastMemberImage* member;
      int x, y, frame;
    };
    for (const Member& m : {Member{Side(0).silhouette, c.x, kAvatarY, c.index},
                            Member{Side(0).glow, c.x, kAvatarY, c.index},
                            Member{Side(1).silhouette, kOsgoodX, kAvatarY, 3},
                            Member{Side(1).glow, kOsgoodX, kAvatarY, 3}}) {
      ASSERT_NE(m.member, nullptr);
      EXPECT_EQ(m.member->GetX(), m.x);
      EXPECT_EQ(m.member->GetY(), m.y);
      EXPECT_EQ(m.member->GetFrame(), m.frame);
      EXPECT_FALSE(m.member->IsVisible());
    }
    EXPECT_EQ(Side(0).silhouette->GetPriority(), 77);
    EXPECT_EQ(Side(0).glow->GetPriority(), 81);
    KX3Avatar* osgood = Script()->GetPlayerAvatar();
    ASSERT_NE(osgood, nullptr);
    EXPECT_EQ(osgood->GetState(), 30);
    EXPECT_EQ(osgood->GetFrame(), 3);
    EXPECT_EQ(Side(1).face->GetX() - osgood->GetX(), 70);
    EXPECT_EQ(Side(1).face->GetY() - osgood->GetY(), 78);
    // The score boxes: the rival's on the left, the player's on the right,
    // each with its shadow, animation 200.
    for (int side = 0; side < 2; ++side) {
      ScoreBox* box = Side(side).scoreBox;
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->GetX(), side == 0 ? kLeftBoxX : kRightBoxX);
      EXPECT_EQ(box->GetY(), kBoxY);
      EXPECT_EQ(box->GetState(), 200);
      ASSERT_NE(Side(side).scoreShadow, nullptr);
      EXPECT_EQ(Side(side).scoreShadow->GetX(), box->GetX());
      EXPECT_EQ(Side(side).scoreShadow->GetState(), 200);
    }
    // "AU_MINIBOARD" for each side, then the board's own sound.
    const auto& sounds = Script()->GetRoundSounds();
    ASSERT_EQ(sounds.size(), soundsBefore + 3);
    EXPECT_EQ(sounds[soundsBefore], L"AU_MINIBOARD");
    EXPECT_EQ(sounds[soundsBefore + 1], L"AU_MINIBOARD");
  }
}

// The round's pictures decoded ahead: the names given to the loading thread
// are every picture the avatar states make members of, and the worker puts
// each one the settings describe into the registry, where the members then
// find it.
TEST_F(VersusSetUp, TheSetUpsPicturesAreNamedAndDecodedAheadIntoTheRegistry) {
  struct Case {
    int level, round;
    bool versus;
  };
  for (const Case& c : {Case{1, 1, true}, Case{2, 1, false}}) {
    SCOPED_TRACE(testing::Message() << c.level << "/" << c.round);
    Script()->RemoveVersusMembers();
    ASSERT_NO_FATAL_FAILURE(UpToTheBranch(c.level, c.round));
    const std::vector<std::wstring> names = Script()->VersusPictureNames();
    ASSERT_FALSE(names.empty());
    ImageResources* registry = ImageResources::_self;
    ASSERT_NE(registry, nullptr);
    // Pictures no member holds go, so the worker is the one to decode them.
    ImageResources::Purge(registry->GetSection());
    RegistryPicturesAhead ahead;
    ASSERT_TRUE(ahead.Begin(registry, names));
    for (int wait = 0; wait < 5000 && !ahead.IsDone(); ++wait) SDL_Delay(1);
    ASSERT_TRUE(ahead.IsDone());
    // Before the avatar states run, the registry holds every picture they
    // will show that its settings describe.
    int described = 0;
    for (const std::wstring& name : names) {
      if (registry->GetAssetListFile().Find(registry->GetSection(), name).Text() == L"DoesNotExist") continue;
      ++described;
      EXPECT_NE(registry->GetAsset(name), nullptr) << "not decoded ahead: " << name;
    }
    EXPECT_GE(described, c.versus ? 8 : 1);
    RunClock(S::kGameModeBranch, c.versus ? 12000 : 6000);
    std::vector<CastMemberImage*> members = {Script()->GetRivalAvatar(), Side(0).eyes, Side(0).face};
    if (c.versus)
      for (CastMemberImage* m : {static_cast<CastMemberImage*>(Script()->GetPlayerAvatar()), Side(1).eyes,
                                 Side(1).face, Side(0).silhouette, Side(0).glow, Side(1).silhouette, Side(1).glow})
        members.push_back(m);
    if (c.versus)
      for (int side : {0, 1}) {
        ASSERT_NE(Side(side).scoreBox, nullptr);
        members.push_back(Side(side).scoreBox->GetUnitsDigit());
        members.push_back(Side(side).scoreBox->GetTensDigit());
      }
    for (CastMemberImage* member : members) {
      ASSERT_NE(member, nullptr);
      const std::wstring key = member->GetImageResourceKey();
      EXPECT_NE(std::find(names.begin(), names.end(), key), names.end()) << "not named ahead: " << key;
      // A picture the settings do not describe is in no registry (level 2's
      // rival here): the member shows none either way.
      Asset* asset = registry->GetAsset(key);
      void* held = member->GetImage() ? member->GetImage()->GetImageResource() : nullptr;
      EXPECT_EQ(held, asset ? asset->data : nullptr) << "the member's picture is the registry's: " << key;
      if (c.versus) EXPECT_NE(asset, nullptr) << key;
    }
  }
}

TEST_F(VersusSetUp, TheSameVersusBoardAgainKeepsItsMembers) {
  ASSERT_NO_FATAL_FAILURE(UpToTheBranch(1, 1));
  RunClock(S::kGameModeBranch, 9000);
  ASSERT_NE(Script()->GetPlayerAvatar(), nullptr);
  const JewelScript::VersusSide rival = Side(0), player = Side(1);
  const size_t members = Script()->GetGameCast()->MemberCount();
  Step(S::kRivalSetUp);
  EXPECT_EQ(next, S::kBoardImage);
  EXPECT_EQ(delay, 1000);
  Step(S::kPlayerAvatarSetUp);  // reached only by its own delay; it too keeps its side
  EXPECT_EQ(next, S::kBoardImage);
  EXPECT_EQ(delay, 4000);
  EXPECT_EQ(Side(0).avatar, rival.avatar);
  EXPECT_EQ(Side(0).scoreBox, rival.scoreBox);
  EXPECT_EQ(Side(1).avatar, player.avatar);
  EXPECT_EQ(Side(1).glow, player.glow);
  EXPECT_EQ(Script()->GetGameCast()->MemberCount(), members);
}

// Hosted, the player list is empty: the player's score box carries the
// name the host gave, the rival's the rival's as the level file spells it
// (the lower-case name only picks the rival's pictures).
TEST_F(VersusSetUp, ThePlayersScoreBoxCarriesTheNameTheHostGave) {
  const std::wstring name = L"Tess";
  PushUser(kHostUserPlayerName, reinterpret_cast<intptr_t>(name.c_str()), 0);
  Frame();
  ASSERT_NO_FATAL_FAILURE(UpToTheBranch(1, 1));
  RunClock(S::kGameModeBranch, 9000);
  ASSERT_NE(Side(1).scoreBox, nullptr);
  ASSERT_NE(Side(1).scoreBox->GetNameText(), nullptr);
  EXPECT_EQ(Side(1).scoreBox->GetNameText()->GetText(), name);
  ASSERT_NE(Side(0).scoreBox, nullptr);
  EXPECT_EQ(Side(0).scoreBox->GetNameText()->GetText(), L"Talia");
}

TEST_F(VersusSetUp, TheCountersStatesShowBothScoreBoxesAtNoughtInVersusRoundsOnly) {
  ASSERT_NO_FATAL_FAILURE(UpToTheBranch(1, 1));
  RunClock(S::kGameModeBranch, 9000);
  for (int side = 0; side < 2; ++side) ASSERT_NE(Side(side).scoreBox, nullptr);
  for (int mode : {1, 4}) {
    for (int state : {S::kClearCounters, S::kClearCountersAgain}) {
      SCOPED_TRACE(testing::Message() << mode << " " << state);
      for (int side = 0; side < 2; ++side) Side(side).scoreBox->BumpScore(7);
      Script()->SetGameMode(mode);
      Step(state);
      for (int side = 0; side < 2; ++side) {
        ASSERT_NE(Side(side).scoreBox->GetUnitsDigit(), nullptr);
        EXPECT_EQ(Side(side).scoreBox->GetUnitsDigit()->GetFrame(), mode == 4 ? 0 : 7);
      }
    }
  }
}

TEST_F(VersusSetUp, APauseHoldsBothAvatarStates) {
  ASSERT_NO_FATAL_FAILURE(UpToTheBranch(1, 1));
  Script()->SetPaused(true);
  for (int state : {S::kRivalSetUp, S::kPlayerAvatarSetUp}) {
    Step(state);
    EXPECT_EQ(next, state);
    EXPECT_EQ(delay, 100);
  }
  EXPECT_EQ(Script()->GetRivalAvatar(), nullptr);
  EXPECT_EQ(Script()->GetPlayerAvatar(), nullptr);
  Script()->SetPaused(false);
}

TEST_F(VersusSetUp, TheMiniBoardOfOpponentAndTournamentGames) {
  struct Case {
    int level;
    bool tournament;
    int x, y, shadowX, shadowY, shadowW, slide, shadowSlide;
  };
  const Case cases[] = {
      {2, false, -212, 282, -217, 272, kShadow3W, 10, 15},
      {3, true, -262, 288, -274, 278, kShadow11W, 0, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    Script()->SetTournamentMode(c.tournament);
    Script()->DeleteMiniBoard();
    ASSERT_NO_FATAL_FAILURE(UpToTheBranch(c.level, 1));
    auto* board = dynamic_cast<JewelGameTournament*>(Script()->GetBoardView());
    ASSERT_NE(board, nullptr);
    if (c.tournament) {
      // A tournament game has no avatar: its branch goes to the picture.
      Step(S::kGameModeBranch);
      EXPECT_EQ(next, S::kBoardImage);
      board->GetOpponentRecord().name = L"Mira";
      board->GetOpponentRecord().location = L"Quay";
      board->GetOpponentRecord().rating = 1234;
    }
    Step(S::kBoardImage);
    EXPECT_EQ(Script()->GetRivalAvatar(), nullptr);
    OpponentDisplay* mini = Script()->GetOpponentDisplay();
    CastMemberImage* shadow = Script()->GetMiniBoardShadow();
    ASSERT_NE(mini, nullptr);
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(mini->GetX(), c.x);
    EXPECT_EQ(mini->GetY(), c.y);
    EXPECT_EQ(mini->GetPriority(), 50);
    EXPECT_EQ(mini->GetW(), kMiniBackW);
    EXPECT_EQ(mini->GetH(), kMiniBackH);
    EXPECT_TRUE(mini->IsVisible());
    EXPECT_FALSE(mini->AllowMouseMoves());
    EXPECT_EQ(shadow->GetX(), c.shadowX);
    EXPECT_EQ(shadow->GetY(), c.shadowY);
    EXPECT_EQ(shadow->GetW(), c.shadowW);
    EXPECT_EQ(shadow->GetPriority(), 51);
    EXPECT_FALSE(shadow->AllowMouseMoves());
    // The panel tells whom the player meets: an opponent game's opponent
    // comes from the level description, a computer one.
    ASSERT_NE(mini->GetNameText(), nullptr);
    ASSERT_NE(mini->GetRatingText(), nullptr);
    const std::wstring name = mini->GetNameText()->GetText(), rating = mini->GetRatingText()->GetText();
    EXPECT_NE(name.find(c.tournament ? L"Mira" : L"Corwin"), std::wstring::npos) << std::string(name.begin(), name.end());
    EXPECT_NE(rating.find(c.tournament ? L"1234" : L"777"), std::wstring::npos);
    if (!c.tournament) {
      EXPECT_EQ(board->GetOpponentRecord().location, L"Harbour Town");
      EXPECT_TRUE(board->IsComputerOpponent());
    }
    // The board picture follows the mini board; the items' state slides it in.
    ASSERT_NE(Script()->GetBoardImageMember(), nullptr);
    Step(S::kRoundItems);
    EXPECT_EQ(mini->GetState(), c.slide);
    EXPECT_EQ(shadow->GetState(), c.shadowSlide);
  }
  Script()->SetTournamentMode(false);
}

TEST_F(VersusSetUp, ANewBoardsMiniBoardTakesTheOldOnesPlace) {
  ASSERT_NO_FATAL_FAILURE(UpToTheBranch(2, 1));
  Step(S::kBoardImage);
  ASSERT_NE(Script()->GetOpponentDisplay(), nullptr);
  const size_t members = Script()->GetGameCast()->MemberCount();
  // The round's end did not take the old one down: building the next one
  // leaves one mini board and one shadow, not two.
  Script()->BuildOpponentMiniBoard();
  ASSERT_NE(Script()->GetOpponentDisplay(), nullptr);
  EXPECT_EQ(Script()->GetGameCast()->MemberCount(), members);
  Script()->DeleteMiniBoard();
  EXPECT_EQ(Script()->GetOpponentDisplay(), nullptr);
  EXPECT_EQ(Script()->GetGameCast()->MemberCount(), members - 2);
}

TEST_F(VersusSetUp, TheBoardsWayOutSlidesTheMiniBoardAwayAndDeletesIt) {
  for (int goes : {S::kBoardOutEnd, S::kRemoveRound}) {
    SCOPED_TRACE(goes);
    ASSERT_NO_FATAL_FAILURE(UpToTheBranch(2, 1));
    Script()->BuildOpponentMiniBoard();  // as state 127 builds it
    OpponentDisplay* mini = Script()->GetOpponentDisplay();
    ASSERT_NE(mini, nullptr);
    if (goes == S::kRemoveRound) Step(S::kDeleteBoardSprites);  // as the board's way out runs first
    size_t members = Script()->GetGameCast()->MemberCount();
    // The round's members that go with the mini board there: the free-gold
    // button and its label, which the board screen's clearing deletes.
    if (goes == S::kRemoveRound) members -= (Script()->GetFreeGoldButton() ? 1 : 0) + (Script()->GetSpecialLabel() ? 1 : 0);
    if (goes == S::kBoardOutEnd) {
      Step(S::kFadeMusic);
      EXPECT_EQ(mini->GetState(), 90);
      EXPECT_EQ(Script()->GetMiniBoardShadow()->GetState(), 90);
    }
    Step(goes);
    EXPECT_EQ(Script()->GetOpponentDisplay(), nullptr);
    EXPECT_EQ(Script()->GetMiniBoardShadow(), nullptr);
    EXPECT_EQ(Script()->GetGameCast()->MemberCount(), members - 2);
  }
  // A lost board set up again gets a new picture and a new mini board: the
  // board-out's end deleted both.
  ASSERT_NO_FATAL_FAILURE(UpToTheBranch(2, 1));
  Step(S::kBoardImage);
  ASSERT_NE(Script()->GetBoardImageMember(), nullptr);
  Step(S::kBoardOutEnd);
  ASSERT_EQ(Script()->GetOpponentDisplay(), nullptr);
  EXPECT_EQ(Script()->GetBoardImageMember(), nullptr);
  Step(S::kBoardImage);
  EXPECT_NE(Script()->GetBoardImageMember(), nullptr);
  EXPECT_NE(Script()->GetOpponentDisplay(), nullptr);
}

TEST_F(VersusSetUp, TheAvatarsGoWhenTheGameScreenIsTornDownAndWhenTheGameQuits) {
  for (bool quit : {false, true}) {
    SCOPED_TRACE(quit);
    Script()->RemoveVersusMembers();
    ASSERT_NO_FATAL_FAILURE(UpToTheBranch(1, 1));
    RunClock(S::kGameModeBranch, 12000);
    ASSERT_NE(Script()->GetRivalAvatar(), nullptr);
    Script()->SetMuseumStart(false);
    if (quit) {
      Script()->PrepareToQuit();
    } else {
      Step(S::kTearDownGame);
      EXPECT_TRUE(Script()->IsMuseumStart()) << "the engine's menu comes back to the museum";
    }
    EXPECT_EQ(Script()->GetRivalAvatar(), nullptr);
  }
}

TEST_F(VersusSetUp, TheOpponentIsRecordedOrComputerByTheRecordsFlag) {
  struct Case {
    int level;
    bool tournament, computerFlag, historical;
  };
  const Case cases[] = {
      {3, true, false, true},   // a reply that carried a move record
      {3, true, true, false},   // none: the computer
      {2, false, false, false}, // an opponent game's opponent is always the computer
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.level << " " << c.computerFlag);
    Script()->SetTournamentMode(c.tournament);
    ASSERT_NO_FATAL_FAILURE(UpToTheBranch(c.level, 1));
    auto* board = dynamic_cast<JewelGameTournament*>(Script()->GetBoardView());
    ASSERT_NE(board, nullptr);
    board->SetComputerOpponent(c.computerFlag);
    Script()->CreateOpponent();
    JewelMover* opponent = Script()->GetOpponent();
    ASSERT_NE(opponent, nullptr);
    EXPECT_EQ(Script()->GetRoundOpponent(), opponent);
    EXPECT_EQ(dynamic_cast<JewelMoverHistorical*>(opponent) != nullptr, c.historical);
    EXPECT_EQ(dynamic_cast<JewelMoverAI*>(opponent) != nullptr, !c.historical);
    EXPECT_EQ(opponent->GetOwner(), board);
  }
  Script()->SetTournamentMode(false);
}

TEST_F(VersusSetUp, TheVersusRivalIsMadeAtTheStartOfPlayAndCorwinMovesFirst) {
  struct Case {
    const wchar_t* rival;
    bool rivalFirst;
  };
  for (const Case& c : {Case{L"talia", false}, Case{L"corwin", true}}) {
    SCOPED_TRACE(std::string(c.rival, c.rival + std::char_traits<wchar_t>::length(c.rival)));
    Script()->RemoveVersusMembers();
    ASSERT_NO_FATAL_FAILURE(UpToTheBranch(1, 1));
    Script()->SetRivalName(c.rival);
    JewelGame* board = Script()->GetBoardView();
    ASSERT_NE(board, nullptr);
    board->SetMovePending(true);
    const size_t sounds = Script()->GetTurnSounds().size();
    Script()->CreateVersusRival();
    VersusAI* rival = Script()->GetVersusRival();
    ASSERT_NE(rival, nullptr);
    EXPECT_EQ(rival->GetRivalGoldCount(), 0);
    EXPECT_FALSE(board->IsMovePending());
    EXPECT_EQ(board->IsOpponentsTurn(), c.rivalFirst);
    EXPECT_EQ(Script()->GetFreeGoldMode(), c.rivalFirst ? 3 : 1);
    ASSERT_EQ(Script()->GetTurnSounds().size(), sounds + 1);
    EXPECT_EQ(Script()->GetTurnSounds().back(), c.rivalFirst ? L"AU_CORWIN_TURN" : L"AU_OSGOOD_TURN");
  }
}

}  // namespace versussetup
