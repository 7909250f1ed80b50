// A bitmap font made in memory for the text tests: a 256 x 64 atlas, glyphs
// of known widths ("A" 7, "B" 5, " " 3, every other character 6, all 10
// high), optionally with an outline of radius 1.2 (margin 2) and its atlas.
#pragma once

#include <memory>

#include "scene/ResFont.h"
#include "shell/Font.h"
#include "shell/MemorySurface.h"

namespace texttest {

constexpr int kSize = 10;
constexpr float kAtlasWidth = 256.0f;
constexpr float kAtlasHeight = 64.0f;

inline ts::Rect GlyphOf(int c) {
    if (c == 'A') return ts::Rect(16, 0, 7, kSize);
    if (c == 'B') return ts::Rect(32, 0, 5, kSize);
    if (c == ' ') return ts::Rect(0, 0, 3, kSize);
    return ts::Rect(48, 16, 6, kSize);
}

inline std::unique_ptr<ResFont> MakeTestFont(bool outline = false) {
    ts::FontDesc desc;
    desc.id = L"test";
    desc.size = kSize;
    desc.outline = outline ? 1.2f : 0.0f;
    auto* font = new ts::Font(desc);
    ts::Rect glyphs[ts::kGlyphCount];
    for (int c = ts::kFirstGlyph; c <= ts::kLastGlyph; ++c) glyphs[c - ts::kFirstGlyph] = GlyphOf(c);
    font->SetGlyphs(glyphs);
    font->SetAtlas(RefPtr<ts::Surface>(new ts::MemorySurface(int(kAtlasWidth), int(kAtlasHeight))));
    if (outline) font->SetOutlineAtlas(RefPtr<ts::Surface>(new ts::MemorySurface(int(kAtlasWidth), int(kAtlasHeight))));
    auto res = std::make_unique<ResFont>();
    res->SetId(L"test");
    res->SetOwnedData(font);
    return res;
}

}  // namespace texttest

#include <vector>

#include "tests/support/NullDisplay.h"

namespace texttest {

// Keeps every triangle list, filled rectangle and modulation colour it is
// given.
class RecordingDisplay : public kxtest::NullDisplay {
public:
    struct Triangles {
        std::vector<TextVertex> vertices;
        int count;
        ts::Surface* surface;
    };
    struct Fill {
        ts::Rect rect;
        ts::Color color;
    };
    void DrawTriangles(const TextVertex* vertices, int, int count, ts::Surface* surface) override {
        lists.push_back({std::vector<TextVertex>(vertices, vertices + size_t(count) * 3), count, surface});
    }
    void FillRect(const ts::Rect& rect) override { fills.push_back({rect, modulation}); }
    void SetModulationColor(const ts::Color& color) override { modulation = color; }
    void SetModulationColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a) override { modulation = ts::Color(r, g, b, a); }
    void Clear() {
        lists.clear();
        fills.clear();
    }

    std::vector<Triangles> lists;
    std::vector<Fill> fills;
    ts::Color modulation;
};

}  // namespace texttest
