// The sample functions of the mixing graph.  Graph buffers hold interleaved
// stereo 32-bit floats on the 16-bit scale (full scale 32768.0).  Lengths
// are in bytes of the source unless said otherwise.  Gains of exactly 1.0
// and 0.0 skip the multiplication.
#pragma once

#include <cstdint>

namespace WhorlMix {

// destination += g x source (g 0.0 leaves the destination as it is).
void AddScaled(const float* source, uint32_t length, float* destination, float g);
// Each float truncated toward zero, saturated to -32768..32767 (NaN gives 0).
void FloatToInt16(const float* source, uint32_t length, int16_t* destination);
// Each 16-bit sample added to the next float (times g); g 0.0 clears the
// whole destination length instead.  Stops at the shorter of the two.
void AddInt16Stereo(const int16_t* source, uint32_t sourceLength, float* destination, uint32_t destinationLength,
                    float g);
// As AddInt16Stereo, each mono sample added to both floats of a frame.
// AddInt16Stereo into a destination that holds nothing yet: the converted
// samples are written, and the rest of the destination length is silence.
void SetInt16Stereo(const int16_t* source, uint32_t sourceLength, float* destination, uint32_t destinationLength,
                    float g);
void AddInt16MonoToStereo(const int16_t* source, uint32_t sourceLength, float* destination,
                          uint32_t destinationLength, float g);
void ScaleBuffer(float* buffer, uint32_t length, float g);
// Even (left) floats times left, odd (right) floats times right.
void ScaleStereo(float* buffer, uint32_t length, float left, float right);
// ScaleStereo, the per-channel peaks of the scaled block (peaks[0] left,
// peaks[1] right) and, with a destination, the scaled block added into it,
// in one pass over the buffer.  Without `keep` the buffer itself is left as
// it was (nothing reads the scaled block again).
void ScalePeakAdd(float* buffer, uint32_t length, float left, float right, float* destination, float peaks[2],
                  bool keep = true);
// SetInt16Stereo with a gain of 1.0 into a block of `length` bytes, then
// ScalePeakAdd without keep, in one pass and without the block: each
// 16-bit sample times its channel's gain is added into the destination
// (when there is one) and measured, exactly as the two steps do; the
// silence after a short source adds and measures nothing.
void WidenScalePeakAdd(const int16_t* source, uint32_t sourceLength, uint32_t length, float left, float right,
                       float* destination, float peaks[2]);
// Asks the caches for every line of `length` bytes at `data` before they
// are read: a preloaded voice's block lies in memory no cache holds, and
// misses asked for together overlap instead of waiting one after another.
// Reads nothing itself (a prefetch never faults).
void PrefetchForRead(const void* data, uint32_t length);

}  // namespace WhorlMix
