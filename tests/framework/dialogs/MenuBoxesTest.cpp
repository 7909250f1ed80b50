// The menu box (controls in a centred column or a bottom row) and the
// pop-up bubble (grow past full size, hold, settle; not drawn while small).
#include <gtest/gtest.h>

#include <string>

#include "framework/dialogs/CastMemberPopupDialog.h"
#include "framework/dialogs/Control.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/dialogs/MenuDialog.h"
#include "tests/framework/dialogs/DescriptionSupport.h"

namespace {

using dialogtest::Px;

// Opens the protected placing step and the frame's tile steps to the tests, so that expected
// positions can be worked out from the box's real frame and not from fixed numbers.
class TestMenuDialog : public MenuDialog {
 public:
  TestMenuDialog(ConfigFile* file, Cast* cast) : MenuDialog(file, cast, 9, nullptr) {}
  int Place(int top, int width) { return RepositionControls(top, width); }
  int PadH() const { return _hTileStep; }
  int PadV() const { return _vTileStep; }
};

class MenuBoxTest : public desctest::DescriptionFixture {
 protected:
  // The numbers are the frame count and the size of one frame. The expected positions below use
  // the frame's size: a b30 button counts as 60 wide, not as the 240 of its sheet.
  void SetUp() override {
    DescriptionFixture::SetUp();
    SaveSheet("img/b30.bmp", 4, 60, 30);
    SaveSheet("img/b40.bmp", 4, 60, 40);
    SaveSheet("img/w100.bmp", 4, 100, 20);
    SaveSheet("img/w80.bmp", 4, 80, 20);
  }
  // The dialog is given a bare pointer to its settings, so files keeps them alive for the rest of
  // the test.
  TestMenuDialog* Box(const std::string& text) {
    files.push_back(Settings(text));
    auto* d = new TestMenuDialog(files.back().get(), cast.get());
    d->Init(files.back().get(), L"box");
    return d;
  }
  // The index follows the order of the [list] section: 0 is the background, so the first button is
  // 1.
  static DialogItem* ItemOf(TestMenuDialog* d, int index) { return d->GetControls()[index]->GetItem(); }
  std::vector<std::unique_ptr<ConfigFile>> files;
};

// A 20 by 20 tile sheet for the frame.
const std::string kFrame = "[bg]\ntype=background\nimg=img/tile.bmp\nheaderheight=0\n";

TEST_F(MenuBoxTest, AColumnCentresEachControlBelowTheLast) {
  TestMenuDialog* d = Box(kFrame +
                          "[a]\ntype=button\nimg=img/b30.bmp\n[b]\ntype=button\nimg=img/b40.bmp\n"
                          "[c]\ntype=button\nimg=img/b30.bmp\n"
                          "[t]\ntype=textbox\npos=5,5\ntext=Stays\n" + desctest::FontKeys() +
                          "[list]\n0=bg\n1=a\n2=b\n3=c\n4=t\n"
                          "[box]\ncontrols=list\ntext=0\norientation=1\nbuttonspacebetween=10\nmarginleft=20\n"
                          "marginright=30\nxoffset=4\n");
  const int top = 50;
  const int width = d->GetW();
  const int first = top + d->PadV() / 2;
  // The heights 30, 40 and 30 with a gap of 10 after each make 130, so the value returned includes
  // the gap below the last button. The text box adds nothing to it.
  EXPECT_EQ(d->Place(top, width), first + 130);
  // Both margins come off the width and the rest is halved; then half a button (30) is taken away
  // and the left margin and xoffset are added. A width of 300 would give 125 - 30 + 20 + 4 = 119.
  const int x = (width - 30 - 20) / 2 - 30 + 20 + 4;
  const int tops[] = {first, first + 40, first + 90};
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(ItemOf(d, i + 1), nullptr);
    EXPECT_EQ(ItemOf(d, i + 1)->GetY(), tops[i]) << i;
    EXPECT_EQ(ItemOf(d, i + 1)->GetX(), x) << i;
  }
  DialogItem* box = ItemOf(d, 4);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetX(), 5) << "a text box keeps its place";
  EXPECT_EQ(box->GetY(), 5);
}

TEST_F(MenuBoxTest, ARowFillsTheBottomFromTheRight) {
  TestMenuDialog* d = Box(kFrame +
                          "[a]\ntype=button\nimg=img/w100.bmp\n[b]\ntype=button\nimg=img/w80.bmp\n"
                          "[list]\n0=bg\n1=a\n2=b\n"
                          "[box]\ncontrols=list\ntext=0\norientation=2\nbuttonspacebetween=10\nmarginleft=20\n"
                          "marginbottom=15\nminsize=300,120\n");
  const int width = d->GetW();
  d->Place(0, width);
  // The row is laid from this edge to the left in list order, so the first control stands furthest
  // right. Each takes its width plus the gap, 100 + 10 and then 80 + 10, which leaves a gap at the
  // right end too.
  const int right = width + d->PadH() / 2 - 20;
  EXPECT_EQ(ItemOf(d, 1)->GetX(), right - 110);
  EXPECT_EQ(ItemOf(d, 2)->GetX(), right - 110 - 90);
  // Measured up from the bottom of the box: the bottom margin of 15, then the button's height of
  // 20.
  for (int i = 1; i <= 2; ++i) EXPECT_EQ(ItemOf(d, i)->GetY(), d->GetH() - 15 - 20) << i;
}

// ---- the pop-up ---------------------------------------------------------------------------------

class PopupTest : public desctest::DescriptionFixture {
 protected:
  // At full size the plain picture covers the middle of the 800 by 600 screen, where the drawing
  // test reads its pixel.
  void SetUp() override {
    DescriptionFixture::SetUp();
    popup = new CastMemberPopupDialog(cast.get(), 3, nullptr);
    popup->InitBackground(Plain(100, 60, 0xF2C14E), false);
  }
  // The frame-by-frame scales from now until `until`, every 10 ms.
  void Run(unsigned until) { FramesUntil(until); }
  CastMemberPopupDialog* popup = nullptr;
};

TEST_F(PopupTest, LimitsItsTimes) {
  // The arguments are the start scale, the peak scale, then the grow, hold, settle and delay
  // times. Growing and settling take at least 1 ms, a hold is cut to 1000 and a delay is kept
  // within 1 to 500.
  popup->InitScaleToOnShow(0.1f, 1.1f, 0, 5000, -3, 900);
  EXPECT_EQ(popup->GetGrowTime(), 1);
  EXPECT_EQ(popup->GetHoldTime(), 1000);
  EXPECT_EQ(popup->GetSettleTime(), 1);
  EXPECT_EQ(popup->GetStartDelay(), 500);
  EXPECT_FLOAT_EQ(popup->GetPeakScale(), 1.1f);
  popup->InitScaleToOnShow(0.1f, 1.1f, 5, 0, 5, 0);
  EXPECT_EQ(popup->GetStartDelay(), 1);
  EXPECT_EQ(popup->GetName(), L"CastMemberPopupDialog");
  EXPECT_EQ(popup->GetShadowPos(), FrPoint(7, 7));
}

TEST_F(PopupTest, GrowsSettlesAndIsNotDrawnWhileSmall) {
  popup->Show(0, 0, -1, -1, false);
  ASSERT_TRUE(popup->IsShown());
  EXPECT_FLOAT_EQ(popup->GetScaleX(), 0.1f);
  // Not drawn below 0.3: the canvas under it keeps its colour.
  Frame(now_ + 10);
  Frame(now_ + 10);
  // An ASSERT, since the paint check below means nothing once the bubble has grown past 0.3.
  ASSERT_LT(popup->GetScaleX(), 0.3f);
  Canvas target(800, 600, Format()->format);
  target.Clear(Color(0, 0, 0, 255));
  Fr::Rectangle all(0, 0, 800, 600);
  // Read back from the cleared canvas, so the comparisons do not depend on how its format stores
  // black.
  const Uint32 black = Px(&target, 400, 300);
  popup->Paint(&target, &all);
  EXPECT_EQ(Px(&target, 400, 300), black);
  // At its peak 200 ms after the growth starts, then 150 ms to full size.
  float peak = 0;
  // The scale falls again after the peak, so the largest value over 300 ms is kept. It must equal
  // 1.1, which means the growth stops at its peak without running past it.
  for (int i = 0; i < 30; ++i) {
    Frame(now_ + 10);
    peak = std::max(peak, popup->GetScaleX());
  }
  EXPECT_FLOAT_EQ(peak, 1.1f);
  Run(now_ + 200);
  EXPECT_TRUE(popup->ScaleIsFullSize());
  popup->Paint(&target, &all);
  EXPECT_NE(Px(&target, 400, 300), black) << "drawn at full size";
}

TEST_F(PopupTest, TheTimesOfItsSteps) {
  struct Case {
    const char* name;
    float peak;
    int hold;
    unsigned peakAt;    // ms after Show when the peak is first seen
    unsigned fullAt;    // ms after Show when full size is first seen
  };
  // Growth from the frame after the 1 ms start delay: about 200 ms.
  const Case cases[] = {
      {"NoHold", 1.1f, 0, 200, 350},
      {"HoldOf100", 1.1f, 100, 200, 450},
      {"PeakOneNoSettle", 1.0f, 0, 200, 200},
  };
  // One popup serves all the cases, so each pass sets the times anew and must leave it detached
  // and ready for the next Show.
  for (const Case& c : cases) {
    popup->InitScaleToOnShow(0.1f, c.peak, 200, c.hold, 150, 1);
    const unsigned start = now_;
    popup->Show(0, 0, -1, -1, false);
    unsigned peakAt = 0, fullAt = 0;
    for (unsigned t = 10; t <= 700; t += 10) {
      Frame(start + t);
      // Zero stands for "not seen yet", which works because t starts at 10. The small tolerance
      // allows for rounding in the scale.
      if (!peakAt && popup->GetScaleX() >= c.peak - 1e-4f) peakAt = t;
      // The growth passes through 1.0 on its way to a higher peak.
      if (peakAt && !fullAt && popup->ScaleIsFullSize()) fullAt = t;
    }
    // The slack of 30 ms covers the 10 ms frame step and the start delay. With a hold of 100 the
    // sum is 200 + 100 + 150 = 450.
    EXPECT_NEAR(peakAt, c.peakAt, 30) << c.name;
    EXPECT_NEAR(fullAt, c.fullAt, 30) << c.name;
    // The frame 300 ms later lets the detaching finish; only then is the popup given back to the
    // cast, which the next Show needs.
    popup->DetachDialog();
    Frame(now_ + 300);
    popup->SetCast(cast.get());
  }
}

TEST_F(PopupTest, ATimeOutEndsItAndASecondShowStartsAgain) {
  // Taken before Show, as Run expects clock times: the checks fall 400, 900 and 1300 ms after the
  // start, for a time-out of 500.
  const unsigned start = now_;
  popup->Show(0, 500, -1, -1, false);
  Run(start + 400);
  EXPECT_TRUE(popup->IsShown()) << "a short time-out never closes the bubble before it has grown";
  EXPECT_TRUE(popup->ScaleIsFullSize());
  Run(start + 900);
  EXPECT_TRUE(popup->IsShown()) << "the watch waits its first second, as for every dialog";
  Run(start + 1300);
  EXPECT_FALSE(popup->IsShown()) << "the time-out watch ran from state 1";
  // The time-out took the popup off its cast but did not delete it, so the same object can be
  // attached and shown again.
  popup->SetCast(cast.get());
  popup->Show(0, 0, -1, -1, false);
  ASSERT_TRUE(popup->IsShown());
  EXPECT_FLOAT_EQ(popup->GetScaleX(), 0.1f) << "each Show starts from the start scale";
  Run(now_ + 100);
  EXPECT_GT(popup->GetScaleX(), 0.1f);
  // Two seconds is well past the point where the first Show had timed out, so a time-out left over
  // from it would show here.
  Run(now_ + 2000);
  EXPECT_TRUE(popup->IsShown()) << "without a time-out it stays";
  EXPECT_TRUE(popup->ScaleIsFullSize());
}

}  // namespace
