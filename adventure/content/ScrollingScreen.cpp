/*
 * Turns timing text into numbers in one pass, building each field digit by digit.
 */
#include "adventure/content/ScrollingScreen.h"

#include <climits>

std::vector<int> ParseScrollingTiming(const std::wstring& text) {
    std::vector<int> values;
    int value = 0;
    for (wchar_t c : text) {
        if (c == L',') {
            values.push_back(value);
            value = 0;
        } else if (c >= L'0' && c <= L'9') {
            const int digit = c - L'0';
            // A long digit run stops at INT_MAX instead of overflowing.
            value = value > (INT_MAX - digit) / 10 ? INT_MAX : value * 10 + digit;
        }
    }
    // So "300,,50" gives 300, 0, 50, while "300," and "300,0" both give just 300.
    if (value > 0) values.push_back(value);
    return values;
}
