// A 32-bit surface written as an opaque PNG, for a test's picture of a
// screen: true when the file was written.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/imaging/ImagingPicture.h"

namespace testsupport {

// Copies the pixels under the surface's lock into a tightly packed buffer, encodes that in memory
// and only then touches the disk, so a refused surface or failed encoding leaves no file.
inline bool WriteSurfacePng(SDL_Surface* s, const std::filesystem::path& path) {
  if (!s || s->format->BytesPerPixel != 4) return false;
  SDL_LockSurface(s);
  std::vector<std::uint8_t> bgra(static_cast<size_t>(s->w) * s->h * 4);
  for (int y = 0; y < s->h; ++y) {
    // Rows start pitch bytes apart, which may exceed w * 4.
    const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < s->w; ++x) {
      for (int k = 0; k < 3; ++k) bgra[(static_cast<size_t>(y) * s->w + x) * 4 + k] = row[x * 4 + k];
      // The surface's own fourth byte is dropped.
      bgra[(static_cast<size_t>(y) * s->w + x) * 4 + 3] = 255;
    }
  }
  SDL_UnlockSurface(s);
  std::vector<std::uint8_t> png;
  if (!ImagingEncodePng(bgra.data(), s->w, s->h, s->w * 4, png, nullptr)) return false;
  // A bare file name has no parent folder to make.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  return static_cast<bool>(out);
}

}  // namespace testsupport
