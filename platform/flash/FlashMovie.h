// One movie of the player stand-in: what its sidecar says (frame rate, frame
// files, frame count) and the decoding of one frame at the shown size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace flash {

struct MovieInfo {
    int rate = 1;              // frames per second
    int count = 1;             // frames
    std::string framePattern;  // full printf pattern with one %d; empty: blank frames
};

// Reads the sidecar "<moviePath>.cfg".  Without one: a one-second blank
// movie.  False when neither the movie nor the sidecar exists.  Values out of
// range fall back to the blank movie's (rate, count) or are clamped.
bool ReadMovieInfo(const std::string& moviePath, MovieInfo& out);

// The sidecar's reading on its text (its first 64 KiB, as much as is read
// from the file), as the sidecar at `sidecarPath` would hold it: the frame
// pattern is taken as lying beside it.
void ParseMovieInfo(const std::string& text, const std::string& sidecarPath, MovieInfo& out);

// The file name of frame `index` (0-based) of the movie: the pattern with
// index + 1, since frame files count from 1; empty when the movie has no
// frame files.
std::string FrameFileName(const MovieInfo& info, int index);

// Decodes the PNG file and scales it (nearest pixel) to width x height bytes
// B, G, R, A into `out` (pitch width x 4).  False when the file is missing,
// broken or larger than kMaxSide on a side; `out` is then unchanged.
bool DecodeFrame(const std::string& path, int width, int height, std::vector<uint8_t>& out);
// The same on the PNG file's bytes held in memory.
bool DecodeFrameBytes(const uint8_t* bytes, size_t size, int width, int height, std::vector<uint8_t>& out);

}  // namespace flash
