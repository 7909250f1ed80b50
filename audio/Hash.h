// HashSymbolName: the 32-bit name hash by which the engine compares patch
// names, property keys, resource paths and container entries.
#pragma once

#include <cstddef>
#include <cstdint>

#include "audio/String.h"

namespace Whorl {

// A text starting with "0x" denotes the hash written after it in hexadecimal;
// any other text is hashed byte for byte (names differ by case).
uint32_t HashSymbolName(const char* text);
uint32_t HashSymbolName(const cString& text);

// SuperFastHash of len bytes, seeded with len; 0 for len 0.
uint32_t SuperFastHash(const char* data, size_t len);

// strtoul in base 16 (or 10) with the semantics of a 32-bit unsigned long:
// leading white space and a sign are accepted, an out-of-range value gives
// 0xFFFFFFFF, text that is not a number gives 0.
uint32_t StrToU32(const char* text, int base);

// atol with a 32-bit long: out-of-range values are clamped.
int32_t AtoL32(const char* text);

}  // namespace Whorl
