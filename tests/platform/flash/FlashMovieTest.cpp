// The movie's sidecar and frame readers on text and bytes held in memory read
// as the same file on disk does.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "platform/flash/FlashMovie.h"
#include "tests/support/TempDir.h"

namespace {

TEST(FlashMovieSidecar, TextReadsAsTheFileDoes) {
    const struct {
        const char* text;
        int rate, count;
        const char* pattern;  // beside the sidecar; "" for the blank movie
    } cases[] = {
        {"rate=12\ncount=30\nframes=f/%03d.png\n", 12, 30, "f/%03d.png"},
        {"  rate = 5 \n# note\n;count=1\ncount=2\nframes=a%d.png\n", 5, 2, "a%d.png"},
        {"rate=12\ncount=30\nframes=%s.png\n", 1, 1, ""},       // not one %d
        {"rate=12\ncount=30\nframes=/abs%d.png\n", 1, 1, ""},   // not beside it
        {"rate=0\ncount=30\nframes=f%d.png\n", 1, 1, ""},       // out of range
        {"", 1, 1, ""},
    };
    kxtest::TempDir dir;
    const std::string movie = dir / "m.swf";
    for (const auto& c : cases) {
        std::ofstream(movie + ".cfg", std::ios::binary | std::ios::trunc) << c.text;
        flash::MovieInfo fromFile, fromText;
        ASSERT_TRUE(flash::ReadMovieInfo(movie, fromFile)) << c.text;
        flash::ParseMovieInfo(c.text, movie + ".cfg", fromText);
        const std::string pattern = *c.pattern ? (dir / "") + c.pattern : std::string();
        for (const flash::MovieInfo* info : {&fromFile, &fromText}) {
            EXPECT_EQ(info->rate, c.rate) << c.text;
            EXPECT_EQ(info->count, c.count) << c.text;
            EXPECT_EQ(info->framePattern, pattern) << c.text;
        }
    }
}

TEST(FlashMovieFrames, BytesDecodeAsTheFileDoes) {
    // 2 x 1 pixels, B G R A: blue, then half-transparent red.
    const std::vector<uint8_t> pixels = {255, 0, 0, 255, 0, 0, 255, 128};
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 2;
    image.height = 1;
    image.format = PNG_FORMAT_BGRA;
    png_alloc_size_t size = 0;
    ASSERT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr));
    std::vector<uint8_t> png(size);
    ASSERT_TRUE(png_image_write_to_memory(&image, png.data(), &size, 0, pixels.data(), 0, nullptr));
    png.resize(size);
    kxtest::TempDir dir;
    const std::string path = dir / "frame.png";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));

    std::vector<uint8_t> fromFile, fromBytes;
    ASSERT_TRUE(flash::DecodeFrame(path, 4, 1, fromFile));
    ASSERT_TRUE(flash::DecodeFrameBytes(png.data(), png.size(), 4, 1, fromBytes));
    EXPECT_EQ(fromBytes, fromFile);
    // Scaled to four pixels, nearest: each source pixel twice.
    const std::vector<uint8_t> scaled = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 128, 0, 0, 255, 128};
    EXPECT_EQ(fromBytes, scaled);

    // Cut short, or asked for a size the frame cannot have: false, the
    // output untouched.
    std::vector<uint8_t> out = {7};
    EXPECT_FALSE(flash::DecodeFrameBytes(png.data(), png.size() / 2, 4, 1, out));
    EXPECT_FALSE(flash::DecodeFrameBytes(png.data(), png.size(), 0, 1, out));
    EXPECT_EQ(out, std::vector<uint8_t>{7});
}

}  // namespace
