// Key table of Win32KeyTable.h: SDL scancodes (USB usage numbers) against
// set-1 scan codes and US-layout virtual keys.
#include "platform/win32/Win32KeyTable.h"

#include "platform/win32/Win32Keys.h"

namespace {

// Translates a key between its SDL scancode, its set-1 scan code and its virtual keys by walking
// one constant table from the top. The first matching row wins, so row order decides wherever two
// rows share a code, as the left and right Shift share VK_SHIFT. Lookups return pointers into that
// table, which callers may keep and must not free, or null when no row fits. A row's virtual key
// is not final: Win32MessageVk puts the current keymap's letter in its place, and Win32KeyFromVk
// searches through that same translation, so its answers can change with the layout.
constexpr BYTE B(int v) { return static_cast<BYTE>(v); }

// Modifiers keep their left/right key in vkSided; keypad digits name their
// cursor-block meaning in vkNumOff.
const Win32KeyInfo kKeys[] = {
    {SDL_SCANCODE_A, 0x1E, 'A', 'A', 0}, {SDL_SCANCODE_B, 0x30, 'B', 'B', 0},
    {SDL_SCANCODE_C, 0x2E, 'C', 'C', 0}, {SDL_SCANCODE_D, 0x20, 'D', 'D', 0},
    {SDL_SCANCODE_E, 0x12, 'E', 'E', 0}, {SDL_SCANCODE_F, 0x21, 'F', 'F', 0},
    {SDL_SCANCODE_G, 0x22, 'G', 'G', 0}, {SDL_SCANCODE_H, 0x23, 'H', 'H', 0},
    {SDL_SCANCODE_I, 0x17, 'I', 'I', 0}, {SDL_SCANCODE_J, 0x24, 'J', 'J', 0},
    {SDL_SCANCODE_K, 0x25, 'K', 'K', 0}, {SDL_SCANCODE_L, 0x26, 'L', 'L', 0},
    {SDL_SCANCODE_M, 0x32, 'M', 'M', 0}, {SDL_SCANCODE_N, 0x31, 'N', 'N', 0},
    {SDL_SCANCODE_O, 0x18, 'O', 'O', 0}, {SDL_SCANCODE_P, 0x19, 'P', 'P', 0},
    {SDL_SCANCODE_Q, 0x10, 'Q', 'Q', 0}, {SDL_SCANCODE_R, 0x13, 'R', 'R', 0},
    {SDL_SCANCODE_S, 0x1F, 'S', 'S', 0}, {SDL_SCANCODE_T, 0x14, 'T', 'T', 0},
    {SDL_SCANCODE_U, 0x16, 'U', 'U', 0}, {SDL_SCANCODE_V, 0x2F, 'V', 'V', 0},
    {SDL_SCANCODE_W, 0x11, 'W', 'W', 0}, {SDL_SCANCODE_X, 0x2D, 'X', 'X', 0},
    {SDL_SCANCODE_Y, 0x15, 'Y', 'Y', 0}, {SDL_SCANCODE_Z, 0x2C, 'Z', 'Z', 0},
    {SDL_SCANCODE_1, 0x02, '1', '1', 0}, {SDL_SCANCODE_2, 0x03, '2', '2', 0},
    {SDL_SCANCODE_3, 0x04, '3', '3', 0}, {SDL_SCANCODE_4, 0x05, '4', '4', 0},
    {SDL_SCANCODE_5, 0x06, '5', '5', 0}, {SDL_SCANCODE_6, 0x07, '6', '6', 0},
    {SDL_SCANCODE_7, 0x08, '7', '7', 0}, {SDL_SCANCODE_8, 0x09, '8', '8', 0},
    {SDL_SCANCODE_9, 0x0A, '9', '9', 0}, {SDL_SCANCODE_0, 0x0B, '0', '0', 0},
    {SDL_SCANCODE_RETURN, 0x1C, B(VK_RETURN), B(VK_RETURN), 0},
    {SDL_SCANCODE_ESCAPE, 0x01, B(VK_ESCAPE), B(VK_ESCAPE), 0},
    {SDL_SCANCODE_BACKSPACE, 0x0E, B(VK_BACK), B(VK_BACK), 0},
    {SDL_SCANCODE_TAB, 0x0F, B(VK_TAB), B(VK_TAB), 0},
    {SDL_SCANCODE_SPACE, 0x39, B(VK_SPACE), B(VK_SPACE), 0},
    {SDL_SCANCODE_MINUS, 0x0C, B(VK_OEM_MINUS), B(VK_OEM_MINUS), 0},
    {SDL_SCANCODE_EQUALS, 0x0D, B(VK_OEM_PLUS), B(VK_OEM_PLUS), 0},
    {SDL_SCANCODE_LEFTBRACKET, 0x1A, B(VK_OEM_4), B(VK_OEM_4), 0},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B, B(VK_OEM_6), B(VK_OEM_6), 0},
    {SDL_SCANCODE_BACKSLASH, 0x2B, B(VK_OEM_5), B(VK_OEM_5), 0},
    {SDL_SCANCODE_NONUSHASH, 0x2B, B(VK_OEM_5), B(VK_OEM_5), 0},
    {SDL_SCANCODE_SEMICOLON, 0x27, B(VK_OEM_1), B(VK_OEM_1), 0},
    {SDL_SCANCODE_APOSTROPHE, 0x28, B(VK_OEM_7), B(VK_OEM_7), 0},
    {SDL_SCANCODE_GRAVE, 0x29, B(VK_OEM_3), B(VK_OEM_3), 0},
    {SDL_SCANCODE_COMMA, 0x33, B(VK_OEM_COMMA), B(VK_OEM_COMMA), 0},
    {SDL_SCANCODE_PERIOD, 0x34, B(VK_OEM_PERIOD), B(VK_OEM_PERIOD), 0},
    {SDL_SCANCODE_SLASH, 0x35, B(VK_OEM_2), B(VK_OEM_2), 0},
    {SDL_SCANCODE_CAPSLOCK, 0x3A, B(VK_CAPITAL), B(VK_CAPITAL), 0},
    {SDL_SCANCODE_F1, 0x3B, 0x70, 0x70, 0}, {SDL_SCANCODE_F2, 0x3C, 0x71, 0x71, 0},
    {SDL_SCANCODE_F3, 0x3D, 0x72, 0x72, 0}, {SDL_SCANCODE_F4, 0x3E, 0x73, 0x73, 0},
    {SDL_SCANCODE_F5, 0x3F, 0x74, 0x74, 0}, {SDL_SCANCODE_F6, 0x40, 0x75, 0x75, 0},
    {SDL_SCANCODE_F7, 0x41, 0x76, 0x76, 0}, {SDL_SCANCODE_F8, 0x42, 0x77, 0x77, 0},
    {SDL_SCANCODE_F9, 0x43, 0x78, 0x78, 0}, {SDL_SCANCODE_F10, 0x44, 0x79, 0x79, 0},
    {SDL_SCANCODE_F11, 0x57, 0x7A, 0x7A, 0}, {SDL_SCANCODE_F12, 0x58, 0x7B, 0x7B, 0},
    {SDL_SCANCODE_F13, 0x64, 0x7C, 0x7C, 0}, {SDL_SCANCODE_F14, 0x65, 0x7D, 0x7D, 0},
    {SDL_SCANCODE_F15, 0x66, 0x7E, 0x7E, 0}, {SDL_SCANCODE_F16, 0x67, 0x7F, 0x7F, 0},
    {SDL_SCANCODE_F17, 0x68, 0x80, 0x80, 0}, {SDL_SCANCODE_F18, 0x69, 0x81, 0x81, 0},
    {SDL_SCANCODE_F19, 0x6A, 0x82, 0x82, 0}, {SDL_SCANCODE_F20, 0x6B, 0x83, 0x83, 0},
    {SDL_SCANCODE_F21, 0x6C, 0x84, 0x84, 0}, {SDL_SCANCODE_F22, 0x6D, 0x85, 0x85, 0},
    {SDL_SCANCODE_F23, 0x6E, 0x86, 0x86, 0}, {SDL_SCANCODE_F24, 0x76, 0x87, 0x87, 0},
    {SDL_SCANCODE_PRINTSCREEN, 0xE037, B(VK_SNAPSHOT), B(VK_SNAPSHOT), 0},
    {SDL_SCANCODE_SCROLLLOCK, 0x46, B(VK_SCROLL), B(VK_SCROLL), 0},
    // Pause reports 0x45 without the prefix; num lock reports 0x45 with it.
    {SDL_SCANCODE_PAUSE, 0x45, B(VK_PAUSE), B(VK_PAUSE), 0},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0xE045, B(VK_NUMLOCK), B(VK_NUMLOCK), 0},
    {SDL_SCANCODE_INSERT, 0xE052, B(VK_INSERT), B(VK_INSERT), 0},
    {SDL_SCANCODE_HOME, 0xE047, B(VK_HOME), B(VK_HOME), 0},
    {SDL_SCANCODE_PAGEUP, 0xE049, B(VK_PRIOR), B(VK_PRIOR), 0},
    {SDL_SCANCODE_DELETE, 0xE053, B(VK_DELETE), B(VK_DELETE), 0},
    {SDL_SCANCODE_END, 0xE04F, B(VK_END), B(VK_END), 0},
    {SDL_SCANCODE_PAGEDOWN, 0xE051, B(VK_NEXT), B(VK_NEXT), 0},
    {SDL_SCANCODE_RIGHT, 0xE04D, B(VK_RIGHT), B(VK_RIGHT), 0},
    {SDL_SCANCODE_LEFT, 0xE04B, B(VK_LEFT), B(VK_LEFT), 0},
    {SDL_SCANCODE_DOWN, 0xE050, B(VK_DOWN), B(VK_DOWN), 0},
    {SDL_SCANCODE_UP, 0xE048, B(VK_UP), B(VK_UP), 0},
    {SDL_SCANCODE_KP_DIVIDE, 0xE035, B(VK_DIVIDE), B(VK_DIVIDE), 0},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37, B(VK_MULTIPLY), B(VK_MULTIPLY), 0},
    {SDL_SCANCODE_KP_MINUS, 0x4A, B(VK_SUBTRACT), B(VK_SUBTRACT), 0},
    {SDL_SCANCODE_KP_PLUS, 0x4E, B(VK_ADD), B(VK_ADD), 0},
    {SDL_SCANCODE_KP_ENTER, 0xE01C, B(VK_RETURN), B(VK_RETURN), 0},
    {SDL_SCANCODE_KP_1, 0x4F, 0x61, 0x61, B(VK_END)},
    {SDL_SCANCODE_KP_2, 0x50, 0x62, 0x62, B(VK_DOWN)},
    {SDL_SCANCODE_KP_3, 0x51, 0x63, 0x63, B(VK_NEXT)},
    {SDL_SCANCODE_KP_4, 0x4B, 0x64, 0x64, B(VK_LEFT)},
    {SDL_SCANCODE_KP_5, 0x4C, 0x65, 0x65, B(VK_CLEAR)},
    {SDL_SCANCODE_KP_6, 0x4D, 0x66, 0x66, B(VK_RIGHT)},
    {SDL_SCANCODE_KP_7, 0x47, 0x67, 0x67, B(VK_HOME)},
    {SDL_SCANCODE_KP_8, 0x48, 0x68, 0x68, B(VK_UP)},
    {SDL_SCANCODE_KP_9, 0x49, 0x69, 0x69, B(VK_PRIOR)},
    {SDL_SCANCODE_KP_0, 0x52, 0x60, 0x60, B(VK_INSERT)},
    {SDL_SCANCODE_KP_PERIOD, 0x53, B(VK_DECIMAL), B(VK_DECIMAL), B(VK_DELETE)},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56, B(VK_OEM_102), B(VK_OEM_102), 0},
    {SDL_SCANCODE_APPLICATION, 0xE05D, B(VK_APPS), B(VK_APPS), 0},
    {SDL_SCANCODE_LCTRL, 0x1D, B(VK_CONTROL), B(VK_LCONTROL), 0},
    {SDL_SCANCODE_LSHIFT, 0x2A, B(VK_SHIFT), B(VK_LSHIFT), 0},
    {SDL_SCANCODE_LALT, 0x38, B(VK_MENU), B(VK_LMENU), 0},
    {SDL_SCANCODE_LGUI, 0xE05B, B(VK_LWIN), B(VK_LWIN), 0},
    {SDL_SCANCODE_RCTRL, 0xE01D, B(VK_CONTROL), B(VK_RCONTROL), 0},
    {SDL_SCANCODE_RSHIFT, 0x36, B(VK_SHIFT), B(VK_RSHIFT), 0},
    {SDL_SCANCODE_RALT, 0xE038, B(VK_MENU), B(VK_RMENU), 0},
    {SDL_SCANCODE_RGUI, 0xE05C, B(VK_RWIN), B(VK_RWIN), 0},
};

}  // namespace

const Win32KeyInfo* Win32KeyFromScancode(SDL_Scancode sc)
{
    // Each scancode has a single row, so order does not matter in this search.
    for (const Win32KeyInfo& k : kKeys) {
        if (k.sdl == sc) {
            return &k;
        }
    }
    return nullptr;
}

const Win32KeyInfo* Win32KeyFromScan(UINT scan)
{
    // A bare 0xE0 prefix byte in bits 8-15, or the extended flag as it sits
    // in a key message's lParam (bit 8 once shifted down), both mean extended.
    UINT code = scan & 0xff;
    // Only bits 8-15 are tested, and only these two values count. Anything else there is dropped,
    // so 0x021D is looked up as plain 0x1D, the left Ctrl.
    bool extended = (scan & 0xff00) == 0xE000 || (scan & 0xff00) == 0x0100;
    // Both extended forms become the table's own: 0x11D and 0xE01D each look for 0xE01D, the right
    // Ctrl.
    WORD want = static_cast<WORD>(extended ? 0xE000 | code : code);
    for (const Win32KeyInfo& k : kKeys) {
        // Scan 0x2B stands in two rows, and the earlier one, SDL_SCANCODE_BACKSLASH, is returned.
        // No row has scan 0, so 0 gives null.
        if (k.scan == want) {
            return &k;
        }
    }
    return nullptr;
}

// Gives the virtual key a key message would carry. Modifiers come out as the general key, such as
// VK_SHIFT, since vkSided is not read here.
int Win32MessageVk(const Win32KeyInfo& key, bool numLock)
{
    // Only rows with a vkNumOff, the keypad digits and period, depend on num lock: keypad 7 gives
    // VK_HOME with it off and 0x67 with it on.
    if (key.vkNumOff != 0 && !numLock) {
        return key.vkNumOff;
    }
    // Letter positions follow the keymap of the current layout.
    SDL_Keycode sym = SDL_GetKeyFromScancode(key.sdl);
    // With a French keymap SDL_SCANCODE_Q yields 'a', so the result is 'A' although its row says
    // 'Q'.
    if (sym >= 'a' && sym <= 'z') {
        return static_cast<int>(sym - 'a' + 'A');
    }
    // Keys without a Latin letter in the keymap keep the row's US key. The French '&' key still
    // gives '1', and a Cyrillic keymap leaves the letter rows as they stand.
    return key.vk;
}

const Win32KeyInfo* Win32KeyFromVk(int vk)
{
    // Row order picks the key where several make the same vk: VK_RETURN finds the main Enter
    // before the keypad's, and VK_CONTROL finds the left Ctrl. Moving rows would change what
    // MapVirtualKeyW reports for them.
    for (const Win32KeyInfo& k : kKeys) {
        // Num lock is taken as on, so keypad rows answer to their digits and VK_HOME finds the
        // Home key, not keypad 7. The vkSided test is what lets VK_RSHIFT match, because the
        // translated key of that row is VK_SHIFT.
        if (Win32MessageVk(k, true) == vk || k.vkSided == vk) {
            return &k;
        }
    }
    // Virtual keys without a row, such as the mouse buttons, end here. So does VK_CLEAR, which
    // stands only in a vkNumOff that this search does not compare.
    return nullptr;
}
