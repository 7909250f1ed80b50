// The free-gold button drawing its charges from the digit strip onto an SDL
// 1.2 surface: one, two and three digits with their lead and gaps, the
// frames that shift the digits and take their own cells, the caps, and a
// strip that is missing or has no frames.
#include "match3/meta/FreeGoldButton.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "framework/core/ImageResources.h"
#include "framework/scene/Canvas.h"
#include "match3/flow/JewelScript.h"
#include "tests/framework/support/MemberClockSupport.h"
#include "tests/support/ConfigFolder.h"

namespace {

// The strip is drawn 44 * 10 = 440 pixels wide and 12 high, and the x positions in the tests are
// worked out from this cell size, so a change here moves them too.
constexpr int kCellW = 10, kCellH = 12;
constexpr int kButtonX = 100, kButtonY = 50;
constexpr int kOffsetX = 20, kOffsetY = 8;
// Pure blue, because CellsAt accepts a pixel as a strip cell only when its blue is 0. The sampled
// points lie over the button, so where no cell is drawn they read as -1.
constexpr Uint32 kButtonColour = 0x0000FF;

// The red level that marks strip cell k.
int CellRed(int k) { return 10 + 5 * k; }

// Builds the button from real bitmap files in a folder named after the running test, then reads
// the painted pixels back. Each strip cell has its own red, so one pixel tells which cell was
// drawn there.
class FreeGoldButtonPaint : public membertest::MemberClockFixture {
 protected:
  void SetUp() override {
    MemberClockFixture::SetUp();
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    root = kxtest::EnterConfigFolder("freegoldbutton", name, saved);
    // The button: four frames of one colour; the strip: 44 cells, each
    // filled with a red of its own.
    SDL_Surface* button = casttest::Make32(4 * 60, 30);
    SDL_FillRect(button, nullptr, kButtonColour);
    SDL_SaveBMP(button, (root / "button.bmp").string().c_str());
    SDL_FreeSurface(button);
    SDL_Surface* strip = casttest::Make32(44 * kCellW, kCellH);
    for (int k = 0; k < 44; ++k) {
      SDL_Rect cell{static_cast<Sint16>(k * kCellW), 0, kCellW, kCellH};
      // The levels run from 10 for cell 0 to 225 for cell 43, so they fit a Uint8 and none is the
      // black of an empty surface.
      SDL_FillRect(strip, &cell, SDL_MapRGB(strip->format, static_cast<Uint8>(CellRed(k)), 0, 0));
    }
    SDL_SaveBMP(strip, (root / "strip.bmp").string().c_str());
    SDL_FreeSurface(strip);
    // The strip holds 44 = 4 * 11 cells: for each button frame the ten digits and then the sign.
    // img_nocells names the same bitmap with a count of 0, so its file exists but yields no
    // frames. The temporary stream is closed at the end of this statement, before the registry
    // reads the file by its relative name.
    std::ofstream(root / "images.cfg") << "[images]\nimg_btn_special=button.bmp,4,1,perpixel\nimg_specialnums=strip.bmp,44,1\n"
                                          "img_btn_silver=button.bmp,4,1,perpixel\nimg_nocells=strip.bmp,0,1\n";
    registry = std::make_unique<ImageResources>(L"images.cfg", L"images", true);
    script = std::make_unique<JewelScript>(nullptr, nullptr);
  }
  void TearDown() override {
    // The buttons hold a raw pointer to the script, so the cast goes before it. The working folder
    // is restored once the objects built from its files are gone.
    cast.reset();
    script.reset();
    registry.reset();
    std::filesystem::current_path(saved);
    MemberClockFixture::TearDown();
  }
  FreeGoldButton* Button(const std::wstring& digits = L"img_specialnums") {
    return new FreeGoldButton(script.get(), cast.get(), L"img_btn_special", digits, L"img_btn_silver", L"img_nocells",
                              114, kButtonX, kButtonY, FrPoint(kOffsetX, kOffsetY), 78);
  }
  // Paints the button alone onto a fresh surface; the strip cell found at
  // each x of `xs` along row y (-1: none).
  std::vector<int> CellsAt(FreeGoldButton* button, int y, const std::vector<int>& xs) {
    Canvas canvas(casttest::Make32(400, 200));
    // Black has a red of 0, so anything left unpainted reads as -1.
    SDL_FillRect(canvas.GetSurface(), nullptr, 0);
    Fr::Rectangle all(0, 0, 400, 200);
    button->Paint(&canvas, &all);
    std::vector<int> cells;
    SDL_Surface* s = canvas.GetSurface();
    SDL_LockSurface(s);
    for (int x : xs) {
      // The pitch is in bytes and a pixel takes four, hence the division. The pixels may be read
      // only while the surface is locked.
      const Uint32 p = static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
      Uint8 r, g, b;
      SDL_GetRGB(p, s->format, &r, &g, &b);
      const int k = (r - 10) / 5;
      // Undoes CellRed: red 60 gives (60 - 10) / 5 = 10, the sign, while 62 is no exact step and
      // gives -1. The lower bound is needed because black also divides evenly, (0 - 10) / 5 = -2.
      cells.push_back(b == 0 && r >= 10 && (r - 10) % 5 == 0 ? k : -1);
    }
    SDL_UnlockSurface(s);
    return cells;
  }

  std::filesystem::path root, saved;
  std::unique_ptr<ImageResources> registry;
  std::unique_ptr<JewelScript> script;
};

TEST_F(FreeGoldButtonPaint, TheChargesAreDrawnAfterTheSignWithTheirLeadAndGaps) {
  script->SetBonusMode(true);  // three digits need bonus mode's cap
  FreeGoldButton* button = Button();
  const int x0 = kButtonX + kOffsetX;
  const int y = kButtonY + kOffsetY;
  // With two or three digits the cells overlap. For 10 the sign covers x0 + 1 to x0 + 10 and the 1
  // starts at x0 + 9, so reading the 1 there also proves that later cells are painted over earlier
  // ones.
  const struct {
    int charges;
    std::vector<int> xs;     // where each cell starts
    std::vector<int> cells;  // sign (10) first, then the digits
  } cases[] = {
      {0, {x0 + 3, x0 + 13}, {10, 0}},  // one digit: the lead W / 2 - 2
      {9, {x0 + 3, x0 + 13}, {10, 9}},
      {10, {x0 + 1, x0 + 9, x0 + 13}, {10, 1, 0}},
      {99, {x0 + 1, x0 + 9, x0 + 13}, {10, 9, 9}},
      {100, {x0 - 3, x0 + 6, x0 + 9, x0 + 12}, {10, 1, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.charges);
    button->SetCharges(c.charges);
    EXPECT_EQ(CellsAt(button, y, c.xs), c.cells);
  }
}

TEST_F(FreeGoldButtonPaint, TheButtonsFramesShiftTheDigitsAndTakeTheirOwnCells) {
  FreeGoldButton* button = Button();
  ASSERT_NE(button->GetImage(), nullptr);
  ASSERT_EQ(button->GetNumFrames(), 4);
  button->SetCharges(7);
  const int x0 = kButtonX + kOffsetX;
  const struct {
    int frame;
    int dy;
  } cases[] = {{0, 0}, {1, 2}, {2, -1}, {3, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frame);
    button->SetFrame(c.frame, 0);
    // Frame 2 starts at cell 22, so its sign is cell 32 and its 7 is cell 29. Its shift of -1 puts
    // their top row at 50 + 8 - 1 = 57, and the row above must still show the button.
    const int first = 11 * c.frame;
    const int top = kButtonY + kOffsetY + c.dy;
    EXPECT_EQ(CellsAt(button, top, {x0 + 3, x0 + 13}), (std::vector<int>{first + 10, first + 7}));
    EXPECT_EQ(CellsAt(button, top - 1, {x0 + 3, x0 + 13}), (std::vector<int>{-1, -1})) << "the cells' top row";
  }
}

TEST_F(FreeGoldButtonPaint, TheShownChargesStopAt99OrAt399InBonusMode) {
  FreeGoldButton* button = Button();
  button->SetCharges(400);
  EXPECT_EQ(button->GetCharges(), 99);
  script->SetBonusMode(true);
  // The charges are given again after the mode changes, so the check does not depend on the first
  // 400 being remembered.
  button->SetCharges(400);
  EXPECT_EQ(button->GetCharges(), 399);
  const int x0 = kButtonX + kOffsetX;
  EXPECT_EQ(CellsAt(button, kButtonY + kOffsetY, {x0 - 3, x0 + 6, x0 + 9, x0 + 12}),
            (std::vector<int>{10, 3, 9, 9}));
  button->SetCharges(-2);
  EXPECT_EQ(button->GetCharges(), 0);
}

TEST_F(FreeGoldButtonPaint, WithoutAStripOrWithOneOfNoFramesOnlyTheButtonIsDrawn) {
  for (const wchar_t* key : {L"img_nosuchstrip", L"img_nocells"}) {
    SCOPED_TRACE(testing::Message() << (key[4] == L'n' && key[6] == L's' ? "missing" : "no frames"));
    FreeGoldButton* button = Button(key);
    button->SetCharges(42);
    // Round brackets make three entries of -1; braces would make the two entries 3 and -1.
    const std::vector<int> none(3, -1);
    EXPECT_EQ(CellsAt(button, kButtonY + kOffsetY, {kButtonX + kOffsetX + 1, kButtonX + kOffsetX + 9, 125}), none);
    cast->SafeDelete(button);
  }
}

TEST_F(FreeGoldButtonPaint, TheSilverLookTakesItsOwnStripAndTheNormalLookComesBack) {
  FreeGoldButton* button = Button();
  button->SetCharges(5);
  // Switches to the silver keys given to the constructor, whose strip has no frames, so the sign
  // disappears. The charges are not set again afterwards: the 5 has to survive both changes of
  // look.
  button->RefreshImage();
  EXPECT_EQ(button->GetDigitsKey(), L"img_nocells");
  const int x0 = kButtonX + kOffsetX;
  EXPECT_EQ(CellsAt(button, kButtonY + kOffsetY, {x0 + 3}), std::vector<int>{-1});
  button->RefreshImageResource();
  EXPECT_EQ(button->GetDigitsKey(), L"img_specialnums");
  EXPECT_EQ(CellsAt(button, kButtonY + kOffsetY, {x0 + 3, x0 + 13}), (std::vector<int>{10, 5}));
}

}  // namespace
