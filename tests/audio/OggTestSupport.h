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

}  // namespace audiotest
