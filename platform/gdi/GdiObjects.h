// The objects behind the GDI handles, for the stand-in's own files.  Every
// function here expects the caller to hold GdiLock().
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/gdi/Gdi.h"

namespace gdi {

std::mutex& GdiLock();
FT_Library Library();  // null when FreeType could not start

// One face of an added font file.
struct Face {
    Face() = default;
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;
    ~Face();

    FT_Face face = nullptr;
    // The font's bytes when it was added from memory (FreeType reads them
    // for as long as the face lives).
    std::shared_ptr<std::vector<unsigned char>> bytes;
    std::wstring file;
    std::wstring fullName;  // name id 4
    std::wstring family;    // name id 1
    bool bold = false;
    bool italic = false;
    int winAscent = 0;  // font units: the cell's parts above and below the baseline
    int winDescent = 0;
};

enum class Kind { Font, Bitmap, Dc };

struct Object {
    explicit Object(Kind k) : kind(k) {}
    virtual ~Object() = default;
    Kind kind;
    int selections = 0;  // device contexts holding it
};

struct Font : Object {
    Font() : Object(Kind::Font) {}
    std::shared_ptr<Face> face;
    FT_F26Dot6 emSize = 0;  // 26.6 pixels
    int ascent = 0;
    int descent = 0;
    bool synthBold = false;
    bool synthItalic = false;
    bool underline = false;
    bool antialiased = true;
};

struct Bitmap : Object {
    Bitmap() : Object(Kind::Bitmap) {}
    int width = 0;
    int height = 0;
    bool bottomUp = true;
    std::vector<std::uint8_t> pixels;  // 4 bytes per pixel: B, G, R, 0

    // Row y counted from the top.
    std::uint8_t* Row(int y) { return pixels.data() + std::size_t(bottomUp ? height - 1 - y : y) * width * 4; }
};

struct Dc : Object {
    Dc() : Object(Kind::Dc) {}
    Font* font = nullptr;      // never null once made: a stock object at first
    Bitmap* bitmap = nullptr;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    UINT align = TA_LEFT | TA_TOP;
    int mapMode = MM_TEXT;
};

// The live object behind a handle of the kind, or null.
Object* Find(void* handle, Kind kind);
void Track(Object* object);
// The objects a new device context starts with (process lifetime).
Font& StockFont();
Bitmap& StockBitmap();
void Forget(Object* object);

// Loads a character's glyph into the face's slot at the font's size, with
// made-up bold and slant applied; its advance in whole pixels in `advance`.
bool LoadGlyph(Font& font, wchar_t ch, bool render, int* advance);

}  // namespace gdi
