// The board picture: the cell frames, borders and overlays drawn into the
// round's board picture, and the picture baked into the room background.
#include <algorithm>
#include <cwchar>
#include <map>
#include <memory>
#include <string>

#include "framework/core/ConfigFile.h"
#include "framework/scene/Cast.h"
#include "framework/scene/CastMemberImage.h"
#include "framework/scene/Image.h"
#include "framework/scene/ImageResource.h"
#include "match3/levels/JewelConfigFile.h"
#include "match3/board/JewelGame.h"
#include "match3/rules/JewelGameLogic.h"
#include "match3/board/JewelSpace.h"
#include "match3/levels/RoundRecord.h"
#include "match3/flow/JewelScript.h"

namespace {

using L = JewelGameLogic;
constexpr int kGoldQuest = 2;
constexpr int kCellPriority = 990, kBorderPriority = 995, kBackPriority = 999;
// Border frames: a neighbour cell on the left, right, below, above; the
// corner frames of a cell diagonally below-left, below-right, above-left,
// above-right.
constexpr int kLeft = 8, kRight = 2, kBelow = 4, kAbove = 1;
// The four side values add up to a frame from 0 to 15, so the corner frames begin after them at
// 16.
constexpr int kBelowLeft = 19, kBelowRight = 18, kAboveLeft = 16, kAboveRight = 17;

// Image members made without a cast that stamp their frames into a canvas.
class Stamps {
 public:
  // Makes one member for each key and reuses it, so the priority counts only on the first request.
  // The pointer belongs to this object and must not outlive it.
  CastMemberImage* Get(const std::wstring& key, int priority) {
    auto& slot = _stamps[key];
    if (!slot) {
      slot = std::make_unique<CastMemberImage>(nullptr, key, 0, 0, priority, false);
      slot->UseTransparency(false);
    }
    return slot.get();
  }
  // The frame is set before each draw because the member is shared and still stands at the frame
  // of its last use. Without an image nothing is drawn.
  static void Draw(CastMemberImage* stamp, Canvas* canvas, int frame, int row, int x, int y) {
    stamp->SetFrame(frame, row);
    if (Image* image = stamp->GetImage()) image->Blit(canvas, x, y);
  }

 private:
  std::map<std::wstring, std::unique_ptr<CastMemberImage>> _stamps;
};

// "x,y" of section "spacesitems", as the cells read their overlay offsets.
FrPoint SpaceOffset(ConfigFile* levels, const wchar_t* key) {
  if (!levels) return FrPoint(0, 0);
  const std::wstring text = levels->Value(L"spacesitems", key, L"0,0");
  int x = 0, y = 0;
  // Both numbers must be readable: "12" alone gives 0,0, not 12,0.
  if (std::swscanf(text.c_str(), L"%d,%d", &x, &y) != 2) x = y = 0;
  return FrPoint(x, y);
}

}  // namespace

// The overlays go only with the full-size picture, because the small one is painted without
// catchers, locks and traps.
void JewelScript::DrawBoardDecorations(Canvas* canvas, int x, int y, bool mini) {
  if (!canvas || !_logic || !_logic->GetRoundRecord()) return;
  PaintBoardDecorations(canvas, x, y, mini);
  if (!mini) AttachBoardOverlays();
}

// Paints the chosen parts in a fixed order: cells, then borders, then overlays, so later parts lie
// over earlier ones. Row 0 is the bottom row, so a higher row is drawn at a smaller y. The small
// picture ends after its cells, whatever else the parts ask for.
void JewelScript::PaintBoardDecorations(Canvas* canvas, int x, int y, bool mini, int parts) {
  if (!canvas || !_logic || !_logic->GetRoundRecord()) return;
  const RoundRecord& round = *_logic->GetRoundRecord();
  const JewelGameLogic& logic = *_logic;
  const FrPoint origin = mini ? round.miniRowOffset
                              : (logic.GetQuestType() == kGoldQuest ? round.goldQuestRowOffset : round.rowOffset);
  const int x0 = origin.x + x, y0 = origin.y + y;

  Stamps stamps;
  CastMemberImage* cells = stamps.Get(mini ? round.miniBoardImageKey : round.boardImageKey, kCellPriority);
  Image* sheet = cells->GetImage();
  if (!sheet || !sheet->GetCanvas()) return;
  const int sheetRows = sheet->GetNumRows();
  // The board is as wide and high as the sheet has frames, but never wider
  // or higher than the model's grids.
  const int columns = std::min(sheet->GetNumFrames(), kGridColumns);
  // The full sheetRows is kept beside this limited count, because the sheet's rows are counted
  // from its own end.
  const int rows = std::min(sheetRows, kGridRows);
  const int w = sheet->GetW(), h = sheet->GetH();
  // The range test comes first because the border pass asks about cells outside the grid, such as
  // column -1.
  auto exists = [&](int c, int r) {
    return c >= 0 && c < kGridColumns && r >= 0 && r < kGridRows && logic.GetItem(c, r) != L::kNoCell;
  };
  // A catcher cell does not count as board: it gets no cell frame, and the borders treat it like
  // the space outside.
  auto boardCell = [&](int c, int r) {
    return c >= 0 && c < columns && r >= 0 && r < rows && exists(c, r) && logic.GetSpace(c, r) != L::kCatcher;
  };

  if (parts & BoardPictureAhead::kCellsPart) {
    // The sheet's rows run from the top and the board's from the bottom. With 8 sheet rows and
    // cells 40 high, cell 2,0 takes frame 2 of row 7 at y0, and cell 2,1 takes row 6 at y0 - 40.
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c)
        if (boardCell(c, r)) Stamps::Draw(cells, canvas, c, sheetRows - 1 - r, x0 + c * w, y0 - r * h);
  }
  if (mini) return;

  CastMemberImage* borders =
      parts & BoardPictureAhead::kBordersPart ? stamps.Get(round.shadowsImageKey, kBorderPriority) : nullptr;
  // Borders are drawn in the cells around the board, not on it, so the loops run one cell past
  // each edge. Without the borders part the pointer is null and the loop does not start.
  for (int r = -1; borders && r <= rows; ++r)
    for (int c = -1; c <= columns; ++c) {
      if (boardCell(c, r)) continue;
      const int px = x0 + c * w, py = y0 - r * h;
      // The sum picks the frame: board cells on the left and below give 8 + 4 = 12. A cell with no
      // board beside it takes frame 0.
      int m = 0;
      if (boardCell(c - 1, r)) m += kLeft;
      if (boardCell(c + 1, r)) m += kRight;
      if (boardCell(c, r - 1)) m += kBelow;
      if (boardCell(c, r + 1)) m += kAbove;
      Stamps::Draw(borders, canvas, m, 0, px, py);
      // A corner is added only when neither side next to it is board. If only the cell diagonally
      // below-left is board, frame 0 is followed by frame 19; if the left cell is board too, frame
      // 8 is drawn and 19 is left out.
      if (boardCell(c - 1, r - 1) && !(m & (kLeft | kBelow))) Stamps::Draw(borders, canvas, kBelowLeft, 0, px, py);
      if (boardCell(c + 1, r - 1) && !(m & (kRight | kBelow))) Stamps::Draw(borders, canvas, kBelowRight, 0, px, py);
      if (boardCell(c - 1, r + 1) && !(m & (kLeft | kAbove))) Stamps::Draw(borders, canvas, kAboveLeft, 0, px, py);
      if (boardCell(c + 1, r + 1) && !(m & (kRight | kAbove))) Stamps::Draw(borders, canvas, kAboveRight, 0, px, py);
    }

  if (!(parts & BoardPictureAhead::kOverlaysPart)) return;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      // This asks exists and not boardCell, which would refuse the catcher cells that need drawing
      // here.
      if (!exists(c, r)) continue;
      // Without a board view there is no space to ask, and a goal lock is drawn as closed.
      const JewelSpace* space = _board ? _board->GetSpace(c, r) : nullptr;
      const int px = x0 + c * w, py = y0 - r * h;
      wchar_t key[40];
      switch (logic.GetSpace(c, r)) {
        case L::kCatcher: {
          // Keys count columns from 1, so column 0 reads "catchercol1offset" and draws
          // "img_space4_1bottom". The buffer serves both keys, so the offset must be read before
          // the second is written.
          std::swprintf(key, 40, L"catchercol%doffset", c + 1);
          const FrPoint at = SpaceOffset(_levels.get(), key);
          std::swprintf(key, 40, L"img_space4_%dbottom", c + 1);
          Stamps::Draw(stamps.Get(key, kCellPriority), canvas, 1, 0, px + at.x, py + at.y);
          break;
        }
        case L::kGoalLock: {
          if (space && space->IsGoalLockOpening()) break;  // an opened lock draws nothing
          const FrPoint at = SpaceOffset(_levels.get(), L"goallockoffset");
          Stamps::Draw(stamps.Get(L"img_space5_goallock", kCellPriority), canvas, 0, 0, px + at.x, py + at.y);
          break;
        }
        case L::kTrap: {
          const FrPoint at = SpaceOffset(_levels.get(), L"monkeytrapoffset");
          Stamps::Draw(stamps.Get(L"img_space3_trap", kCellPriority), canvas, 0, 0, px + at.x, py + at.y);
          break;
        }
        default:
          break;
      }
    }
}

// Gives the board's spaces the overlays that match what the picture shows. Its tests for cells,
// space kinds and opening locks mirror the painting and must change together with it.
void JewelScript::AttachBoardOverlays() {
  if (!_board || !_logic || !_logic->GetRoundRecord()) return;
  const JewelGameLogic& logic = *_logic;
  // The cells whose decorations the picture holds, as PaintBoardDecorations
  // finds them (a board as wide and high as its cell sheet has frames).
  CastMemberImage cells(nullptr, _logic->GetRoundRecord()->boardImageKey, 0, 0, kCellPriority, false);
  Image* sheet = cells.GetImage();
  if (!sheet || !sheet->GetCanvas()) return;
  const int columns = std::min(sheet->GetNumFrames(), kGridColumns);
  const int rows = std::min(sheet->GetNumRows(), kGridRows);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      if (logic.GetItem(c, r) == L::kNoCell) continue;
      JewelSpace* space = _board->GetSpace(c, r);
      if (!space) continue;
      switch (logic.GetSpace(c, r)) {
        case L::kCatcher:
          space->AddCatcherOverlay(c, false);
          break;
        case L::kGoalLock:
          if (!space->IsGoalLockOpening()) space->AddGoalLockOverlay(c, false);
          break;
        case L::kTrap:
          space->AddMonkeyTrapOverlay(c, false);
          break;
        default:
          break;
      }
    }
}

// The overlays are attached only once a picture exists; ComposeBoardPicture alone leaves the
// board's spaces untouched.
ImageResource* JewelScript::MakeBoardPicture(const std::wstring& key, FrPoint at) {
  ImageResource* picture = ComposeBoardPicture(key, at);
  if (picture) AttachBoardOverlays();
  return picture;
}

// Returns a new picture of the back's size, or null when the back has no canvas or no size. The
// point only places the temporary member; inside the picture the painting starts from 0,0.
ImageResource* JewelScript::ComposeBoardPicture(const std::wstring& key, FrPoint at, int parts) {
  CastMemberImage stamp(nullptr, key, at.x, at.y, kBackPriority, false);
  stamp.UseTransparency(false);
  stamp.SetAlpha(255);
  Image* back = stamp.GetImage();
  const int w = back && back->GetCanvas() ? back->GetW() : 0, h = back && back->GetCanvas() ? back->GetH() : 0;
  if (w <= 0 || h <= 0) return nullptr;
  // A picture with an alpha channel of its own: the back's clear corners
  // stay clear where the picture is drawn over the room.
  auto* picture = new ImageResource(1, 1, w, h, Canvas::kPerPixelAlphaFormat, false);
  picture->AllowImageDelete(true);  // the member's image owns it
  // The back is copied first because the decorations are painted over it. With parts at 0 it stays
  // bare.
  back->RawBlit(picture, 0, 0);
  if (parts != 0) PaintBoardDecorations(picture, 0, 0, false, parts);
  return picture;
}

// Each early return leaves both the room background and the board member as they were.
void JewelScript::ComposeBoardBackground() {
  Cast* gameCast = GetGameCast();
  Image* background = gameCast ? gameCast->GetBackground() : nullptr;
  if (!background || !_boardImageMember || !_logic || !_logic->GetRoundRecord()) return;
  const RoundRecord& round = *_logic->GetRoundRecord();
  const bool goldQuest = _logic->GetQuestType() == kGoldQuest;
  // The gold quest has its own place and back picture, chosen by the same quest test that picks
  // the row offset in PaintBoardDecorations.
  const FrPoint at = goldQuest ? round.goldQuestOffset : round.offset;
  ImageResource* picture = MakeBoardPicture(goldQuest ? round.goldQuestBackImageKey : round.backImageKey, at);
  if (!picture) return;
  // The member takes the picture before the baking step, which works from the member's image and
  // not from the resource.
  _boardImageMember->SetImageResource(picture, 0, 0, false);
  if (Image* baked = _boardImageMember->GetImage()) background->BlitInto(baked, at.x, at.y);
  gameCast->SetBackground(background);
}
