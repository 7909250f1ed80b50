#include "framework/scene/CanvasZoomCache.h"

#include <SDL_rotozoom.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <vector>

#include "framework/scene/CanvasUnfaded.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// The fewest steps a unit of scale is cut into, whatever the picture's size.
constexpr float kFewestScaleSteps = 8.0f;
// Turns smaller than this the library makes as a plain zoom.
constexpr double kTurnLimit = 0.001;

uint64_t ZoomMix(uint64_t h, uint64_t word) {
  h ^= word;
  h *= 0x100000001B3ull;
  return h ^ (h >> 31);
}

// The zoom makes its picture with guard rows below and then shortens it,
// leaving the clip rectangle on the taller picture: a fill of the whole
// clip (SDL does one when it unpacks a run-length coded surface to lock
// it) would write past the pixels.
SDL_Surface* ZoomClipToPicture(SDL_Surface* s) {
  if (s) SDL_SetClipRect(s, nullptr);
  return s;
}

}  // namespace

CanvasZoomCache::~CanvasZoomCache() { Clear(); }

CanvasZoomCache& CanvasZoomCache::Main() {
  static CanvasZoomCache cache;
  return cache;
}

bool CanvasZoomCache::Key::operator==(const Key& o) const {
  return pixels == o.pixels && w == o.w && h == o.h && bpp == o.bpp &&
         std::memcmp(masks, o.masks, sizeof(masks)) == 0 && flags == o.flags && colorKey == o.colorKey &&
         alpha == o.alpha && angle == o.angle && zoomX == o.zoomX && zoomY == o.zoomY && smooth == o.smooth;
}

size_t CanvasZoomCache::KeyHash::operator()(const Key& k) const {
  uint64_t h = ZoomMix(k.pixels, uint64_t(uint32_t(k.w)) << 32 | uint32_t(k.h));
  uint32_t a, x, y;
  std::memcpy(&a, &k.angle, 4);
  std::memcpy(&x, &k.zoomX, 4);
  std::memcpy(&y, &k.zoomY, 4);
  h = ZoomMix(h, uint64_t(a) << 32 | x);
  h = ZoomMix(h, uint64_t(y) << 32 | (k.smooth ? 1u : 0u) | uint32_t(k.alpha) << 8);
  return size_t(h);
}

// The clear rows and columns at the picture's edges that a turn may leave
// out: the same count at both ends of each axis (so that the middle stays
// where it is), one fewer than the clear run there, so that the outermost
// row and column kept are clear too and every turned pixel that blends
// the edge blends clear pixels only, as it would in the whole picture.
// Clear means all four bytes zero, which a smoothed turn carries as zero.
void CanvasZoomCache::ClearMargins(SDL_Surface* s, int& mx, int& my) {
  mx = my = 0;
  // Pictures of an odd width or height keep their margins: the library's
  // middle of those falls between pixels, and a turn by a quarter comes out
  // a column apart.
  if (!s || !s->pixels || SDL_MUSTLOCK(s) || s->format->BytesPerPixel != 4 || s->w < 4 || s->h < 4 || s->w % 2 ||
      s->h % 2)
    return;
  auto row = [s](int y) {
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + size_t(y) * s->pitch);
  };
  auto rowClear = [&](int y) {
    const Uint32* r = row(y);
    for (int x = 0; x < s->w; ++x)
      if (r[x]) return false;
    return true;
  };
  auto columnClear = [&](int x, int top, int bottom) {
    for (int y = top; y < bottom; ++y)
      if (row(y)[x]) return false;
    return true;
  };
  int top = 0;
  while (top < s->h / 2 && rowClear(top) && rowClear(s->h - 1 - top)) ++top;
  if (top >= s->h / 2) return;  // nothing to turn: left to the library as it is
  int left = 0;
  while (left < s->w / 2 && columnClear(left, top, s->h - top) && columnClear(s->w - 1 - left, top, s->h - top))
    ++left;
  mx = std::max(0, left - 1);
  my = std::max(0, top - 1);
}

// A turn of the picture without its clear margins and where it stands in
// the whole turn (the library maps each turned pixel from the middle of
// both, so set in the middle of a clear picture of the whole turn's size
// its pixels are the whole turn's).
SDL_Surface* CanvasZoomCache::TurnInner(SDL_Surface* source, float angle, float zoom, int smoothing, Placed& at) {
  int mx = 0, my = 0;
  if (std::fabs(angle) <= kTurnLimit) return nullptr;
  ClearMargins(source, mx, my);
  if (mx == 0 && my == 0) return nullptr;
  const SDL_PixelFormat* f = source->format;
  SDL_Surface* inner = SDL_CreateRGBSurfaceFrom(
      static_cast<Uint8*>(source->pixels) + size_t(my) * source->pitch + size_t(mx) * 4, source->w - 2 * mx,
      source->h - 2 * my, 32, source->pitch, f->Rmask, f->Gmask, f->Bmask, f->Amask);
  if (!inner) return nullptr;
  SDL_SetAlpha(inner, source->flags & (SDL_SRCALPHA | SDL_RLEACCELOK), f->alpha);
  if (source->flags & SDL_SRCCOLORKEY) SDL_SetColorKey(inner, SDL_SRCCOLORKEY, f->colorkey);
  SDL_Surface* turned = ZoomClipToPicture(rotozoomSurface(inner, angle, zoom, smoothing));
  SDL_FreeSurface(inner);
  if (!turned) return nullptr;
  int w = 0, h = 0;
  rotozoomSurfaceSize(source->w, source->h, angle, zoom, &w, &h);
  const int dx = (w - turned->w) / 2, dy = (h - turned->h) / 2;
  if (turned->format->BytesPerPixel != 4 || dx < 0 || dy < 0 || (w - turned->w) % 2 != 0 ||
      (h - turned->h) % 2 != 0) {
    SDL_FreeSurface(turned);
    return nullptr;
  }
  at = Placed{w, h, dx, dy};
  return turned;
}

SDL_Surface* CanvasZoomCache::TurnWithoutMargins(SDL_Surface* source, float angle, float zoom, int smoothing) {
  Placed at;
  SDL_Surface* turned = TurnInner(source, angle, zoom, smoothing, at);
  if (!turned) return nullptr;
  SDL_Surface* whole = Copy(turned, 255, nullptr, &at);
  SDL_FreeSurface(turned);
  return whole;
}

SDL_Surface* CanvasZoomCache::Transform(SDL_Surface* source, float angle, float zoomX, float zoomY, bool smooth) {
  const int smoothing = smooth ? SMOOTHING_ON : SMOOTHING_OFF;
  if (zoomX == zoomY) {
    if (SDL_Surface* turned = TurnWithoutMargins(source, angle, zoomX, smoothing)) return turned;
    return ZoomClipToPicture(rotozoomSurface(source, angle, zoomX, smoothing));
  }
  if (angle == 0.0f) return ZoomClipToPicture(zoomSurface(source, zoomX, zoomY, smoothing));
  SDL_Surface* zoomed = ZoomClipToPicture(zoomSurface(source, zoomX, zoomY, smoothing));
  if (!zoomed) return nullptr;
  SDL_Surface* result = ZoomClipToPicture(rotozoomSurface(zoomed, angle, 1.0, smoothing));
  SDL_FreeSurface(zoomed);
  return result;
}

// An edge lies at most size / 2 * zoom from the middle; the nearest step
// of the zoom is at most half a step away, which moves the edge by at most
// size / 4 steps: with at least size / 4 steps a unit (an even number, and
// never fewer than kFewestScaleSteps) this stays within one pixel, which the
// eye cannot tell from the exact scale, and more sprites meet one look.
float CanvasZoomCache::StepScale(float zoom, int w, int h) {
  const float size = float(w > h ? w : h);
  // An even number of steps a unit: a whole or a half scale stays exact.
  const float steps = std::max(kFewestScaleSteps, 2.0f * std::ceil(size / 8.0f));
  const float stepped = std::nearbyint(zoom * steps) / steps;
  return stepped > 0.0f ? stepped : 1.0f / steps;
}

// A turn by `step` degrees moves a corner at `reach` pixels from the middle
// by reach * step * pi / 180 pixels; the nearest step is at most half a
// step away.  The step is 2 degrees or finer, so that this stays under a
// pixel.
float CanvasZoomCache::StepAngle(float angle, int w, int h, float zoomX, float zoomY) {
  const double reach = 0.5 * std::hypot(double(w) * zoomX, double(h) * zoomY);
  double step = 2.0;
  while (reach * step * kPi / 180.0 >= 2.0 && step > 1.0 / 4096.0) step *= 0.5;
  // A turn rounded to nothing from below is -0, the same picture as 0 but
  // a key of other bits: plus zero makes it 0.
  return float(std::nearbyint(double(angle) / step) * step) + 0.0f;
}

bool CanvasZoomCache::Keeps(const SDL_Surface* source) {
  const SDL_PixelFormat* f = source ? source->format : nullptr;
  if (!f || f->BytesPerPixel != 4 || source->w <= 0 || source->h <= 0) return false;
  return size_t(source->w) * 4 * size_t(source->h) <= kMaxPictureBytes;
}

bool CanvasZoomCache::PixelHash(SDL_Surface* source, uint64_t& hash) {
  Key key;
  if (!source || !KeyOf(source, key, nullptr)) return false;
  hash = key.pixels;
  return true;
}

// The source's pixels (unless the caller holds their hash) and look, row by
// row (the pitch's padding left out).
bool CanvasZoomCache::KeyOf(SDL_Surface* source, Key& key, const uint64_t* pixelHash) {
  if (!Keeps(source)) return false;
  const SDL_PixelFormat* f = source->format;
  const size_t rowBytes = size_t(source->w) * 4;
  key.w = source->w;
  key.h = source->h;
  key.bpp = f->BitsPerPixel;
  key.masks[0] = f->Rmask;
  key.masks[1] = f->Gmask;
  key.masks[2] = f->Bmask;
  key.masks[3] = f->Amask;
  key.flags = source->flags & (SDL_SRCALPHA | SDL_SRCCOLORKEY);
  key.colorKey = f->colorkey;
  key.alpha = f->alpha;
  if (pixelHash) {
    key.pixels = *pixelHash;
    return true;
  }
  if (SDL_MUSTLOCK(source) && SDL_LockSurface(source) != 0) return false;
  // Four words at a time in four running hashes, which a processor works
  // on side by side, folded into one at the end of each row.
  uint64_t h = 0xCBF29CE484222325ull;
  bool ok = source->pixels != nullptr;
  for (int y = 0; ok && y < source->h; ++y) {
    const auto* row = static_cast<const uint8_t*>(source->pixels) + size_t(y) * source->pitch;
    uint64_t lanes[4] = {h, h ^ 1, h ^ 2, h ^ 3};
    size_t i = 0;
    for (; i + 32 <= rowBytes; i += 32) {
      uint64_t words[4];
      std::memcpy(words, row + i, 32);
      for (int k = 0; k < 4; ++k) lanes[k] = ZoomMix(lanes[k], words[k]);
    }
    for (; i + 8 <= rowBytes; i += 8) {
      uint64_t word;
      std::memcpy(&word, row + i, 8);
      lanes[0] = ZoomMix(lanes[0], word);
    }
    for (; i < rowBytes; ++i) lanes[1] = ZoomMix(lanes[1], row[i]);
    h = ZoomMix(ZoomMix(ZoomMix(lanes[0], lanes[1]), lanes[2]), lanes[3]);
  }
  if (SDL_MUSTLOCK(source)) SDL_UnlockSurface(source);
  key.pixels = h;
  return ok;
}

// A surface of the picture's format with its pixels, alpha and colour key;
// with a fade below 255, each row's alpha scaled by fade / 255 as it is
// copied (a picture of 32 bits with an alpha channel).  The new surface
// starts all zero: with the picture's spans, only the pixels between them
// are copied and faded (a zero pixel faded stays zero); placed (a turn
// without margins), it is of the whole turn's size with the picture where
// it stands in it.
SDL_Surface* CanvasZoomCache::Copy(SDL_Surface* picture, Uint32 fade, const std::vector<Span>* spans,
                                   const Placed* at) {
  const SDL_PixelFormat* f = picture->format;
  const Placed whole = at ? *at : Placed{picture->w, picture->h, 0, 0};
  if (whole.dx < 0 || whole.dy < 0 || whole.dx + picture->w > whole.w || whole.dy + picture->h > whole.h)
    return nullptr;
  SDL_Surface* copy = SDL_CreateRGBSurface(SDL_SWSURFACE, whole.w, whole.h, f->BitsPerPixel, f->Rmask, f->Gmask,
                                           f->Bmask, f->Amask);
  if (!copy) return nullptr;
  const bool fades = Fades(copy, fade);
  const int bytesPerPixel = f->BytesPerPixel;
  if (spans && (bytesPerPixel != 4 || spans->size() != size_t(picture->h))) spans = nullptr;
  for (int y = 0; y < picture->h; ++y) {
    const int first = spans ? (*spans)[y].first : 0;
    const int last = spans ? (*spans)[y].last : picture->w;
    if (first >= last) continue;
    auto* row = static_cast<uint8_t*>(copy->pixels) + size_t(y + whole.dy) * copy->pitch +
                size_t(first + whole.dx) * bytesPerPixel;
    const auto* from =
        static_cast<const uint8_t*>(picture->pixels) + size_t(y) * picture->pitch + size_t(first) * bytesPerPixel;
    if (fades)
      CanvasUnfaded::FadeRowTo(reinterpret_cast<const Uint32*>(from), reinterpret_cast<Uint32*>(row), last - first,
                               f->Amask, f->Ashift, fade);
    else
      std::memcpy(row, from, size_t(last - first) * bytesPerPixel);
  }
  SDL_SetAlpha(copy, picture->flags & (SDL_SRCALPHA | SDL_RLEACCELOK), f->alpha);
  if (picture->flags & SDL_SRCCOLORKEY) SDL_SetColorKey(copy, SDL_SRCCOLORKEY, f->colorkey);
  SDL_SetClipRect(copy, nullptr);
  return copy;
}

// Each row's first and last pixel that is not all zero (a turned picture's
// corners are clear).
std::vector<CanvasZoomCache::Span> CanvasZoomCache::SpansOf(SDL_Surface* picture) {
  std::vector<Span> spans;
  if (!picture || picture->format->BytesPerPixel != 4 || picture->w > 0xFFFF) return spans;
  spans.resize(size_t(picture->h));
  for (int y = 0; y < picture->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(picture->pixels) +
                                                      size_t(y) * picture->pitch);
    int first = 0, last = picture->w;
    while (first < last && row[first] == 0) ++first;
    while (last > first && row[last - 1] == 0) --last;
    spans[y] = Span{uint16_t(first), uint16_t(last)};
  }
  return spans;
}

bool CanvasZoomCache::Fades(const SDL_Surface* s, Uint32 fade) {
  return fade < 255 && s && s->format->BytesPerPixel == 4 && s->format->Amask;
}

// A picture made for the caller alone (not kept), faded in place.
SDL_Surface* CanvasZoomCache::FadedInPlace(SDL_Surface* s, Uint32 fade) {
  if (!Fades(s, fade)) return s;
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return s;
  const SDL_PixelFormat* f = s->format;
  for (int y = 0; y < s->h; ++y)
    CanvasUnfaded::FadeRow(reinterpret_cast<Uint32*>(static_cast<uint8_t*>(s->pixels) + size_t(y) * s->pitch), s->w,
                           f->Amask, f->Ashift, fade);
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  return s;
}

SDL_Surface* CanvasZoomCache::Zoom(SDL_Surface* source, float angle, float zoomX, float zoomY, bool smooth) {
  if (!source) return nullptr;
  Key key;
  const bool keyed = KeyOf(source, key, nullptr);
  return ZoomKeyed(source, keyed, key, angle, zoomX, zoomY, smooth, 255);
}

SDL_Surface* CanvasZoomCache::ZoomHashed(SDL_Surface* source, uint64_t pixelHash, float angle, float zoomX,
                                         float zoomY, bool smooth, Uint32 fade) {
  if (!source) return nullptr;
  Key key;
  const bool keyed = KeyOf(source, key, &pixelHash);
  return ZoomKeyed(source, keyed, key, angle, zoomX, zoomY, smooth, fade);
}

SDL_Surface* CanvasZoomCache::ZoomKeyed(SDL_Surface* source, bool keyed, Key& key, float angle, float zoomX,
                                        float zoomY, bool smooth, Uint32 fade) {
  if (!keyed) {
    ++transforms_;
    return FadedInPlace(Transform(source, angle, zoomX, zoomY, smooth), fade);
  }
  zoomX = StepScale(zoomX, source->w, source->h);
  zoomY = StepScale(zoomY, source->w, source->h);
  angle = StepAngle(angle, source->w, source->h, zoomX, zoomY);
  key.angle = angle;
  key.zoomX = zoomX;
  key.zoomY = zoomY;
  key.smooth = smooth;
  auto it = entries_.find(key);
  if (it != entries_.end()) {
    order_.splice(order_.end(), order_, it->second.use);
    ++hits_;
    return Copy(it->second.picture, fade, &it->second.spans, &it->second.at);
  }
  ++transforms_;
  // A turn without margins is kept as it is made, with where it stands in
  // the whole turn, which each copy is of.
  Placed at;
  SDL_Surface* picture =
      zoomX == zoomY ? TurnInner(source, angle, zoomX, smooth ? SMOOTHING_ON : SMOOTHING_OFF, at) : nullptr;
  if (!picture) {
    picture = Transform(source, angle, zoomX, zoomY, smooth);
    if (!picture || picture->format->BytesPerPixel != 4) return FadedInPlace(picture, fade);
    at = Placed{picture->w, picture->h, 0, 0};
  }
  if (size_t(at.w) * 4 * size_t(at.h) > kMaxPictureBytes) {
    SDL_Surface* whole = Copy(picture, fade, nullptr, &at);
    SDL_FreeSurface(picture);
    return whole;
  }
  const size_t bytes = size_t(picture->pitch) * size_t(picture->h);
  while (!order_.empty() && (entries_.size() >= kMaxEntries || bytes_ + bytes > kMaxBytes)) DropOldest();
  // The cache keeps the picture it made and hands out a copy.
  std::vector<Span> spans = SpansOf(picture);
  SDL_Surface* copy = Copy(picture, fade, &spans, &at);
  if (!copy) {
    SDL_FreeSurface(picture);
    return nullptr;
  }
  order_.push_back(key);
  entries_.emplace(key, Entry{picture, std::prev(order_.end()), bytes, std::move(spans), at});
  bytes_ += bytes;
  return copy;
}

void CanvasZoomCache::DropOldest() {
  auto oldest = entries_.find(order_.front());
  order_.pop_front();
  if (oldest == entries_.end()) return;
  bytes_ -= oldest->second.bytes;
  SDL_FreeSurface(oldest->second.picture);
  entries_.erase(oldest);
}

void CanvasZoomCache::Clear() {
  for (auto& [key, entry] : entries_) SDL_FreeSurface(entry.picture);
  entries_.clear();
  order_.clear();
  bytes_ = 0;
}
