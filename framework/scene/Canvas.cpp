/*
 * Wraps one SDL surface for filling, blitting, colour keys and partial updates, and frees it when
 * the canvas is destroyed. The constructors create or load a surface and pass it to Init, which
 * resets the rest of the state. Creation may fail and leave the canvas without a surface, which
 * the drawing methods answer by doing nothing or returning false. Drawing does not mark what it
 * changed: callers report areas through AddDirtyRect, and UpdateRects sends them to the screen and
 * empties the list.
 */
#include "framework/scene/Canvas.h"

#include <cstring>
#include <exception>

#include "framework/core/SDL_VideoWrapper.h"

// A marker and not a real format, since null already stands for the default one. It must be
// compared, as the constructors do, before a format is dereferenced.
SDL_PixelFormat* const Canvas::kPerPixelAlphaFormat = reinterpret_cast<SDL_PixelFormat*>(~static_cast<uintptr_t>(0));

// The canvas takes the surface over and its destructor frees it, so the caller must not.
Canvas::Canvas(SDL_Surface* surface) { Init(surface); }

Canvas::Canvas(int w, int h, SDL_PixelFormat* format) {
  SDL_Surface* s = nullptr;
  if (format == kPerPixelAlphaFormat) {
    s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000);
  } else {
    // If no default format has been set either, the canvas ends up without a surface.
    SDL_PixelFormat* f = format ? format : _defaultPixelFormat;
    if (f) s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, f->BitsPerPixel, f->Rmask, f->Gmask, f->Bmask, f->Amask);
  }
  Init(s);
}

// An empty path gives a canvas without a surface. A null format means the default one, and while
// none is set the image is loaded without conversion.
Canvas::Canvas(const std::wstring& path, SDL_PixelFormat* format) {
  SDL_Surface* s = nullptr;
  if (!path.empty()) {
    if (format == kPerPixelAlphaFormat)
      s = LoadImgToSurface(path);
    else if (format)
      s = LoadImgCompatibleToSurface(path, format);
    else if (_defaultPixelFormat)
      s = LoadImgCompatibleToSurface(path, _defaultPixelFormat);
    else
      s = LoadImgToSurface(path);
  }
  Init(s);
}

Canvas::~Canvas() {
  FreeSurface(_surface);
  _surface = nullptr;
  FreeSurface(_dropShadow);
  _dropShadow = nullptr;
  delete _copy32;
  _unfaded.Forget();
  // The list owns its rectangles, so entries not yet updated are freed here.
  for (Fr::Rectangle* r : _dirtyRects) delete r;
}

// Runs from the constructors and deletes what the members hold, so _dropShadow and _copy32 need
// null initialisers in the class. A surface held before is overwritten, not freed.
void Canvas::Init(SDL_Surface* surface) {
  _alpha = 255;
  _perPixelAlpha = 255;
  _hasColorKey = false;
  DeleteDropShadow();
  _shadowKeyColor = 0;
  _dropShadowSource = nullptr;
  delete _copy32;
  _copy32 = nullptr;
  _unfaded.Forget();
  if (surface) {
    SetSurface(surface);
    _hasSurface = true;
  } else {
    _surface = nullptr;
    _hasSurface = false;
  }
  SetName(L"Canvas");
}

void Canvas::DeleteDropShadow() {
  FreeSurface(_dropShadow);
  _dropShadow = nullptr;
}

// Does not free the previous surface; that is up to the caller. Pending rectangles were trimmed to
// the old size and are dropped.
void Canvas::SetSurface(SDL_Surface* surface) {
  _surface = surface;
  ClearDirtyRects();
}

bool Canvas::Lock() { return Lock(_surface); }

void Canvas::Unlock() { Unlock(_surface); }

Color Canvas::GetPixel(int x, int y) { return GetPixel(_surface, x, y); }

void Canvas::SetPixel(int x, int y, Color& c) { SetPixel(_surface, x, y, c); }

// Maps the colour to the surface's format and back, giving the shade that can really be stored.
// With 5 bits of red, 100 and 103 come out equal. The result is also written into c.
Color Canvas::MatchColor(Color& c) {
  if (_surface) {
    Uint32 mapped = SDL_MapRGB(_surface->format, c.r, c.g, c.b);
    SDL_GetRGB(mapped, _surface->format, &c.r, &c.g, &c.b);
  }
  return c;
}

int Canvas::GetW() { return _surface ? _surface->w : 0; }

int Canvas::GetH() { return _surface ? _surface->h : 0; }

// True means the canvas now owns r, which must come from new. False leaves r with the caller,
// possibly trimmed. False is also the answer when the area was merged into the last entry, so it
// does not mean the area was lost.
bool Canvas::AddDirtyRect(Fr::Rectangle* r, bool force) {
  if (!r) return false;
  if (!_offscreenDirtyRects && !force && !r->OnScreen()) return false;
  // The part left of the canvas is cut off: x -10 with width 30 becomes x 0 with width 20.
  if (r->x < 0) {
    r->w = static_cast<short>(r->w + r->x);
    r->x = 0;
  }
  if (r->y < 0) {
    r->h = static_cast<short>(r->h + r->y);
    r->y = 0;
  }
  // Without a surface GetW and GetH are 0, so the size drops to zero or below and the rectangle is
  // rejected.
  if (r->x + r->w > GetW()) r->w = static_cast<short>(GetW() - r->x);
  if (r->y + r->h > GetH()) r->h = static_cast<short>(GetH() - r->y);
  if (r->w < 1 || r->h < 1) return false;
  // Only the newest entry is tried for merging, which keeps adding cheap. Older entries may still
  // overlap the new one.
  if (!_dirtyRects.empty() && _dirtyRects.back() && _dirtyRects.back()->QuickIntersects(*r)) {
    _dirtyRects.back()->Union(*r);
    return false;
  }
  _dirtyRects.push_back(r);
  return true;
}

bool Canvas::AddDirtyRect(short x, short y, short w, short h, bool force) {
  auto* r = new Fr::Rectangle(x, y, w, h);
  if (AddDirtyRect(r, force)) return true;
  // Merged or rejected, the rectangle was not stored and is freed here.
  delete r;
  return false;
}

void Canvas::ClearDirtyRects() {
  while (!_dirtyRects.empty()) {
    Fr::Rectangle* r = _dirtyRects.front();
    _dirtyRects.pop_front();
    try {
      delete r;
    } catch (const std::exception&) {
      if (GetDebugFlag()) DebugVar2(0, L"WARNING: Exception caught in Canvas::ClearDirtyRects()");
      DebugFlush();
    }
  }
}

// Removes the entry by address, not by equal values. With del false the caller becomes its owner.
void Canvas::ClearDirtyRect(Fr::Rectangle* r, bool del) {
  for (auto it = _dirtyRects.begin(); it != _dirtyRects.end(); ++it) {
    if (*it == r) {
      _dirtyRects.erase(it);
      if (del) delete r;
      return;
    }
  }
}

int Canvas::DirtyRectCount() { return static_cast<int>(_dirtyRects.size()); }

void Canvas::UpdateRects() {
  if (_surface) {
    const int W = _surface->w;
    const int H = _surface->h;
    for (Fr::Rectangle* r : _dirtyRects) {
      // A null entry stands for the whole surface, so the remaining entries need no update of
      // their own.
      if (!r) {
        UpdateRect(_surface, 0, 0, W, H);
        break;
      }
      if (r->x < 0) r->x = 0;
      // SDL does not clip update rectangles, so they are fitted to the surface. On a width of 640,
      // x 700 with width 50 becomes x 639 with width 1.
      if (r->x >= W) r->x = static_cast<short>(W - 1);
      if (r->y < 0) r->y = 0;
      if (r->y >= H) r->y = static_cast<short>(H - 1);
      if (r->x + r->w > W) r->w = static_cast<short>(W - r->x);
      if (r->y + r->h > H) r->h = static_cast<short>(H - r->y);
      // SDL reads a zero size as the whole surface: an empty entry updates nothing.
      if (r->w < 1 || r->h < 1) continue;
      UpdateRect(_surface, r->x, r->y, r->w, r->h);
    }
  }
  ClearDirtyRects();
}

// True does not prove that a flip took place: a surface other than the video surface also returns
// true, with nothing flipped.
bool Canvas::Flip() {
  if (!_surface) return false;
  if (_surface == SDL_VideoWrapper::_stored_LastVideoSurface) ++SDL_VideoWrapper::_updateRectCount;
  // As UpdateRect: SDL flips only its video surface.
  if (_surface != SDL_GetVideoSurface()) return true;
  return SDL_Flip(_surface) == 0;
}

// Asks the surface itself, so a key set directly through SDL counts too, whatever _hasColorKey
// says.
bool Canvas::HasColorKey() { return _surface && (_surface->flags & SDL_SRCCOLORKEY); }

bool Canvas::SetColorKey(Color& c, bool rle) {
  if (!_surface) return false;
  _colorKey = SDL_MapRGB(_surface->format, c.r, c.g, c.b);
  _hasColorKey = true;
  return SDL_SetColorKey(_surface, SDL_SRCCOLORKEY | (rle ? SDL_RLEACCEL : 0), _colorKey) == 0;
}

Color Canvas::GetColorKey() {
  if (_hasColorKey) {
    return Color(static_cast<unsigned char>((_colorKey >> 16) & 0xFF), static_cast<unsigned char>((_colorKey >> 8) & 0xFF),
                 static_cast<unsigned char>(_colorKey & 0xFF), 255);
  }
  Color c(0, 0, 0, 255);
  if (_surface) SDL_GetRGB(_surface->format->colorkey, _surface->format, &c.r, &c.g, &c.b);
  return c;
}

bool Canvas::ClearColorKey() {
  _hasColorKey = false;
  if (!_surface) return false;
  return SDL_SetColorKey(_surface, 0, 0) == 0;
}

// SDL_Rect sizes are unsigned 16-bit values, so a width of -1 would turn into 65535. Negative
// sizes become 0, which clips everything away.
void Canvas::SetClipRect(const Fr::Rectangle& r) {
  if (!_surface) return;
  SDL_Rect rect{r.x, r.y, static_cast<Uint16>(r.w < 0 ? 0 : r.w), static_cast<Uint16>(r.h < 0 ? 0 : r.h)};
  SDL_SetClipRect(_surface, &rect);
}

// Null removes the limit and makes the whole surface drawable again.
void Canvas::SetClipRect(Fr::Rectangle* r) {
  if (!_surface) return;
  if (r)
    SetClipRect(*r);
  else
    SDL_SetClipRect(_surface, nullptr);
}

Fr::Rectangle Canvas::GetClipRect() {
  if (!_surface) return Fr::Rectangle();
  SDL_Rect rect;
  SDL_GetClipRect(_surface, &rect);
  return Fr::Rectangle(rect);
}

// The alpha of c is not used: SDL_MapRGB yields an opaque pixel.
bool Canvas::FillRect(const Fr::Rectangle& r, const Color& c) {
  if (!_surface) return false;
  SDL_Rect rect{r.x, r.y, static_cast<Uint16>(r.w < 0 ? 0 : r.w), static_cast<Uint16>(r.h < 0 ? 0 : r.h)};
  return SDL_VideoWrapper::SDL_FillRectWrapper(_surface, &rect, SDL_MapRGB(_surface->format, c.r, c.g, c.b)) == 0;
}

// Draws an outline one pixel thick, inside the rectangle: x 10 with width 5 covers columns 10 to
// 14.
void Canvas::DrawRect(const Fr::Rectangle& r, const Color& c) {
  if (!_surface || r.w < 1 || r.h < 1) return;
  Color colour = c;
  Lock();
  const int left = r.x, top = r.y, right = r.x + r.w - 1, bottom = r.y + r.h - 1;
  for (int y = top; y <= bottom; ++y) {
    if (y == top || y == bottom) {
      for (int x = left; x <= right; ++x) SetPixel(_surface, x, y, colour);
    } else {
      SetPixel(_surface, left, y, colour);
      SetPixel(_surface, right, y, colour);
    }
  }
  Unlock();
}

bool Canvas::Clear(const Color& c) {
  if (!_surface) return false;
  return SDL_FillRect(_surface, nullptr, SDL_MapRGB(_surface->format, c.r, c.g, c.b)) == 0;
}

// Copies the whole source and lets SDL clip it. Coordinates are narrowed to signed 16 bits, so
// they must fit that range.
bool Canvas::Blit(SDL_Surface* src, int x, int y) {
  if (!_surface || !src) return false;
  SDL_Rect d{static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
  return SDL_UpperBlit(src, nullptr, _surface, &d) == 0;
}

bool Canvas::Blit(Canvas& src, int x, int y) { return Blit(src.GetSurface(), x, y); }

// The size comes from srcRect alone. Of dst only the position counts, and nothing is scaled.
bool Canvas::Blit(const Fr::Rectangle& dst, SDL_Surface* src, const Fr::Rectangle& srcRect) {
  if (!_surface || !src) return false;
  SDL_Rect s{srcRect.x, srcRect.y, static_cast<Uint16>(srcRect.w < 0 ? 0 : srcRect.w),
             static_cast<Uint16>(srcRect.h < 0 ? 0 : srcRect.h)};
  SDL_Rect d{dst.x, dst.y, 0, 0};
  return SDL_VideoWrapper::SDL_BlitSurfaceWrapper(src, &s, _surface, &d) == 0;
}

bool Canvas::Blit(Fr::Rectangle& dst, Canvas& src, Fr::Rectangle& srcRect) {
  return Blit(static_cast<const Fr::Rectangle&>(dst), src.GetSurface(), static_cast<const Fr::Rectangle&>(srcRect));
}

bool Canvas::HasRLE() { return _surface && (_surface->flags & SDL_RLEACCELOK); }

// SDL changes the RLE flag only along with a colour key or alpha, so the present value is set
// again. On a surface without a colour key this also turns alpha blending on.
void Canvas::SetRLE(bool on, SDL_Surface* s) {
  if (!s) s = _surface;
  if (!s) return;
  if (s->flags & SDL_SRCCOLORKEY)
    SDL_SetColorKey(s, SDL_SRCCOLORKEY | (on ? SDL_RLEACCEL : 0), s->format->colorkey);
  else
    SDL_SetAlpha(s, SDL_SRCALPHA | (on ? SDL_RLEACCEL : 0), s->format->alpha);
}

// Takes the top left pixel as the transparent colour, so the image must have background there.
// With on false, rle has no effect.
void Canvas::UseTransparency(bool on, bool rle) {
  if (!on) {
    ClearColorKey();
    return;
  }
  Lock();
  Color c = GetPixel(0, 0);
  SetColorKey(c, rle);
  Unlock();
}

void Canvas::UseTransparency(Color& c, bool rle) {
  Lock();
  SetColorKey(c, rle);
  Unlock();
}

void Canvas::DumpSurface(SDL_Rect* rect, SDL_Surface* s) {
  if (!GetDebugFlag() || !s) return;
  const SDL_PixelFormat* f = s->format;
  DebugVar2(0, L"Rmask = %d", static_cast<int>(f->Rmask));
  DebugVar2(0, L"Gmask = %d", static_cast<int>(f->Gmask));
  DebugVar2(0, L"Bmask = %d", static_cast<int>(f->Bmask));
  DebugVar2(0, L"Amask = %d", static_cast<int>(f->Amask));
  DebugVar2(0, L"Rshift = %d", f->Rshift);
  DebugVar2(0, L"Gshift = %d", f->Gshift);
  DebugVar2(0, L"Bshift = %d", f->Bshift);
  DebugVar2(0, L"Ashift = %d", f->Ashift);
  DebugVar2(0, L"Rloss = %d", f->Rloss);
  DebugVar2(0, L"Gloss = %d", f->Gloss);
  DebugVar2(0, L"Bloss = %d", f->Bloss);
  DebugVar2(0, L"Aloss = %d", f->Aloss);
  DebugVar2(0, L"colorkey = %d", static_cast<int>(f->colorkey));
  DebugVar2(0, L"alpha = %d", f->alpha);
  // The pixel listing reads four bytes per pixel, so other depths stop after the format values.
  if (!rect || f->BytesPerPixel != 4) return;
  for (int row = rect->y; row < rect->y + rect->h && row < s->h; ++row) {
    for (int col = rect->x; col < rect->x + rect->w && col < s->w; ++col) {
      if (row < 0 || col < 0) continue;
      // Rows are pitch bytes apart, which may be more than the width times 4. The four bytes are
      // printed in memory order, not as red, green, blue and alpha.
      const auto* p = static_cast<const Uint8*>(s->pixels) + row * s->pitch + col * 4;
      DebugVar2(0, L"Pixel = %d, %d, %d, %d, %d, %d", row, col, p[0], p[1], p[2], p[3]);
    }
  }
}

Canvas* Canvas::CreateRGBCompatible(unsigned flags, int w, int h, SDL_PixelFormat* format) {
  // Only null is handled as a special case. Any other format is dereferenced below, so
  // kPerPixelAlphaFormat must not be passed.
  if (!format) return CreateRGBCompatible(flags, w, h);
  LockAll();
  Canvas* c = CreateRGB(flags, w, h, format->BitsPerPixel, format->Rmask, format->Gmask, format->Bmask, format->Amask);
  UnlockAll();
  return c;
}
