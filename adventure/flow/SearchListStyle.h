// How the search list of the hidden-object scene reads: its font, its
// text colour (ink on the inventory panel's parchment, "paper_bg"), the
// step between its lines and where a cross-out stroke crosses a line.
// The content's tests check this colour against the panel's.
#pragma once

#include "shell/Color.h"

namespace searchlist {

// Body text big enough to read on a 640 x 480 screen (xml/Resources.xml).
inline constexpr const wchar_t* kFont = L"SearchListFont";
// Ink, the palette's text colour on light panels.
inline constexpr ts::Color kTextColor(0x2B, 0x2A, 0x33, 255);
// The lines' left edge, the first line's top and the step between lines
// (nine lines fit the panel above its bottom at y 418).
inline constexpr int kX = 15;
inline constexpr int kTop = 252;
inline constexpr int kLineStep = 18;
// A stroke's top lies this far below its line's top, so that it runs
// through the middle of the small letters; it reaches this far past the
// word at each end.
inline constexpr int kStrokeDrop = 7;
inline constexpr int kStrokeOverhang = 2;

}  // namespace searchlist
