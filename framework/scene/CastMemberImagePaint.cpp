// CastMemberImage: painting into one dirty rectangle of a canvas, with the
// scaled and rotated picture, skewed rows, bold, the drop shadow and the
// additive blend.
#include <algorithm>

#include "framework/scene/AnimationManager.h"
#include "framework/core/Application.h"
#include "framework/scene/Canvas.h"
#include "framework/scene/Cast.h"
#include "framework/scene/CastMemberImage.h"
#include "framework/scene/Image.h"
#include "framework/core/SDL_VideoWrapper.h"

namespace {

// Rows of a skewed sprite are clipped against this width when the member's
// cast has no canvas.
constexpr int kDefaultSkewLimit = 800;

SDL_Rect SdlRect(int x, int y, int w, int h) {
  return SDL_Rect{static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(w < 0 ? 0 : w),
                  static_cast<Uint16>(h < 0 ? 0 : h)};
}

// A picture without an alpha channel whose surface alpha is zero leaves
// every pixel under it as it was: it is not blitted at all.
bool DrawsNothing(const SDL_Surface* src) {
  return src && src->format && (src->flags & SDL_SRCALPHA) && src->format->Amask == 0 &&
         src->format->alpha == SDL_ALPHA_TRANSPARENT;
}

void PlainBlit(SDL_Surface* src, SDL_Rect src1, SDL_Surface* dst, SDL_Rect dst1) {
  if (DrawsNothing(src)) return;
  SDL_VideoWrapper::SDL_BlitSurfaceWrapper(src, &src1, dst, &dst1);
}

}  // namespace

SDL_Surface* CastMemberImage::CreateScaledSurface(float rotation, float sx, float sy, bool smooth) {
  Canvas* canvas = _image ? _image->GetCanvas() : nullptr;
  SDL_Surface* s = canvas ? canvas->SuperZoomSurface(rotation, sx, sy, smooth) : nullptr;
  // SDL_gfx makes its surfaces with guard rows and then shortens them, so
  // the clip rectangle still covers the guard rows.  Once the surface is
  // run-length encoded, locking it (a hit test) decodes it into a buffer of
  // the short height, filled through that clip rectangle: reset it.
  if (s) SDL_SetClipRect(s, nullptr);
  return s;
}

void CastMemberImage::RefactorDropShadow() {
  // A frame shared with other sprites keeps no shadow and no source: one
  // from a scaled picture is this sprite's own.
  Canvas* canvas = !_image ? nullptr : _scaledSurface ? _image->GetOwnCanvas() : _image->GetCanvas();
  if (!canvas) return;
  canvas->DeleteDropShadow();
  canvas->SetDropShadowSourceSurface(_scaledSurface);
}

void CastMemberImage::CheckDropShadow() {
  Canvas* canvas = _image ? _image->GetCanvas() : nullptr;
  if (!canvas || (_shadowDx == 0 && _shadowDy == 0) || !Application::allowDropShadows) return;
  if (canvas->GetDropShadow()) return;
  canvas = _image->GetOwnCanvas();
  if (!canvas) return;
  Color c = _shadowColor;
  canvas->CreateDropShadow(c, _shadowAlpha * _alpha / 255);
}

int CastMemberImage::GetScaledX() {
  if (!_scaleOriginCentered) return GetX();
  const int frameW = _image ? _image->GetW() : GetW();
  return GetX() + (frameW - GetScaledWidth()) / 2;
}

int CastMemberImage::GetScaledY() {
  if (!_scaleOriginCentered) return GetY();
  const int frameH = _image ? _image->GetH() : GetH();
  return GetY() + (frameH - GetScaledHeight()) / 2;
}

int CastMemberImage::GetScaledWidth() {
  if (_scaledSurface) return _scaledSurface->w;
  return _image ? _image->GetW() : 0;
}

int CastMemberImage::GetScaledHeight() {
  if (_scaledSurface) return _scaledSurface->h;
  return _image ? _image->GetH() : 0;
}

void CastMemberImage::Paint(Canvas* canvas, Fr::Rectangle* dirty) {
  Canvas* from = _image ? _image->GetCanvas() : nullptr;
  SDL_Surface* dst = canvas ? canvas->GetSurface() : nullptr;
  if (!from || !from->GetSurface() || !dst) return;
  const Fr::Rectangle savedClip = canvas->GetClipRect();
  // Without a dirty rectangle (the cursor) the whole canvas is the area.
  Fr::Rectangle area = dirty ? *dirty : Fr::Rectangle(0, 0, static_cast<short>(dst->w), static_cast<short>(dst->h));
  canvas->SetClipRect(area);
  const int justify = JustifyOffset();

  if (ShowDropShadow()) {
    CheckDropShadow();
    if (SDL_Surface* shadow = from->GetDropShadow()) {
      const Fr::Rectangle r = GetScaledRect();
      const int x = static_cast<int>(justify + _shadowDx * _scaleX + r.x);
      const int y = static_cast<int>(_shadowDy * _scaleY + r.y);
      PlainBlit(shadow, SdlRect(0, 0, shadow->w, shadow->h), dst, SdlRect(x, y, 0, 0));
      if (IsBold()) PlainBlit(shadow, SdlRect(0, 0, shadow->w, shadow->h), dst, SdlRect(x + 1, y, 0, 0));
    }
  }

  if (_scaledSurface) {
    const int x = justify + GetScaledX();
    const int y = GetScaledY();
    const int w = GetScaledWidth();
    const int h = GetScaledHeight();
    const SDL_Rect src = SdlRect(0, 0, w, h);
    if (_skew > 0 && h > 1) {
      PaintSkewedRows(_scaledSurface, 0, 0, dst, x, y, h);
    } else {
      for (int pass = 0; pass < (IsBold() ? 2 : 1); ++pass) {
        SDL_Rect s = src;
        SDL_Rect d = SdlRect(x + pass, y, w, h);
        if (_blendMode != 0) {
          BlendBlit(_scaledSurface, &s, dst, &d, &area);
        } else {
          PlainBlit(_scaledSurface, s, dst, d);
        }
      }
    }
  } else {
    SDL_Surface* picture = from->GetSurface();
    const Uint32 rle = _image->GetUseRLE() ? SDL_RLEACCEL : 0;
    SDL_SetAlpha(picture, SDL_SRCALPHA | rle, static_cast<Uint8>(_image->GetAlpha()));
    const Fr::Rectangle r = GetScaledRect();
    const int x = r.x + justify;
    const Fr::Rectangle* frame = _image->GetSrcRect();
    const SDL_Rect src = SdlRect(frame->x, frame->y, GetW(), GetH());
    if (_skew > 0 && GetH() > 1 && r.h > 1) {
      // Each row is taken at the source's frame position: only the frame's
      // width and rows are read.
      PaintSkewedRows(picture, frame->x, frame->y, dst, x, r.y, r.h);
    } else {
      for (int pass = 0; pass < (IsBold() ? 2 : 1); ++pass) {
        SDL_Rect s = src;
        SDL_Rect d = SdlRect(x + pass, r.y, r.w, r.h);
        if (_blendMode != 0) {
          BlendBlit(picture, &s, dst, &d, &area);
        } else {
          PlainBlit(picture, s, dst, d);
        }
      }
    }
  }
  canvas->SetClipRect(savedClip);
}

// A trapezoid: full width at one edge, narrowed by the skew percentage at
// the other, centred.  Each row is stretched on its own; rows are clipped
// horizontally against the cast canvas's width.
void CastMemberImage::PaintSkewedRows(SDL_Surface* src, int srcX, int srcY, SDL_Surface* dst, int dstX, int dstY,
                                      int dstH) {
  const int H = dstH;
  const int W = _scaledSurface == src ? GetScaledWidth() : GetW();
  const double S = _skew;
  const double step = S / (H - 1);
  int limit = kDefaultSkewLimit;
  if (Cast* cast = GetCast()) {
    if (Canvas* c = cast->GetAnimationManager()) limit = c->GetW();
  }
  for (int i = 0; i < H; ++i) {
    const int f = _skewTowardTop ? H - 1 - i : i;
    const double p = f * step;
    const int rw = static_cast<int>(W - W * p / 100);
    const int rx = dstX + (W - rw) / 2;
    int sx = srcX, sw = W;
    int dx = rx, dw = rw;
    if (rx < 0) {
      if (rw + rx < 0) continue;
      const int over = -rx;
      const int cut = p > 0 ? static_cast<int>(over * 100 / (100 - p)) : over;
      sx = srcX + cut;
      sw = W - cut;
      dx = 0;
      dw = rw - over;
    } else if (rx + rw > limit) {
      if (rx >= limit) continue;
      const int over = rx + rw - limit;
      const int cut = p > 0 ? static_cast<int>(over * 100 / (100 - p)) : over;
      sw = W - cut;
      dw = rw - over;
    }
    if (sw <= 0 || dw <= 0) continue;
    SDL_Rect s = SdlRect(sx, srcY + i, sw, 1);
    SDL_Rect d = SdlRect(dx, dstY + i, dw, 1);
    SDL_SoftStretch(src, &s, dst, &d);
    if (IsBold()) {
      SDL_Rect s2 = s;
      SDL_Rect d2 = SdlRect(dx + 1, dstY + i, dw, 1);
      SDL_SoftStretch(src, &s2, dst, &d2);
    }
  }
}

// Additive blend of a 32-bit source into a 32-bit destination, clipped to
// the clip rectangle; the fourth byte of the destination is kept.
void CastMemberImage::BlendBlit(SDL_Surface* src, SDL_Rect* srcRect, SDL_Surface* dst, SDL_Rect* dstRect,
                                Fr::Rectangle* clip) {
  if (!src || !dst || !srcRect || !dstRect) return;
  if (src->format->BytesPerPixel != 4 || dst->format->BytesPerPixel != 4) return;
  int sx = srcRect->x, sy = srcRect->y, sw = srcRect->w, sh = srcRect->h;
  int dx = dstRect->x, dy = dstRect->y, dw = dstRect->w, dh = dstRect->h;
  const int cx = clip ? clip->x : 0, cy = clip ? clip->y : 0;
  const int cw = clip ? clip->w : dst->w, ch = clip ? clip->h : dst->h;
  if (dx >= cx + cw || dy >= cy + ch || dx + dw <= cx || dy + dh <= cy) return;
  if (dx < cx) {
    const int cut = cx - dx;
    dx += cut, sx += cut, dw -= cut, sw -= cut;
  }
  if (dy < cy) {
    const int cut = cy - dy;
    dy += cut, sy += cut, dh -= cut, sh -= cut;
  }
  if (dx + dw > cx + cw) {
    const int cut = dx + dw - (cx + cw);
    dw -= cut, sw -= cut;
  }
  if (dy + dh > cy + ch) {
    const int cut = dy + dh - (cy + ch);
    dh -= cut, sh -= cut;
  }
  // Neither surface is read or written outside its own area.
  if (sx < 0 || sy < 0 || dx < 0 || dy < 0) return;
  sw = std::min({sw, src->w - sx, dst->w - dx});
  sh = std::min({sh, src->h - sy, dst->h - dy});
  if (sw <= 0 || sh <= 0) return;
  if (SDL_MUSTLOCK(src)) SDL_LockSurface(src);
  if (SDL_MUSTLOCK(dst)) SDL_LockSurface(dst);
  const int period = _blendPeriod > 0 ? _blendPeriod : 1;
  for (int row = 0; row < sh; ++row) {
    const Uint8* s = static_cast<const Uint8*>(src->pixels) + (sy + row) * src->pitch + sx * 4;
    Uint8* d = static_cast<Uint8*>(dst->pixels) + (dy + row) * dst->pitch + dx * 4;
    int a = row;
    for (int j = 0; j < sw; ++j, ++a) {
      for (int k = 0; k < 3; ++k) d[j * 4 + k] = static_cast<Uint8>(std::min(255, d[j * 4 + k] + s[j * 4 + k]));
      if (_blendMode == 2 && a % period == _blendPhase && j < sw - 2) {
        ++j;
        ++a;
      }
    }
  }
  if (SDL_MUSTLOCK(dst)) SDL_UnlockSurface(dst);
  if (SDL_MUSTLOCK(src)) SDL_UnlockSurface(src);
  if (_blendMode == 2 && ++_blendPhase > _blendPeriod) _blendPhase = 0;
}
