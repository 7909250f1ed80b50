// The versus score boxes (the name, the caption, the two digits and the
// bump sound) and the avatars' part handling.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/ConfigFile.h"
#include "framework/scene/CastMemberTextImage.h"
#include "match3/opponents/KX3Avatar.h"
#include "match3/opponents/ScoreBox.h"
#include "platform/imaging/ImagingPicture.h"
#include "tests/match3/opponents/OpponentRig.h"
#include "tests/match3/SampleGameFolder.h"

namespace jeweltest {
namespace {

// The parsed text is handed over directly, so no avatars file is written. Tests below read its
// values back: Pos 25,40 is where the caption must stand, fontCol is the colour expected of the
// name, and FONT12 is one of the fonts the base fixture registers.
const char* const kAvatars =
    "[Defines]\nfontCol=43,42,51,255\n"
    "[HelpingOsgood]\nText=Helping Osgood\nRegisteredFont=FONT12\nPos=25,40\nWidth=150\n"
    "[State220]\nScaleTo=0.95\nScaleToTime=90\n";

class ScoreBoxTest : public OpponentFixture {
 protected:
  void SetUp() override {
    OpponentFixture::SetUp();
    // Built after the base set-up, which loads the global settings and registers the fonts the
    // text refers to.
    description = std::make_unique<ConfigFile>(L"cfg/animations/avatars.cfg", kAvatars, nullptr, false, false);
  }
  void TearDown() override {
    // Boxes are handed a plain pointer to the description, so the cast and its members go first.
    // The base resets the cast again, which does nothing by then.
    cast.reset();
    description.reset();
    OpponentFixture::TearDown();
  }
  ScoreBox* Box(bool player, const std::wstring& name) {
    // Tests never delete the returned box; it goes with the cast at tear-down.
    return new ScoreBox(description.get(), player, name, &host, cast.get(), L"img_box", 20, 470, 76);
  }
  std::unique_ptr<ConfigFile> description;
};

TEST_F(ScoreBoxTest, ConstructionShowsASilentZero) {
  ScoreBox* box = Box(false, L"Talia");
  EXPECT_EQ(box->GetW(), 200);
  EXPECT_TRUE(host.sounds.empty());
  EXPECT_FALSE(host.bumpFlag);
  EXPECT_EQ(box->GetUnitsDigit()->GetFrame(), 0);
  // Digit positions count from the box's corner, not the screen: 50 here, though the box itself
  // stands at x 20.
  EXPECT_EQ(box->GetUnitsDigit()->GetX(), 50);
  EXPECT_EQ(box->GetUnitsDigit()->GetY(), 24);
  EXPECT_TRUE(box->GetUnitsDigit()->IsVisible());
  EXPECT_FALSE(box->GetTensDigit()->IsVisible());
  EXPECT_EQ(box->GetCaptionText(), nullptr) << "only the player's box has the caption";
  EXPECT_FLOAT_EQ(box->GetUnitsDigit()->GetScaleX(), 0.75f);
}

TEST_F(ScoreBoxTest, TheCountShowsOneOrTwoDigitsHeldTo99) {
  struct Case {
    int value, units, unitsX, tens;  // tens -1: hidden
  } cases[] = {
      {7, 7, 50, -1}, {42, 2, 80, 4}, {10, 0, 80, 1}, {150, 9, 80, 9}, {-3, 0, 50, -1}, {3, 3, 50, -1},
  };
  // One box runs through all the cases, so each starts from the digits the last one left. After
  // 150, held to 99, the -3 must show 0, hide the tens again and bring the units back from x 80 to
  // 50.
  ScoreBox* box = Box(true, L"Osgood");
  for (const Case& c : cases) {
    box->BumpScore(c.value);
    EXPECT_EQ(box->GetUnitsDigit()->GetFrame(), c.units) << c.value;
    EXPECT_EQ(box->GetUnitsDigit()->GetX(), c.unitsX) << c.value;
    EXPECT_EQ(box->GetUnitsDigit()->GetY(), 24) << c.value;
    EXPECT_EQ(box->GetTensDigit()->IsVisible(), c.tens >= 0) << c.value;
    // The frame of a hidden tens digit is not checked.
    if (c.tens >= 0) {
      EXPECT_EQ(box->GetTensDigit()->GetFrame(), c.tens) << c.value;
    }
  }
}

// Both boxes share the flag in the host: the first bump plays its sound and raises it, and later
// bumps of either box stay silent until it is cleared.
TEST_F(ScoreBoxTest, OneBumpSoundUntilTheScriptClearsTheFlag) {
  ScoreBox* mine = Box(true, L"Osgood");
  ScoreBox* theirs = Box(false, L"Talia");
  mine->BumpScore(1);
  mine->BumpScore(2);
  theirs->BumpScore(1);
  // Comparing the whole list also shows that the rival's bump added nothing.
  EXPECT_EQ(host.sounds, std::vector<std::wstring>{L"AU_YOUR_SCORE_BUMPED"});
  EXPECT_TRUE(host.bumpFlag);
  host.bumpFlag = false;  // the script's next frame
  theirs->BumpScore(2);
  EXPECT_EQ(host.Count(L"AU_OPPONENT_SCORE_BUMPED"), 1u);
  // Cleared again so that the silence below comes from the value 0 and not from a raised flag.
  host.bumpFlag = false;
  theirs->BumpScore(0);
  EXPECT_EQ(host.sounds.size(), 2u) << "0 never bumps";
}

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
  // The caption comes from the description, whatever name the box was given.
  EXPECT_EQ(longName->GetCaptionText()->GetText(), L"Helping Osgood");
  EXPECT_EQ(longName->GetCaptionText()->GetX(), 25);
  EXPECT_EQ(longName->GetCaptionText()->GetY(), 40);
  EXPECT_EQ(longName->GetNameText()->GetColor(), Color(43, 42, 51, 255));
}

TEST_F(ScoreBoxTest, AvatarPartsFollowTheAvatarAndAreLeftAloneWhenMissing) {
  // An avatar with neither eyes nor face: each call below must cope with null parts.
  KX3Avatar bare(cast.get(), L"img_box", 1, L"Talia", description.get(), nullptr, nullptr);
  EXPECT_EQ(bare.GetX(), -500);
  bare.PlayReactionA();
  bare.PlayReactionD();
  bare.PlayEyesAnimation();
  bare.ResetFace();
  bare.SetFaceOffset(3, 4);  // nothing to move, nothing breaks
  // The digit sheet serves for both parts because it has ten frames, so frame 3 exists.
  auto* face = new CastMemberImage(cast.get(), std::wstring(L"img_bigtext_bignums"), 0, 0, 78, false);
  auto* eyes = new CastMemberImage(cast.get(), std::wstring(L"img_bigtext_bignums"), 0, 0, 79, false);
  // Hidden and on frame 3, so that the later reset has something to undo.
  face->Hide();
  face->SetFrame(3, 0);
  KX3Avatar avatar(cast.get(), L"img_box", 1, L"Osgood", description.get(), eyes, face);
  avatar.Move(100, 200, true);
  // A part stands at the avatar's position plus its offset: 100 + 70 = 170 and 200 + 78 = 278.
  avatar.SetFaceOffset(70, 78);
  EXPECT_EQ(face->GetX(), 170);
  EXPECT_EQ(face->GetY(), 278);
  avatar.SetEyesOffset(10, 20);
  avatar.Move(0, 0, true);
  // With the avatar now at 0, the offset 10 puts the eyes at 10; its earlier place would have
  // given 110.
  avatar.PlayEyesAnimation();
  EXPECT_EQ(eyes->GetX(), 10) << "the eyes move with the avatar when they play";
  // The reset shows the face, returns it to frame 0 and places it at 0 + 70.
  avatar.ResetFace();
  EXPECT_TRUE(face->IsVisible());
  EXPECT_EQ(face->GetFrame(), 0);
  EXPECT_EQ(face->GetX(), 70);
  // Only the avatar lets go of its parts; the face lives on in the cast and can still be read
  // below.
  avatar.ForgetParts();
  EXPECT_EQ(avatar.GetFace(), nullptr);
  avatar.ResetFace();
  EXPECT_EQ(face->GetX(), 70) << "a forgotten face is not moved";
}

// The two boxes of a versus round in the sample art, drawn.
TEST_F(ScoreBoxTest, TwoBoxesOfTheSampleArtAreDrawn) {
  const std::string dir = match3test::SampleGameFolder() + "/img/jewel/";
  // Without the built art the test is skipped, not failed; tear-down still runs.
  if (!std::ifstream(dir + "scorebox.png")) GTEST_SKIP() << "no sample content built";
  // The plain pictures' registry goes before the new one loads the real art under the same image
  // names.
  registry.reset();
  Write("cfg/art.cfg", "[images]\nimg_box=" + dir + "scorebox.png,1,1,perpixel\nimg_bigtext_bignums=" + dir +
                           "bigtextbignums.png,10,1,perpixel\n");
  registry = std::make_unique<ImageResources>(L"cfg/art.cfg", L"images", true);
  host.highDetail = false;
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0x1F, 0x6F, 0x78));
  ScoreBox* rival = new ScoreBox(description.get(), false, L"Talia", &host, cast.get(), L"img_box", 20, 470, 76);
  ScoreBox* player = new ScoreBox(description.get(), true, L"Osgood", &host, cast.get(), L"img_box", 580, 470, 76);
  rival->BumpScore(7);
  player->BumpScore(42);
  Run(100);
  // Each pass steps and draws the boxes' secondary animations by hand, ahead of the manager's own
  // step and drawing.
  for (int i = 0; i < 2; ++i) {
    rival->GetSecondaryAnim()->DoIt();
    rival->GetSecondaryAnim()->Render();
    player->GetSecondaryAnim()->DoIt();
    player->GetSecondaryAnim()->Render();
    manager->DoIt();
    manager->Render();
  }
  ASSERT_EQ(SDL_LockSurface(surface), 0);
  // A tightly packed copy: source rows are found by the pitch, which may exceed the width, and
  // alpha is forced to full so the saved picture is not see-through.
  std::vector<Uint32> opaque(static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h));
  for (int y = 0; y < surface->h; ++y)
    for (int x = 0; x < surface->w; ++x)
      opaque[static_cast<size_t>(y * surface->w + x)] =
          static_cast<const Uint32*>(surface->pixels)[y * surface->pitch / 4 + x] | 0xFF000000u;
  SDL_UnlockSurface(surface);
  // Digits are drawn where the boxes show them: something other than the
  // plate inside the units digit of the player's box.
  const auto at = [&](int x, int y) { return opaque[static_cast<size_t>(y * surface->w + x)] & 0xFFFFFFu; };
  // One pixel of the player's box away from the digits gives the plate colour to compare with.
  const Uint32 plate = at(580 + 8, 470 + 100);
  int inked = 0;
  // The score 42 has two digits, so the units stand at x 80. The window starts 2 pixels inside
  // that and covers 28 by 38 pixels, 1064 in all.
  for (int y = 470 + 58; y < 470 + 24 + 72; ++y)
    for (int x = 580 + 82; x < 580 + 80 + 30; ++x) inked += at(x, y) != plate;
  std::vector<std::uint8_t> png;
  // The row length is width times 4 because the copy has no padding.
  ASSERT_TRUE(ImagingEncodePng(reinterpret_cast<const std::uint8_t*>(opaque.data()), surface->w, surface->h,
                               surface->w * 4, png, nullptr));
  const std::string out = ::testing::TempDir() + "versus_score_boxes.png";
  std::ofstream(out, std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  std::printf("score boxes picture: %s\n", out.c_str());
  // Checked after the picture is written, so a failing run still leaves it to look at.
  EXPECT_GT(inked, 40);
}

}  // namespace
}  // namespace jeweltest
