// Bitmap fonts: one atlas image of the characters 32 to 255 and a glyph map
// of their rectangles, cached as "fonts/<id>.png" and "fonts/<id>.map".  A
// missing cache is rendered once from the font's TrueType file and written
// into the user root; caches are looked for in the user root first, then in
// the archive and the data root (shipped fonts).  A font with an outline
// radius also gets an outline atlas, cached the same way.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shell/Color.h"
#include "shell/ImageData.h"
#include "shell/Point.h"
#include "shell/Rect.h"
#include "shell/RefPtr.h"
#include "shell/Surface.h"

namespace ts {

class Display;
class FileSystem;
class ImageLoader;

// First and last character of the atlas, and the glyph map's exact size.
constexpr int kFirstGlyph = 32;
constexpr int kLastGlyph = 255;
constexpr int kGlyphCount = kLastGlyph - kFirstGlyph + 1;
constexpr uint32_t kGlyphMapBytes = kGlyphCount * 16;
// The atlas is this wide; its drawing is done 4 times larger and sampled down.
constexpr int kAtlasWidth = 256;

struct FontDesc {
    std::wstring id;    // base name of the cache files
    std::wstring file;  // the TrueType file (relative to the data root, or absolute)
    uint8_t bold = 0;
    uint8_t italic = 0;
    uint8_t underline = 0;
    int size = 0;          // atlas pixels; also the line height
    float outline = 0.0f;  // outline radius in pixels, 0 for none
};

class Font {
public:
    explicit Font(const FontDesc& desc);
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    virtual ~Font();

    virtual int GetSize() { return size_; }
    virtual int QueryInt() { return 0; }
    virtual int GetHeight() { return size_; }
    virtual int GetLineHeight() { return size_; }
    virtual bool QueryBool() { return false; }
    virtual void Unused1() {}
    virtual void Unused2() {}
    // Builds the cache when it is missing, then loads it.  IsLoaded tells
    // whether the font can be used.
    virtual void Load(ImageLoader* loader, FileSystem* fileSystem, Display* display);
    // Width: the widest line's sum of (glyph width + spacing); height: size
    // times the number of lines (split at line feeds).
    virtual Point MeasureText(const std::wstring& text, int spacing);
    // Per character: its glyph rectangle in `sources`, and (x, line top,
    // glyph width, glyph height) in `destinations`.  Returns the size as
    // MeasureText with no spacing.
    virtual Point LayoutText(const std::wstring& text, std::vector<Rect>& sources, std::vector<Rect>& destinations);

    // The atlases with a reference added (null when none).
    RefPtr<Surface> GetSurface() const { return atlas_; }
    RefPtr<Surface> GetOutlineSurface() const { return outlineAtlas_; }
    // The glyph of a character from 32 to 255; any other uses the space's.
    const Rect& GetGlyph(wchar_t ch) const;
    // The glyph grown by the outline margin on every side.
    Rect GetGlyphRect(wchar_t ch) const;
    // The outline margin: the radius + 0.9999, truncated.
    int GetOutlineMargin() const { return int(outline_ + 0.9999f); }

    bool IsLoaded() const { return loaded_; }
    bool IsBold() const { return bold_ != 0; }
    bool IsItalic() const { return italic_ != 0; }
    bool IsUnderline() const { return underline_ != 0; }
    float GetOutline() const { return outline_; }
    const std::wstring& GetFile() const { return file_; }
    const std::wstring& GetId() const { return id_; }
    const Rect* GetGlyphs() const { return glyphs_; }

    // Used by the cache code.
    void SetGlyphs(const Rect (&glyphs)[kGlyphCount]);
    void SetAtlas(const RefPtr<Surface>& atlas) { atlas_ = atlas; }
    void SetOutlineAtlas(const RefPtr<Surface>& outline) { outlineAtlas_ = outline; }

private:
    uint8_t bold_;
    uint8_t italic_;
    uint8_t underline_;
    int size_;
    float outline_;
    std::wstring file_;
    std::wstring id_;
    Rect glyphs_[kGlyphCount];
    RefPtr<Surface> atlas_;
    RefPtr<Surface> outlineAtlas_;
    bool loaded_ = false;
};

// Cache file names.
std::wstring FontAtlasPath(const std::wstring& id);
std::wstring FontMapPath(const std::wstring& id);
// "fonts/<id>_outline_<radius x 100>.png".
std::wstring FontOutlinePath(const std::wstring& id, float outline);

// True when a non-empty atlas image and a glyph map of exactly 3584 bytes
// exist: both in the user root, or both in the archive or the data root.
bool IsFontCached(FileSystem* fileSystem, Font& font);
// Renders the TrueType file into the two cache files in the user root (the
// atlas is encoded here, so no image loader is involved).  False (logged)
// when the file's names cannot be read or a file cannot be written.
bool BuildFontCache(Font& font, FileSystem* fileSystem);
// Loads the atlas, the outline atlas (computed and cached when missing) and
// the glyph map.  False when the atlas image cannot be read or decoded.
// With no display the decoded memory images serve as the atlases.
bool LoadFontCache(Font& font, ImageLoader* loader, FileSystem* fileSystem, Display* display);
// Draws the outline of the source's alpha into the destination's alpha with
// a disc of the radius, in the colour (formats 3 and 4).
void RenderOutline(const ImageData& source, ImageData& destination, const Color& color, float radius);

// The atlas height, in the 4-times drawing, for a used drawing height.
int AtlasDrawingHeight(int usedHeight);
// The glyph map's bytes: four little-endian int32 per rectangle.
std::vector<uint8_t> EncodeGlyphMap(const Rect (&glyphs)[kGlyphCount]);
bool DecodeGlyphMap(const std::vector<uint8_t>& bytes, Rect (&glyphs)[kGlyphCount]);
// Empties the glyphs that do not lie wholly inside an atlas of this size
// (a damaged map would draw from outside it); gives how many it emptied.
int DropGlyphsOutsideAtlas(Rect (&glyphs)[kGlyphCount], int atlasWidth, int atlasHeight);
// Whether any of the digits and the Latin letters has a size (a map with
// none draws no text at all).
bool AnyLetterHasASize(const Rect (&glyphs)[kGlyphCount]);

}  // namespace ts
