// Basic Windows types, handles, records and word-packing helpers.
//
// Written for this build: the names and sizes follow the platform's so that
// the shell's window code reads as it would there.  Wide text is wchar_t
// (32 bits here); handles are opaque values, never dereferenced by callers.
#pragma once

#include <cstddef>
#include <cstdint>

#define WINAPI
#define CALLBACK
#ifndef APIENTRY
#define APIENTRY
#endif

typedef int BOOL;
typedef unsigned char BYTE;
typedef std::uint16_t WORD;
typedef std::uint32_t DWORD;
typedef std::int16_t SHORT;
typedef std::uint16_t USHORT;
typedef std::int32_t LONG;
typedef std::uint32_t ULONG;
typedef int INT;
typedef unsigned int UINT;
typedef char CHAR;
typedef wchar_t WCHAR;
typedef std::intptr_t INT_PTR;
typedef std::uintptr_t UINT_PTR;
typedef std::intptr_t LONG_PTR;
typedef std::uintptr_t ULONG_PTR;
typedef ULONG_PTR DWORD_PTR;
typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;
typedef WORD ATOM;
typedef BYTE* PBYTE;
typedef BYTE* LPBYTE;
typedef WORD* LPWORD;
typedef DWORD* LPDWORD;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef CHAR* LPSTR;
typedef const CHAR* LPCSTR;
typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;
typedef DWORD LCID;
typedef void* HANDLE;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// Distinct handle types, as the platform declares them.
#define KX_DECLARE_HANDLE(name) struct name##__; typedef struct name##__* name
KX_DECLARE_HANDLE(HWND);
KX_DECLARE_HANDLE(HINSTANCE);
KX_DECLARE_HANDLE(HICON);
KX_DECLARE_HANDLE(HBRUSH);
KX_DECLARE_HANDLE(HMENU);
KX_DECLARE_HANDLE(HMONITOR);
KX_DECLARE_HANDLE(HDC);
KX_DECLARE_HANDLE(HKL);
#undef KX_DECLARE_HANDLE
typedef HICON HCURSOR;
typedef HINSTANCE HMODULE;

// POINT and RECT are shared with the Direct3D stand-in, which may be
// included first; the guard lets either header define them.
#ifndef KX_WIN_RECT_POINT_DEFINED
#define KX_WIN_RECT_POINT_DEFINED
struct POINT {
    LONG x;
    LONG y;
};
struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
#endif
typedef POINT* LPPOINT;

struct SIZE {
    LONG cx;
    LONG cy;
};

typedef RECT* LPRECT;
typedef const RECT* LPCRECT;

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
typedef MSG* LPMSG;

typedef LRESULT (*WNDPROC)(HWND, UINT, WPARAM, LPARAM);

// Word packing.  Functions rather than macros, with the platform's names.
constexpr WORD LOWORD(DWORD_PTR v) { return static_cast<WORD>(v & 0xffff); }
constexpr WORD HIWORD(DWORD_PTR v) { return static_cast<WORD>((v >> 16) & 0xffff); }
constexpr BYTE LOBYTE(DWORD_PTR v) { return static_cast<BYTE>(v & 0xff); }
constexpr BYTE HIBYTE(DWORD_PTR v) { return static_cast<BYTE>((v >> 8) & 0xff); }
constexpr WORD MAKEWORD(DWORD_PTR lo, DWORD_PTR hi)
{
    return static_cast<WORD>((lo & 0xff) | ((hi & 0xff) << 8));
}
constexpr LONG MAKELONG(DWORD_PTR lo, DWORD_PTR hi)
{
    return static_cast<LONG>(static_cast<DWORD>((lo & 0xffff) | ((hi & 0xffff) << 16)));
}
constexpr WPARAM MAKEWPARAM(DWORD_PTR lo, DWORD_PTR hi)
{
    return static_cast<WPARAM>(static_cast<DWORD>(MAKELONG(lo, hi)));
}
constexpr LPARAM MAKELPARAM(DWORD_PTR lo, DWORD_PTR hi)
{
    return static_cast<LPARAM>(static_cast<DWORD>(MAKELONG(lo, hi)));
}
constexpr LRESULT MAKELRESULT(DWORD_PTR lo, DWORD_PTR hi)
{
    return static_cast<LRESULT>(static_cast<DWORD>(MAKELONG(lo, hi)));
}
// Signed client or screen coordinates packed in an lParam.
constexpr int GET_X_LPARAM(LPARAM lp) { return static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lp))); }
constexpr int GET_Y_LPARAM(LPARAM lp) { return static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(lp))); }

// Integer resource names (cursors, icons).
inline LPWSTR MAKEINTRESOURCEW(WORD id)
{
    return reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(id));
}
inline bool IS_INTRESOURCE(LPCWSTR p)
{
    return (reinterpret_cast<ULONG_PTR>(p) >> 16) == 0;
}
