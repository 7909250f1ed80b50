// Ogg Vorbis encoding of the generated sounds (libvorbisenc, VBR quality).
#pragma once

#include <string>
#include <vector>

namespace tools {

// An Ogg Vorbis stream of interleaved 16-bit samples; empty on failure.
// The stream's serial number is fixed, so the same samples give the same file.
std::string EncodeVorbis(const std::vector<short>& samples, int channels, long rate, float quality);

}  // namespace tools
