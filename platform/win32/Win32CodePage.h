// ANSI code page services for the keyboard: this build's ANSI code page is
// 1252 (Western European), the one ToAsciiEx produces bytes in.
#pragma once

#include "platform/win32/Win32Types.h"

constexpr UINT CP_ACP = 0;
constexpr UINT CP_UTF8 = 65001;
constexpr LCID LOCALE_USER_DEFAULT = 0x0400;
constexpr DWORD LOCALE_IDEFAULTANSICODEPAGE = 0x00001004;

UINT GetACP();
// Answers LOCALE_IDEFAULTANSICODEPAGE ("1252") for any locale; 0 for other
// queries or a buffer too small.  A size of 0 asks for the needed size.
int GetLocaleInfoA(LCID locale, DWORD type, LPSTR data, int size);
// Code pages CP_ACP, 1252 and CP_UTF8.  A source length of -1 includes the
// terminating zero; an output size of 0 asks for the needed size.  Returns
// the number of wide characters, or 0 on an unknown code page, bad
// arguments or a buffer too small.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR src, int srcLen, LPWSTR dst, int dstLen);

// The wide character of a code page 1252 byte, and back (0 when unmapped).
wchar_t Win32Cp1252ToWide(unsigned char byte);
int Win32WideToCp1252(wchar_t ch);
