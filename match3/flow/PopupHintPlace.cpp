/*
 * Finds the popup's place by brute force: the wanted spot is returned at once if it lies on the
 * screen and covers nothing. Otherwise a grid of on-screen spots is scanned, and the one covering
 * least wins, with ties going to the smallest squared distance from the wanted spot.
 */
#include "match3/flow/PopupHintPlace.h"

#include <algorithm>
#include <climits>

namespace {

// The spots tried, this many pixels apart.
constexpr int kStep = 4;

long OverlapArea(const PopupHintArea& a, const PopupHintArea& b) {
  if (!a.Overlaps(b)) return 0;
  const long w = std::min(a.Right(), b.Right()) - std::max(a.x, b.x);
  const long h = std::min(a.Bottom(), b.Bottom()) - std::max(a.y, b.y);
  return w * h;
}

// How much of the board and of the areas to keep clear the popup covers.
long Covered(const PopupHintArea& at, const PopupHintArea& board, const std::vector<PopupHintArea>& keepClear) {
  // A pixel that lies both in the board and in a kept-clear area counts twice, so the sum is a
  // weight to compare, not a true area.
  long covered = OverlapArea(at, board);
  for (const PopupHintArea& area : keepClear) covered += OverlapArea(at, area);
  return covered;
}

}  // namespace

PopupHintArea PlacePopupHint(const PopupHintArea& wanted, const PopupHintArea& board,
                             const std::vector<PopupHintArea>& keepClear, int screenW, int screenH) {
  const bool onScreen = wanted.x >= 0 && wanted.y >= 0 && wanted.Right() <= screenW && wanted.Bottom() <= screenH;
  if (onScreen && Covered(wanted, board, keepClear) == 0) return wanted;
  PopupHintArea best = wanted;
  long bestCovered = LONG_MAX, bestDistance = LONG_MAX;
  const int lastX = std::max(0, screenW - wanted.w), lastY = std::max(0, screenH - wanted.h);
  // Steps are cut to the last position so that the screen's edge is tried too: with lastX 10 the
  // columns are 0, 4, 8 and 10.
  for (int y = 0;; y = std::min(y + kStep, lastY)) {
    for (int x = 0;; x = std::min(x + kStep, lastX)) {
      PopupHintArea at = wanted;
      at.x = x;
      at.y = y;
      const long covered = Covered(at, board, keepClear);
      const long dx = x - wanted.x, dy = y - wanted.y;
      const long distance = dx * dx + dy * dy;
      if (covered < bestCovered || (covered == bestCovered && distance < bestDistance)) {
        best = at;
        bestCovered = covered;
        bestDistance = distance;
      }
      if (x == lastX) break;
    }
    if (y == lastY) break;
  }
  return best;
}
