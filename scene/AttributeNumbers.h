// The C-library readings of attribute texts that the property chains use
// next to the shell's parsers: a leading integer (blanks, a sign, digits;
// 0 when none) and a leading double.
#pragma once

#include <climits>
#include <cwchar>
#include <string>

inline int LeadingInt(const std::wstring& text) {
    const long long v = std::wcstoll(text.c_str(), nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return int(v);
}

inline double LeadingDouble(const std::wstring& text) { return std::wcstod(text.c_str(), nullptr); }
