#include "shell/Font.h"

#include <algorithm>

namespace ts {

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
    return Rect(g.x - e, g.y - e, g.width + 2 * e, g.height + 2 * e);
}

Point Font::MeasureText(const std::wstring& text, int spacing)
{
    int widest = 0;
    int line = 0;
    int lines = 1;
    for (wchar_t ch : text) {
        if (ch == L'\n') {
            widest = std::max(widest, line);
            line = 0;
            ++lines;
            continue;
        }
        line += GetGlyph(ch).width + spacing;
    }
    widest = std::max(widest, line);
    return Point(widest, size_ * lines);
}

Point Font::LayoutText(const std::wstring& text, std::vector<Rect>& sources, std::vector<Rect>& destinations)
{
    sources.clear();
    destinations.clear();
    int widest = 0;
    int x = 0;
    int top = 0;
    int lines = 1;
    for (wchar_t ch : text) {
        if (ch == L'\n') {
            widest = std::max(widest, x);
            x = 0;
            top += size_;
            ++lines;
            continue;
        }
        const Rect& g = GetGlyph(ch);
        sources.push_back(g);
        destinations.push_back(Rect(x, top, g.width, g.height));
        x += g.width;
    }
    widest = std::max(widest, x);
    return Point(widest, size_ * lines);
}

void Font::SetGlyphs(const Rect (&glyphs)[kGlyphCount])
{
    std::copy(std::begin(glyphs), std::end(glyphs), glyphs_);
}

}  // namespace ts
