// Where a tutorial popup stands on the screen: where its hinted point puts
// it when that leaves the board's cells and the host's own areas (its side
// panel, its buttons) clear, else on the nearest spot of the screen that
// does, so that a tip never hides the cells it speaks of.  Pure geometry.
#pragma once

#include <vector>

struct PopupHintArea {
  int x = 0, y = 0, w = 0, h = 0;
  int Right() const { return x + w; }
  int Bottom() const { return y + h; }
  bool Overlaps(const PopupHintArea& o) const {
    return w > 0 && h > 0 && o.w > 0 && o.h > 0 && x < o.Right() && o.x < Right() && y < o.Bottom() && o.y < Bottom();
  }
};

// `wanted`: the popup where the hinted point puts it; `board`: the bounds
// of the board's cells (empty for none); `keepClear`: areas the popup may
// not cover.  On a screen too full for any clear spot, the spot that covers
// the least of the board and of those areas, nearest the wanted one.
PopupHintArea PlacePopupHint(const PopupHintArea& wanted, const PopupHintArea& board,
                             const std::vector<PopupHintArea>& keepClear, int screenW, int screenH);
