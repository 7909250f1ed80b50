/*
 * Shows one frame of an ImageResource sheet, or a caller's Canvas, through a source rectangle with
 * optional mirroring, fading and transparency. The canvas drawn from is a frame of the sheet's
 * cache, a frame shared between copies, a private copy, or the sheet itself when that is its own
 * only frame. Flags record which case holds, and OwnsCanvas works out from them whether this Image
 * must delete the canvas. Calls that would alter a shared frame go through Unshare first. Changes
 * of frame, mirroring or fade then run through SetFrame, which rebuilds the view from the sheet.
 */
#include "framework/scene/Image.h"

#include <exception>

#include "framework/scene/Canvas.h"
#include "framework/scene/ImageResource.h"
#include "framework/core/ImageResources.h"

namespace {

// Pointers appear in trace lines as %d values.
int TracePtr(const void* p) { return static_cast<int>(reinterpret_cast<intptr_t>(p)); }

}  // namespace

// The one-frame sheet made here belongs to this Image: marking it deletable lets the destructor
// free it. A sheet that got no surface is deleted at once, because no member holds it yet.
Image::Image(const std::wstring& file, SDL_PixelFormat* format) : Debug(L"Image-1-" + file) {
  _useFrameCache = ImageResource::FrameCacheSetting();
  auto* sheet = new ImageResource(file, 1, 1, format, true, false);
  sheet->AllowImageDelete(true);
  if (sheet->GetSurface()) {
    Init(sheet, 0, 0);
    DebugVar2(2, L"Leaving Constructor");
  } else {
    delete sheet;
    DebugVar2(-1, L"Image Init Failed - %ls", file.c_str());
  }
}

// With allowDelete false the sheet's own delete mark is left as it is, not cleared.
Image::Image(const std::wstring& assetName, bool allowDelete) : Debug(L"Image-IR-" + assetName) {
  _useFrameCache = ImageResource::FrameCacheSetting();
  ImageResource* sheet = ImageResources::Get(assetName);
  if (!sheet) {
    // The registry has no sheet of that name: the Image stays empty.
    DebugVar2(-1, L"Image Init Failed - %ls", assetName.c_str());
    return;
  }
  Init(sheet, 0, 0);
  if (allowDelete) sheet->AllowImageDelete(true);
  SetName(L"Image-IR-" + sheet->GetFullName());
}

// Copies the sheet, frame and row only; mirroring, alpha and source rectangle start afresh in
// Init. _mayShareFrame is raised just around that Init, so a later Init of the same object does
// not pick up a shared frame.
Image::Image(Image* other) : Debug(L"Image-Copy-") {
  _useFrameCache = ImageResource::FrameCacheSetting();
  ImageResource* sheet = other ? other->GetImageResource() : nullptr;
  if (!sheet) {
    DebugVar2(-1, L"Image Init Failed - %ls", L"copy of an Image without a sheet");
    return;
  }
  _mayShareFrame = true;
  Init(sheet, other->_frame, other->_row);
  _mayShareFrame = false;
  SetName(L"Image-Copy-" + sheet->GetFullName());
}

Image::Image(ImageResource* resource, int column, int row, bool allowDelete, bool noFrameCache)
    : Debug(L"Image-IR-") {
  _useFrameCache = ImageResource::FrameCacheSetting();
  if (noFrameCache) _useFrameCache = false;
  Init(resource, column, row);
  if (resource) {
    if (allowDelete) resource->AllowImageDelete(true);
    SetName(L"Image-IR-" + resource->GetFullName());
  }
}

// _canvas is set before Init, which leaves it alone when given no sheet, and the rectangle is
// copied afterwards because Init resets it to the whole canvas. With _useFrameCache true and no
// delete flag set, OwnsCanvas answers false, so the caller keeps ownership.
Image::Image(Canvas* canvas, const Fr::Rectangle& rect) : Debug(L"Image") {
  _useFrameCache = true;
  DebugVar2(2, L"SetCanvas - canvas = %d", TracePtr(canvas));
  _canvas = canvas;
  _imageResource = nullptr;
  Init(nullptr, 0, 0);
  _srcRect.Copy(rect);
}

Image::Image(Canvas* canvas) : Debug(L"Image") {
  _useFrameCache = true;
  DebugVar2(2, L"SetCanvas - canvas = %d", TracePtr(canvas));
  _canvas = canvas;
  _imageResource = nullptr;
  Init(nullptr, 0, 0);
  _srcRect.Set(0, 0, static_cast<short>(canvas ? canvas->GetW() : 0), static_cast<short>(canvas ? canvas->GetH() : 0));
}

// A canvas that is the sheet itself or a shared frame is not this Image's to delete. Otherwise it
// is owned when it was made for this Image: without the cache, or as the mirrored or faded copy
// FinalizeCanvas makes. A plain cached frame stays with the sheet.
bool Image::OwnsCanvas() const {
  return _canvas && _canvas != _imageResource && !_sharesFrame &&
         (_deleteCanvas || !_useFrameCache || _ownsFrameCopy);
}

// When the canvas is the sheet itself, the first step skips it and the second frees it at most
// once. The sheet is deleted only if it is marked deletable and this Image is not a cast member
// copy.
Image::~Image() {
  DebugVar2(1, L"Destructor");
  if (OwnsCanvas()) {
    try {
      delete _canvas;
    } catch (const std::exception&) {
      DebugVar2(-1, L"WARNING: Caught Exception trying to delete Canvas %d", TracePtr(_canvas));
    }
  }
  _canvas = nullptr;
  if (_imageResource && !_castMemberCopy && _imageResource->AllowImageDelete()) {
    try {
      delete _imageResource;
    } catch (const std::exception&) {
      DebugVar2(-1, L"WARNING: Caught Exception trying to delete ImageResource %d", TracePtr(_imageResource));
    }
  }
  _imageResource = nullptr;
}

// A null resource keeps the present canvas and sheet and resets only the view state. With a
// resource, OwnsCanvas must run before the sheet pointer and the flags change, because it reads
// the old values.
void Image::Init(ImageResource* resource, int column, int row) {
  DebugVar2(1, L"Init ImageResource = %d, column = %d, row = %d", TracePtr(resource), column, row);
  if (resource) {
    // A frame canvas of an earlier Init is this Image's: free it first.
    if (OwnsCanvas()) delete _canvas;
    _canvas = nullptr;
    _imageResource = resource;
  }
  _deleteCanvas = false;
  _ownsFrameCopy = false;
  _sharesFrame = false;
  _sharedVariant = 0;
  if (resource) {
    // Init only ever turns the cache off, so an Image that once had a sheet without a cache stays
    // uncached. A column or row out of range falls back to 0 on its own: column 4 of 4 frames
    // becomes 0 while a valid row is kept.
    if (!resource->HasFrameCache()) _useFrameCache = false;
    if (column < 0 || column >= resource->GetNumFrames()) column = 0;
    if (row < 0 || row >= resource->GetNumRows()) row = 0;
    // Sharing needs an uncached Image, a copy being constructed and a sheet that allows it. If no
    // shared frame comes back, the Image gets a frame of its own below.
    Canvas* shared = !_useFrameCache && _mayShareFrame && resource->SharesFramesWithCopies()
                         ? resource->SharedFrame(column, row, 0)
                         : nullptr;
    if (_useFrameCache) {
      _canvas = resource->GetThisFrame(column, row);
    } else if (shared) {
      _canvas = shared;
      _sharesFrame = true;
    } else {
      // GetNewFrame may hand back the sheet itself. Setting _deleteCanvas is still right, because
      // OwnsCanvas rules that case out.
      _canvas = resource->GetNewFrame(column, row, 0, false, false, 255);
      _deleteCanvas = true;
    }
  }
  _frame = column;
  _row = row;
  _castMemberCopy = false;
  _mirrorHorizontal = false;
  _mirrorVertical = false;
  _srcRect.Set(0, 0, static_cast<short>(_canvas ? _canvas->GetW() : 0),
               static_cast<short>(_canvas ? _canvas->GetH() : 0));
  _alpha = 255;
  _useRLE = false;
  DebugVar2(2, L"Leaving Init");
}

Canvas* Image::GetCanvas() {
  DebugVar2(2, L"GetCanvas - _canvas = %d", TracePtr(_canvas));
  return _canvas;
}

void Image::SetCanvas(Canvas* canvas) {
  DebugVar2(2, L"SetCanvas - canvas = %d", TracePtr(canvas));
  _canvas = canvas;
  _sharesFrame = false;
}

// Replaces a shared frame with a private one before anything is changed on it. The members are
// switched only after the new canvas is complete, so on failure the Image goes on showing the
// shared frame. True means the canvas is not shared, which includes having no canvas at all.
bool Image::Unshare() {
  if (!_sharesFrame) return true;
  Canvas* shared = _canvas;
  Canvas* own = _imageResource ? _imageResource->GetNewFrame(_frame, _row, 0, false, false, 255) : nullptr;
  if (!own || own == _imageResource || !own->GetSurface()) {
    // The sheet may have been returned as its own frame and must not be deleted here.
    if (own != _imageResource) delete own;
    return false;
  }
  ImageResource::ApplySharedVariant(own, _sharedVariant);
  // The per-surface alpha a painter set on the kept canvas, as it would
  // have set it on this one.
  SDL_Surface* from = shared ? shared->GetSurface() : nullptr;
  // SDL reports the run-length wish as SDL_RLEACCELOK but takes it as SDL_RLEACCEL, hence the
  // translation.
  if (from && (from->flags & SDL_SRCALPHA))
    SDL_SetAlpha(own->GetSurface(), SDL_SRCALPHA | (from->flags & SDL_RLEACCELOK ? SDL_RLEACCEL : 0),
                 from->format->alpha);
  _canvas = own;
  _deleteCanvas = true;
  _sharesFrame = false;
  _sharedVariant = 0;
  return true;
}

// For callers that will change pixels: GetCanvas may return a frame that other copies still show.
Canvas* Image::GetOwnCanvas() { return Unshare() ? _canvas : nullptr; }

Fr::Rectangle& Image::SrcRect() {
  DebugRect(2, L"SrcRect", _srcRect);
  return _srcRect;
}

int Image::GetSurfaceW() { return _canvas ? _canvas->GetW() : 0; }

int Image::GetSurfaceH() { return _canvas ? _canvas->GetH() : 0; }

// Without a sheet there is no frame count: the whole view is the frame.
int Image::GetFrameW() {
  // Whole-number division: a view 100 wide over 3 frames gives 33.
  const int n = GetNumFrames();
  return n > 0 ? GetW() / n : GetW();
}

int Image::GetFrameH() {
  const int n = GetNumRows();
  return n > 0 ? GetH() / n : GetH();
}

int Image::GetNumFrames() { return _canvas && _imageResource ? _imageResource->GetNumFrames() : 0; }

int Image::GetNumRows() {
  DebugVar2(2, L"GetNumRows");
  return _canvas && _imageResource ? _imageResource->GetNumRows() : 0;
}

int Image::GetFrame() {
  DebugVar2(2, L"GetFrame");
  return _frame;
}

int Image::GetRow() {
  DebugVar2(2, L"GetRow");
  return _row;
}

// Gives the Image a private copy of a sheet it draws from directly. It also answers false when the
// canvas is already something else, so SetFrame compares the two before calling.
bool Image::DetachFromSheet() {
  ImageResource* sheet = _imageResource;
  SDL_Surface* s = sheet ? sheet->GetSurface() : nullptr;
  if (!s || _canvas != sheet) return false;
  auto* own = new Canvas(s->w, s->h, s->format);
  if (!own->GetSurface()) {
    delete own;
    return false;
  }
  own->SetName(L"Image frame copy");
  own->RawBlit(s, own->GetSurface(), 0, 0);
  // Copying pixels does not carry the colour key over. The key's pixel value holds for the copy
  // because both surfaces use the same format.
  if (s->flags & SDL_SRCCOLORKEY)
    SDL_SetColorKey(own->GetSurface(), s->flags & (SDL_SRCCOLORKEY | SDL_RLEACCELOK), s->format->colorkey);
  _canvas = own;
  _deleteCanvas = true;
  return true;
}

bool Image::SetFrame(int column, int row) {
  if (!_canvas || !_imageResource) return false;
  if (_sharesFrame) {
    // The frame it shows, unmirrored: the copy would change no pixel.
    if (column == _frame && row == _row && !_mirrorHorizontal && !_mirrorVertical) return true;
    if (!Unshare()) return false;
  }
  // Set only after Unshare has succeeded, so a failed call leaves the frame and row matching the
  // shared canvas still shown.
  _frame = column;
  _row = row;
  ImageResource* sheet = _imageResource;
  if (sheet->IsOwnOnlyFrame()) {
    // The sheet is its own only frame and other Images draw from it: a
    // mirrored or faded view gets a copy of its own, an unchanged view
    // draws from the sheet again.
    const bool changed = _mirrorHorizontal || _mirrorVertical || _alpha != 255;
    // For example, alpha 128 on an Image drawing from the sheet makes a copy; back at alpha 255
    // and unmirrored, the copy is deleted below and the sheet is drawn again.
    if (changed && _canvas == sheet && !DetachFromSheet()) return false;
    if (!changed && _canvas != sheet && OwnsCanvas()) {
      delete _canvas;
      _canvas = sheet;
      _deleteCanvas = true;
    }
    // False here means no pixels were copied, not that the view is unusable; the sheet is already
    // what should be shown.
    if (_canvas == sheet) {
      _frame = 0;
      _row = 0;
      return false;
    }
    if (_mirrorHorizontal || _mirrorVertical)
      return sheet->SetFrameByCopy(_canvas, _frame, _row, _mirrorHorizontal, _mirrorVertical);
    // Faded but not mirrored: the pixels are taken afresh from the sheet, which undoes an earlier
    // mirroring of the copy.
    _canvas->RawBlit(sheet->GetSurface(), _canvas->GetSurface(), 0, 0);
    _frame = 0;
    _row = 0;
    return true;
  }
  // Without the cache the frame's pixels are copied into the private canvas. With it,
  // FinalizeCanvas afterwards moves _canvas to the linked frame.
  if (!_useFrameCache) return sheet->SetFrameByCopy(_canvas, _frame, _row, _mirrorHorizontal, _mirrorVertical);
  const bool ok = sheet->SetFrame(_canvas, _frame, _row, _mirrorHorizontal, _mirrorVertical);
  if (ok) FinalizeCanvas();
  return ok;
}

bool Image::NextFrame() {
  DebugVar2(2, L"NextFrame");
  return Step(1);
}

bool Image::PrevFrame() {
  DebugVar2(2, L"PrevFrame");
  return Step(-1);
}

// One frame on or back; an Image without the cache has the pixels copied.
bool Image::Step(int step) {
  // The last argument asks for copied pixels when there is no cache. With the cache,
  // FinalizeCanvas puts mirroring and fade back on the new frame.
  if (!_canvas || !_imageResource || !Unshare()) return false;
  const bool ok = _imageResource->StepFrame(_canvas, _frame, _row, step, !_useFrameCache);
  if (ok && _useFrameCache) FinalizeCanvas();
  return ok;
}

void Image::ResetFrame() {
  DebugVar2(2, L"Reset Frame");
  SetFrame(_frame, _row);
}

// The flag is set before SetFrame, which builds the view from it; switching it off rebuilds the
// frame unmirrored.
void Image::MirrorHorizontal(bool on) {
  if (_mirrorHorizontal == on) return;
  _mirrorHorizontal = on;
  SetFrame(_frame, _row);
}

void Image::MirrorVertical(bool on) {
  if (_mirrorVertical == on) return;
  _mirrorVertical = on;
  SetFrame(_frame, _row);
}

// Divides the sheet anew for every Image using it. This Image's canvas, frame, row and source
// rectangle are not updated here.
void Image::SetFrames(int columns, int rows) {
  if (_imageResource) _imageResource->InitResource(columns, rows);
}

// Moves from the canvas just used to the cached frame it links to. The link must be read first,
// because the canvas holding it may be this Image's own copy, which is deleted next.
void Image::FinalizeCanvas() {
  if (!_canvas || !_imageResource) return;
  Canvas* link = _canvas->GetFrameCanvas();
  if (_ownsFrameCopy) {
    delete _canvas;
    _canvas = nullptr;
    _ownsFrameCopy = false;
  }
  // The cached frame belongs to the sheet and may be shown elsewhere, so a changed view gets its
  // own copy. Fade needs one only for per-pixel formats, where SDL ignores the alpha of the whole
  // surface. If no copy can be made, the plain frame is shown.
  if (_mirrorHorizontal || _mirrorVertical || (_imageResource->IsPerPixelFormat() && _alpha != 255)) {
    Canvas* copy = _imageResource->GetNewFrame(_frame, _row, 2, _mirrorHorizontal, _mirrorVertical, _alpha);
    if (copy) {
      _canvas = copy;
      _ownsFrameCopy = copy != _imageResource;
      return;
    }
  }
  _canvas = link;
}

void Image::Blit(Canvas* dst, int x, int y) {
  DebugVar2(2, L"Blit - canvas = %d, x = %d, y = %d", TracePtr(dst), x, y);
  if (!_canvas || !dst) return;
  _dstRect.x = static_cast<short>(x);
  _dstRect.y = static_cast<short>(y);
  dst->Blit(_dstRect, *_canvas, _srcRect);
}

void Image::RawBlit(Canvas* dst, int x, int y) {
  DebugVar2(2, L"RawBlit - canvas = %d, x = %d, y = %d", TracePtr(dst), x, y);
  if (!_canvas || !dst) return;
  _dstRect.x = static_cast<short>(x);
  _dstRect.y = static_cast<short>(y);
  dst->RawBlit(_dstRect, *_canvas, _srcRect);
}

void Image::Blit(SDL_Surface* dst, int x, int y) {
  DebugVar2(2, L"Blit - toSurface = %d, x = %d, y = %d", TracePtr(dst), x, y);
  if (!_canvas || !dst || !_canvas->GetSurface()) return;
  // SDL_Rect sizes are unsigned 16-bit values: an unclamped width of -1 would turn into 65535.
  SDL_Rect src{_srcRect.x, _srcRect.y, static_cast<Uint16>(_srcRect.w < 0 ? 0 : _srcRect.w),
               static_cast<Uint16>(_srcRect.h < 0 ? 0 : _srcRect.h)};
  SDL_Rect d{static_cast<Sint16>(x), static_cast<Sint16>(y), src.w, src.h};
  SDL_UpperBlit(_canvas->GetSurface(), &src, dst, &d);
}

// Draws the whole canvas; unlike the overload for a Canvas, it does not use _srcRect.
void Image::RawBlit(SDL_Surface* dst, int x, int y) {
  if (!dst || !_canvas) return;
  _canvas->RawBlit(_canvas->GetSurface(), dst, x, y);
}

// Draws the other Image into this one, not the reverse. This one's pixels change, so it must stop
// sharing first.
void Image::BlitInto(Image* other, int x, int y) {
  if (!other || !_canvas || !Unshare()) return;
  Canvas* from = other->GetCanvas();
  if (from) _canvas->Blit(*from, x, y);
}

void Image::UseTransparency(bool transparent, bool useRLE) {
  DebugVar2(3, L"UseTransparency - transparent = %d, useRLE = %d", transparent ? 1 : 0, useRLE ? 1 : 0);
  _useRLE = useRLE;
  if (_sharesFrame) {
    // The kept canvas with this transparency, from the untouched one; the
    // same wish again changes nothing.
    const int variant = ImageResource::SharedVariant(transparent, useRLE);
    if (_sharedVariant == variant) return;
    // Only a frame still without a transparency setting can swap to a shared keyed one. Changing
    // from one setting to another takes a private frame instead.
    if (_sharedVariant == 0) {
      if (Canvas* keyed = _imageResource->SharedFrame(_frame, _row, variant)) {
        _canvas = keyed;
        _sharedVariant = variant;
        return;
      }
    }
    if (!Unshare()) return;
  }
  if (_canvas) _canvas->UseTransparency(transparent, useRLE);
  // Later frames come from the sheet's cache, so the sheet is given the setting too; this reaches
  // other Images of that sheet.
  if (_useFrameCache && _imageResource) _imageResource->SetAllTransparency(transparent, useRLE);
}

void Image::UseTransparency(Color& key, bool useRLE) {
  DebugVar2(3, L"UseTransparency - color, useRLE = %d", useRLE ? 1 : 0);
  _useRLE = useRLE;
  // The shared variants cover only the transparent and RLE switches, so a chosen key colour needs
  // a private frame.
  if (!Unshare()) return;
  if (_canvas) _canvas->SetColorKey(key, useRLE);
  if (_useFrameCache && _imageResource) _imageResource->SetAllTransparency(key, useRLE);
}

// The value is stored first because SetFrame and FinalizeCanvas read it; it is kept even when
// there is no canvas or Unshare fails.
void Image::SetAlpha(int alpha) {
  _alpha = alpha;
  if (!_canvas || !Unshare()) return;
  // A faded view of a sheet that is its own only frame fades a copy.
  if (_imageResource && _imageResource->IsOwnOnlyFrame()) {
    SetFrame(_frame, _row);
    // Going on would set the alpha on the sheet, which other Images draw from.
    if (_canvas == _imageResource) return;  // back to the untouched sheet
  }
  SDL_Surface* s = _canvas->GetSurface();
  if (s && (s->flags & SDL_SRCALPHA)) {
    _canvas->SetPerPixelAlpha(alpha);
    _canvas->SetAlpha(alpha);
    // With the cache this ends in FinalizeCanvas, which makes a faded copy for any alpha but 255.
    if (_imageResource && _imageResource->IsPerPixelFormat()) SetFrame(_frame, _row);
  } else {
    _canvas->SetAlpha(alpha);
  }
}
