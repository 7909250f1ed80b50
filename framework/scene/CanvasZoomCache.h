// CanvasZoomCache: the scaled and rotated pictures made lately, so that a
// sprite whose look has not changed (or another sprite with the same look)
// gets a copy of the picture instead of a new transform.  A picture is known
// by its pixels (a hash over them, with its size and format), the angle, the
// two scales and the smoothing, exactly as asked, so a copy is the very
// picture a transform would make.  Before it is looked up, the angle and
// the scales are rounded to steps too fine to see at the picture's size:
// a step moves no edge of the turned picture by more than a pixel, so
// that sprites turning and growing at their own pace meet the same looks
// again (pictures too large to keep are turned exactly as asked).  The
// cache holds at most kMaxEntries
// pictures and kMaxBytes of pixels, dropping the least recently used first;
// pictures larger than kMaxPictureBytes (a whole scaled background) and
// pictures of fewer than 32 bits a pixel are made every time and not kept.
// A turned picture whose source has clear margins (rows and columns all
// zero, as a jewel's cel has) is turned without them and set in the middle
// of a clear picture of the whole turn's size, pixel for pixel the whole
// turn; the cache keeps such a turn without the clear rows and columns
// round it, and where it stands in the whole.  A kept picture knows where
// each row's pixels that are not zero begin and end, and only those are
// copied (and faded) into a copy.
//
// Depends on SDL 1.2 and SDL_gfx.  Main thread only.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <unordered_map>
#include <vector>

class CanvasZoomCache {
 public:
  static constexpr size_t kMaxEntries = 2048;
  static constexpr size_t kMaxPictureBytes = size_t(1) << 20;
  static constexpr size_t kMaxBytes = size_t(64) << 20;

  CanvasZoomCache() = default;
  ~CanvasZoomCache();
  CanvasZoomCache(const CanvasZoomCache&) = delete;
  CanvasZoomCache& operator=(const CanvasZoomCache&) = delete;

  // The process's cache.
  static CanvasZoomCache& Main();

  // The picture of `source` turned by `angle` degrees and scaled by zoomX and
  // zoomY, as a new surface the caller frees (null when SDL_gfx makes none).
  SDL_Surface* Zoom(SDL_Surface* source, float angle, float zoomX, float zoomY, bool smooth);
  // The same, for a source whose PixelHash the caller holds already, and
  // with a fade below 255 the picture's alpha scaled by fade / 255 as it is
  // handed out (CanvasUnfaded::FadeRow; the kept picture stays unfaded).
  SDL_Surface* ZoomHashed(SDL_Surface* source, uint64_t pixelHash, float angle, float zoomX, float zoomY,
                          bool smooth, Uint32 fade = 255);

  // The scale and angle the cache turns a picture of w x h pixels by: the
  // nearest step of 1/8 (finer for pictures wider than 32 pixels, so that
  // an edge moves by at most a pixel: 1/10 at 40) and of 2 degrees (finer for
  // pictures whose turned corners lie 57 pixels or farther from the middle,
  // so that a corner moves by less than a pixel).
  static float StepScale(float zoom, int w, int h);
  static float StepAngle(float angle, int w, int h, float zoomX, float zoomY);
  // A hash of the surface's pixels, row by row, with its size (false for a
  // picture the cache does not keep: not of 32 bits or larger than
  // kMaxPictureBytes).
  static bool PixelHash(SDL_Surface* source, uint64_t& hash);
  // Whether pictures of this surface's size and format are kept.
  static bool Keeps(const SDL_Surface* source);

  void Clear();
  size_t GetEntryCount() const { return entries_.size(); }
  size_t GetBytes() const { return bytes_; }
  // Transforms made (misses) and copies handed out (hits) so far.
  uint64_t GetTransforms() const { return transforms_; }
  uint64_t GetHits() const { return hits_; }

 private:
  struct Key {
    uint64_t pixels = 0;  // hash of the source's pixels
    int w = 0, h = 0, bpp = 0;
    uint32_t masks[4] = {};
    uint32_t flags = 0, colorKey = 0;
    uint8_t alpha = 0;
    float angle = 0, zoomX = 0, zoomY = 0;
    bool smooth = false;
    bool operator==(const Key& o) const;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  // The columns of one row between its first and last pixel that is not
  // all zero (first == last for a row all zero).
  struct Span {
    uint16_t first = 0, last = 0;
  };
  // The size of a whole picture and where a kept picture stands in it (a
  // turn without margins is kept without the clear rows and columns round it).
  struct Placed {
    int w = 0, h = 0, dx = 0, dy = 0;
  };
  struct Entry {
    SDL_Surface* picture = nullptr;
    std::list<Key>::iterator use;  // its place in order_
    size_t bytes = 0;
    std::vector<Span> spans;  // a row's pixels past these are zero
    Placed at;
  };

  static SDL_Surface* Transform(SDL_Surface* source, float angle, float zoomX, float zoomY, bool smooth);
  static void ClearMargins(SDL_Surface* s, int& mx, int& my);
  static SDL_Surface* TurnInner(SDL_Surface* source, float angle, float zoom, int smoothing, Placed& at);
  static SDL_Surface* TurnWithoutMargins(SDL_Surface* source, float angle, float zoom, int smoothing);
  static SDL_Surface* Copy(SDL_Surface* picture, Uint32 fade, const std::vector<Span>* spans, const Placed* at);
  static std::vector<Span> SpansOf(SDL_Surface* picture);
  static bool Fades(const SDL_Surface* s, Uint32 fade);
  static SDL_Surface* FadedInPlace(SDL_Surface* s, Uint32 fade);
  static bool KeyOf(SDL_Surface* source, Key& key, const uint64_t* pixelHash);
  SDL_Surface* ZoomKeyed(SDL_Surface* source, bool keyed, Key& key, float angle, float zoomX, float zoomY,
                         bool smooth, Uint32 fade);
  void DropOldest();

  std::unordered_map<Key, Entry, KeyHash> entries_;
  std::list<Key> order_;  // the least recently used first
  size_t bytes_ = 0;
  uint64_t transforms_ = 0;
  uint64_t hits_ = 0;
};
