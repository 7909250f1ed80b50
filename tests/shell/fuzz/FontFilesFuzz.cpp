// Feeds arbitrary bytes to the readers of a font's files: the TrueType name
// table, and a bitmap font cache (the atlas image and the glyph map) loaded
// and then used to measure and lay out text, with and without an outline.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "shell/Font.h"
#include "shell/FontTrueTypeNames.h"
#include "shell/ImageLoaderDX.h"
#include "shell/TextUtils.h"
#include "tests/support/MemoryFileSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20))
        return 0;
    ts::TrueTypeNames names;
    names.ReadBytes(data, size);

    // The glyph map is the input's first bytes (padded to the map's size),
    // the atlas image the whole input: one input reaches both readers.
    std::vector<uint8_t> map(data, data + std::min<size_t>(size, ts::kGlyphMapBytes));
    map.resize(ts::kGlyphMapBytes, 0);
    // A map of the right size whose glyphs lie beyond any atlas is refused;
    // the loader below then keeps the font's own glyphs.
    ts::Rect glyphs[ts::kGlyphCount];
    ts::DecodeGlyphMap(map, glyphs);

    // The cache's files sit in the player's folder, here held in memory.
    static kxtest::MemoryFileSystem files;
    files.ClearUser();
    files.PutUser(L"fonts/f.png", data, size);
    files.PutUser(L"fonts/f.map", map.data(), map.size());
    static ts::ImageLoaderDX loader;
    for (float outline : {0.0f, 1.5f}) {
        ts::FontDesc desc;
        desc.id = L"f";
        desc.size = 12;
        desc.outline = outline;
        ts::Font font(desc);
        if (!ts::IsFontCached(&files, font))
            continue;
        ts::LoadFontCache(font, &loader, &files, nullptr);
        std::wstring text;
        for (size_t i = 0; i < size && i < 64; ++i)
            text += wchar_t(data[i]);
        font.MeasureText(text, int(size % 7) - 3);
        std::vector<ts::Rect> sources, destinations;
        font.LayoutText(text, sources, destinations);
        for (wchar_t c = 0; c < 300; c += 37)
            font.GetGlyphRect(c);
        // The outline atlas this wrote is read back on the next pass.
        files.RemoveFile(ts::FontOutlinePath(L"f", outline));
    }
    return 0;
}
