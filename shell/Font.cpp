/*
 * Answers text measuring and layout from a table of glyph rectangles indexed by character code,
 * with the font's size as the line height. Load has to come first: the cache functions it calls
 * read the files and hand the table and atlases back through the setters. Measuring and layout
 * then only read that shared table.
 */
#include "shell/Font.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace ts {

namespace {
int SaturateToInt(int64_t v)
{
    return int(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}  // namespace

Font::Font(const FontDesc& desc)
    : bold_(desc.bold),
      italic_(desc.italic),
      underline_(desc.underline),
      size_(desc.size),
      outline_(desc.outline),
      file_(desc.file),
      id_(desc.id)
{
}

Font::~Font() = default;  // the RefPtrs release both atlases

void Font::Load(ImageLoader* loader, FileSystem* fileSystem, Display* display)
{
    if (!IsFontCached(fileSystem, *this))
        BuildFontCache(*this, fileSystem);
    // The build's result is not looked at; asking for the files again catches a failed build and
    // leaves loaded_ false.
    loaded_ = IsFontCached(fileSystem, *this) && LoadFontCache(*this, loader, fileSystem, display);
}

const Rect& Font::GetGlyph(wchar_t ch) const
{
    const long code = long(ch);
    if (code < kFirstGlyph || code > kLastGlyph)
        return glyphs_[0];
    return glyphs_[code - kFirstGlyph];
}

Rect Font::GetGlyphRect(wchar_t ch) const
{
    const Rect& g = GetGlyph(ch);
    const int e = GetOutlineMargin();
    // With an outline of 1.5 the margin is int(2.4999) = 2, so a 10 x 12 glyph at (5, 5) becomes
    // 14 x 16 at (3, 3).
    return Rect(g.x - e, g.y - e, g.width + 2 * e, g.height + 2 * e);
}

Point Font::MeasureText(const std::wstring& text, int spacing)
{
    // Sums in 64 bits: a long text or a large spacing saturates, never wraps.
    int64_t widest = 0;
    int64_t line = 0;
    int64_t lines = 1;
    for (wchar_t ch : text) {
        if (ch == L'\n') {
            widest = std::max(widest, line);
            line = 0;
            ++lines;
            continue;
        }
        line += int64_t(GetGlyph(ch).width) + spacing;
    }
    // The last line has no line feed to close it, so it is compared here.
    widest = std::max(widest, line);
    return Point(SaturateToInt(widest), SaturateToInt(int64_t(size_) * lines));
}

Point Font::LayoutText(const std::wstring& text, std::vector<Rect>& sources, std::vector<Rect>& destinations)
{
    sources.clear();
    destinations.clear();
    int64_t widest = 0;
    int64_t x = 0;
    int64_t top = 0;
    int64_t lines = 1;
    for (wchar_t ch : text) {
        if (ch == L'\n') {
            widest = std::max(widest, x);
            x = 0;
            top += size_;
            ++lines;
            continue;
        }
        const Rect& g = GetGlyph(ch);
        // Line feeds add no entry, so the two lists match each other index by index but not the
        // text.
        sources.push_back(g);
        destinations.push_back(Rect(SaturateToInt(x), SaturateToInt(top), g.width, g.height));
        x += g.width;
    }
    widest = std::max(widest, x);
    return Point(SaturateToInt(widest), SaturateToInt(int64_t(size_) * lines));
}

void Font::SetGlyphs(const Rect (&glyphs)[kGlyphCount])
{
    std::copy(std::begin(glyphs), std::end(glyphs), glyphs_);
}

}  // namespace ts
