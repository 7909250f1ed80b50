// The names of the hosted game's temporary files: it writes a file through
// "<file>.kxtmp-" and six letters or digits beside it (mkstemp's pattern), so
// a run ended mid-write can leave such a file behind.  Its folder is also
// the main program's user folder, where the players' saves live: a sweep of
// leftovers takes only names of exactly this shape, never a file whose name
// merely holds the marker (a player may be called "Ann.kxtmp-1").
#pragma once

#include <cstddef>
#include <string_view>

constexpr std::string_view kHostedTempMarker = ".kxtmp-";
constexpr std::size_t kHostedTempTailLength = 6;
// The longest ending a temporary name adds to its file's name.
constexpr std::size_t kHostedTempEndingBytes = kHostedTempMarker.size() + kHostedTempTailLength;

// Whether `fileName` (a name, without its folder) is "<file>" + the marker +
// six ASCII letters or digits, with a file name before the marker.
constexpr bool IsHostedTempFileName(std::string_view fileName) {
    if (fileName.size() <= kHostedTempEndingBytes) return false;
    const std::size_t marker = fileName.size() - kHostedTempEndingBytes;
    if (fileName.substr(marker, kHostedTempMarker.size()) != kHostedTempMarker) return false;
    for (char c : fileName.substr(marker + kHostedTempMarker.size())) {
        const bool letterOrDigit = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!letterOrDigit) return false;
    }
    return true;
}
