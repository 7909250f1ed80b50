// CanvasTurn: a 32-bit picture turned and scaled with smoothing, pixel for
// pixel the picture SDL_gfx's rotozoomSurface makes (its size, its masks,
// its fixed-point steps and its interpolation), several times faster: the
// four neighbours of a pixel are read as two pairs and blended in 16-bit
// vector lanes, where SDL_gfx blends each channel on its own.  A sprite
// that turns and grows makes a new picture every frame, so this is the
// animated board's main cost.
//
// Depends on SDL 1.2.  Any thread; the source is only read.
#pragma once

#include <SDL.h>

class CanvasTurn {
 public:
  // `source` turned by `angle` degrees and scaled by `zoom`, smoothed: a new
  // surface the caller frees.  Null when the picture is not one this makes
  // (not 32 bits a pixel, no turn to make, a scale below SDL_gfx's limit, or
  // a size whose fixed-point steps would overflow): the caller asks
  // SDL_gfx then.
  static SDL_Surface* Make(SDL_Surface* source, double angle, double zoom);

  // A software surface of w x h pixels in `like`'s 32-bit masks whose pixels
  // are not cleared (the caller writes every one), with `spareRows` cleared
  // rows allocated below them.  SDL_FreeSurface frees it.  Null on a bad
  // size or when memory runs out.
  static SDL_Surface* NewUncleared(int w, int h, int spareRows, const SDL_PixelFormat* like);
};
