// Pixel conversion of a full 800 x 600 picture for the common layout pairs,
// next to a plain memcpy of the same number of bytes (the larger of the two
// sides) as the floor.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "shell/ImageData.h"
#include "shell/PixelFormat.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

int BppOf(int format) { return format == ts::kFormatGrey ? 1 : ts::BytesPerPixel(format); }

void BM_ConvertPixels(benchmark::State& state) {
    const int from = int(state.range(0));
    const int to = int(state.range(1));
    std::vector<uint8_t> src(size_t(kWidth * kHeight * BppOf(from)));
    for (size_t i = 0; i < src.size(); ++i) src[i] = uint8_t(i * 31 + 7);
    std::vector<uint8_t> dst(size_t(kWidth * kHeight * BppOf(to)));
    const ImageData in(kWidth, kHeight, BppOf(from), kWidth * BppOf(from), from, src.data());
    ImageData out(kWidth, kHeight, BppOf(to), kWidth * BppOf(to), to, dst.data());
    for (auto _ : state) {
        ts::ConvertPixels(in, out);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(std::max(src.size(), dst.size())));
}

void BM_Memcpy(benchmark::State& state) {
    const size_t bytes = size_t(state.range(0));
    std::vector<uint8_t> src(bytes, 1), dst(bytes);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), bytes);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}

}  // namespace

BENCHMARK(BM_Memcpy)->Arg(kWidth * kHeight * 4)->Arg(kWidth * kHeight * 3)->Arg(kWidth * kHeight * 2);
BENCHMARK(BM_ConvertPixels)
    ->Args({3, 3})    // same layout: block copy
    ->Args({4, 3})    // decoded RGBA to a 32-bit texture
    ->Args({3, 4})    // texture read-back
    ->Args({5, 3})    // RGB to a 32-bit texture
    ->Args({2, 3})    // grey to a 32-bit texture
    ->Args({3, 7})    // to 16-bit textures
    ->Args({3, 8})
    ->Args({3, 10})
    ->Args({7, 3})
    ->Args({9, 8});
