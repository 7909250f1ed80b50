// The pixel converters: one routine per pair of layouts, generated from the
// per-layout load and store rules below, so no pixel goes through a format
// switch.  Loading widens narrow channels into the high bits (low bits 0) and
// gives formats without alpha an alpha of 255; storing keeps the top bits.
#include <cstring>

#include "shell/ImageData.h"
#include "shell/PixelFormat.h"

namespace ts {

namespace {

// The meeting point of each conversion: a Load returns this and a Store takes it. The Load rules
// fill it by position, so the order r, g, b, a must not change.
struct Rgba {
    uint8_t r, g, b, a;
};

// Puts the low byte first and reads byte by byte, so the result depends neither on the host's byte
// order nor on the address being even.
inline uint32_t Load16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
inline void Store16(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

// Left without a definition on purpose: a converter for a format that has no specialisation below
// fails to compile instead of failing at run time.
template <int Format> struct Layout;

// The one grey byte also becomes the alpha, so 0 loads as fully transparent black and 255 as
// opaque white. There is no Store, which is why grey cannot be a destination.
template <> struct Layout<kFormatGrey> {
    static Rgba Load(const uint8_t* p) { return {p[0], p[0], p[0], p[0]}; }
};
template <> struct Layout<kFormatBGRA> {
    static Rgba Load(const uint8_t* p) { return {p[2], p[1], p[0], p[3]}; }
    static void Store(uint8_t* p, Rgba c) { p[0] = c.b; p[1] = c.g; p[2] = c.r; p[3] = c.a; }
};
template <> struct Layout<kFormatRGBA> {
    static Rgba Load(const uint8_t* p) { return {p[0], p[1], p[2], p[3]}; }
    static void Store(uint8_t* p, Rgba c) { p[0] = c.r; p[1] = c.g; p[2] = c.b; p[3] = c.a; }
};
template <> struct Layout<kFormatRGB> {
    static Rgba Load(const uint8_t* p) { return {p[0], p[1], p[2], 255}; }
    // Writes three bytes only. In an image with four bytes per pixel the fourth byte keeps its old
    // value.
    static void Store(uint8_t* p, Rgba c) { p[0] = c.r; p[1] = c.g; p[2] = c.b; }
};
template <> struct Layout<kFormatR5G6B5> {
    static Rgba Load(const uint8_t* p) {
        const uint32_t v = Load16(p);
        // The widened channels do not reach 255: white, 0xFFFF, loads as 248, 252, 248. Storing
        // that result again gives 0xFFFF, so a round trip through this layout loses nothing.
        return {uint8_t((v >> 11 & 0x1F) << 3), uint8_t((v >> 5 & 0x3F) << 2), uint8_t((v & 0x1F) << 3), 255};
    }
    static void Store(uint8_t* p, Rgba c) {
        // For red 255, green 128, blue 8 the fields are 31, 32 and 1, which makes 0xF800 | 0x0400
        // | 0x0001 = 0xFC01. The alpha is dropped.
        Store16(p, uint32_t(c.r >> 3) << 11 | uint32_t(c.g >> 2) << 5 | uint32_t(c.b >> 3));
    }
};
template <> struct Layout<kFormatA4R4G4B4> {
    static Rgba Load(const uint8_t* p) {
        const uint32_t v = Load16(p);
        // Alpha widens like the colours, so the highest stored alpha, 15, loads as 240 and not as
        // 255.
        return {uint8_t((v >> 8 & 0xF) << 4), uint8_t((v >> 4 & 0xF) << 4), uint8_t((v & 0xF) << 4),
                uint8_t((v >> 12 & 0xF) << 4)};
    }
    static void Store(uint8_t* p, Rgba c) {
        Store16(p, uint32_t(c.a >> 4) << 12 | uint32_t(c.r >> 4) << 8 | uint32_t(c.g >> 4) << 4 |
                       uint32_t(c.b >> 4));
    }
};
template <> struct Layout<kFormatR4G4B4A4> {
    static Rgba Load(const uint8_t* p) {
        const uint32_t v = Load16(p);
        return {uint8_t((v >> 12 & 0xF) << 4), uint8_t((v >> 8 & 0xF) << 4), uint8_t((v >> 4 & 0xF) << 4),
                uint8_t((v & 0xF) << 4)};
    }
    static void Store(uint8_t* p, Rgba c) {
        Store16(p, uint32_t(c.r >> 4) << 12 | uint32_t(c.g >> 4) << 8 | uint32_t(c.b >> 4) << 4 |
                       uint32_t(c.a >> 4));
    }
};
template <> struct Layout<kFormatA1R5G5B5> {
    static Rgba Load(const uint8_t* p) {
        const uint32_t v = Load16(p);
        // The single alpha bit becomes 0 or 255, unlike the colour channels, which are only
        // shifted up.
        return {uint8_t((v >> 10 & 0x1F) << 3), uint8_t((v >> 5 & 0x1F) << 3), uint8_t((v & 0x1F) << 3),
                uint8_t((v >> 15) ? 255 : 0)};
    }
    static void Store(uint8_t* p, Rgba c) {
        // Only the top bit of the alpha survives: 128 and above set the bit, 127 and below clear
        // it.
        Store16(p, uint32_t(c.a >> 7) << 15 | uint32_t(c.r >> 3) << 10 | uint32_t(c.g >> 3) << 5 |
                       uint32_t(c.b >> 3));
    }
};
template <> struct Layout<kFormatR5G5B5A1> {
    static Rgba Load(const uint8_t* p) {
        const uint32_t v = Load16(p);
        // The alpha bit sits at the bottom here, which moves each colour field one bit up compared
        // with A1R5G5B5.
        return {uint8_t((v >> 11 & 0x1F) << 3), uint8_t((v >> 6 & 0x1F) << 3), uint8_t((v >> 1 & 0x1F) << 3),
                uint8_t((v & 1) ? 255 : 0)};
    }
    static void Store(uint8_t* p, Rgba c) {
        Store16(p, uint32_t(c.r >> 3) << 11 | uint32_t(c.g >> 3) << 6 | uint32_t(c.b >> 3) << 1 |
                       uint32_t(c.a >> 7));
    }
};

// Bytes of one pixel in each layout's usual descriptors.
template <int Format>
constexpr int32_t kNaturalStep = Format == kFormatGrey ? 1
                               : Format == kFormatRGB  ? 3
                               : (Format == kFormatBGRA || Format == kFormatRGBA) ? 4
                                                                                  : 2;

// The pixels of one row.  With the steps known at compile time (the usual
// tightly packed pixels) the compiler can vectorise the loop.
template <int From, int To, int32_t SrcStep, int32_t DstStep>
inline void ConvertRow(const uint8_t* s, uint8_t* d, int32_t width, int32_t srcStep, int32_t dstStep) {
    // A template step of 0 means that the step is not known at compile time; the run-time argument
    // is then used, and otherwise it is ignored.
    const int32_t ss = SrcStep ? SrcStep : srcStep;
    const int32_t ds = DstStep ? DstStep : dstStep;
    for (int32_t x = 0; x < width; ++x) {
        Layout<To>::Store(d + x * ds, Layout<From>::Load(s + x * ss));
    }
}

// One converter: every pixel of every row, each side advanced by its own
// bytes per pixel and pitch.
template <int From, int To>
void Convert(const ImageData& src, ImageData& dst) {
    const uint8_t* srcRow = src.data;
    uint8_t* dstRow = dst.data;
    // Tested once per image, and both sides must match. An RGB image with four bytes per pixel,
    // for example, takes the general path for source and destination alike.
    const bool natural =
        src.bytesPerPixel == kNaturalStep<From> && dst.bytesPerPixel == kNaturalStep<To>;
    for (int32_t y = 0; y < src.height; ++y) {
        if (natural) {
            ConvertRow<From, To, kNaturalStep<From>, kNaturalStep<To>>(srcRow, dstRow, src.width, 0, 0);
        } else {
            ConvertRow<From, To, 0, 0>(srcRow, dstRow, src.width, src.bytesPerPixel, dst.bytesPerPixel);
        }
        // Rows advance by pitch and not by width times pixel size, so padding at the end of a row
        // is neither read nor written.
        srcRow += src.pitch;
        dstRow += dst.pitch;
    }
}

using Converter = void (*)(const ImageData&, ImageData&);

// Both the table's size and the range check in ConvertPixels come from this constant. A new format
// id of 12 or more needs a larger value here.
constexpr int kFormatSlots = 12;  // ids 0 to 11

// Formats that have converters in both directions (grey only as a source).
template <int From>
constexpr void FillRow(Converter (&row)[kFormatSlots]) {
    row[kFormatBGRA] = &Convert<From, kFormatBGRA>;
    row[kFormatRGBA] = &Convert<From, kFormatRGBA>;
    row[kFormatRGB] = &Convert<From, kFormatRGB>;
    row[kFormatR5G6B5] = &Convert<From, kFormatR5G6B5>;
    row[kFormatA4R4G4B4] = &Convert<From, kFormatA4R4G4B4>;
    row[kFormatR4G4B4A4] = &Convert<From, kFormatR4G4B4A4>;
    row[kFormatA1R5G5B5] = &Convert<From, kFormatA1R5G5B5>;
    row[kFormatR5G5B5A1] = &Convert<From, kFormatR5G5B5A1>;
    // Must stay the last assignment: for a format that is also a destination, the lines above have
    // just put a converter to itself into this slot.
    row[From] = nullptr;  // equal formats copy instead
}

// The first index is the source format, the second the destination. Slots that no FillRow call
// sets stay null, which marks the pair as unsupported.
struct ConverterTable {
    Converter pairs[kFormatSlots][kFormatSlots] = {};
    constexpr ConverterTable() {
        FillRow<kFormatGrey>(pairs[kFormatGrey]);
        FillRow<kFormatBGRA>(pairs[kFormatBGRA]);
        FillRow<kFormatRGBA>(pairs[kFormatRGBA]);
        FillRow<kFormatRGB>(pairs[kFormatRGB]);
        FillRow<kFormatR5G6B5>(pairs[kFormatR5G6B5]);
        FillRow<kFormatA4R4G4B4>(pairs[kFormatA4R4G4B4]);
        FillRow<kFormatR4G4B4A4>(pairs[kFormatR4G4B4A4]);
        FillRow<kFormatA1R5G5B5>(pairs[kFormatA1R5G5B5]);
        FillRow<kFormatR5G5B5A1>(pairs[kFormatR5G5B5A1]);
    }
};

// Built at compile time, so it can be used during static initialisation and read from several
// threads without a lock.
constexpr ConverterTable kConverters;

}  // namespace

// Fills an image that the caller has already allocated with the same width and height; nothing is
// resized here. A pair that cannot be converted leaves the destination unchanged, and the caller
// gets no sign of it.
void ConvertPixels(const ImageData& source, ImageData& destination) {
    if (source.format == destination.format) {
        CopyPixels(source, destination);
        return;
    }
    // The ids index the table directly, so they have to be checked before the lookup.
    if (source.format < 0 || source.format >= kFormatSlots || destination.format < 0 ||
        destination.format >= kFormatSlots) {
        return;
    }
    const Converter convert = kConverters.pairs[source.format][destination.format];
    if (!convert) return;
    if (source.width != destination.width || source.height != destination.height) return;
    if (!source.data || !destination.data || source.width <= 0 || source.height <= 0) return;
    convert(source, destination);
}

}  // namespace ts
