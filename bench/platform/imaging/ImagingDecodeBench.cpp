// Decoding an 800 x 600 PNG and JPEG into 32-bit B, G, R, A pixels (the
// shell's format 3), next to libpng's and libjpeg's own plain decodes of the
// same files.
#include <benchmark/benchmark.h>

#include <csetjmp>

#include "platform/imaging/ImagingPicture.h"
#include "tests/platform/imaging/ImagingFixtures.h"

using namespace imaging_fixtures;

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// A picture with gradients and some texture, so the files compress like art.
Bytes Picture(int channels)
{
    Bytes out(std::size_t(kWidth) * kHeight * channels);
    // A fixed seed gives the same picture, and so the same files to decode, on every run.
    unsigned seed = 12345;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // The unsigned product wraps around, as this generator needs. The noise is taken from
            // bits 16 to 19 and so lies between 0 and 15.
            seed = seed * 214013 + 2531011;
            const int noise = int((seed >> 16) & 15);
            std::uint8_t* p = &out[(std::size_t(y) * kWidth + x) * channels];
            // The sum can pass 255 near the right edge and wraps in the cast: x 799 gives 254, and
            // with noise 15 the byte is 269 - 256 = 13.
            p[0] = std::uint8_t(x * 255 / kWidth + noise);
            p[1] = std::uint8_t(y * 255 / kHeight);
            p[2] = std::uint8_t((x + y) & 255);
            if (channels == 4)
                p[3] = std::uint8_t(255 - noise);
        }
    return out;
}

const Bytes& PngFile()
{
    // Encoded on the first call and then kept. The benchmarks fetch it before their timing loop,
    // so the encoding is never measured.
    static const Bytes file = MakePng(Picture(4), kWidth, kHeight, 4);
    return file;
}

const Bytes& JpegFile()
{
    static const Bytes file = MakeJpeg(Picture(3), kWidth, kHeight, 3);
    return file;
}

void BM_OursPng(benchmark::State& state)
{
    const Bytes& file = PngFile();
    for (auto _ : state) {
        // A new picture in each iteration, so the decoder cannot reuse pixels from the one before
        // and its setup is part of the time.
        ImagingPicture picture;
        ImagingDecode(file.data(), file.size(), picture, nullptr);
        benchmark::DoNotOptimize(picture.pixels.data());
    }
}

// libpng's classic reader, RGBA rows as the file holds them.
void BM_LibpngPng(benchmark::State& state)
{
    const Bytes& file = PngFile();
    // The read callback's position in the file: each call copies the next n bytes and moves on. It
    // starts at 0 again in every iteration.
    struct Reader {
        const Bytes* bytes;
        std::size_t at;
    };
    Bytes pixels(std::size_t(kWidth) * kHeight * 4);
    // libpng writes each image row through its own pointer; here they all lead into one buffer,
    // set up once outside the timed loop.
    std::vector<png_bytep> rows(kHeight);
    for (int y = 0; y < kHeight; ++y)
        rows[y] = pixels.data() + std::size_t(y) * kWidth * 4;
    for (auto _ : state) {
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        Reader reader{&file, 0};
        png_set_read_fn(png, &reader, [](png_structp p, png_bytep out, png_size_t n) {
            Reader* r = static_cast<Reader*>(png_get_io_ptr(p));
            std::memcpy(out, r->bytes->data() + r->at, n);
            r->at += n;
        });
        // setjmp returns 0 at first. On an error libpng jumps back here with another value, which
        // skips the reading and goes straight to the cleanup.
        if (setjmp(png_jmpbuf(png)) == 0) {
            png_read_info(png, info);
            png_read_image(png, rows.data());
            png_read_end(png, nullptr);
        }
        png_destroy_read_struct(&png, &info, nullptr);
        benchmark::DoNotOptimize(pixels.data());
    }
}

void BM_OursJpeg(benchmark::State& state)
{
    const Bytes& file = JpegFile();
    for (auto _ : state) {
        ImagingPicture picture;
        ImagingDecode(file.data(), file.size(), picture, nullptr);
        benchmark::DoNotOptimize(picture.pixels.data());
    }
}

// libjpeg's plain decode into R, G, B rows.
void BM_LibjpegJpeg(benchmark::State& state)
{
    const Bytes& file = JpegFile();
    Bytes pixels(std::size_t(kWidth) * kHeight * 3);
    for (auto _ : state) {
        jpeg_decompress_struct info{};
        jpeg_error_mgr errors{};
        // The standard handler ends the process on a fatal error, so there is no error path here.
        info.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
        jpeg_read_header(&info, TRUE);
        jpeg_start_decompress(&info);
        // jpeg_read_scanlines advances output_scanline, which both ends the loop and picks the
        // next row's place in the buffer.
        while (info.output_scanline < info.output_height) {
            JSAMPROW row = pixels.data() + std::size_t(info.output_scanline) * kWidth * 3;
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        benchmark::DoNotOptimize(pixels.data());
    }
}

BENCHMARK(BM_OursPng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibpngPng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OursJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibjpegJpeg)->Unit(benchmark::kMillisecond);

}  // namespace
