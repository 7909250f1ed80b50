// How dark the screen around a ride's start and result boxes is, read from
// the presented picture as a person sees it: the sky above the box, the side
// panel's list beside it and the faces of the screen's Journal, Map and Menu
// buttons.  Behind a box they are dimmed, so that the box is what is read;
// while the ride runs they are drawn whole.
#pragma once

#include <cstdint>
#include <vector>

#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "shell/ApplicationWin32.h"
#include "shell/Point.h"
#include "tests/support/FrontBuffer.h"

namespace ridedim {

// A part of the screen around the box, as the mean luma (0 to 255) of its
// points; -1 when none of its points could be read.
struct Around {
    double sky = -1;
    double panel = -1;
    double buttons = -1;
};

// Behind a box, a part is at most this share of its brightness on the ride.
constexpr double kDimmedShare = 0.8;

// The train ride's sky above the box (its objects pass lower down) and the
// background of the side panel's list, between its pictures.
constexpr ts::Point kSkyPoints[] = {{300, 25}, {500, 30}, {700, 35}};
constexpr ts::Point kPanelPoints[] = {{100, 240}, {75, 250}, {30, 380}, {120, 380}};
// Into a button's face from its top-left corner, clear of its outline and
// of its label.
constexpr ts::Point kButtonFaceInset = {6, 8};

inline double Luma(const std::vector<uint32_t>& picture, ts::Point at) {
    const kxtest::Rgb c = kxtest::PixelAt(picture, at.x, at.y);
    return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b;
}

inline double MeanLuma(const std::vector<uint32_t>& picture, const std::vector<ts::Point>& points) {
    if (points.empty()) return -1;
    double sum = 0;
    for (const ts::Point& p : points) sum += Luma(picture, p);
    return sum / double(points.size());
}

// The shown item of that click id, enabled or not (behind a box the
// screen's buttons take no presses, yet they are drawn).
inline Item* ShownWithClick(Item* item, int clickId) {
    if (!item || !item->Item::IsVisible()) return nullptr;
    if (item->GetClickID() == clickId) return item;
    for (Item* child : item->GetChildren())
        if (Item* found = ShownWithClick(child, clickId)) return found;
    return nullptr;
}

// What the screen shows around the box now (the buttons only where the
// screen shows them).
inline Around ReadAround(MinGameScript& s) {
    std::vector<uint32_t> picture;
    kxtest::ReadFrontBuffer(ts::ApplicationWin32::GetInstance()->GetDisplayDX(), picture);
    Around around;
    if (picture.size() != 800u * 600u) return around;
    around.sky = MeanLuma(picture, std::vector<ts::Point>(std::begin(kSkyPoints), std::end(kSkyPoints)));
    around.panel = MeanLuma(picture, std::vector<ts::Point>(std::begin(kPanelPoints), std::end(kPanelPoints)));
    std::vector<ts::Point> faces;
    for (int id : {ClickId::kJournal, ClickId::kMap, ClickId::kMenu})
        if (Item* button = ShownWithClick(&s, id)) {
            const ts::Rect r = button->GetScreenRect();
            faces.emplace_back(r.x + kButtonFaceInset.x, r.y + kButtonFaceInset.y);
        }
    around.buttons = MeanLuma(picture, faces);
    return around;
}

// Whether `part` behind a box is dimmed against the same part on the ride.
inline bool Dimmed(double behindBox, double onRide) {
    return behindBox >= 0 && onRide > 0 && behindBox <= kDimmedShare * onRide;
}

}  // namespace ridedim
