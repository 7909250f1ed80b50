// The rule for a player name that the main program hands to the hosted game:
// both sides keep a file under it ("Saved Games\<name>.xml" here, the
// game's "<name>.cfg" there), so both take and refuse the same names.
#pragma once

#include <string>

#include "platform/text/Utf8.h"

// Longest ending either side adds to the name of a file.
constexpr std::size_t kHostPlayerNameEndingBytes = 4;
constexpr std::size_t kHostPlayerFileNameMaxBytes = 255;

// Not empty, no "..", no '/' or '\', no control character (C0, DEL, C1),
// and short enough in UTF-8 to name a file with its ending.  A refused name
// is refused, never rewritten.
inline bool IsHostPlayerNameSafe(const std::wstring& name) {
    if (name.empty() || name.find(L"..") != std::wstring::npos) return false;
    for (wchar_t c : name) {
        if (c == L'/' || c == L'\\' || c < 0x20 || (c >= 0x7f && c <= 0x9f)) return false;
    }
    return kxtext::WideToUtf8(name, U'?').size() + kHostPlayerNameEndingBytes <= kHostPlayerFileNameMaxBytes;
}
