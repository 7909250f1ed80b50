// The offset table, the table directory and the 'name' table of a TrueType
// file (all big-endian).  Every offset and count comes from the file, so each
// read is checked against the bytes actually there.
#include "shell/FontTrueTypeNames.h"

#include <cstdio>
#include <vector>

#include "shell/TextUtils.h"

namespace ts {

namespace {

// Font files larger than this are not read (real fonts are far smaller).
constexpr size_t kMaxFontFile = size_t(64) << 20;
// Longest name string read.
constexpr size_t kMaxNameBytes = 1000;

// U16 and U32 do not check their range; call Has for the bytes first.
struct Reader {
    const unsigned char* bytes;
    size_t count;

    // Subtracting from count keeps a huge offset from overflowing, as at + n could.
    bool Has(size_t at, size_t n) const { return at <= count && n <= count - at; }
    unsigned U16(size_t at) const { return unsigned(bytes[at]) << 8 | bytes[at + 1]; }
    unsigned long U32(size_t at) const
    {
        return (unsigned long)bytes[at] << 24 | (unsigned long)bytes[at + 1] << 16 |
               (unsigned long)bytes[at + 2] << 8 | bytes[at + 3];
    }
};

// The first byte alone picks the encoding: 00 41 is read as UTF-16 "A", while 41 72 is read as the
// 8-bit text "Ar".
std::wstring DecodeName(const unsigned char* s, size_t n)
{
    std::wstring out;
    if (n == 0)
        return out;
    if (s[0] != 0) {  // 8-bit text up to the first 0 byte
        size_t end = 0;
        while (end < n && s[end] != 0)
            ++end;
        return ToWide(std::string(reinterpret_cast<const char*>(s), end));
    }
    for (size_t i = 0; i + 1 < n; i += 2) {  // big-endian UTF-16
        unsigned unit = unsigned(s[i]) << 8 | s[i + 1];
        if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < n) {
            unsigned low = unsigned(s[i + 2]) << 8 | s[i + 3];
            if (low >= 0xDC00 && low < 0xE000) {
                // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600; the extra step over
                // i then skips the low half.
                out += wchar_t(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        if (unit == 0)
            break;
        out += wchar_t(unit);
    }
    return out;
}

}  // namespace

// Fills only names that are still empty, so the first usable record of each kind wins. The result
// is true only when this call stored a family name; a full name alone is not enough.
bool TrueTypeNames::ReadBytes(const unsigned char* bytes, size_t count)
{
    const Reader r{bytes, bytes ? count : 0};
    // Only version 1.0 headers pass, which turns away font collections and OpenType files with CFF
    // outlines.
    if (!r.Has(0, 12) || r.U16(0) != 1 || r.U16(2) != 0)
        return false;
    const unsigned tables = r.U16(4);
    bool found = false;
    for (unsigned t = 0; t < tables; ++t) {
        const size_t record = 12 + size_t(t) * 16;
        if (!r.Has(record, 16))
            break;
        const unsigned long tag = r.U32(record);
        if (tag == 0)
            break;  // an empty tag ends the directory
        if (tag != 0x6E616D65ul)  // 'name'
            continue;
        const size_t table = r.U32(record + 8);
        if (!r.Has(table, 6))
            break;
        const unsigned names = r.U16(table + 2);
        // String offsets in the records count from this storage area, not from the start of the
        // file or table.
        const size_t strings = table + r.U16(table + 4);
        for (unsigned i = 0; i < names; ++i) {
            if (!fullName.empty() && !notice.empty() && !trademark.empty() && !family.empty())
                break;
            const size_t rec = table + 6 + size_t(i) * 12;
            if (!r.Has(rec, 12))
                break;
            const unsigned id = r.U16(rec + 6);
            // The platform and language of a record are not looked at, only its name id.
            std::wstring* slot = id == 0 ? &notice : id == 1 ? &family : id == 4 ? &fullName : id == 7 ? &trademark
                                                                                                    : nullptr;
            if (!slot)
                continue;
            const size_t at = strings + r.U16(rec + 10);
            size_t n = std::min<size_t>(r.U16(rec + 8), kMaxNameBytes);
            if (at > r.count)
                continue;
            // A string running past the end of the file is shortened rather than refused; one
            // starting exactly at the end becomes empty and is ignored below.
            n = std::min(n, r.count - at);
            const std::wstring text = DecodeName(bytes + at, n);
            if (!text.empty() && slot->empty()) {
                *slot = text;
                if (id == 1)
                    found = true;
            }
        }
        break;
    }
    // Callers use the full name as the face name, so the family name stands in when there is none.
    if (fullName.empty())
        fullName = family;
    return found;
}

bool TrueTypeNames::Read(const std::wstring& path)
{
    std::FILE* file = std::fopen(ToNarrow(path).c_str(), "rb");
    if (!file)
        return false;
    std::vector<unsigned char> bytes;
    unsigned char chunk[65536];
    size_t n;
    // The size is tested after each read, so reading stops at the limit and the bytes gathered so
    // far are still parsed.
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0 && bytes.size() < kMaxFontFile)
        bytes.insert(bytes.end(), chunk, chunk + n);
    std::fclose(file);
    // An empty file gives a count of 0, which the header check turns into false.
    return ReadBytes(bytes.data(), bytes.size());
}

}  // namespace ts
