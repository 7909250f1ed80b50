/*
 * Computes by plain arithmetic the rectangle a back buffer fills in a drawable, and asks SDL for a
 * window's size in window coordinates and in drawable pixels.
 */
#include "platform/d3d8/PresentFit.h"

#include <SDL2/SDL.h>

#include <cmath>

#include "platform/d3d8/Direct3D8.h"

PresentRect D3D8PresentRect(int backWidth, int backHeight, int drawableWidth, int drawableHeight, bool keepAspect) {
  PresentRect r;
  if (backWidth <= 0 || backHeight <= 0 || drawableWidth <= 0 || drawableHeight <= 0) return r;
  if (!keepAspect) {
    r.width = drawableWidth;
    r.height = drawableHeight;
    return r;
  }
  // In 64 bits: which side limits the picture, without rounding.
  if (static_cast<long long>(drawableWidth) * backHeight <= static_cast<long long>(drawableHeight) * backWidth) {
    r.width = drawableWidth;
    r.height = static_cast<int>(std::lround(double(drawableWidth) * backHeight / backWidth));
  } else {
    // A 640x480 buffer in a 1920x1080 drawable comes here, since 1920 * 480 exceeds 1080 * 640:
    // height 1080, width 1440, and x below becomes 240.
    r.height = drawableHeight;
    r.width = static_cast<int>(std::lround(double(drawableHeight) * backWidth / backHeight));
  }
  r.x = (drawableWidth - r.width) / 2;
  r.y = (drawableHeight - r.height) / 2;
  return r;
}

bool D3D8WindowSizes(void* window, int* width, int* height, int* drawableWidth, int* drawableHeight) {
  SDL_Window* sdl = D3D8ResolveWindow(window);
  if (!sdl) return false;
  int w = 0, h = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(sdl, &w, &h);
  SDL_GL_GetDrawableSize(sdl, &dw, &dh);
  // Without a usable drawable size, one pixel per window unit is assumed.
  if (dw <= 0 || dh <= 0) {
    dw = w;
    dh = h;
  }
  if (width) *width = w;
  if (height) *height = h;
  if (drawableWidth) *drawableWidth = dw;
  if (drawableHeight) *drawableHeight = dh;
  return w > 0 && h > 0;
}
