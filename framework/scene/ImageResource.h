// ImageResource: an image sheet, one canvas divided into columns by rows of
// equal frames.  Images (Image.h) show its frames: the sheet copies a frame
// into an Image's frame canvas, or, with the frame cache ("usenewsetframe"
// of game.cfg), hands out frame canvases cut once when the sheet is divided.
//
// A sheet of exactly one frame that is not in the per-pixel format is its
// own only frame and never has a cache.  Re-dividing a sheet (InitResource)
// keeps the older cache alive, since Images may still show its canvases;
// every cache goes with the sheet.  Counts from data are bounded
// (kMaxGridSide per side): larger counts make the sheet invalid.
//
// Main thread, or a loading thread that builds it.  Depends on: Canvas,
// Image, ConfigFileGame (through Framework).
#pragma once

#include <SDL.h>

#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "framework/scene/Canvas.h"
#include "framework/core/Color.h"

class Image;

class ImageResource : public Canvas {
 public:
  // Columns or rows above this make the sheet invalid.
  static constexpr int kMaxGridSide = 1024;

  ImageResource(const std::wstring& file, int columns, int rows, SDL_PixelFormat* format, bool transparent,
                bool useRLE);
  // A blank sheet of (columns x frameW) by (rows x frameH) pixels.
  ImageResource(int columns, int rows, int frameW, int frameH, SDL_PixelFormat* format, bool allowFrameCache);
  // A copy of other's pixels in the default format, divided as other is.
  explicit ImageResource(ImageResource& other);
  ~ImageResource() override;

  void InitResource(int columns, int rows);
  // A new frame canvas the caller owns (mode 0 SetFrame, 1 unmirrored copy,
  // 2 mirrored copy at `alpha`), the sheet itself for a one-frame sheet not
  // in the per-pixel format, or null for an invalid sheet.
  Canvas* GetNewFrame(int column, int row, int mode, bool mirrorH, bool mirrorV, int alpha);
  bool SetFrame(Canvas* target, int& column, int& row, bool mirrorH, bool mirrorV);
  bool NextFrame(Canvas* target, int& column, int& row);
  bool PrevFrame(Canvas* target, int& column, int& row);
  // SetFrame that always copies the frame's pixels into target, cache or
  // not: how an Image that does not use the cache changes frames.
  bool SetFrameByCopy(Canvas* target, int& column, int& row, bool mirrorH, bool mirrorV);
  // One step forward (+1) or back (-1), shown as SetFrame or, byCopy, as
  // SetFrameByCopy shows it.
  bool StepFrame(Canvas* target, int& column, int& row, int step, bool byCopy);
  // True when the sheet is its own only frame (one frame, not per-pixel).
  bool IsOwnOnlyFrame() const { return _totalFrames == 1 && !IsPerPixelFormat(); }
  void CopyFrameInto(Canvas* target, int& column, int& row);
  void CopyIntoGrid(int column, int row, Image* image, int x, int y);
  void BlitInto(Image* image, int x, int y);
  void SetAllTransparency(bool transparent, bool useRLE);
  void SetAllTransparency(Color& key, bool useRLE);
  void AllowImageDelete(bool allow);
  bool AllowImageDelete();

  int GetNumFrames() const { return _numFrames; }
  int GetNumRows() const { return _numRows; }
  int GetTotalFrames() const { return _totalFrames; }
  int GetMyW() const { return _myW; }
  int GetMyH() const { return _myH; }
  bool IsPerPixelFormat() const { return _format == kPerPixelAlphaFormat; }
  bool HasTransparency() const { return _transparency; }
  bool HasFrameCache() const { return !_frames.empty(); }
  // A loaded (or blank) sheet divided into at least one frame.
  bool IsValid() { return _valid && GetSurface() != nullptr; }
  // The cache canvas at column + row x columns (null without the cache or
  // out of range).
  Canvas* GetThisFrame(int& column, int& row);

  // Copies of an Image over this sheet (Image(Image*), as a sprite copies
  // the picture it is given) may show an unchanged frame from one canvas
  // the sheet keeps, instead of a canvas each; such an Image makes the
  // canvas its own before anything would change it.  Only for a sheet
  // without the frame cache that is not its own only frame.
  void ShareFramesWithCopies(bool on) { _shareFrames = on; }
  bool SharesFramesWithCopies() const { return _shareFrames && _frames.empty() && !IsOwnOnlyFrame(); }
  // The kept canvas of a frame exactly as GetNewFrame(column, row, 0) makes
  // it, for `variant` 0; variants 1 to 4 have UseTransparency(transparent,
  // useRLE) applied after (SharedVariant).  Made at the first call and kept
  // with the sheet; null for an invalid sheet or frame.
  Canvas* SharedFrame(int column, int row, int variant);
  static int SharedVariant(bool transparent, bool useRLE) { return 1 + (transparent ? 2 : 0) + (useRLE ? 1 : 0); }
  // What a variant applies to a new frame canvas.
  static void ApplySharedVariant(Canvas* frame, int variant);

  // "usenewsetframe": the running Framework's game settings, unless a value
  // was set here (tools and tests without a Framework); -1 reads the
  // Framework again.
  static bool FrameCacheSetting();
  static void SetFrameCacheSetting(int value);

 private:
  bool CorrectFrame(int& column, int& row);
  void PlaceFrame(int column, int row);

  bool _valid = false;

  int32_t _totalFrames = 0;
  bool _allowImageDelete = false;
  bool _transparency = true;
  bool _useFrameCache = false;
  int32_t _myW = 0;
  int32_t _myH = 0;
  SDL_PixelFormat* _format = nullptr;
  SDL_Rect _frameDstRect{0, 0, 0, 0};
  SDL_Rect _frameSrcRect{0, 0, 0, 0};
  std::vector<Canvas*> _frames;                    // the current cache, or empty
  std::vector<std::vector<Canvas*>> _olderCaches;  // replaced caches, freed with the sheet
  int32_t _numRows = 0;
  int32_t _numFrames = 0;
  bool _shareFrames = false;
  // SharedFrame's canvases by (column, row, variant), and those of an
  // earlier division, which Images may still show; freed with the sheet.
  // The lock: a loading thread may build Images over a sheet the main
  // thread's Images share.
  std::mutex _sharedLock;
  std::map<std::tuple<int, int, int>, Canvas*> _shared;
  std::vector<Canvas*> _olderShared;
};
