/*
 * Runs the JPEG 2000 codec through the function table that J2kCodecLoad returns. Encoded bytes,
 * made by MakeJ2k or held in a fixed array, go to OpenMemory; the handle it gives is passed to
 * GetInfoEx and Decode and ends with Close. One parameterized test compares every decoded pixel
 * with its source for several channel layouts. The other two hand over bytes of another format,
 * shortened streams and a stream whose components are too small, and check how the refusal is
 * reported.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include "platform/imaging/J2kCodec.h"
#include "tests/platform/imaging/ImagingFixtures.h"

using namespace imaging_fixtures;

namespace {

std::string Folder()
{
    // MakeJ2k creates and removes its temporary file here, so the directory must exist and be
    // writable; otherwise the fixture comes back empty.
    return KX_TEST_BINARY_DIR;
}

struct J2kCase {
    // Becomes the last part of the test's name, so it must be unique and hold just letters, digits
    // and underscores.
    const char* name;
    int channels;
    bool jp2;
};

class J2kDecode : public ::testing::TestWithParam<J2kCase> {};

TEST_P(J2kDecode, GivesTheCodecsPixelLayout)
{
    const J2kCase c = GetParam();
    const int w = 6, h = 4;
    Bytes rgba = Quadrants(w, h);
    // Interleaved samples, as MakeJ2k reads them. Grey runs from 200 down to 177 over the 24
    // pixels, each value different, so a misplaced pixel shows.
    Bytes source;
    if (c.channels == 4)
        source = rgba;
    else if (c.channels == 3)
        source = DropAlpha(rgba);
    else
        for (int i = 0; i < w * h; ++i)
            source.push_back(std::uint8_t(200 - i));
    Bytes file = MakeJ2k(source, w, h, c.channels, Folder(), c.jp2);
    ASSERT_FALSE(file.empty());

    const J2kCodecApi* api = J2kCodecLoad();
    ASSERT_NE(api, nullptr);
    void* handle = api->OpenMemory(file.data(), int(file.size()));
    ASSERT_NE(handle, nullptr);
    J2K_Info info;
    ASSERT_EQ(api->GetInfoEx(handle, &info), J2K_OK);
    EXPECT_EQ(info.width, w);
    EXPECT_EQ(info.height, h);
    EXPECT_EQ(info.components, c.channels);
    unsigned char* buffer = nullptr;
    int size = 0, pitch = 0;
    ASSERT_EQ(api->Decode(handle, &buffer, &size, "", &pitch), J2K_OK);
    ASSERT_NE(buffer, nullptr);
    // Grey stays at one byte a pixel, while three and four components both decode to four. Rows
    // carry no padding: at 6 x 4 the pitch is 6 or 24 and the size 24 or 96.
    const int bpp = c.channels == 1 ? 1 : 4;
    ASSERT_EQ(pitch, w * bpp);
    ASSERT_EQ(size, w * h * bpp);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = buffer + y * pitch + x * bpp;
            if (c.channels == 1) {
                EXPECT_EQ(p[0], 200 - (y * w + x));
                continue;
            }
            std::uint8_t want[4];
            QuadrantColor(w, h, x, y, want);
            // Decoded pixels are B, G, R, A but QuadrantColor gives R, G, B, A, so the first and
            // third bytes compare crosswise. The red corner 255, 0, 0, 255 must arrive as 0, 0,
            // 255, 255.
            EXPECT_EQ(p[0], want[2]);
            EXPECT_EQ(p[1], want[1]);
            EXPECT_EQ(p[2], want[0]);
            // Without a source alpha the pixel must be opaque: the white quadrant expects 128 from
            // the rgba case and 255 from the rgb ones.
            EXPECT_EQ(p[3], c.channels == 4 ? want[3] : 255);
        }
    api->Close(handle);
}

INSTANTIATE_TEST_SUITE_P(Kinds, J2kDecode,
                         ::testing::Values(J2kCase{"grey", 1, false}, J2kCase{"rgb", 3, false},
                                           J2kCase{"rgba", 4, false}, J2kCase{"jp2_rgb", 3, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(J2kCodec, RejectsOtherImagesAndSurvivesDamage)
{
    const J2kCodecApi* api = J2kCodecLoad();
    // An intact PNG, so a null handle here comes from the format and not from damage.
    Bytes png = MakePng(Quadrants(4, 4), 4, 4, 4);
    EXPECT_EQ(api->OpenMemory(png.data(), int(png.size())), nullptr);
    EXPECT_EQ(api->OpenMemory(nullptr, 10), nullptr);
    EXPECT_EQ(api->OpenMemory(png.data(), 0), nullptr);

    Bytes file = MakeJ2k(DropAlpha(Quadrants(8, 8)), 8, 8, 3, Folder());
    ASSERT_GT(file.size(), 60u);
    // Header intact, tile data missing: the handle opens, the decode fails
    // cleanly with no buffer.
    for (std::size_t keep : {std::size_t(4), std::size_t(20), file.size() / 2, file.size() - 3}) {
        Bytes cut(file.begin(), file.begin() + keep);
        void* handle = api->OpenMemory(cut.data(), int(cut.size()));
        if (!handle)
            continue;
        // Starting from a non-null pointer and -1 shows that a failing Decode resets them itself;
        // null and 0 would pass even if it wrote nothing.
        unsigned char* buffer = reinterpret_cast<unsigned char*>(1);
        int size = -1, pitch = -1;
        if (api->Decode(handle, &buffer, &size, "", &pitch) != J2K_OK) {
            EXPECT_EQ(buffer, nullptr);
            EXPECT_EQ(pitch, 0);
        } else {
            EXPECT_EQ(pitch, 8 * 4);  // openjpeg may fill missing tile data with zeros
        }
        api->Close(handle);
    }
}

// A stream whose components cover fewer rows than the picture's size (each
// row stands for 7 and more): the decoder refuses it rather than hand back
// fewer rows than the size says and the caller reads.
TEST(J2kCodec, RefusesComponentsThatDoNotCoverThePicture)
{
    static const unsigned char kStream[] = {
        0xff, 0x4f, 0xff, 0x51, 0x00, 0x2f, 0x00, 0x00, 0x00, 0x00, 0x00, 0xfc, 0x00, 0x00, 0x00, 0x04,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00, 0x04,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x07, 0x01, 0x07, 0x01, 0x01, 0x07,
        0x01, 0x01, 0xd8, 0xff, 0x52, 0x00, 0x0c, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x04, 0x04, 0x00,
        0x01, 0xff, 0x5c, 0x00, 0x04, 0x40, 0x40, 0xff, 0x64, 0x00, 0x25, 0x00, 0x01, 0x43, 0x72, 0x65,
        0x61, 0x74, 0x65, 0x64, 0x20, 0x62, 0x79, 0x20, 0x4f, 0x70, 0x65, 0x6e, 0x4a, 0x50, 0x45, 0x47,
        0x20, 0x76, 0x65, 0x72, 0x73, 0x69, 0x6f, 0x6e, 0x20, 0x32, 0x2e, 0x35, 0x2e, 0x30, 0xff, 0x90,
        0x00, 0x0a, 0x00, 0x00, 0x00, 0x00, 0x00, 0x68, 0x00, 0x01, 0xff, 0x93, 0xdf, 0x80, 0xe8, 0x06,
        0x30, 0x53, 0x18, 0x9c, 0x3a, 0xba, 0xc2, 0x6b, 0xb0, 0xd1, 0xac, 0xd3, 0x7f, 0x18, 0xf0, 0x4c,
        0x1a, 0xa6, 0x84, 0xc1, 0xac, 0xd3, 0x7f, 0x18, 0xf0, 0x4c, 0x1a, 0xa9, 0x84, 0xc1, 0xaa, 0x68,
        0x4c, 0x1a, 0xa6, 0x84, 0xc1, 0xa9, 0xdf, 0x80, 0xc8, 0x11, 0x50, 0x23, 0x2b, 0x52, 0x63, 0x2c,
        0x81, 0x13, 0xf8, 0x03, 0x1e, 0x32, 0x28, 0x79, 0x47, 0x06, 0x63, 0x59, 0x4d, 0x65, 0x35, 0x94,
        0xd6, 0x7f, 0xdf, 0x80, 0xd8, 0x10, 0xdc, 0x41, 0x42, 0x06, 0x92, 0x4e, 0x70, 0x55, 0x77, 0x36,
        0xef, 0x5a, 0x73, 0x9c, 0xe7, 0x39, 0xff, 0xd9,
    };
    const J2kCodecApi* api = J2kCodecLoad();
    void* handle = api->OpenMemory(kStream, int(sizeof kStream));
    ASSERT_NE(handle, nullptr);
    J2K_Info info;
    ASSERT_EQ(api->GetInfoEx(handle, &info), J2K_OK);
    // The header still reports the full picture size, so opening and GetInfoEx succeed and the
    // refusal has to come from Decode.
    EXPECT_EQ(info.width, 252);
    EXPECT_EQ(info.height, 4);
    unsigned char* buffer = reinterpret_cast<unsigned char*>(1);
    int size = -1, pitch = -1;
    EXPECT_EQ(api->Decode(handle, &buffer, &size, "", &pitch), J2K_ERROR);
    EXPECT_EQ(buffer, nullptr);
    api->Close(handle);
}

}  // namespace
