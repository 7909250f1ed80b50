// Fixture of the font, text, image and image-sheet tests: SDL 1.2 with the
// dummy video driver, SDL_ttf, a 32-bit default pixel format, the frame
// cache setting chosen per test, sheets filled with one colour per frame,
// and small image files (BMP, and TGA for per-pixel alpha) written into a
// folder of the test's own.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "framework/core/Application.h"
#include "framework/scene/Canvas.h"
#include "framework/scene/ImageResource.h"
#include "framework/core/NativePath.h"
#include "tests/support/TempDir.h"

namespace imgtest {

inline Uint32& Px(SDL_Surface* s, int x, int y) {
  return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x];
}

// The colour that frame (column, row) is filled with: red counts columns,
// green rows, blue 0x40 (never the colour of the top-left key pixel test).
inline Uint32 FrameColour(int column, int row) {
  return 0xFF000000u | (static_cast<Uint32>(0x20 + column * 0x20) << 16) | (static_cast<Uint32>(0x30 + row * 0x30) << 8) |
         0x40u;
}

// Fills every frame of a sheet with its FrameColour (alpha byte kept when
// the surface has one).
inline void PaintFrames(ImageResource& sheet) {
  SDL_Surface* s = sheet.GetSurface();
  for (int y = 0; y < s->h; ++y) {
    for (int x = 0; x < s->w; ++x) {
      const int c = sheet.GetMyW() > 0 ? x / sheet.GetMyW() : 0;
      const int r = sheet.GetMyH() > 0 ? y / sheet.GetMyH() : 0;
      Uint32 v = FrameColour(c, r);
      if (!s->format->Amask) v &= 0x00FFFFFF;
      Px(s, x, y) = v;
    }
  }
}

// The colour part of a canvas's top-left pixel.
inline Uint32 TopLeft(Canvas* c) { return c && c->GetSurface() ? Px(c->GetSurface(), 0, 0) & 0x00FFFFFF : 0; }

// Writes an uncompressed 32-bit top-left-origin TGA with alpha.
inline void WriteTga(const std::string& path, int w, int h, const std::vector<Uint32>& argb) {
  std::ofstream out(path, std::ios::binary);
  unsigned char header[18] = {0, 0, 2};
  header[12] = static_cast<unsigned char>(w & 0xFF);
  header[13] = static_cast<unsigned char>(w >> 8);
  header[14] = static_cast<unsigned char>(h & 0xFF);
  header[15] = static_cast<unsigned char>(h >> 8);
  header[16] = 32;
  header[17] = 0x28;
  out.write(reinterpret_cast<const char*>(header), sizeof header);
  for (Uint32 p : argb) {
    const unsigned char bgra[4] = {static_cast<unsigned char>(p), static_cast<unsigned char>(p >> 8),
                                   static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 24)};
    out.write(reinterpret_cast<const char*>(bgra), 4);
  }
}

// Writes a BMP of w x h filled as frames of fw x fh by FrameColour.
inline void WriteFramesBmp(const std::string& path, int w, int h, int fw, int fh) {
  SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) Px(s, x, y) = FrameColour(x / fw, y / fh) & 0x00FFFFFF;
  SDL_SaveBMP(s, path.c_str());
  SDL_FreeSurface(s);
}

// A blank sheet of 8 x 8 frames, one colour per frame, that counts its
// deletions in `*deleted`.
class CountedSheet : public ImageResource {
 public:
  CountedSheet(int columns, int rows, int* deleted)
      : ImageResource(columns, rows, 8, 8, nullptr, false), _deleted(deleted) {
    PaintFrames(*this);
  }
  ~CountedSheet() override { ++*_deleted; }

 private:
  int* _deleted;
};

class SdlFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ASSERT_EQ(TTF_Init(), 0);
    formatSurface() = SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
    Canvas::SetDefaultPixelFormat(formatSurface()->format);
  }
  static void TearDownTestSuite() {
    Canvas::SetDefaultPixelFormat(nullptr);
    SDL_FreeSurface(formatSurface());
    formatSurface() = nullptr;
    TTF_Quit();
    SDL_Quit();
  }
  static SDL_Surface*& formatSurface() {
    static SDL_Surface* s = nullptr;
    return s;
  }
  void SetUp() override {
    ImageResource::SetFrameCacheSetting(0);
    Application::AllowDropShadows(true);
  }
  void TearDown() override { ImageResource::SetFrameCacheSetting(-1); }

  std::wstring File(const std::string& name) const { return NativePath::FromUtf8(dir / name); }
  // A 3 x 2 sheet of 16 x 10 frames from a file of the fixture's folder;
  // per-pixel as a TGA whose alpha is 200 everywhere.
  ImageResource* FileSheet(bool perPixel) {
    if (perPixel) {
      std::vector<Uint32> px(48 * 20);
      for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 48; ++x) px[y * 48 + x] = (FrameColour(x / 16, y / 10) & 0xFFFFFF) | 0xC8000000u;
      WriteTga(dir / "sheet.tga", 48, 20, px);
      return new ImageResource(File("sheet.tga"), 3, 2, Canvas::kPerPixelAlphaFormat, true, false);
    }
    WriteFramesBmp(dir / "sheet.bmp", 48, 20, 16, 10);
    return new ImageResource(File("sheet.bmp"), 3, 2, nullptr, true, false);
  }

  kxtest::TempDir dir;
};

}  // namespace imgtest
