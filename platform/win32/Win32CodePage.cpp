// Code page 1252 and UTF-8 to wide text.
#include "platform/win32/Win32CodePage.h"

#include <cstring>

namespace {

// Code page 1252 bytes 0x80..0x9F; the five unassigned bytes map to the
// control character of the same number, as the platform does.
const wchar_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Decodes one UTF-8 sequence; false when malformed.
bool DecodeUtf8(const unsigned char* p, int left, int* used, wchar_t* out)
{
    unsigned c = p[0];
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0) {  // not a lead byte
        *used = 1;
        return false;
    }
    unsigned cp = extra == 0 ? c : (c & (0x3Fu >> extra));
    for (int i = 1; i <= extra; ++i) {
        // A sequence cut short counts once, with the bytes it has.
        if (i >= left || (p[i] & 0xC0) != 0x80) {
            *used = i;
            return false;
        }
        cp = (cp << 6) | (p[i] & 0x3Fu);
    }
    *used = extra + 1;
    static const unsigned kMin[4] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return false;
    }
    *out = static_cast<wchar_t>(cp);
    return true;
}

}  // namespace

wchar_t Win32Cp1252ToWide(unsigned char byte)
{
    if (byte >= 0x80 && byte < 0xA0) {
        return kHigh[byte - 0x80];
    }
    return static_cast<wchar_t>(byte);
}

int Win32WideToCp1252(wchar_t ch)
{
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) {
        return static_cast<int>(ch);
    }
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == ch) {
            return 0x80 + i;
        }
    }
    return -1;
}

UINT GetACP() { return 1252; }

int GetLocaleInfoA(LCID, DWORD type, LPSTR data, int size)
{
    static const char kAnsi[] = "1252";
    // The high bit (no user override) does not change the answer.
    if ((type & 0x7FFFFFFF) != LOCALE_IDEFAULTANSICODEPAGE || size < 0) {
        return 0;
    }
    const int need = static_cast<int>(sizeof kAnsi);
    if (size == 0) {
        return need;
    }
    if (data == nullptr || size < need) {
        return 0;
    }
    std::memcpy(data, kAnsi, sizeof kAnsi);
    return need;
}

int MultiByteToWideChar(UINT codePage, DWORD, LPCSTR src, int srcLen, LPWSTR dst, int dstLen)
{
    if (codePage == CP_ACP) {
        codePage = GetACP();
    }
    if ((codePage != 1252 && codePage != CP_UTF8) || src == nullptr || srcLen < -1 || srcLen == 0 ||
        dstLen < 0 || (dstLen > 0 && dst == nullptr)) {
        return 0;
    }
    const int len = srcLen == -1 ? static_cast<int>(std::strlen(src)) + 1 : srcLen;
    const auto* p = reinterpret_cast<const unsigned char*>(src);
    int n = 0;
    for (int i = 0; i < len;) {
        wchar_t c;
        if (codePage == 1252) {
            c = Win32Cp1252ToWide(p[i]);
            ++i;
        } else {
            int used = 1;
            if (!DecodeUtf8(p + i, len - i, &used, &c)) {
                c = 0xFFFD;
            }
            i += used;
        }
        if (dstLen > 0) {
            if (n >= dstLen) {
                return 0;  // buffer too small
            }
            dst[n] = c;
        }
        ++n;
    }
    return n;
}
