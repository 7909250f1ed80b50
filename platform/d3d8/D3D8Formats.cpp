/*
 * Maps each supported D3DFORMAT to its pixel size, its OpenGL upload layout and its conversion to
 * and from 32-bit ARGB. D3D8BytesPerPixel is the base: a size of 0 marks a format as no texture
 * format, and the row functions use the size to step from pixel to pixel. The single-pixel
 * functions define the conversion, and the row functions must give the same bytes by a shorter
 * route. There is no shared state, so a new format has to be added to each switch that should know
 * it.
 */
#include "platform/d3d8/D3D8Formats.h"

#include <bit>
#include <cstring>

#include <GL/gl.h>
#include <GL/glext.h>

// Depth formats also give 0, which is how D3D8IsTextureFormat turns them away.
int D3D8BytesPerPixel(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
      return 4;
    case D3DFMT_R8G8B8:
      return 3;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
      return 2;
    case D3DFMT_A8:
      return 1;
    default:
      return 0;
  }
}

bool D3D8IsTextureFormat(D3DFORMAT format) { return D3D8BytesPerPixel(format) != 0; }

bool D3D8IsDepthFormat(D3DFORMAT format) {
  return format == D3DFMT_D16 || format == D3DFMT_D16_LOCKABLE || format == D3DFMT_D24S8 ||
         format == D3DFMT_D24X8 || format == D3DFMT_D32;
}

bool D3D8IsBackBufferFormat(D3DFORMAT format) {
  return format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8 || format == D3DFMT_R5G6B5;
}

bool D3D8FormatHasAlpha(D3DFORMAT format) {
  return format == D3DFMT_A8R8G8B8 || format == D3DFMT_A1R5G5B5 || format == D3DFMT_A4R4G4B4 || format == D3DFMT_A8;
}

GlPixelFormat D3D8GlFormat(D3DFORMAT format) {
  // Memory layouts are little-endian words (A8R8G8B8 is the bytes B, G, R, A).
  switch (format) {
    case D3DFMT_A8R8G8B8:
      return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV};
    // The RGB8 internal format drops the fourth byte on upload, so whatever the X byte holds, the
    // texture samples as opaque.
    case D3DFMT_X8R8G8B8:
      return {GL_RGB8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV};
    case D3DFMT_R8G8B8:
      return {GL_RGB8, GL_BGR, GL_UNSIGNED_BYTE};
    // The 5_6_5 type puts the first component in the top bits, so GL_RGB matches red at bits 11 to
    // 15. The 1_5_5_5_REV type below fills from the low bits, hence GL_BGRA there.
    case D3DFMT_R5G6B5:
      return {GL_RGB5, GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
    case D3DFMT_X1R5G5B5:
      return {GL_RGB5, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV};
    case D3DFMT_A1R5G5B5:
      return {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV};
    case D3DFMT_A4R4G4B4:
      return {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV};
    // An alpha-only texture samples with colour 0, in agreement with D3D8UnpackArgb.
    case D3DFMT_A8:
      return {GL_ALPHA8, GL_ALPHA, GL_UNSIGNED_BYTE};
    default:
      return {};
  }
}

namespace {

// Building the word from single bytes keeps the low byte first on a host of either byte order and
// needs no alignment.
uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
void Write16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
// Widens an n-bit channel to 8 bits by repeating its top bits.
uint32_t Widen(uint32_t v, int bits) {
  // For the 5-bit value 0x15 the shift gives 0xA8, and 0xA8 >> 5 adds 0x05, making 0xAD. Full
  // scale thus stays full scale: 31 becomes 255, where a plain shift would stop at 248.
  uint32_t out = v << (8 - bits);
  for (int have = bits; have < 8; have += bits) out |= out >> have;
  return out & 0xff;
}

}  // namespace

void D3D8PackArgb(D3DFORMAT format, uint32_t argb, uint8_t* p) {
  uint32_t a = argb >> 24, r = (argb >> 16) & 0xff, g = (argb >> 8) & 0xff, b = argb & 0xff;
  switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
      p[0] = static_cast<uint8_t>(b);
      p[1] = static_cast<uint8_t>(g);
      p[2] = static_cast<uint8_t>(r);
      // The unused byte is written as 0xff, so the pixel also reads as opaque if its four bytes
      // are taken as A8R8G8B8.
      p[3] = static_cast<uint8_t>(format == D3DFMT_X8R8G8B8 ? 0xff : a);
      break;
    case D3DFMT_R8G8B8:
      p[0] = static_cast<uint8_t>(b);
      p[1] = static_cast<uint8_t>(g);
      p[2] = static_cast<uint8_t>(r);
      break;
    case D3DFMT_R5G6B5:
      // Narrowing cuts off the low bits without rounding. Orange 0xFFFF8000 has r = 31, g = 32 and
      // b = 0, which packs to 0xFC00.
      Write16(p, ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
      break;
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
      // One bit of alpha is left, so 128 and above become opaque and 127 and below transparent.
      // X1R5G5B5 has its spare bit set whatever the alpha.
      Write16(p, ((format == D3DFMT_X1R5G5B5 || a >= 128) ? 0x8000u : 0u) | ((r >> 3) << 10) |
                     ((g >> 3) << 5) | (b >> 3));
      break;
    case D3DFMT_A4R4G4B4:
      Write16(p, ((a >> 4) << 12) | ((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4));
      break;
    case D3DFMT_A8:
      p[0] = static_cast<uint8_t>(a);
      break;
    default:
      break;
  }
}

uint32_t D3D8UnpackArgb(D3DFORMAT format, const uint8_t* p) {
  // These starting values stand for channels the format lacks: opaque alpha and black colour.
  uint32_t a = 255, r = 0, g = 0, b = 0;
  switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
      b = p[0];
      g = p[1];
      r = p[2];
      if (format == D3DFMT_A8R8G8B8) a = p[3];
      break;
    case D3DFMT_R8G8B8:
      b = p[0];
      g = p[1];
      r = p[2];
      break;
    case D3DFMT_R5G6B5: {
      uint32_t v = Read16(p);
      r = Widen(v >> 11, 5);
      g = Widen((v >> 5) & 0x3f, 6);
      b = Widen(v & 0x1f, 5);
      break;
    }
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5: {
      uint32_t v = Read16(p);
      if (format == D3DFMT_A1R5G5B5) a = (v & 0x8000) ? 255 : 0;
      r = Widen((v >> 10) & 0x1f, 5);
      g = Widen((v >> 5) & 0x1f, 5);
      b = Widen(v & 0x1f, 5);
      break;
    }
    case D3DFMT_A4R4G4B4: {
      uint32_t v = Read16(p);
      a = Widen(v >> 12, 4);
      r = Widen((v >> 8) & 0xf, 4);
      g = Widen((v >> 4) & 0xf, 4);
      b = Widen(v & 0xf, 4);
      break;
    }
    case D3DFMT_A8:
      a = p[0];
      break;
    default:
      // An unsupported format reads as transparent black, not as the opaque black of the starting
      // values.
      return 0;
  }
  return (a << 24) | (r << 16) | (g << 8) | b;
}

const char* D3D8FormatName(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_A8R8G8B8: return "D3DFMT_A8R8G8B8";
    case D3DFMT_X8R8G8B8: return "D3DFMT_X8R8G8B8";
    case D3DFMT_R8G8B8: return "D3DFMT_R8G8B8";
    case D3DFMT_R5G6B5: return "D3DFMT_R5G6B5";
    case D3DFMT_X1R5G5B5: return "D3DFMT_X1R5G5B5";
    case D3DFMT_A1R5G5B5: return "D3DFMT_A1R5G5B5";
    case D3DFMT_A4R4G4B4: return "D3DFMT_A4R4G4B4";
    case D3DFMT_A8: return "D3DFMT_A8";
    case D3DFMT_D16: return "D3DFMT_D16";
    default: return "unknown";
  }
}

void D3D8PackArgbRow(D3DFORMAT format, const uint32_t* argb, size_t count, uint8_t* p) {
  // On a little-endian host a uint32_t ARGB value already lies in memory as B, G, R, A, so the
  // 32-bit formats need no reordering. Other hosts take the pixel loop below.
  if constexpr (std::endian::native == std::endian::little) {
    if (format == D3DFMT_A8R8G8B8) {
      std::memcpy(p, argb, count * 4);
      return;
    }
    if (format == D3DFMT_X8R8G8B8) {
      for (size_t i = 0; i < count; ++i) {
        const uint32_t v = argb[i] | 0xff000000u;
        // memcpy is used because a byte pointer into a pixel row need not be aligned for uint32_t.
        std::memcpy(p + i * 4, &v, 4);
      }
      return;
    }
  }
  // An unsupported format gives a step of 0, and D3D8PackArgb then writes nothing, so the
  // destination is untouched.
  const int bpp = D3D8BytesPerPixel(format);
  for (size_t i = 0; i < count; ++i) D3D8PackArgb(format, argb[i], p + i * bpp);
}

void D3D8UnpackArgbRow(D3DFORMAT format, const uint8_t* p, size_t count, uint32_t* argb) {
  if constexpr (std::endian::native == std::endian::little) {
    if (format == D3DFMT_A8R8G8B8) {
      std::memcpy(argb, p, count * 4);
      return;
    }
    if (format == D3DFMT_X8R8G8B8) {
      for (size_t i = 0; i < count; ++i) {
        std::memcpy(&argb[i], p + i * 4, 4);
        argb[i] |= 0xff000000u;
      }
      return;
    }
  }
  // An unsupported format still fills all count outputs, each with 0.
  const int bpp = D3D8BytesPerPixel(format);
  for (size_t i = 0; i < count; ++i) argb[i] = D3D8UnpackArgb(format, p + i * bpp);
}
