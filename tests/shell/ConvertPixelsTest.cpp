// Pixel copies and conversions between every pair of layouts.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "shell/ImageData.h"
#include "shell/PixelFormat.h"

namespace {

// An independent description of each layout: byte offsets for byte formats,
// (shift, bits) per channel for 16-bit words.  Channel order r, g, b, a;
// bits 0 / offset -1 mean "absent".
struct Channel { int offsetOrShift; int bits; };
// With packed false, a channel's number is the byte it sits in, so format 3 stores blue, green,
// red, alpha. With packed true it is a shift in a little-endian word. Only bits marks a channel as
// absent.
struct LayoutDesc { int format; int bytes; bool packed; Channel ch[4]; };

const LayoutDesc kLayouts[] = {
    {3, 4, false, {{2, 8}, {1, 8}, {0, 8}, {3, 8}}},
    {4, 4, false, {{0, 8}, {1, 8}, {2, 8}, {3, 8}}},
    {5, 3, false, {{0, 8}, {1, 8}, {2, 8}, {-1, 0}}},
    {7, 2, true, {{11, 5}, {5, 6}, {0, 5}, {0, 0}}},
    {8, 2, true, {{8, 4}, {4, 4}, {0, 4}, {12, 4}}},
    {9, 2, true, {{12, 4}, {8, 4}, {4, 4}, {0, 4}}},
    {10, 2, true, {{10, 5}, {5, 5}, {0, 5}, {15, 1}}},
    {11, 2, true, {{11, 5}, {6, 5}, {1, 5}, {0, 1}}},
};

// Gives null for an id that is not in the table. Unpack and Pack use the result at once, so they
// need ids from kLayouts, apart from format 2, which Unpack answers before it looks here.
const LayoutDesc* Find(int format) {
    for (const LayoutDesc& d : kLayouts) {
        if (d.format == format) return &d;
    }
    return nullptr;
}

struct Rgba { int c[4]; };

// Widens a pixel to 8 bits per channel, the form Pack takes back. Format 2 has no row in the
// table: its single byte serves as all four channels.
Rgba Unpack(int format, const uint8_t* p) {
    if (format == 2) return {{p[0], p[0], p[0], p[0]}};
    const LayoutDesc& d = *Find(format);
    Rgba out{};
    const unsigned word = unsigned(p[0]) | unsigned(p[1]) << 8;
    for (int k = 0; k < 4; ++k) {
        const Channel& c = d.ch[k];
        if (c.bits == 0) { out.c[k] = 255; continue; }
        if (!d.packed) { out.c[k] = p[c.offsetOrShift]; continue; }
        const int v = int(word >> c.offsetOrShift) & ((1 << c.bits) - 1);
        // Widening shifts in zeros and does not repeat the high bits, so a full 5-bit channel
        // gives 31 << 3 = 248, not 255. A single alpha bit becomes 0 or 255, where a shift would
        // give 128.
        out.c[k] = c.bits == 1 ? v * 255 : v << (8 - c.bits);
    }
    return out;
}

// Narrows by dropping low bits, without rounding. A 1-bit alpha is v >> 7, so it is set from 128
// upwards. Channels the layout lacks are skipped.
void Pack(int format, const Rgba& v, uint8_t* p) {
    const LayoutDesc& d = *Find(format);
    unsigned word = 0;
    for (int k = 0; k < 4; ++k) {
        const Channel& c = d.ch[k];
        if (c.bits == 0) continue;
        if (!d.packed) { p[c.offsetOrShift] = uint8_t(v.c[k]); continue; }
        word |= unsigned(v.c[k] >> (8 - c.bits)) << c.offsetOrShift;
    }
    if (d.packed) { p[0] = uint8_t(word); p[1] = uint8_t(word >> 8); }
}

// A block of pixels with padded rows; the padding is filled with a marker.
struct Block {
    std::vector<uint8_t> bytes;
    ImageData desc;
    Block(int w, int h, int format, int bpp, int padding, uint8_t fill = 0xA5)
        : bytes(size_t((w * bpp + padding) * h), fill),
          desc(w, h, bpp, w * bpp + padding, format, nullptr) {
        // The descriptor points into the vector's storage, so bytes must keep its size for as long
        // as desc is used.
        desc.data = bytes.data();
    }
    // x may equal the width: that is the first padding byte of the row, which the tests use to
    // look at the padding.
    uint8_t* At(int x, int y) { return desc.data + y * desc.pitch + x * desc.bytesPerPixel; }
};

const int kSources[] = {2, 3, 4, 5, 7, 8, 9, 10, 11};
const int kTargets[] = {3, 4, 5, 7, 8, 9, 10, 11};

// Every supported pair on a 5 x 3 image of random pixels, padded rows on
// both sides: each pixel matches the independent unpack/pack, and no
// padding byte is written.
TEST(ConvertPixels, EveryPairMatchesTheChannelRule) {
    std::mt19937 rng(1234);
    for (int from : kSources) {
        for (int to : kTargets) {
            if (from == to) continue;
            // A source pixel of format 2 is one byte, but BytesPerPixel(2) gives 4, so the step is
            // set by hand.
            const int srcBpp = from == 2 ? 1 : ts::BytesPerPixel(from);
            Block src(5, 3, from, srcBpp, 3);
            for (uint8_t& b : src.bytes) b = uint8_t(rng());
            Block dst(5, 3, to, ts::BytesPerPixel(to), 5);
            ts::ConvertPixels(src.desc, dst.desc);
            for (int y = 0; y < 3; ++y) {
                for (int x = 0; x < 5; ++x) {
                    std::vector<uint8_t> expect(size_t(dst.desc.bytesPerPixel), 0xA5);
                    Pack(to, Unpack(from, src.At(x, y)), expect.data());
                    EXPECT_EQ(0, std::memcmp(expect.data(), dst.At(x, y), expect.size()))
                        << from << " -> " << to << " at " << x << "," << y;
                }
                const uint8_t* pad = dst.At(5, y);
                for (int k = 0; k < 5; ++k) EXPECT_EQ(pad[k], 0xA5) << from << " -> " << to;
            }
        }
    }
}

TEST(ConvertPixels, KnownValues) {
    // Literal bytes, so these cases do not lean on Pack and Unpack. For 3 -> 7 the input has r =
    // 0x56, g = 0x34, b = 0x12, which narrow to 10, 13 and 2; 10 << 11 | 13 << 5 | 2 is 0x51A2,
    // stored as A2 51.
    struct Case { int from; std::vector<uint8_t> in; int to; std::vector<uint8_t> out; } cases[] = {
        {7, {0xFF, 0xFF}, 3, {248, 252, 248, 255}},
        {3, {0x12, 0x34, 0x56, 0x78}, 7, {0xA2, 0x51}},
        {3, {0x12, 0x34, 0x56, 0x78}, 8, {0x31, 0x75}},
        {2, {200}, 8, {0xCC, 0xCC}},
        {2, {200}, 10, {0x39, 0xE7}},
        {2, {127}, 10, {0xEF, 0x3D}},  // alpha bit clear below 128
        {10, {0xFF, 0x7F}, 3, {248, 248, 248, 0}},
        {10, {0x00, 0x80}, 3, {0, 0, 0, 255}},
        {8, {0x34, 0x12}, 9, {0x41, 0x23}},  // rotate left by 4
        {9, {0x41, 0x23}, 8, {0x34, 0x12}},
        {10, {0x01, 0x80}, 11, {0x03, 0x00}},  // A to bit 0, the rest up one
        {5, {1, 2, 3}, 4, {1, 2, 3, 255}},
        {4, {1, 2, 3, 4}, 5, {1, 2, 3}},
        {4, {1, 2, 3, 4}, 3, {3, 2, 1, 4}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> in = c.in;
        std::vector<uint8_t> out(c.out.size(), 0xEE);
        const ImageData src(1, 1, int(in.size()), int(in.size()), c.from, in.data());
        ImageData dst(1, 1, int(out.size()), int(out.size()), c.to, out.data());
        ts::ConvertPixels(src, dst);
        EXPECT_EQ(out, c.out) << c.from << " -> " << c.to;
    }
}

// Pairs whose destination keeps every bit of the source come back exactly.
TEST(ConvertPixels, LosslessPairsRoundTrip) {
    // The way back only drops the zeros that widening shifted in: a 5-bit 19 becomes 152, and 152
    // >> 3 is 19 again.
    struct Pair { int a, b; } pairs[] = {
        {3, 4}, {4, 3}, {5, 3}, {5, 4}, {7, 3}, {7, 4}, {7, 5}, {8, 9}, {9, 8},
        {8, 3}, {9, 4}, {10, 11}, {11, 10}, {10, 3}, {11, 4}, {10, 5}, {11, 5},
    };
    std::mt19937 rng(99);
    for (const Pair& p : pairs) {
        Block original(4, 4, p.a, ts::BytesPerPixel(p.a), 2);
        for (uint8_t& b : original.bytes) b = uint8_t(rng());
        // A middle layout without alpha: start from opaque pixels.
        if (p.b == 5 || p.b == 7) {
            for (int y = 0; y < 4; ++y) {
                for (int x = 0; x < 4; ++x) {
                    // Only alpha changes here, since Pack undoes Unpack's widening of the colours.
                    // Without this step a clear alpha bit in format 10 or 11 would come back set,
                    // because a middle layout without alpha reads as opaque.
                    Rgba v = Unpack(p.a, original.At(x, y));
                    v.c[3] = 255;
                    Pack(p.a, v, original.At(x, y));
                }
            }
        }
        Block middle(4, 4, p.b, ts::BytesPerPixel(p.b), 0);
        Block back(4, 4, p.a, ts::BytesPerPixel(p.a), 2);
        ts::ConvertPixels(original.desc, middle.desc);
        ts::ConvertPixels(middle.desc, back.desc);
        for (int y = 0; y < 4; ++y) {
            // Compares the pixels only: the padding is random in the original and holds other
            // bytes in the result.
            EXPECT_EQ(0, std::memcmp(original.At(0, y), back.At(0, y), size_t(4 * ts::BytesPerPixel(p.a))))
                << p.a << " -> " << p.b << " -> " << p.a << " row " << y;
        }
    }
}

// Pixels are stepped by the descriptors' bytes per pixel, not the layout's.
TEST(ConvertPixels, HonoursDescriptorSteps) {
    // RGB pixels in 4-byte slots, converted into BGRA pixels in 6-byte slots.
    uint8_t in[] = {1, 2, 3, 0xEE, 4, 5, 6, 0xEE};
    uint8_t out[12];
    std::memset(out, 0x77, sizeof out);
    const ImageData src(2, 1, 4, 8, 5, in);
    ImageData dst(2, 1, 6, 12, 3, out);
    ts::ConvertPixels(src, dst);
    // The step between target pixels is 6 while BGRA fills 4, so the last two bytes of each slot
    // must keep the 0x77 they started with.
    const uint8_t expect[] = {3, 2, 1, 255, 0x77, 0x77, 6, 5, 4, 255, 0x77, 0x77};
    EXPECT_EQ(0, std::memcmp(out, expect, sizeof out));
}

TEST(ConvertPixels, UnsupportedPairsAndSizeMismatchChangeNothing) {
    // The last two rows have formats that convert but widths that differ, once with the larger
    // target and once with the larger source. Neither may be cut to fit.
    struct Case { int from, to, srcW, dstW; } cases[] = {
        {6, 3, 2, 2}, {3, 6, 2, 2}, {1, 3, 2, 2}, {3, 1, 2, 2}, {3, 2, 2, 2},
        {0, 3, 2, 2}, {12, 3, 2, 2}, {3, 40, 2, 2}, {-1, 3, 2, 2},
        {3, 4, 2, 3}, {7, 3, 3, 2},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> in(64, 0x11), out(64, 0x22);
        const ImageData src(c.srcW, 2, 4, 16, c.from, in.data());
        ImageData dst(c.dstW, 2, 4, 16, c.to, out.data());
        ts::ConvertPixels(src, dst);
        EXPECT_EQ(out, std::vector<uint8_t>(64, 0x22)) << c.from << " -> " << c.to;
    }
}

// Rows hold 12 bytes of pixels, but the source pitch is 16 and the target's 20, so a single block
// copy would misplace the second row by four bytes.
TEST(CopyPixels, SameFormatCopiesRowsByPitch) {
    Block src(3, 2, 3, 4, 4);
    for (size_t i = 0; i < src.bytes.size(); ++i) src.bytes[i] = uint8_t(i);
    Block dst(3, 2, 3, 4, 8, 0);
    ts::ConvertPixels(src.desc, dst.desc);  // equal formats copy
    for (int y = 0; y < 2; ++y) {
        EXPECT_EQ(0, std::memcmp(src.At(0, y), dst.At(0, y), 12));
        for (int k = 0; k < 8; ++k) EXPECT_EQ(dst.At(3, y)[k], 0);  // padding untouched
    }

    Block tight(3, 2, 7, 2, 0);
    for (size_t i = 0; i < tight.bytes.size(); ++i) tight.bytes[i] = uint8_t(100 + i);
    Block into(3, 2, 7, 2, 0, 0);
    ts::CopyPixels(tight.desc, into.desc);
    EXPECT_EQ(into.bytes, tight.bytes);

    // Different formats, no source pixels, or a smaller destination: nothing.
    Block other(3, 2, 4, 4, 0, 0x33);
    ts::CopyPixels(src.desc, other.desc);
    EXPECT_EQ(other.bytes, std::vector<uint8_t>(other.bytes.size(), 0x33));
    Block small(2, 2, 3, 4, 0, 0x44);
    ts::CopyPixels(src.desc, small.desc);
    EXPECT_EQ(small.bytes, std::vector<uint8_t>(small.bytes.size(), 0x44));
    // Nothing is checked after this call: it only has to return without reading the null source.
    ImageData empty(3, 2, 4, 12, 3, nullptr);
    ts::CopyPixels(empty, dst.desc);
}

// The sub-image shares its parent's pixels and pitch. A row is 10 * 3 + 2 = 32 bytes, so pixel (4,
// 3) lies 3 * 32 + 4 * 3 = 108 bytes in.
TEST(ImageData, SubImagePointsInside) {
    Block b(10, 8, 5, 3, 2);
    ImageData sub;
    ts::SubImage(sub, b.desc, 4, 3, 2, 5);
    EXPECT_EQ(sub.data, b.desc.data + 3 * 32 + 4 * 3);
    EXPECT_EQ(sub.width, 2);
    EXPECT_EQ(sub.height, 5);
    EXPECT_EQ(sub.pitch, 32);
    EXPECT_EQ(sub.bytesPerPixel, 3);
    EXPECT_EQ(sub.format, 5);
}

// Ids outside the table, here 0 and 12, fall back to 4 bytes and 21. The way back loses detail: 9
// maps to 21, and 21 maps to 3, as do the unlisted 24 and 0.
TEST(PixelFormat, TablesOfIds) {
    struct Case { int id, bpp, d3d, supported; } cases[] = {
        {0, 4, 21, 0}, {1, 1, 28, 1}, {2, 4, 21, 0}, {3, 4, 21, 3}, {4, 4, 21, 3},
        {5, 3, 20, 5}, {6, 4, 22, 6}, {7, 2, 23, 7}, {8, 2, 26, 8}, {9, 2, 21, 8},
        {10, 2, 25, 10}, {11, 2, 21, 10}, {12, 4, 21, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ts::BytesPerPixel(c.id), c.bpp) << c.id;
        EXPECT_EQ(ts::ToD3DFormat(c.id), c.d3d) << c.id;
        EXPECT_EQ(ts::SupportedTextureFormat(c.id), c.supported) << c.id;
    }
    struct Back { int d3d, id; } backs[] = {
        {20, 5}, {22, 6}, {23, 7}, {25, 10}, {26, 8}, {28, 1}, {21, 3}, {24, 3}, {0, 3},
    };
    for (const Back& b : backs) EXPECT_EQ(ts::FromD3DFormat(b.d3d), b.id) << b.d3d;
}

// Color takes r, g, b, a, so the same four bytes read as format 3 have red and blue swapped
// against format 4. Format 7 widens with zeros as Unpack does, hence 248 and 252 for white.
TEST(ReadPixel, AsRgbaBytes) {
    const uint8_t bgra[] = {0x12, 0x34, 0x56, 0x78};
    EXPECT_EQ(ts::ReadPixel(bgra, 3), ts::Color(0x56, 0x34, 0x12, 0x78));
    EXPECT_EQ(ts::ReadPixel(bgra, 4), ts::Color(0x12, 0x34, 0x56, 0x78));
    const uint8_t white565[] = {0xFF, 0xFF};
    EXPECT_EQ(ts::ReadPixel(white565, 7), ts::Color(248, 252, 248, 255));
    const uint8_t grey[] = {9};
    EXPECT_EQ(ts::ReadPixel(grey, 2), ts::Color(9, 9, 9, 9));
    for (int id : {1, 6, 0, 12}) EXPECT_EQ(ts::ReadPixel(bgra, id), ts::Color(0, 0, 0, 0)) << id;
}

}  // namespace
