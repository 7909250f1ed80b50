// The big texts: one shows at a time and the last request made meanwhile
// waits; shared members; the first-to text's picture per round; the
// opponent game's win state; the complete text's win sound kept in memory;
// a pause's hidden text brought back; a text's drop shadow fading with it
// and nothing of either left once it has gone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cwchar>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "framework/scene/CastMemberImage.h"
#include "platform/imaging/ImagingPicture.h"
#include "tests/match3/flow/JewelScriptHudSupport.h"

namespace {

using hudtest::HudFixture;
using S = JewelScript;

class HudBigText : public HudFixture {
 protected:
  ConfigFile* Bounce() {
    for (int i = 0; i < JewelScript::kSettingsFiles; ++i)
      if (std::wcscmp(JewelScript::kSettingsFileNames[i], L"cfg/animations/bigtextbounce.cfg") == 0)
        return script->GetSettingsFile(i);
    return nullptr;
  }
  std::string Bytes(const std::string& name) {
    std::ifstream in(root / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(HudBigText, ARequestWhileOneShowsWaitsAndTheLastRequestWins) {
  Make();
  script->ShowBigText(S::kBigReady);
  script->ShowBigText(S::kBigGo);
  EXPECT_EQ(script->GetShowingBigText(), S::kBigReady);
  EXPECT_EQ(script->GetWaitingBigText(), S::kBigGo);
  EXPECT_EQ(script->GetBigTextMember(S::kBigGo), nullptr) << "go is not made before ready ends";
  script->ShowBigText(S::kBigGoAgain);  // replaces the waiting go
  EXPECT_EQ(script->GetWaitingBigText(), S::kBigGoAgain);

  EXPECT_EQ(script->EndBigText(), S::kBigReady);
  EXPECT_EQ(script->GetShowingBigText(), S::kBigGoAgain);
  EXPECT_EQ(script->GetWaitingBigText(), 0);
  ASSERT_NE(script->GetShowingBigTextMember(), nullptr);
  EXPECT_EQ(script->GetShowingBigTextMember(), script->GetBigTextMember(S::kBigGo)) << "go and go-again share one";
  EXPECT_EQ(script->GetShowingBigTextMember()->GetNextState(), S::kBigGoAgain);
  EXPECT_EQ(script->EndBigText(), S::kBigGoAgain);
  EXPECT_EQ(script->GetShowingBigText(), 0);
  EXPECT_EQ(script->EndBigText(), 0) << "nothing shows: nothing ends";
}

TEST_F(HudBigText, SuperHardReusesTheReadyMemberWithItsPictureAndTheReadyState) {
  Make();
  script->ShowBigText(S::kBigReady);
  CastMemberImage* ready = script->GetShowingBigTextMember();
  ASSERT_NE(ready, nullptr);
  EXPECT_EQ(ready->GetImageResourceKey(), L"img_bigtext_ready");
  script->EndBigText();
  const size_t members = cast->GetCastMembers().size();
  script->ShowBigText(S::kBigSuperHard);
  EXPECT_EQ(script->GetShowingBigTextMember(), ready);
  EXPECT_EQ(cast->GetCastMembers().size(), members) << "no member of its own";
  EXPECT_EQ(ready->GetImageResourceKey(), L"img_bigtext_superhard");
  EXPECT_EQ(script->GetShowingBigText(), S::kBigReady) << "the ready state plays";
  EXPECT_EQ(ready->GetNextState(), S::kBigReady);
}

TEST_F(HudBigText, FirstToShowsTheRoundNumberAndTakesTheNextRoundsPictureInTheSameMember) {
  Make(5, 3);
  script->ShowBigText(S::kBigFirstTo);
  CastMemberImage* firstTo = script->GetShowingBigTextMember();
  ASSERT_NE(firstTo, nullptr);
  EXPECT_EQ(firstTo->GetImageResourceKey(), L"img_region_5_bigtext_firstto3");
  script->EndBigText();
  logic->SetLevelAndRound(5, 4);
  script->ShowBigText(S::kBigFirstTo);
  EXPECT_EQ(script->GetShowingBigTextMember(), firstTo);
  EXPECT_EQ(firstTo->GetImageResourceKey(), L"img_region_5_bigtext_firstto4");
}

TEST_F(HudBigText, AnOutcomeSendsAVisibleFirstToTextAway) {
  Sheet("img_region_5_bigtext_firstto3", 1, 1, 1, 8, 8);
  Registry();
  Make(5, 3);
  script->ShowBigText(S::kBigFirstTo);
  CastMemberImage* firstTo = script->GetShowingBigTextMember();
  script->EndBigText();
  firstTo->Show();
  script->ShowBigText(S::kBigTie);
  EXPECT_EQ(firstTo->GetNextState(), S::kBigFirstToLeaves);
  EXPECT_EQ(script->GetShowingBigText(), S::kBigTie);
}

TEST_F(HudBigText, YouWinPlaysItsOpponentStateOnlyInAnOpponentGame) {
  struct Case {
    int mode;
    int state;
  };
  for (const Case c : {Case{5, S::kBigYouWinOpponent}, Case{1, S::kBigYouWin}, Case{4, S::kBigYouWin}}) {
    SCOPED_TRACE(c.mode);
    if (!script) Make();
    script->SetGameMode(c.mode);
    script->ShowBigText(S::kBigYouWin);
    EXPECT_EQ(script->GetShowingBigText(), c.state);
    EXPECT_EQ(script->GetShowingBigTextMember()->GetNextState(), c.state);
    script->EndBigText();
  }
}

TEST_F(HudBigText, PositionsTakeTheLevelsOffsetButTheJewelAwardAndLevelsOutsideOneToElevenDoNot) {
  const std::string layout =
      "[bigtext]\nreadysetgocenterpos=100,200\njewelawardedcenterpos=50,60\n"
      "bigtextoffset2=30.7\nbigtextoffset12=99\n";
  struct Case {
    int level;
    int kind;
    int x, y;
  };
  for (const Case c : {Case{2, S::kBigReady, 130, 200}, Case{2, S::kBigJewelAwarded, 50, 60},
                       Case{12, S::kBigReady, 100, 200}, Case{3, S::kBigGo, 100, 200}}) {
    SCOPED_TRACE(c.level * 1000 + c.kind);
    script.reset();
    Make(c.level, 1, layout);
    script->ShowBigText(c.kind);
    CastMemberImage* m = script->GetShowingBigTextMember();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetX(), c.x);
    EXPECT_EQ(m->GetY(), c.y);
    EXPECT_FALSE(m->IsVisible()) << "the animation shows it";
  }
}

TEST_F(HudBigText, AKindOutsideTheTableShowsNothing) {
  Make();
  const size_t members = cast->GetCastMembers().size();
  for (int kind : {0, 4, 6, 129, 132, -2}) {
    script->ShowBigText(kind);
    EXPECT_EQ(script->GetShowingBigText(), 0) << kind;
  }
  EXPECT_EQ(cast->GetCastMembers().size(), members);
}

TEST_F(HudBigText, CompleteSetsTheLevelsWinSoundInMemoryAndLeavesTheFileAlone) {
  const std::string before = Bytes("cfg/animations/bigtextbounce.cfg");
  Make(4);
  ASSERT_NE(Bounce(), nullptr);
  script->ShowBigText(S::kBigComplete);
  EXPECT_EQ(static_cast<std::wstring>(Bounce()->Value(L"Defines", L"SOUND_VALUE", L"")), L"AU_WIN4");
  EXPECT_EQ(script->GetShowingBigTextMember()->GetNextState(), S::kBigComplete);
  EXPECT_FALSE(Bounce()->IsChanged()) << "nothing to write back";
  Bounce()->Flush();  // as any later flush of the settings would
  EXPECT_EQ(Bytes("cfg/animations/bigtextbounce.cfg"), before);
  ConfigFile again(L"cfg/animations/bigtextbounce.cfg", false, true);
  EXPECT_EQ(static_cast<std::wstring>(again.Value(L"Defines", L"SOUND_VALUE", L"")), L"AU_NONE")
      << "the file the game reads next time still holds its own value";
}

TEST_F(HudBigText, APauseHidesTheTextOnShowAndTheResumeBringsItBackInItsState) {
  Sheet("img_bigtext_ready", 1, 1, 1, 8, 8);
  Registry();
  Make();
  script->ResumeBigText();  // nothing shows: nothing to do
  script->DimScreen();      // nor to hide
  EXPECT_EQ(script->GetPausedBigTextState(), -1);
  script->ShowBigText(S::kBigReady);
  CastMemberImage* m = script->GetShowingBigTextMember();
  FramesUntil(20);
  ASSERT_EQ(m->GetState(), S::kBigReady);
  script->ResumeBigText();  // not paused: nothing to do
  EXPECT_FALSE(m->FadingIn());
  const struct {
    const char* name;
    bool atOnce;
  } cases[] = {{"the dim", false}, {"the dim at once", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.atOnce) {
      script->DimScreenAtOnce();
      EXPECT_EQ(m->GetAlpha(), 0);
    } else {
      script->DimScreen();
      EXPECT_TRUE(m->FadingOut());
    }
    EXPECT_EQ(script->GetPausedBigTextState(), S::kBigReady);
    script->DimScreenAtOnce();  // a dim finished at once keeps what the first remembered
    EXPECT_EQ(script->GetPausedBigTextState(), S::kBigReady);
    script->ResumeBigText();
    EXPECT_EQ(m->GetNextState(), S::kBigReady);
    EXPECT_TRUE(m->FadingIn());
    EXPECT_EQ(script->GetPausedBigTextState(), -1) << "the next pause remembers its own state";
    FramesUntil(20);
  }
  script->DimScreen();
  script->EndBigText();
  EXPECT_EQ(script->GetPausedBigTextState(), -1) << "the end forgets the paused state";
}

// A big text over the room's picture, dropped in, scaled, held and faded
// out as the round's texts are: its drop shadow fades with it (a shadow as
// dark as ever under a half-faded word reads as a ghost of it), and once it
// has ended nothing of either is left on the screen.
TEST_F(HudBigText, ATextsShadowFadesWithItAndLeavesNothingBehind) {
  // A 200 x 60 word: a white box on a clear surround, as a picture with
  // its own transparency; a flat room behind it.
  {
    std::vector<std::uint8_t> bgra(200 * 60 * 4, 0);
    for (int y = 10; y < 50; ++y)
      for (int x = 20; x < 180; ++x)
        for (int i = 0; i < 4; ++i) bgra[size_t(y * 200 + x) * 4 + size_t(i)] = 255;
    std::vector<std::uint8_t> png;
    ASSERT_TRUE(ImagingEncodePng(bgra.data(), 200, 60, 200 * 4, png, nullptr));
    std::ofstream(root / "img_bigtext_complete.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    images += "img_bigtext_complete=img_bigtext_complete.png,1,1\n";
  }
  {
    // Its corner pixel is the transparent colour of the picture.
    SDL_Surface* s = casttest::Make32(800, 600);
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 40, 60, 80));
    SDL_Rect corner{0, 0, 1, 1};
    SDL_FillRect(s, &corner, SDL_MapRGB(s->format, 0, 0, 0));
    SDL_SaveBMP(s, (root / "img_room.bmp").string().c_str());
    SDL_FreeSurface(s);
    images += "img_room=img_room.bmp,1,1\n";
  }
  Registry();
  // The sample's drop, bounce, hold and fade, each a state of its own.
  WriteFile("cfg/animations/bigtextbounce.cfg",
            "[Defines]\nSOUND_VALUE=AU_NONE\n"
            "[State8]\nShow=1\nAlpha=0\nScale=0.4\nFadeTo=255\nFadeToTime=200\nScaleTo=1.15\nScaleToTime=220\n"
            "ChangeState=281,220\n"
            "[State281]\nScaleTo=1.0\nScaleToTime=140\nChangeState=282,300\n"
            "[State282]\nFadeTo=0\nFadeToTime=300\nChangeState=283,300\n"
            "[State283]\nCuePoint=8\n");
  Make(1, 1, "[bigtext]\ncompletecenterpos=300,200\n");
  auto* room = new CastMemberImage(cast.get(), std::wstring(L"img_room"), 0, 0, 100, false);
  room->Show();
  const int pitch = surface->pitch / 4;
  const auto at = [&](int x, int y) { return static_cast<const Uint32*>(surface->pixels)[y * pitch + x] & 0xFFFFFFu; };
  const auto drawUntil = [&](unsigned until) {
    for (unsigned t = now_ + 10; t <= until; t += 10) {
      Frame(t);
      manager->Render();
    }
  };
  drawUntil(100);
  const Uint32 roomColour = at(5, 5);
  ASSERT_EQ(roomColour, 0x283C50u) << "the room is drawn";
  // How far a pixel's blue stands from the room's, in either direction.
  const auto contrast = [&](int x, int y) { return std::abs(int(at(x, y) & 0xFF) - 0x50); };
  const int wordX = 400, wordY = 230;  // inside the word's box (320-480 by 210-250)
  script->ShowBigText(S::kBigComplete);
  CastMemberImage* text = script->GetShowingBigTextMember();
  ASSERT_NE(text, nullptr);
  // The shadow falls a few pixels right of and below the word, as the
  // depth of its letters: a long one stands apart as a faint second copy
  // of the word (or of its plate) beside it.
  const FrPoint shadow = text->GetShadowPos();
  EXPECT_GE(shadow.x, 2);
  EXPECT_GE(shadow.y, 2);
  EXPECT_LE(shadow.x, 6);
  EXPECT_LE(shadow.y, 6);
  ASSERT_GT(shadow.x, 1);
  ASSERT_GT(shadow.y, 1);
  // Right of the word's box and below its top: under its shadow only.
  const int shadowX = 480 + int(shadow.x) / 2, shadowY = 230 + int(shadow.y) / 2;
  // Held whole: the word and, just right of and below it, its shadow.
  drawUntil(600);
  ASSERT_EQ(text->GetAlpha(), 255);
  const int wordWhole = contrast(wordX, wordY), shadowWhole = contrast(shadowX, shadowY);
  ASSERT_GT(wordWhole, 100) << "the word";
  ASSERT_GT(shadowWhole, 10) << "its shadow";
  // Half way through the fade the shadow is as faint as the word.
  while (text->GetAlpha() > 128 && now_ < 1500) drawUntil(now_ + 10);
  const double wordPart = double(contrast(wordX, wordY)) / wordWhole;
  const double shadowPart = double(contrast(shadowX, shadowY)) / shadowWhole;
  EXPECT_NEAR(shadowPart, wordPart, 0.2) << "alpha " << text->GetAlpha() << ": the word at " << wordPart
                                         << " of its contrast, its shadow at " << shadowPart;
  drawUntil(1500);
  std::string left;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x)
      if (at(x, y) != roomColour && (x || y) && left.size() < 200) left += std::to_string(x) + "," + std::to_string(y) + " ";
  EXPECT_EQ(left, "") << "pixels of the word or its shadow left after it faded out";
}

}  // namespace
