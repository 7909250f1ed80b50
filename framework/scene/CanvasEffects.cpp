// Canvas: raw blits, drop shadows, surface alpha, frame copies, and the
// fade and zoom handed to CanvasUnfaded.
// Every pixel loop addresses rows by the surface pitch and stays inside the
// surfaces it reads and writes.
#include <SDL_rotozoom.h>

#include <algorithm>
#include <cstring>

#include "framework/core/Application.h"
#include "framework/scene/Canvas.h"
#include "framework/scene/CanvasZoomCache.h"
#include "framework/core/Rand15.h"

namespace {

// The pitch counts bytes and can be larger than four times the width, so the step is taken on a
// byte pointer and cast afterwards. The row number is not checked here; the callers keep it
// between 0 and h - 1.
inline Uint32* Row32(SDL_Surface* s, int y) {
  return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
}

inline Uint16* Row16(SDL_Surface* s, int y) {
  return reinterpret_cast<Uint16*>(static_cast<Uint8*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
}

// x / 255 without a division, exact for x up to 65534 (products of two
// 8-bit values).
inline Uint32 Div255(Uint32 x) { return (x + 1 + (x >> 8)) >> 8; }

// One shadow row of the engine's own 32-bit format (alpha in the top byte):
// the colour with the source's alpha scaled by `scale` (0..255).  Fixed
// shifts and no division, built so the compiler makes it a vector loop.
#if defined(__GNUC__) && !defined(__clang__)
__attribute__((optimize("tree-vectorize", "vect-cost-model=dynamic")))
#endif
void ShadowRowFromAlpha(const Uint32* __restrict from, Uint32* __restrict to, int w, Uint32 colour, Uint32 scale) {
  // The colour must arrive with its top byte clear, since the new alpha is only ORed in. With
  // scale 128 and a source alpha of 200 the product is 25600 and Div255 gives (25600 + 1 + 100) >>
  // 8 = 100.
  for (int i = 0; i < w; ++i) to[i] = colour | (Div255(scale * (from[i] >> 24)) << 24);
}

// `w` pixels written right to left: from[0] lands in to[w - 1].
#if defined(__GNUC__) && !defined(__clang__)
__attribute__((optimize("tree-vectorize", "vect-cost-model=dynamic")))
#endif
void MirrorRow(const Uint32* __restrict from, Uint32* __restrict to, int w) {
  // The two rows must not overlap: __restrict promises this to the compiler, and a row mirrored
  // onto itself would read pixels already overwritten.
  for (int i = 0; i < w; ++i) to[w - 1 - i] = from[i];
}

// Locks a surface for the length of a scope when SDL needs it.
class SurfaceLock {
 public:
  explicit SurfaceLock(SDL_Surface* s) : _s(s) { Canvas::Lock(s); }
  ~SurfaceLock() { Canvas::Unlock(_s); }
  // A copy would unlock the same surface a second time when it goes out of scope.
  SurfaceLock(const SurfaceLock&) = delete;
  SurfaceLock& operator=(const SurfaceLock&) = delete;

 private:
  SDL_Surface* _s;
};

// The raw copy of both RawBlit forms: w x h pixels from (sx, sy) of s to
// (x, y) of d, clipped by d's clip rectangle.
bool RawCopy(SDL_Surface* s, SDL_Surface* d, int sx, int sy, int x, int y, int w, int h) {
  // Cutting the left or top edge moves the source start by the same amount, so the remaining
  // pixels keep their place. With clip.x 10, x 4, sx 0 and w 20, the overlap is 6 and the copy
  // goes on with x 10, sx 6 and w 14.
  if (!s || !d) return false;
  const SDL_Rect& clip = d->clip_rect;
  if (x < clip.x) {
    int over = clip.x - x;
    x += over;
    sx += over;
    w -= over;
  }
  if (w <= 0) return false;
  if (y < clip.y) {
    int over = clip.y - y;
    y += over;
    sy += over;
    h -= over;
  }
  if (h <= 0) return false;
  // The right and bottom edges only shorten the copy; the source start stays where it is.
  if (x + w > clip.x + clip.w) w = clip.x + clip.w - x;
  if (y + h > clip.y + clip.h) h = clip.y + clip.h - y;
  if (w <= 0 || h <= 0) return false;
  // The clip rectangle bounds the destination only. A source rectangle that still reaches outside
  // its surface is refused as a whole, not trimmed, and nothing is drawn.
  if (x < 0 || y < 0 || sx < 0 || sy < 0) return false;
  if (sx + w > s->w || sy + h > s->h || x + w > d->w || y + h > d->h) return false;

  if (s->format->BytesPerPixel != 4 || d->format->BytesPerPixel != 4) {
    // A visible marker where a copy between these formats was asked for.
    SDL_Rect marker{static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(w), static_cast<Uint16>(h)};
    // The fill happens before any lock is taken, and the caller gets true although no source pixel
    // was copied.
    SDL_FillRect(d, &marker, static_cast<Uint32>(Rand15::Next() * Rand15::Next()));
    Canvas::UpdateRect(d, x, y, w, h);
    return true;
  }
  {
    SurfaceLock lockS(s);
    SurfaceLock lockD(d);
    const SDL_PixelFormat* fs = s->format;
    const SDL_PixelFormat* fd = d->format;
    // Only an exchange of red and blue is converted. Layouts that are equal, or differ in some
    // other way, go through the memcpy bit for bit.
    const bool same = fs->Rmask == fd->Rmask && fs->Gmask == fd->Gmask && fs->Bmask == fd->Bmask && fs->Amask == fd->Amask;
    const bool swapped = !same && fd->Rmask == fs->Bmask && fd->Bmask == fs->Rmask && fd->Gmask == fs->Gmask &&
                         fd->Amask == fs->Amask;
    for (int row = 0; row < h; ++row) {
      const Uint32* from = Row32(s, sy + row) + sx;
      Uint32* to = Row32(d, y + row) + x;
      if (swapped) {
        for (int i = 0; i < w; ++i) {
          Uint32 p = from[i];
          // Green and alpha stay in place while the outer colour bytes trade: 0x80112233 becomes
          // 0x80332211.
          to[i] = (p & 0xFF00FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu);
        }
      } else {
        // Nothing is blended and the source's colour key is not looked at; the alpha bytes arrive
        // as they are.
        std::memcpy(to, from, static_cast<size_t>(w) * 4);
      }
    }
  }
  // The inner block has ended, so both locks are released by now; SDL_UpdateRect must not run on a
  // locked screen.
  Canvas::UpdateRect(d, x, y, w, h);
  return true;
}

}  // namespace

// Draws between the two given surfaces; the canvas's own surface takes no part. The null test
// comes first because the source's size is read for the call.
bool Canvas::RawBlit(SDL_Surface* src, SDL_Surface* dst, int x, int y) {
  if (!src) return false;
  return RawCopy(src, dst, 0, 0, x, y, src->w, src->h);
}

// Only the position of dst counts. The size comes from srcRect, so the picture is not scaled.
bool Canvas::RawBlit(Fr::Rectangle& dst, Canvas& src, Fr::Rectangle& srcRect) {
  return RawCopy(src.GetSurface(), _surface, srcRect.x, srcRect.y, dst.x, dst.y, srcRect.w, srcRect.h);
}

// Surfaces of any depth but 16 bits are handed back themselves. A 16-bit one is converted into
// _copy32, which is deleted and rebuilt on each such call, so callers must not hold on to an
// earlier answer.
SDL_Surface* Canvas::Get32Surface() {
  if (!_surface || _surface->format->BitsPerPixel != 16) return _surface;
  delete _copy32;
  _copy32 = new Canvas(_surface->w, _surface->h, Get32PixelFormat());
  _copy32->SetName(L"_rotoTemp");
  // With a colour key still set the blit would skip the keyed pixels, and the corner pixel read
  // below would not carry the background colour.
  ClearColorKey();
  const int saved = _alpha;
  // The surface alpha is raised to full for the blit, so the colours arrive unblended. The saved
  // value is then set on both the copy and this canvas.
  if (saved != 255) SDL_SetAlpha(_surface, SDL_SRCALPHA, 255);
  _copy32->Blit(_surface, 0, 0);
  _copy32->Lock();
  if (saved != 255) {
    _copy32->SetAlpha(saved);
    SetAlpha(saved);
  }
  // The top left pixel is taken as the background colour, and every pixel of that colour becomes
  // transparent in the copy.
  Color key = _copy32->GetPixel(0, 0);
  _copy32->SetColorKey(key, false);
  _copy32->Unlock();
  return _copy32->GetSurface();
}

// Builds the shadow as a silhouette of the source in colour c. The old shadow goes first, even
// when shadows are switched off, and c.a is overwritten in the caller's colour. A source with an
// alpha channel has that alpha scaled; one without is cut out by the colour of its top left pixel.
SDL_Surface* Canvas::CreateDropShadow(Color& c, int alpha) {
  DeleteDropShadow();
  if (!Application::allowDropShadows) return nullptr;
  SDL_Surface* src = _dropShadowSource ? _dropShadowSource : _surface;
  _dropShadowAlpha = alpha;
  c.a = static_cast<unsigned char>(alpha);
  // The depth tested is that of the canvas's surface, not of the shadow source, and the 16-bit
  // path works from the canvas's surface alone.
  if (_surface && _surface->format->BitsPerPixel == 16) return CreateDropShadow16(c, alpha);
  if (!src) return nullptr;
  if (src->format->BytesPerPixel != 4) {
    DebugVar2(-1, L"Drop shadows need a 32-bit source, this one has %d bits", src->format->BitsPerPixel);
    return nullptr;
  }
  const SDL_PixelFormat* f = src->format;
  const Uint32 colourMask = f->Rmask | f->Gmask | f->Bmask;
  SDL_Surface* shadow;
  if (f->Amask) {
    // A surface in the source's format whose every pixel is written below
    // from the source's pixel, with the source's alpha blending switch.
    shadow = SDL_CreateRGBSurface(SDL_SWSURFACE, src->w, src->h, f->BitsPerPixel, f->Rmask, f->Gmask, f->Bmask, f->Amask);
    if (!shadow) return nullptr;
    // SDL switches blending on for a surface created with an alpha mask, so it has to be switched
    // off when the source does not blend.
    if (!(src->flags & SDL_SRCALPHA)) SDL_SetAlpha(shadow, 0, SDL_ALPHA_OPAQUE);
    // SDL_MapRGB sets the alpha bits to opaque. They are masked off here, or the scaled alpha ORed
    // in per pixel would have no effect.
    const Uint32 colour = SDL_MapRGB(src->format, c.r, c.g, c.b) & colourMask;
    const Uint32 scale = static_cast<Uint32>(alpha);
    // Locals, so the pixel stores cannot alias the format and the loop
    // stays a plain vector loop.
    const Uint32 amask = f->Amask;
    const unsigned ashift = f->Ashift, aloss = f->Aloss;
    const int w = src->w;
    SurfaceLock lockS(src);
    SurfaceLock lockD(shadow);
    for (int y = 0; y < src->h; ++y) {
      const Uint32* from = Row32(src, y);
      Uint32* to = Row32(shadow, y);
      // The fast row needs 8 bits of alpha in the top byte. The limit on scale keeps the product
      // at 255 * 255 = 65025 or less, within the range where Div255 is exact.
      if (amask == 0xFF000000u && aloss == 0 && scale <= 255) {
        ShadowRowFromAlpha(from, to, w, colour, scale);
      } else {
        for (int i = 0; i < w; ++i) {
          Uint32 a = ((from[i] & amask) >> ashift) << aloss;
          to[i] = colour | ((scale * a / 255) << ashift);
        }
      }
    }
  } else {
    // The source has no alpha, so the shadow gets its own in the top byte; the source's colour
    // masks must leave that byte free.
    shadow = SDL_CreateRGBSurface(SDL_SWSURFACE, src->w, src->h, f->BitsPerPixel, f->Rmask, f->Gmask, f->Bmask,
                                  0xFF000000u);
    if (!shadow) return nullptr;
    const Uint32 colour = SDL_MapRGB(shadow->format, c.r, c.g, c.b) & colourMask;
    SurfaceLock lockS(src);
    SurfaceLock lockD(shadow);
    // Only the colour bits are compared, because the unused byte of a pixel without alpha can hold
    // any value.
    const Uint32 key = Row32(src, 0)[0] & colourMask;
    const int w = src->w;
    for (int y = 0; y < src->h; ++y) {
      const Uint32* from = Row32(src, y);
      Uint32* to = Row32(shadow, y);
      for (int i = 0; i < w; ++i)
        to[i] = (from[i] & colourMask) == key ? 0 : (colour | (static_cast<Uint32>(alpha & 0xFF) << 24));
    }
  }
  // The canvas keeps the same surface it returns, so a later SetAlpha also changes what the caller
  // holds.
  _dropShadow = shadow;
  return shadow;
}

// The colour is not used: the shadow is black, cut out by the surface's top left pixel.
SDL_Surface* Canvas::CreateDropShadow16(Color&, int alpha) {
  if (!_surface || _surface->format->BitsPerPixel != 16) return nullptr;
  DeleteDropShadow();
  _dropShadowAlpha = alpha;
  const SDL_PixelFormat* f = _surface->format;
  SDL_Surface* shadow = SDL_CreateRGBSurface(SDL_SWSURFACE, _surface->w, _surface->h, 16, f->Rmask, f->Gmask, f->Bmask, 0);
  if (!shadow) return nullptr;
  _shadowKeyColor = SDL_MapRGB(shadow->format, 255, 255, 255);
  Uint16 key;
  {
    SurfaceLock lockS(_surface);
    SurfaceLock lockD(shadow);
    key = Row16(_surface, 0)[0];
    for (int y = 0; y < _surface->h; ++y) {
      const Uint16* from = Row16(_surface, y);
      Uint16* to = Row16(shadow, y);
      for (int i = 0; i < _surface->w; ++i) to[i] = from[i] == key ? key : 0;
    }
  }
  // The 16-bit surface is created without an alpha mask, so the key hides the background and one
  // surface alpha fades the rest.
  SDL_SetColorKey(shadow, SDL_SRCCOLORKEY, key);
  SDL_SetAlpha(shadow, SDL_SRCALPHA, static_cast<Uint8>(alpha));
  _dropShadow = shadow;
  return shadow;
}

// Fades the surface and its shadow together. The shadow's alpha is worked out from the stored
// _dropShadowAlpha, which is left alone, so repeated calls do not add up: a = 128 with a shadow
// alpha of 100 gives 12800 / 255 = 50.
void Canvas::SetAlpha(int a) {
  if (!_surface) return;
  _alpha = a;
  const Uint32 flags = SDL_SRCALPHA | (HasRLE() ? SDL_RLEACCEL : 0);
  SDL_SetAlpha(_surface, flags, static_cast<Uint8>(a));
  if (!_dropShadow) return;
  const int shadowAlpha = a * _dropShadowAlpha / 255;
  if (_dropShadow->format->BitsPerPixel == 16) {
    SDL_SetAlpha(_dropShadow, flags, static_cast<Uint8>(shadowAlpha));
    return;
  }
  if (_dropShadow->format->BytesPerPixel != 4) return;
  const Uint32 colourMask = ~_dropShadow->format->Amask;
  const Uint32 alphaBits = (static_cast<Uint32>(shadowAlpha) << _dropShadow->format->Ashift) & ~colourMask;
  const Uint32 key = _shadowKeyColor;
  const int w = _dropShadow->w;
  SurfaceLock lock(_dropShadow);
  for (int y = 0; y < _dropShadow->h; ++y) {
    Uint32* row = Row32(_dropShadow, y);
    for (int i = 0; i < w; ++i) {
      if ((row[i] & colourMask) != key) row[i] = (row[i] & colourMask) | alphaBits;
    }
  }
}

// Copies from (rect->x, rect->y) without converting formats; rect->w plays no part. With a source
// 100 wide, rect->x 60 and a destination 64 wide, 40 columns are copied. Surfaces that are not
// 32-bit are left untouched, and the fade is skipped with them.
void Canvas::CopyRows(SDL_Rect* rect, Canvas* dst, bool mirrorX, bool mirrorY) {
  if (!rect || !dst || !_surface || !dst->_surface) return;
  SDL_Surface* s = _surface;
  SDL_Surface* d = dst->_surface;
  if (s->format->BytesPerPixel != 4 || d->format->BytesPerPixel != 4) return;
  if (rect->x < 0 || rect->y < 0) return;
  // The destination's row is the copied width; both surfaces bound it.
  const int width = std::min<int>(d->w, s->w - rect->x);
  const int rows = std::min<int>({static_cast<int>(rect->h), d->h, s->h - rect->y});
  if (width > 0 && rows > 0) {
    const bool trace = _trace && GetDebugFlag();
    SurfaceLock lockS(s);
    SurfaceLock lockD(d);
    for (int r = 0; r < rows; ++r) {
      const Uint32* from = Row32(s, rect->y + r) + rect->x;
      // A vertical mirror counts up from the destination's last row, so a short copy sits at the
      // bottom: 4 rows into a height of 10 fill rows 9 to 6.
      Uint32* to = Row32(d, mirrorY ? d->h - 1 - r : r);
      if (!mirrorX) {
        std::memcpy(to, from, static_cast<size_t>(width) * 4);
      } else {
        // A mirrored row is aligned to the right edge. For 40 pixels into a width of 64 it starts
        // at column 24, and the first source pixel lands in column 63.
        MirrorRow(from, to + d->w - width, width);
      }
      if (trace)
        for (int i = 0; i < width; ++i) DebugVar2(0, L"Pixel = %d, %d, %d", i, r, static_cast<int>(from[i]));
    }
  }
  // The copy has just brought in unfaded alpha, so the destination's fade has to be applied again
  // after each copy. At 255 there is nothing to fade.
  if (dst->_perPixelAlpha != 255) TransformPerPixelAlpha(dst);
}

void Canvas::CopyFrameNoMirror(SDL_Rect* rect, Canvas* dst) { CopyRows(rect, dst, false, false); }

// The plain copy goes through the virtual CopyFrameNoMirror, so a derived class can replace it;
// mirrored copies go straight to CopyRows.
void Canvas::CopyFrame(SDL_Rect* rect, Canvas* dst, bool mirrorX, bool mirrorY) {
  if (!mirrorX && !mirrorY)
    CopyFrameNoMirror(rect, dst);
  else
    CopyRows(rect, dst, mirrorX, mirrorY);
}

// Unlike CopyRows this places the pixels at (x, y) and applies no fade afterwards; rect->y is not
// used. The width test also guards the division by s->w.
void Canvas::CopyFrameInto(SDL_Rect* rect, Canvas* dst, int x, int y) {
  if (!rect || !dst || !_surface || !dst->_surface || rect->x < 0) return;
  SDL_Surface* s = _surface;
  SDL_Surface* d = dst->_surface;
  if (s->format->BytesPerPixel != 4 || d->format->BytesPerPixel != 4 || s->w < 1) return;
  const bool trace = _trace && GetDebugFlag();
  SurfaceLock lockS(s);
  SurfaceLock lockD(d);
  // The source is read as consecutive pixels from column rect->x of its
  // first row; each index is mapped back onto the source's own rows.
  for (int r = 0; r < rect->h; ++r) {
    const int ty = y + r;
    for (int i = 0; i < rect->w; ++i) {
      // With a source 10 wide, rect->x 2 and rect->w 4, the fourth row (r = 3) starts at index 2 +
      // 12 = 14, which is row 1, column 4.
      const long index = static_cast<long>(rect->x) + static_cast<long>(r) * rect->w + i;
      const long srow = index / s->w;
      // The index only grows, so once it passes the last source row there is nothing left to read.
      if (srow >= s->h) return;
      const int tx = x + i;
      // A pixel outside the destination is skipped, but its source index is still used up, so the
      // rest stay aligned.
      if (tx < 0 || ty < 0 || tx >= d->w || ty >= d->h) continue;
      Uint32 p = Row32(s, static_cast<int>(srow))[index % s->w];
      Row32(d, ty)[tx] = p;
      if (trace) DebugVar2(0, L"Pixel = %d, %d, %d", i, r, static_cast<int>(p));
    }
  }
}

void Canvas::TransformPerPixelAlpha(Canvas* c) {
  if (!c || !c->_surface) return;
  // Values from 0 to 254 fade; 255 means fully visible and leaves the pixels alone. The value and
  // the surface are both c's, not this canvas's.
  if (c->_perPixelAlpha < 0 || c->_perPixelAlpha > 254) return;
  SDL_Surface* s = c->_surface;
  const SDL_PixelFormat* f = s->format;
  if (f->BitsPerPixel != 32 || !f->Amask) return;
  c->_unfaded.Fade(s, static_cast<Uint32>(c->_perPixelAlpha));
}

SDL_Surface* Canvas::SuperZoomSurface(float angle, float zoomX, float zoomY, bool smooth) {
  if (!_surface) return nullptr;
  return _unfaded.Zoom(_surface, CanvasZoomCache::Main(), angle, zoomX, zoomY, smooth);
}
