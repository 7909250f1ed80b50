// Keyboard state, MapVirtualKeyW and the character of a key.
#include "platform/win32/Win32Input.h"

#include "platform/win32/Win32CodePage.h"
#include "platform/win32/Win32KeyTable.h"
#include "platform/win32/Win32State.h"

#include <cstring>
#include <cwctype>

using namespace win32;

namespace {

// The unshifted character of a US-layout key, for keys SDL names none for.
wchar_t UsBase(int vk)
{
    // Digit virtual keys equal their ASCII codes, so '7' (0x37) needs no table.
    if (vk >= '0' && vk <= '9') return static_cast<wchar_t>(vk);
    switch (vk) {
    case VK_OEM_1: return L';';
    case VK_OEM_PLUS: return L'=';
    case VK_OEM_COMMA: return L',';
    case VK_OEM_MINUS: return L'-';
    case VK_OEM_PERIOD: return L'.';
    case VK_OEM_2: return L'/';
    case VK_OEM_3: return L'`';
    case VK_OEM_4: return L'[';
    case VK_OEM_5: return L'\\';
    case VK_OEM_6: return L']';
    case VK_OEM_7: return L'\'';
    case VK_OEM_102: return L'\\';
    default: return 0;
    }
}

// Shift of the US layout's number row and punctuation.
wchar_t UsShifted(wchar_t c)
{
    // The two strings pair up by index and must stay equal in length and order: '2' at index 1
    // gives '@'.
    static const char kFrom[] = "1234567890-=[]\\;',./`";
    static const char kTo[] = "!@#$%^&*()_+{}|:\"<>?~";
    for (int i = 0; kFrom[i]; ++i) {
        if (c == static_cast<wchar_t>(kFrom[i])) {
            return static_cast<wchar_t>(kTo[i]);
        }
    }
    return static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
}

// The key that makes vk: the scan code's key when it makes vk, else the
// first key of the table that does.
const Win32KeyInfo* KeyFor(UINT vk, UINT scan)
{
    // A scan of 0 means the caller has no scan code, as in MapVirtualKeyW; the search then goes by
    // vk alone.
    const Win32KeyInfo* k = scan != 0 ? Win32KeyFromScan(scan) : nullptr;
    // Any of the key's three names will do. Scan 0x4F with VK_END stays keypad 1 through vkNumOff,
    // where the search by vk would pick the End key; scan 0x36 with VK_SHIFT stays the right
    // Shift.
    if (k != nullptr && (Win32MessageVk(*k, true) == static_cast<int>(vk) ||
                         k->vkNumOff == static_cast<int>(vk) || k->vkSided == static_cast<int>(vk))) {
        return k;
    }
    return Win32KeyFromVk(static_cast<int>(vk));
}

// The unshifted character of a key in the current layout, 0 for none.
wchar_t BaseChar(UINT vk, UINT scan)
{
    const Win32KeyInfo* k = KeyFor(vk, scan);
    if (k != nullptr) {
        SDL_Keycode sym = SDL_GetKeyFromScancode(k->sdl);
        // SDL names letter keys in lower case, so capitals are not taken from it. Space and
        // control characters fail the range too and fall through to 0.
        if (sym > 0x20 && sym < 0x7f && !(sym >= 'A' && sym <= 'Z')) {
            return static_cast<wchar_t>(sym);
        }
        // Lets in characters past ASCII, such as 0xE9 on a French keymap. Keycodes with
        // SDLK_SCANCODE_MASK stand for keys without a character, such as F1.
        if (sym >= 0xa0 && sym < 0x110000 && !(sym & SDLK_SCANCODE_MASK)) {
            return static_cast<wchar_t>(sym);
        }
    }
    // Reached when the keymap gave nothing usable: 'Q' (0x51) becomes 'q' (0x71).
    if (vk >= 'A' && vk <= 'Z') {
        return static_cast<wchar_t>(vk - 'A' + 'a');
    }
    return UsBase(static_cast<int>(vk));
}

bool Held(const BYTE* s, int vk) { return (s[vk] & 0x80) != 0; }

}  // namespace

BOOL GetKeyboardState(PBYTE state)
{
    if (state == nullptr) {
        return FALSE;
    }
    SeedKeys();
    // The caller's array must hold 256 bytes, one for each virtual key.
    std::memcpy(state, St().keys, 256);
    return TRUE;
}

SHORT GetKeyState(int vk)
{
    SeedKeys();
    // The mask keeps any vk inside the 256-byte array; 0x110 reads entry 0x10.
    BYTE b = St().keys[vk & 0xff];
    // Down sets the whole high byte so the SHORT is negative: state 0x81 gives 0xff81, or -127,
    // and state 0x01 gives 1.
    int r = (b & 0x80 ? 0xff80 : 0) | (b & 0x01);
    return static_cast<SHORT>(static_cast<std::uint16_t>(r));
}

SHORT GetAsyncKeyState(int vk)
{
    bool down = (St().keys[vk & 0xff] & 0x80) != 0;
    // SDL is asked only when the queued state says up and video is ready, so a press whose message
    // has not been taken yet still counts.
    if (!down && St().videoReady) {
        if (vk == VK_LBUTTON || vk == VK_RBUTTON || vk == VK_MBUTTON) {
            Uint32 b = SDL_GetMouseState(nullptr, nullptr);
            Uint32 want = vk == VK_LBUTTON ? SDL_BUTTON_LMASK
                        : vk == VK_RBUTTON ? SDL_BUTTON_RMASK : SDL_BUTTON_MMASK;
            down = (b & want) != 0;
        } else if (const Win32KeyInfo* k = Win32KeyFromVk(vk)) {
            int n = 0;
            const Uint8* ks = SDL_GetKeyboardState(&n);
            // SDL reports the array's length in n; a scancode at or past it counts as up.
            down = ks != nullptr && k->sdl < n && ks[k->sdl] != 0;
        }
    }
    return static_cast<SHORT>(down ? 0x8000 : 0);
}

UINT MapVirtualKeyW(UINT code, UINT mapType)
{
    switch (mapType) {
    case MAPVK_VK_TO_VSC:
    case MAPVK_VK_TO_VSC_EX: {
        const Win32KeyInfo* k = KeyFor(code, 0);
        if (k == nullptr) {
            return 0;
        }
        // The plain form drops the extended prefix: VK_RIGHT gives 0x4D here and 0xE04D with the
        // EX form.
        return mapType == MAPVK_VK_TO_VSC ? (k->scan & 0xffu) : k->scan;
    }
    case MAPVK_VSC_TO_VK:
    case MAPVK_VSC_TO_VK_EX: {
        const Win32KeyInfo* k = Win32KeyFromScan(code);
        if (k == nullptr) {
            return 0;
        }
        // Keypad scan codes name their cursor-block keys, as with num lock off.
        if (k->vkNumOff != 0) {
            return k->vkNumOff;
        }
        int vk = Win32MessageVk(*k, true);
        // Only the EX form tells sides apart: scan 0x36 gives VK_RSHIFT there and VK_SHIFT
        // otherwise.
        return static_cast<UINT>(mapType == MAPVK_VSC_TO_VK_EX && k->vkSided != k->vk ? k->vkSided : vk);
    }
    case MAPVK_VK_TO_CHAR: {
        // Answered first because BaseChar has no character for the keypad digits and the switch
        // below does not list them.
        if (code >= VK_NUMPAD0 && code <= VK_NUMPAD9) {
            return '0' + (code - VK_NUMPAD0);
        }
        wchar_t c = BaseChar(code, 0);
        if (c == 0) {
            switch (code) {
            case VK_SPACE: return ' ';
            case VK_RETURN: return '\r';
            case VK_BACK: return '\b';
            case VK_TAB: return '\t';
            case VK_ESCAPE: return 0x1b;
            case VK_MULTIPLY: return '*';
            case VK_ADD: return '+';
            case VK_SUBTRACT: return '-';
            case VK_DECIMAL: return '.';
            case VK_DIVIDE: return '/';
            default: return 0;
            }
        }
        // Letters come back as capitals although BaseChar gives them in lower case: 'a' becomes
        // 'A' (0x41).
        return static_cast<UINT>(std::towupper(static_cast<wint_t>(c)));
    }
    default:
        return 0;
    }
}

int ToUnicode(UINT vk, UINT scan, const BYTE* keyState, LPWSTR buffer, int bufferSize, UINT)
{
    if (keyState == nullptr || buffer == nullptr || bufferSize < 1) {
        return 0;
    }
    const bool shift = Held(keyState, VK_SHIFT) || Held(keyState, VK_LSHIFT) || Held(keyState, VK_RSHIFT);
    const bool ctrl = Held(keyState, VK_CONTROL) || Held(keyState, VK_LCONTROL) || Held(keyState, VK_RCONTROL);
    const bool alt = Held(keyState, VK_MENU) || Held(keyState, VK_LMENU) || Held(keyState, VK_RMENU);
    // Caps lock counts by its toggle bit, not by whether the key is held.
    const bool caps = (keyState[VK_CAPITAL] & 0x01) != 0;
    if (ctrl && alt) {
        return 0;  // the characters of AltGr are not modelled
    }
    scan &= 0x1ff;
    // Bit 8 of the scan code, as it sits in a key message, marks an extended key.
    if (scan & 0x100) {
        // Matches the table's form of extended codes: 0x11C becomes 0xE01C, keypad Enter.
        scan = 0xE000 | (scan & 0xff);
    }
    wchar_t c = 0;
    if (vk >= 'A' && vk <= 'Z') {
        if (ctrl) {
            // Ctrl works from the virtual key and ignores Shift and the keymap: 'C' gives 3.
            c = static_cast<wchar_t>(vk - 'A' + 1);
        } else {
            wchar_t base = BaseChar(vk, scan);
            // Shift and caps lock cancel out, so with both on the letter stays lower case.
            c = shift != caps ? static_cast<wchar_t>(std::towupper(static_cast<wint_t>(base))) : base;
        }
    } else if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) {
        c = ctrl ? 0 : static_cast<wchar_t>('0' + (vk - VK_NUMPAD0));
    } else {
        switch (vk) {
        case VK_MULTIPLY: c = ctrl ? 0 : L'*'; break;
        case VK_ADD: c = ctrl ? 0 : L'+'; break;
        case VK_SUBTRACT: c = ctrl ? 0 : L'-'; break;
        case VK_DECIMAL: c = ctrl ? 0 : L'.'; break;
        case VK_DIVIDE: c = ctrl ? 0 : L'/'; break;
        case VK_SPACE: c = L' '; break;
        case VK_RETURN: c = ctrl ? L'\n' : L'\r'; break;
        case VK_BACK: c = ctrl ? 0x7f : 0x08; break;
        case VK_TAB: c = ctrl ? 0 : L'\t'; break;
        case VK_ESCAPE: c = 0x1b; break;
        default: {
            wchar_t base = BaseChar(vk, scan);
            if (base == 0) {
                return 0;
            }
            if (ctrl) {
                // Chosen by character, not by virtual key, so it follows the keymap. Other keys
                // give 0 and so no character.
                c = base == L'[' ? 0x1b : base == L'\\' ? 0x1c : base == L']' ? 0x1d : 0;
            } else {
                // Caps lock has no effect on this branch; only Shift turns '2' into '@'.
                c = shift ? UsShifted(base) : base;
            }
            break;
        }
        }
    }
    // The buffer is left untouched when there is no character.
    if (c == 0) {
        return 0;
    }
    buffer[0] = c;
    // The terminator is written only when there is room, and the returned count leaves it out.
    if (bufferSize > 1) {
        buffer[1] = 0;
    }
    return 1;
}

int ToAsciiEx(UINT vk, UINT scan, const BYTE* keyState, LPWORD out, UINT flags, HKL)
{
    if (out == nullptr) {
        return 0;
    }
    wchar_t c[2] = {};
    if (ToUnicode(vk, scan, keyState, c, 2, flags) != 1) {
        return 0;
    }
    // A negative result means code page 1252 has no byte for the character; out then keeps its old
    // value.
    int b = Win32WideToCp1252(c[0]);
    if (b < 0) {
        return 0;
    }
    *out = static_cast<WORD>(b);
    return 1;
}

HKL GetKeyboardLayout(DWORD)
{
    // The same value for every thread, whatever keymap SDL uses for the characters.
    return reinterpret_cast<HKL>(static_cast<ULONG_PTR>(0x04090409));
}
