// The Flash member with Flash off (a blank member, null renderswf images, no
// full-screen movie) and over a fake player: the changed-rectangle queue,
// the update countdown, the bottom-up copy as pixels (also with a 16-bit
// default format), invoke requests, the key table and the background
// colour.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/scene/CastMemberFlash.h"
#include "framework/scene/Image.h"
#include "framework/scene/SWFHelper.h"
#include "tests/framework/support/FakeFlashPlayer.h"
#include "tests/framework/support/Format32Support.h"

namespace flashmembertest {

using flashtest::BoundFakePlayer;
using flashtest::FakeFramePixel;

// Checks the Flash member first without a player and then over a fake one bound for the length of
// a test. The member queues changed rectangles, whether added by the test or announced by the
// player, and a frame or FlashUpdate copies them from the player's picture to the canvas. The fake
// keeps the messages, requests and window records it receives, so a test can compare both ends:
// what was sent and which pixels arrived.
class FlashMemberTest : public membertest::Format32Fixture {
 protected:
  // Reads a canvas pixel as a raw 32-bit value. The pitch is in bytes and may exceed the width, so
  // it is divided by 4 to step in pixels; x and y must lie inside a canvas of 4 bytes per pixel.
  static uint32_t PixelAt(CastMemberFlash* m, int x, int y) {
    SDL_Surface* s = m->GetImage()->GetCanvas()->GetSurface();
    return static_cast<uint32_t*>(s->pixels)[y * s->pitch / 4 + x];
  }
};

TEST_F(FlashMemberTest, FlashOffLeavesEverythingBlank) {
  // No fake is bound in this test. The member still keeps its position and size, while queries
  // answer -1, false or an empty text instead of failing.
  ASSERT_FALSE(FlashPlayerAvailable());
  auto* m = new CastMemberFlash(cast.get(), L"movie.swf", 10, 20, 64, 48, 3, nullptr);
  EXPECT_EQ(m->GetClassMemberType(), 15);
  EXPECT_EQ(m->GetFlashWindow(), nullptr);
  EXPECT_EQ(m->GetW(), 64);
  EXPECT_EQ(m->GetX(), 10);
  EXPECT_EQ(m->FlashCurrentFrame(), -1);
  EXPECT_EQ(m->FlashTotalFrames(), -1);
  EXPECT_FALSE(m->FlashIsPlaying());
  EXPECT_EQ(m->FlashCallFunction(L"f", L"a", L""), L"");
  EXPECT_EQ(m->FlashBackGroundColor(), Color(0, 0, 0, 255));
  EXPECT_FALSE(m->KeyDown(SDLK_a, KMOD_NONE, 'a', true));
  EXPECT_EQ(SWFHelperLoadAsSDLSurface(L"renderswf://logo.swf?width=10"), nullptr);
  EXPECT_FALSE(PlayFullScreenFlashMovie(L"intro.swf", true, 0, 0));
  EXPECT_FALSE(cast->StartFullScreenFlashMovie(L"intro.swf", 1, true, 0, 0));
  EXPECT_FALSE(cast->IsFullScreenFlashMoviePlaying());
  EXPECT_FALSE(RenderFlashBackground(L"bg.swf", 2));
}

// A new rectangle inside a queued one is dropped, one that covers a queued one takes its place,
// and the part outside the member is cut off before it is stored.
TEST_F(FlashMemberTest, RectangleQueueDropsCoveredAndClips) {
  BoundFakePlayer fake;
  auto* m = new CastMemberFlash(cast.get(), L"movie.swf", 0, 0, 100, 80, 1, nullptr);
  m->AddUpdateRect(Fr::Rectangle(0, 0, 50, 50));
  m->AddUpdateRect(Fr::Rectangle(10, 10, 20, 20));  // inside: dropped
  ASSERT_EQ(m->GetUpdateRects().size(), 1u);
  EXPECT_EQ(m->GetUpdateRects()[0].w, 50);
  auto* n = new CastMemberFlash(cast.get(), L"movie.swf", 0, 0, 100, 80, 1, nullptr);
  n->AddUpdateRect(Fr::Rectangle(10, 10, 20, 20));
  n->AddUpdateRect(Fr::Rectangle(60, 10, 5, 5));
  n->AddUpdateRect(Fr::Rectangle(0, 0, 50, 50));  // covers the first: replaces it
  ASSERT_EQ(n->GetUpdateRects().size(), 2u);
  // The large rectangle stands where the one it covers was. The one at x = 60 lies beyond its
  // right edge at 50 and stays as a separate entry.
  EXPECT_EQ(n->GetUpdateRects()[0].w, 50);
  EXPECT_EQ(n->GetUpdateRects()[1].x, 60);
  n->AddUpdateRect(Fr::Rectangle(90, 70, 30, 30));  // clipped to the member
  ASSERT_EQ(n->GetUpdateRects().size(), 3u);
  // From 90 to the member's width of 100 leaves 10, and from 70 to its height of 80 leaves 10.
  EXPECT_EQ(n->GetUpdateRects()[2].w, 10);
  EXPECT_EQ(n->GetUpdateRects()[2].h, 10);
  n->AddUpdateRect(Fr::Rectangle(200, 200, 5, 5));  // nothing left
  EXPECT_EQ(n->GetUpdateRects().size(), 3u);
  // With image updating off, even a rectangle that lies inside the member and is not covered is
  // refused.
  n->ImageUpdating(false);
  n->AddUpdateRect(Fr::Rectangle(70, 0, 5, 5));
  EXPECT_EQ(n->GetUpdateRects().size(), 3u);
}

TEST_F(FlashMemberTest, PlayerNotificationsFeedTheQueueAndTheMovie) {
  BoundFakePlayer fake;
  struct Answering : CastMemberFlash {
    using CastMemberFlash::CastMemberFlash;
    // The text returned here travels back to the player as the answer to its call, which the fake
    // collects in returned.
    std::wstring OnFlashExternalInterfaceCall(const std::wstring& request) override { return L"re:" + request; }
    void OnFlashFSCommand(const std::wstring& command, const std::wstring& args) override { got = command + args; }
    std::wstring got;
  };
  auto* m = new Answering(cast.get(), L"movie.swf", 0, 0, 100, 80, 1, nullptr);
  // The member registered its listener and parameter with its window when it was made. The test
  // calls them directly, just as the player would.
  const auto& w = fake.player.windows[m->GetFlashWindow()];
  ASSERT_NE(w.listener, nullptr);
  FlashNotification n;
  n.code = FlashNotifications::kUpdateRect;
  // The notification carries edges, not sizes: 90 to 130 is 40 wide, of which 10 fit in a member
  // 100 wide.
  n.left = 90;
  n.top = 5;
  n.right = 130;
  n.bottom = 25;
  w.listener(m->GetFlashWindow(), w.parameter, n);
  ASSERT_EQ(m->GetUpdateRects().size(), 1u);
  EXPECT_EQ(m->GetUpdateRects()[0].w, 10);
  n.code = FlashNotifications::kExternalCall;
  n.request = "ping";
  w.listener(m->GetFlashWindow(), w.parameter, n);
  EXPECT_EQ(fake.player.returned, (std::vector<std::string>{"re:ping"}));
  n.code = FlashNotifications::kFSCommand;
  n.command = "quit";
  n.arguments = "now";
  w.listener(m->GetFlashWindow(), w.parameter, n);
  EXPECT_EQ(m->got, L"quitnow");
}

TEST_F(FlashMemberTest, UpdateCountdownFollowsTheFrequency) {
  BoundFakePlayer fake;
  auto* m = new CastMemberFlash(cast.get(), L"movie.swf", 0, 0, 40, 30, 1, nullptr);
  // The true makes the next frame copy at once instead of waiting out the countdown, so a
  // frequency of 3 gives copies on calls 1, 4 and 7.
  m->SetImageUpdateFrequency(3, true);
  std::vector<int> copiedOn;
  for (int call = 1; call <= 9; ++call) {
    m->AddUpdateRect(Fr::Rectangle(0, 0, 4, 4));
    // The count is taken after the rectangle is queued and before the frame, so a rise can come
    // from nothing but the frame's own copy.
    const int paints = fake.player.Count(FlashMessages::kPaint);
    Frame(static_cast<unsigned>(call * 10));
    if (fake.player.Count(FlashMessages::kPaint) > paints) copiedOn.push_back(call);
  }
  EXPECT_EQ(copiedOn, (std::vector<int>{1, 4, 7}));
  m->SetImageUpdateFrequency(5, true);
  Frame(200);  // copies, and the countdown restarts at 5
  EXPECT_EQ(m->GetUpdateCountdown(), 5);
  // With false no copy is forced, but the running countdown drops from 5 to 2 straight away.
  m->SetImageUpdateFrequency(2, false);
  EXPECT_EQ(m->GetUpdateCountdown(), 2);
  EXPECT_EQ(m->GetCurrentFrame(), 0);
}

// Runs the copy twice, the second time with a 16-bit default format, to show that the member's
// canvas has 32 bits whatever the default is.
TEST_F(FlashMemberTest, BottomUpCopyIntoA32BitCanvas) {
  for (bool sixteenBitDefault : {false, true}) {
    BoundFakePlayer fake;
    SDL_Surface* f16 = SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 16, 0xF800, 0x07E0, 0x001F, 0);
    // The default has to change before the member is made, because its canvas already exists when
    // the constructor returns.
    if (sixteenBitDefault) Canvas::SetDefaultPixelFormat(f16->format);
    auto* m = new CastMemberFlash(cast.get(), L"movie.swf", 0, 0, 6, 4, 1, nullptr);
    EXPECT_EQ(m->GetImage()->GetCanvas()->GetSurface()->format->BytesPerPixel, 4);
    m->AddUpdateRect(Fr::Rectangle(0, 0, 6, 4));
    m->FlashGotoFrame(7);
    m->FlashUpdate();  // the player paints: its bits are copied
    // Masking with 0x00FFFFFF compares the colour channels alone and leaves out the top byte. Both
    // the first and the last column are checked, so a copy that stops short in a row would show.
    for (int y = 0; y < 4; ++y) {
      // Row y of the canvas is row 3 - y of the bottom-up bitmap.
      EXPECT_EQ(PixelAt(m, 0, y) & 0x00FFFFFF, FakeFramePixel(7, 3 - y) & 0x00FFFFFF) << sixteenBitDefault << y;
      EXPECT_EQ(PixelAt(m, 5, y) & 0x00FFFFFF, FakeFramePixel(7, 3 - y) & 0x00FFFFFF) << sixteenBitDefault << y;
    }
    // Only queued rectangles are copied.
    m->FlashGotoFrame(9);
    m->AddUpdateRect(Fr::Rectangle(0, 0, 2, 4));
    m->FlashUpdate();
    // The red byte of a fake pixel carries the frame number. The rectangle is 2 wide, so column 1
    // shows frame 9 while column 2 still shows 7.
    EXPECT_EQ((PixelAt(m, 1, 0) >> 16) & 0xFF, 9u);
    EXPECT_EQ((PixelAt(m, 2, 0) >> 16) & 0xFF, 7u);
    // The member leaves the cast before it is deleted, so the cast is not left with a dangling
    // pointer for the next pass.
    cast->Remove(m, true);
    delete m;
    // The default goes back to the fixture's format before the surface whose format it was set
    // from is freed.
    Canvas::SetDefaultPixelFormat(Format()->format);
    SDL_FreeSurface(f16);
  }
}

TEST_F(FlashMemberTest, PerPixelCanvasFetchesTheFrameBitmap) {
  BoundFakePlayer fake;
  // The version has to be set before the member is made, since the member picks its window mode
  // and its way of copying from it.
  fake.player.version = 0x08000000;  // no alpha painting of its own
  auto* m = new CastMemberFlash(cast.get(), L"movie.swf", 0, 0, 5, 3, 1, Canvas::kPerPixelAlphaFormat);
  EXPECT_TRUE(m->CanvasHasAlpha());
  EXPECT_FALSE(m->UsesFlashAlpha());
  EXPECT_TRUE(fake.player.windows[m->GetFlashWindow()].layered);
  EXPECT_EQ(fake.player.Texts(FlashMessages::kPutWindowMode), (std::vector<std::string>{"Transparent"}));
  m->FlashGotoFrame(4);
  m->AddUpdateRect(Fr::Rectangle(0, 0, 5, 3));
  m->FlashUpdate();
  EXPECT_EQ(fake.player.Count(FlashMessages::kGetFrameBitmap), 1);
  // The whole 32-bit value is compared here, alpha included. Row 0 of a canvas 3 high is row 2 of
  // the bottom-up bitmap.
  EXPECT_EQ(PixelAt(m, 2, 0), FakeFramePixel(4, 2));
  // A bitmap that is not the canvas's size is not read.
  fake.player.bitmapWidthError = 2;
  m->FlashGotoFrame(8);
  m->AddUpdateRect(Fr::Rectangle(0, 0, 5, 3));
  // The bitmap's width is now wrong, so the pixel keeps its value from frame 4 instead of taking
  // one from frame 8.
  m->FlashUpdate();
  EXPECT_EQ(PixelAt(m, 2, 0), FakeFramePixel(4, 2));
}

// Two empty arguments leave out the arguments element altogether; if one is given, both are
// written, the empty one as an empty string element. The five special XML characters are escaped
// once, so the ampersand of an entity is not escaped again.
TEST_F(FlashMemberTest, InvokeRequestsAreEscaped) {
  BoundFakePlayer fake;
  auto* m = new CastMemberFlash(cast.get(), L"movie.swf", 0, 0, 10, 10, 1, nullptr);
  EXPECT_EQ(m->FlashCallFunction(L"f", L"", L""), L"<string>ok</string>");
  m->FlashCallFunction(L"f", L"a", L"");
  m->FlashCallFunction(L"g\"x", L"<b>&", L"it's");
  ASSERT_EQ(fake.player.requests.size(), 3u);
  EXPECT_EQ(fake.player.requests[0], L"<invoke name=\"f\" returntype=\"xml\"></invoke>");
  EXPECT_EQ(fake.player.requests[1],
            L"<invoke name=\"f\" returntype=\"xml\"><arguments><string>a</string><string></string></arguments>"
            L"</invoke>");
  EXPECT_EQ(fake.player.requests[2],
            L"<invoke name=\"g&quot;x\" returntype=\"xml\"><arguments><string>&lt;b&gt;&amp;</string>"
            L"<string>it&apos;s</string></arguments></invoke>");
}

// Checks the translation of SDL key numbers to virtual key codes, where 0 means no match, and then
// the messages that key events send. Letters map to their capitals ('a', 97, to 65) and the
// keypad's 256 to 265 map to 96 to 105.
TEST_F(FlashMemberTest, KeyTable) {
  struct Case {
    int sdl;
    int vk;
  } cases[] = {{8, 8},     {9, 9},     {13, 13},   {19, 19},   {27, 27},  {32, 32},  {'0', 48}, {'9', 57},
               {'a', 65},  {'z', 90},  {256, 96},  {265, 105}, {273, 38}, {274, 40}, {275, 39}, {276, 37},
               {277, 45},  {278, 36},  {279, 35},  {282, 112}, {296, 126}, {127, 0},  {280, 0},  {300, 0}};
  for (const Case& c : cases) EXPECT_EQ(CastMemberFlash::VirtualKeyOf(c.sdl), c.vk) << c.sdl;
  BoundFakePlayer fake;
  auto* m = new CastMemberFlash(cast.get(), L"movie.swf", 0, 0, 10, 10, 1, nullptr);
  EXPECT_FALSE(m->KeyDown(SDLK_a, KMOD_NONE, 'a', true));
  EXPECT_FALSE(m->KeyUp(SDLK_a, KMOD_NONE, 'a', true));
  // Delete has no virtual key here, so no key-down is sent, but its character 127 still is. Page
  // Up has neither, so nothing is sent for it.
  EXPECT_FALSE(m->KeyDown(SDLK_DELETE, KMOD_NONE, 127, false));
  EXPECT_FALSE(m->KeyDown(SDLK_PAGEUP, KMOD_NONE, 0, false));
  EXPECT_EQ(fake.player.Count(FlashMessages::kKeyDown), 1);  // only "a"
  EXPECT_EQ(fake.player.Count(FlashMessages::kKeyUp), 1);
  std::vector<int> chars;
  for (const auto& s : fake.player.sent) {
    if (s.message == FlashMessages::kKeyDown) {
      // The key code sits from bit 16 up, with 1 in the low word: 65 * 65536 + 1 = 4259841. A
      // key-up also sets bit 31, which is why that sum is done unsigned.
      EXPECT_EQ(s.text, std::to_string((65 << 16) | 1));
    }
    if (s.message == FlashMessages::kKeyUp) {
      EXPECT_EQ(s.text, std::to_string(0x80000000u | (65u << 16) | 1u));
    }
    if (s.message == FlashMessages::kChar) chars.push_back(s.value);
  }
  EXPECT_EQ(chars, (std::vector<int>{'a', 127}));
}

TEST_F(FlashMemberTest, BackgroundColourRoundTrip) {
  BoundFakePlayer fake;
  auto* m = new CastMemberFlash(cast.get(), L"movie.swf", 0, 0, 10, 10, 1, nullptr);
  m->FlashBackGroundColor(Color(1, 2, 3, 255));
  // Red is in bits 16 to 23, green in 8 to 15 and blue in the low byte. Alpha is not stored and
  // reads back as 255.
  EXPECT_EQ(fake.player.windows[m->GetFlashWindow()].background, 0x00010203u);
  EXPECT_EQ(m->FlashBackGroundColor(), Color(1, 2, 3, 255));
}

TEST_F(FlashMemberTest, MovieLoadSendsItsSettings) {
  BoundFakePlayer fake;
  auto* m = new CastMemberFlash(cast.get(), L"movie.swf", 0, 0, 10, 10, 1, nullptr);
  EXPECT_EQ(fake.player.Texts(FlashMessages::kScriptAccess), (std::vector<std::string>{"always"}));
  EXPECT_EQ(fake.player.Texts(FlashMessages::kPutWindowMode), (std::vector<std::string>{"Window"}));
  const std::vector<std::string> loads = fake.player.Texts(FlashMessages::kLoadMovie);
  ASSERT_EQ(loads.size(), 1u);
  // The last 10 characters are the backslash and the file name, so the folder in front may vary. A
  // text shorter than 10 would make the subtraction wrap and substr throw.
  EXPECT_EQ(loads[0].substr(loads[0].size() - 10), "\\movie.swf");
  EXPECT_TRUE(m->FlashIsPlaying());
  delete m;  // its window goes with it
  EXPECT_EQ(fake.player.windowsDestroyed, 1);
}

}  // namespace flashmembertest
