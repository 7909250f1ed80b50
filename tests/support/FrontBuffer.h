// The picture a display last presented, read back for the drawing tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/d3d8/D3D8.h"
#include "shell/DisplayDX.h"

namespace kxtest {

struct Rgb {
    int r, g, b;
};

// The 800 x 600 front buffer as 0xAARRGGBB words, row after row.  The
// picture is read into one image surface kept for the process (it belongs
// to no device), and a vector that already holds a picture is written over
// in place: a run that reads every frame fills no new memory.
inline void ReadFrontBuffer(ts::DisplayDX& display, std::vector<uint32_t>& picture)
{
    struct Image {
        Direct3DSurface8* surface = nullptr;
        ~Image() {
            if (surface) surface->Release();
        }
    };
    static Image image;
    if (!image.surface) {
        ASSERT_EQ(display.GetDevice()->CreateImageSurface(800, 600, D3DFMT_A8R8G8B8, &image.surface), D3D_OK);
    }
    ASSERT_EQ(display.GetDevice()->GetFrontBuffer(image.surface), D3D_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(image.surface->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    picture.resize(800 * 600);
    for (int y = 0; y < 600; ++y)
        std::memcpy(&picture[size_t(y) * 800], static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch, 800 * 4);
    image.surface->UnlockRect();
}

inline Rgb PixelAt(const std::vector<uint32_t>& picture, int x, int y)
{
    const uint32_t v = picture[size_t(y) * 800 + x];
    return Rgb{int((v >> 16) & 0xff), int((v >> 8) & 0xff), int(v & 0xff)};
}

// Each channel of pixel (x, y) within tolerance of the expected colour.
inline void ExpectPixelNear(const std::vector<uint32_t>& picture, int x, int y, Rgb expected, int tolerance,
                            const std::string& what)
{
    const Rgb got = PixelAt(picture, x, y);
    EXPECT_NEAR(got.r, expected.r, tolerance) << what << " at " << x << "," << y;
    EXPECT_NEAR(got.g, expected.g, tolerance) << what << " at " << x << "," << y;
    EXPECT_NEAR(got.b, expected.b, tolerance) << what << " at " << x << "," << y;
}

} // namespace kxtest
