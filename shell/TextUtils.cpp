/*
 * Converts text between bytes, wide strings and the shell's value types. The numeric parsers share
 * one route: BlankSeparated copies the text, blanks its commas and hands out values left to right,
 * so a caller's variables must hold their defaults before the first Read. Hex colours, booleans,
 * splitting and trimming work on the characters directly. Nothing here keeps state between calls.
 */
#include "shell/TextUtils.h"
#include "platform/text/Utf8.h"

#include <algorithm>

#include <cstring>
#include <cwchar>
#include <cwctype>
#include <locale>
#include <sstream>

namespace ts {

namespace {

std::wstring DecodeAll(const char* text, size_t n) {
    std::wstring out;
    out.reserve(n);
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    size_t i = 0;
    while (i < n) {
        char32_t cp = 0;
        size_t len = 0;
        // A bad byte advances by one only, so decoding picks up again at the very next byte
        // instead of skipping what may be good text.
        if (!kxtext::DecodeUtf8(s + i, n - i, cp, len)) {
            out += wchar_t(s[i]);  // not UTF-8: keep the byte's value
            ++i;
        } else {
            out += wchar_t(cp);
            i += len;
        }
    }
    return out;
}

// A copy of the text with every comma turned into a blank, as a "C" locale
// input stream.
class BlankSeparated {
public:
    explicit BlankSeparated(const std::wstring& text) {
        std::wstring copy = text;
        for (wchar_t& c : copy) {
            if (c == L',') c = L' ';
        }
        // With the classic locale "1.5" reads the same whatever locale the program has set.
        stream_.imbue(std::locale::classic());
        stream_.str(copy);
    }
    // Reads one value into `value` only when it can be read; a failed read
    // leaves it (and every later read) at its default.
    template <typename T>
    void Read(T& value) {
        // A failed extraction can still write to its target, 0 for text that is no number, so
        // reading straight into `value` could wipe a default such as ParseColor's alpha of 255.
        T v{};
        if (stream_ >> v) value = v;
    }

private:
    std::wistringstream stream_;
};

bool EqualsIgnoreCase(const std::wstring& a, const wchar_t* b) {
    size_t i = 0;
    for (; i < a.size() && b[i] != 0; ++i) {
        if (std::towlower(wint_t(a[i])) != std::towlower(wint_t(b[i]))) return false;
    }
    // Both must end together, otherwise "yes" would equal "yesterday".
    return i == a.size() && b[i] == 0;
}

}  // namespace

// The one encoder of the program's libraries, with the main program's "?"
// for what cannot be encoded.
std::string ToNarrow(const std::wstring& text) { return kxtext::WideToUtf8(text, U'?'); }

std::wstring ToWide(const std::string& text) { return DecodeAll(text.data(), text.size()); }

wchar_t* ToWideBuffer(const char* text) {
    const std::wstring wide = text ? DecodeAll(text, std::strlen(text)) : std::wstring();
    // One extra element for the terminator, which c_str() supplies to the copy; a null `text`
    // yields an array holding just that.
    auto* buffer = new wchar_t[wide.size() + 1];
    std::wmemcpy(buffer, wide.c_str(), wide.size() + 1);
    return buffer;
}

std::wstring IntToString(int value) { return std::to_wstring(value); }

std::wstring ColorToString(const Color& color) {
    return std::to_wstring(color.r) + L"," + std::to_wstring(color.g) + L"," +
           std::to_wstring(color.b);
}

int ParseInt(const std::wstring& text) {
    int v = 0;
    BlankSeparated(text).Read(v);
    return v;
}

double ParseFloat(const std::wstring& text) {
    double v = 0.0;
    BlankSeparated(text).Read(v);
    return v;
}

Point ParsePoint(const std::wstring& text) {
    Point p;
    BlankSeparated in(text);
    in.Read(p.x);
    in.Read(p.y);
    return p;
}

Rect ParseRect(const std::wstring& text) {
    Rect r;
    BlankSeparated in(text);
    in.Read(r.x);
    in.Read(r.y);
    in.Read(r.width);
    in.Read(r.height);
    return r;
}

Color ParseColor(const std::wstring& text) {
    int r = 0, g = 0, b = 0, a = 255;
    BlankSeparated in(text);
    in.Read(r);
    in.Read(g);
    in.Read(b);
    in.Read(a);
    // Masking wraps rather than clamps: 300 becomes 44 and -1 becomes 255.
    return Color(uint8_t(r & 0xFF), uint8_t(g & 0xFF), uint8_t(b & 0xFF), uint8_t(a & 0xFF));
}

int HexDigitValue(wchar_t c) {
    if (c >= L'1' && c <= L'9') return c - L'0';
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    return 0;
}

Color ParseHexColor(const std::wstring& text) {
    uint8_t bytes[4] = {255, 255, 255, 255};
    for (size_t k = 0; k < 4; ++k) {
        // Pair k needs 2k + 2 characters. "FF80" fills r = 255 and g = 128 and leaves b and a at
        // 255; the odd last digit of "FF8" is ignored.
        if (text.size() >= 2 * k + 2) {
            bytes[k] = uint8_t(16 * HexDigitValue(text[2 * k]) + HexDigitValue(text[2 * k + 1]));
        }
    }
    return Color(bytes[0], bytes[1], bytes[2], bytes[3]);
}

bool ParseBool(const std::wstring& text) {
    if (!text.empty() && text[0] >= L'0' && text[0] <= L'9') {
        // Only a nonzero number decides here; "0" falls through and matches neither word, so it
        // gives false.
        if (std::wcstol(text.c_str(), nullptr, 10) != 0) return true;
    }
    return EqualsIgnoreCase(text, L"yes") || EqualsIgnoreCase(text, L"true");
}

void Split(const std::wstring& text, std::vector<std::wstring>& out,
           const std::wstring& delimiters, bool keepDelimiters) {
    const size_t n = text.size();
    size_t pos = text.find_first_not_of(delimiters);
    // For "a, b," with ',' and ' ' as delimiters and keepDelimiters set, this appends "a", ", "
    // and "b"; the last comma finds no token after it and is dropped.
    while (pos != std::wstring::npos) {
        size_t end = text.find_first_of(delimiters, pos);
        if (end == std::wstring::npos) end = n;
        out.push_back(text.substr(pos, end - pos));
        if (end == n) break;
        const size_t next = text.find_first_not_of(delimiters, end);
        if (next == std::wstring::npos) break;  // trailing delimiters
        if (keepDelimiters) out.push_back(text.substr(end, next - end));
        pos = next;
    }
}

std::wstring Trim(const std::wstring& text) {
    static const wchar_t kBlanks[] = L" \t\n";
    const size_t first = text.find_first_not_of(kBlanks);
    // For all-blank text `first` is npos, and substr from there would throw.
    if (first == std::wstring::npos) return std::wstring();
    const size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

std::string ForwardSlashes(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

std::wstring ForwardSlashes(std::wstring path) {
    std::replace(path.begin(), path.end(), L'\\', L'/');
    return path;
}

}  // namespace ts
