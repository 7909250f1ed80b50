/*
 * Builds small PNG, JPEG and JPEG 2000 files, decodes them through the DX and GDI loaders into a
 * MemorySurface and compares the result with the source picture. PixelOf reads channels by the
 * format the surface reports, so one set of expected colours serves several layouts; tests about
 * byte order read the raw bytes instead. The saving test runs the other way, from an ImageData to
 * a file, and loads the PNG files back to compare them. The threaded test first records what one
 * thread decodes, then checks four threads against it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "shell/ImageLoaderDX.h"
#include "shell/ImageLoaderGDI.h"
#include "shell/MemorySurface.h"
#include "shell/PixelFormat.h"
#include "tests/platform/imaging/ImagingFixtures.h"
#include "tests/shell/FileTestSupport.h"

using namespace imaging_fixtures;

namespace {

// The pixel at (x, y) of the surface as r, g, b, a.
ts::Color PixelOf(ts::MemorySurface& s, int x, int y)
{
    // Rows are stepped by pitch, not by width times pixel size, so padded rows read correctly. In
    // format 7 pixel (3, 1) lies at pitch + 6. Nothing checks x and y: the caller must stay inside
    // the surface.
    const ImageData& d = s.GetImageData();
    return ts::ReadPixel(d.data + size_t(y) * d.pitch + size_t(x) * d.bytesPerPixel, d.format);
}

// One target format for the PNG and JPEG tests: the number passed to Load, the pixel size the
// surface must then report, and how far a colour channel may be off.
struct FormatCase {
    int format;
    int bytesPerPixel;
    int tolerance;  // the 5- and 6-bit channels of format 7 lose the low bits
    // False where the alpha read back is not compared.
    bool alpha;
};

// A 5-bit channel drops three low bits, so a value can be off by up to 7 (255 cut to 248); 8
// covers that. The 4-byte formats must match exactly.
const FormatCase kFormats[] = {{3, 4, 0, true}, {4, 4, 0, true}, {7, 2, 8, false}};

TEST(ImageLoader, PngDecodesIntoEachFormatAtItsOwnSize)
{
    // Unequal sides, so that swapping width and height cannot pass.
    const int w = 6, h = 3;
    Bytes png = MakePng(Quadrants(w, h), w, h, 4);
    ts::ImageLoaderDX loader;
    for (const FormatCase& c : kFormats) {
        ts::MemorySurface surface;
        // These checks stop the test on failure, because the loops below index the surface's
        // memory by the expected size.
        ASSERT_TRUE(loader.Load(&surface, png.data(), uint32_t(png.size()), c.format)) << c.format;
        ASSERT_EQ(surface.GetWidth(), w);
        ASSERT_EQ(surface.GetHeight(), h);
        ASSERT_EQ(surface.GetFormat(), c.format);
        ASSERT_EQ(surface.GetImageData().bytesPerPixel, c.bytesPerPixel);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint8_t want[4];
                QuadrantColor(w, h, x, y, want);
                const ts::Color got = PixelOf(surface, x, y);
                EXPECT_NEAR(got.r, want[0], c.tolerance) << "format " << c.format << " at " << x << "," << y;
                EXPECT_NEAR(got.g, want[1], c.tolerance);
                EXPECT_NEAR(got.b, want[2], c.tolerance);
                if (c.alpha) {
                    EXPECT_EQ(got.a, want[3]);
                }
            }
    }
}

TEST(ImageLoader, JpegDecodesIntoEachFormat)
{
    // JPEG codes blocks of 8 by 8 pixels, so at this size the quadrant edges fall between blocks.
    // It also has no alpha channel, hence DropAlpha.
    const int w = 16, h = 16;
    Bytes jpeg = MakeJpeg(DropAlpha(Quadrants(w, h)), w, h, 3);
    ts::ImageLoaderDX loader;
    for (const FormatCase& c : kFormats) {
        ts::MemorySurface surface;
        ASSERT_TRUE(loader.Load(&surface, jpeg.data(), uint32_t(jpeg.size()), c.format)) << c.format;
        ASSERT_EQ(surface.GetWidth(), w);
        ASSERT_EQ(surface.GetHeight(), h);
        ASSERT_EQ(surface.GetFormat(), c.format);
        // Points well inside three quadrants: JPEG may smear colours near an edge, and the middle
        // edges are at 8.
        for (auto [x, y] : {std::pair{3, 3}, std::pair{12, 3}, std::pair{3, 12}}) {
            uint8_t want[4];
            QuadrantColor(w, h, x, y, want);
            const ts::Color got = PixelOf(surface, x, y);
            // The JPEG loss comes on top of the format's own: 0 + 8 for formats 3 and 4, 8 + 8 for
            // format 7.
            EXPECT_NEAR(got.r, want[0], c.tolerance + 8) << c.format;
            EXPECT_NEAR(got.g, want[1], c.tolerance + 8);
            EXPECT_NEAR(got.b, want[2], c.tolerance + 8);
            if (c.alpha) {
                // The file holds no alpha, so the loader has to fill in opaque.
                EXPECT_EQ(got.a, 255);
            }
        }
    }
}

TEST(ImageLoader, FormatZeroMeansFormatThree)
{
    Bytes png = MakePng(Quadrants(4, 4), 4, 4, 4);
    ts::ImageLoaderDX loader;
    ts::MemorySurface surface;
    ASSERT_TRUE(loader.Load(&surface, png.data(), uint32_t(png.size()), 0));
    // The surface reports the format really used, not the 0 that was asked for.
    EXPECT_EQ(surface.GetFormat(), ts::kFormatBGRA);
    EXPECT_EQ(surface.GetImageData().bytesPerPixel, 4);
    // Bytes B, G, R, A: the top-left quadrant is red.
    const uint8_t* p = surface.GetImageData().data;
    // Raw bytes, not PixelOf, pin the order down: with red first, p[0] would be 255 and p[2] 0.
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[2], 255);
}

TEST(ImageLoader, GreyJpeg2000AsFormatThreeRepeatsTheGreyInEveryByte)
{
    const int w = 5, h = 3;
    Bytes grey;
    // Values run from 20 to 20 + 14 * 13 = 202, all different and without wrapping, so a misplaced
    // pixel shows.
    for (int i = 0; i < w * h; ++i)
        grey.push_back(uint8_t(20 + i * 13));
    Bytes file = MakeJ2k(grey, w, h, 1, KX_TEST_BINARY_DIR);
    ASSERT_FALSE(file.empty());
    ts::ImageLoaderDX loader;
    // Asked before Load, so that an absent codec is not mistaken for a decoding failure.
    ASSERT_TRUE(loader.HasJpeg2000());
    ts::MemorySurface surface;
    ASSERT_TRUE(loader.Load(&surface, file.data(), uint32_t(file.size()), 3));
    ASSERT_EQ(surface.GetWidth(), w);
    ASSERT_EQ(surface.GetHeight(), h);
    const ImageData& d = surface.GetImageData();
    // Counts pixels straight through, which relies on rows of exactly 5 * 4 = 20 bytes: pixel 7
    // starts at byte 28, row 1, column 2. The fourth byte is grey as well, not 255.
    for (int i = 0; i < w * h; ++i)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(d.data[i * 4 + c], grey[i]) << i << "," << c;
}

TEST(ImageLoader, ColourJpeg2000DecodesIntoFormatFour)
{
    const int w = 4, h = 4;
    Bytes file = MakeJ2k(Quadrants(w, h), w, h, 4, KX_TEST_BINARY_DIR);
    ts::ImageLoaderDX loader;
    ts::MemorySurface surface;
    ASSERT_TRUE(loader.Load(&surface, file.data(), uint32_t(file.size()), 4));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t want[4];
            QuadrantColor(w, h, x, y, want);
            const ts::Color got = PixelOf(surface, x, y);
            // No tolerance here, so the fixture's encoding must lose nothing, alpha included.
            EXPECT_EQ(got.r, want[0]);
            EXPECT_EQ(got.g, want[1]);
            EXPECT_EQ(got.b, want[2]);
            EXPECT_EQ(got.a, want[3]);
        }
}

TEST(ImageLoader, DamagedImagesFailWithALogLine)
{
    Bytes png = MakePng(Quadrants(8, 8), 8, 8, 4);
    Bytes j2k = MakeJ2k(DropAlpha(Quadrants(8, 8)), 8, 8, 3, KX_TEST_BINARY_DIR);
    struct Case {
        const char* name;
        Bytes bytes;
        const char* logged;
    } cases[] = {
        {"png cut", Bytes(png.begin(), png.begin() + 50), "image load"},
        {"text", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, "image load"},
        // The codec cannot read the header: the bytes go to the other decoders.
        {"j2k header cut", Bytes(j2k.begin(), j2k.begin() + 30), "image load"},
    };
    ts::ImageLoaderDX loader;
    for (const Case& c : cases) {
        // Each case has a watch of its own, set up before Load, so its count does not lean on the
        // cases before.
        testfiles::LogWatch log;
        ts::MemorySurface surface;
        EXPECT_FALSE(loader.Load(&surface, c.bytes.data(), uint32_t(c.bytes.size()), 3)) << c.name;
        EXPECT_GE(log.Count(c.logged), 1) << c.name;
    }
    ts::MemorySurface surface;
    // A null pointer with a non-zero length must be refused, not read.
    EXPECT_FALSE(loader.Load(&surface, nullptr, 10, 3));
    EXPECT_FALSE(loader.Load(&surface, png.data(), uint32_t(png.size()), 12));  // no such format
}

TEST(ImageLoader, SaveReportsTheRealOutcome)
{
    testfiles::TempDir dir;
    const int w = 3, h = 2;
    // 24 bytes from 0 to 207, all different. The alpha bytes vary too, so a save that dropped or
    // multiplied by alpha would fail the comparison.
    std::vector<uint8_t> bgra(w * h * 4);
    for (size_t i = 0; i < bgra.size(); ++i)
        bgra[i] = uint8_t(i * 9);
    ImageData pixels(w, h, 4, w * 4, ts::kFormatBGRA, bgra.data());
    ts::ImageLoaderDX loader;

    // PNG: written, and it loads back with the same pixels.
    const std::string pngPath = dir / "out.png";
    ASSERT_TRUE(loader.Save(ts::ToWide(pngPath), 2, pixels));
    const std::string png = testfiles::ReadBytes(pngPath);
    ts::MemorySurface back;
    ASSERT_TRUE(loader.Load(&back, reinterpret_cast<const uint8_t*>(png.data()), uint32_t(png.size()), 3));
    // The length comes from bgra; the surface must hold at least as many bytes, with unpadded
    // rows.
    EXPECT_TRUE(std::equal(bgra.begin(), bgra.end(), back.GetImageData().data));

    // DDS: written and reported as written.
    const std::string ddsPath = dir / "out.dds";
    EXPECT_TRUE(loader.Save(ts::ToWide(ddsPath), ts::kImageFileDds, pixels));
    const std::string dds = testfiles::ReadBytes(ddsPath);
    // A DDS file starts with a 4-byte magic and a 124-byte header; the 24 bytes of pixels follow
    // uncompressed, 152 in all.
    ASSERT_EQ(dds.size(), 128u + bgra.size());
    EXPECT_EQ(dds.substr(0, 4), "DDS ");

    // A folder that does not exist, or no pixels: false, nothing written.
    EXPECT_FALSE(loader.Save(ts::ToWide(dir / "missing/out.png"), 2, pixels));
    EXPECT_FALSE(loader.Save(ts::ToWide(dir / "missing/out.dds"), ts::kImageFileDds, pixels));
    EXPECT_FALSE(loader.Save(ts::ToWide(dir / "empty.png"), 2, ImageData()));
    // A refused save must not leave an empty file behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "empty.png"));

    // Another layout is converted before it is written.
    std::vector<uint8_t> rgba = {10, 20, 30, 40};
    ImageData one(1, 1, 4, 4, ts::kFormatRGBA, rgba.data());
    // Taken for BGRA, the pixel would come back as 30, 20, 10, 40.
    ASSERT_TRUE(loader.Save(ts::ToWide(dir / "rgba.png"), 2, one));
    const std::string onePng = testfiles::ReadBytes(dir / "rgba.png");
    ts::MemorySurface oneBack;
    ASSERT_TRUE(loader.Load(&oneBack, reinterpret_cast<const uint8_t*>(onePng.data()), uint32_t(onePng.size()), 4));
    EXPECT_TRUE(std::equal(rgba.begin(), rgba.end(), oneBack.GetImageData().data));
}

// Loading threads decode with the application's one loader at the same time.
TEST(ImageLoader, ThreadsShareOneLoader)
{
    const Bytes files[] = {MakePng(Quadrants(12, 7), 12, 7, 4), MakeJpeg(DropAlpha(Quadrants(16, 16)), 16, 16, 3),
                           MakeJ2k(Quadrants(8, 8), 8, 8, 4, KX_TEST_BINARY_DIR)};
    ts::ImageLoaderDX loader;
    // The reference is the loader's own single-threaded output, so the JPEG loss does not matter
    // and the bytes can be compared exactly.
    std::vector<std::vector<uint8_t>> expected;
    for (const Bytes& f : files) {
        ts::MemorySurface s;
        ASSERT_TRUE(loader.Load(&s, f.data(), uint32_t(f.size()), 4));
        const ImageData& d = s.GetImageData();
        // Copied, because the surface goes away at the end of each pass.
        expected.emplace_back(d.data, d.data + size_t(d.pitch) * d.height);
    }
    // The workers only count; the check is made on the test's thread after the joins.
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 10; ++round) {
                // In round 0 the threads take files 0, 1, 2 and 0, so different decoders overlap
                // and one file is decoded twice at once. Each round moves every thread to the next
                // file.
                const size_t which = size_t(t + round) % 3;
                ts::MemorySurface s;
                if (!loader.Load(&s, files[which].data(), uint32_t(files[which].size()), 4)) {
                    ++mismatches;
                    // After a failed load there are no pixels to compare.
                    continue;
                }
                const ImageData& d = s.GetImageData();
                if (!std::equal(expected[which].begin(), expected[which].end(), d.data))
                    ++mismatches;
            }
        });
    // The threads hold references to this function's locals, so they must end before it returns.
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(mismatches.load(), 0);
}

TEST(ImageLoader, GdiLoaderAlwaysGivesFormatThree)
{
    Bytes png = MakePng(Quadrants(4, 2), 4, 2, 4);
    ts::ImageLoaderGDI loader;
    ts::MemorySurface surface;
    // Asks for format 7 on purpose: this loader ignores the request and gives 4-byte BGRA.
    ASSERT_TRUE(loader.Load(&surface, png.data(), uint32_t(png.size()), 7));
    EXPECT_EQ(surface.GetFormat(), ts::kFormatBGRA);
    EXPECT_EQ(surface.GetWidth(), 4);
    EXPECT_EQ(PixelOf(surface, 3, 0).g, 255);
    Bytes bad(20, 0x42);
    // The surface still holds the first picture, so the failure must come from the return value,
    // not from an empty surface.
    EXPECT_FALSE(loader.Load(&surface, bad.data(), uint32_t(bad.size()), 3));
}

}  // namespace
