// The board picture drawn on 32-bit surfaces: each sheet's frames are
// filled with a colour naming the sheet, the frame and the row, so the
// picture reads back as a grid of the frames drawn last at every position.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/scene/Cast.h"
#include "framework/scene/CastMemberImage.h"
#include "framework/scene/Image.h"
#include "framework/scene/ImageResource.h"
#include "tests/match3/flow/JewelScriptHudSupport.h"

namespace {

using jeweltest::Board;

constexpr int kCells = 10, kBorders = 20, kCatcherBottom = 30, kLock = 40, kTrap = 50, kBack = 60, kRoom = 70;

// What the sheets' colours say: "." nothing, "cF.R" cell frame F of row R,
// a border frame's number, "KF" a catcher bottom's frame, "L" a goal lock,
// "T" a trap, "B" the round's back picture, "R" the room.
std::string Label(const Color& p) {
  const int frame = p.GetG() / 10, row = p.GetB() / 10;
  switch (p.GetR()) {
    case kCells:
      return "c" + std::to_string(frame) + "." + std::to_string(row);
    case kBorders:
      return std::to_string(frame);
    case kCatcherBottom:
      return "K" + std::to_string(frame);
    case kLock:
      return "L";
    case kTrap:
      return "T";
    case kBack:
      return "B";
    case kRoom:
      return "R";
    default:
      return ".";
  }
}

class HudBoard : public hudtest::HudFixture {
 protected:
  static constexpr int kW = 4, kH = 4;
  // Sheets of w x h frames, the cell sheet `cols` by `rows`.
  void Sheets(int cols, int rows) {
    Sheet("cells", kCells, cols, rows, kW, kH);
    Sheet("borders", kBorders, 20, 1, kW, kH);
    for (int c = 1; c <= 13; ++c) Sheet("img_space4_" + std::to_string(c) + "bottom", kCatcherBottom, 2, 1, kW, kH);
    Sheet("img_space5_goallock", kLock, 1, 1, kW, kH);
    Sheet("img_space3_trap", kTrap, 1, 1, kW, kH);
    Registry();
  }
  void Round(const Board& items, const Board& spaces = {}, const std::string& description = "") {
    Make(1, 1, description);
    rig.round->boardImageKey = L"cells";
    rig.round->shadowsImageKey = L"borders";
    jeweltest::SetBoard(*logic, items, spaces);
  }
  // Draws the board of `cols` by `rows` positions with a margin of one
  // position around it; answers the labels of positions (c, r), c from -1
  // to cols, r from rows down to -1, read at (dx, dy) inside each.
  std::vector<std::string> Draw(int cols, int rows, int dx = 1, int dy = 1) {
    ImageResource canvas(1, 1, kW * (cols + 2), kH * (rows + 2), Canvas::GetDefaultPixelFormat(), false);
    SDL_FillRect(canvas.GetSurface(), nullptr, 0);
    script->DrawBoardDecorations(&canvas, kW, kH * rows, false);
    std::vector<std::string> out;
    for (int r = rows; r >= -1; --r) {
      std::string line;
      for (int c = -1; c <= cols; ++c) {
        if (c > -1) line += " ";
        line += Label(canvas.GetPixel(kW + c * kW + dx, kH * rows - r * kH + dy));
      }
      out.push_back(line);
    }
    return out;
  }
};

TEST_F(HudBoard, ALoneCellGetsSideFramesBesideItAndOnlyCornerFramesOnItsDiagonals) {
  Sheets(3, 3);
  Round({"###", "#2#", "###"});
  EXPECT_EQ(Draw(3, 3), (std::vector<std::string>{
                            "0 0 0 0 0",
                            "0 18 4 19 0",
                            "0 2 c1.1 8 0",
                            "0 17 1 16 0",
                            "0 0 0 0 0",
                        }));
}

TEST_F(HudBoard, AOneCellHoleGetsFrameFifteenAndNoCorner) {
  Sheets(3, 3);
  Round({"222", "2#2", "222"});
  EXPECT_EQ(Draw(3, 3), (std::vector<std::string>{
                            "18 4 4 4 19",
                            "2 c0.0 c1.0 c2.0 8",
                            "2 c0.1 15 c2.1 8",
                            "2 c0.2 c1.2 c2.2 8",
                            "17 1 1 1 16",
                        }));
}

TEST_F(HudBoard, ACatcherIsOutsideTheBoardWithABorderAndItsBottomFrameOne) {
  Sheets(3, 2);
  Round({"222", "222"}, {"...", ".c."}, "[spacesitems]\ncatchercol2offset=2,2\n");
  const std::vector<std::string> atCorner = Draw(3, 2);
  EXPECT_EQ(atCorner[2], "2 c0.1 11 c2.1 8") << "no cell frame, a border of its three neighbours";
  const std::vector<std::string> atOffset = Draw(3, 2, 3, 3);
  EXPECT_EQ(atOffset[2], "2 c0.1 K1 c2.1 8") << "the catcher's bottom at its column's offset";
}

TEST_F(HudBoard, GoalLocksAndTrapsDrawTheirOverlaysAtTheirOffsets) {
  Sheets(3, 1);
  Round({"222"}, {"l.t"}, "[spacesitems]\ngoallockoffset=1,1\nmonkeytrapoffset=2,0\n");
  EXPECT_EQ(Draw(3, 1, 2, 2)[1], "2 L c1.0 T 8");
  EXPECT_EQ(Draw(3, 1, 0, 0)[1], "2 c0.0 c1.0 c2.0 T") << "the lock begins at its offset; the trap reaches past its cell";
}

TEST_F(HudBoard, ASheetLargerThanTheModelsGridsStaysInsideThem) {
  Sheets(14, 12);
  Round({});
  for (int c = 0; c < 13; ++c)
    for (int r = 0; r < 11; ++r) logic->SetItem(c, r, 2), logic->SetSpace(c, r, 0);
  const std::vector<std::string> grid = Draw(14, 12);
  // Positions run from -1 to 14 and 12 down to -1: the board is 13 by 11.
  auto at = [&](int c, int r) {
    std::string line = grid[static_cast<size_t>(12 - r)];
    std::vector<std::string> cells;
    size_t from = 0;
    for (size_t to; (to = line.find(' ', from)) != std::string::npos; from = to + 1) cells.push_back(line.substr(from, to - from));
    cells.push_back(line.substr(from));
    return cells[static_cast<size_t>(c + 1)];
  };
  EXPECT_EQ(at(0, 0), "c0.11") << "the sheet's bottom row is the board's bottom row";
  EXPECT_EQ(at(12, 10), "c12.1");
  EXPECT_EQ(at(13, 5), "8") << "the border right of the board";
  EXPECT_EQ(at(5, 11), "4") << "the border above the board";
  EXPECT_EQ(at(14, 5), ".") << "nothing past the grid's border";
  EXPECT_EQ(at(5, 12), ".");
}

TEST_F(HudBoard, TheMiniBoardGetsItsCellsOnly) {
  Sheets(3, 1);
  Round({"2#2"}, {"c.."});
  rig.round->miniBoardImageKey = L"cells";
  ImageResource canvas(1, 1, kW * 5, kH * 3, Canvas::GetDefaultPixelFormat(), false);
  SDL_FillRect(canvas.GetSurface(), nullptr, 0);
  script->DrawBoardDecorations(&canvas, kW, kH, true);
  std::string line;
  for (int c = -1; c <= 3; ++c) line += Label(canvas.GetPixel(kW + c * kW + 1, kH + 1)) + " ";
  EXPECT_EQ(line, ". . . c2.0 . ") << "no border, no catcher cell, no hole";
}

TEST_F(HudBoard, ComposeBakesThePictureIntoTheRoomAndDoesNothingBeforeTheBoardMember) {
  Sheets(3, 3);
  Sheet("back", kBack, 1, 1, 20, 20);
  Sheet("boardpic", 0, 1, 1, 20, 20);
  Registry();
  Round({"###", "#2#", "###"});
  rig.round->backImageKey = L"back";
  rig.round->offset = FrPoint(10, 10);
  rig.round->rowOffset = FrPoint(4, 12);  // positions -1 to 3 fill the 20 by 20 picture
  ImageResource room(1, 1, 40, 40, Canvas::GetDefaultPixelFormat(), false);
  SDL_FillRect(room.GetSurface(), nullptr, SDL_MapRGB(room.GetSurface()->format, kRoom, 0, 0));
  Image roomImage(&room, 0, 0, false, false);
  cast->SetBackground(&roomImage);

  script->ComposeBoardBackground();
  EXPECT_EQ(Label(room.GetPixel(10 + 8 + 1, 10 + 8 + 1)), "R") << "no board member: nothing changes";

  auto* member = new CastMemberImage(cast.get(), std::wstring(L"boardpic"), 0, 0, 5, false);
  script->SetBoardImageMember(member);
  script->ComposeBoardBackground();
  EXPECT_EQ(Label(room.GetPixel(10 + 8 + 1, 10 + 8 + 1)), "c1.1") << "the lone cell";
  EXPECT_EQ(Label(room.GetPixel(10 + 8 + 1, 10 + 4 + 1)), "4") << "the border above it";
  EXPECT_EQ(Label(room.GetPixel(9, 9)), "R") << "the room outside the board's place";
  EXPECT_EQ(Label(member->GetImage()->GetCanvas()->GetPixel(9, 9)), "c1.1") << "the member shows the picture";
  EXPECT_EQ(cast->GetBackground(), &roomImage);
  cast->SetBackground(static_cast<Image*>(nullptr));
}

}  // namespace
