// The sprite on SDL 1.2 surfaces (dummy video driver): frame loops, cycles
// and sequences on the member's clock, hit tests, the state stack, and its
// painting (skewed rows, bold, drop shadow, the centred half-size picture,
// the additive blend); the software cursor's placement and ownership.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "framework/scene/Cast.h"
#include "framework/scene/CastMemberCursor.h"
#include "framework/scene/CastMemberImage.h"
#include "framework/core/CueListener.h"
#include "framework/scene/Image.h"
#include "framework/scene/Listeners.h"
#include "tests/framework/support/ImageTestSupport.h"

namespace spritetest {

using imgtest::Px;

// Copies would share the owned image, frame sequence and fonts.
static_assert(!std::is_copy_constructible_v<CastMemberImage> && !std::is_copy_assignable_v<CastMemberImage>);

constexpr Uint32 kBlack = 0x000000;
constexpr Uint32 kWhite = 0xFFFFFF;

// A sprite that notes its wraps, state changes and cues, and can build its
// scaled picture itself.
class NotedSprite : public CastMemberImage {
 public:
  NotedSprite(Cast* cast, ImageResource* sheet, int x = 0, int y = 0)
      : CastMemberImage(cast, x, y, 1, sheet, 0, 0) {}
  void OnLooped() override { ++wraps; }
  void ChangeState(int state) override { changes.push_back(state); }
  // Packs both arguments into one number, so state 6 with a delay of 250 is stored as 6250. The
  // two can be told apart only while delays stay in 0 to 999.
  void ChangeState(int state, int delay) override { changes.push_back(state * 1000 + delay); }
  // Declaring one Cue here hides the base class's other overloads, which is why the using line
  // below brings them back.
  void Cue(CastMember*, int cue, int) override { cues.push_back(cue); }
  using CastMemberImage::Cue;
  // Scales the picture the way the motion layer does.
  void ScaleNow(float s) {
    // The qualified call bypasses virtual dispatch, so only the base class's scaling runs and the
    // picture is built by the next line.
    CastMember::SetScale(s, s);
    // Builds the surface only when there is none yet. A second ScaleNow with another factor would
    // keep the first picture.
    if (!_scaledSurface) _scaledSurface = CreateScaledSurface(0, s, s, false);
  }
  int wraps = 0;
  std::vector<int> changes;
  std::vector<int> cues;
};

// Tests create sprites with plain new and hand them the cast. Sheets belong to the fixture, and
// the sprites only borrow them.
class SpriteTest : public imgtest::SdlFixture {
 protected:
  // A blank sheet of `columns` frames of w x h, one colour per frame.
  ImageResource* Sheet(int columns, int w = 8, int h = 8) {
    // Each sheet sits behind its own pointer, so the raw pointers handed out earlier stay valid
    // when the vector grows.
    sheets.push_back(std::make_unique<ImageResource>(columns, 1, w, h, nullptr, false));
    imgtest::PaintFrames(*sheets.back());
    return sheets.back().get();
  }
  // Fills the sheet's every pixel with one colour.
  static void Fill(ImageResource* sheet, Uint32 c) {
    SDL_Surface* s = sheet->GetSurface();
    for (int y = 0; y < s->h; ++y)
      for (int x = 0; x < s->w; ++x) Px(s, x, y) = c;
  }
  std::vector<std::unique_ptr<ImageResource>> sheets;  // outlive the sprites
  // Declared after the sheets and therefore destroyed before them. Swapping the two declarations
  // would free the sheets while the cast still exists.
  Cast cast;
};

// ---- loops, sequences, cycles --------------------------------------------------------

TEST_F(SpriteTest, LoopTwiceWithAWrapDelayThenStopsOnColumnZero) {
  auto* s = new NotedSprite(&cast, Sheet(4));
  s->Animate(0);
  s->Loop(100, 2, 0, 500);
  struct Step {
    unsigned t;
    int column;
  };
  // Loop(100, 2, 0, 500) steps every 100 and wraps at 400. The wrap delay is added to the normal
  // step, so column 1 comes at 400 + 500 + 100 = 1000, and 999 still shows column 0. The second
  // wrap, at 1300, uses up the count of 2, and the later times check that nothing moves again.
  const Step steps[] = {{99, 0},   {100, 1},  {200, 2},  {300, 3},  {400, 0},  {999, 0},
                        {1000, 1}, {1100, 2}, {1200, 3}, {1300, 0}, {1900, 0}, {2500, 0}};
  for (const Step& st : steps) {
    s->Animate(st.t);
    EXPECT_EQ(s->GetFrame(), st.column) << "at " << st.t;
  }
  EXPECT_EQ(s->wraps, 2);
  EXPECT_FALSE(s->GetLooping());
}

TEST_F(SpriteTest, AOneColumnSheetDoesNotLoop) {
  auto* s = new NotedSprite(&cast, Sheet(1));
  s->Loop(10, -1, 0, 0);
  EXPECT_FALSE(s->GetLooping());
}

// In a sequence text "n-c" means column c shown n times, not a range: "2-3" gives 3,3 and "3-5"
// gives 5,5,5. A count that is zero or left out adds nothing, so "-2,0-4,6" leaves only 6. Leading
// blanks and a plus sign are accepted, and text that is no number reads as column 0.
TEST_F(SpriteTest, FrameSequenceTextsReadBackExpandedAndAreBounded) {
  auto* s = new NotedSprite(&cast, Sheet(8));
  struct Case {
    std::wstring text, back;
  };
  const Case cases[] = {{L"0,2-3,1", L"0,3,3,1"}, {L"3-5,7", L"5,5,5,7"}, {L"-2,0-4,6", L"6"},
                        {L" +4,x,2", L"4,0,2"},     {L"", L"None"}};
  for (const Case& c : cases) {
    s->NewFrameSequence(c.text);
    // Narrows the wide text character by character for the failure message, which works because
    // the cases are plain ASCII.
    EXPECT_EQ(s->GetFrameSequenceString(), c.back) << std::string(c.text.begin(), c.text.end());
  }
  s->NewFrameSequence(nullptr, 0, true);
  EXPECT_EQ(s->GetFrameSequenceString(), L"None");
  // Asks for two billion copies of column 1. The count must stop exactly at the limit, so the 9
  // after it finds no room either.
  s->NewFrameSequence(L"2000000000-1,9");
  EXPECT_EQ(s->GetFrameSequenceCount(), CastMemberImage::kMaxFrameSequence);
}

TEST_F(SpriteTest, ALoopPlaysItsFrameSequence) {
  auto* s = new NotedSprite(&cast, Sheet(4));
  s->NewFrameSequence(L"0,2-3,1");
  s->Loop(10, -1, 0, 0);
  std::vector<int> shown;
  for (unsigned t = 10; t <= 50; t += 10) {
    s->Animate(t);
    shown.push_back(s->GetFrame());
  }
  // The text expands to 0,3,3,1. The loop begins on the first entry, so the step at 10 already
  // shows the second one. The step at 40 wraps back to 0, which is the single wrap counted below.
  EXPECT_EQ(shown, (std::vector<int>{3, 3, 1, 0, 3}));
  EXPECT_EQ(s->wraps, 1);
}

TEST_F(SpriteTest, TimedCycleShowsTheMiddleColumnsEndsOnTheStopFrameThenCues) {
  auto* s = new NotedSprite(&cast, Sheet(6));
  // The sprite listens to itself, so its own cue lands in the cues vector.
  s->SetCueListener(s);
  s->SetFrame(1, 0);
  s->Animate(0);
  s->Cycle(1000, 1, 1, 2, 0);
  s->SetCycleCue();
  struct Step {
    unsigned t;
    int column;
    bool cycling;
  };
  // The samples at 250, 500 and 999 meet columns 2, 3 and 4, and at 1000 the last column, 5, is
  // shown. IsCycling is still true in that update. It turns false in the next one, here at 1016,
  // and the cue arrives in that same update.
  const Step steps[] = {{0, 1, true},   {250, 2, true},  {500, 3, true},
                        {999, 4, true}, {1000, 5, true}, {1016, 5, false}};
  for (const Step& st : steps) {
    s->Animate(st.t);
    EXPECT_EQ(s->GetFrame(), st.column) << "at " << st.t;
    EXPECT_EQ(s->IsCycling(), st.cycling) << "at " << st.t;
    EXPECT_EQ(s->cues.empty(), st.cycling) << "cue 12 comes one update after the end";
  }
  EXPECT_EQ(s->cues, (std::vector<int>{Cues::kCycleEnded}));
}

TEST_F(SpriteTest, BackwardsCyclesStayInsideTheColumns) {
  auto* s = new NotedSprite(&cast, Sheet(4));
  s->Animate(0);
  // A step every 50, without a step limit, going backwards. From column 0 the first step has to
  // wrap to column 3 instead of reaching -1.
  s->Cycle2(50, 0, -1);
  std::vector<int> shown;
  for (unsigned t = 50; t <= 300; t += 50) {
    s->Animate(t);
    shown.push_back(s->GetFrame());
  }
  EXPECT_EQ(shown, (std::vector<int>{3, 2, 1, 0, 3, 2}));
  EXPECT_TRUE(s->IsCycling()) << "0 steps never end";
  // A timed backwards cycle from column 1 over two passes.
  s->Cycle(1000, 2, -1, 1, 0);
  // The cycle starts at the clock's last value, 300. Steps of 37 sample it at uneven points up to
  // 1299, one short of its full 1000, so rounding near a column or pass boundary would show up as
  // a column outside 0 to 3.
  for (unsigned t = 300; t < 1300; t += 37) {
    s->Animate(t);
    EXPECT_GE(s->GetFrame(), 0);
    EXPECT_LT(s->GetFrame(), 4);
  }
}

TEST_F(SpriteTest, CyclesWithoutFramesStartNothing) {
  auto* none = new NotedSprite(&cast, nullptr);
  none->Cycle(1000, 1, 1, 2, 0);
  none->Cycle2(50, 3, 1);
  EXPECT_FALSE(none->IsCycling());
  // A local that dies at the end of this body, while the cast is a fixture member and lives on.
  // The sprite viewing it must therefore be deleted by hand first.
  Canvas view(20, 20, nullptr);
  auto* overCanvas = new CastMemberImage(&cast, new Image(&view), 0, 0, 1, true);
  EXPECT_EQ(overCanvas->GetNumFrames(), 0);
  overCanvas->Cycle(1000, 1, 1, 2, 0);
  overCanvas->Animate(500);
  EXPECT_FALSE(overCanvas->IsCycling());
  cast.SafeDelete(overCanvas);  // before the canvas it views
}

TEST_F(SpriteTest, PauseShiftsTheLoopClock) {
  auto* s = new NotedSprite(&cast, Sheet(3));
  s->Animate(0);
  s->Loop(100, -1, 0, 0);
  // The first step was due at 100. Shifting the clock by 5000 moves it to 5100, so an update at
  // 4000 must not advance the frame.
  s->AdjustPauseTimes(5000);
  s->Animate(4000);
  EXPECT_EQ(s->GetFrame(), 0);
  s->Animate(5100);
  EXPECT_EQ(s->GetFrame(), 1);
}

// ---- hit tests, input, state stack -------------------------------------------------------

TEST_F(SpriteTest, HitTestsUseTheFirstFrameTheKeyAlphaAndTheAccuracySwitch) {
  ImageResource* sheet = Sheet(4);
  SDL_Surface* s = sheet->GetSurface();
  Px(s, 1, 1) = 0x123456;      // column 0's (1, 1) is the key colour
  // Columns lie side by side and are 8 pixels wide, so column 3's (1, 1) is at sheet x = 3 * 8 + 1
  // = 25.
  Px(s, 3 * 8 + 1, 1) = kWhite;  // column 3's is not
  auto* m = new NotedSprite(&cast, sheet, 10, 20);
  Color key(0x12, 0x34, 0x56);
  m->UseTransparency(key);
  m->SetFrame(3, 0);
  // The sprite stands at (10, 20), so the point (11, 21) is the frame's pixel (1, 1), which is
  // white in column 3.
  EXPECT_TRUE(m->OnPixel(11, 21));
  m->SetUseFirstFrameAsHotSpot(true);
  EXPECT_FALSE(m->OnPixel(11, 21)) << "column 0 decides";
  EXPECT_EQ(m->GetFrame(), 3) << "the shown column comes back";
  m->SetUseFirstFrameAsHotSpot(false);
  m->SetFrame(0, 0);
  EXPECT_FALSE(m->OnPixel(11, 21));
  EXPECT_EQ(m->GetOnPixelAlpha(11, 21), 0);
  EXPECT_TRUE(m->OnPixel(12, 21));
  // 18 - 10 = 8 is the first x past an 8 pixel wide frame.
  EXPECT_FALSE(m->OnPixel(18, 21)) << "outside the frame";
  m->UsePerPixelAccuracy(false);
  EXPECT_TRUE(m->OnPixel(11, 21)) << "the bounding box decides";
  EXPECT_EQ(m->GetOnPixelAlpha(11, 21), 1);
  // The rectangle is relative to the sprite and covers x 10 and 11 on screen. Per-pixel accuracy
  // is still off here, so the key-coloured pixel at (11, 21) counts as a hit.
  m->SetHotRect(0, 0, 2, 2);
  EXPECT_TRUE(m->OnPixel(11, 21));
  EXPECT_FALSE(m->OnPixel(12, 21)) << "only the hot rectangle";

  // Per-pixel alpha: the alpha byte decides.
  sheets.push_back(std::make_unique<ImageResource>(1, 1, 4, 4, Canvas::kPerPixelAlphaFormat, false));
  ImageResource* alphaSheet = sheets.back().get();
  SDL_Surface* a = alphaSheet->GetSurface();
  // Only the leftmost pixel column gets alpha 0, the others 77. The value is mapped through the
  // surface's own format, because the position of the alpha byte depends on it.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) Px(a, x, y) = SDL_MapRGBA(a->format, 9, 9, 9, x == 0 ? 0 : 77);
  auto* pp = new NotedSprite(&cast, alphaSheet, 0, 0);
  EXPECT_FALSE(pp->OnPixel(0, 1));
  EXPECT_TRUE(pp->OnPixel(1, 1));
  EXPECT_EQ(pp->GetOnPixelAlpha(1, 1), 77);
  auto* none = new NotedSprite(&cast, nullptr);
  EXPECT_FALSE(none->OnPixel(0, 0)) << "no image, no hit";
}

TEST_F(SpriteTest, DraggedWithoutAReceiverMovesBackAndStaysWhereItIs) {
  // Starts partly off the screen on purpose, so that a forced move back on screen would change x.
  auto* m = new NotedSprite(&cast, Sheet(1), -30, 5);
  m->MoveBackOnNoReceiver(true);
  EXPECT_FALSE(m->Dragged(nullptr));
  EXPECT_EQ(m->GetX(), -30) << "not forced on screen";
  Receiver r;
  EXPECT_TRUE(m->Dragged(&r));
  EXPECT_EQ(m->GetReceiver(), &r);
}

TEST_F(SpriteTest, ClicksReachTheButtonListenerWithTheId) {
  struct Clicks : ButtonListener {
    void ButtonClicked(int id, int button) override { got.push_back(id * 10 + button); }
    std::vector<int> got;
  } listener;
  auto* m = new NotedSprite(&cast, Sheet(1));
  m->SetID(7);
  m->SetButtonListener(&listener);
  EXPECT_TRUE(m->AllowInput());
  // Clicked returns false even though the listener has been told. The recorded 73 is id 7 * 10 +
  // button 3.
  EXPECT_FALSE(m->Clicked(nullptr, 3));
  EXPECT_EQ(listener.got, (std::vector<int>{73}));
}

TEST_F(SpriteTest, StateStackPopsLastFirstAndAnEmptyStackChangesNothing) {
  auto* m = new NotedSprite(&cast, nullptr);
  EXPECT_EQ(m->PopState(), CastMemberImage::kNoState);
  m->PopChangeState(-1);
  EXPECT_TRUE(m->changes.empty());
  m->PushState(4);
  m->PushState(6);
  m->PopChangeState(250);
  m->PopChangeState(-1);
  // State 6 was pushed last and comes back first, with its delay, as 6 * 1000 + 250. A delay of -1
  // selects the ChangeState without a delay, so state 4 is noted bare. Through the other overload
  // it would read 3999.
  EXPECT_EQ(m->changes, (std::vector<int>{6250, 4}));
  // Pushes five more than the limit. The surplus must not make the stack grow.
  for (size_t i = 0; i < CastMemberImage::kMaxStateStack + 5; ++i) m->PushState(1);
  EXPECT_EQ(m->StateStackSize(), CastMemberImage::kMaxStateStack);
}

// ---- painting ------------------------------------------------------------------------------

class SpritePaintTest : public SpriteTest {
 protected:
  void SetUp() override {
    SpriteTest::SetUp();
    screen = std::make_unique<Canvas>(200, 60, nullptr);
    screen->Clear(Color(0, 0, 0));
  }
  void PaintAll(CastMemberImage* m) {
    Fr::Rectangle all(0, 0, 200, 60);
    m->Paint(screen.get(), &all);
  }
  // The first x and the number of pixels in row y that are not black.
  std::pair<int, int> Span(int y) {
    // An all-black row gives {-1, 0}. The count doesn't check that the pixels adjoin, so a row
    // with gaps looks like a shorter one.
    SDL_Surface* s = screen->GetSurface();
    int first = -1, n = 0;
    for (int x = 0; x < s->w; ++x) {
      if ((Px(s, x, y) & 0xFFFFFF) == kBlack) continue;
      if (first < 0) first = x;
      ++n;
    }
    return {first, n};
  }
  Uint32 At(int x, int y) { return Px(screen->GetSurface(), x, y) & 0xFFFFFF; }
  std::unique_ptr<Canvas> screen;
};

TEST_F(SpritePaintTest, SkewNarrowsRowsTowardTheBottomOrTheTop) {
  // Eleven rows make ten equal steps. With a skew of 50, row 5 loses 25 pixels and row 10 loses
  // 50. Half of the loss goes to the left side, rounded down: row 5 starts at 10 + 12 = 22, row 10
  // at 10 + 25 = 35.
  ImageResource* sheet = Sheet(1, 100, 11);
  Fill(sheet, kWhite);
  auto* m = new NotedSprite(&cast, sheet, 10, 5);
  m->SetSkew(50, false);
  PaintAll(m);
  EXPECT_EQ(Span(5), (std::pair<int, int>{10, 100}));
  EXPECT_EQ(Span(10), (std::pair<int, int>{22, 75}));
  EXPECT_EQ(Span(15), (std::pair<int, int>{35, 50}));
  screen->Clear(Color(0, 0, 0));
  m->SetSkew(50, true);
  PaintAll(m);
  EXPECT_EQ(Span(5), (std::pair<int, int>{35, 50})) << "narrowest at the top";
  EXPECT_EQ(Span(15), (std::pair<int, int>{10, 100}));
}

TEST_F(SpritePaintTest, ASkewedSpriteBeyondTheLeftEdgeTakesItsSourceFromFurtherRight) {
  ImageResource* sheet = Sheet(1, 100, 11);
  SDL_Surface* s = sheet->GetSurface();
  for (int y = 0; y < 11; ++y)
    for (int x = 0; x < 100; ++x) Px(s, x, y) = x < 50 ? 0xFF0000 : 0x00FF00;
  // The bottom row is 50 wide and starts at -50 + 25 = -25, so 25 of its pixels are on screen. It
  // shows every second source pixel, and screen x 0 is its 25th, taken from source x 50 where
  // green begins. Clipping without moving the source start would show red.
  auto* m = new NotedSprite(&cast, sheet, -50, 5);
  m->SetSkew(50, false);
  PaintAll(m);
  EXPECT_EQ(Span(5), (std::pair<int, int>{0, 50}));
  EXPECT_EQ(Span(15), (std::pair<int, int>{0, 25}));
  for (int x = 0; x < 25; ++x) EXPECT_EQ(At(x, 15), 0x00FF00u) << x << ": the source's right half";
}

TEST_F(SpritePaintTest, BoldDrawsPictureAndShadowTwice) {
  ImageResource* sheet = Sheet(1, 10, 10);
  Fill(sheet, kWhite);
  // On an all-white sheet the top-left colour would be white too, and the whole shadow would be
  // left out.
  Px(sheet->GetSurface(), 0, 0) = 0x010101;  // the shadow leaves out the top-left colour
  // A grey background lets both the white picture and the black shadow stand out; 100 is the 0x64
  // expected below.
  screen->Clear(Color(100, 100, 100));
  auto* m = new NotedSprite(&cast, sheet, 20, 20);
  m->UseTransparency(false);
  m->SetDropShadow(15, 0, Color(0, 0, 0), 255);
  PaintAll(m);
  EXPECT_EQ(At(29, 25), kWhite);
  EXPECT_EQ(At(30, 25), 0x646464u);
  EXPECT_EQ(At(35, 25), 0x000000u) << "the shadow, 15 to the right";
  EXPECT_EQ(At(44, 25), 0x000000u);
  EXPECT_EQ(At(45, 25), 0x646464u);
  screen->Clear(Color(100, 100, 100));
  m->SetBold(true);
  PaintAll(m);
  // The picture covers x 20 to 29 and its shadow 35 to 44. Bold widens each by one pixel, to 30
  // and to 45.
  EXPECT_EQ(At(30, 25), kWhite) << "one pixel more to the right";
  EXPECT_EQ(At(31, 25), 0x646464u);
  EXPECT_EQ(At(45, 25), 0x000000u) << "the shadow too";
  EXPECT_EQ(At(46, 25), 0x646464u);
}

TEST_F(SpritePaintTest, ShadowsNeedAnOffsetAndTheSwitch) {
  ImageResource* sheet = Sheet(1, 10, 10);
  Fill(sheet, kWhite);
  auto* m = new NotedSprite(&cast, sheet, 20, 20);
  m->SetDropShadow(0, 0, Color(0, 0, 0), 255);
  m->CheckDropShadow();
  EXPECT_EQ(m->GetImage()->GetCanvas()->GetDropShadow(), nullptr);
  Application::AllowDropShadows(false);
  m->SetDropShadow(3, 3, Color(0, 0, 0), 255);
  m->CheckDropShadow();
  EXPECT_EQ(m->GetImage()->GetCanvas()->GetDropShadow(), nullptr);
  // The switch is static and outlasts this test, so it has to end up on again for the tests that
  // follow. The checks before it are EXPECTs, which don't leave the body when they fail.
  Application::AllowDropShadows(true);
  // SetDropShadow isn't repeated: the offset given while the switch was off is kept, and this
  // check builds the shadow from it.
  m->CheckDropShadow();
  EXPECT_NE(m->GetImage()->GetCanvas()->GetDropShadow(), nullptr);
}

TEST_F(SpritePaintTest, HalfScaleIsCentredOnTheFullSizeFrame) {
  ImageResource* sheet = Sheet(1, 20, 20);
  Fill(sheet, kWhite);
  auto* m = new NotedSprite(&cast, sheet, 10, 10);
  m->UseTransparency(false);
  m->ScaleNow(0.5f);
  ASSERT_NE(m->GetScaledSurface(), nullptr);
  // The half-size picture is 10 wide within a 20 wide frame, leaving a margin of 5 on each side:
  // 10 + 5 = 15. It covers 15 to 24, and rows 14 and 25 below are its nearest outside neighbours.
  EXPECT_EQ(m->GetScaledX(), 15);
  EXPECT_EQ(m->GetScaledY(), 15);
  PaintAll(m);
  EXPECT_EQ(Span(20), (std::pair<int, int>{15, 10}));
  EXPECT_EQ(Span(14).second, 0);
  EXPECT_EQ(Span(25).second, 0);
  EXPECT_TRUE(m->OnPixel(15, 15));
  EXPECT_FALSE(m->OnPixel(12, 12)) << "outside the half-size picture";
}

TEST_F(SpritePaintTest, BlendBlitAddsAndSaturatesInsideTheClip) {
  SDL_Surface* src = SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 1, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000);
  SDL_Surface* dst = SDL_CreateRGBSurface(SDL_SWSURFACE, 6, 1, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000);
  for (int x = 0; x < 4; ++x) Px(src, x, 0) = 0x11C8640A;  // 200, 100, 10
  for (int x = 0; x < 6; ++x) Px(dst, x, 0) = 0x226464FA;  // 100, 100, 250
  auto* m = new NotedSprite(&cast, nullptr);
  SDL_Rect from{0, 0, 4, 1}, to{1, 0, 4, 1};
  // The target covers x 1 to 4 and the clip begins at 2, so only 2, 3 and 4 may change.
  Fr::Rectangle clip(2, 0, 10, 1);
  m->BlendBlit(src, &from, dst, &to, &clip);
  EXPECT_EQ(Px(dst, 1, 0), 0x226464FAu) << "left of the clip";
  // Per channel: 200 + 100 stops at 255, 100 + 100 gives 200 (0xC8), and 10 + 250 stops at 255.
  // The target keeps its own top byte, 0x22.
  for (int x = 2; x < 5; ++x) EXPECT_EQ(Px(dst, x, 0), 0x22FFC8FFu) << x;
  EXPECT_EQ(Px(dst, 5, 0), 0x226464FAu);
  Fr::Rectangle away(50, 50, 5, 5);
  m->BlendBlit(src, &from, dst, &to, &away);
  EXPECT_EQ(Px(dst, 1, 0), 0x226464FAu) << "no overlap, nothing drawn";
  SDL_FreeSurface(src);
  SDL_FreeSurface(dst);
}

// The picture's surface alpha mixes it over what lies under it; at zero the
// screen stays as it was.
TEST_F(SpritePaintTest, ThePicturesAlphaMixesItOverTheScreenAndZeroLeavesItAlone) {
  // White over grey 100 gives about 100 + 155 * alpha / 255, so 110 for alpha 16 and 178 for 128.
  // The ranges leave room for the blitter's rounding, while both ends must be exact.
  const struct {
    int alpha;
    int low, high;  // the red channel over a grey of 100
  } cases[] = {{0, 100, 100}, {16, 105, 112}, {128, 175, 180}, {255, 255, 255}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.alpha);
    ImageResource* sheet = Sheet(1, 10, 10);
    Fill(sheet, kWhite);
    screen->Clear(Color(100, 100, 100));
    auto* m = new NotedSprite(&cast, sheet, 20, 20);
    m->UseTransparency(false);
    m->GetImage()->SetAlpha(c.alpha);
    PaintAll(m);
    const int red = int((At(25, 25) >> 16) & 0xFF);
    EXPECT_GE(red, c.low);
    EXPECT_LE(red, c.high);
    EXPECT_EQ(At(35, 25), 0x646464u) << "beside the picture";
  }
}

TEST_F(SpritePaintTest, ASpriteWithoutAnImagePaintsNothing) {
  auto* m = new CastMemberImage(&cast, static_cast<Image*>(nullptr), 0, 0, 1, false);
  EXPECT_FALSE(m->IsVisible());
  PaintAll(m);
  EXPECT_EQ(Span(0).second, 0);
  EXPECT_EQ(m->GetName(), L"CastMemberImage NULL Image");
}

// ---- the cursor ------------------------------------------------------------------------------

class CursorTest : public SpriteTest {
 protected:
  // The three pictures have 2, 1 and 3 columns, so only the hand has nothing to loop. The last
  // argument, 60, is the loop speed the wait cursor reports in the test of the kinds.
  CastMemberCursor* MakeCursor(FrPoint arrowHot) {
    auto* arrow = new Image(Sheet(2), 0, 0, false, false);
    auto* hand = new Image(Sheet(1), 0, 0, false, false);
    auto* wait = new Image(Sheet(3), 0, 0, false, false);
    cursor.reset(new CastMemberCursor(&cast, arrow, arrowHot, hand, FrPoint(1, 1), wait, FrPoint(2, 2), 10, 20, 30,
                                      40, 0, 60));
    return cursor.get();
  }
  void TearDown() override {
    // Members are destroyed only after TearDown has run, so without this the cursor would still
    // exist during the base class's teardown.
    cursor.reset();
    SpriteTest::TearDown();
  }
  std::unique_ptr<CastMemberCursor> cursor;
};

TEST_F(CursorTest, TheHotSpotSitsOnTheMouseAndTheImageNeverStartsOffTheOrigin) {
  CastMemberCursor* c = MakeCursor(FrPoint(5, 3));
  EXPECT_EQ(c->GetPriority(), -99);
  EXPECT_EQ(cast.GetCursor(), c) << "the cast keeps it apart";
  // The cast doesn't list the cursor among its members, and the fixture's unique_ptr is what
  // deletes it.
  EXPECT_FALSE(cast.Contains(c));
  EXPECT_FALSE(c->AllowInput());
  // 2 - 5 and 1 - 3 are both negative, so the image is held at 0.
  c->Move(2, 1, false);
  EXPECT_EQ(c->GetX(), 0);
  EXPECT_EQ(c->GetY(), 0);
  c->Move(50, 40, false);
  EXPECT_EQ(c->GetX(), 45);
  EXPECT_EQ(c->GetY(), 37);
}

TEST_F(CursorTest, AtScaleTwoTheHotSpotDoublesAfterAnAnimate) {
  CastMemberCursor* c = MakeCursor(FrPoint(5, 3));
  c->CastMemberImage::SetScale(2.0f, 2.0f);
  // The doubled hot spot takes effect only after this update. Then (5, 3) counts as (10, 6), and a
  // mouse at (50, 50) puts the image at (40, 44).
  c->Animate(10);
  c->Move(50, 50, false);
  EXPECT_EQ(c->GetX(), 40);
  EXPECT_EQ(c->GetY(), 44);
  EXPECT_EQ(c->GetScaledX(), 30);
}

TEST_F(CursorTest, TheLimitHoldsTheMouseInsideAndCanBeRemoved) {
  CastMemberCursor* c = MakeCursor(FrPoint(5, 3));
  SDL_Rect limit{0, 0, 800, 600};
  c->SetCursorRect(&limit);
  c->Move(900, 700, false);
  // The hot spot counts twice at the far edges: the mouse is held at 800 - 5 = 795 and the image
  // sits another 5 to the left. Vertically it is 600 - 3 - 3 = 594.
  EXPECT_EQ(c->GetX(), 790);
  EXPECT_EQ(c->GetY(), 594);
  c->Move(-10, -10, false);
  EXPECT_EQ(c->GetX(), 0);
  EXPECT_EQ(c->GetY(), 0);
  c->SetCursorRect(nullptr);
  c->Move(900, 700, false);
  EXPECT_EQ(c->GetX(), 895);
  EXPECT_EQ(c->GetY(), 697);
}

TEST_F(CursorTest, SetPriorityKeepsMinus99AndKindsBringTheirHotSpotsAndLoops) {
  CastMemberCursor* c = MakeCursor(FrPoint(5, 3));
  c->SetPriority(5, true);
  EXPECT_EQ(c->GetPriority(), -99);
  EXPECT_EQ(cast.GetCursor(), c);
  // Kinds are numbered 1 arrow, 2 hand, 3 wait and 4 custom. Each switch also replaces the hot
  // spot and the loop settings.
  c->SetCursor(3);
  EXPECT_EQ(c->GetCursor(), 3);
  EXPECT_EQ(c->GetHotSpot().x, 2);
  EXPECT_TRUE(c->GetLooping());
  EXPECT_EQ(c->GetLoopSpeed(), 60u);
  c->SetCursor(2);
  c->Animate(100000);
  EXPECT_EQ(c->GetFrame(), 0) << "a one-column hand stands still";
  c->SetCursor(4);
  EXPECT_EQ(c->GetCursor(), 1) << "no custom image: the arrow";
  EXPECT_EQ(c->GetHotSpot().x, 5);
}

TEST_F(CursorTest, DeletingTheCursorLeavesTheCustomImageAlive) {
  // Declared before the image that counts into it, so it still exists when that image's destructor
  // runs at the end of the body.
  int deleted = 0;
  struct CountedImage : Image {
    CountedImage(ImageResource* r, int* n) : Image(r, 0, 0, false, false), n(n) {}
    ~CountedImage() override { ++*n; }
    int* n;
  };
  auto custom = std::make_unique<CountedImage>(Sheet(1, 6, 6), &deleted);
  CastMemberCursor* c = MakeCursor(FrPoint(0, 0));
  c->InitCustomCursor(custom.get(), FrPoint(3, 3), 99);
  c->SetCursor(4);
  EXPECT_EQ(c->GetCursor(), 4);
  EXPECT_EQ(c->GetW(), 6);
  // The cursor goes while the custom image still exists. The count must stay 0 and the image must
  // still answer, since it belongs to this test.
  cursor.reset();
  EXPECT_EQ(deleted, 0);
  EXPECT_EQ(custom->GetW(), 6);
}

}  // namespace spritetest
