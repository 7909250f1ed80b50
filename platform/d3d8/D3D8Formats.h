// Facts about the Direct3D pixel formats the stand-in supports: bytes per
// pixel, the matching OpenGL upload formats, and packing of one 32-bit ARGB
// colour into each layout (used when render-target pixels are read back
// into a texture's memory copy).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/d3d8/D3D8Types.h"

struct GlPixelFormat {
  uint32_t internalFormat = 0;  // GLenum
  uint32_t format = 0;
  uint32_t type = 0;
};

// Bytes per pixel of a colour format the textures accept; 0 for any other.
int D3D8BytesPerPixel(D3DFORMAT format);
bool D3D8IsTextureFormat(D3DFORMAT format);
bool D3D8IsDepthFormat(D3DFORMAT format);
bool D3D8IsBackBufferFormat(D3DFORMAT format);
// True for the formats that store alpha; the others sample as alpha 1.
bool D3D8FormatHasAlpha(D3DFORMAT format);
// The GL layout that reads the format's memory bytes unchanged.
GlPixelFormat D3D8GlFormat(D3DFORMAT format);
// Writes one ARGB colour (A in the top byte) as a pixel of the format.
void D3D8PackArgb(D3DFORMAT format, uint32_t argb, uint8_t* pixel);
// Reads one pixel of the format as ARGB (missing alpha reads 255, missing
// colour 0; narrow channels are widened by repeating their top bits).
uint32_t D3D8UnpackArgb(D3DFORMAT format, const uint8_t* pixel);
// A row of `count` pixels at a time, the same as the calls above pixel by
// pixel; the 32-bit formats copy whole rows.
void D3D8PackArgbRow(D3DFORMAT format, const uint32_t* argb, size_t count, uint8_t* pixels);
void D3D8UnpackArgbRow(D3DFORMAT format, const uint8_t* pixels, size_t count, uint32_t* argb);
const char* D3D8FormatName(D3DFORMAT format);
