// TextSurface: one line of text rendered once with SDL_ttf's blended
// renderer, kept as an untouched copy and a working copy whose alpha channel
// fades are rewritten from the untouched one (so alpha 255 restores every
// pixel exactly), with an optional hard-edged silhouette for drop shadows.
//
// Letter spacing 0 uses the stock blended renderer; any other spacing
// composes the line character by character, `spacing` extra pixels between
// consecutive characters, so the line is the measured width plus
// (n - 1) x spacing wide.  Rendering runs under Font::TtfLock.
//
// Built on the thread that builds a member (main or loading thread);
// SetAlpha and CreateDropShadow run on the main thread.  Depends on: Font,
// Canvas, Color, Rectangle, Application (the drop-shadow switch).
#pragma once

#include <SDL.h>

#include <string>

#include "framework/core/Color.h"
#include "framework/core/Debug.h"
#include "framework/core/Rectangle.h"

class Canvas;
class Font;

class TextSurface : public Debug {
 public:
  TextSurface(const std::wstring& text, Font* font, Color colour, int alpha, int spacing);
  ~TextSurface() override;
  TextSurface(const TextSurface&) = delete;
  TextSurface& operator=(const TextSurface&) = delete;

  // Null after a failed or empty rendering.
  virtual SDL_Surface* GetSurface() { return _textSurface; }
  virtual Fr::Rectangle& SrcRect() { return _srcRect; }
  virtual Fr::Rectangle& DstRect() { return _dstRect; }
  virtual int GetW();
  virtual int GetH();
  // Draws the working copy with its top-left corner at (dx, dy).
  virtual void Blit(Canvas* canvas, int dx, int dy);

  // Rewrites the working copy's alpha (and the silhouette's) for `alpha`.
  void SetAlpha(int alpha);
  int GetAlpha() const { return _alpha; }
  // The silhouette of the text in `colour` at `shadowAlpha` (colour's alpha
  // byte takes it too); null without a rendering or with shadows switched
  // off, in which case an older silhouette is freed.
  SDL_Surface* CreateDropShadow(Color& colour, int shadowAlpha);
  SDL_Surface* GetDropShadow() { return _dropShadow; }
  int GetDropShadowAlpha() const { return _dropShadowAlpha; }
  Color GetColorKey();
  // The untouched rendering (tests and benchmarks compare against it).
  SDL_Surface* GetOriginalSurface() { return _textSurfaceOrig; }

  // One line rendered blended in `colour` with `spacing` pixels between
  // characters: a new 32-bit surface with alpha that the caller frees, or
  // null (no font, empty text, SDL_ttf failure).  Takes Font::TtfLock.
  static SDL_Surface* RenderLine(Font* font, const std::wstring& text, const Color& colour, int spacing);

 private:
  void FreeOne(SDL_Surface*& s);

  SDL_Surface* _textSurfaceOrig = nullptr;
  SDL_Surface* _textSurface = nullptr;
  Fr::Rectangle _srcRect;
  Fr::Rectangle _dstRect;
  int _alpha = 255;
  SDL_Surface* _dropShadow = nullptr;
  int _dropShadowAlpha = 0;
  Uint32 _colorKeyValue = 0;
};
