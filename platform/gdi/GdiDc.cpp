// Device contexts, DIB sections and text output.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <utility>

#include "platform/gdi/GdiObjects.h"

namespace gdi {

namespace {

// Implements memory device contexts, DIB sections and text output over heap objects whose
// addresses serve as handles. One process-wide set holds the live objects: Track enters an object,
// Forget takes it out, and Find accepts a handle only when it is in the set and of the wanted
// kind. A Dc points at one font and one bitmap, which SelectObject swaps. Text calls get glyphs
// from LoadGlyph, and ExtTextOutW blends them into the selected bitmap. The public calls take
// GdiLock before touching this state; the helpers take no lock themselves and rely on the caller
// holding it.
std::unordered_set<Object*>& Live()
{
    static std::unordered_set<Object*> live;
    return live;
}

// Ties the FreeType library to a static's lifetime. A failed start leaves the pointer null, which
// the font-adding calls test for.
struct LibraryHolder {
    FT_Library library = nullptr;
    LibraryHolder()
    {
        if (FT_Init_FreeType(&library) != 0)
            library = nullptr;
    }
    ~LibraryHolder()
    {
        if (library)
            FT_Done_FreeType(library);
    }
};

// Blends the text colour over the bitmap pixel by coverage (0..255).
inline void Blend(std::uint8_t* p, COLORREF color, unsigned coverage)
{
    // COLORREF keeps red in the low byte while pixels are stored B, G, R, so the order is turned
    // round here.
    const unsigned rgb[3] = {(color >> 16) & 255, (color >> 8) & 255, color & 255};  // B, G, R
    // Adding 127 rounds to nearest: black text at coverage 128 over a 200 pixel gives (200 * 127 +
    // 127) / 255 = 100. The fourth byte is left as it was.
    for (int c = 0; c < 3; ++c)
        p[c] = std::uint8_t((p[c] * (255 - coverage) + rgb[c] * coverage + 127) / 255);
}

void FillRect(Bitmap& bitmap, int left, int top, int right, int bottom, COLORREF color)
{
    // Clipping to the bitmap first keeps the loops inside the pixels; a rectangle that is empty,
    // reversed or wholly outside fills nothing.
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, bitmap.width);
    bottom = std::min(bottom, bitmap.height);
    for (int y = top; y < bottom; ++y) {
        std::uint8_t* row = bitmap.Row(y);
        for (int x = left; x < right; ++x) {
            std::uint8_t* p = row + std::size_t(x) * 4;
            p[0] = std::uint8_t(color >> 16);
            p[1] = std::uint8_t(color >> 8);
            p[2] = std::uint8_t(color);
            p[3] = 0;
        }
    }
}

// The extent of the text in the font: the sum of the advances by the cell height.
bool Measure(Font& font, LPCWSTR text, int count, SIZE* size)
{
    LONG width = 0;
    for (int i = 0; i < count; ++i) {
        int advance = 0;
        // One glyph that cannot be loaded fails the whole measurement, and `size` is then not
        // written. An empty text yields width 0 and the full cell height.
        if (!LoadGlyph(font, text[i], false, &advance))
            return false;
        width += advance;
    }
    size->cx = width;
    size->cy = font.ascent + font.descent;
    return true;
}

}  // namespace

// The mutex is not recursive: a public GDI call made while holding it would lock the same thread
// twice, so code under the lock must use the gdi helpers instead.
std::mutex& GdiLock()
{
    static std::mutex mutex;
    return mutex;
}

FT_Library Library()
{
    static LibraryHolder holder;
    return holder.library;
}

Object* Find(void* handle, Kind kind)
{
    Object* object = static_cast<Object*>(handle);
    // Membership is tested before `kind` is read, because a handle to a deleted object must not be
    // dereferenced.
    if (!object || Live().count(object) == 0 || object->kind != kind)
        return nullptr;
    return object;
}

Font& StockFont()
{
    static Font* stock = [] {
        Font* f = new Font;  // no face: text calls with it fail
        // Tracked like any other font, since SelectObject hands it out as the previous object and
        // callers select it back to release their own.
        Track(f);
        return f;
    }();
    return *stock;
}

Bitmap& StockBitmap()
{
    static Bitmap* stock = [] {
        Bitmap* b = new Bitmap;  // one black pixel
        b->width = b->height = 1;
        // Four zero bytes make up the single 32-bit pixel, so drawing into a context without a
        // selected DIB still has a target.
        b->pixels.assign(4, 0);
        Track(b);
        return b;
    }();
    return *stock;
}

void Track(Object* object)
{
    Live().insert(object);
}

void Forget(Object* object)
{
    Live().erase(object);
}

}  // namespace gdi

using namespace gdi;

HDC CreateCompatibleDC(HDC dc)
{
    if (dc)
        return nullptr;  // memory contexts compatible with the screen only
    std::lock_guard<std::mutex> lock(GdiLock());
    Dc* made = new Dc;
    made->font = &StockFont();
    made->bitmap = &StockBitmap();
    Track(made);
    return reinterpret_cast<HDC>(made);
}

BOOL DeleteDC(HDC handle)
{
    std::lock_guard<std::mutex> lock(GdiLock());
    Dc* dc = static_cast<Dc*>(Find(handle, Kind::Dc));
    if (!dc)
        return FALSE;
    // Dropping the context's hold on its font and bitmap lets DeleteObject accept them afterwards.
    --dc->font->selections;
    --dc->bitmap->selections;
    Forget(dc);
    delete dc;
    return TRUE;
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD)
{
    if (bits)
        *bits = nullptr;
    if (!info || usage != DIB_RGB_COLORS || section)
        return nullptr;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    // Widened before negating, since the lowest LONG value has no positive counterpart in its own
    // type.
    const long long height = h.biHeight < 0 ? -static_cast<long long>(h.biHeight) : h.biHeight;
    if (h.biBitCount != 32 || h.biCompression != BI_RGB || h.biWidth <= 0 || height == 0 ||
        h.biWidth > 16384 || height > 16384)
        return nullptr;
    std::lock_guard<std::mutex> lock(GdiLock());
    Bitmap* bitmap = new Bitmap;
    bitmap->width = int(h.biWidth);
    bitmap->height = int(height);
    // The sign of the height gives the row order: -32 makes 32 rows top-down, 32 makes them
    // bottom-up. The drawing code here asks Row(y) for addresses and does not work out the order
    // itself.
    bitmap->bottomUp = h.biHeight > 0;
    bitmap->pixels.assign(std::size_t(bitmap->width) * bitmap->height * 4, 0);
    Track(bitmap);
    // The caller writes straight into this vector's storage, so the vector must not be resized
    // while the bitmap lives. The pointer ends with DeleteObject.
    if (bits)
        *bits = bitmap->pixels.data();
    return reinterpret_cast<HBITMAP>(bitmap);
}

HGDIOBJ SelectObject(HDC handle, HGDIOBJ object)
{
    std::lock_guard<std::mutex> lock(GdiLock());
    Dc* dc = static_cast<Dc*>(Find(handle, Kind::Dc));
    if (!dc || !object)
        return nullptr;
    if (Font* font = static_cast<Font*>(Find(object, Kind::Font))) {
        Font* previous = std::exchange(dc->font, font);
        // Selecting the object that is already selected takes one off and puts one back, so its
        // count stays right.
        --previous->selections;
        ++font->selections;
        return previous;
    }
    if (Bitmap* bitmap = static_cast<Bitmap*>(Find(object, Kind::Bitmap))) {
        Bitmap* previous = std::exchange(dc->bitmap, bitmap);
        --previous->selections;
        ++bitmap->selections;
        return previous;
    }
    return nullptr;
}

BOOL DeleteObject(HGDIOBJ handle)
{
    std::lock_guard<std::mutex> lock(GdiLock());
    Object* object = Find(handle, Kind::Font);
    if (!object)
        object = Find(handle, Kind::Bitmap);
    // Tested before the selection count, so deleting a stock object reports success whatever its
    // count is.
    if (object == &StockFont() || object == &StockBitmap())
        return TRUE;  // stock objects are never deleted
    // A device context handle finds neither kind and ends here, as does an object still selected
    // somewhere; the caller must first select another object in its place.
    if (!object || object->selections > 0)
        return FALSE;
    Forget(object);
    delete object;
    return TRUE;
}

int SetMapMode(HDC handle, int mode)
{
    std::lock_guard<std::mutex> lock(GdiLock());
    Dc* dc = static_cast<Dc*>(Find(handle, Kind::Dc));
    if (!dc || mode != MM_TEXT)
        return 0;
    return std::exchange(dc->mapMode, mode);
}

COLORREF SetTextColor(HDC handle, COLORREF color)
{
    std::lock_guard<std::mutex> lock(GdiLock());
    Dc* dc = static_cast<Dc*>(Find(handle, Kind::Dc));
    // The mask clears the top byte, so a colour stored here cannot be mistaken for CLR_INVALID
    // when a later call returns it.
    return dc ? std::exchange(dc->textColor, color & 0xFFFFFF) : CLR_INVALID;
}

COLORREF SetBkColor(HDC handle, COLORREF color)
{
    std::lock_guard<std::mutex> lock(GdiLock());
    Dc* dc = static_cast<Dc*>(Find(handle, Kind::Dc));
    return dc ? std::exchange(dc->bkColor, color & 0xFFFFFF) : CLR_INVALID;
}

int SetBkMode(HDC handle, int mode)
{
    std::lock_guard<std::mutex> lock(GdiLock());
    Dc* dc = static_cast<Dc*>(Find(handle, Kind::Dc));
    if (!dc || (mode != OPAQUE && mode != TRANSPARENT))
        return 0;
    return std::exchange(dc->bkMode, mode);
}

UINT SetTextAlign(HDC handle, UINT align)
{
    std::lock_guard<std::mutex> lock(GdiLock());
    Dc* dc = static_cast<Dc*>(Find(handle, Kind::Dc));
    // TA_LEFT | TA_TOP is 0 and so a valid previous value, which is why failure is reported as
    // GDI_ERROR instead of 0.
    if (!dc || align != (TA_LEFT | TA_TOP))
        return GDI_ERROR;
    return std::exchange(dc->align, align);
}

BOOL GetTextExtentPoint32W(HDC handle, LPCWSTR text, int count, SIZE* size)
{
    std::lock_guard<std::mutex> lock(GdiLock());
    Dc* dc = static_cast<Dc*>(Find(handle, Kind::Dc));
    if (!dc || !dc->font->face || !size || count < 0 || (!text && count > 0))
        return FALSE;
    return Measure(*dc->font, text, count, size) ? TRUE : FALSE;
}

BOOL GetTextMetricsW(HDC handle, TEXTMETRICW* metrics)
{
    std::lock_guard<std::mutex> lock(GdiLock());
    Dc* dc = static_cast<Dc*>(Find(handle, Kind::Dc));
    if (!dc || !dc->font->face || !metrics)
        return FALSE;
    Font& font = *dc->font;
    *metrics = TEXTMETRICW{};
    metrics->tmAscent = font.ascent;
    metrics->tmDescent = font.descent;
    metrics->tmHeight = font.ascent + font.descent;
    // emSize is in 1/64 pixel and is rounded to whole pixels: a cell of 20 with emSize 1146 gives
    // 20 - 18 = 2.
    metrics->tmInternalLeading = metrics->tmHeight - LONG((font.emSize + 32) >> 6);
    metrics->tmWeight = font.face->bold || font.synthBold ? FW_BOLD : FW_NORMAL;
    // The widths are taken from the advances of x and W. A glyph that fails to load leaves its
    // field at 0 without failing the call.
    int advance = 0;
    if (LoadGlyph(font, L'x', false, &advance))
        metrics->tmAveCharWidth = advance;
    if (LoadGlyph(font, L'W', false, &advance))
        metrics->tmMaxCharWidth = advance;
    return TRUE;
}

BOOL ExtTextOutW(HDC handle, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count, const INT* dx)
{
    std::lock_guard<std::mutex> lock(GdiLock());
    Dc* dc = static_cast<Dc*>(Find(handle, Kind::Dc));
    if (!dc || !dc->font->face || (!text && count > 0) || count > 0x7FFFFFFF)
        return FALSE;
    Bitmap& bitmap = *dc->bitmap;
    Font& font = *dc->font;
    const int cellHeight = font.ascent + font.descent;
    // With a rectangle, the background is filled once here, whatever the text covers; without one,
    // ETO_OPAQUE fills cell by cell in the loop.
    if ((options & ETO_OPAQUE) && rect)
        FillRect(bitmap, rect->left, rect->top, rect->right, rect->bottom, dc->bkColor);
    int pen = x;
    const int baseline = y + font.ascent;
    for (UINT i = 0; i < count; ++i) {
        int advance = 0;
        // Rendering leaves the glyph in the face's single slot, which the next LoadGlyph on that
        // face overwrites, so it is blended before the loop moves on. A failure returns at once,
        // and glyphs drawn earlier stay in the bitmap.
        if (!LoadGlyph(font, text[i], true, &advance))
            return FALSE;
        // Caller-supplied spacing replaces the font's advance for both the cell fill and the pen
        // movement.
        const int step = dx ? dx[i] : advance;
        if ((options & ETO_OPAQUE && !rect) || dc->bkMode == OPAQUE)
            FillRect(bitmap, pen, y, pen + step, y + cellHeight, dc->bkColor);
        const FT_Bitmap& glyph = font.face->face->glyph->bitmap;
        const int left = pen + font.face->face->glyph->bitmap_left;
        // bitmap_top counts upwards from the baseline while y grows downwards: y 10 with ascent 16
        // puts the baseline at 26, and a bitmap_top of 12 starts the glyph at row 14.
        const int top = baseline - font.face->face->glyph->bitmap_top;
        for (unsigned row = 0; row < glyph.rows; ++row) {
            const int py = top + int(row);
            if (py < 0 || py >= bitmap.height)
                continue;
            const unsigned char* src = glyph.buffer + std::ptrdiff_t(row) * glyph.pitch;
            std::uint8_t* dst = bitmap.Row(py);
            for (unsigned col = 0; col < glyph.width; ++col) {
                const int px = left + int(col);
                if (px < 0 || px >= bitmap.width)
                    continue;
                // Mono bitmaps pack eight pixels to a byte, highest bit first: column 10 is bit 5
                // of byte 1. The bit becomes coverage 0 or 255.
                unsigned coverage = glyph.pixel_mode == FT_PIXEL_MODE_MONO
                                        ? ((src[col >> 3] >> (7 - (col & 7))) & 1) * 255
                                        : src[col];
                if (coverage)
                    Blend(dst + std::size_t(px) * 4, dc->textColor, coverage);
            }
        }
        pen += step;
    }
    if (font.underline && count > 0) {
        FT_Face face = font.face->face;
        // Underline metrics are in font units, so they are scaled by the em size in pixels over
        // units per em.
        const double scale = double(font.emSize) / 64.0 / (face->units_per_EM ? face->units_per_EM : 2048);
        const int thickness = std::max(1, int(std::lround(face->underline_thickness * scale)));
        // The position is the middle of the line and negative below the baseline, hence the
        // subtraction and the half thickness. At 20 pixels per em of 2048 units, position -217 and
        // thickness 150 give a line one pixel thick, two rows below the baseline.
        const int top = baseline - int(std::lround(face->underline_position * scale)) - thickness / 2;
        for (int py = std::max(top, 0); py < std::min(top + thickness, bitmap.height); ++py) {
            std::uint8_t* dst = bitmap.Row(py);
            for (int px = std::max(x, 0); px < std::min(pen, bitmap.width); ++px)
                Blend(dst + std::size_t(px) * 4, dc->textColor, 255);
        }
    }
    return TRUE;
}
