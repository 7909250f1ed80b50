// The GDI calls the font cache builder makes: private font resources, memory
// device contexts, 32-bit DIB sections, fonts by face name, text extents and
// opaque text output.  Glyphs are rasterised with FreeType.
//
// A font's cell is its advance wide and ascent + descent high; text output
// with TA_LEFT | TA_TOP puts the baseline at the ascent below the given y.
// A font's height (CreateFontW, positive) is that cell height; a negative
// height is the em size.  Bold and italic are made up (emboldened or
// slanted outlines) when the face lacks them.
//
// Every call takes one process-wide lock, so loading threads may build
// font caches while other threads use GDI too.
#pragma once

#include "platform/win32/Win32Types.h"

typedef DWORD COLORREF;
typedef void* HGDIOBJ;
struct HFONT__;
typedef HFONT__* HFONT;
struct HBITMAP__;
typedef HBITMAP__* HBITMAP;

constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b)
{
    return COLORREF(r) | COLORREF(g) << 8 | COLORREF(b) << 16;
}
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
constexpr UINT GDI_ERROR = 0xFFFFFFFF;

// CreateFontW.
constexpr int FW_DONTCARE = 0;
constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;
constexpr DWORD ANSI_CHARSET = 0;
constexpr DWORD DEFAULT_CHARSET = 1;
constexpr DWORD OUT_DEFAULT_PRECIS = 0;
constexpr DWORD CLIP_DEFAULT_PRECIS = 0;
constexpr DWORD DEFAULT_QUALITY = 0;
constexpr DWORD NONANTIALIASED_QUALITY = 3;
constexpr DWORD ANTIALIASED_QUALITY = 4;
constexpr DWORD DEFAULT_PITCH = 0;
constexpr DWORD FIXED_PITCH = 1;
constexpr DWORD VARIABLE_PITCH = 2;

// Device context state.
constexpr int MM_TEXT = 1;
constexpr UINT TA_LEFT = 0;
constexpr UINT TA_TOP = 0;
constexpr UINT ETO_OPAQUE = 0x0002;
constexpr UINT ETO_CLIPPED = 0x0004;
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// DIB sections.
constexpr DWORD BI_RGB = 0;
constexpr UINT DIB_RGB_COLORS = 0;

struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;  // positive: bottom-up rows
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};

struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};

struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};

struct TEXTMETRICW {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
};

// Font files: the number of faces added (0 when the file is no font).  A
// file added n times stays until it has been removed n times.
int AddFontResourceW(LPCWSTR file);
BOOL RemoveFontResourceW(LPCWSTR file);
// A font from memory (the bytes are copied): a handle for
// RemoveFontMemResourceEx, null when the bytes hold no font; `count` gets the
// number of faces added.
HANDLE AddFontMemResourceEx(const void* font, DWORD size, void* reserved, DWORD* count);
BOOL RemoveFontMemResourceEx(HANDLE handle);

// A font of a face added with AddFontResourceW, matched by full name, then
// by family name (case-insensitively), preferring the weight and slant
// asked for.  Null when no face matches.
HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, LPCWSTR faceName);

// Memory device contexts only (the device argument must be null).
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
// 32 bits per pixel, BI_RGB, top-down or bottom-up; pixels start at 0.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset);
// Fonts and bitmaps; returns the object that was selected before (a stock
// object at first), null on failure.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// Fonts and bitmaps that no device context has selected.
BOOL DeleteObject(HGDIOBJ object);

int SetMapMode(HDC dc, int mode);
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF SetBkColor(HDC dc, COLORREF color);
int SetBkMode(HDC dc, int mode);
UINT SetTextAlign(HDC dc, UINT align);

BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, SIZE* size);
BOOL GetTextMetricsW(HDC dc, TEXTMETRICW* metrics);
// Draws into the selected bitmap: with ETO_OPAQUE (or an opaque background)
// the text's cells are filled with the background colour first; the glyph
// coverage blends the text colour over it.  Only TA_LEFT | TA_TOP.
BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count, const INT* dx);
