// Image: the engine's drawable picture, a view of one frame (column, row) of
// an ImageResource sheet or of a Canvas that somebody else owns, with its
// own frame selection, mirroring, alpha and transparency wishes.  Many
// Images show different frames of one shared sheet.
//
// On destruction an Image deletes the canvas it draws from only when that
// canvas was made for it (a frame canvas of Init, its own mirrored or alpha
// copy, or a canvas handed over with ForceCanvasDelete), never the sheet
// itself or a cache canvas; it deletes the sheet only when the sheet allows
// it (ImageResource::AllowImageDelete) and the Image is not a sprite's
// private copy (MarkAsCastMemberCopy).  Images own pointers: not copyable.
//
// An Image over a one-frame sheet draws straight from the sheet; mirroring
// or fading such an Image first copies the frame into a canvas of its own,
// so the shared sheet is never written.  An Image without a sheet (a canvas
// view, or one whose sheet failed) answers its whole size as its frame size.
//
// A copy of an Image (Image(Image*)) over a sheet that shares its frames
// with copies (ImageResource::ShareFramesWithCopies) shows the sheet's kept
// canvas of its frame while it shows that frame unchanged, with or without
// its transparency; the first change (another frame, mirroring, alpha, a
// colour key, drawing into it, a drop shadow) gives it a canvas of its own
// first, made as it would have been made, so the kept canvas is never
// written.
//
// Main thread, or the loading thread that builds a screen.  Depends on:
// Canvas, ImageResource, ImageResources (registry names), ConfigFileGame
// ("usenewsetframe" through ImageResource::FrameCacheSetting).
#pragma once

#include <SDL.h>

#include <string>

#include "framework/core/Color.h"
#include "framework/core/Debug.h"
#include "framework/core/Rectangle.h"

class Canvas;
class ImageResource;

class Image : public Debug {
 public:
  // A private sheet of one frame loaded from `file` (the Image deletes it).
  Image(const std::wstring& file, SDL_PixelFormat* format);
  // A view of the registry's sheet `assetName`; with allowDelete the sheet
  // may go with this Image.  A name that yields no sheet leaves it empty.
  Image(const std::wstring& assetName, bool allowDelete);
  // A second view of other's sheet at other's frame (alpha, mirroring and
  // transparency are not taken over).
  explicit Image(Image* other);
  Image(ImageResource* resource, int column, int row, bool allowDelete, bool noFrameCache);
  // Views of a canvas the caller owns.
  Image(Canvas* canvas, const Fr::Rectangle& rect);
  explicit Image(Canvas* canvas);
  ~Image() override;
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  virtual void Init(ImageResource* resource, int column, int row);

  Canvas* GetCanvas();
  void SetCanvas(Canvas* canvas);
  ImageResource* GetImageResource() const { return _imageResource; }
  Fr::Rectangle& SrcRect();
  Fr::Rectangle* GetSrcRect() { return &_srcRect; }
  int GetW() const { return _srcRect.w; }
  int GetH() const { return _srcRect.h; }
  int GetSurfaceW();
  int GetSurfaceH();
  int GetFrameW();
  int GetFrameH();
  int GetNumFrames();
  int GetNumRows();
  int GetFrame();
  int GetRow();
  bool IsCurrentFrame(int column, int row) const { return column == _frame && row == _row; }
  bool SetFrame(int column, int row);
  bool NextFrame();
  bool PrevFrame();
  void ResetFrame();
  void MirrorHorizontal(bool on);
  void MirrorVertical(bool on);
  bool IsMirroredHorizontal() const { return _mirrorHorizontal; }
  bool IsMirroredVertical() const { return _mirrorVertical; }
  void SetFrames(int columns, int rows);
  void FinalizeCanvas();

  void Blit(Canvas* dst, int x, int y);
  void RawBlit(Canvas* dst, int x, int y);
  void Blit(SDL_Surface* dst, int x, int y);
  void RawBlit(SDL_Surface* dst, int x, int y);
  void BlitInto(Image* other, int x, int y);

  void UseTransparency(bool transparent, bool useRLE);
  void UseTransparency(Color& key, bool useRLE);
  void SetAlpha(int alpha);
  int GetAlpha() const { return _alpha; }
  bool GetUseRLE() const { return _useRLE; }
  void MarkAsCastMemberCopy() { _castMemberCopy = true; }
  bool IsCastMemberCopy() const { return _castMemberCopy; }
  void ForceCanvasDelete() { _deleteCanvas = true; }
  bool UsesFrameCache() const { return _useFrameCache; }
  // True when `_canvas` belongs to this Image (the destructor frees it).
  bool OwnsCanvas() const;
  // True while it shows its sheet's kept canvas of the frame.
  bool SharesFrame() const { return _sharesFrame; }
  // The canvas to change: made this Image's own first when it shares its
  // sheet's (null when no canvas could be made).
  Canvas* GetOwnCanvas();

 private:
  // Gives an Image over a one-frame sheet a frame canvas of its own before
  // anything writes into it.
  bool DetachFromSheet();
  bool Step(int step);
  // A shared frame replaced by a canvas of its own, made as Init and the
  // shared variant make it; false (still shared) when none could be made.
  bool Unshare();

  Canvas* _canvas = nullptr;
  Fr::Rectangle _srcRect;
  Fr::Rectangle _dstRect;
  ImageResource* _imageResource = nullptr;
  int32_t _frame = 0;
  int32_t _row = 0;
  int32_t _alpha = 255;
  bool _useRLE = false;
  bool _castMemberCopy = false;
  bool _mirrorHorizontal = false;
  bool _mirrorVertical = false;
  bool _useFrameCache = false;
  bool _ownsFrameCopy = false;
  bool _deleteCanvas = false;
  // Set by the copy constructor: Init may show the sheet's kept canvas.
  bool _mayShareFrame = false;
  bool _sharesFrame = false;
  int _sharedVariant = 0;  // ImageResource::SharedFrame's variant shown
};
