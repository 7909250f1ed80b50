/*
 * Turns property and symbol names into the 32-bit keys used by property sets, and parses numbers
 * from text. HashSymbolName is the entry point: a name starting with "0x" is taken as a ready key
 * written in hex, and other names go through SuperFastHash. The results must stay identical across
 * changes, because keys computed elsewhere are compared with them by value.
 */
#include "audio/Hash.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace Whorl {

namespace {

// Assembled byte by byte, low byte first, so the hash does not depend on the machine's byte order
// or on alignment.
inline uint32_t Get16(const unsigned char* d) {
    return static_cast<uint32_t>(d[0]) | (static_cast<uint32_t>(d[1]) << 8);
}

// The last odd byte is read as a signed char, as the published hash does.
inline uint32_t SignedByte(const unsigned char* d) {
    // Sign extension matters for bytes from 0x80 up: 0xE9 becomes 0xFFFFFFE9, not 0xE9, and gives
    // a different hash.
    return static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*d)));
}

int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    // Larger than any base up to 36, so the terminating zero and other characters end the digit
    // loop in StrToU32.
    return 99;
}

}  // namespace

uint32_t SuperFastHash(const char* data, size_t len) {
    if (len == 0 || data == nullptr) return 0;
    const unsigned char* d = reinterpret_cast<const unsigned char*>(data);
    uint32_t hash = static_cast<uint32_t>(len);
    size_t rem = len & 3;
    for (size_t blocks = len >> 2; blocks > 0; --blocks) {
        hash += Get16(d);
        uint32_t tmp = (Get16(d + 2) << 11) ^ hash;
        hash = (hash << 16) ^ tmp;
        d += 4;
        hash += hash >> 11;
    }
    // The one to three bytes left after the 4-byte blocks are mixed in here, with different shifts
    // for each count.
    switch (rem) {
        case 3:
            hash += Get16(d);
            hash ^= hash << 16;
            hash ^= SignedByte(d + 2) << 18;
            hash += hash >> 11;
            break;
        case 2:
            hash += Get16(d);
            hash ^= hash << 11;
            hash += hash >> 17;
            break;
        case 1:
            hash += SignedByte(d);
            hash ^= hash << 10;
            hash += hash >> 1;
            break;
        default:
            break;
    }
    hash ^= hash << 3;
    hash += hash >> 5;
    hash ^= hash << 4;
    hash += hash >> 17;
    hash ^= hash << 25;
    hash += hash >> 6;
    return hash;
}

// Skips leading spaces, takes an optional sign and stops at the first character that is not a
// digit of the base. No digits give 0, and a negative number wraps: "-1" gives 0xFFFFFFFF.
uint32_t StrToU32(const char* text, int base) {
    const char* p = text;
    while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = (*p == '-');
        ++p;
    }
    if (base == 16 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && DigitValue(p[2]) < 16) p += 2;
    uint64_t value = 0;
    bool overflow = false;
    bool any = false;
    for (; DigitValue(*p) < base; ++p) {
        any = true;
        value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(DigitValue(*p));
        if (value > 0xFFFFFFFFull) {
            overflow = true;
            // Clamping here keeps the next multiplication within 64 bits however many digits
            // follow; the flag remembers the overflow, which returns 0xFFFFFFFF whatever the sign.
            value = 0xFFFFFFFFull;
        }
    }
    if (!any) return 0;
    if (overflow) return 0xFFFFFFFFu;
    uint32_t v = static_cast<uint32_t>(value);
    return negative ? static_cast<uint32_t>(0u - v) : v;
}

// Parses in 64 bits and then clamps, so "3000000000" gives 2147483647 instead of wrapping to a
// negative number.
int32_t AtoL32(const char* text) {
    long long v = std::strtoll(text, nullptr, 10);
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

// "0x1F" gives 31 directly. The prefix test is case-sensitive, so "0X1F" is hashed as an ordinary
// name.
uint32_t HashSymbolName(const char* text) {
    if (text[0] == '0' && text[1] == 'x') return StrToU32(text + 2, 16);
    return SuperFastHash(text, std::strlen(text));
}

// Must give the same key as the overload above for the same text, since either may be used to
// build or look up a key.
uint32_t HashSymbolName(const cString& text) {
    if (text.size() >= 2 && text[0] == '0' && text[1] == 'x') return StrToU32(text.c_str() + 2, 16);
    return SuperFastHash(text.data(), text.size());
}

}  // namespace Whorl
