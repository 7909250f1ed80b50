#include "framework/scene/CanvasTurn.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// SDL_gfx's smallest angle and scale: a smaller angle is no turn (a plain
// zoom), a smaller scale is raised to it.
constexpr double kTurnLimit = 0.001;
// The guard rows SDL_gfx allocates below its picture.
constexpr int kGuardRows = 2;
// Larger pictures are left to SDL_gfx.
constexpr int kMaxSide = 16384;

#if defined(__SSE2__)
// (d * f) >> 16 in each 16-bit lane, d signed and f a fraction 0..65535
// held in its 16-bit pattern: the signed high product reads an f of 32768
// or more as f - 65536, which takes d * 65536 off the product, so d is
// added back in those lanes (their sign bit set).
inline __m128i MulFraction(__m128i d, __m128i f) {
  return _mm_add_epi16(_mm_mulhi_epi16(d, f), _mm_and_si128(d, _mm_srai_epi16(f, 15)));
}

// Two smoothed pixels, from the 2 x 2 neighbours at `a` and at `b` (row
// stride `stride` pixels); fx and fy hold the fractions across and down,
// a's in the low four lanes and b's in the high four.  See Blend.
inline __m128i Blend2(const uint32_t* a, const uint32_t* b, int stride, __m128i fx, __m128i fy) {
  const __m128i zero = _mm_setzero_si128();
  auto pair = [&](const uint32_t* p) {
    return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), zero);
  };
  const __m128i topA = pair(a), topB = pair(b);                    // c00 c01 of each
  const __m128i lowA = pair(a + stride), lowB = pair(b + stride);  // c10 c11 of each
  const __m128i c00 = _mm_unpacklo_epi64(topA, topB), c01 = _mm_unpackhi_epi64(topA, topB);
  const __m128i c10 = _mm_unpacklo_epi64(lowA, lowB), c11 = _mm_unpackhi_epi64(lowA, lowB);
  const __m128i t1 = _mm_add_epi16(MulFraction(_mm_sub_epi16(c01, c00), fx), c00);
  const __m128i t2 = _mm_add_epi16(MulFraction(_mm_sub_epi16(c11, c10), fx), c10);
  return _mm_add_epi16(MulFraction(_mm_sub_epi16(t2, t1), fy), t1);
}
#endif

// One smoothed pixel from the 2 x 2 neighbours at `p` (row stride `stride`
// pixels), ex and ey the fractions (0..65535) across and down: each channel
// t1 = c00 + ((c01 - c00) * ex >> 16), t2 the same on the lower row, then
// t1 + ((t2 - t1) * ey >> 16), with arithmetic shifts.  Every step stays
// within its two ends, so no channel leaves 0..255.
inline uint32_t Blend(const uint32_t* p, int stride, uint32_t ex, uint32_t ey) {
#if defined(__SSE2__)
  const __m128i out = Blend2(p, p, stride, _mm_set1_epi16(static_cast<short>(ex)), _mm_set1_epi16(static_cast<short>(ey)));
  return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(out, out)));
#else
  uint8_t c00[4], c01[4], c10[4], c11[4], out[4];
  std::memcpy(c00, p, 4);
  std::memcpy(c01, p + 1, 4);
  std::memcpy(c10, p + stride, 4);
  std::memcpy(c11, p + stride + 1, 4);
  const int fx = int(ex), fy = int(ey);
  for (int k = 0; k < 4; ++k) {
    const int t1 = (((c01[k] - c00[k]) * fx) >> 16) + c00[k];
    const int t2 = (((c11[k] - c10[k]) * fx) >> 16) + c10[k];
    out[k] = static_cast<uint8_t>((((t2 - t1) * fy) >> 16) + t1);
  }
  uint32_t v;
  std::memcpy(&v, out, 4);
  return v;
#endif
}

// One row of the picture: its pixel x samples the source at (u, v) + x *
// (du, dv) in 16.16 fixed point, wrapping as 32-bit integers do; a pixel is
// made only where all four neighbours lie in the source, the others are
// cleared.
void TurnRow(uint32_t* out, int w, uint32_t u, uint32_t v, uint32_t du, uint32_t dv, const uint32_t* pixels,
             int stride, uint32_t lastX, uint32_t lastY) {
  auto inside = [&](uint32_t a, uint32_t b) {
    return uint32_t(int32_t(a) >> 16) < lastX && uint32_t(int32_t(b) >> 16) < lastY;
  };
  auto at = [&](uint32_t a, uint32_t b) { return pixels + ptrdiff_t(int32_t(b) >> 16) * stride + (int32_t(a) >> 16); };
  // While neither position wraps along the row, the pixels inside the
  // source are one run; otherwise each pixel is tested.
  const int64_t u0 = int32_t(u), v0 = int32_t(v);
  const int64_t u1 = u0 + int64_t(int32_t(du)) * (w - 1), v1 = v0 + int64_t(int32_t(dv)) * (w - 1);
  const bool straight = u1 >= INT32_MIN && u1 <= INT32_MAX && v1 >= INT32_MIN && v1 <= INT32_MAX;
  if (!straight) {
    for (int x = 0; x < w; ++x, u += du, v += dv) out[x] = inside(u, v) ? Blend(at(u, v), stride, u & 0xFFFF, v & 0xFFFF) : 0;
    return;
  }
  int first = 0;
  while (first < w && !inside(u + du * uint32_t(first), v + dv * uint32_t(first))) out[first++] = 0;
  if (first == w) return;
  int last = w - 1;
  while (!inside(u + du * uint32_t(last), v + dv * uint32_t(last))) out[last--] = 0;
  u += du * uint32_t(first);
  v += dv * uint32_t(first);
  int x = first;
#if defined(__SSE2__)
  // Two pixels at a time; their fractions step in 16-bit lanes, which wrap
  // as the positions' low halves do.
  auto fractions = [](uint32_t a, uint32_t step) {
    const short f0 = short(a & 0xFFFF), f1 = short((a + step) & 0xFFFF);
    return _mm_set_epi16(f1, f1, f1, f1, f0, f0, f0, f0);
  };
  __m128i fx = fractions(u, du), fy = fractions(v, dv);
  const __m128i stepX = _mm_set1_epi16(short((2 * du) & 0xFFFF)), stepY = _mm_set1_epi16(short((2 * dv) & 0xFFFF));
  for (; x < last; x += 2) {
    const __m128i two = Blend2(at(u, v), at(u + du, v + dv), stride, fx, fy);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(two, two));
    u += 2 * du;
    v += 2 * dv;
    fx = _mm_add_epi16(fx, stepX);
    fy = _mm_add_epi16(fy, stepY);
  }
#endif
  for (; x <= last; ++x, u += du, v += dv) out[x] = Blend(at(u, v), stride, u & 0xFFFF, v & 0xFFFF);
}

}  // namespace

SDL_Surface* CanvasTurn::Make(SDL_Surface* source, double angle, double zoom) {
  if (!source || !source->format || source->format->BitsPerPixel != 32 || source->w <= 0 || source->h <= 0)
    return nullptr;
  if (!(std::fabs(angle) > kTurnLimit) || !(zoom > kTurnLimit) || (source->pitch & 3) != 0) return nullptr;

  // The picture's size: the source's centred box turned and scaled, rounded
  // up to whole pixels on each side of the centre.
  const double radians = angle * (M_PI / 180.0);
  const double sine = std::sin(radians) * zoom;
  const double cosine = std::cos(radians) * zoom;
  const double halfW = double(source->w / 2), halfH = double(source->h / 2);
  const double cx = cosine * halfW, cy = cosine * halfH, sx = sine * halfW, sy = sine * halfH;
  const double spanW = std::max({std::fabs(cx + sy), std::fabs(cx - sy), std::fabs(-cx + sy), std::fabs(-cx - sy)});
  const double spanH = std::max({std::fabs(sx + cy), std::fabs(sx - cy), std::fabs(-sx + cy), std::fabs(-sx - cy)});
  if (!(spanW < kMaxSide / 2) || !(spanH < kMaxSide / 2)) return nullptr;
  const int halfDstW = std::max(int(std::ceil(spanW)), 1);
  const int halfDstH = std::max(int(std::ceil(spanH)), 1);
  const int dstW = 2 * halfDstW, dstH = 2 * halfDstH;

  SDL_Surface* dst = NewUncleared(dstW, dstH, kGuardRows, source->format);
  if (!dst) return nullptr;
  if (SDL_MUSTLOCK(source) && SDL_LockSurface(source) != 0) {
    SDL_FreeSurface(dst);
    return nullptr;
  }

  // The source position of each picture pixel in 16.16 fixed point, stepped
  // along a row by (cos, sin) / zoom; the steps wrap as 32-bit integers do.
  const double inverse = 65536.0 / (zoom * zoom);
  const uint32_t stepSin = uint32_t(int32_t(sine * inverse));
  const uint32_t stepCos = uint32_t(int32_t(cosine * inverse));
  const uint32_t centreX = uint32_t(halfDstW), centreY = uint32_t(halfDstH);
  const uint32_t offsetX = uint32_t(source->w - dstW) * 32768u;
  const uint32_t offsetY = uint32_t(source->h - dstH) * 32768u;
  const uint32_t ax = centreX * 65536u - stepCos * centreX;
  const uint32_t ay = centreY * 65536u - stepSin * centreX;
  const uint32_t lastX = uint32_t(source->w - 1), lastY = uint32_t(source->h - 1);
  const int stride = source->pitch / 4;
  const auto* pixels = static_cast<const uint32_t*>(source->pixels);
  for (int y = 0; y < dstH; ++y) {
    auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst->pixels) + ptrdiff_t(y) * dst->pitch);
    const uint32_t dy = centreY - uint32_t(y);
    TurnRow(out, dstW, ax + stepSin * dy + offsetX, ay - stepCos * dy + offsetY, stepCos, stepSin, pixels, stride,
            lastX, lastY);
  }
  if (SDL_MUSTLOCK(source)) SDL_UnlockSurface(source);
  SDL_SetAlpha(dst, SDL_SRCALPHA, 255);
  return dst;
}

SDL_Surface* CanvasTurn::NewUncleared(int w, int h, int spareRows, const SDL_PixelFormat* like) {
  // SDL keeps the pitch in 16 bits.
  if (!like || w <= 0 || h <= 0 || spareRows < 0 || size_t(w) * 4 > 0xFFFF || h > kMaxSide || spareRows > kMaxSide)
    return nullptr;
  // A surface of no pixels, which SDL makes without a buffer, given one.
  SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 0, 0, 32, like->Rmask, like->Gmask, like->Bmask, like->Amask);
  if (!s) return nullptr;
  const size_t pitch = size_t(w) * 4;
  auto* pixels = static_cast<uint8_t*>(SDL_malloc(pitch * size_t(h + spareRows)));
  if (!pixels) {
    SDL_FreeSurface(s);
    return nullptr;
  }
  std::memset(pixels + pitch * size_t(h), 0, pitch * size_t(spareRows));
  s->pixels = pixels;
  s->w = w;
  s->h = h;
  s->pitch = Uint16(pitch);
  SDL_SetClipRect(s, nullptr);
  return s;
}
