// One resource definition as a resource list gives it: fifteen texts, kept as
// written and interpreted when the resource loads.  Which option holds what
// depends on the kind (the named indexes below).
#pragma once

#include <string>

struct ResourceDescriptor {
    static constexpr int kOptionCount = 10;

    std::wstring leading;  // nothing fills or reads it
    std::wstring kind;     // "IMAGE", "SOUND", "FONT" or "XML"
    std::wstring id;
    std::wstring file;
    std::wstring perm;
    std::wstring options[kOptionCount];  // options 1 to 10 at [0] to [9]

    // Option n, counted from 1 as the definitions name them.
    std::wstring& Option(int n) { return options[n - 1]; }
    const std::wstring& Option(int n) const { return options[n - 1]; }
};

// Options of an IMAGE definition.
namespace imageopt {
constexpr int kLoops = 1;
constexpr int kCels = 2;
constexpr int kAlphaSrc = 3;
constexpr int kPreload = 4;
constexpr int kSingleTexture = 5;
constexpr int kFormat = 6;
constexpr int kMemoryMode = 7;
constexpr int kCrop = 8;
}  // namespace imageopt

// Options of a SOUND definition.
namespace soundopt {
constexpr int kGroup = 1;
constexpr int kPreload = 2;
constexpr int kMemory = 3;
}  // namespace soundopt

// Options of a FONT definition.
namespace fontopt {
constexpr int kFile = 1;
constexpr int kSize = 2;
constexpr int kBold = 3;
constexpr int kItalic = 4;
constexpr int kUnderline = 5;
constexpr int kOutline = 6;
}  // namespace fontopt
