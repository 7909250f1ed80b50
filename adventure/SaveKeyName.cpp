/*
 * Builds the key by appending its parts in order into one fixed buffer, which stays
 * null-terminated after each append.
 */
#include "adventure/SaveKeyName.h"

#include <algorithm>
#include <charconv>
#include <cstring>

SaveKeyName::SaveKeyName(std::string_view prefix, int index, std::string_view field) {
    Add(prefix);
    Add(index);
    Add("__");
    Add(field);
}

SaveKeyName::SaveKeyName(std::string_view prefix, int index, std::string_view field, int entry)
    : SaveKeyName(prefix, index, field) {
    Add(entry);
}

void SaveKeyName::Add(std::string_view part) {
    // size_ never exceeds kRoom - 1, so this cannot wrap; at size_ 125, a 5-character part is cut
    // to 2.
    const size_t n = std::min(part.size(), kRoom - 1 - size_);
    std::memcpy(text_ + size_, part.data(), n);
    size_ += n;
    text_[size_] = '\0';
}

void SaveKeyName::Add(int number) {
    // The longest int, -2147483648, needs 11 characters.
    char digits[16];
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, number);
    Add(std::string_view(digits, static_cast<size_t>(end.ptr - digits)));
}
