#include "audio/MixBuffers.h"

#include <cmath>
#include <cstring>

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

void AddInt16Stereo(const int16_t* source, uint32_t sourceLength, float* destination, uint32_t destinationLength,
                    float g) {
    if (g == 0.0f) {
        std::memset(destination, 0, destinationLength / kFloat * kFloat);
        return;
    }
    uint32_t n = sourceLength / kInt16;
    if (n > destinationLength / kFloat) n = destinationLength / kFloat;
    if (g == 1.0f) {
        for (uint32_t i = 0; i < n; ++i) destination[i] += static_cast<float>(source[i]);
        return;
    }
    for (uint32_t i = 0; i < n; ++i) destination[i] += g * static_cast<float>(source[i]);
}

void AddInt16MonoToStereo(const int16_t* source, uint32_t sourceLength, float* destination,
                          uint32_t destinationLength, float g) {
    if (g == 0.0f) {
        std::memset(destination, 0, destinationLength / kFloat * kFloat);
        return;
    }
    uint32_t n = sourceLength / kInt16;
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
    if (n % 2) buffer[n - 1] *= left;
}

void ScalePeakAdd(float* buffer, uint32_t length, float left, float right, float* destination, float peaks[2]) {
    const uint32_t n = length / kFloat;
    // Plain comparisons, which the compiler keeps inline (fmax is a call).
    float peakLeft = 0.0f, peakRight = 0.0f;
    uint32_t i = 0;
    for (; i + 1 < n; i += 2) {
        const float l = buffer[i] * left, r = buffer[i + 1] * right;
        buffer[i] = l;
        buffer[i + 1] = r;
        const float al = l < 0.0f ? -l : l, ar = r < 0.0f ? -r : r;
        peakLeft = al > peakLeft ? al : peakLeft;
        peakRight = ar > peakRight ? ar : peakRight;
        if (destination) {
            destination[i] += l;
            destination[i + 1] += r;
        }
    }
    if (i < n) {  // half a frame at the end: scaled and added, not measured
        buffer[i] *= left;
        if (destination) destination[i] += buffer[i];
    }
    peaks[0] = peakLeft;
    peaks[1] = peakRight;
}

}  // namespace WhorlMix
