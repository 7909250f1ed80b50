// The TrueType file that font tests build their bitmap fonts from
// (fonts-dejavu-core, installed by scripts/deps.sh).
#pragma once

namespace kxtest {

inline constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const wchar_t* kDejaVuSansWide = L"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

}  // namespace kxtest
