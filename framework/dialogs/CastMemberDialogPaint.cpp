// The dialog's canvas: making it, the tiled background with its overlay and
// border, the painting pass onto the screen canvas with the drop shadow and
// the scaled copy, the dirty marks, the scaled geometry and the per-pixel
// hit test.  Depends on Canvas, Image, Cast (dirty areas, the front
// dialog), SDL_VideoWrapper (blits to the screen) and Application (the
// drop-shadow switches).
#include <memory>

#include "framework/core/Application.h"
#include "framework/dialogs/CastMemberDialog.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/scene/Canvas.h"
#include "framework/scene/Cast.h"
#include "framework/scene/Image.h"
#include "framework/core/SDL_VideoWrapper.h"

namespace {

// The colour key of a transparent background without a colour of its own.
Color Magenta() { return Color(254, 0, 254, 255); }

// The sides are narrowed to short, so a value has to fit that type before it reaches the
// rectangle.
Fr::Rectangle DialogRect(int x, int y, int w, int h) {
  return Fr::Rectangle(static_cast<short>(x), static_cast<short>(y), static_cast<short>(w), static_cast<short>(h));
}

}  // namespace

// Builds a canvas and hands it back without storing it in _canvas, so the caller must take it
// over. The old canvas and scaled copy are released first and are gone even when null is returned
// for lack of a size.
Canvas* CastMemberDialog::CreateCanvas(int w, int h) {
  _canvas.reset();
  if (_scaledSurface) {
    Canvas::FreeSurface(_scaledSurface);
    _scaledSurface = nullptr;
  }
  // One zero side discards both: a call with 300 x 0 takes width and height from the background
  // image's frame, not the 300.
  if (w == 0 || h == 0) {
    w = _backgroundImage ? _backgroundImage->GetFrameW() : 0;
    h = _backgroundImage ? _backgroundImage->GetFrameH() : 0;
  }
  if (w <= 0 || h <= 0) {
    DebugVar2(-1, L"CreateCanvas - no size (%d x %d) and no background image to take one from", w, h);
    return nullptr;
  }
  Canvas* canvas = nullptr;
  SDL_PixelFormat* f = s_bAlphaDialogBackgrounds_ ? nullptr : GetSWPixelFormat();
  if (s_bAlphaDialogBackgrounds_ || !f) {
    canvas = new Canvas(w, h, Canvas::kPerPixelAlphaFormat);
  } else {
    SDL_Surface* s = SDL_CreateRGBSurface(0, w, h, f->BitsPerPixel, f->Rmask, f->Gmask, f->Bmask, f->Amask);
    canvas = new Canvas(s);
  }
  canvas->SetName(L"CastMemberDialog Canvas");
  // The scaled copy was freed above, so rotation and scale go back to neutral to match the new
  // canvas.
  _rotation = 0;
  _rotating = _scaling = false;
  SetUnscaled();
  _scaledRect = DialogRect(0, 0, canvas->GetW(), canvas->GetH());
  return canvas;
}

void CastMemberDialog::InitCanvas() {
  if (!_canvas) return;
  UpdateBackground();
  if (_transparentBackground) {
    // The key is set after the background has been painted; without a colour of its own the dialog
    // uses 254, 0, 254.
    Color key = _transparentColor ? *_transparentColor : Magenta();
    _canvas->Lock();
    _canvas->SetColorKey(key, false);
    _canvas->Unlock();
  }
  if (_transparentColor) _canvas->Clear(*_transparentColor);
  SetMembersDirty();
}

// Paints from the bottom up: tiles, overlay, outer border, inner border. Each layer covers the
// previous one, so the order decides what stays visible. The items lose their pixels here, which
// is why callers mark them dirty afterwards.
void CastMemberDialog::UpdateBackground() {
  if (!_canvas) return;
  const int w = _canvas->GetW();
  const int h = _canvas->GetH();
  if (_backgroundImage) {
    const int stepX = _backgroundImage->GetFrameW();
    const int stepY = _backgroundImage->GetFrameH();
    // A step of zero would keep the loops from advancing. With a frame 100 wide on a canvas 250
    // wide, columns start at 0, 100 and 200, the last one reaching past the right edge.
    if (stepX > 0 && stepY > 0) {
      for (int x = 0; x < w; x += stepX) {
        for (int y = 0; y < h; y += stepY) _backgroundImage->Blit(_canvas.get(), x, y);
      }
    }
  }
  if (_overlayImage) _overlayImage->Blit(_canvas.get(), _overlayPosition.x, _overlayPosition.y);
  auto* whole = new Fr::Rectangle(DialogRect(0, 0, w, h));
  // A false result means the rectangle was not taken over, so it is deleted here.
  if (!_canvas->AddDirtyRect(whole, false)) delete whole;
  _canvas->UpdateRects();
  // Each ring lies one pixel further in. With a border of 2 on 100 x 60 the outer rings are 100 x
  // 60 at 0 and 98 x 58 at 1, and the inner line is 96 x 56 at 2.
  for (int i = 0; i < _borderWidth; ++i) _canvas->DrawRect(DialogRect(i, i, w - 2 * i, h - 2 * i), _outerBorderColor);
  const int b = _borderWidth;
  _canvas->DrawRect(DialogRect(b, b, w - 2 * b, h - 2 * b), _innerBorderColor);
}

void CastMemberDialog::SetMembersDirty() {
  for (DialogItem* item : _items) item->SetDirty();
}

// Repaints the background at once, whereas RepaintAll leaves it to the next Paint. The flag is
// cleared so that Paint does not do the work again.
void CastMemberDialog::UpdateAll() {
  _backgroundDirty = false;
  UpdateBackground();
  SetMembersDirty();
}

bool CastMemberDialog::IsFrontDialog() const { return _cast && _cast->GetDialog() == this; }

// The area is relative to the dialog and is moved by _rect before it goes to the cast. The
// background is marked dirty even if there is no cast to tell.
void CastMemberDialog::RepaintAll(Fr::Rectangle* area) {
  _backgroundDirty = true;
  if (!area) {
    Repaint();
    return;
  }
  if (!_cast) return;
  auto* r = new Fr::Rectangle(DialogRect(area->x + _rect.x, area->y + _rect.y, area->w, area->h));
  if (!_cast->AddDirtyRect(r, false)) delete r;
}

// Brings the dialog's own canvas up to date, then copies it or its scaled version to the target.
// The shadow goes onto the target first so that the picture lies over it. The target's clip is
// saved and put back at the end; the early return comes before it is changed.
void CastMemberDialog::Paint(Canvas* target, Fr::Rectangle* area) {
  if (_backgroundDirty) {
    _backgroundDirty = false;
    UpdateBackground();
    SetMembersDirty();
  }
  if (!_shown || !_canvas || !target) return;
  const Fr::Rectangle oldClip = target->GetClipRect();
  if (area) target->SetClipRect(*area);
  CheckDropShadow();
  SDL_Surface* shadow = _canvas->GetDropShadow();
  if (ShowDropShadow() && shadow && target->GetSurface()) {
    Fr::Rectangle& scaled = GetScaledRect();
    SDL_Rect dst;
    // The shadow's distance shrinks or grows with the dialog: an offset of 8 at scale 0.5 becomes
    // 4 pixels.
    dst.x = static_cast<Sint16>(static_cast<int>(scaled.x + _shadowDx * _scaleX));
    dst.y = static_cast<Sint16>(static_cast<int>(scaled.y + _shadowDy * _scaleY));
    SDL_VideoWrapper::SDL_BlitSurfaceWrapper(shadow, nullptr, target->GetSurface(), &dst);
  }
  bool repaint = _overlayChanged;
  const bool front = IsFrontDialog();
  _canvas->Lock();
  for (DialogItem* item : _items) {
    if (!item->Paint(_canvas.get(), 0, 0, front)) continue;
    repaint = true;
    auto* r = new Fr::Rectangle(item->GetPaintRect());
    if (!_canvas->AddDirtyRect(r, false)) delete r;
  }
  _canvas->Unlock();
  _canvas->UpdateRects();
  const bool scaled = _scaledSurface && !ScaleIsFullSize();
  // Changed items or a changed overlay leave the scaled copy out of date, so the current scale is
  // applied again before the copy is blitted.
  if (repaint && scaled) SetScale(_scaleX, 0);
  if (target->GetSurface()) {
    // Tested afresh instead of using the earlier result, because SetScale may have run in between.
    if (_scaledSurface && !ScaleIsFullSize()) {
      SDL_Rect dst;
      dst.x = static_cast<Sint16>(GetScaledX());
      dst.y = static_cast<Sint16>(GetScaledY());
      SDL_VideoWrapper::SDL_BlitSurfaceWrapper(_scaledSurface, nullptr, target->GetSurface(), &dst);
    } else {
      SDL_Rect src{0, 0, static_cast<Uint16>(_canvas->GetW()), static_cast<Uint16>(_canvas->GetH())};
      SDL_Rect dst;
      dst.x = _rect.x;
      dst.y = _rect.y;
      SDL_VideoWrapper::SDL_BlitSurfaceWrapper(_canvas->GetSurface(), &src, target->GetSurface(), &dst);
    }
  }
  target->SetClipRect(oldClip);
}

// Makes the shadow on demand and keeps an existing one, so a change of its source or strength
// needs RefactorDropShadow first.
void CastMemberDialog::CheckDropShadow() {
  if (!_canvas || (_shadowDx == 0 && _shadowDy == 0)) return;
  if (!Application::DialogDropShadowsAllowed() || _canvas->GetDropShadow()) return;
  // The shadow fades with the dialog: 128 for both values gives 128 * 128 / 255, about 64.
  _canvas->CreateDropShadow(_shadowColor, _shadowAlpha * _alpha / 255);
}

// The point is in the same coordinates as _rect. It is first tested against the rectangle of the
// scaled copy, if there is one, or of the dialog, and then against the pixel itself.
bool CastMemberDialog::OnPixel(int x, int y) {
  if (!_canvas || !_canvas->GetSurface()) return false;
  SDL_Surface* surface = nullptr;
  int dx = 0, dy = 0;
  if (_scaledSurface) {
    dx = x - GetScaledX();
    dy = y - GetScaledY();
    if (dx < 0 || dx >= GetScaledWidth() || dy < 0 || dy >= GetScaledHeight()) return false;
    surface = _scaledSurface;
  } else {
    dx = x - _rect.x;
    dy = y - _rect.y;
    if (dx < 0 || dx >= _rect.w || dy < 0 || dy >= _rect.h) return false;
    surface = _canvas->GetSurface();
  }
  // The member may be larger than its canvas: outside the picture is off it.
  if (dx >= surface->w || dy >= surface->h) return false;
  if (!_perPixelAccuracy) return true;
  const Color pixel = Canvas::GetPixel(surface, dx, dy);
  // Mapping the alpha alone leaves just the alpha bits, so an alpha that this format rounds down
  // to zero counts as off the dialog.
  if (surface->format->Amask) return SDL_MapRGBA(surface->format, 0, 0, 0, pixel.a) != 0;
  SDL_Surface* own = _canvas->GetSurface();
  if (own->flags & SDL_SRCCOLORKEY) {
    const Color key = _canvas->GetColorKey();
    // Both colours are mapped to the surface's format before comparing, so precision lost in a
    // 16-bit format does not make a key pixel look different.
    return SDL_MapRGB(surface->format, pixel.r, pixel.g, pixel.b) != SDL_MapRGB(surface->format, key.r, key.g, key.b);
  }
  return true;
}

// A negative value keeps the current alpha and merely applies it to the canvas again. The shadow
// is dropped because its strength was worked out from the old alpha.
void CastMemberDialog::SetAlpha(int alpha) {
  if (alpha >= 0) {
    _alpha = LimitAlpha(alpha);
    OnAlpha(alpha);
  }
  if (_canvas) _canvas->SetAlpha(_alpha);
  RefactorDropShadow();
  Repaint();
}

// Deletes the shadow without making a new one; the next Paint does that through CheckDropShadow,
// if shadows are allowed.
void CastMemberDialog::RefactorDropShadow() {
  if (!_canvas) return;
  _canvas->DeleteDropShadow();
  _canvas->SetDropShadowSourceSurface(_scaledSurface);
}

SDL_Surface* CastMemberDialog::CreateScaledSurface(float angle, float zoomX, float zoomY, bool smooth) {
  return _canvas ? _canvas->SuperZoomSurface(angle, zoomX, zoomY, smooth) : nullptr;
}

int CastMemberDialog::GetScaledWidth() {
  if (_scaledSurface) return _scaledSurface->w;
  return _canvas ? _canvas->GetW() : 0;
}

int CastMemberDialog::GetScaledHeight() {
  if (_scaledSurface) return _scaledSurface->h;
  return _canvas ? _canvas->GetH() : 0;
}

// Centres the scaled copy on the unscaled canvas. With _rect.x 100 and a canvas 200 wide, a copy
// 100 wide starts at 150 and one 300 wide at 50.
int CastMemberDialog::GetScaledX() {
  const int w = _canvas ? _canvas->GetW() : 0;
  return _rect.x + (w - GetScaledWidth()) / 2;
}

int CastMemberDialog::GetScaledY() {
  const int h = _canvas ? _canvas->GetH() : 0;
  return _rect.y + (h - GetScaledHeight()) / 2;
}

// The reference is to a member that the next call may overwrite, so copy it if it has to last.
Fr::Rectangle& CastMemberDialog::GetScaledRect() {
  if (_canvas && !ScaleIsFullSize() && _scaledRectFollowsSurface) {
    _scaledRect = DialogRect(GetScaledX(), GetScaledY(), GetScaledWidth(), GetScaledHeight());
    return _scaledRect;
  }
  return GetRect();
}

// Follows the same switch that makes CreateCanvas choose a per-pixel alpha canvas.
void CastMemberDialog::AlphaBackgroundBlitDispatcher(Image* image, Canvas* canvas, int x, int y) {
  if (!image) return;
  if (s_bAlphaDialogBackgrounds_) {
    image->RawBlit(canvas, x, y);
  } else {
    image->Blit(canvas, x, y);
  }
}
