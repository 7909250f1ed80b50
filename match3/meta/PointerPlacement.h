// Where a page, card or brochure that opens centred on the pointer may
// stand.  The stand-alone game draws a frame of overlays around its screen
// (16 px on every side, cfg/menu.cfg's "overlays"); a dialog that fits
// inside that frame is kept inside it, so that no edge of it lies under
// the frame; a larger one is kept wholly on the screen where it fits.
#pragma once

#include <algorithm>

namespace pointerplacement {

// The width of the frame around the stand-alone game's screen.
constexpr int kScreenFrameWidth = 16;

// The start (x or y) of a dialog of `size` on a screen of `screen`, as
// near to `start` as the frame and the screen allow.
inline int KeepInsideScreenFrame(int start, int size, int screen) {
  const int margin = size + 2 * kScreenFrameWidth <= screen ? kScreenFrameWidth : 0;
  return std::max(margin, std::min(start, screen - size - margin));
}

}  // namespace pointerplacement
