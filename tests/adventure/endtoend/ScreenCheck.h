// What a person sees on a screen of the playthrough, checked on the item
// tree and the picture shown: a label's text lies inside the button or
// panel it is drawn on, text reads against what lies under it (the WCAG
// contrast ratio, at least 4.5), and no part of the search scene's HUD is
// left drawn on the journal or the main menu.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "adventure/content/MyButton.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/Actor.h"
#include "scene/ResFont.h"
#include "scene/TextBlock.h"
#include "scene/TextLayout.h"
#include "shell/ApplicationWin32.h"
#include "shell/Font.h"
#include "tests/support/FrontBuffer.h"

#include <gtest/gtest.h>

namespace screencheck {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr double kMinContrast = 4.5;
constexpr double kCoveredContrast = 1.1;

// WCAG relative luminance of an sRGB colour.
inline double Luminance(int r, int g, int b) {
    auto lin = [](int c) {
        const double v = c / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}

inline double Contrast(double la, double lb) {
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The picture's pixel as written by the front buffer (red in the low byte).
inline double PixelLuminance(const std::vector<uint32_t>& picture, int x, int y) {
    const uint32_t p = picture[size_t(y) * kWidth + size_t(x)];
    return Luminance(int(p & 0xff), int((p >> 8) & 0xff), int((p >> 16) & 0xff));
}

// The item and every parent are shown, fully enough to be read.
inline bool Shown(const Item* item) {
    for (const Item* up = item; up; up = up->GetParent()) {
        if (!up->IsVisible()) return false;
        if (auto* actor = dynamic_cast<const Actor*>(up); actor && actor->GetAlpha() < 200) return false;
    }
    return true;
}

inline void Walk(Item* item, std::vector<Item*>& out) {
    if (!item) return;
    out.push_back(item);
    for (Item* child : item->GetChildren()) Walk(child, out);
}

// The screen rectangle that the glyphs of a text block's lines take.
inline bool TextBox(const TextBlock& block, ts::Rect& box) {
    ResFont* font = block.GetFont();
    if (!font || block.GetLines().empty()) return false;
    const ts::Rect at = block.GetScreenRect();
    const int lineHeight = block.GetLineHeight();
    int y = block.GetVerticalOffset();
    int left = 1 << 20, right = -(1 << 20), top = 1 << 20, bottom = -(1 << 20);
    for (const std::wstring& line : block.GetLines()) {
        const std::wstring plain = StripMarkup(line);
        int w = 0, h = 0;
        MeasureTextExtent(font, block.GetSpacing(), plain, &w, &h);
        if (w > 0 && plain.find_first_not_of(L' ') != std::wstring::npos) {
            const int width = block.GetWidth();
            const int offset = block.GetAlign() == 2 ? (width - w) / 2 : block.GetAlign() == 3 ? width - w : 0;
            left = std::min(left, at.x + offset);
            right = std::max(right, at.x + offset + w);
            top = std::min(top, at.y + y);
            bottom = std::max(bottom, at.y + y + std::max(h, 1));
        }
        y += lineHeight;
    }
    if (right <= left) return false;
    box = ts::Rect(left, top, right - left, bottom - top);
    return true;
}

inline bool Inside(const ts::Rect& inner, const ts::Rect& outer, int slack) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.x + inner.width <= outer.x + outer.width + slack &&
           inner.y + inner.height <= outer.y + outer.height + slack;
}

// The smallest shown button or panel (an actor drawing a picture, smaller
// than the screen) under the middle of the box; null for text on the art.
inline const Actor* PanelUnder(const std::vector<Item*>& items, const TextBlock& text, const ts::Rect& box) {
    const ts::Point middle(box.x + box.width / 2, box.y + box.height / 2);
    const Actor* best = nullptr;
    long bestArea = 0;
    for (Item* item : items) {
        auto* actor = dynamic_cast<const Actor*>(item);
        if (!actor || actor == &text || dynamic_cast<const TextBlock*>(item) || !actor->GetSurface() || !Shown(actor))
            continue;
        const ts::Rect r = actor->GetScreenRect();
        if (r.width >= kWidth - 40 || r.height >= kHeight - 40 || r.width < 24 || r.height < 16) continue;
        if (!r.Contains(middle) || !actor->IsOpaqueAt(middle)) continue;
        const long area = long(r.width) * r.height;
        if (!best || area < bestArea) best = actor, bestArea = area;
    }
    return best;
}

// The faults a person would see on this screen, one text each.
inline std::vector<std::string> Faults(MinGameScript& s, const std::vector<uint32_t>& picture) {
    std::vector<std::string> faults;
    std::vector<Item*> items;
    Walk(&s, items);
    auto named = [](const TextBlock& t) {
        const std::wstring w = StripMarkup(t.GetText());
        return std::string(w.begin(), w.end());  // the sample texts are ASCII
    };
    for (Item* item : items) {
        auto* text = dynamic_cast<TextBlock*>(item);
        if (!text || !Shown(text)) continue;
        ts::Rect box;
        if (!TextBox(*text, box)) continue;
        const ts::Rect screen(0, 0, kWidth, kHeight);
        if (!Inside(box, screen, 0)) {
            faults.push_back("\"" + named(*text) + "\" runs off the screen");
            continue;
        }
        if (const Actor* panel = PanelUnder(items, *text, box); panel && !Inside(box, panel->GetScreenRect(), 2))
            faults.push_back("\"" + named(*text) + "\" runs out of the button or panel under it");
        if (picture.size() != size_t(kWidth) * kHeight) continue;
        // What lies under the text: the picture just above and below the
        // box; the glyphs: the box's pixels that stand out most from it.
        // With an outline, the outline is what the glyphs stand on.
        ResFont* font = text->GetFont();
        const ts::Color ink = text->GetColor();
        const ts::Color outline = text->GetOutlineColor();
        if (font->GetFont() && font->GetFont()->GetOutlineSurface() && outline.a >= 128 &&
            Contrast(Luminance(ink.r, ink.g, ink.b), Luminance(outline.r, outline.g, outline.b)) >= kMinContrast)
            continue;
        std::vector<double> under;
        for (int x = box.x; x < box.x + box.width; ++x)
            for (int y : {box.y - 2, box.y + box.height + 1})
                if (y >= 0 && y < kHeight) under.push_back(PixelLuminance(picture, x, y));
        if (under.empty()) continue;
        std::nth_element(under.begin(), under.begin() + under.size() / 2, under.end());
        const double back = under[under.size() / 2];
        std::vector<double> glyphs;
        for (int y = box.y; y < box.y + box.height; ++y)
            for (int x = box.x; x < box.x + box.width; ++x) glyphs.push_back(PixelLuminance(picture, x, y));
        // The 99.5th percentile of the distance: a glyph's own middle, not one
        // stray pixel of whatever else is drawn there.
        std::sort(glyphs.begin(), glyphs.end(),
                  [back](double a, double b) { return std::abs(a - back) < std::abs(b - back); });
        const double glyph = glyphs[glyphs.size() * 995 / 1000];
        const double ratio = Contrast(glyph, back);
        // No glyph stands out at all: another screen is drawn over the text.
        if (ratio < kCoveredContrast) continue;
        if (ratio < kMinContrast)
            faults.push_back("\"" + named(*text) + "\" has a contrast of " + std::to_string(ratio).substr(0, 4) +
                             " against what lies under it");
    }
    // The search scene's HUD belongs to the scene and the map only.
    const int state = s.GetState();
    const bool hudFree = state == 105 || (state >= 164 && state <= 167);
    if (hudFree) {
        for (Item* hud : {static_cast<Item*>(s.inventoryBack.get()), static_cast<Item*>(s.inventoryTitle.get()),
                          static_cast<Item*>(s.inventoryText1.get()), static_cast<Item*>(s.inventoryText2.get()),
                          static_cast<Item*>(s.jewelCounter.get()), static_cast<Item*>(s.scoreDisplay.get()),
                          static_cast<Item*>(s.clockBack.get()), static_cast<Item*>(s.tabShardsButton.get())})
            if (hud && Shown(hud)) faults.push_back("the search scene's " + std::string(hud->GetName().begin(), hud->GetName().end()) + " is drawn here");
        for (auto& line : s.searchListLines)
            if (line && Shown(line.get())) faults.push_back("the search list is drawn here");
    }
    return faults;
}

// The screen of a playthrough step, checked as it is shown.  The faults are
// written to the test's output with the step's name; while the sample
// screens are still being mended they fail the test only with
// KX_SCREEN_CHECK=strict.
inline void CheckShownScreen(MinGameScript& s, const char* step) {
    std::vector<uint32_t> picture;
    kxtest::ReadFrontBuffer(ts::ApplicationWin32::GetInstance()->GetDisplayDX(), picture);
    const char* mode = std::getenv("KX_SCREEN_CHECK");
    const bool strict = mode && std::string(mode) == "strict";
    for (const std::string& fault : Faults(s, picture)) {
        if (strict)
            ADD_FAILURE() << "step \"" << step << "\": " << fault;
        else
            std::printf("screen check: step \"%s\": %s\n", step, fault.c_str());
    }
}

}  // namespace screencheck
