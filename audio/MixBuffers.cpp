/*
 * Scales, mixes and meters blocks of interleaved stereo samples. Lengths are byte counts, from
 * which each function takes its number of whole samples. 16-bit input is widened to floats without
 * normalising, so at gain 1 a sample keeps its value, and FloatToInt16 clamps to that same range
 * on the way back. Vector loops do the bulk in fixed steps and leave an index at which the next
 * narrower loop goes on; they need no special alignment of the caller's buffers. Apart from the
 * cached CPU test there is no state, so calls may come in any order.
 */
#include "audio/MixBuffers.h"

#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
// The AVX2 code is confined to one function and chosen at run time, which needs the target
// attribute and CPU test of GCC or Clang.
#define WHORL_MIX_AVX2 1
#endif

namespace WhorlMix {

namespace {
constexpr uint32_t kFloat = sizeof(float);
constexpr uint32_t kInt16 = sizeof(int16_t);
}  // namespace

void AddScaled(const float* source, uint32_t length, float* destination, float g) {
    const uint32_t n = length / kFloat;
    if (g == 0.0f) return;
    if (g == 1.0f) {
        for (uint32_t i = 0; i < n; ++i) destination[i] += source[i];
        return;
    }
    for (uint32_t i = 0; i < n; ++i) destination[i] += g * source[i];
}

void FloatToInt16(const float* source, uint32_t length, int16_t* destination) {
    const uint32_t n = length / kFloat;
    for (uint32_t i = 0; i < n; ++i) {
        const float f = source[i];
        // A float outside the int range has no defined conversion, so the
        // limits are applied first; a wrap would turn a loud peak into a click.
        int16_t out;
        // NaN is tested first: it fails both range comparisons and would reach the cast.
        if (std::isnan(f))
            out = 0;
        else if (f >= 32767.0f)
            out = 32767;
        else if (f <= -32768.0f)
            out = -32768;
        else
            out = static_cast<int16_t>(static_cast<int32_t>(f));  // truncation toward zero
        destination[i] = out;
    }
}

namespace {

// Eight samples at a time: widened to 32 bits with their sign, converted to
// floats, scaled by g and added to (or stored over) the destination.  Returns
// how many samples it did; the caller finishes the rest one at a time.
template <bool Add>
uint32_t WidenInt16(const int16_t* source, float* destination, uint32_t n, float g) {
    uint32_t i = 0;
#if defined(__SSE2__)
    const __m128 gains = _mm_set1_ps(g);
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        // Pairing a sample with itself puts it in both halves of a 32-bit lane, and the arithmetic
        // shift by 16 leaves it sign-extended: 0xFFFE becomes 0xFFFEFFFE and then -2.
        __m128 low = _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpacklo_epi16(v, v), 16));
        __m128 high = _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpackhi_epi16(v, v), 16));
        if (g != 1.0f) {
            low = _mm_mul_ps(low, gains);
            high = _mm_mul_ps(high, gains);
        }
        if constexpr (Add) {
            low = _mm_add_ps(_mm_loadu_ps(destination + i), low);
            high = _mm_add_ps(_mm_loadu_ps(destination + i + 4), high);
        }
        _mm_storeu_ps(destination + i, low);
        _mm_storeu_ps(destination + i + 4, high);
    }
#else
    (void)source, (void)destination, (void)n, (void)g;
#endif
    // 19 samples return 16 and leave three to the caller; without SSE2 the result is 0 and the
    // caller does them all.
    return i;
}

}  // namespace

void AddInt16Stereo(const int16_t* source, uint32_t sourceLength, float* destination, uint32_t destinationLength,
                    float g) {
    if (g == 0.0f) {
        std::memset(destination, 0, destinationLength / kFloat * kFloat);
        return;
    }
    uint32_t n = sourceLength / kInt16;
    // The shorter side decides: 100 samples into room for 64 floats mix 64.
    if (n > destinationLength / kFloat) n = destinationLength / kFloat;
    uint32_t i = WidenInt16<true>(source, destination, n, g);
    if (g == 1.0f) {
        for (; i < n; ++i) destination[i] += static_cast<float>(source[i]);
        return;
    }
    for (; i < n; ++i) destination[i] += g * static_cast<float>(source[i]);
}

void SetInt16Stereo(const int16_t* source, uint32_t sourceLength, float* destination, uint32_t destinationLength,
                    float g) {
    const uint32_t room = destinationLength / kFloat;
    uint32_t n = sourceLength / kInt16;
    // Gain 0 takes no samples at all, so the clearing below silences the whole destination;
    // otherwise a source that is too long is cut to the room.
    if (n > room || g == 0.0f) n = g == 0.0f ? 0 : room;
    uint32_t i = WidenInt16<false>(source, destination, n, g);
    for (; i < n; ++i) destination[i] = g == 1.0f ? static_cast<float>(source[i]) : g * static_cast<float>(source[i]);
    // Samples are stored here, not added: what the source does not fill must be cleared, or old
    // contents would sound.
    if (n < room) std::memset(destination + n, 0, (room - n) * kFloat);
}

void AddInt16MonoToStereo(const int16_t* source, uint32_t sourceLength, float* destination,
                          uint32_t destinationLength, float g) {
    if (g == 0.0f) {
        std::memset(destination, 0, destinationLength / kFloat * kFloat);
        return;
    }
    uint32_t n = sourceLength / kInt16;
    // Each mono sample fills two floats, so 1024 destination bytes take at most 128 samples.
    if (n > destinationLength / (2 * kFloat)) n = destinationLength / (2 * kFloat);
    for (uint32_t i = 0; i < n; ++i) {
        const float s = g == 1.0f ? static_cast<float>(source[i]) : g * static_cast<float>(source[i]);
        destination[2 * i] += s;
        destination[2 * i + 1] += s;
    }
}

void ScaleBuffer(float* buffer, uint32_t length, float g) {
    if (g == 1.0f) return;
    const uint32_t n = length / kFloat;
    for (uint32_t i = 0; i < n; ++i) buffer[i] *= g;
}

void ScaleStereo(float* buffer, uint32_t length, float left, float right) {
    if (left == right) {
        ScaleBuffer(buffer, length, left);
        return;
    }
    const uint32_t n = length / kFloat;
    for (uint32_t i = 0; i + 1 < n; i += 2) {
        buffer[i] *= left;
        buffer[i + 1] *= right;
    }
    // With 5 floats the pairs end at index 3, and index 4 is the left half of a frame without its
    // right.
    if (n % 2) buffer[n - 1] *= left;
}

// Applies the gains, then optionally writes the result back (keep) and adds it to destination,
// which may be null. The peaks are magnitudes after the gain; they replace what peaks held, so an
// empty block gives 0 for both.
void ScalePeakAdd(float* buffer, uint32_t length, float left, float right, float* destination, float peaks[2],
                  bool keep) {
    const uint32_t n = length / kFloat;
    float peakLeft = 0.0f, peakRight = 0.0f;
    uint32_t i = 0;
#if defined(__SSE2__)
    // Four samples (two frames) at a time: gains, magnitudes and peaks as
    // left, right, left, right lanes.
    if (n >= 4) {
        const __m128 gains = _mm_setr_ps(left, right, left, right);
        // Clearing the sign bit of a float gives its magnitude without a branch.
        const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
        __m128 peak = _mm_setzero_ps();
        // With 7 floats this loop does 0 to 3, the one below 4 and 5, and index 6 is the half
        // frame.
        for (; i + 4 <= n; i += 4) {
            const __m128 v = _mm_mul_ps(_mm_loadu_ps(buffer + i), gains);
            if (keep) _mm_storeu_ps(buffer + i, v);
            peak = _mm_max_ps(peak, _mm_and_ps(v, magnitude));
            if (destination) _mm_storeu_ps(destination + i, _mm_add_ps(_mm_loadu_ps(destination + i), v));
        }
        alignas(16) float lanes[4];
        _mm_store_ps(lanes, peak);
        peakLeft = lanes[0] > lanes[2] ? lanes[0] : lanes[2];
        peakRight = lanes[1] > lanes[3] ? lanes[1] : lanes[3];
    }
#endif
    // Plain comparisons, which the compiler keeps inline (fmax is a call).
    for (; i + 1 < n; i += 2) {
        const float l = buffer[i] * left, r = buffer[i + 1] * right;
        if (keep) {
            buffer[i] = l;
            buffer[i + 1] = r;
        }
        const float al = l < 0.0f ? -l : l, ar = r < 0.0f ? -r : r;
        peakLeft = al > peakLeft ? al : peakLeft;
        peakRight = ar > peakRight ? ar : peakRight;
        if (destination) {
            destination[i] += l;
            destination[i + 1] += r;
        }
    }
    if (i < n) {  // half a frame at the end: scaled and added, not measured
        const float l = buffer[i] * left;
        if (keep) buffer[i] = l;
        if (destination) destination[i] += l;
    }
    peaks[0] = peakLeft;
    peaks[1] = peakRight;
}

#if defined(WHORL_MIX_AVX2)
namespace {

// Sixteen samples (eight frames) a step with AVX2: the very products and
// sums of the eight-sample loop, so both give the same floats.  Returns the
// samples done; the peaks of the lanes left and right are raised.
__attribute__((target("avx2"))) uint32_t WidenScalePeakAddAvx2(const int16_t* source, uint32_t m, float left,
                                                                float right, float* destination, float& peakLeft,
                                                                float& peakRight) {
    // Left samples sit in the even lanes: i starts at 0 and steps by 16, so each load begins on a
    // left sample.
    const __m256 gains = _mm256_setr_ps(left, right, left, right, left, right, left, right);
    const __m256 magnitude = _mm256_castsi256_ps(_mm256_set1_epi32(0x7fffffff));
    __m256 peak = _mm256_setzero_ps();
    uint32_t i = 0;
    for (; i + 16 <= m; i += 16) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i));
        const __m256 low = _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_cvtepi16_epi32(_mm256_castsi256_si128(v))), gains);
        const __m256 high =
            _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_cvtepi16_epi32(_mm256_extracti128_si256(v, 1))), gains);
        peak = _mm256_max_ps(peak, _mm256_max_ps(_mm256_and_ps(low, magnitude), _mm256_and_ps(high, magnitude)));
        if (destination) {
            _mm256_storeu_ps(destination + i, _mm256_add_ps(_mm256_loadu_ps(destination + i), low));
            _mm256_storeu_ps(destination + i + 8, _mm256_add_ps(_mm256_loadu_ps(destination + i + 8), high));
        }
    }
    alignas(32) float lanes[8];
    _mm256_store_ps(lanes, peak);
    // Folds four lanes per side into the caller's peaks, which can only rise here.
    for (int lane = 0; lane < 8; lane += 2) {
        peakLeft = lanes[lane] > peakLeft ? lanes[lane] : peakLeft;
        peakRight = lanes[lane + 1] > peakRight ? lanes[lane + 1] : peakRight;
    }
    return i;
}

// Must be asked before the AVX2 function is called: on a CPU without AVX2 its instructions would
// fault. The answer is kept after the first call.
bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

}  // namespace
#endif

void PrefetchForRead(const void* data, uint32_t length) {
    constexpr uint32_t kLine = 64;  // the cache line of every x86-64 in use
    const auto* bytes = static_cast<const char*>(data);
    for (uint32_t offset = 0; offset < length; offset += kLine) __builtin_prefetch(bytes + offset, 0, 3);
    // Take 100 bytes that start 60 bytes into a line: the loop touches bytes 60 and 124, in the
    // first two lines, and the last byte, 159, lies in a third.
    if (length) __builtin_prefetch(bytes + length - 1, 0, 3);  // a piece that starts inside a line ends in one more
}

// Does for 16-bit input what ScalePeakAdd does for floats, without an intermediate buffer.
// sourceLength counts bytes of 16-bit samples and length bytes of floats; when the source is
// shorter, the rest of the block counts as silence and destination is left alone there.
void WidenScalePeakAdd(const int16_t* source, uint32_t sourceLength, uint32_t length, float left, float right,
                       float* destination, float peaks[2]) {
    const uint32_t n = length / kFloat;
    uint32_t m = sourceLength / kInt16;
    if (m > n) m = n;
    float peakLeft = 0.0f, peakRight = 0.0f;
    uint32_t i = 0;
#if defined(WHORL_MIX_AVX2)
    // With 30 samples AVX2 does 0 to 15, the SSE2 loop 16 to 23 and the last loop 24 to 29. The
    // vector steps are even, so each loop starts on a left sample.
    if (m >= 16 && HasAvx2()) i = WidenScalePeakAddAvx2(source, m, left, right, destination, peakLeft, peakRight);
#endif
#if defined(__SSE2__)
    // Eight samples (four frames) at a time, lanes left, right, left, right.
    if (m - i >= 8) {
        const __m128 gains = _mm_setr_ps(left, right, left, right);
        const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
        __m128 peak = _mm_setzero_ps();
        for (; i + 8 <= m; i += 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
            const __m128 low = _mm_mul_ps(_mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpacklo_epi16(v, v), 16)), gains);
            const __m128 high = _mm_mul_ps(_mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpackhi_epi16(v, v), 16)), gains);
            peak = _mm_max_ps(peak, _mm_max_ps(_mm_and_ps(low, magnitude), _mm_and_ps(high, magnitude)));
            if (destination) {
                _mm_storeu_ps(destination + i, _mm_add_ps(_mm_loadu_ps(destination + i), low));
                _mm_storeu_ps(destination + i + 4, _mm_add_ps(_mm_loadu_ps(destination + i + 4), high));
            }
        }
        alignas(16) float lanes[4];
        _mm_store_ps(lanes, peak);
        // The AVX2 part may have raised the peaks already, so these lanes are compared with them
        // instead of replacing them.
        for (int lane = 0; lane < 4; lane += 2) {
            peakLeft = lanes[lane] > peakLeft ? lanes[lane] : peakLeft;
            peakRight = lanes[lane + 1] > peakRight ? lanes[lane + 1] : peakRight;
        }
    }
#endif
    for (; i < m; ++i) {
        const bool isRight = (i % 2) != 0;
        const float v = static_cast<float>(source[i]) * (isRight ? right : left);
        if (destination) destination[i] += v;
        // As ScalePeakAdd: a left sample is measured when its frame is
        // whole within the block.
        const float a = v < 0.0f ? -v : v;
        // With 5 source samples in a block of 5 floats the last left sample is added but not
        // measured; in a block of 6 it is measured.
        if (isRight)
            peakRight = a > peakRight ? a : peakRight;
        else if (i + 1 < n)
            peakLeft = a > peakLeft ? a : peakLeft;
    }
    peaks[0] = peakLeft;
    peaks[1] = peakRight;
}

}  // namespace WhorlMix
