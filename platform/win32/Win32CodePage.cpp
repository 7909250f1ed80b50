// Code page 1252 and UTF-8 to wide text.
#include "platform/win32/Win32CodePage.h"

#include <cstring>

#include "platform/text/Utf8.h"

namespace {

// Code page 1252 bytes 0x80..0x9F; the five unassigned bytes map to the
// control character of the same number, as the platform does.
const wchar_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

// Only 0x80 to 0x9F need the table: 0x80 gives 0x20AC, while 0xE9 stays 0xE9.
wchar_t Win32Cp1252ToWide(unsigned char byte)
{
    if (byte >= 0x80 && byte < 0xA0) {
        return kHigh[byte - 0x80];
    }
    return static_cast<wchar_t>(byte);
}

// Returns -1 when the character has no byte, since 0 is the valid answer for the zero character.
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
    // Five bytes: the four digits and the terminating zero.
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
    // With -1 the terminating zero is converted and counted as well, so "ab" gives 3. With an
    // explicit length the result is terminated only if the source range holds the zero.
    const int len = srcLen == -1 ? static_cast<int>(std::strlen(src)) + 1 : srcLen;
    const auto* p = reinterpret_cast<const unsigned char*>(src);
    int n = 0;
    for (int i = 0; i < len;) {
        wchar_t c;
        if (codePage == 1252) {
            c = Win32Cp1252ToWide(p[i]);
            ++i;
        } else {
            char32_t cp = 0;
            std::size_t used = 1;
            c = kxtext::DecodeUtf8(p + i, std::size_t(len - i), cp, used) ? static_cast<wchar_t>(cp) : 0xFFFD;
            // One UTF-8 character may take several bytes but adds one to n: the bytes C3 A9 count
            // as a single wide character.
            i += static_cast<int>(used);
        }
        if (dstLen > 0) {
            // The call fails as a whole, yet the first dstLen characters have already been written
            // to dst by then.
            if (n >= dstLen) {
                return 0;  // buffer too small
            }
            dst[n] = c;
        }
        ++n;
    }
    return n;
}
