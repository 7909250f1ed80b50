// CanvasUnfaded: the fade of a canvas's per-pixel alpha and the zoom of a
// faded canvas, in one place.  The rule:
//
//  1. A fade (Fade) scales every pixel's alpha of the surface by
//     factor / 255 and first keeps a copy of the pixels before it, with
//     their hash and the factor.  Surfaces the zoom cache does not keep
//     (CanvasZoomCache::Keeps) keep no copy.
//  2. The copy stands for the surface only while the surface still holds
//     exactly the pixels that fade made (HeldBy): anything drawn into it
//     since, or a new size or format, and the copy is not used.
//  3. A surface so held is zoomed (Zoom) from the copy, and the zoomed
//     picture faded by the same factor: the turn then depends on the
//     picture alone, so the cache meets it again on every frame of a fade.
//     Any other surface is zoomed as it is.
//
// Owned by one Canvas (its copy is freed with it or by Forget).  Depends
// on SDL 1.2 and the zoom cache.  Main thread only.
#pragma once

#include <SDL.h>

#include <cstdint>

class CanvasZoomCache;

class CanvasUnfaded {
 public:
  CanvasUnfaded() = default;
  ~CanvasUnfaded() { Forget(); }
  CanvasUnfaded(const CanvasUnfaded&) = delete;
  CanvasUnfaded& operator=(const CanvasUnfaded&) = delete;

  // Keeps the surface's pixels (1.), then scales its alpha by factor / 255
  // (0..254; a 32-bit surface with an alpha channel).
  void Fade(SDL_Surface* surface, Uint32 factor);
  // The copy goes (a new surface, the canvas's end).
  void Forget();
  // Whether the surface still holds what the last fade made of the copy (2.).
  bool HeldBy(SDL_Surface* surface) const;
  // The surface turned and scaled by the cache, as a new surface the caller
  // frees (3.).
  SDL_Surface* Zoom(SDL_Surface* surface, CanvasZoomCache& cache, float angle, float zoomX, float zoomY,
                    bool smooth) const;

  // One row's alpha scaled by factor / 255 (factor 0..255), the colour kept;
  // the truncated quotient of a division.
  static void FadeRow(Uint32* row, int w, Uint32 amask, unsigned ashift, Uint32 factor);
  // The same fade of `row` written to `out` (w pixels each, apart), `row` kept.
  static void FadeRowTo(const Uint32* row, Uint32* out, int w, Uint32 amask, unsigned ashift, Uint32 factor);
  // Whether `faded` holds exactly what FadeRow makes of `row`.
  static bool FadedRowMatches(const Uint32* row, const Uint32* faded, int w, Uint32 amask, unsigned ashift,
                              Uint32 factor);

 private:
  // Copies the surface's pixels, alpha switch and colour key, with an
  // opaque surface alpha (the fade is the pixels', not the surface's).
  void Keep(SDL_Surface* surface, Uint32 factor);
  static void FadeSurface(SDL_Surface* surface, Uint32 factor);

  SDL_Surface* _pixels = nullptr;  // the pixels before the last fade
  uint64_t _hash = 0;              // their hash (the cache's key)
  Uint32 _factor = 255;            // the last fade
};
