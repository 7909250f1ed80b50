/*
 * Cuts a sheet canvas into equal frames and supplies them to Images in three ways: copied into a
 * canvas the caller passes, as a canvas from an up-front cache, or as a canvas made on first
 * request and kept for sharing. The constructors get the pixels in place first and then call
 * InitResource, which sets the grid, the frame size and validity that the other methods test.
 * Frame numbers are taken by reference in the frame-changing calls, so a corrected position
 * travels back to the caller. Cached and shared canvases stay owned by the sheet and are freed
 * only in its destructor, so the sheet must outlive their users.
 */
#include "framework/scene/ImageResource.h"

#include <exception>

#include "framework/core/ConfigFileGame.h"
#include "framework/core/Framework.h"
#include "framework/scene/Image.h"

namespace {

// -1: read "usenewsetframe" from the running Framework.
int gFrameCacheSetting = -1;

}  // namespace

// Without a Framework or its game settings the cache counts as off. Each constructor stores the
// answer, so a later change affects only sheets built afterwards.
bool ImageResource::FrameCacheSetting() {
  if (gFrameCacheSetting >= 0) return gFrameCacheSetting != 0;
  Framework* app = Framework::GetApp();
  ConfigFileGame* game = app ? app->GetGameConfig() : nullptr;
  return game && game->usenewsetframe != 0;
}

void ImageResource::SetFrameCacheSetting(int value) { gFrameCacheSetting = value < 0 ? -1 : value; }

ImageResource::ImageResource(const std::wstring& file, int columns, int rows, SDL_PixelFormat* format,
                             bool transparent, bool useRLE)
    : Canvas(file, format) {
  wchar_t name[600];
  // The file name is cut to 500 characters so that prefix, counts and terminator fit in 600;
  // swprintf fails on overflow instead of shortening the text.
  swprintf(name, 600, L"%ls-%ls-%d-%d", L"ImageResource", file.substr(0, 500).c_str(), columns, rows);
  SetName(name);
  DebugVar2(1, L"Constructor-1");
  _format = format;
  _transparency = transparent && !IsPerPixelFormat();
  if (useRLE && GetSurface()) SetRLE(true, GetSurface());
  AllowImageDelete(false);
  _useFrameCache = FrameCacheSetting();
  // Comes last because it may cut the cache at once, which needs the surface, _format and
  // _useFrameCache already set.
  InitResource(columns, rows);
  DebugVar2(1, L"Leaving Constructor-1");
}

// A count outside 1 to kMaxGridSide turns that side of the canvas into 0 before anything is
// multiplied; InitResource then marks the sheet invalid.
ImageResource::ImageResource(int columns, int rows, int frameW, int frameH, SDL_PixelFormat* format,
                             bool allowFrameCache)
    : Canvas(columns > 0 && columns <= kMaxGridSide && frameW > 0 ? columns * frameW : 0,
             rows > 0 && rows <= kMaxGridSide && frameH > 0 ? rows * frameH : 0, format) {
  wchar_t name[64];
  swprintf(name, 64, L"%ls-%d-%d", L"ImageResource-Blank", columns, rows);
  SetName(name);
  DebugVar2(1, L"Constructor-2");
  _format = format;
  _transparency = !IsPerPixelFormat();
  _allowImageDelete = false;
  _useFrameCache = FrameCacheSetting() && allowFrameCache;
  InitResource(columns, rows);
  DebugVar2(1, L"Leaving Constructor-2");
}

ImageResource::ImageResource(ImageResource& other) : Canvas(other.GetW(), other.GetH(), nullptr) {
  wchar_t name[64];
  swprintf(name, 64, L"%ls-%d-%d", L"ImageResource-Copied", other.GetNumFrames(), other.GetNumRows());
  SetName(name);
  _format = nullptr;
  _transparency = true;
  _allowImageDelete = false;
  _useFrameCache = FrameCacheSetting();
  // The pixels must arrive before InitResource, which may cut cache frames from them.
  if (other.GetSurface()) Blit(other.GetSurface(), 0, 0);
  InitResource(other.GetNumFrames(), other.GetNumRows());
}

ImageResource::~ImageResource() {
  DebugVar2(1, L"Destructor");
  // The current cache column by column, then every cache it replaced.
  if (!_frames.empty()) {
    for (int c = 0; c < _numFrames; ++c) {
      for (int r = 0; r < _numRows; ++r) delete _frames[static_cast<size_t>(c + r * _numFrames)];
    }
  }
  _frames.clear();
  for (std::vector<Canvas*>& cache : _olderCaches) {
    for (Canvas* frame : cache) delete frame;
  }
  _olderCaches.clear();
  for (auto& kept : _shared) delete kept.second;
  _shared.clear();
  for (Canvas* frame : _olderShared) delete frame;
  _olderShared.clear();
}

// Undoes SharedVariant's packing: bit 1 of variant - 1 is transparency, bit 0 is RLE. Variant 3
// gives 2, so transparent without RLE; variant 0 leaves the frame as it was made.
void ImageResource::ApplySharedVariant(Canvas* frame, int variant) {
  if (!frame || variant < 1 || variant > 4) return;
  const int v = variant - 1;
  frame->UseTransparency((v & 2) != 0, (v & 1) != 0);
}

// An out-of-range frame gets null here, whereas SetFrame falls back to 0. The lock covers lookup
// and creation together, so two threads cannot both make the same canvas.
Canvas* ImageResource::SharedFrame(int column, int row, int variant) {
  if (!IsValid() || IsOwnOnlyFrame() || variant < 0 || variant > 4) return nullptr;
  if (column < 0 || column >= _numFrames || row < 0 || row >= _numRows) return nullptr;
  std::lock_guard<std::mutex> hold(_sharedLock);
  // Refers to the map's own slot, which starts null. If no canvas can be made it stays null, and
  // the next call tries again.
  Canvas*& kept = _shared[std::make_tuple(column, row, variant)];
  if (!kept) {
    kept = GetNewFrame(column, row, 0, false, false, 255);
    // The sheet must never enter the map, because the destructor deletes every canvas in it.
    if (kept == this) kept = nullptr;
    if (kept) {
      kept->SetName(L"shared frame");
      ApplySharedVariant(kept, variant);
    }
  }
  return kept;
}

void ImageResource::InitResource(int columns, int rows) {
  DebugVar2(2, L"InitResource");
  _numFrames = columns;
  _numRows = rows;
  // Checked before multiplying and dividing: it keeps columns * rows at 1048576 or less and rules
  // out division by zero below.
  const bool inGrid = columns >= 1 && rows >= 1 && columns <= kMaxGridSide && rows <= kMaxGridSide;
  _totalFrames = inGrid ? columns * rows : 0;
  // Images may still show the canvases of a cache made earlier: it stays
  // alive until the sheet goes.
  if (!_frames.empty()) _olderCaches.push_back(std::move(_frames));
  _frames.clear();
  {
    // Shared canvases are set aside, not deleted, since Images may still show them; emptying the
    // map makes later requests cut frames by the new grid.
    std::lock_guard<std::mutex> hold(_sharedLock);
    for (auto& kept : _shared)
      if (kept.second) _olderShared.push_back(kept.second);
    _shared.clear();
  }
  if (!inGrid) {
    DebugVar2(-1, L"ImageResource::InitResource %d x %d frames: no frame can be shown (1 to %d a side)", columns, rows,
              kMaxGridSide);
    _valid = false;
    return;
  }
  _valid = GetSurface() != nullptr;
  // Whole-number division: a sheet 100 pixels wide in 3 columns has frames of 33, and the last
  // pixel column belongs to no frame.
  _myW = GetW() / columns;
  _myH = GetH() / rows;
  _frameDstRect = SDL_Rect{0, 0, static_cast<Uint16>(_myW), static_cast<Uint16>(_myH)};
  wchar_t size[32];
  swprintf(size, 32, L"%d, %d", _myW, _myH);
  SetSize(size);
  if (_totalFrames == 1 || !_useFrameCache || !_valid || _myW < 1 || _myH < 1) return;
  _frames.assign(static_cast<size_t>(_totalFrames), nullptr);
  for (int c = 0; c < columns; ++c) {
    // Stored row by row: with 4 columns, column 1 of row 2 sits at index 9. A frame that could not
    // be made leaves null in its slot.
    for (int r = 0; r < rows; ++r) _frames[static_cast<size_t>(c + r * columns)] = GetNewFrame(c, r, 1, false, false, 255);
  }
}

// Each coordinate is corrected alone: on a 4 by 3 sheet (7, 1) becomes (0, 1).
bool ImageResource::CorrectFrame(int& column, int& row) {
  bool corrected = false;
  if (column < 0 || column >= _numFrames) {
    DebugVar2(3, L"ImageResource::SetFrame Column Out of Range %d", column);
    DebugVar2(3, L"ImageResource::SetFrame MaxColumns %d", _numFrames);
    column = 0;
    corrected = true;
  }
  if (row < 0 || row >= _numRows) {
    DebugVar2(3, L"ImageResource::SetFrame Row Out of Range %d", row);
    DebugVar2(3, L"ImageResource::SetFrame MaxRows %d", _numRows);
    row = 0;
    corrected = true;
  }
  return corrected;
}

// With frames of 32 by 48, column 2 of row 1 starts at (64, 48). The result lands in the member
// _frameSrcRect, so it must be used before the next call replaces it.
void ImageResource::PlaceFrame(int column, int row) {
  _frameSrcRect = SDL_Rect{static_cast<Sint16>(column * _myW), static_cast<Sint16>(row * _myH),
                           static_cast<Uint16>(_myW), static_cast<Uint16>(_myH)};
}

// The result can be the sheet itself, so a caller must compare it with the sheet before deleting
// it. Column and row are copies here, so the caller does not see a correction.
Canvas* ImageResource::GetNewFrame(int column, int row, int mode, bool mirrorH, bool mirrorV, int alpha) {
  DebugVar2(2, L"GetNewFrame column = %d, row = %d", column, row);
  if (!IsValid()) return nullptr;
  if (IsOwnOnlyFrame()) return this;
  Canvas* frame;
  if (IsPerPixelFormat()) {
    frame = new Canvas(_myW, _myH, GetSurface()->format);
    frame->SetName(L"miniCanvas");
  } else {
    frame = Canvas::CreateRGBCompatible(0, _myW, _myH);
  }
  if (!frame || !frame->GetSurface()) {
    delete frame;
    return nullptr;
  }
  SDL_Surface* sheet = GetSurface();
  // An RLE sheet passes its colour key on to the new frame; if the sheet has no key switched on,
  // SDL leaves the frame without one too.
  if (sheet->flags & SDL_RLEACCELOK) {
    SDL_SetColorKey(frame->GetSurface(), SDL_RLEACCEL | (sheet->flags & SDL_SRCCOLORKEY), sheet->format->colorkey);
  }
  CorrectFrame(column, row);
  switch (mode) {
    case 1:
      CopyFrameInto(frame, column, row);
      break;
    case 0:
      SetFrameByCopy(frame, column, row, false, false);
      break;
    case 2:
      PlaceFrame(column, row);
      frame->SetPerPixelAlpha(alpha);
      CopyFrame(&_frameSrcRect, frame, mirrorH, mirrorV);
      break;
    default:
      break;
  }
  return frame;
}

// With a cache the target is pointed at the cached canvas and the mirror flags have no effect;
// otherwise pixels are copied. False means nothing was changed in the target and the position was
// reset to (0, 0).
bool ImageResource::SetFrame(Canvas* target, int& column, int& row, bool mirrorH, bool mirrorV) {
  DebugVar2(2, L"SetFrame canvas = %d, column = %d, row = %d %d", static_cast<int>(reinterpret_cast<intptr_t>(target)),
            column, row, IsPerPixelFormat() ? 1 : 0);
  if (!IsValid() || !target || (IsOwnOnlyFrame() && !mirrorH && !mirrorV)) {
    column = 0;
    row = 0;
    return false;
  }
  CorrectFrame(column, row);
  if (!_frames.empty()) {
    target->SetFrameCanvas(_frames[static_cast<size_t>(column + row * _numFrames)]);
    return true;
  }
  return SetFrameByCopy(target, column, row, mirrorH, mirrorV);
}

bool ImageResource::SetFrameByCopy(Canvas* target, int& column, int& row, bool mirrorH, bool mirrorV) {
  if (!IsValid() || !target || target == this || (IsOwnOnlyFrame() && !mirrorH && !mirrorV)) {
    column = 0;
    row = 0;
    return false;
  }
  CorrectFrame(column, row);
  PlaceFrame(column, row);
  // SDL's blit cannot mirror, and on per-pixel surfaces it may blend alpha instead of copying it,
  // so these cases go through CopyFrame.
  if (IsPerPixelFormat() || mirrorH || mirrorV) {
    CopyFrame(&_frameSrcRect, target, mirrorH, mirrorV);
  } else if (target->GetSurface()) {
    // SDL writes the clipped rectangle back into its destination argument, so a copy protects
    // _frameDstRect for later frames.
    SDL_Rect dst = _frameDstRect;
    SDL_UpperBlit(GetSurface(), &_frameSrcRect, target->GetSurface(), &dst);
  }
  return true;
}

// Runs along a row, then on to the next, wrapping at both ends. On a 4 by 3 sheet, forward from
// (3, 0) gives (0, 1), and back from (0, 0) gives (3, 2). Only the sign of step counts, and 0
// steps back.
bool ImageResource::StepFrame(Canvas* target, int& column, int& row, int step, bool byCopy) {
  if (_totalFrames == 1 || !IsValid()) return false;
  if (step > 0) {
    if (++column >= _numFrames) {
      column = 0;
      if (++row >= _numRows) row = 0;
    }
  } else {
    if (--column < 0) {
      column = _numFrames - 1;
      if (--row < 0) row = _numRows - 1;
    }
  }
  return byCopy ? SetFrameByCopy(target, column, row, false, false) : SetFrame(target, column, row, false, false);
}

bool ImageResource::NextFrame(Canvas* target, int& column, int& row) {
  DebugVar2(2, L"NextFrame canvas = %d, column = %d, row = %d", static_cast<int>(reinterpret_cast<intptr_t>(target)),
            column, row);
  return StepFrame(target, column, row, 1, false);
}

bool ImageResource::PrevFrame(Canvas* target, int& column, int& row) {
  DebugVar2(2, L"PrevFrame canvas = %d, column = %d, row = %d", static_cast<int>(reinterpret_cast<intptr_t>(target)),
            column, row);
  return StepFrame(target, column, row, -1, false);
}

// Reads from the sheet and never from the cache, which lets InitResource use it through
// GetNewFrame while the cache is still being filled.
void ImageResource::CopyFrameInto(Canvas* target, int& column, int& row) {
  if (!target || !target->GetSurface() || !IsValid()) return;
  CorrectFrame(column, row);
  PlaceFrame(column, row);
  if (IsPerPixelFormat()) {
    CopyFrame(&_frameSrcRect, target, false, false);
  } else {
    SDL_Rect dst = _frameDstRect;
    SDL_UpperBlit(GetSurface(), &_frameSrcRect, target->GetSurface(), &dst);
  }
}

void ImageResource::CopyIntoGrid(int column, int row, Image* image, int x, int y) {
  if (!image || !image->GetCanvas() || !IsValid()) return;
  if (column < 0 || column >= _numFrames || row < 0 || row >= _numRows) return;
  // An image that does not fit is refused whole, not clipped: at x 10 in a 32-wide frame only 22
  // pixels remain, so a 24-wide image is dropped.
  if (_myW - x < image->GetW() || _myH - y < image->GetH()) return;
  Fr::Rectangle src(0, 0, static_cast<short>(image->GetW()), static_cast<short>(image->GetH()));
  // With a cache only the cached cell is drawn on; the sheet's pixels stay as they were, and so do
  // frames copied from them.
  if (!_frames.empty()) {
    Canvas* cell = _frames[static_cast<size_t>(column + row * _numFrames)];
    if (!cell) return;
    Fr::Rectangle dst(static_cast<short>(x), static_cast<short>(y), src.w, src.h);
    cell->Blit(dst, *image->GetCanvas(), src);
  } else {
    Fr::Rectangle dst(static_cast<short>(x + column * _myW), static_cast<short>(y + row * _myH), src.w, src.h);
    Blit(dst, *image->GetCanvas(), src);
  }
}

// Here x and y count from the sheet's corner, not a frame's. The size checks only log; the blit is
// made either way.
void ImageResource::BlitInto(Image* image, int x, int y) {
  if (!image || !image->GetCanvas()) return;
  if (x + image->GetW() > GetW()) DebugVar2(-1, L"BlitInto Failed Width Too big %d > %d", x + image->GetW(), GetW());
  if (y + image->GetH() > GetH()) DebugVar2(-1, L"BlitInto Failed Height Too big %d > %d", y + image->GetH(), GetH());
  Canvas::Blit(*image->GetCanvas(), x, y);
}

// Reaches the current cache only: the sheet's own surface, replaced caches and shared frames keep
// their settings, and without a cache nothing happens.
void ImageResource::SetAllTransparency(bool transparent, bool useRLE) {
  for (Canvas* frame : _frames) {
    if (frame) frame->UseTransparency(transparent, useRLE);
  }
}

void ImageResource::SetAllTransparency(Color& key, bool useRLE) {
  for (Canvas* frame : _frames) {
    if (frame) frame->SetColorKey(key, useRLE);
  }
}

void ImageResource::AllowImageDelete(bool allow) {
  DebugVar2(2, L"AllowImageDelete(%d)", allow ? 1 : 0);
  _allowImageDelete = allow;
}

bool ImageResource::AllowImageDelete() {
  DebugVar2(2, L"AllowImageDelete - %d", _allowImageDelete ? 1 : 0);
  return _allowImageDelete;
}

// The canvas remains the sheet's property, so callers must not delete it.
Canvas* ImageResource::GetThisFrame(int& column, int& row) {
  if (_frames.empty() || column < 0 || row < 0 || column >= _numFrames || row >= _numRows) return nullptr;
  return _frames[static_cast<size_t>(column + row * _numFrames)];
}
