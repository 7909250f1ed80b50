// SDL events reach the window procedure as the platform's messages, with
// the platform's parameters.
#include "Win32TestWindow.h"

namespace {

using MessageTranslation = Win32WindowTest;

// One key with the messages its press and release must give. In the lParam values the low word is
// the repeat count, bits 16 to 23 the scan code, bit 24 the extended key, bit 29 Alt, bit 30 the
// previous state and bit 31 the release. For A, 0x001E0001 is scan code 1E pressed once, and
// 0xC01E0001 adds bits 30 and 31 for the release.
struct KeyCase {
    const char* name;
    SDL_Scancode scancode;
    Uint16 mod;
    UINT downMsg;
    UINT upMsg;
    WPARAM vk;
    DWORD downLParam;
    DWORD upLParam;
};

// Some keys differ only in a few bits. The up arrow and keypad 8 without num lock both give VK_UP
// and scan code 48, but only the arrow has bit 24 (0x0148). The two control keys differ by the
// same bit, whereas the shift keys differ by scan code, 2A and 36.
const KeyCase kKeyCases[] = {
    {"letter", SDL_SCANCODE_A, 0, WM_KEYDOWN, WM_KEYUP, 'A', 0x001E0001, 0xC01E0001},
    {"letter z", SDL_SCANCODE_Z, 0, WM_KEYDOWN, WM_KEYUP, 'Z', 0x002C0001, 0xC02C0001},
    {"digit", SDL_SCANCODE_7, 0, WM_KEYDOWN, WM_KEYUP, '7', 0x00080001, 0xC0080001},
    {"digit 0", SDL_SCANCODE_0, 0, WM_KEYDOWN, WM_KEYUP, '0', 0x000B0001, 0xC00B0001},
    {"F1", SDL_SCANCODE_F1, 0, WM_KEYDOWN, WM_KEYUP, VK_F1, 0x003B0001, 0xC03B0001},
    {"F12", SDL_SCANCODE_F12, 0, WM_KEYDOWN, WM_KEYUP, VK_F12, 0x00580001, 0xC0580001},
    {"F10 is a system key", SDL_SCANCODE_F10, 0, WM_SYSKEYDOWN, WM_SYSKEYUP, VK_F10, 0x00440001, 0xC0440001},
    {"up arrow", SDL_SCANCODE_UP, 0, WM_KEYDOWN, WM_KEYUP, VK_UP, 0x01480001, 0xC1480001},
    {"left arrow", SDL_SCANCODE_LEFT, 0, WM_KEYDOWN, WM_KEYUP, VK_LEFT, 0x014B0001, 0xC14B0001},
    {"delete", SDL_SCANCODE_DELETE, 0, WM_KEYDOWN, WM_KEYUP, VK_DELETE, 0x01530001, 0xC1530001},
    {"escape", SDL_SCANCODE_ESCAPE, 0, WM_KEYDOWN, WM_KEYUP, VK_ESCAPE, 0x00010001, 0xC0010001},
    {"left shift", SDL_SCANCODE_LSHIFT, 0, WM_KEYDOWN, WM_KEYUP, VK_SHIFT, 0x002A0001, 0xC02A0001},
    {"right shift", SDL_SCANCODE_RSHIFT, 0, WM_KEYDOWN, WM_KEYUP, VK_SHIFT, 0x00360001, 0xC0360001},
    {"left control", SDL_SCANCODE_LCTRL, 0, WM_KEYDOWN, WM_KEYUP, VK_CONTROL, 0x001D0001, 0xC01D0001},
    {"right control", SDL_SCANCODE_RCTRL, 0, WM_KEYDOWN, WM_KEYUP, VK_CONTROL, 0x011D0001, 0xC11D0001},
    // Alt is a system key; Alt down sets the context bit, its release does not.
    {"left alt", SDL_SCANCODE_LALT, 0, WM_SYSKEYDOWN, WM_SYSKEYUP, VK_MENU, 0x20380001, 0xC0380001},
    {"right alt", SDL_SCANCODE_RALT, 0, WM_SYSKEYDOWN, WM_SYSKEYUP, VK_MENU, 0x21380001, 0xC1380001},
    {"left windows", SDL_SCANCODE_LGUI, 0, WM_KEYDOWN, WM_KEYUP, VK_LWIN, 0x015B0001, 0xC15B0001},
    {"keypad 8, num lock on", SDL_SCANCODE_KP_8, KMOD_NUM, WM_KEYDOWN, WM_KEYUP, 0x68, 0x00480001, 0xC0480001},
    {"keypad 8, num lock off", SDL_SCANCODE_KP_8, 0, WM_KEYDOWN, WM_KEYUP, VK_UP, 0x00480001, 0xC0480001},
    {"keypad period, num lock off", SDL_SCANCODE_KP_PERIOD, 0, WM_KEYDOWN, WM_KEYUP, VK_DELETE, 0x00530001, 0xC0530001},
    {"keypad enter", SDL_SCANCODE_KP_ENTER, KMOD_NUM, WM_KEYDOWN, WM_KEYUP, VK_RETURN, 0x011C0001, 0xC11C0001},
    {"keypad divide", SDL_SCANCODE_KP_DIVIDE, KMOD_NUM, WM_KEYDOWN, WM_KEYUP, VK_DIVIDE, 0x01350001, 0xC1350001},
    {"keypad multiply", SDL_SCANCODE_KP_MULTIPLY, KMOD_NUM, WM_KEYDOWN, WM_KEYUP, VK_MULTIPLY, 0x00370001, 0xC0370001},
    {"pause", SDL_SCANCODE_PAUSE, 0, WM_KEYDOWN, WM_KEYUP, VK_PAUSE, 0x00450001, 0xC0450001},
    {"num lock", SDL_SCANCODE_NUMLOCKCLEAR, KMOD_NUM, WM_KEYDOWN, WM_KEYUP, VK_NUMLOCK, 0x01450001, 0xC1450001},
    {"oem 3", SDL_SCANCODE_GRAVE, 0, WM_KEYDOWN, WM_KEYUP, VK_OEM_3, 0x00290001, 0xC0290001},
};

TEST_F(MessageTranslation, KeysBecomeKeyMessagesWithScanCodesAndFlags)
{
    for (const KeyCase& c : kKeyCases) {
        SCOPED_TRACE(c.name);
        Log().clear();
        PushKey(c.scancode, true, c.mod);
        // Each press is paired with its release, so no key stays down to change the flags of the
        // next row.
        PushKey(c.scancode, false, c.mod);
        Drain();
        auto keys = Only({WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP});
        ASSERT_EQ(keys.size(), 2u);
        EXPECT_EQ(keys[0].hwnd, hwnd);
        EXPECT_EQ(keys[0].msg, c.downMsg);
        EXPECT_EQ(keys[0].wParam, c.vk);
        // The cast starts from an unsigned DWORD, so where LPARAM has 64 bits a release value such
        // as 0xC01E0001 stays positive instead of being sign-extended.
        EXPECT_EQ(keys[0].lParam, static_cast<LPARAM>(c.downLParam)) << std::hex << keys[0].lParam;
        EXPECT_EQ(keys[1].msg, c.upMsg);
        EXPECT_EQ(keys[1].wParam, c.vk);
        EXPECT_EQ(keys[1].lParam, static_cast<LPARAM>(c.upLParam)) << std::hex << keys[1].lParam;
    }
}

TEST_F(MessageTranslation, AutoRepeatSetsThePreviousStateBit)
{
    PushKey(SDL_SCANCODE_B, true);
    // The last argument marks the press as a repeat. Its lParam gains bit 30, turning 0x00300001
    // into 0x40300001, while the count in the low word stays 1.
    PushKey(SDL_SCANCODE_B, true, 0, 1);
    PushKey(SDL_SCANCODE_B, false);
    Drain();
    auto keys = Only({WM_KEYDOWN, WM_KEYUP});
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0].lParam, 0x00300001);
    EXPECT_EQ(keys[1].lParam, 0x40300001);
    EXPECT_EQ(keys[2].lParam, static_cast<LPARAM>(0xC0300001u));
}

TEST_F(MessageTranslation, KeysHeldWithAltAreSystemKeysUnlessControlIsHeldToo)
{
    PushKey(SDL_SCANCODE_LALT, true);
    PushKey(SDL_SCANCODE_X, true);
    PushKey(SDL_SCANCODE_X, false);
    PushKey(SDL_SCANCODE_LCTRL, true);
    PushKey(SDL_SCANCODE_X, true);
    Drain();
    auto keys = Only({WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP});
    ASSERT_EQ(keys.size(), 5u);
    // Index 0 is the press of Alt itself, so X starts at 1.
    EXPECT_EQ(keys[1].msg, WM_SYSKEYDOWN);
    EXPECT_EQ(keys[1].lParam, 0x202D0001);
    EXPECT_EQ(keys[2].msg, WM_SYSKEYUP);
    // 0xE02D0001 is the release bits 0xC0000000 plus the Alt bit 0x20000000, over scan code 2D.
    EXPECT_EQ(keys[2].lParam, static_cast<LPARAM>(0xE02D0001u));
    EXPECT_EQ(keys[3].msg, WM_KEYDOWN);  // control with alt held
    EXPECT_EQ(keys[4].msg, WM_KEYDOWN);
    // Alt is still down here, but with control held the Alt bit is gone as well as the system
    // message.
    EXPECT_EQ(keys[4].lParam, 0x002D0001);
}

TEST_F(MessageTranslation, PointerMessagesCarryClientPositionAndButtonFlags)
{
    struct Case {
        const char* name;
        Uint8 button;  // 0: motion
        bool down;
        UINT msg;
        WPARAM flags;
    };
    // The flags describe the buttons after the event, so a press includes its own button and a
    // release does not. Each press is released in the next row, which leaves no button down for
    // the one after.
    const Case cases[] = {
        {"motion", 0, false, WM_MOUSEMOVE, 0},
        {"left down", SDL_BUTTON_LEFT, true, WM_LBUTTONDOWN, MK_LBUTTON},
        {"left up", SDL_BUTTON_LEFT, false, WM_LBUTTONUP, 0},
        {"right down", SDL_BUTTON_RIGHT, true, WM_RBUTTONDOWN, MK_RBUTTON},
        {"right up", SDL_BUTTON_RIGHT, false, WM_RBUTTONUP, 0},
        {"middle down", SDL_BUTTON_MIDDLE, true, WM_MBUTTONDOWN, MK_MBUTTON},
        {"middle up", SDL_BUTTON_MIDDLE, false, WM_MBUTTONUP, 0},
    };
    int x = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log().clear();
        // The position moves in every row, from 17 in the first to 59 in the last, so a message
        // that carried an old position would fail.
        x += 7;
        if (c.button == 0) {
            PushMotion(x, 33);
        } else {
            PushButton(c.button, c.down, x, 33);
        }
        Drain();
        auto m = Only({c.msg});
        ASSERT_EQ(m.size(), 1u);
        EXPECT_EQ(m[0].wParam, c.flags);
        EXPECT_EQ(GET_X_LPARAM(m[0].lParam), x);
        EXPECT_EQ(GET_Y_LPARAM(m[0].lParam), 33);
        // Motions and presses ask the window for its cursor first; releases do not.
        auto sc = Only({WM_SETCURSOR});
        bool asks = c.button == 0 || c.down;
        ASSERT_EQ(sc.size(), asks ? 1u : 0u);
        if (asks) {
            // WM_SETCURSOR names the window in wParam. Its lParam holds the hit test in the low
            // word and the message that caused the question in the high word.
            EXPECT_EQ(sc[0].wParam, reinterpret_cast<WPARAM>(hwnd));
            EXPECT_EQ(LOWORD(static_cast<DWORD_PTR>(sc[0].lParam)), HTCLIENT);
            EXPECT_EQ(HIWORD(static_cast<DWORD_PTR>(sc[0].lParam)), c.msg);
        }
    }
}

TEST_F(MessageTranslation, ShiftAndControlShowInMouseFlags)
{
    PushKey(SDL_SCANCODE_LSHIFT, true);
    // One left and one right key are used because the mouse flags do not tell the sides apart.
    // Both must be pushed before the button, whose flags show the keys held at that moment.
    PushKey(SDL_SCANCODE_RCTRL, true);
    PushButton(SDL_BUTTON_LEFT, true, 5, 6);
    Drain();
    auto m = Only({WM_LBUTTONDOWN});
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].wParam, MK_LBUTTON | MK_SHIFT | MK_CONTROL);
}

TEST_F(MessageTranslation, CapturedPointerOutsideGivesNegativeClientCoordinates)
{
    SetCapture(hwnd);
    PushMotion(-5, -12);
    Drain();
    auto m = Only({WM_MOUSEMOVE});
    ASSERT_EQ(m.size(), 1u);
    // Each coordinate is packed into 16 bits, so -5 travels as 0xFFFB. GET_X_LPARAM restores the
    // sign, where LOWORD would give 65531.
    EXPECT_EQ(GET_X_LPARAM(m[0].lParam), -5);
    EXPECT_EQ(GET_Y_LPARAM(m[0].lParam), -12);
    EXPECT_TRUE(Only({WM_SETCURSOR}).empty());  // no cursor question while captured
    EXPECT_EQ(GetCapture(), hwnd);
    ReleaseCapture();
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(MessageTranslation, WheelGivesSignedDeltaAndScreenPosition)
{
    struct Case {
        const char* name;
        int y;
        float precise;
        Uint32 direction;
        int delta;
    };
    // One notch is 120. The precise value decides when it is not zero, so 0.5 gives 60 although y
    // is 0. When it is zero the whole number counts, so -1 gives -120. A flipped direction
    // reverses the sign.
    const Case cases[] = {
        {"one notch away", 1, 1.0f, SDL_MOUSEWHEEL_NORMAL, 120},
        {"two notches toward", -2, -2.0f, SDL_MOUSEWHEEL_NORMAL, -240},
        {"flipped", 1, 1.0f, SDL_MOUSEWHEEL_FLIPPED, -120},
        {"half notch", 0, 0.5f, SDL_MOUSEWHEEL_NORMAL, 60},
        {"integer only", -1, 0.0f, SDL_MOUSEWHEEL_NORMAL, -120},
    };
    // The wheel events below set no position, so the one they report comes from this motion. It is
    // needed only once because nothing in the loop moves the pointer.
    PushMotion(40, 50);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log().clear();
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.windowID = sdlId;
        e.wheel.y = c.y;
        e.wheel.preciseY = c.precise;
        e.wheel.direction = c.direction;
        Push(e);
        Drain();
        auto m = Only({WM_MOUSEWHEEL});
        ASSERT_EQ(m.size(), 1u);
        EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(m[0].wParam), c.delta);
        // No keys or buttons are held, so the low word of wParam must be zero beside the delta in
        // the high word.
        EXPECT_EQ(GET_KEYSTATE_WPARAM(m[0].wParam), 0);
        EXPECT_EQ(GET_X_LPARAM(m[0].lParam), 140);  // screen: client (40, 50) + (100, 80)
        EXPECT_EQ(GET_Y_LPARAM(m[0].lParam), 130);
    }
    Log().clear();
    SDL_Event none{};
    none.type = SDL_MOUSEWHEEL;
    none.wheel.windowID = sdlId;
    none.wheel.x = 1;  // horizontal only: no message
    Push(none);
    Drain();
    EXPECT_TRUE(Only({WM_MOUSEWHEEL}).empty());
}

TEST_F(MessageTranslation, FocusChangesActivateAndDeactivate)
{
    struct Step {
        const char* name;
        Uint8 event;
        std::vector<std::pair<UINT, WPARAM>> expect;
        HWND foreground;
    };
    // Each step starts from the state the last one left, so the order matters. A second gain sends
    // nothing because the window is already active. The high word of WM_ACTIVATE is 1 while
    // minimised, and the window stays in the foreground. Gaining tells the application before the
    // window, and losing does the reverse.
    const Step steps[] = {
        {"gained", SDL_WINDOWEVENT_FOCUS_GAINED,
         {{WM_ACTIVATEAPP, TRUE}, {WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0)}}, hwnd},
        {"gained again", SDL_WINDOWEVENT_FOCUS_GAINED, {}, hwnd},
        {"minimised", SDL_WINDOWEVENT_MINIMIZED, {{WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 1)}}, hwnd},
        {"restored", SDL_WINDOWEVENT_RESTORED, {{WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0)}}, hwnd},
        {"lost", SDL_WINDOWEVENT_FOCUS_LOST,
         {{WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0)}, {WM_ACTIVATEAPP, FALSE}}, nullptr},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        Log().clear();
        PushWindowEvent(s.event);
        Drain();
        auto m = Only({WM_ACTIVATE, WM_ACTIVATEAPP});
        // The sizes must match before the loop, because the index into the log is also used on the
        // expected list.
        ASSERT_EQ(m.size(), s.expect.size());
        for (size_t i = 0; i < m.size(); ++i) {
            EXPECT_EQ(m[i].msg, s.expect[i].first);
            EXPECT_EQ(m[i].wParam, s.expect[i].second);
        }
        EXPECT_EQ(GetForegroundWindow(), s.foreground);
    }
}

TEST_F(MessageTranslation, ActivationGivesKeyboardFocusThroughTheDefaultProcedure)
{
    // Starting without focus means that hwnd can have it below only as a result of the activation.
    SetFocus(nullptr);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    Drain();
    EXPECT_EQ(GetFocus(), hwnd);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Drain();
    EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(MessageTranslation, CloseButtonSendsCloseCommandThenWmClose)
{
    // With this set the test window outlives WM_CLOSE. The count of two below therefore also shows
    // that no WM_DESTROY followed.
    keepOnClose = true;
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    Drain();
    auto m = Only({WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY});
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].msg, WM_SYSCOMMAND);
    EXPECT_EQ(m[0].wParam, SC_CLOSE);
    EXPECT_EQ(m[1].msg, WM_CLOSE);
    EXPECT_TRUE(IsWindow(hwnd));  // the procedure kept it
}

TEST_F(MessageTranslation, TextInputBecomesCharactersWithTheKeysLParam)
{
    PushKey(SDL_SCANCODE_E, true);
    // The text arrives while E is still down, so the character carries that key's lParam with scan
    // code 12.
    PushText("\xC3\xA9");          // e acute
    PushText("\xF0\x9F\x98\x80");  // outside the basic plane: two units
    PushKey(SDL_SCANCODE_E, false);
    Drain();
    auto chars = Only({WM_CHAR});
    ASSERT_EQ(chars.size(), 3u);
    EXPECT_EQ(chars[0].wParam, 0xE9u);
    EXPECT_EQ(chars[0].lParam, 0x00120001);
    // U+1F600 less 0x10000 is 0xF600. Its upper ten bits, 0x3D, are added to 0xD800 and its lower
    // ten, 0x200, to 0xDC00, which gives D83D and DE00.
    EXPECT_EQ(chars[1].wParam, 0xD83Du);
    EXPECT_EQ(chars[2].wParam, 0xDE00u);
}

TEST_F(MessageTranslation, TextWithAltHeldIsASystemCharacter)
{
    PushKey(SDL_SCANCODE_LALT, true);
    PushKey(SDL_SCANCODE_F, true);
    PushText("f");
    Drain();
    // The text must not arrive twice, once as a plain and once as a system character.
    EXPECT_TRUE(Only({WM_CHAR}).empty());
    auto m = Only({WM_SYSCHAR});
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].wParam, static_cast<WPARAM>('f'));
    // Scan code 21 of the F key with bit 29 set, because Alt is held.
    EXPECT_EQ(m[0].lParam, 0x20210001);
}

TEST_F(MessageTranslation, TranslateMessageMakesControlCharactersOnly)
{
    struct Case {
        const char* name;
        SDL_Scancode mod;  // SDL_SCANCODE_UNKNOWN: none
        SDL_Scancode key;
        int ch;            // -1: no character
    };
    // Control characters are made from the key press, as with ctrl+c, where C is the third letter
    // and gives 3. A plain letter must give none here, since it also arrives as text and would
    // otherwise be entered twice.
    const Case cases[] = {
        {"enter", SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_RETURN, 13},
        {"backspace", SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_BACKSPACE, 8},
        {"tab", SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_TAB, 9},
        {"escape", SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_ESCAPE, 27},
        {"ctrl+c", SDL_SCANCODE_LCTRL, SDL_SCANCODE_C, 3},
        {"plain letter (comes as text)", SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_A, -1},
        {"arrow", SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_UP, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log().clear();
        if (c.mod != SDL_SCANCODE_UNKNOWN) {
            PushKey(c.mod, true);
        }
        PushKey(c.key, true);
        PushKey(c.key, false);
        // The modifier is released after the key, so that control covers the whole press and does
        // not reach the next row.
        if (c.mod != SDL_SCANCODE_UNKNOWN) {
            PushKey(c.mod, false);
        }
        Drain();
        auto chars = Only({WM_CHAR});
        if (c.ch < 0) {
            EXPECT_TRUE(chars.empty());
            // Without a character there is no order to check.
            continue;
        }
        ASSERT_EQ(chars.size(), 1u);
        EXPECT_EQ(chars[0].wParam, static_cast<WPARAM>(c.ch));
        // The character comes between its key's down and up.
        std::vector<UINT> order;
        // Other messages are left out so that neighbours in the list can be compared directly.
        // Enter gives down, character, up. With ctrl+c the control key's own press comes first and
        // its release last, so the character is at index 2.
        for (const Recorded& r : Log()) {
            if (r.msg == WM_KEYDOWN || r.msg == WM_KEYUP || r.msg == WM_CHAR) {
                order.push_back(r.msg);
            }
        }
        size_t at = 0;
        while (at < order.size() && order[at] != WM_CHAR) {
            ++at;
        }
        // These two checks keep at - 1 and at + 1 inside the list. At index 0 the unsigned
        // subtraction would wrap to a huge value.
        ASSERT_GT(at, 0u);
        ASSERT_LT(at + 1, order.size());
        EXPECT_EQ(order[at - 1], WM_KEYDOWN);
        EXPECT_EQ(order[at + 1], WM_KEYUP);
    }
}

}  // namespace
