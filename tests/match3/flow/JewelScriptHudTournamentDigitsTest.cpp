// Where the round's HUD draws the free-gold button's charges: the digits
// stand at the layout's "numsoffset" from the button in a normal round and
// at its "tournamentnumsoffset" from the tournament place in a tournament
// round, read back from the painted picture.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <string>

#include "framework/core/Rectangle.h"
#include "framework/scene/Canvas.h"
#include "match3/meta/FreeGoldButton.h"
#include "tests/match3/flow/JewelScriptHudSupport.h"

namespace {

// The red levels that name the sheets in the painted picture.
constexpr int kDigitButtonTag = 100, kDigitStripTag = 200, kDigitLabelTag = 150;
// A digit cell of the strip (four button frames of eleven cells each).
constexpr int kDigitCellW = 10, kDigitCellH = 12;
// With no charges the sign stands W / 2 - 2 right of the digits' place.
constexpr int kLoneDigitLead = kDigitCellW / 2 - 2;

// Two places and two offsets that share no coordinate, so a digit drawn
// from the wrong pair lands somewhere else.
const char* const kDigitsLayout =
    "[specialbutton]\npos=600,420\nnumsoffset=52,30\nlabeloffset=0,-20\n"
    "tournamentpos=40,300\ntournamentnumsoffset=14,6\ntournamentlabeloffset=0,-16\n";

class HudTournamentDigits : public hudtest::HudFixture {
 protected:
  void SetUp() override {
    HudFixture::SetUp();
    Sheet("digit_button", kDigitButtonTag, 4, 1, 60, 30);
    Sheet("digit_strip", kDigitStripTag, 4 * FreeGoldButton::kCellsPerFrame, 1, kDigitCellW, kDigitCellH);
    Sheet("digit_label", kDigitLabelTag, 1, 1, 30, 8);
    // The registry's keys are the HUD's image names.
    images = "img_btn_special=digit_button.bmp,4,1\nimg_btn_silver=digit_button.bmp,4,1\n"
             "img_specialnums=digit_strip.bmp,44,1\nimg_silvernums=digit_strip.bmp,44,1\n"
             "img_speciallabel=digit_label.bmp,1,1\nimg_speciallabel_tournament=digit_label.bmp,1,1\n";
    Registry();
  }
  void MakeHud(int gameMode) {
    Make(1, 1, "");
    ConfigFile text(L"memory.cfg", kDigitsLayout, nullptr, false, false);
    for (const std::wstring& key : text.GetKeysInSection(L"specialbutton"))
      script->_levels->Write(L"specialbutton", key, static_cast<std::wstring>(text.Value(L"specialbutton", key, L"")));
    script->SetGameMode(gameMode);
    script->CreateRoundHud(1);
  }
  // The top left corner of what the digit strip painted, (-1, -1) for none.
  static SDL_Rect DigitsDrawn(FreeGoldButton* button) {
    Canvas canvas(casttest::Make32(800, 600));
    SDL_Surface* s = canvas.GetSurface();
    SDL_FillRect(s, nullptr, 0);
    Fr::Rectangle all(0, 0, 800, 600);
    button->Paint(&canvas, &all);
    int left = INT_MAX, top = INT_MAX;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y)
      for (int x = 0; x < s->w; ++x) {
        Uint8 r, g, b;
        SDL_GetRGB(static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x], s->format, &r, &g, &b);
        if (r != kDigitStripTag) continue;
        left = std::min(left, x);
        top = std::min(top, y);
      }
    SDL_UnlockSurface(s);
    if (left == INT_MAX) return SDL_Rect{-1, -1, 0, 0};
    return SDL_Rect{static_cast<Sint16>(left), static_cast<Sint16>(top), 0, 0};
  }
};

TEST_F(HudTournamentDigits, TheChargesStandAtTheOffsetOfTheRoundsPlace) {
  const struct Case {
    const char* what;
    int gameMode;
    int buttonX, buttonY;  // the place the layout gives the button
    int offsetX, offsetY;  // and its digits' offset from there
  } cases[] = {
      {"a normal round: pos and numsoffset", 1, 600, 420, 52, 30},
      {"a tournament round: tournamentpos and tournamentnumsoffset", JewelScript::kTournamentGameMode, 40, 300, 14,
       6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    script.reset();
    MakeHud(c.gameMode);
    FreeGoldButton* button = script->GetFreeGoldButton();
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(button->GetX(), c.buttonX);
    ASSERT_EQ(button->GetY(), c.buttonY);
    // A fresh round has no charges: the disabled face (frame 3, drawn
    // without a shift) shows the sign and a 0.
    ASSERT_EQ(button->GetCharges(), 0);
    button->SetAlpha(255);
    const SDL_Rect at = DigitsDrawn(button);
    EXPECT_EQ(at.x, c.buttonX + c.offsetX + kLoneDigitLead);
    EXPECT_EQ(at.y, c.buttonY + c.offsetY);
  }
}

}  // namespace
