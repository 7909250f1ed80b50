// UTF-8 encoding and decoding of code points, for every library that hands
// wide text to the operating system, a C library or a file, or reads it back.
// Header only; depends on nothing but the standard library.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

namespace kxtext {

// Appends the UTF-8 bytes of one code point. A surrogate half or a value past
// U+10FFFF cannot be encoded and is written as `replacement` instead.
inline void AppendUtf8(std::string& out, char32_t c, char32_t replacement = 0xFFFD)
{
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        c = replacement;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The UTF-8 form of a wide text (wchar_t holds whole code points here).
inline std::string WideToUtf8(std::wstring_view text, char32_t replacement = 0xFFFD)
{
    std::string out;
    out.reserve(text.size());
    for (wchar_t wc : text)
        AppendUtf8(out, static_cast<char32_t>(static_cast<std::make_unsigned_t<wchar_t>>(wc)), replacement);
    return out;
}

// Decodes the UTF-8 sequence at p (`left` bytes available, at least 1).
// True with the code point in `cp` for a shortest-form sequence of a scalar
// value (no surrogate halves, nothing past U+10FFFF).  `used` is the number of
// bytes the sequence takes; for a malformed one it is the bytes of the
// broken unit (1 for a byte that starts no sequence, the bytes present of a
// sequence cut short), so a caller that replaces each unit skips them all.
// What replaces a malformed unit is the caller's rule.
inline bool DecodeUtf8(const unsigned char* p, std::size_t left, char32_t& cp, std::size_t& used)
{
    const unsigned c = p[0];
    const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0) {
        used = 1;
        return false;
    }
    char32_t value = extra == 0 ? c : (c & (0x3Fu >> extra));
    for (int i = 1; i <= extra; ++i) {
        if (std::size_t(i) >= left || (p[i] & 0xC0) != 0x80) {
            used = std::size_t(i);
            return false;
        }
        value = (value << 6) | (p[i] & 0x3Fu);
    }
    used = std::size_t(extra) + 1;
    static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
    if (value < kMin[extra] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return false;
    cp = value;
    return true;
}

}  // namespace kxtext
