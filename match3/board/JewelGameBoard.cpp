// JewelGame: construction and the cell grid, placing the items of a rebuilt
// board, dropping and refilling item sprites after a collapse, the cells'
// visibility after a layout change, and destruction.
#include <cstdio>

#include "framework/core/Framework.h"
#include "framework/scene/Canvas.h"
#include "framework/scene/Cast.h"
#include "framework/scene/Image.h"
#include "match3/board/JewelBoardHost.h"
#include "match3/levels/JewelConfigFile.h"
#include "match3/board/JewelEffectSprite.h"
#include "match3/board/JewelGame.h"
#include "match3/board/JewelKeyCursor.h"
#include "match3/board/JewelItem.h"
#include "match3/board/JewelSpace.h"
#include "match3/board/JewelCatcher.h"

using L = JewelGameLogic;

// Stores the pointers and the origin first, because BuildSpaceGrid reads them to choose the cast,
// the cell images and the positions. No item sprite is made here: items arrive through PlaceItem
// or RefillItemSprites, both of which look up the cells built now.
JewelGame::JewelGame(JewelBoardHost* script, JewelGameLogic* logic, JewelConfigFile* config, JewelMarker*,
                     FrPoint origin)
    : _logic(logic), _script(script), _config(config), _origin(origin) {
  BuildSpaceGrid();
}

// A cell sprite is deleted by how it stands, never by the model: a cell that
// a remove-space item took away keeps its sprite in the cast until
// UpdateSpaceVisibility runs, and one that an add-space item made has a
// sprite in no cast until then.
JewelGame::~JewelGame() {
  _keyCursor.reset();  // its ring leaves the cast with the other sprites
  for (int c = 0; c < kColumns; ++c)
    for (int r = 0; r < kRows; ++r) {
      // The slot is cleared before the sprite leaves its cast, so nothing that runs during the
      // removal can find the item through _items.
      if (JewelItem* item = _items[c][r]) {
        _items[c][r] = nullptr;
        if (item->GetCast()) item->SetCast(nullptr);
      }
      if (JewelSpace* space = _spaces[c][r]) {
        _spaces[c][r] = nullptr;
        if (space->GetCast()) {
          // UpdateSpaceVisibility turns this flag off when it takes a cell out and does not turn
          // it on again when the cell returns. Setting it here makes leaving the cast delete the
          // sprite.
          space->DeleteOnRemovedFromCast(true);
          space->SetCast(nullptr);
        } else {
          delete space;
        }
      }
    }
}

// Makes a sprite for every position, even one without a cell in the model. Such a sprite is built
// with no cast, so UpdateSpaceVisibility can later bring it in without creating anything. Without
// a model every position counts as absent.
void JewelGame::BuildSpaceGrid() {
  Cast* cast = _script ? _script->GetCast() : nullptr;
  for (int r = 0; r < _rows; ++r)
    for (int c = 0; c < _columns; ++c) {
      const bool present = _logic && _logic->GetItem(c, r) != L::kNoCell;
      auto* space = new JewelSpace(_config, present ? cast : nullptr, _script, this, c, r,
                                   _config ? _config->normalSpaceImage : nullptr,
                                   _config ? _config->silverSpaceImage : nullptr,
                                   _config ? _config->goldSpaceImage : nullptr);
      // Row 0 is the bottom row and screen y grows downwards, so the row offset is subtracted: row
      // 2 stands two cell sizes above the origin.
      space->Move(_origin.x + kCellSize * c, _origin.y - kCellSize * r, true);
      space->UseTransparency(true);
      space->UsePerPixelAccuracy(false);
      wchar_t name[32];
      swprintf(name, 32, L"Space %d,%d", c, r);
      space->SetName(name);
      space->Show();
      space->SetPresent(present);
      _spaces[c][r] = space;
    }
}

// A kind outside the image tables, or a missing config, yields a sprite with null images and last
// frame 0, though it still carries the kind it was given. Index 0 merely stands in for an unknown
// kind and is not used to read a table. The caller has to store, position and show the sprite.
JewelItem* JewelGame::CreateItemSprite(int kind) {
  const bool known = _config && kind >= 0 && kind < JewelConfigFile::kItemKinds;
  const size_t k = known ? static_cast<size_t>(kind) : 0;
  return new JewelItem(_script ? _script->GetCast() : nullptr, _script, this, known ? _config->itemImages[k] : nullptr,
                       known ? _config->itemImagesM[k] : nullptr, kind,
                       known ? _config->itemMouseOverLastFrame[k] : 0);
}

void JewelGame::PrepareItemSprite(JewelItem* item, int kind) {
  if (Image* image = item->GetImage())
    if (Canvas* canvas = image->GetCanvas()) canvas->SetRLE(true, canvas->GetSurface());
  if ((kind == L::kMonkey || kind == L::kCrow) && _config)
    item->SetSpecialImage(_config->itemImagesM1[static_cast<size_t>(kind)]);
}

// A sprite made while the board is faded out or hidden must not pop up alone. FadeInBoard and
// ShowBoard find it later by walking _items, so it has to be stored there.
void JewelGame::ShowOrHideNew(JewelItem* item) {
  if (_fadedOut || _hidden)
    item->Hide();
  else
    item->Show();
}

// Builds the sprite for one position and ties it to its cell. The slot is overwritten without a
// look at its old content, so it must be empty beforehand. A position off the board is ignored.
void JewelGame::PlaceItem(int column, int row, int kind, bool inPlace) {
  if (!InBoard(column, row)) return;
  JewelItem* item = CreateItemSprite(kind);
  _items[column][row] = item;
  PrepareItemSprite(item, kind);
  const int value = _logic ? _logic->GetSpace(column, row) : 0;
  const bool known = _config && kind >= 0 && kind < JewelConfigFile::kItemKinds;
  if (known && (value == L::kBuried2 || value == L::kBuried1 || value == L::kBuriedBroken)) {
    Image* buried = _config->buriedImages[static_cast<size_t>(kind)];
    item->SetBuriedImage(buried);
    // At kBuried2 the item shows entry 0, the same picture whatever its kind; at the other two
    // values it shows the buried image of its own kind. A null image leaves the normal one in
    // place.
    Image* shown = value == L::kBuried2 ? _config->buriedImages[0] : buried;
    if (shown) item->SetImage(shown);
  }
  JewelSpace* space = _spaces[column][row];
  // The ice stands where the item will land on its cell.
  if (value == L::kThinIce || value == L::kThickIce) {
    if (!item->GetIceBottom()) {
      Cast* cast = _script ? _script->GetCast() : nullptr;
      const int x = (space ? space->GetX() : item->GetX()) + kIceOffsetX;
      const int y = (space ? space->GetY() : item->GetY()) + kIceOffsetY;
      // The item's priority lies between those of the two ice sprites, so it is drawn between
      // them. Changing the item's priority later would need the same care for both.
      auto* bottom = new JewelEffectSprite(cast, L"img_icebottom", x, y, item->GetPriority() + 1, item);
      auto* top = new JewelEffectSprite(cast, L"img_icetop", x, y, item->GetPriority() - 1, item);
      bottom->SetFrame(0, 0);
      top->SetFrame(0, 0);
      top->SetAlpha(255);
      bottom->Show();
      top->Show();
      item->SetIce(value, bottom, top);
    } else {
      item->SetIce(value, item->GetIceBottom(), item->GetIceTop());
    }
  }
  if (space) {
    // With inPlace the item starts one cell size above its cell. Otherwise the origin's y is taken
    // off too: for a cell where BuildSpaceGrid put it, that leaves -kCellSize * (row + 1), so row
    // 0 starts just above the screen and higher rows keep their spacing above it.
    const int y = space->GetY() - kCellSize - (inPlace ? 0 : _origin.y);
    item->Move(space->GetX(), y, true);
    space->SetItem(item);
  }
  item->SetSpace(space);
  ShowOrHideNew(item);
}

// Returns the row of the nearest sprite above the given row in the same column, or -1. A missing
// cell ends the search in every case; the other obstacles end it only while the model is not
// filling.
int JewelGame::FindSpriteAbove(int column, int row) const {
  const bool stops = !(_logic && _logic->IsFilling());
  for (int r = row + 1; r < _rows; ++r) {
    const int value = _logic ? _logic->GetSpace(column, r) : L::kNoCell;
    if (value == L::kNoCell) return -1;
    // A trapped, caught, locked, buried or iced item stays where it is.
    if (stops) {
      if (value == L::kTrap || value == L::kCatcher || value == L::kGoalLock) return -1;
      // The comparison is strict, so kBuriedBroken itself does not stop the search here.
      // kIceMelted and kBuriedFreed are let through by name, since their items may fall again.
      if (value < L::kBuriedBroken && value != L::kIceMelted && value != L::kBuriedFreed) return -1;
    }
    if (_items[column][r]) return r;
  }
  return -1;
}

// Hands the sprite from one slot to another and mends the links on both sides, item to cell and
// cell to item. It makes no Move call. The target slot must be empty, as its old pointer is
// overwritten, and the two positions must differ, or the last line would unlink the item just
// placed.
void JewelGame::MoveSpriteDown(int fromColumn, int fromRow, int toColumn, int toRow) {
  JewelItem* item = _items[fromColumn][fromRow];
  _items[fromColumn][fromRow] = nullptr;
  _items[toColumn][toRow] = item;
  JewelSpace* lower = _spaces[toColumn][toRow];
  if (item) item->SetSpace(lower);
  if (lower) lower->SetItem(item);
  if (JewelSpace* upper = _spaces[fromColumn][fromRow]) upper->SetItem(nullptr);
}

// Rows are filled from the bottom, so the gap a falling sprite leaves is met later in the same
// pass. With row 0 empty and sprites in rows 1 and 2, row 1 drops to 0, then row 2 drops to 1, and
// row 2 is left for RefillItemSprites. SettleBoard lets the model collapse first, since the model
// decides here which cells hold items.
void JewelGame::DropItemSprites() {
  if (!_logic) return;
  for (int r = 0; r < _rows; ++r)
    for (int c = 0; c < _columns; ++c) {
      const int value = _logic->GetSpace(c, r);
      if (_logic->GetItem(c, r) == L::kNoCell || value == L::kNoCell || _items[c][r]) continue;
      if (value == L::kTrap || value == L::kGoalLock) continue;
      const int from = FindSpriteAbove(c, r);
      if (from < 0) continue;
      // A catcher takes only a delicate item; anything else stops above it.
      if (value == L::kCatcher && _items[c][from]->GetKind() != L::kDelicate) continue;
      MoveSpriteDown(c, from, c, r);
    }
}

void JewelGame::RefillItemSprites() {
  if (!_logic) return;
  for (int c = 0; c < _columns; ++c) {
    // Each column starts its own stack. The first new item takes kRefillStartY - kCellSize, the
    // next one a cell size higher, so new items queue above the board in row order.
    int height = kRefillStartY;
    for (int r = 0; r < _rows; ++r) {
      const int kind = _logic->GetItem(c, r);
      // Runs after DropItemSprites, so a slot still empty while the model has an item there needs
      // a new sprite.
      if (kind <= 0 || _items[c][r]) continue;
      height -= kCellSize;
      JewelItem* item = CreateItemSprite(kind);
      _items[c][r] = item;
      PrepareItemSprite(item, kind);
      JewelSpace* space = _spaces[c][r];
      const int cellX = space ? space->GetX() : _origin.x + kCellSize * c;
      if (kind == L::kWarming) {
        item->Loop(66);
        const int x = cellX - 7 + Framework::RandInt(-20, 20);
        item->Move(x, height + 8 + Framework::RandInt(-50, -30), true);
      } else if (kind == L::kDelicate && _logic->GetSpace(c, r) == L::kCatcher) {
        if (space && space->GetCatcherOverlay()) space->GetCatcherOverlay()->Show();
        const int x = cellX + Framework::RandInt(-20, 20);
        item->Move(x, height + Framework::RandInt(-50, -30), true);
        item->SetPriority(kCaughtPriority);
      } else {
        const int x = cellX + Framework::RandInt(-20, 20);
        // The random shift keeps new items from falling in strict lines. A draw of -50 gives
        // height - 37, a draw of -30 gives height - 17.
        item->Move(x, height + 13 + Framework::RandInt(-50, -30), true);
      }
      if (space) space->SetItem(item);
      item->SetSpace(space);
      ShowOrHideNew(item);
    }
  }
}

void JewelGame::UpdateSpaceVisibility() {
  Cast* cast = _script ? _script->GetCast() : nullptr;
  for (int c = 0; c < _columns; ++c)
    for (int r = 0; r < _rows; ++r) {
      JewelSpace* space = _spaces[c][r];
      if (!space) continue;
      const bool present = _logic && _logic->GetItem(c, r) != L::kNoCell;
      if (!present && space->GetCast()) {
        // With the flag off, leaving the cast does not delete the sprite. _spaces still points to
        // it, and it may be put back when the cell returns.
        space->DeleteOnRemovedFromCast(false);
        space->SetCast(nullptr);
      } else if (present && !space->GetCast() && cast) {
        space->SetCast(cast);
      }
      space->SetPresent(present);
    }
}
