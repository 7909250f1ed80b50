// A board against a computer opponent as a player reads it from the
// presented picture: where the opponent's plum panel stands, whether the
// free-gold offer (the message box that a board without moves shows) stands
// in the middle of the screen, and the tooltip that its button shows under
// the pointer.  The box is centred on the 800 x 600 picture and at least
// 380 x 220 ("cfg/messagebox.cfg"); its one button lies 145, 156 into it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "shell/ApplicationWin32.h"
#include "shell/Point.h"
#include "tests/support/FrontBuffer.h"

namespace playthrough {

// Colours of the sample's palette as the picture shows them.
constexpr kxtest::Rgb kPlum{0x6C, 0x4A, 0x78};
constexpr kxtest::Rgb kParchment{0xE8, 0xD8, 0xB0};
constexpr kxtest::Rgb kIvory{0xFA, 0xF3, 0xE0};

inline bool Near(const kxtest::Rgb& a, const kxtest::Rgb& b, int tolerance) {
    return std::abs(int(a.r) - int(b.r)) <= tolerance && std::abs(int(a.g) - int(b.g)) <= tolerance &&
           std::abs(int(a.b) - int(b.b)) <= tolerance;
}

// The picture shown now (800 x 600, empty when it cannot be read).
inline std::vector<uint32_t> ShownPicture() {
    std::vector<uint32_t> picture;
    kxtest::ReadFrontBuffer(ts::ApplicationWin32::GetInstance()->GetDisplayDX(), picture);
    if (picture.size() != 800u * 600u) picture.clear();
    return picture;
}

// The widest run of plum pixels along row y: [left, right], or left > right
// when the row has none.
struct Run {
    int left = 1, right = 0;
    int Width() const { return right - left + 1; }
};
inline Run WidestPlumRun(const std::vector<uint32_t>& picture, int y) {
    Run best, current;
    bool in = false;
    for (int x = 0; x < 800 && !picture.empty(); ++x) {
        // The panel's plate is flat plum but for its gentle gradient.
        const bool plum = Near(kxtest::PixelAt(picture, x, y), kPlum, 24);
        if (plum && !in) current = Run{x, x};
        if (plum) current.right = x;
        in = plum;
        if (plum && current.Width() > best.Width()) best = current;
    }
    return best;
}

// The free-gold offer stands in the middle of the screen: most of a grid of
// points over its left part (where the opponent's panel lies under it) show
// its parchment.
inline bool OfferBoxShown(const std::vector<uint32_t>& picture) {
    if (picture.empty()) return false;
    int parchment = 0, points = 0;
    for (int y = 300; y <= 400; y += 20)
        for (int x = 222; x <= 390; x += 24) {
            ++points;
            parchment += Near(kxtest::PixelAt(picture, x, y), kParchment, 20);
        }
    return parchment * 10 >= points * 7;
}

// The middle of the offer's one teal button, found in the box's lower half
// (the box grows with its text, so its button stands where the picture
// shows it); (-1, -1) when none shows.
inline ts::Point OfferButton(const std::vector<uint32_t>& picture) {
    constexpr kxtest::Rgb kTeal{0x1F, 0x6F, 0x78};
    int left = 800, top = 600, right = -1, bottom = -1;
    for (int y = 300; y < 460 && !picture.empty(); ++y)
        for (int x = 210; x < 590; ++x)
            if (Near(kxtest::PixelAt(picture, x, y), kTeal, 28)) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    if (right < 0) return ts::Point(-1, -1);
    return ts::Point((left + right) / 2, (top + bottom) / 2);
}

// The pixels within `radius` of `at` that show the tooltip's ivory in
// `after` and did not in `before`.
inline int NewIvoryNear(const std::vector<uint32_t>& before, const std::vector<uint32_t>& after, ts::Point at,
                        int radius) {
    if (before.empty() || after.empty()) return 0;
    int n = 0;
    for (int y = std::max(0, at.y - radius); y < std::min(600, at.y + radius); ++y)
        for (int x = std::max(0, at.x - radius); x < std::min(800, at.x + radius); ++x)
            n += Near(kxtest::PixelAt(after, x, y), kIvory, 6) && !Near(kxtest::PixelAt(before, x, y), kIvory, 6);
    return n;
}

}  // namespace playthrough
