// CanvasUnfaded: a canvas's fade, the pixels kept from before it, and the
// zoom that turns a faded canvas from them.
#include "framework/scene/CanvasUnfaded.h"

#include <cstring>
#include <vector>

#include "framework/scene/Canvas.h"
#include "framework/scene/CanvasZoomCache.h"

namespace {

inline Uint32* UnfadedRow(SDL_Surface* s, int y) {
  return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
}

// x / 255 without a division, exact for x up to 65534 (products of two
// 8-bit values).
inline Uint32 UnfadedDiv255(Uint32 x) { return (x + 1 + (x >> 8)) >> 8; }

// Locks a surface for the length of a scope when SDL needs it.
class UnfadedLock {
 public:
  explicit UnfadedLock(SDL_Surface* s) : _s(s) { Canvas::Lock(s); }
  ~UnfadedLock() { Canvas::Unlock(_s); }
  UnfadedLock(const UnfadedLock&) = delete;
  UnfadedLock& operator=(const UnfadedLock&) = delete;

 private:
  SDL_Surface* _s;
};

bool SameChannelMasks(const SDL_PixelFormat* a, const SDL_PixelFormat* b) {
  return a->Rmask == b->Rmask && a->Gmask == b->Gmask && a->Bmask == b->Bmask && a->Amask == b->Amask;
}

}  // namespace

// Built so the compiler makes it a vector loop: fixed shifts for the
// engine's own format (alpha in the top byte), no division; on processors
// with AVX2 the loop takes eight pixels a step.  The checking builds keep one
// version: the choice between the two is made before the thread checker has
// started, which it does not survive.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && !defined(__SANITIZE_THREAD__) && \
    !defined(__SANITIZE_ADDRESS__)
#define UNFADED_VECTOR_LOOP \
  __attribute__((optimize("tree-vectorize", "vect-cost-model=dynamic"), target_clones("avx2", "default")))
#elif defined(__GNUC__) && !defined(__clang__)
#define UNFADED_VECTOR_LOOP __attribute__((optimize("tree-vectorize", "vect-cost-model=dynamic")))
#else
#define UNFADED_VECTOR_LOOP
#endif

UNFADED_VECTOR_LOOP
void CanvasUnfaded::FadeRow(Uint32* __restrict row, int w, Uint32 amask, unsigned ashift, Uint32 factor) {
  if (amask == 0xFF000000u) {
    for (int i = 0; i < w; ++i) row[i] = (row[i] & 0xFFFFFFu) | (UnfadedDiv255(factor * (row[i] >> 24)) << 24);
    return;
  }
  for (int i = 0; i < w; ++i)
    row[i] = (row[i] & ~amask) | ((UnfadedDiv255(factor * ((row[i] & amask) >> ashift)) << ashift) & amask);
}

UNFADED_VECTOR_LOOP
void CanvasUnfaded::FadeRowTo(const Uint32* __restrict row, Uint32* __restrict out, int w, Uint32 amask,
                              unsigned ashift, Uint32 factor) {
  if (amask == 0xFF000000u) {
    for (int i = 0; i < w; ++i) out[i] = (row[i] & 0xFFFFFFu) | (UnfadedDiv255(factor * (row[i] >> 24)) << 24);
    return;
  }
  for (int i = 0; i < w; ++i)
    out[i] = (row[i] & ~amask) | ((UnfadedDiv255(factor * ((row[i] & amask) >> ashift)) << ashift) & amask);
}

// Whether `faded` is `row` faded by factor / 255 (FadeRow), in one pass
// without a copy: the differences of a row gathered and looked at once.
UNFADED_VECTOR_LOOP
bool CanvasUnfaded::FadedRowMatches(const Uint32* __restrict row, const Uint32* __restrict faded, int w, Uint32 amask,
                                    unsigned ashift, Uint32 factor) {
  Uint32 differ = 0;
  if (amask == 0xFF000000u) {
    for (int i = 0; i < w; ++i)
      differ |= ((row[i] & 0xFFFFFFu) | (UnfadedDiv255(factor * (row[i] >> 24)) << 24)) ^ faded[i];
    return differ == 0;
  }
  for (int i = 0; i < w; ++i)
    differ |= ((row[i] & ~amask) | ((UnfadedDiv255(factor * ((row[i] & amask) >> ashift)) << ashift) & amask)) ^
              faded[i];
  return differ == 0;
}

void CanvasUnfaded::FadeSurface(SDL_Surface* s, Uint32 factor) {
  const SDL_PixelFormat* f = s->format;
  if (f->BytesPerPixel != 4 || !f->Amask) return;
  const Uint32 amask = f->Amask;
  const unsigned ashift = f->Ashift;
  UnfadedLock lock(s);
  for (int y = 0; y < s->h; ++y) FadeRow(UnfadedRow(s, y), s->w, amask, ashift, factor);
}

void CanvasUnfaded::Fade(SDL_Surface* surface, Uint32 factor) {
  if (!surface) return;
  Keep(surface, factor);
  FadeSurface(surface, factor);
}

void CanvasUnfaded::Forget() {
  if (_pixels) SDL_FreeSurface(_pixels);
  _pixels = nullptr;
  _hash = 0;
  _factor = 255;
}

// The frames of a fade mostly copy the same picture again: then the copy
// and its hash are the last fade's.
void CanvasUnfaded::Keep(SDL_Surface* s, Uint32 factor) {
  if (!CanvasZoomCache::Keeps(s)) {
    Forget();
    return;
  }
  const SDL_PixelFormat* f = s->format;
  SDL_Surface* u = _pixels;
  if (u && (u->w != s->w || u->h != s->h || !SameChannelMasks(u->format, f))) {
    Forget();
    u = nullptr;
  }
  const bool fresh = !u;
  if (fresh) u = SDL_CreateRGBSurface(SDL_SWSURFACE, s->w, s->h, 32, f->Rmask, f->Gmask, f->Bmask, f->Amask);
  if (!u) {
    Forget();
    return;
  }
  _pixels = u;
  _factor = factor;
  bool same = !fresh;
  {
    UnfadedLock lock(s);
    const size_t rowBytes = static_cast<size_t>(s->w) * 4;
    for (int y = 0; y < s->h; ++y) {
      if (same && std::memcmp(UnfadedRow(u, y), UnfadedRow(s, y), rowBytes) == 0) continue;
      same = false;
      std::memcpy(UnfadedRow(u, y), UnfadedRow(s, y), rowBytes);
    }
  }
  SDL_SetAlpha(u, s->flags & (SDL_SRCALPHA | SDL_RLEACCELOK), SDL_ALPHA_OPAQUE);
  if (s->flags & SDL_SRCCOLORKEY)
    SDL_SetColorKey(u, SDL_SRCCOLORKEY, f->colorkey);
  else
    SDL_SetColorKey(u, 0, 0);
  SDL_SetClipRect(u, nullptr);
  if (!same && !CanvasZoomCache::PixelHash(u, _hash)) Forget();
}

// Row by row: the kept pixels faded again must be the surface's own.
bool CanvasUnfaded::HeldBy(SDL_Surface* s) const {
  SDL_Surface* u = _pixels;
  if (!s || !u || s->w != u->w || s->h != u->h || s->format->BytesPerPixel != 4) return false;
  const SDL_PixelFormat* f = u->format;
  if (!SameChannelMasks(s->format, f)) return false;
  UnfadedLock lock(s);
  for (int y = 0; y < u->h; ++y)
    if (!FadedRowMatches(UnfadedRow(u, y), UnfadedRow(s, y), u->w, f->Amask, f->Ashift, _factor)) return false;
  return true;
}

// A fade scales each pixel's alpha, which a turn carries along up to
// rounding: turning the kept pixels and fading the turned copy gives the
// same look as turning the faded ones, and a look the cache knows.
SDL_Surface* CanvasUnfaded::Zoom(SDL_Surface* s, CanvasZoomCache& cache, float angle, float zoomX, float zoomY,
                                 bool smooth) const {
  if (!s) return nullptr;
  if (!HeldBy(s)) return cache.Zoom(s, angle, zoomX, zoomY, smooth);
  return cache.ZoomHashed(_pixels, _hash, angle, zoomX, zoomY, smooth, _factor);
}
