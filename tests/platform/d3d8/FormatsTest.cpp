// Pixel rows packed and unpacked a row at a time read the same as pixel by
// pixel, in every format the device keeps in memory.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/d3d8/D3D8Formats.h"

namespace {

TEST(D3D8FormatsTest, RowsPackAndUnpackAsTheirPixelsDo) {
  const std::vector<uint32_t> colours = {0x00000000u, 0xffffffffu, 0x80ff0000u, 0x0000ff00u,
                                         0x7f0000ffu, 0x12345678u, 0xfedcba98u, 0x01020304u};
  for (D3DFORMAT format : {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5,
                           D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4}) {
    SCOPED_TRACE(D3D8FormatName(format));
    const size_t bpp = static_cast<size_t>(D3D8BytesPerPixel(format));
    std::vector<uint8_t> byPixel(colours.size() * bpp), byRow(colours.size() * bpp, 0xaa);
    for (size_t i = 0; i < colours.size(); ++i) D3D8PackArgb(format, colours[i], byPixel.data() + i * bpp);
    D3D8PackArgbRow(format, colours.data(), colours.size(), byRow.data());
    EXPECT_EQ(byRow, byPixel);

    std::vector<uint32_t> readByRow(colours.size(), 0x55555555u);
    D3D8UnpackArgbRow(format, byPixel.data(), colours.size(), readByRow.data());
    for (size_t i = 0; i < colours.size(); ++i)
      EXPECT_EQ(readByRow[i], D3D8UnpackArgb(format, byPixel.data() + i * bpp)) << "pixel " << i;
  }
  // Without an alpha channel every pixel reads and writes opaque, whatever
  // its unused byte holds.
  const uint8_t unused[4] = {0x56, 0x34, 0x12, 0x00};
  uint32_t read = 0;
  D3D8UnpackArgbRow(D3DFMT_X8R8G8B8, unused, 1, &read);
  EXPECT_EQ(read, 0xff123456u);
  const uint32_t clear = 0x00123456u;
  uint8_t written[4] = {};
  D3D8PackArgbRow(D3DFMT_X8R8G8B8, &clear, 1, written);
  EXPECT_EQ(written[3], 0xff);
}

}  // namespace
