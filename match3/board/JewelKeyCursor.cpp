#include "match3/board/JewelKeyCursor.h"

#include <algorithm>
#include <cstdlib>

#include "framework/scene/Canvas.h"
#include "framework/scene/Cast.h"
#include "framework/scene/CastMemberImage.h"
#include "framework/scene/Image.h"
#include "match3/board/JewelBoardHost.h"
#include "match3/board/JewelGame.h"
#include "match3/board/JewelMarker.h"
#include "match3/board/JewelSpace.h"
#include "match3/rules/JewelGameLogic.h"

namespace {

using L = JewelGameLogic;

// The ring's colours: the main program's focus gold between two lines of
// ink, so that it reads on a dark cell and on a gold one alike.
constexpr Uint8 kGoldR = 255, kGoldG = 214, kGoldB = 96;
constexpr Uint8 kInkR = 0x2B, kInkG = 0x2A, kInkB = 0x33;
constexpr int kRingSide = JewelGame::kCellSize + 2 * JewelKeyCursor::kRingMargin;
constexpr int kGoldWidth = 2;
// Off the screen while hidden, as the marker parks.
constexpr int kParkedAt = -10000;

// The frame of one colour `inset` pixels inside the square, `width` wide.
void FillFrame(SDL_Surface* s, int inset, int width, Uint32 colour) {
  const int side = kRingSide - 2 * inset;
  SDL_Rect parts[4] = {
      {Sint16(inset), Sint16(inset), Uint16(side), Uint16(width)},
      {Sint16(inset), Sint16(inset + side - width), Uint16(side), Uint16(width)},
      {Sint16(inset), Sint16(inset), Uint16(width), Uint16(side)},
      {Sint16(inset + side - width), Sint16(inset), Uint16(width), Uint16(side)},
  };
  for (SDL_Rect& r : parts) SDL_FillRect(s, &r, colour);
}

int Middle(int start, int length) { return start + length / 2; }

}  // namespace

JewelKeyCursor::JewelKeyCursor(JewelGame* board) : _board(board) {}

JewelKeyCursor::~JewelKeyCursor() {
  if (!_ring) return;
  _ring->SetRemoveListener(nullptr);
  if (_ring->GetCast()) {
    _ring->SetCast(nullptr);  // deletes it: it deletes itself on removal
  } else {
    delete _ring;
  }
  _ring = nullptr;
}

void JewelKeyCursor::Remove(CastMember* member, bool deleted) {
  // Taken out without going, it stays ours and goes back at the next key.
  if (member == _ring && deleted) _ring = nullptr;
}

bool JewelKeyCursor::IsCell(int column, int row) const {
  JewelGameLogic* logic = _board->GetLogic();
  return logic && column >= 0 && column < JewelGame::kColumns && row >= 0 && row < JewelGame::kRows &&
         logic->GetItem(column, row) != L::kNoCell && _board->GetSpace(column, row) != nullptr;
}

bool JewelKeyCursor::IsShown() const { return _ring && _ring->IsVisible() && _ring->GetX() > kParkedAt; }

void JewelKeyCursor::MakeRing() {
  JewelBoardHost* script = _board->GetScript();
  Cast* cast = script ? script->GetCast() : nullptr;
  if (!cast) return;
  if (_ring) {
    if (!_ring->GetCast()) _ring->SetCast(cast);
    return;
  }
  // The ring owns its picture, and the picture its canvas: the cast may
  // let the ring go after the cursor has gone.
  auto* canvas = new Canvas(kRingSide, kRingSide, Canvas::kPerPixelAlphaFormat);
  if (SDL_Surface* s = canvas->GetSurface()) {
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 0));
    const Uint32 ink = SDL_MapRGBA(s->format, kInkR, kInkG, kInkB, 255);
    const Uint32 gold = SDL_MapRGBA(s->format, kGoldR, kGoldG, kGoldB, 255);
    FillFrame(s, 0, 1, ink);
    FillFrame(s, 1, kGoldWidth, gold);
    FillFrame(s, 1 + kGoldWidth, 1, ink);
  }
  auto* image = new Image(canvas);
  image->ForceCanvasDelete();
  _ring = new CastMemberImage(cast, image, kParkedAt, kParkedAt, kRingPriority, true);
  _ring->SetName(L"Key Cursor");
  _ring->DeleteOnRemovedFromCast(true);
  _ring->SetRemoveListener(this);
  _ring->AllowInput(false);
  _ring->UseTransparency(true);
}

void JewelKeyCursor::Place(int column, int row) {
  _column = column;
  _row = row;
  MakeRing();
  JewelSpace* cell = _board->GetSpace(column, row);
  if (!_ring || !cell) return;
  _ring->Move(cell->GetX() - kRingMargin, cell->GetY() - kRingMargin, true);
  _ring->Show();
}

void JewelKeyCursor::Hide() {
  if (!_ring) return;
  _ring->Hide();
  _ring->Move(kParkedAt, kParkedAt, true);
}

bool JewelKeyCursor::Show() {
  if (IsCell(_column, _row)) {
    Place(_column, _row);
    return true;
  }
  JewelBoardHost* script = _board->GetScript();
  if (JewelSpace* picked = script ? script->GetMarkerSpace() : nullptr) {
    for (int c = 0; c < JewelGame::kColumns; ++c)
      for (int r = 0; r < JewelGame::kRows; ++r)
        if (_board->GetSpace(c, r) == picked && IsCell(c, r)) {
          Place(c, r);
          return true;
        }
  }
  // The cell nearest the middle of the cells' bounds, the first of equals.
  int left = JewelGame::kColumns, right = -1, bottom = JewelGame::kRows, top = -1;
  for (int c = 0; c < JewelGame::kColumns; ++c)
    for (int r = 0; r < JewelGame::kRows; ++r)
      if (IsCell(c, r)) {
        left = std::min(left, c), right = std::max(right, c);
        bottom = std::min(bottom, r), top = std::max(top, r);
      }
  if (right < 0) return false;
  int best = -1, bestColumn = -1, bestRow = -1;
  for (int r = top; r >= bottom; --r)
    for (int c = left; c <= right; ++c) {
      if (!IsCell(c, r)) continue;
      // Twice the distance, so that halves stay whole.
      const int d = std::abs(2 * c - (left + right)) + std::abs(2 * r - (bottom + top));
      if (best < 0 || d < best) best = d, bestColumn = c, bestRow = r;
    }
  Place(bestColumn, bestRow);
  return true;
}

void JewelKeyCursor::Step(int dc, int dr) {
  for (int c = _column + dc, r = _row + dr; c >= 0 && c < JewelGame::kColumns && r >= 0 && r < JewelGame::kRows;
       c += dc, r += dr)
    if (IsCell(c, r)) {
      Place(c, r);
      return;
    }
  Place(_column, _row);  // the edge: the ring stays
}

bool JewelKeyCursor::PickUnderRing() const {
  JewelBoardHost* script = _board->GetScript();
  JewelMarker* marker = script ? script->GetMarker() : nullptr;
  if (!marker || marker->GetMode() != JewelGame::kMarkerMouse) return false;
  JewelSpace* picked = script->GetMarkerSpace();
  return picked && picked == _board->GetSpace(_column, _row);
}

void JewelKeyCursor::Press(JewelSpace* cell) {
  if (!cell) return;
  const int x = Middle(cell->GetX(), cell->GetW());
  const int y = Middle(cell->GetY(), cell->GetH());
  // The hosted game's wand is the host's free gold, which the host's own
  // press on a cell asks for.
  if (JewelBoardHost* script = _board->GetScript(); script && script->TakeKeyPressAsHostFreeGold(x, y)) return;
  cell->OnMouseDown(x, y, 1);
}

bool JewelKeyCursor::DropPick() {
  JewelBoardHost* script = _board->GetScript();
  JewelMarker* marker = script ? script->GetMarker() : nullptr;
  const int mode = marker ? marker->GetMode() : JewelGame::kMarkerParked;
  if (!script || !script->GetMarkerSpace() ||
      (mode != JewelGame::kMarkerMouse && mode != JewelGame::kMarkerPadSelect))
    return false;
  // As a click on the picked cell again.
  if (Cast* cast = script->GetCast()) cast->SetTrackMember(nullptr);
  script->SetMarkerSpace(nullptr);
  _board->SetMarkerMode(JewelGame::kMarkerParked);
  script->PlaySound(L"AU_GEMCLICK");
  return true;
}

bool JewelKeyCursor::KeyDown(SDLKey key, SDLMod mod) {
  JewelBoardHost* script = _board->GetScript();
  if (!script || (mod & (KMOD_CTRL | KMOD_ALT | KMOD_META))) return false;
  int dc = 0, dr = 0;
  switch (key) {
    case SDLK_UP: dr = 1; break;  // rows count up the screen
    case SDLK_DOWN: dr = -1; break;
    case SDLK_LEFT: dc = -1; break;
    case SDLK_RIGHT: dc = 1; break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_SPACE:
    case SDLK_ESCAPE: break;
    default: return false;
  }
  if (!script->IsBoardInPlay() || script->IsDimmed() || _board->IsStopping() || _board->IsStopped() ||
      _board->IsFadedOutOrHidden()) {
    Hide();
    return false;
  }
  if (key == SDLK_ESCAPE) return DropPick();
  const bool wasShown = IsShown();
  if (!wasShown || !IsCell(_column, _row)) {
    // The first key shows where the keys act.
    Show();
    return true;
  }
  if (dc == 0 && dr == 0) {
    Press(_board->GetSpace(_column, _row));
    return true;
  }
  if (PickUnderRing()) {
    // The picked jewel goes that way: a click on that neighbour.
    if (!IsCell(_column + dc, _row + dr)) return true;
    Place(_column + dc, _row + dr);
    Press(_board->GetSpace(_column, _row));
    return true;
  }
  Step(dc, dr);
  return true;
}
