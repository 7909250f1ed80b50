// The shell's pixel-format ids and their mapping to the display's texture
// formats.
#pragma once

namespace ts {

// Pixel layouts.  8-bit channels: the byte order in memory; 16-bit formats:
// bit fields of the little-endian word (bit 15 highest).
enum PixelFormatId : int {
    kFormatA8 = 1,        // one alpha byte
    kFormatGrey = 2,      // one luminance byte (1 byte per pixel in practice)
    kFormatBGRA = 3,      // bytes B, G, R, A
    kFormatRGBA = 4,      // bytes R, G, B, A (a ts::Color in memory)
    kFormatRGB = 5,       // bytes R, G, B
    kFormatBGRX = 6,      // bytes B, G, R, X (X ignored)
    kFormatR5G6B5 = 7,    // R 11-15, G 5-10, B 0-4
    kFormatA4R4G4B4 = 8,  // A 12-15, R 8-11, G 4-7, B 0-3
    kFormatR4G4B4A4 = 9,  // R 12-15, G 8-11, B 4-7, A 0-3
    kFormatA1R5G5B5 = 10, // A 15, R 10-14, G 5-9, B 0-4
    kFormatR5G5B5A1 = 11, // R 11-15, G 6-10, B 1-5, A 0
};

// The display's texture format codes that the mapping uses (the values of
// the Direct3D 8 format enumeration).
namespace d3dfmt {
constexpr int kR8G8B8 = 20;
constexpr int kA8R8G8B8 = 21;
constexpr int kX8R8G8B8 = 22;
constexpr int kR5G6B5 = 23;
constexpr int kX1R5G5B5 = 24;
constexpr int kA1R5G5B5 = 25;
constexpr int kA4R4G4B4 = 26;
constexpr int kA8 = 28;
}  // namespace d3dfmt

// 1 for A8, 3 for RGB, 2 for the 16-bit formats, 4 for every other id.
int BytesPerPixel(int format);
// The texture format of a layout (A8R8G8B8 for ids without one of their own).
int ToD3DFormat(int format);
// The layout of a texture format (BGRA for formats without one of their own).
int FromD3DFormat(int d3dFormat);
// The id a texture takes when the caller wants the given layout; 0 when the
// layout cannot be a texture.  The display's supported-format answer.
int SupportedTextureFormat(int format);

}  // namespace ts
