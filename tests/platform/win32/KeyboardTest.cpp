// Key state, scan-code and virtual-key mapping, and the character of a key
// through the chain the shell uses (MapVirtualKeyW, GetKeyboardState,
// ToAsciiEx, the keyboard's code page).
#include "Win32TestWindow.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using Keyboard = Win32WindowTest;

TEST_F(Keyboard, KeyStateFollowsTheMessagesTaken)
{
    PushKey(SDL_SCANCODE_RSHIFT, true);
    PushButton(SDL_BUTTON_RIGHT, true, 1, 1);
    Drain();
    // The top bit of the 16-bit result means down, so a held key reads as negative. The low bit is
    // the toggle state, which can stay set after a release; that is why the released keys further
    // down are tested with >= 0 and not with == 0.
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    EXPECT_LT(GetKeyState(VK_RSHIFT), 0);
    EXPECT_EQ(GetKeyState(VK_LSHIFT), 0);
    EXPECT_LT(GetKeyState(VK_RBUTTON), 0);
    // Masked because the low bit of this call's result can be set on its own.
    EXPECT_NE(GetAsyncKeyState(VK_RSHIFT) & 0x8000, 0);
    BYTE keys[256];
    ASSERT_TRUE(GetKeyboardState(keys));
    EXPECT_EQ(keys[VK_SHIFT] & 0x80, 0x80);

    // Left pressed and released while right stays down: shift still held.
    PushKey(SDL_SCANCODE_LSHIFT, true);
    // VK_SHIFT stands for either side, so releasing the left key must not clear it while the right
    // one is held.
    PushKey(SDL_SCANCODE_LSHIFT, false);
    Drain();
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    PushKey(SDL_SCANCODE_RSHIFT, false);
    PushButton(SDL_BUTTON_RIGHT, false, 1, 1);
    Drain();
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    EXPECT_GE(GetKeyState(VK_RBUTTON), 0);
}

TEST_F(Keyboard, LockTogglesFollowSdl)
{
    // KMOD_CAPS is the lock state sent along with the event, on the press and on the release
    // alike.
    PushKey(SDL_SCANCODE_CAPSLOCK, true, KMOD_CAPS);
    PushKey(SDL_SCANCODE_CAPSLOCK, false, KMOD_CAPS);
    Drain();
    EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 1);
    PushKey(SDL_SCANCODE_CAPSLOCK, true, 0);
    Drain();
    // This press has no release before the check, so the mask is needed to leave the down bit out
    // of the comparison.
    EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 0);
}

TEST(KeyMapping, MapVirtualKeyTranslatesBothWays)
{
    struct Case {
        UINT code;
        UINT type;
        UINT expect;
    };
    // A high byte of 0xE0 marks an extended key. The plain kinds drop what the _EX kinds keep:
    // 0x36 gives VK_SHIFT or VK_RSHIFT, and VK_UP gives 0x48 or 0xE048. Going back, the sideless
    // VK_SHIFT yields the left key's 0x2A. Pause and Num Lock run against the pattern, with 0x45
    // for Pause and 0xE045 for Num Lock. An unassigned scan code, a key without a character and an
    // unknown kind (9) all give 0.
    const Case cases[] = {
        {0x1E, MAPVK_VSC_TO_VK, 'A'},
        {0x0B, MAPVK_VSC_TO_VK, '0'},
        {0x1C, MAPVK_VSC_TO_VK, VK_RETURN},
        {0x48, MAPVK_VSC_TO_VK, VK_UP},       // keypad 8 names the arrow
        {0xE048, MAPVK_VSC_TO_VK, VK_UP},
        {0x36, MAPVK_VSC_TO_VK, VK_SHIFT},
        {0x36, MAPVK_VSC_TO_VK_EX, VK_RSHIFT},
        {0x1D, MAPVK_VSC_TO_VK_EX, VK_LCONTROL},
        {0xE01D, MAPVK_VSC_TO_VK_EX, VK_RCONTROL},
        {0x45, MAPVK_VSC_TO_VK, VK_PAUSE},
        {0xE045, MAPVK_VSC_TO_VK, VK_NUMLOCK},
        {0x7F, MAPVK_VSC_TO_VK, 0},
        {VK_UP, MAPVK_VK_TO_VSC, 0x48},
        {VK_UP, MAPVK_VK_TO_VSC_EX, 0xE048},
        {VK_RSHIFT, MAPVK_VK_TO_VSC, 0x36},
        {VK_SHIFT, MAPVK_VK_TO_VSC, 0x2A},
        {VK_NUMPAD8, MAPVK_VK_TO_VSC, 0x48},
        {'Q', MAPVK_VK_TO_VSC, 0x10},
        {'A', MAPVK_VK_TO_CHAR, 'A'},
        {VK_OEM_2, MAPVK_VK_TO_CHAR, '/'},
        {VK_NUMPAD3, MAPVK_VK_TO_CHAR, '3'},
        {VK_LEFT, MAPVK_VK_TO_CHAR, 0},
        {'A', 9, 0},
    };
    for (const Case& c : cases) {
        // std::hex stays in force on the stream, so the kind is printed in hex as well.
        EXPECT_EQ(MapVirtualKeyW(c.code, c.type), c.expect) << std::hex << c.code << " kind " << c.type;
    }
}

TEST(KeyMapping, ToUnicodeAppliesShiftCapsAndControl)
{
    struct Case {
        const char* name;
        UINT vk;
        bool shift, ctrl, alt, caps;
        int expect;  // 0: no character
    };
    // Caps Lock affects letters but not digits, and Shift cancels it. Ctrl turns a letter into its
    // place in the alphabet, so A gives 1 and Z gives 26, while Ctrl with a digit gives nothing.
    // Ctrl together with Alt counts as AltGr and yields no character here.
    const Case cases[] = {
        {"a", 'A', false, false, false, false, 'a'},
        {"shift a", 'A', true, false, false, false, 'A'},
        {"caps a", 'A', false, false, false, true, 'A'},
        {"caps shift a", 'A', true, false, false, true, 'a'},
        {"ctrl a", 'A', false, true, false, false, 1},
        {"ctrl z", 'Z', false, true, false, false, 26},
        {"altgr a", 'A', false, true, true, false, 0},
        {"1", '1', false, false, false, false, '1'},
        {"shift 1", '1', true, false, false, false, '!'},
        {"caps 1", '1', false, false, false, true, '1'},
        {"shift oem 7", VK_OEM_7, true, false, false, false, '"'},
        {"numpad 5", VK_NUMPAD5, false, false, false, false, '5'},
        {"keypad add", VK_ADD, false, false, false, false, '+'},
        {"space", VK_SPACE, false, false, false, false, ' '},
        {"enter", VK_RETURN, false, false, false, false, '\r'},
        {"ctrl enter", VK_RETURN, false, true, false, false, '\n'},
        {"ctrl backspace", VK_BACK, false, true, false, false, 0x7f},
        {"ctrl [", VK_OEM_4, false, true, false, false, 0x1b},
        {"ctrl 1", '1', false, true, false, false, 0},
        {"arrow", VK_UP, false, false, false, false, 0},
        {"F1", VK_F1, false, false, false, false, 0},
    };
    // Key mapping needs SDL's keymap.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BYTE keys[256] = {};
        // The array has the form GetKeyboardState fills: 0x80 for a held key, 0x01 for a lock that
        // is on. Held modifiers are set under both their general and their sided code, as a real
        // key press would leave them.
        if (c.shift) keys[VK_SHIFT] = keys[VK_LSHIFT] = 0x80;
        if (c.ctrl) keys[VK_CONTROL] = keys[VK_LCONTROL] = 0x80;
        if (c.alt) keys[VK_MENU] = keys[VK_RMENU] = 0x80;
        if (c.caps) keys[VK_CAPITAL] = 0x01;
        wchar_t out[2] = {};
        int n = ToUnicode(c.vk, MapVirtualKeyW(c.vk, MAPVK_VK_TO_VSC), keys, out, 2, 0);
        if (c.expect == 0) {
            EXPECT_EQ(n, 0);
        } else {
            ASSERT_EQ(n, 1);
            EXPECT_EQ(static_cast<int>(out[0]), c.expect);
        }
    }
    // SDL counts the starts of each subsystem, so this undoes just the one made above.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The shell's chain: a key message's scan code to a virtual key, the key
// state, one ANSI byte, then one wide character in the keyboard's code page.
TEST_F(Keyboard, KeyMessageTranslatesToOneCharacterInTheKeyboardCodePage)
{
    PushKey(SDL_SCANCODE_LSHIFT, true);
    PushKey(SDL_SCANCODE_G, true);
    Drain();
    auto downs = Only({WM_KEYDOWN});
    ASSERT_EQ(downs.size(), 2u);
    // Bits 16 to 23 of lParam hold the scan code, and the mask drops the extended flag in bit 24.
    // The first key-down is Shift, so G is at index 1.
    UINT scan = (static_cast<DWORD>(downs[1].lParam) >> 16) & 0xff;
    UINT vk = MapVirtualKeyW(scan, MAPVK_VSC_TO_VK);
    EXPECT_EQ(vk, static_cast<UINT>('G'));
    BYTE keys[256];
    GetKeyboardState(keys);
    WORD ansi = 0;
    // No release was pushed, so the copied state still has Shift down and the result is 'G' rather
    // than 'g'.
    ASSERT_EQ(ToAsciiEx(vk, scan, keys, &ansi, 0, GetKeyboardLayout(0)), 1);
    EXPECT_EQ(ansi, 'G');

    char cp[8] = {};
    // The low word of a layout handle is its language identifier, which serves as the locale for
    // the code page query.
    DWORD lang = static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(GetKeyboardLayout(0)) & 0xffff);
    ASSERT_GT(GetLocaleInfoA(lang, LOCALE_IDEFAULTANSICODEPAGE, cp, sizeof cp), 0);
    EXPECT_STREQ(cp, "1252");
    // Byte 0x80 is the euro sign in code page 1252 but a control character in Latin-1, so copying
    // the byte's value unchanged would fail here.
    char byte = static_cast<char>(0x80);
    wchar_t wide[2] = {};
    ASSERT_EQ(MultiByteToWideChar(static_cast<UINT>(std::atoi(cp)), 0, &byte, 1, wide, 2), 1);
    EXPECT_EQ(wide[0], L'\u20AC');
}

TEST(CodePage, Cp1252RoundTripsAndRefusesOthers)
{
    // The round trip needs a different wide character for each byte, including the five that 1252
    // leaves unassigned, such as 0x81.
    for (int b = 0; b < 256; ++b) {
        EXPECT_EQ(Win32WideToCp1252(Win32Cp1252ToWide(static_cast<unsigned char>(b))), b) << b;
    }
    EXPECT_EQ(Win32Cp1252ToWide(0x9F), L'\u0178');
    EXPECT_EQ(Win32WideToCp1252(L'\u4E00'), -1);
    BYTE keys[256] = {};
    WORD out = 0;
    // A character outside the code page gives no byte.
    EXPECT_EQ(ToAsciiEx(0, 0, keys, &out, 0, nullptr), 0);
}

TEST(CodePage, MultiByteToWideCharChecksItsBuffers)
{
    wchar_t out[8];
    // A length of -1 makes the terminator part of the input; with an explicit length just the
    // given bytes are converted and no zero is added.
    EXPECT_EQ(MultiByteToWideChar(1252, 0, "abc", -1, nullptr, 0), 4);  // size asked, zero included
    EXPECT_EQ(MultiByteToWideChar(1252, 0, "abc", 3, out, 2), 0);       // too small
    EXPECT_EQ(MultiByteToWideChar(437, 0, "abc", 3, out, 8), 0);        // unknown code page
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "\xE9", 1, out, 8), 1);
    EXPECT_EQ(out[0], L'\u00E9');
    ASSERT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xC3\xA9\xE2\x82", 4, out, 8), 2);
    EXPECT_EQ(out[0], L'\u00E9');
    EXPECT_EQ(out[1], L'\uFFFD');  // a cut-off sequence
    // One unit for a character beyond U+FFFF relies on a 32-bit wchar_t; with 16 bits it would
    // take a surrogate pair.
    ASSERT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xF0\x9F\x98\x80", 4, out, 8), 1);
    EXPECT_EQ(static_cast<unsigned>(out[0]), 0x1F600u);
    char small[3];
    // "1252" and its terminator need 5 characters, so a buffer of 3 must fail with 0, while a null
    // buffer of size 0 asks for the length.
    EXPECT_EQ(GetLocaleInfoA(0x409, LOCALE_IDEFAULTANSICODEPAGE, small, sizeof small), 0);
    EXPECT_EQ(GetLocaleInfoA(0x409, LOCALE_IDEFAULTANSICODEPAGE, nullptr, 0), 5);
    EXPECT_EQ(GetLocaleInfoA(0x409, 0x2, small, sizeof small), 0);
}

TEST(CodePage, MalformedUtf8UnitsBecomeOneReplacementEach)
{
    // The decoder shared by the shell's text utilities and the window
    // stand-in: shortest forms of scalar values only.
    const struct {
        // A well-shaped sequence with a forbidden value, or one cut short, becomes a single
        // U+FFFD, and the byte that interrupts it is kept. Bytes that cannot start a sequence are
        // replaced one by one, so the five after 0xF8 onwards give five. The first literal is
        // split because 'b' would otherwise be read as part of the hex escape.
        const char* bytes;
        std::vector<unsigned> wide;
    } cases[] = {
        {"a\xC0\xAF" "b", {'a', 0xFFFD, 'b'}},            // overlong '/'
        {"\xED\xA0\x80", {0xFFFD}},                      // a surrogate half
        {"\xF4\x90\x80\x80", {0xFFFD}},                  // past U+10FFFF
        {"\xE2\x82" "x", {0xFFFD, 'x'}},                   // cut short: one unit
        {"\x80\xBF", {0xFFFD, 0xFFFD}},                   // stray continuations
        {"\xF8\x88\x80\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},
        {"\xE2\x82\xAC\xF0\x9F\x98\x80", {0x20AC, 0x1F600}},
    };
    for (const auto& c : cases) {
        wchar_t out[16] = {};
        const int n = MultiByteToWideChar(CP_UTF8, 0, c.bytes, int(std::strlen(c.bytes)), out, 16);
        // Clamped so that a negative count cannot make the end of the range lie before its start.
        std::vector<unsigned> got(out, out + std::max(n, 0));
        EXPECT_EQ(got, c.wide) << c.bytes;
    }
}

}  // namespace
