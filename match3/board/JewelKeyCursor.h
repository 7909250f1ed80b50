// JewelKeyCursor: the board's keys for a player without a mouse.  The
// arrows move a gold ring over the board's cells; Return, keypad Enter or
// Space press the cell under the ring as a click on it does (a pick, a swap
// with the picked neighbour, the wand's free gold); with a jewel picked
// under the ring an arrow swaps it with its neighbour that way, as a click
// on that neighbour does; Escape drops the pick.  Every press goes through
// the cell sprite's own click, so the rules, sounds and scores are the
// mouse's.  The first real mouse move hides the ring; the next key shows it
// where it was.
//
// Owned by the board view (JewelGame), which hands it the keys its cast did
// not take.  The ring is a sprite of the game cast, drawn above the
// selection marker; its removal from the cast clears the link to it.
// Main thread only.
#pragma once

#include <SDL.h>

#include "framework/scene/Listeners.h"

class CastMemberImage;
class JewelGame;
class JewelSpace;

class JewelKeyCursor : public RemoveListener {
 public:
  // The ring: two gold pixels between two ink ones, this far outside the
  // 40-pixel cell, drawn over the marker (priority 50).
  static constexpr int kRingMargin = 3;
  static constexpr int kRingPriority = 51;

  explicit JewelKeyCursor(JewelGame* board);
  ~JewelKeyCursor() override;
  JewelKeyCursor(const JewelKeyCursor&) = delete;
  JewelKeyCursor& operator=(const JewelKeyCursor&) = delete;

  // A key pressed over the board; true when the board used it.
  bool KeyDown(SDLKey key, SDLMod mod);
  // Hides the ring (the mouse took over, or the board is out of play); the
  // cell under it is kept for the next key.
  void Hide();
  bool IsShown() const;
  // The cell under the ring, -1 and -1 before the first key.
  int GetColumn() const { return _column; }
  int GetRow() const { return _row; }
  // The ring goes with the cast it is in.
  void Remove(CastMember* member, bool deleted) override;

 private:
  // Whether (column, row) is a cell of the board.
  bool IsCell(int column, int row) const;
  // Shows the ring on its cell, or on the picked cell, or on the cell
  // nearest the board's middle; false on a board without cells.
  bool Show();
  void Place(int column, int row);
  // Moves the ring to the next cell that way, past positions without one.
  void Step(int dc, int dr);
  // The picked cell when the jewel under the ring is the one picked.
  bool PickUnderRing() const;
  // Presses the cell as a click at its middle does.
  void Press(JewelSpace* cell);
  bool DropPick();
  void MakeRing();

  JewelGame* _board;
  int _column = -1;
  int _row = -1;
  CastMemberImage* _ring = nullptr;
};
