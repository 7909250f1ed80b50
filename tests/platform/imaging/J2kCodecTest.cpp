#include <gtest/gtest.h>

#include <unistd.h>

#include "platform/imaging/J2kCodec.h"
#include "tests/platform/imaging/ImagingFixtures.h"

using namespace imaging_fixtures;

namespace {

std::string Folder()
{
    return KX_TEST_BINARY_DIR;
}

struct J2kCase {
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
            EXPECT_EQ(p[0], want[2]);
            EXPECT_EQ(p[1], want[1]);
            EXPECT_EQ(p[2], want[0]);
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

}  // namespace
