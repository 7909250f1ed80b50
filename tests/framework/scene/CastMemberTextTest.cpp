// Text members: size and justification, hover faces and input, shadows and
// drop shadows, fading, the member without a font and the cast's FPS text.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <memory>

#include "framework/core/Application.h"
#include "framework/core/SDL_VideoWrapper.h"
#include "framework/scene/Canvas.h"
#include "framework/scene/CastMemberText.h"
#include "framework/scene/Font.h"
#include "framework/scene/Listeners.h"
#include "framework/scene/TextSurface.h"
#include "tests/framework/support/MemberClockSupport.h"
#include "tests/support/TestFonts.h"

namespace texttest {

const Color kBlue(0, 0, 255, 255);
const Color kTextRed(255, 0, 0, 255);
const Color kTextWhite(255, 255, 255, 255);

// Fixture for text members with one shared font. The drop shadow switch belongs to the whole
// application, so it is set on before a test, whatever the previous one left.
class TextMemberTest : public membertest::MemberClockFixture {
 protected:
  void SetUp() override {
    MemberClockFixture::SetUp();
    ASSERT_EQ(TTF_Init(), 0);
    font = std::make_unique<Font>(kxtest::kDejaVuSansWide, 20);
    Application::AllowDropShadows(true);
  }
  void TearDown() override {
    // The font must be closed while the text library is still running.
    font.reset();
    TTF_Quit();
    MemberClockFixture::TearDown();
  }
  // The two colours are for the normal and the hover face. Shadows are red throughout, so red
  // pixels in a painted picture can only be shadow unless a test asks for a red face.
  CastMemberText* Text(const std::wstring& text, Color c, Color c2, int width) {
    return new CastMemberText(cast.get(), text, font.get(), c, c2, kTextRed, width, 10, 10, 1);
  }
  // Pixels of the colour on a white 200 x 60 canvas after painting `m`.
  static int Count(CastMemberText* m, Uint32 rgb) {
    SDL_Surface* s = casttest::Make32(200, 60);
    // White differs from the colours counted as face and shadow, so an untouched pixel is never
    // taken for a painted one.
    SDL_FillRect(s, nullptr, 0xFFFFFF);
    Canvas canvas(s);
    m->Paint(&canvas, nullptr);
    // The mask drops the top byte, so pixels are compared by red, green and blue alone.
    int n = 0;
    for (int y = 0; y < s->h; ++y)
      for (int x = 0; x < s->w; ++x)
        n += (static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] & 0xFFFFFF) == rgb;
    return n;
  }
  std::unique_ptr<Font> font;
};

TEST_F(TextMemberTest, AWidthBelowOneBecomesOneAndJustifiedTextMovesLeft) {
  CastMemberText* m = Text(L"Wide text", kBlue, kBlue, 0);
  EXPECT_EQ(m->GetW(), 2);  // 1 + shadow distance
  EXPECT_EQ(m->GetH(), font->TextDim(L"Wide text").h + 1);
  EXPECT_EQ(m->JustifyOffset(), 0);
  m->Justify(2, false);
  // The text is wider than the box, so the offset turns negative: for a text 90 wide, (2 - 90) / 2
  // = -44.
  EXPECT_EQ(m->JustifyOffset(), (2 - m->GetTextW()) / 2);
  EXPECT_LT(m->JustifyOffset(), 0);
  m->Justify(3, false);
  // Right justification leaves the shadow's one column free at the edge, so the same text would
  // start at 2 - 1 - 90 = -89.
  EXPECT_EQ(m->JustifyOffset(), 2 - 1 - m->GetTextW());
}

TEST_F(TextMemberTest, ADistinctHoverColourSwitchesInputOn) {
  // Any difference in the second colour counts, even one step of alpha, as in the middle case.
  struct Case {
    Color c2;
    bool input;
  } cases[] = {{kBlue, false}, {Color(0, 0, 255, 254), true}, {Color(0, 1, 255, 255), true}};
  for (const Case& c : cases) {
    CastMemberText* m = Text(L"Hover", kBlue, c.c2, 100);
    EXPECT_EQ(m->AllowInput(), c.input);
    EXPECT_EQ(m->AllowClicks(), c.input);
  }
}

TEST_F(TextMemberTest, SetColor2SwitchesInputOnAndShowsTheNormalFace) {
  CastMemberText* m = Text(L"Hover", kBlue, kBlue, 100);
  m->OnMouseEnter(0, 0);
  EXPECT_EQ(m->GetCurrentSurface(), m->GetSurface1Hi());
  Color same = kBlue;
  // Here the same blue does switch input on, unlike in the constructor. The face also falls back
  // to the normal one although the mouse had entered.
  m->SetColor2(same);
  EXPECT_TRUE(m->AllowInput());
  EXPECT_TRUE(m->AllowClicks());
  EXPECT_EQ(m->GetCurrentSurface(), m->GetSurface1());
  m->OnMouseDown(0, 0, 1);
  EXPECT_EQ(m->GetCurrentSurface(), m->GetSurface1Hi());
  // With false the member goes back to its normal face, ending the highlight that the press had
  // brought up.
  m->OnMouseOver(0, 0, false);
  EXPECT_EQ(m->GetCurrentSurface(), m->GetSurface1());
}

TEST_F(TextMemberTest, ShadowDistanceWaitsForTheNextText) {
  CastMemberText* m = Text(L"Shadow", kBlue, kBlue, 100);
  const int h = m->GetH();
  EXPECT_EQ(m->GetW(), 101);
  // Only the value is stored. The size follows with the next SetText: the width becomes 100 + 3,
  // and the height grows by 2 as the distance goes from 1 to 3.
  m->SetShadowDist(3);
  EXPECT_EQ(m->GetW(), 101);
  EXPECT_EQ(m->GetH(), h);
  m->SetText(L"Shadow");
  EXPECT_EQ(m->GetW(), 103);
  EXPECT_EQ(m->GetH(), h + 2);
}

TEST_F(TextMemberTest, TheShadowCopyAndItsSwitches) {
  // The no-shadow switch wins over the extra one, so red shows up in the first two cases alone.
  // The blue face has to be there in all four.
  struct Case {
    bool noShadow, extra;
    bool shadowDrawn;
  } cases[] = {{false, false, true}, {false, true, true}, {true, false, false}, {true, true, false}};
  for (const Case& c : cases) {
    CastMemberText* m = Text(L"MMMM", kBlue, kBlue, 150);
    m->SetNoShadow(c.noShadow);
    m->SetExtraShadow(c.extra);
    EXPECT_GT(Count(m, 0x0000FF), 0);
    EXPECT_EQ(Count(m, 0xFF0000) > 0, c.shadowDrawn) << c.noShadow << c.extra;
  }
}

TEST_F(TextMemberTest, DropShadowsNeedTheEngineSwitch) {
  for (bool allowed : {true, false}) {
    Application::AllowDropShadows(allowed);
    CastMemberText* m = Text(L"Drop", kBlue, kBlue, 150);
    // Turns off the plain shadow copy, which is separate from the drop shadow tested here.
    m->SetNoShadow(true);
    m->SetDropShadow(4, 4, Color(0, 255, 0, 255), 255);
    // Called for its painting alone; the number is not used.
    Count(m, 0);
    EXPECT_EQ(m->GetSurface2()->GetDropShadow() != nullptr, allowed);
  }
  Application::AllowDropShadows(true);
}

// The first column and row holding the colour after painting `m` on a white
// 200 x 60 screen; -1, -1 when there is none.
static std::pair<int, int> FirstPixel(CastMemberText* m, Uint32 rgb) {
  SDL_Surface* s = casttest::Make32(200, 60);
  SDL_FillRect(s, nullptr, 0xFFFFFF);
  Canvas canvas(s);
  m->Paint(&canvas, nullptr);
  int fx = -1, fy = -1;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x)
      if ((static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] & 0xFFFFFF) == rgb) {
        // The smallest column may come from a lower row than the first row found, so the pair is
        // the top left corner of the coloured area and need not be a coloured pixel itself.
        if (fx < 0 || x < fx) fx = x;
        if (fy < 0) fy = y;
      }
  return {fx, fy};
}

TEST_F(TextMemberTest, TheDropShadowKeepsItsOffsetFromTheFaceOnAWideScreen) {
  // Where the silhouette starts against the face: the same whether or not
  // the screen shifts the game area into a wider display.
  std::pair<int, int> apart[2];
  for (bool wide : {false, true}) {
    // These settings are static and outlive the test, so they are put back after the loop. The
    // screen size equals that of the canvas painted on.
    SDL_VideoWrapper::_isWideScreenFormat = wide;
    SDL_VideoWrapper::_isDoubleBuffered = false;
    SDL_VideoWrapper::_wideScreenX = 200;
    SDL_VideoWrapper::_wideScreenY = 60;
    SDL_VideoWrapper::_wideScreenXOffset = wide ? 20 : 0;
    SDL_VideoWrapper::_wideScreenYOffset = wide ? 6 : 0;
    CastMemberText* m = Text(L"Drop", kBlue, kBlue, 150);
    m->SetNoShadow(true);
    m->SetDropShadow(4, 3, Color(0, 255, 0, 255), 255);
    // Face and shadow are measured in two separate paints, each on a fresh white surface.
    const auto face = FirstPixel(m, 0x0000FF);
    const auto shadow = FirstPixel(m, 0x00FF00);
    ASSERT_GE(face.first, 0);
    ASSERT_GE(shadow.first, 0);
    if (wide) EXPECT_GE(face.first, 20) << "the face lands in the shifted game area";
    // Subtracting the face's corner removes the shift of the game area. If just one of the two
    // were shifted, the wide result would be off by 20 and 6.
    apart[wide] = {shadow.first - face.first, shadow.second - face.second};
  }
  SDL_VideoWrapper::_isWideScreenFormat = false;
  SDL_VideoWrapper::_wideScreenX = SDL_VideoWrapper::_wideScreenY = 0;
  SDL_VideoWrapper::_wideScreenXOffset = SDL_VideoWrapper::_wideScreenYOffset = 0;
  EXPECT_GT(apart[0].first, 0);
  EXPECT_GT(apart[0].second, 0);
  EXPECT_EQ(apart[1], apart[0]);
}

TEST_F(TextMemberTest, FadingRewritesTheAlphaOfEachFace) {
  CastMemberText* m = Text(L"Fade", kBlue, kTextRed, 150);
  m->SetAlpha(100);
  // Carries the member's alpha of 100 into its surfaces. Each keeps its own value, so one left out
  // would show at the old strength when it is next drawn.
  m->OnAlpha(0);
  EXPECT_EQ(m->GetSurface1()->GetAlpha(), 100);
  EXPECT_EQ(m->GetSurface1Hi()->GetAlpha(), 100);
  EXPECT_EQ(m->GetSurface2()->GetAlpha(), 100);
}

TEST_F(TextMemberTest, WithoutAFontNothingIsMeasuredOrDrawn) {
  auto* m = new CastMemberText(cast.get(), L"No font", nullptr, kBlue, kBlue, kTextRed, 50, 0, 0, 1);
  EXPECT_EQ(m->GetTextW(), 0);
  EXPECT_EQ(m->GetSurface1(), nullptr);
  EXPECT_EQ(m->GetActualWidth(), 0);
  // 200 * 60 is the whole canvas: painting without a font must leave every pixel white.
  EXPECT_EQ(Count(m, 0xFFFFFF), 200 * 60);
  m->SetText(L"still none");
  EXPECT_EQ(m->GetTextW(), 0);
}

TEST_F(TextMemberTest, ClicksReachTheListenerAndAreNeverTaken) {
  struct Clicks : ButtonListener {
    void ButtonClicked(int id, int button) override { got.push_back({id, button}); }
    std::vector<std::pair<int, int>> got;
  } clicks;
  CastMemberText* m = Text(L"Click", kBlue, kBlue, 50);
  // No listener is set yet, so the click must pass without a call. The answer stays false with a
  // listener too, which is told the member's id and the button but does not claim the click.
  EXPECT_FALSE(m->Clicked(nullptr, 1));
  m->SetButtonListener(&clicks);
  EXPECT_FALSE(m->Clicked(nullptr, 2));
  EXPECT_EQ(clicks.got, (std::vector<std::pair<int, int>>{{m->GetID(), 2}}));
}

TEST_F(TextMemberTest, TheCastShowsItsFpsText) {
  // Without a font no text member is made, and the request alone leaves nothing behind.
  cast->ShowFPS(true, nullptr);
  EXPECT_EQ(cast->GetFpsText(), nullptr);
  cast->ShowFPS(true, font.get());
  auto* fps = static_cast<CastMemberText*>(cast->GetFpsText());
  ASSERT_NE(fps, nullptr);
  EXPECT_EQ(fps->GetName(), L"fps");
  EXPECT_EQ(fps->GetX(), 20);
  EXPECT_EQ(fps->GetY(), 10);
  // 250 plus the default shadow distance of 1.
  EXPECT_EQ(fps->GetW(), 251);
  EXPECT_TRUE(fps->IsVisible());
  cast->ShowFPS(false, font.get());
  EXPECT_FALSE(fps->IsVisible());
  cast->ShowFPS(true, font.get());
  // Hiding keeps the member, so switching on again shows the same object and does not add a second
  // one.
  EXPECT_EQ(cast->GetFpsText(), fps);
  EXPECT_TRUE(fps->IsVisible());
  FramesUntil(700);
  // rfind with position 0 can match only at the start, so this tests the prefix. The numbers
  // depend on the frames run and are left unchecked.
  EXPECT_EQ(fps->GetText().rfind(L"FPS: ", 0), 0u);
  EXPECT_NE(fps->GetText().find(L", Ave: "), std::wstring::npos);
}

}  // namespace texttest
