/*
 * Checks picture decoding and encoding on files built in memory. PNG and JPEG files are made from
 * known pixels, decoded to rows of B, G, R, A and compared with the source, exactly for PNG and
 * within a few levels for lossy JPEG. Encoding is checked by decoding a PNG again, and for DDS by
 * reading header fields at their fixed offsets. Damaged input has to fail with a message and leave
 * the picture empty.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/imaging/ImagingPicture.h"
#include "tests/platform/imaging/ImagingFixtures.h"

using namespace imaging_fixtures;

namespace {

// B, G, R, A of the decoded picture at (x, y).
const std::uint8_t* At(const ImagingPicture& p, int x, int y)
{
    // Rows run from the top, Pitch() bytes apart. The result points into p.pixels, so it must not
    // be used after the picture is decoded into again.
    return &p.pixels[std::size_t(y) * p.Pitch() + std::size_t(x) * 4];
}

struct PngCase {
    const char* name;
    int channels;
};

class PngDecode : public ::testing::TestWithParam<PngCase> {};

TEST_P(PngDecode, KeepsSizeAndPixels)
{
    const int w = 6, h = 3;  // not powers of two: must not be rounded
    const int channels = GetParam().channels;
    Bytes rgba = Quadrants(w, h);
    Bytes source;
    if (channels == 4)
        source = rgba;
    else if (channels == 3)
        source = DropAlpha(rgba);
    else
        for (int i = 0; i < w * h; ++i)
            source.push_back(std::uint8_t(i * 10));
    // The grey source is a ramp of one byte per pixel. Its 18 values end at 170, so none of them
    // wraps.
    Bytes file = MakePng(source, w, h, channels);
    ASSERT_FALSE(file.empty());

    ImagingPicture picture;
    std::string error;
    ASSERT_TRUE(ImagingDecode(file.data(), file.size(), picture, &error)) << error;
    ASSERT_EQ(picture.width, w);
    ASSERT_EQ(picture.height, h);
    ASSERT_EQ(picture.pixels.size(), std::size_t(w * h * 4));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = At(picture, x, y);
            if (channels == 1) {
                // The same ramp by position: x = 2, y = 1 is pixel 8, so 80 is expected in blue,
                // green and red alike.
                const std::uint8_t g = std::uint8_t((y * w + x) * 10);
                EXPECT_EQ(p[0], g);
                EXPECT_EQ(p[1], g);
                EXPECT_EQ(p[2], g);
                EXPECT_EQ(p[3], 255);
            } else {
                std::uint8_t want[4];
                QuadrantColor(w, h, x, y, want);
                // want holds R, G, B, A while the picture holds B, G, R, A, so indexes 0 and 2
                // change places. Sources without alpha must come out opaque.
                EXPECT_EQ(p[0], want[2]) << x << "," << y;
                EXPECT_EQ(p[1], want[1]);
                EXPECT_EQ(p[2], want[0]);
                EXPECT_EQ(p[3], channels == 4 ? want[3] : 255);
            }
        }
}

// The lambda ends each test's name with the case's own name, so these may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, PngDecode,
                         ::testing::Values(PngCase{"rgba", 4}, PngCase{"rgb", 3}, PngCase{"grey", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(JpegDecode, ColourAndGreyKeepSizeAndPixels)
{
    const int w = 16, h = 8;
    Bytes rgb = DropAlpha(Quadrants(w, h));
    Bytes file = MakeJpeg(rgb, w, h, 3);
    ImagingPicture picture;
    std::string error;
    ASSERT_TRUE(ImagingDecode(file.data(), file.size(), picture, &error)) << error;
    ASSERT_EQ(picture.width, w);
    ASSERT_EQ(picture.height, h);
    // Away from the quadrant edges the lossy coding stays within a few levels.
    const int points[][2] = {{2, 2}, {13, 2}, {2, 6}, {13, 6}};
    for (auto& pt : points) {
        std::uint8_t want[4];
        QuadrantColor(w, h, pt[0], pt[1], want);
        const std::uint8_t* p = At(picture, pt[0], pt[1]);
        EXPECT_NEAR(p[0], want[2], 8) << pt[0] << "," << pt[1];
        EXPECT_NEAR(p[1], want[1], 8);
        EXPECT_NEAR(p[2], want[0], 8);
        EXPECT_EQ(p[3], 255);
    }

    Bytes grey(std::size_t(w) * h, 77);
    Bytes greyFile = MakeJpeg(grey, w, h, 1);
    // picture still holds the colour result, so this decode must replace it completely.
    ASSERT_TRUE(ImagingDecode(greyFile.data(), greyFile.size(), picture, &error)) << error;
    const std::uint8_t* p = At(picture, 5, 5);
    EXPECT_NEAR(p[0], 77, 2);
    // The three colours come from one grey channel, so they must agree exactly even though the
    // level itself may be slightly off.
    EXPECT_EQ(p[0], p[1]);
    EXPECT_EQ(p[1], p[2]);
    EXPECT_EQ(p[3], 255);
}

TEST(ImagingDecode, DamagedBytesFailWithAReason)
{
    Bytes png = MakePng(Quadrants(8, 8), 8, 8, 4);
    Bytes jpeg = MakeJpeg(DropAlpha(Quadrants(16, 16)), 16, 16, 3);
    Bytes pngCut(png.begin(), png.begin() + png.size() / 2);
    Bytes jpegCut(jpeg.begin(), jpeg.begin() + 40);
    Bytes pngBadData = png;
    // The signature and the IHDR chunk fill the first 33 bytes and the closing IEND chunk the last
    // 12. Both stay whole, so the decoder gets past the header and has to fail on what lies
    // between.
    for (std::size_t i = 40; i < pngBadData.size() - 12; ++i)
        pngBadData[i] ^= 0x5A;
    Bytes pngHeaderOnly(png.begin(), png.begin() + 8);
    Bytes noise(300);
    // A fixed formula instead of random numbers, so a failure can be repeated: the bytes begin 11,
    // 48, 85.
    for (std::size_t i = 0; i < noise.size(); ++i)
        noise[i] = std::uint8_t(i * 37 + 11);
    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},          {"png cut in half", pngCut}, {"png data scrambled", pngBadData},
        {"png signature only", pngHeaderOnly}, {"jpeg cut", jpegCut}, {"noise", noise},
    };
    for (const Case& c : cases) {
        ImagingPicture picture;
        // A stale width shows that failure resets the picture; a fresh one would be 0 anyway.
        picture.width = 99;
        std::string error;
        EXPECT_FALSE(ImagingDecode(c.bytes.data(), c.bytes.size(), picture, &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        EXPECT_EQ(picture.width, 0) << c.name;
        EXPECT_TRUE(picture.pixels.empty()) << c.name;
    }
}

TEST(ImagingDecode, RefusesSizesBeyondTheLimit)
{
    EXPECT_TRUE(ImagingSizeAllowed(800, 600));
    // The limit itself is allowed: 2^28 pixels, 1 GiB at four bytes each. One more column is
    // refused.
    EXPECT_TRUE(ImagingSizeAllowed(16384, 16384));
    EXPECT_FALSE(ImagingSizeAllowed(16385, 16384));
    EXPECT_FALSE(ImagingSizeAllowed(0, 5));
    // This width does not fit a signed 32-bit int, where it would turn negative and could slip
    // under an upper limit.
    EXPECT_FALSE(ImagingSizeAllowed(1u << 31, 1));
}

TEST(ImagingEncode, PngRoundTripKeepsEveryPixelAndHonoursPitch)
{
    const int w = 5, h = 4, pitch = w * 4 + 12;  // padded rows
    // Rows are 32 bytes apart but only 20 hold pixels. An encoder that ignored the pitch would
    // pick up 0xEE from the second row on.
    Bytes bgra(std::size_t(pitch) * h, 0xEE);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &bgra[std::size_t(y) * pitch + x * 4];
            p[0] = std::uint8_t(x * 50);
            p[1] = std::uint8_t(y * 60);
            p[2] = std::uint8_t(x + y);
            // Alpha runs from 255 down to 95, so colours multiplied by alpha on the way would not
            // come back equal.
            p[3] = std::uint8_t(255 - x * 40);
        }
    Bytes file;
    std::string error;
    ASSERT_TRUE(ImagingEncodePng(bgra.data(), w, h, pitch, file, &error)) << error;
    ImagingPicture back;
    ASSERT_TRUE(ImagingDecodePng(file.data(), file.size(), back, &error)) << error;
    ASSERT_EQ(back.width, w);
    ASSERT_EQ(back.height, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c)
                EXPECT_EQ(At(back, x, y)[c], bgra[std::size_t(y) * pitch + x * 4 + c]) << x << "," << y << "," << c;

    EXPECT_FALSE(ImagingEncodePng(nullptr, w, h, pitch, file, &error));
    EXPECT_FALSE(ImagingEncodePng(bgra.data(), 0, h, pitch, file, &error));
    // One byte less than the 20 that a row of five pixels needs.
    EXPECT_FALSE(ImagingEncodePng(bgra.data(), w, h, w * 4 - 1, file, &error));
}

TEST(ImagingEncode, DdsHeaderDescribesOneUncompressedLevel)
{
    const int w = 3, h = 2;
    Bytes bgra(w * h * 4);
    // The 24 bytes all differ, so any swapped channel or row shows in the comparison below.
    for (std::size_t i = 0; i < bgra.size(); ++i)
        bgra[i] = std::uint8_t(i);
    Bytes dds;
    ASSERT_TRUE(ImagingEncodeDds(bgra.data(), w, h, w * 4, dds));
    // Four bytes of signature and a header of 124, then the pixels.
    ASSERT_EQ(dds.size(), 128u + bgra.size());
    // DDS fields are little-endian; putting them together byte by byte works whatever the host's
    // byte order or alignment.
    auto u32 = [&](std::size_t at) {
        return std::uint32_t(dds[at]) | std::uint32_t(dds[at + 1]) << 8 | std::uint32_t(dds[at + 2]) << 16 |
               std::uint32_t(dds[at + 3]) << 24;
    };
    EXPECT_EQ(std::string(dds.begin(), dds.begin() + 4), "DDS ");
    EXPECT_EQ(u32(4), 124u);
    EXPECT_EQ(u32(12), 2u);  // height
    EXPECT_EQ(u32(16), 3u);  // width
    // Bits per pixel, followed by the red mask at 92 and the alpha mask at 104. In little-endian
    // order these masks mean B, G, R, A in memory, so the pixels can be copied unchanged.
    EXPECT_EQ(u32(88), 32u);
    EXPECT_EQ(u32(92), 0x00FF0000u);
    EXPECT_EQ(u32(104), 0xFF000000u);
    EXPECT_TRUE(std::equal(bgra.begin(), bgra.end(), dds.begin() + 128));
    EXPECT_FALSE(ImagingEncodeDds(bgra.data(), 0, h, w * 4, dds));
}

}  // namespace
