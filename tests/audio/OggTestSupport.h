// Encodes test signals with libvorbisenc.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace audiotest {

// Interleaved 16-bit stereo frames of two sines (left 440 Hz, right 660 Hz).
std::vector<int16_t> StereoSines(size_t frames, double amplitude);

// An Ogg Vorbis stream of the interleaved 16-bit samples.
std::string EncodeVorbis(const std::vector<int16_t>& samples, int channels, long rate, float quality);

// Every interleaved sample of the named resource, decoded as the engine
// opens it (container entry or loose file); empty when it does not open.
std::vector<int16_t> DecodeResource(const char* name);

// A sample times a gain, saturated to 16 bits as the mixer's output is.
int16_t ScaledSample(int16_t sample, float gain);

}  // namespace audiotest
