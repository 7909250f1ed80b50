// Hosted boards as the adventure plays them, one after another in one game:
// the board picture baked into the room under the jewels, and a board after
// a won one that is left on the host's clock.
#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "framework/scene/Canvas.h"
#include "framework/scene/Cast.h"
#include "framework/scene/Image.h"
#include "framework/scene/ImageResource.h"
#include "framework/core/ImageResources.h"
#include "match3/board/JewelItem.h"
#include "match3/rules/JewelGameLogic.h"
#include "match3/meta/FreeGoldButton.h"
#include "framework/scene/CastMemberButton.h"
#include "match3/board/JewelGame.h"
#include "match3/board/JewelSpace.h"
#include "platform/imaging/ImagingPicture.h"
#include "tests/match3/flow/HostedSampleBoardSupport.h"

#ifdef KX_SAMPLE_GAME_DIR

namespace hostedsample {

namespace {

struct Rgb {
  int r = 0, g = 0, b = 0;
};

int RgbDistance(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

Rgb SurfacePixel(SDL_Surface* s, int x, int y) {
  Rgb c;
  if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h || s->format->BytesPerPixel != 4) return c;
  SDL_LockSurface(s);
  const Uint32 p = static_cast<const Uint32*>(s->pixels)[size_t(y) * (s->pitch / 4) + size_t(x)];
  SDL_UnlockSurface(s);
  Uint8 r, g, b;
  SDL_GetRGB(p, s->format, &r, &g, &b);
  c.r = r, c.g = g, c.b = b;
  return c;
}

// A picture of the sample game folder, decoded as the content has it.
ImagingPicture Decoded(const std::string& file) {
  std::ifstream in(std::string(KX_SAMPLE_GAME_DIR) + "/" + file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  ImagingPicture picture;
  ImagingDecodePng(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), picture, nullptr);
  return picture;
}
Rgb PicturePixel(const ImagingPicture& p, int x, int y) {
  const std::uint8_t* q = &p.pixels[size_t(y) * p.Pitch() + size_t(x) * 4];
  return Rgb{q[2], q[1], q[0]};
}
int PictureAlpha(const ImagingPicture& p, int x, int y) { return p.pixels[size_t(y) * p.Pitch() + size_t(x) * 4 + 3]; }

}  // namespace

using HostedBoardSequence = HostedSampleBoard;

// Level 1's first board (cfg/jewel.cfg): its picture "boardbacksmall" at
// (260, 200), its cell frames "boardcellssmall" (6 by 4 cells of 40 px) at
// the row offset (6, 126) of the picture, row 0 at the bottom.
TEST_F(HostedBoardSequence, TheBoardPictureIsBakedIntoTheRoomUnderTheJewels) {
  ASSERT_NO_FATAL_FAILURE(StartAndPlay(1, 1));
  const ImagingPicture back = Decoded("img/jewel/boardbacksmall.png");
  const ImagingPicture cells = Decoded("img/jewel/boardcellssmall.png");
  ASSERT_EQ(back.width, 252);
  ASSERT_EQ(cells.width, 240);
  Image* background = Script()->GetGameCast()->GetBackground();
  ASSERT_TRUE(background && background->GetCanvas());
  SDL_Surface* room = background->GetCanvas()->GetSurface();
  constexpr int kBoardX = 260, kBoardY = 200, kCellsX = 6, kCellsY = 6;
  // Where a cell frame is solid the room shows the frame; where the frames
  // leave a gap, the board's own picture.
  int framePoints = 0, backPoints = 0;
  for (int y = 0; y < cells.height; y += 3)
    for (int x = 0; x < cells.width; x += 3) {
      const int alpha = PictureAlpha(cells, x, y);
      const int bx = kCellsX + x, by = kCellsY + y;
      if (PictureAlpha(back, bx, by) != 255) continue;
      // The frame over the back, by the frame's alpha.
      const Rgb f = PicturePixel(cells, x, y), b = PicturePixel(back, bx, by);
      const Rgb want{(f.r * alpha + b.r * (255 - alpha)) / 255, (f.g * alpha + b.g * (255 - alpha)) / 255,
                     (f.b * alpha + b.b * (255 - alpha)) / 255};
      const Rgb got = SurfacePixel(room, kBoardX + bx, kBoardY + by);
      if (alpha > 200) ++framePoints;
      if (alpha == 0) ++backPoints;
      ASSERT_LE(RgbDistance(got, want), 12) << (alpha > 128 ? "cell frame" : "board back") << " at " << x << "," << y
                                         << ": " << got.r << "," << got.g << "," << got.b << " for " << want.r << ","
                                         << want.g << "," << want.b;
    }
  EXPECT_GT(framePoints, 1000);
  EXPECT_GT(backPoints, 100);
  // The picture's clear corner lets the room show: no black corner.
  ASSERT_EQ(PictureAlpha(back, 0, 0), 0);
  {
    // The round's hall, as the room shows it where the board is clear.
    Image hall(L"IMG_HOSTEDROOM_1", false);
    ASSERT_TRUE(hall.GetCanvas());
    const Color c = hall.GetCanvas()->GetPixel(kBoardX, kBoardY);
    EXPECT_LE(RgbDistance(SurfacePixel(room, kBoardX, kBoardY), Rgb{c.GetR(), c.GetG(), c.GetB()}), 24);
  }
  // On the screen the same room, with the jewels and cells over it: the gap
  // between the first two cells of the bottom row shows the board back.
  std::vector<uint32_t> screen(800 * 600);
  ASSERT_TRUE(FrameworkGame_BlitDisplaySurface(screen.data(), 800, 600, 800 * 4));
  const uint32_t s = screen[size_t(kBoardY + kCellsY + 3 * 40 + 20) * 800 + size_t(kBoardX + kCellsX + 40)];
  const Rgb seen{int((s >> 16) & 0xff), int((s >> 8) & 0xff), int(s & 0xff)};
  const Rgb purple = PicturePixel(back, kCellsX + 40, kCellsY + 3 * 40 + 20);
  EXPECT_LE(RgbDistance(seen, purple), 24) << seen.r << "," << seen.g << "," << seen.b;
  // The registry's shared picture is the content's own still: neither the
  // cell frames nor the room were drawn into it.
  ImageResource* shared = ImageResources::Get(L"IMG_BACK_1_1");
  ASSERT_NE(shared, nullptr);
  for (auto [x, y] : {std::pair{20, 20}, std::pair{126, 86}, std::pair{200, 150}}) {
    ASSERT_EQ(PictureAlpha(back, x, y), 255);
    EXPECT_LE(RgbDistance(SurfacePixel(shared->GetSurface(), x, y), PicturePixel(back, x, y)), 6) << x << "," << y;
  }
}

// Level 1's first board lies at (260, 200) with the room's sky above it: the
// items of its deal and of every refill fall in from above the screen, and
// show only from the board's frame down.  While they fall, the screen above
// the board is the room's own picture (but for the cells' own effects,
// which reach 20 pixels above their cell).
TEST_F(HostedBoardSequence, ItemsFallingInShowOnlyBelowTheBoardsFrame) {
  ASSERT_NO_FATAL_FAILURE(Start());
  constexpr int kBoardX = 260, kBoardY = 200, kBoardW = 252;
  std::vector<uint32_t> screen(800 * 600);
  int looked = 0, itemsAbove = 0;
  // Every frame of the falls: the part of the screen above the board shows
  // the room picture, whatever items are up there.
  auto look = [&] {
    const int state = State();
    if (state != JewelState::kItemsFall && state != JewelState::kSettleFall) return;
    JewelGame* view = Script()->GetBoardView();
    Image* room = Script()->GetGameCast()->GetBackground();
    ASSERT_TRUE(view && room && room->GetCanvas());
    for (int c = 0; c < JewelGameLogic::kColumns; ++c)
      for (int r = 0; r < JewelGameLogic::kRows; ++r)
        if (JewelItem* item = view->GetItemSprite(c, r); item && item->IsVisible() && item->GetY() < kBoardY - 40)
          ++itemsAbove;
    ASSERT_TRUE(FrameworkGame_BlitDisplaySurface(screen.data(), 800, 600, 800 * 4));
    SDL_Surface* back = room->GetCanvas()->GetSurface();
    for (int y = 0; y < kBoardY - 30; y += 2)
      for (int x = kBoardX; x < kBoardX + kBoardW; x += 2) {
        const uint32_t p = screen[size_t(y) * 800 + size_t(x)];
        const Rgb seen{int((p >> 16) & 0xff), int((p >> 8) & 0xff), int(p & 0xff)};
        ASSERT_LE(RgbDistance(seen, SurfacePixel(back, x, y)), 6) << "at " << x << "," << y << " in state " << state;
      }
    ++looked;
  };
  PushUser(kHostUserPlayBoard, 1, 1);
  ASSERT_TRUE(RunUntil([&] {
    look();
    return HasFatalFailure() || Count(kHostEventPlayStarts) > 0;
  }, 3000)) << trace;
  ASSERT_FALSE(HasFatalFailure());
  Script()->SetHintsOn(false);
  int c1, r1, c2, r2;
  ASSERT_TRUE(FindSwap(c1, r1, c2, r2));
  Drag(c1, r1, c2, r2);
  RunUntil([&] {
    look();
    return HasFatalFailure();
  }, 300);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_GT(looked, 10) << "the falls were watched";
  EXPECT_GT(itemsAbove, 0) << "with items above the board while they fell";
}

// The adventure keeps one game for the whole run: level 1's board is won,
// then level 2's runs out of time on the host's clock. The second board
// starts unfinished, its leave is kept and carried out (670), and the board
// goes (666); nothing of the first board's win answers for it.
TEST_F(HostedBoardSequence, ABoardAfterAWonOneIsLeftOnItsClock) {
  ASSERT_NO_FATAL_FAILURE(StartAndPlay(1, 1));
  EXPECT_TRUE(Script()->IsFreeGoldButtonUsable()) << "play makes the free-gold button usable";
  int moves = 0;
  ASSERT_NO_FATAL_FAILURE(WinByMoves(moves));
  ASSERT_TRUE(RunUntil([&] { return Count(kHostEventFirstOutcome) > 0; }, 3000, 40)) << trace;
  EXPECT_FALSE(Script()->IsFreeGoldButtonUsable()) << "and the completed board takes it away";
  ASSERT_TRUE(RunUntil([&] { return Count(kHostEventBoardGone) > 1; }, 3000, 40)) << trace;
  ASSERT_EQ(Count(kHostEventFirstOutcome), 1u);

  PushUser(kHostUserPlayBoard, 2, 1);
  ASSERT_TRUE(RunUntil([&] { return Count(kHostEventPlayStarts) > 1; }, 4000)) << trace;
  EXPECT_FALSE(Script()->GetLogic()->IsRoundOver()) << "the second board starts unfinished";
  EXPECT_FALSE(Script()->IsBoardWon());
  RunUntil([] { return false; }, 50);
  const size_t before = Events().size();
  PushUser(kHostUserLeaveOnTimeout, 0, 0);
  ASSERT_TRUE(RunUntil([&] { return Count(kHostEventBoardGone) > 2; }, 3000, 40)) << trace;
  std::vector<int> after;
  for (size_t i = before; i < Events().size(); ++i) {
    const int e = Events()[i].event;
    if (e != kHostEventCoins && e != kHostEventCounterChanged && e != kHostEventCoinPosition) after.push_back(e);
  }
  EXPECT_EQ(after, (std::vector<int>{kHostEventLeaveCarriedOut, kHostEventBoardGone})) << trace;
  // The game waits for the next board, as after every board.
  EXPECT_TRUE(RunUntil([&] { return State() == JewelState::kWaitForHost; }, 100)) << trace;
}

// One game for the whole run, as the adventure keeps it: a board won, the
// next one lost on the host's clock and dealt again, a board left from the
// host's menu while its opening text shows, and the board after it.  Every
// board comes in with its picture, its overlays and its sound, opens with
// "ready" and "go", lets the shimmer sweep it, shows its HUD, and gives
// the host back every hint the wand took or spends it on one gold cell.
class HostedBoardsInSequence : public HostedBoardSequence {
 protected:
  int Sounds(const wchar_t* name) const {
    const auto& sounds = Script()->GetRoundSounds();
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), std::wstring(name)));
  }
  // The host asks for the board; the checks run once play has started.
  void PlayBoard(int level, int round, const char* name) {
    SCOPED_TRACE(name);
    const size_t starts = Count(kHostEventPlayStarts);
    const int boardIn = Sounds(L"AU_BOARD_IN");
    const size_t texts = Script()->GetRoundBigTexts().size();
    PushUser(kHostUserPlayBoard, level, round);
    ASSERT_TRUE(RunUntil([&] { return Count(kHostEventPlayStarts) > starts; }, 4000)) << trace;
    ASSERT_NO_FATAL_FAILURE(CheckBoard(boardIn, texts));
  }
  void CheckBoard(int boardIn, size_t texts) {
    JewelGame* view = Script()->GetBoardView();
    JewelGameLogic* logic = Script()->GetLogic();
    ASSERT_TRUE(view && logic);
    // The board's picture came in with its sound, and its special cells
    // wear their overlays.
    EXPECT_EQ(Sounds(L"AU_BOARD_IN"), boardIn + 1) << "the board's opening sound";
    for (int c = 0; c < JewelGameLogic::kColumns; ++c)
      for (int r = 0; r < JewelGameLogic::kRows; ++r) {
        JewelSpace* space = view->GetSpace(c, r);
        const int value = logic->GetSpace(c, r);
        if (value == JewelGameLogic::kGoalLock) EXPECT_TRUE(space && space->GetGoalLockOverlay()) << c << "," << r;
        if (value == JewelGameLogic::kCatcher) EXPECT_TRUE(space && space->GetCatcherOverlay()) << c << "," << r;
        if (value == JewelGameLogic::kTrap) EXPECT_TRUE(space && space->GetTrapOverlay()) << c << "," << r;
      }
    // It opened with "ready" and "go", and no text holds the screen now.
    const std::vector<int> shown(Script()->GetRoundBigTexts().begin() + static_cast<long>(texts),
                                 Script()->GetRoundBigTexts().end());
    EXPECT_EQ(shown, (std::vector<int>{JewelScript::kBigReady, JewelScript::kBigGo}));
    EXPECT_EQ(Script()->GetWaitingBigText(), 0);
    // The HUD: the host's own menu stands for the board's; the free-gold
    // button belongs to rounds with free-gold items.
    ASSERT_NE(Script()->GetMenuButton(), nullptr);
    EXPECT_FALSE(Script()->GetMenuButton()->IsVisible());
    EXPECT_EQ(Script()->GetFreeGoldButton() != nullptr && Script()->GetFreeGoldButton()->IsVisible(),
              Script()->RoundHasFreeGoldItems());
    // The shimmer sweeps this board to its end.
    EXPECT_FALSE(Script()->AreBoardSpritesAbsent());
    Script()->ClearShimmerDone();
    Script()->QueueGoldShimmer(JewelScript::kShimmerSetKind);
    EXPECT_TRUE(Script()->IsShimmerSweeping());
    EXPECT_TRUE(RunUntil([&] { return !Script()->IsShimmerSweeping(); }, 400, 10)) << "the shimmer swept the board";
    // The wand's hints against the host's: a press and a miss beside the
    // board, a press put away by a new turn.
    ASSERT_NO_FATAL_FAILURE(WandPressAndMiss());
  }
  void WandPressAndMiss() {
    Script()->SetHintsOn(false);
    const size_t back = Count(kHostEventFreeGoldNotApplied), spent = Count(kHostEventFreeGoldApplied);
    PushUser(kHostUserFreeGoldButton, 0, 0);
    RunUntil([] { return false; }, 2);
    EXPECT_TRUE(Script()->IsFreeGoldOut());
    PushMouse(SDL_MOUSEBUTTONDOWN, 5, 5);
    PushUser(kHostUserFreeGoldClick, 5, 5);
    PushMouse(SDL_MOUSEBUTTONUP, 5, 5);
    RunUntil([] { return false; }, 2);
    EXPECT_FALSE(Script()->IsFreeGoldOut()) << "the miss put the wand away";
    PushUser(kHostUserFreeGoldButton, 0, 0);
    RunUntil([] { return false; }, 2);
    Script()->SetFreeGoldMode(JewelScript::kCursorArrow);
    RunUntil([] { return false; }, 2);
    EXPECT_EQ(Count(kHostEventFreeGoldNotApplied) - back, 2u) << "two hints taken, two given back";
    EXPECT_EQ(Count(kHostEventFreeGoldApplied), spent);
    EXPECT_FALSE(Script()->IsFreeGoldOut());
  }
  // A press and a click on the board's cell (column, row): the hint goes
  // on that cell, which turns gold.
  void WandOnCell(int column, int row) {
    JewelSpace* cell = Script()->GetBoardView()->GetSpace(column, row);
    ASSERT_NE(cell, nullptr);
    const int x = cell->GetX() + 20, y = cell->GetY() + 20;
    const size_t back = Count(kHostEventFreeGoldNotApplied), spent = Count(kHostEventFreeGoldApplied);
    PushUser(kHostUserFreeGoldButton, 0, 0);
    RunUntil([] { return false; }, 2);
    PushMouse(SDL_MOUSEBUTTONDOWN, x, y);
    PushUser(kHostUserFreeGoldClick, x, y);
    PushMouse(SDL_MOUSEBUTTONUP, x, y);
    RunUntil([] { return false; }, 2);
    Script()->SetFreeGoldMode(JewelScript::kCursorArrow);
    RunUntil([] { return false; }, 2);
    EXPECT_EQ(Count(kHostEventFreeGoldApplied) - spent, 1u);
    EXPECT_EQ(Count(kHostEventFreeGoldNotApplied), back) << "the spent hint is not given back";
    EXPECT_EQ(Script()->GetLogic()->GetSpace(column, row), 2) << "the cell is gold";
  }
  void LeaveOnClock() {
    const size_t gone = Count(kHostEventBoardGone), carried = Count(kHostEventLeaveCarriedOut);
    PushUser(kHostUserLeaveOnTimeout, 0, 0);
    ASSERT_TRUE(RunUntil([&] { return Count(kHostEventBoardGone) > gone; }, 3000, 40)) << trace;
    EXPECT_EQ(Count(kHostEventLeaveCarriedOut), carried + 1);
  }
};

TEST_F(HostedBoardsInSequence, WonLostAndDealtAgainLeftInItsOpeningAndTheBoardsAfter) {
  ASSERT_NO_FATAL_FAILURE(Start());
  // A board won.
  const int boardIn = Sounds(L"AU_BOARD_IN");
  const size_t texts = Script()->GetRoundBigTexts().size();
  PushUser(kHostUserPlayBoard, 1, 1);
  ASSERT_TRUE(RunUntil([&] { return Count(kHostEventPlayStarts) > 0; }, 3000)) << trace;
  {
    SCOPED_TRACE("the won board");
    ASSERT_NO_FATAL_FAILURE(CheckBoard(boardIn, texts));
  }
  int moves = 0;
  ASSERT_NO_FATAL_FAILURE(WinByMoves(moves));
  ASSERT_TRUE(RunUntil([&] { return Count(kHostEventBoardGone) > 1; }, 3000, 40)) << trace;
  EXPECT_EQ(Count(kHostEventFirstOutcome), 1u);

  // The next board, lost on the host's clock, and dealt again.
  ASSERT_NO_FATAL_FAILURE(PlayBoard(2, 1, "the board after the won one"));
  ASSERT_NO_FATAL_FAILURE(WandOnCell(6, 5));
  ASSERT_NO_FATAL_FAILURE(LeaveOnClock());
  ASSERT_NO_FATAL_FAILURE(PlayBoard(2, 1, "the board dealt again"));
  ASSERT_NO_FATAL_FAILURE(LeaveOnClock());

  // A board left from the host's menu while its "ready" shows.
  const size_t gone = Count(kHostEventBoardGone), starts = Count(kHostEventPlayStarts);
  PushUser(kHostUserPlayBoard, 2, 1);
  ASSERT_TRUE(RunUntil([&] { return Script()->GetShowingBigText() == JewelScript::kBigReady; }, 3000)) << trace;
  PushUser(kHostUserAbort, 0, 0);
  ASSERT_TRUE(RunUntil([&] { return Count(kHostEventBoardGone) > gone; }, 3000, 40)) << trace;
  EXPECT_EQ(Count(kHostEventFirstOutcome) + Count(kHostEventSecondOutcome), 1u) << "a left board reports no outcome";
  EXPECT_LE(Count(kHostEventPlayStarts), starts + 1);

  // The board after it opens and plays.
  ASSERT_NO_FATAL_FAILURE(PlayBoard(1, 3, "the board after the left one"));
  ASSERT_NO_FATAL_FAILURE(LeaveOnClock());
  EXPECT_TRUE(RunUntil([&] { return State() == JewelState::kWaitForHost; }, 100)) << trace;
}

}  // namespace hostedsample

#endif  // KX_SAMPLE_GAME_DIR
