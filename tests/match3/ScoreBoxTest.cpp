// The versus score boxes (the name, the caption, the two digits and the
// bump sound) and the avatars' part handling.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/core/ConfigFile.h"
#include "framework/scene/CastMemberTextImage.h"
#include "match3/KX3Avatar.h"
#include "match3/ScoreBox.h"
#include "tests/match3/OpponentRig.h"

namespace jeweltest {
namespace {

// The tests' expected values come from here: the name's colour from fontCol, the caption's text
// and place from HelpingOsgood.
const char* const kAvatars =
    "[Defines]\nfontCol=43,42,51,255\n"
    "[HelpingOsgood]\nText=Helping Osgood\nRegisteredFont=FONT12\nPos=25,56\nWidth=150\n"
    "[State220]\nScaleTo=0.95\nScaleToTime=90\n";

// Adds the avatar description to the opponent fixture, whose host records the sounds and the bump
// flag that the boxes share.
class ScoreBoxTest : public OpponentFixture {
 protected:
  void SetUp() override {
    OpponentFixture::SetUp();
    description = std::make_unique<ConfigFile>(L"cfg/animations/avatars.cfg", kAvatars, nullptr, false, false);
  }
  // The cast goes before the description, so whatever the cast still holds never outlasts the
  // settings it was built from; the base fixture is taken down last.
  void TearDown() override {
    cast.reset();
    description.reset();
    OpponentFixture::TearDown();
  }
  // Each box of a test gets the same cast, host and place, so two boxes differ only by side and
  // name. The tests keep the plain pointer and don't delete it.
  ScoreBox* Box(bool player, const std::wstring& name) {
    return new ScoreBox(description.get(), player, name, &host, cast.get(), L"img_box", 20, 470, 76);
  }
  std::unique_ptr<ConfigFile> description;
};

// Showing the first 0 must neither play a sound nor raise the flag, or the first real bump would
// be silenced.
TEST_F(ScoreBoxTest, ConstructionShowsASilentZero) {
  ScoreBox* box = Box(false, L"Talia");
  EXPECT_EQ(box->GetW(), 200);
  EXPECT_TRUE(host.sounds.empty());
  EXPECT_FALSE(host.bumpFlag);
  EXPECT_EQ(box->GetUnitsDigit()->GetFrame(), 0);
  EXPECT_EQ(box->GetUnitsDigit()->GetX(), 50);
  EXPECT_EQ(box->GetUnitsDigit()->GetY(), 24);
  EXPECT_TRUE(box->GetUnitsDigit()->IsVisible());
  EXPECT_FALSE(box->GetTensDigit()->IsVisible());
  EXPECT_EQ(box->GetCaptionText(), nullptr) << "only the player's box has the caption";
  EXPECT_FLOAT_EQ(box->GetUnitsDigit()->GetScaleX(), 0.75f);
}

// One box runs through all the rows, so the changes between them are tested too: 150 is held to 99
// and shows two 9s, then -3 is held to 0, which must hide the tens again and bring the units back
// from x 80 to 50.
TEST_F(ScoreBoxTest, TheCountShowsOneOrTwoDigitsHeldTo99) {
  struct Case {
    int value, units, unitsX, tens;  // tens -1: hidden
  } cases[] = {
      {7, 7, 50, -1}, {42, 2, 80, 4}, {10, 0, 80, 1}, {150, 9, 80, 9}, {-3, 0, 50, -1}, {3, 3, 50, -1},
  };
  ScoreBox* box = Box(true, L"Osgood");
  for (const Case& c : cases) {
    box->BumpScore(c.value);
    EXPECT_EQ(box->GetUnitsDigit()->GetFrame(), c.units) << c.value;
    EXPECT_EQ(box->GetUnitsDigit()->GetX(), c.unitsX) << c.value;
    EXPECT_EQ(box->GetUnitsDigit()->GetY(), 24) << c.value;
    EXPECT_EQ(box->GetTensDigit()->IsVisible(), c.tens >= 0) << c.value;
    // The tens' frame matters only while that digit is shown.
    if (c.tens >= 0) EXPECT_EQ(box->GetTensDigit()->GetFrame(), c.tens) << c.value;
  }
}

// The flag belongs to the host, not to a box: the first bump raises it, which silences both the
// player's second bump and the opponent's first.
TEST_F(ScoreBoxTest, OneBumpSoundUntilTheScriptClearsTheFlag) {
  ScoreBox* mine = Box(true, L"Osgood");
  ScoreBox* theirs = Box(false, L"Talia");
  mine->BumpScore(1);
  mine->BumpScore(2);
  theirs->BumpScore(1);
  EXPECT_EQ(host.sounds, std::vector<std::wstring>{L"AU_YOUR_SCORE_BUMPED"});
  EXPECT_TRUE(host.bumpFlag);
  host.bumpFlag = false;  // the script's next frame
  theirs->BumpScore(2);
  // The count is 1 because the opponent's earlier bump, made while the flag was up, left no sound.
  EXPECT_EQ(host.Count(L"AU_OPPONENT_SCORE_BUMPED"), 1u);
  host.bumpFlag = false;
  // The flag was just cleared, so only the value 0 can keep this call silent; the two sounds are
  // one from each side.
  theirs->BumpScore(0);
  EXPECT_EQ(host.sounds.size(), 2u) << "0 never bumps";
}

// The smaller font comes with its own place, 3 to the left and 4 lower than the larger one's. The
// long name is given to the player's box so that the caption can be checked on it as well.
TEST_F(ScoreBoxTest, ALongNameTakesTheSmallerFont) {
  ScoreBox* shortName = Box(false, L"Talia");
  EXPECT_EQ(shortName->GetNameText()->GetFont(), ConfigFile::GetRegisteredFont(L"FONT20"));
  EXPECT_EQ(shortName->GetNameText()->GetX(), 25);
  EXPECT_EQ(shortName->GetNameText()->GetY(), 16);
  ScoreBox* longName = Box(true, L"Bartholomew Featherstonehaugh");
  EXPECT_EQ(longName->GetNameText()->GetFont(), ConfigFile::GetRegisteredFont(L"FONT16"));
  EXPECT_EQ(longName->GetNameText()->GetX(), 22);
  EXPECT_EQ(longName->GetNameText()->GetY(), 20);
  ASSERT_NE(longName->GetCaptionText(), nullptr);
  EXPECT_EQ(longName->GetCaptionText()->GetText(), L"Helping Osgood");
  EXPECT_EQ(longName->GetCaptionText()->GetX(), 25);
  EXPECT_EQ(longName->GetCaptionText()->GetY(), 56);
  EXPECT_EQ(longName->GetNameText()->GetColor(), Color(43, 42, 51, 255));
}

TEST_F(ScoreBoxTest, AvatarPartsFollowTheAvatarAndAreLeftAloneWhenMissing) {
  // With neither eyes nor face, each of these calls has to pass over the null parts.
  KX3Avatar bare(cast.get(), L"img_box", 1, L"Talia", description.get(), nullptr, nullptr);
  EXPECT_EQ(bare.GetX(), -500);
  bare.PlayReactionA();
  bare.PlayReactionD();
  bare.PlayEyesAnimation();
  bare.ResetFace();
  bare.SetFaceOffset(3, 4);  // nothing to move, nothing breaks
  auto* face = new CastMemberImage(cast.get(), std::wstring(L"img_bigtext_bignums"), 0, 0, 78, false);
  auto* eyes = new CastMemberImage(cast.get(), std::wstring(L"img_bigtext_bignums"), 0, 0, 79, false);
  // Hidden and on frame 3, the face gives ResetFace something to undo.
  face->Hide();
  face->SetFrame(3, 0);
  // The eyes come before the face; both are the same pointer type, so the compiler would not
  // notice a swap.
  KX3Avatar avatar(cast.get(), L"img_box", 1, L"Osgood", description.get(), eyes, face);
  avatar.Move(100, 200, true);
  // Setting the offset places the face at once, at the avatar's position plus the offset: 100 + 70
  // and 200 + 78.
  avatar.SetFaceOffset(70, 78);
  EXPECT_EQ(face->GetX(), 170);
  EXPECT_EQ(face->GetY(), 278);
  avatar.SetEyesOffset(10, 20);
  avatar.Move(0, 0, true);
  avatar.PlayEyesAnimation();
  EXPECT_EQ(eyes->GetX(), 10) << "the eyes move with the avatar when they play";
  // The avatar now stands at 0, so the reset face lands on its bare offset, 70.
  avatar.ResetFace();
  EXPECT_TRUE(face->IsVisible());
  EXPECT_EQ(face->GetFrame(), 0);
  EXPECT_EQ(face->GetX(), 70);
  // Forgetting drops the avatar's pointers but leaves the face itself alive, as the last check
  // still reads its position.
  avatar.ForgetParts();
  EXPECT_EQ(avatar.GetFace(), nullptr);
  avatar.ResetFace();
  EXPECT_EQ(face->GetX(), 70) << "a forgotten face is not moved";
}

}  // namespace
}  // namespace jeweltest
