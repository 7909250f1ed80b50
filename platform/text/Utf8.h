// UTF-8 encoding of code points, for every library that hands wide text to
// the operating system, a C library or a file. Header only; depends on
// nothing but the standard library.
#pragma once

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

}  // namespace kxtext
