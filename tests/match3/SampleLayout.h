// Checks of how the sample content lays a room out: the shipped settings
// and pictures read as files, and, on the members that the running game
// shows, rectangles that must stay apart and what the room's picture holds
// under a member (the floor a prop stands on, a frame that an exhibit must
// keep clear of).
#pragma once

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "framework/core/Color.h"
#include "framework/scene/Canvas.h"
#include "framework/scene/Cast.h"
#include "framework/scene/CastMember.h"
#include "framework/scene/CastMemberButton.h"
#include "framework/scene/CastMemberImage.h"
#include "framework/scene/Image.h"

namespace samplelayout {

// The value of key in [section] of a shipped settings file, "" when the
// file or the key is missing.
inline std::string SettingOf(const std::string& path, const std::string& section, const std::string& key) {
  std::ifstream in(path);
  std::string line, current;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line.front() == '[') {
      current = line.substr(1, line.find(']') - 1);
    } else if (current == section && line.rfind(key + "=", 0) == 0) {
      return line.substr(key.size() + 1);
    }
  }
  return "";
}

// The width and height a PNG file's header gives; 0 by 0 when it is no PNG.
struct Size {
  int w = 0, h = 0;
};
inline Size PngSize(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char head[24] = {};
  if (!in.read(reinterpret_cast<char*>(head), sizeof head) || head[1] != 'P' || head[2] != 'N' || head[3] != 'G') return {};
  auto word = [&](int at) {
    return static_cast<int>((uint32_t{head[at]} << 24) | (uint32_t{head[at + 1]} << 16) | (uint32_t{head[at + 2]} << 8) |
                            head[at + 3]);
  };
  return {word(16), word(20)};
}

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool Overlaps(const Rect& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
  Rect Grown(int by) const { return {x - by, y - by, w + 2 * by, h + 2 * by}; }
};

// Where a member is drawn, one cel of it, at its scale.
inline Rect DrawnRect(CastMemberImage* m) {
  return {m->GetScaledX(), m->GetScaledY(), m->GetScaledWidth(), m->GetScaledHeight()};
}

inline std::string Describe(const Rect& r) {
  return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" + std::to_string(r.h);
}

// The visible buttons of a cast but `except`.
inline std::vector<CastMemberButton*> VisibleButtons(Cast* cast, const CastMember* except = nullptr) {
  std::vector<CastMemberButton*> found;
  if (!cast) return found;
  for (CastMember* m : cast->GetCastMembers()) {
    auto* button = dynamic_cast<CastMemberButton*>(m);
    if (button && button != except && button->IsVisible()) found.push_back(button);
  }
  return found;
}

// A floor of the sample's halls is warm sand and parchment, darkest where
// it meets the wall; their walls are cool (teal, night) and the skirting
// between them dark.
inline bool IsFloor(const Color& c) { return c.GetR() > 130 && c.GetR() > c.GetB() + 30; }

// The cool colours of the halls' walls and dados (teal, night).
inline bool IsWall(const Color& c) { return c.GetB() >= c.GetR(); }

// A frame, a shelf, a niche or a pilaster: bright sand or parchment, which
// a dusk sky's orange (far more red than green) is not.
inline bool IsBrightSand(const Color& c) {
  return c.GetR() > 150 && c.GetR() > c.GetB() + 40 && c.GetR() < c.GetG() + 55 && c.GetG() > c.GetB() + 20;
}

// How many pixels of the picture in the rectangle (clipped to it) pass.
template <typename Test>
int CountPixels(Image* picture, const Rect& r, Test test) {
  Canvas* canvas = picture ? picture->GetCanvas() : nullptr;
  if (!canvas) return -1;
  int count = 0;
  for (int y = std::max(0, r.y); y < std::min(canvas->GetH(), r.y + r.h); ++y) {
    for (int x = std::max(0, r.x); x < std::min(canvas->GetW(), r.x + r.w); ++x) {
      if (test(canvas->GetPixel(x, y))) ++count;
    }
  }
  return count;
}

// How many rows of the rectangle are bright sand nearly all across (nine
// tenths of their pixels or more): the edge of a frame wider than the
// rectangle runs there, where a pilaster behind it would be narrower.
inline int SandRowsAcross(Image* picture, const Rect& r) {
  int rows = 0;
  for (int y = r.y; y < r.y + r.h; ++y) {
    const int sand = CountPixels(picture, Rect{r.x, y, r.w, 1}, IsBrightSand);
    if (sand * 10 >= r.w * 9) ++rows;
  }
  return rows;
}

}  // namespace samplelayout
