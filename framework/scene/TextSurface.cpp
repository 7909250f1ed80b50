#include "framework/scene/TextSurface.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "framework/core/Application.h"
#include "framework/scene/Canvas.h"
#include "framework/scene/Font.h"

namespace {

// The layout of SDL_ttf's blended output, used for composed lines too.
constexpr Uint32 kTextRmask = 0x00FF0000;
constexpr Uint32 kTextGmask = 0x0000FF00;
constexpr Uint32 kTextBmask = 0x000000FF;
constexpr Uint32 kTextAmask = 0xFF000000;

inline Uint32* TextRow(SDL_Surface* s, int y) {
  return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
}

// The pixel loops (ComposeGlyph to ShadowRow) stay out of line: the fuzz
// build leaves them out of its coverage by name
// (cmake/fuzz-coverage-ignore.txt), which an inlined copy would not be.

// Draws `glyph` onto `line` at (x, 0), keeping the stronger coverage where
// neighbouring characters overlap (every pixel has the one text colour).
[[gnu::noinline]] void ComposeGlyph(SDL_Surface* glyph, SDL_Surface* line, int x) {
  if (glyph->format->BytesPerPixel != 4) return;
  const SDL_PixelFormat* gf = glyph->format;
  const int rows = std::min(glyph->h, line->h);
  const int from = std::max(0, -x);
  const int to = std::min(glyph->w, line->w - x);
  for (int y = 0; y < rows; ++y) {
    const Uint32* src = TextRow(glyph, y);
    Uint32* dst = TextRow(line, y);
    for (int i = from; i < to; ++i) {
      Uint8 r, g, b, a;
      SDL_GetRGBA(src[i], const_cast<SDL_PixelFormat*>(gf), &r, &g, &b, &a);
      if (a == 0) continue;
      Uint32& d = dst[x + i];
      if (a > (d >> 24)) d = (static_cast<Uint32>(a) << 24) | (r << 16) | (g << 8) | b;
    }
  }
}

// One pixel of the fade: a covered pixel takes the untouched colour with its
// alpha scaled; an uncovered pixel keeps what it holds.
inline Uint32 FadePixel(Uint32 p, Uint32 old, Uint32 amask, Uint32 ashift, Uint32 factor) {
  const Uint32 a = (p & amask) >> ashift;
  // (x + 1 + (x >> 8)) >> 8 is x / 255 exactly for every x up to 255 * 255.
  const Uint32 x = a * factor;
  const Uint32 faded = (p & ~amask) | ((((x + 1 + (x >> 8)) >> 8) << ashift) & amask);
  return a ? faded : old;
}

// One row, in blocks of eight that the compiler vectorises, then the rest.
[[gnu::noinline]] void FadeRow(const Uint32* __restrict src, Uint32* __restrict dst, int w, Uint32 amask, Uint32 ashift, Uint32 factor) {
  constexpr int kBlock = 8;
  int i = 0;
  for (; i + kBlock <= w; i += kBlock) {
    for (int k = 0; k < kBlock; ++k) dst[i + k] = FadePixel(src[i + k], dst[i + k], amask, ashift, factor);
  }
  for (; i < w; ++i) dst[i] = FadePixel(src[i], dst[i], amask, ashift, factor);
}

// One row of the drop shadow at a new alpha: every pixel but the colour key
// takes the shadow's alpha bits.
[[gnu::noinline]] void FadeShadowRow(Uint32* row, int w, Uint32 colourMask, Uint32 colourKey, Uint32 alphaBits) {
  for (int i = 0; i < w; ++i) {
    const Uint32 colour = row[i] & colourMask;
    if (colour != colourKey) row[i] = colour | alphaBits;
  }
}

// One row of a new drop shadow: the shadow's pixel under every covered
// pixel of the text, the colour key elsewhere.
[[gnu::noinline]] void ShadowRow(const Uint32* src, Uint32* dst, int w, Uint32 pixel, Uint32 colourKey) {
  for (int i = 0; i < w; ++i) dst[i] = (src[i] & 0xFF000000) ? pixel : colourKey;
}

// A copy of a rendered line, pixel for pixel (a blit would blend it).
SDL_Surface* CopyLine(SDL_Surface* from) {
  const SDL_PixelFormat* f = from->format;
  SDL_Surface* copy = SDL_CreateRGBSurface(SDL_SWSURFACE, from->w, from->h, f->BitsPerPixel, f->Rmask, f->Gmask,
                                           f->Bmask, f->Amask);
  if (!copy || copy->format->BytesPerPixel != f->BytesPerPixel) {
    if (copy) SDL_FreeSurface(copy);
    return nullptr;
  }
  if (SDL_MUSTLOCK(from)) SDL_LockSurface(from);
  const size_t rowBytes = static_cast<size_t>(from->w) * f->BytesPerPixel;
  for (int y = 0; y < from->h; ++y)
    std::memcpy(static_cast<Uint8*>(copy->pixels) + static_cast<ptrdiff_t>(y) * copy->pitch,
                static_cast<const Uint8*>(from->pixels) + static_cast<ptrdiff_t>(y) * from->pitch, rowBytes);
  if (SDL_MUSTLOCK(from)) SDL_UnlockSurface(from);
  return copy;
}

}  // namespace

SDL_Surface* TextSurface::RenderLine(Font* font, const std::wstring& text, const Color& colour, int spacing) {
  if (!font || !font->GetRawFont() || text.empty()) return nullptr;
  SDL_Color c;
  c.r = colour.r;
  c.g = colour.g;
  c.b = colour.b;
  c.unused = colour.a;
  std::lock_guard<std::recursive_mutex> lock(Font::TtfLock());
  TTF_Font* f = font->GetRawFont();
  if (spacing == 0) {
    const std::vector<Uint16> wide = Font::ToUtf16(text);
    return TTF_RenderUNICODE_Blended(f, wide.data(), c);
  }
  // Each character lands where the measured prefix before it ends, moved by
  // `spacing` for every character before it.
  int w = 0, h = 0;
  if (!font->SizeLine(text, w, h)) return nullptr;
  const int n = static_cast<int>(text.size());
  const long total = static_cast<long>(w) + static_cast<long>(n - 1) * spacing;
  if (total < 1 || total > 32767 || h < 1) return nullptr;
  SDL_Surface* line = SDL_CreateRGBSurface(SDL_SWSURFACE, static_cast<int>(total), h, 32, kTextRmask, kTextGmask,
                                           kTextBmask, kTextAmask);
  if (!line) return nullptr;
  SDL_FillRect(line, nullptr, 0);
  for (int i = 0; i < n; ++i) {
    int prefixW = 0, prefixH = 0;
    if (i > 0) font->SizeLine(text.substr(0, static_cast<size_t>(i)), prefixW, prefixH);
    const Uint16 one[2] = {Font::ToUtf16(text.substr(static_cast<size_t>(i), 1))[0], 0};
    SDL_Surface* glyph = TTF_RenderUNICODE_Blended(f, one, c);
    if (!glyph) continue;  // a blank (a space renders nothing) or an unknown character
    if (SDL_MUSTLOCK(glyph)) SDL_LockSurface(glyph);
    ComposeGlyph(glyph, line, prefixW + i * spacing);
    if (SDL_MUSTLOCK(glyph)) SDL_UnlockSurface(glyph);
    SDL_FreeSurface(glyph);
  }
  return line;
}

TextSurface::TextSurface(const std::wstring& text, Font* font, Color colour, int alpha, int spacing) {
  _alpha = 255;
  _srcRect.Set(0, 0, 0, 0);
  _dstRect.Set(0, 0, 0, 0);
  _dropShadow = nullptr;
  _colorKeyValue = 0;
  if (text.empty()) {
    if (GetDebugFlag()) DebugVar2(1, L"TextSurface called with empty wstring.");
    return;
  }
  // The line is rendered once; the surface that fades is a copy of it.
  _textSurfaceOrig = RenderLine(font, text, colour, spacing);
  _textSurface = _textSurfaceOrig ? CopyLine(_textSurfaceOrig) : nullptr;
  if (!_textSurfaceOrig || !_textSurface) {
    const char* error = SDL_GetError();
    DebugVar2(-1, L"_textSurfaceOrig or _textSurface is NULL, GetError returns: %s", error ? error : "");
    DebugFlush();
    // Whichever rendering succeeded is freed here: the object stays empty.
    FreeOne(_textSurfaceOrig);
    FreeOne(_textSurface);
    return;
  }
  _srcRect.Set(0, 0, static_cast<short>(_textSurface->w), static_cast<short>(_textSurface->h));
  _dstRect.Set(_srcRect.x, _srcRect.y, _srcRect.w, _srcRect.h);
  if (alpha < 255) SetAlpha(alpha);
  SetName(L"Text Surface");
}

TextSurface::~TextSurface() {
  FreeOne(_textSurface);
  FreeOne(_textSurfaceOrig);
  FreeOne(_dropShadow);
}

void TextSurface::FreeOne(SDL_Surface*& s) {
  Canvas::FreeSurface(s);  // forgets it first when it is the stored hosted surface
  s = nullptr;
}

int TextSurface::GetW() { return static_cast<int>(static_cast<short>(_srcRect.w)); }

int TextSurface::GetH() { return static_cast<int>(static_cast<short>(_srcRect.h)); }

void TextSurface::Blit(Canvas* canvas, int dx, int dy) {
  if (!canvas) return;
  _dstRect.Offset(static_cast<short>(dx), static_cast<short>(dy));
  canvas->Blit(static_cast<const Fr::Rectangle&>(_dstRect), _textSurface, static_cast<const Fr::Rectangle&>(_srcRect));
  _dstRect.Offset(static_cast<short>(-dx), static_cast<short>(-dy));
}

void TextSurface::SetAlpha(int alpha) {
  if (alpha == _alpha) return;
  if (_dropShadow && _dropShadow->format->BytesPerPixel == 4) {
    const SDL_PixelFormat* f = _dropShadow->format;
    const Uint32 colourMask = f->Rmask | f->Gmask | f->Bmask;
    const Uint32 v = static_cast<Uint32>(alpha * _dropShadowAlpha / 255);
    if (SDL_MUSTLOCK(_dropShadow)) SDL_LockSurface(_dropShadow);
    for (int y = 0; y < _dropShadow->h; ++y)
      FadeShadowRow(TextRow(_dropShadow, y), _dropShadow->w, colourMask, _colorKeyValue, v << f->Ashift);
    if (SDL_MUSTLOCK(_dropShadow)) SDL_UnlockSurface(_dropShadow);
  }
  _alpha = alpha;
  if (!_textSurfaceOrig || !_textSurface) return;
  SDL_Surface* from = _textSurfaceOrig;
  SDL_Surface* to = _textSurface;
  const SDL_PixelFormat* f = from->format;
  if (f->BytesPerPixel != 4 || to->format->BytesPerPixel != 4 || from->w != to->w || from->h != to->h) return;
  const Uint32 amask = f->Amask;
  const Uint32 ashift = f->Ashift;
  const Uint32 factor = static_cast<Uint32>(std::clamp(alpha, 0, 255));
  const int w = from->w;
  for (int y = 0; y < from->h; ++y) FadeRow(TextRow(from, y), TextRow(to, y), w, amask, ashift, factor);
}

SDL_Surface* TextSurface::CreateDropShadow(Color& colour, int shadowAlpha) {
  if (!_textSurfaceOrig) return nullptr;
  FreeOne(_dropShadow);
  if (!Application::allowDropShadows) return nullptr;
  _dropShadowAlpha = shadowAlpha;
  colour.a = static_cast<unsigned char>(shadowAlpha);
  SDL_Surface* orig = _textSurfaceOrig;
  const SDL_PixelFormat* of = orig->format;
  SDL_Surface* shadow = SDL_CreateRGBSurface(SDL_SWSURFACE, GetW(), GetH(), of->BitsPerPixel, of->Rmask, of->Gmask,
                                             of->Bmask, 0xFF000000);
  if (!shadow) return nullptr;
  if (shadow->format->BytesPerPixel != 4 || of->BytesPerPixel != 4) {
    SDL_FreeSurface(shadow);
    return nullptr;
  }
  if (SDL_MUSTLOCK(shadow)) SDL_LockSurface(shadow);
  if (SDL_MUSTLOCK(orig)) SDL_LockSurface(orig);
  const Uint32 pixel = SDL_MapRGBA(shadow->format, colour.r, colour.g, colour.b, 0) |
                       (static_cast<Uint32>(shadowAlpha & 0xFF) << 24);
  _colorKeyValue = SDL_MapRGBA(shadow->format, 255, 255, 255, 0);
  const int w = std::min(shadow->w, orig->w);
  const int h = std::min(shadow->h, orig->h);
  for (int y = 0; y < h; ++y) ShadowRow(TextRow(orig, y), TextRow(shadow, y), w, pixel, _colorKeyValue);
  if (SDL_MUSTLOCK(orig)) SDL_UnlockSurface(orig);
  if (SDL_MUSTLOCK(shadow)) SDL_UnlockSurface(shadow);
  SDL_SetColorKey(shadow, SDL_SRCCOLORKEY | SDL_RLEACCEL, _colorKeyValue);
  _dropShadow = shadow;
  return shadow;
}

Color TextSurface::GetColorKey() {
  Color c(0, 0, 0, 255);
  if (_textSurfaceOrig) SDL_GetRGB(_textSurfaceOrig->format->colorkey, _textSurfaceOrig->format, &c.r, &c.g, &c.b);
  return c;
}
