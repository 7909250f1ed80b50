// SDL2 events turned into window messages.
//
// Key messages carry the virtual key in wParam and the platform's lParam
// layout: repeat count (bits 0-15), scan code (16-23), extended key (24),
// Alt held (29, system keys only), previous state (30), released (31).
// Mouse messages carry MK_* flags and client coordinates; the wheel carries
// its delta (120 a notch, positive away from the user) and screen coordinates.
#include "platform/text/Utf8.h"
#include "platform/win32/Win32KeyTable.h"
#include "platform/win32/Win32Keys.h"
#include "platform/win32/Win32Messages.h"
#include "platform/win32/Win32MouseTrack.h"
#include "platform/win32/Win32State.h"
#include "platform/win32/Win32Time.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace win32 {

namespace {

// In a key's byte, bit 0x80 says it is down and bit 0x01 is its toggle. The two setters below each
// change one bit and keep the other.
bool Down(int vk) { return (St().keys[vk & 0xff] & 0x80) != 0; }

void SetDown(int vk, bool down)
{
    BYTE& b = St().keys[vk & 0xff];
    b = static_cast<BYTE>(down ? (b | 0x80) : (b & ~0x80));
}

void SetToggle(int vk, bool on)
{
    BYTE& b = St().keys[vk & 0xff];
    b = static_cast<BYTE>(on ? (b | 0x01) : (b & ~0x01));
}

// The generic modifier keys are down while either side is.
void UpdateGenericModifiers()
{
    // Computed from both sides, so releasing left Shift while right Shift is held keeps VK_SHIFT
    // down.
    SetDown(VK_SHIFT, Down(VK_LSHIFT) || Down(VK_RSHIFT));
    SetDown(VK_CONTROL, Down(VK_LCONTROL) || Down(VK_RCONTROL));
    SetDown(VK_MENU, Down(VK_LMENU) || Down(VK_RMENU));
}

// Falls back to the focus window when SDL's window id is unknown. Null means there is no receiver,
// and callers then post nothing.
HWND KeyTarget(Uint32 sdlId)
{
    if (Window* w = FindBySdlId(sdlId)) {
        return w->handle;
    }
    return Find(St().focus) != nullptr ? St().focus : nullptr;
}

// Updates the key table first and looks for a receiver last, so the table stays right even when no
// window takes the message.
void Key(const SDL_KeyboardEvent& ev)
{
    SeedKeys();
    const Win32KeyInfo* k = Win32KeyFromScancode(ev.keysym.scancode);
    if (k == nullptr) {
        return;
    }
    const bool down = ev.type == SDL_KEYDOWN;
    // SDL knows the lock states; the toggles follow them.
    SetToggle(VK_NUMLOCK, (ev.keysym.mod & KMOD_NUM) != 0);
    SetToggle(VK_CAPITAL, (ev.keysym.mod & KMOD_CAPS) != 0);
    const int vk = Win32MessageVk(*k, (ev.keysym.mod & KMOD_NUM) != 0);
    // The repeat test must look at this side's key: with left Shift held, VK_SHIFT is already
    // down, and a first press of right Shift would pass for a repeat.
    const int own = k->vkSided != k->vk ? k->vkSided : vk;  // this side's key
    const bool wasDown = Down(own) || ev.repeat != 0;
    // Read before the table changes. Releasing Alt clears VK_MENU below, yet that release must
    // still go out as a system key.
    const bool altBefore = Down(VK_MENU);

    // Flips on the first press only, not on repeats. The two lock keys are left out because their
    // toggles were just set from SDL, and a flip would undo that.
    if (down && !wasDown && vk != VK_NUMLOCK && vk != VK_CAPITAL) {
        St().keys[vk] ^= 0x01;
    }
    SetDown(vk, down);
    if (k->vkSided != vk) {
        SetDown(k->vkSided, down);
    }
    // Must follow the SetDown calls: releasing one Shift has just cleared VK_SHIFT, and this sets
    // it again if the other side is held.
    UpdateGenericModifiers();

    // System keys: F10, or any key pressed or released while Alt is held
    // (Ctrl+Alt counts as AltGr: ordinary keys).  Bit 29 says Alt is down now.
    const bool alt = down ? Down(VK_MENU) : altBefore;
    const bool sys = !Down(VK_CONTROL) && (alt || vk == VK_F10);
    // For scan code 0xE048 this starts as 0x00480001, and the extended bit makes it 0x01480001.
    // The release adds bits 30 and 31, giving 0xC1480001.
    DWORD lp = 1u | (static_cast<DWORD>(k->scan & 0xff) << 16);
    if ((k->scan & 0xff00) == 0xE000) {
        lp |= static_cast<DWORD>(KF_EXTENDED_BIT);
    }
    // When Alt itself is released the message is a system one, but VK_MENU is already up, so bit
    // 29 stays clear.
    if (sys && Down(VK_MENU)) {
        lp |= static_cast<DWORD>(KF_ALTDOWN_BIT);
    }
    if (down) {
        if (wasDown) {
            lp |= static_cast<DWORD>(KF_REPEAT_BIT);
        }
    } else {
        lp |= static_cast<DWORD>(KF_REPEAT_BIT) | static_cast<DWORD>(KF_UP_BIT);
    }
    const LPARAM lParam = static_cast<LPARAM>(lp);
    // Kept for Text, whose event carries no scan code. Releases are not stored, so characters keep
    // the data of the latest press.
    if (down) {
        St().lastKeyLParam = lParam;
    }
    HWND h = KeyTarget(ev.windowID);
    if (h == nullptr) {
        return;
    }
    UINT msg = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    PostInput(h, msg, static_cast<WPARAM>(vk), lParam);
}

// UTF-8 to code points; each malformed unit becomes U+FFFD.
std::vector<char32_t> DecodeUtf8(const char* s)
{
    std::vector<char32_t> out;
    const auto* p = reinterpret_cast<const unsigned char*>(s);
    std::size_t left = std::strlen(s);
    while (left > 0) {
        char32_t cp = 0;
        std::size_t used = 1;
        out.push_back(kxtext::DecodeUtf8(p, left, cp, used) ? cp : 0xFFFD);
        p += used;
        left -= used;
    }
    return out;
}

void Text(const SDL_TextInputEvent& ev)
{
    HWND h = KeyTarget(ev.windowID);
    if (h == nullptr) {
        return;
    }
    // The same rule as in Key: Alt alone makes system characters, while Ctrl+Alt gives ordinary
    // ones.
    const bool sys = Down(VK_MENU) && !Down(VK_CONTROL);
    // Characters carry the lParam of the key that made them, as pressed.
    LPARAM lp = St().lastKeyLParam & ~(KF_UP_BIT | KF_REPEAT_BIT);
    if (!sys) {
        lp &= ~KF_ALTDOWN_BIT;
    }
    UINT msg = sys ? WM_SYSCHAR : WM_CHAR;
    for (char32_t cp : DecodeUtf8(ev.text)) {
        if (cp < 0x20 || cp == 0x7f) {
            continue;  // control characters come from TranslateMessage
        }
        // Characters above U+FFFF go out as two messages, high surrogate first. U+1F600 gives v =
        // 0xF600, so 0xD83D and then 0xDE00; a receiver has to join them.
        if (cp >= 0x10000) {
            char32_t v = cp - 0x10000;
            PostInput(h, msg, 0xD800 + (v >> 10), lp);
            PostInput(h, msg, 0xDC00 + (v & 0x3FF), lp);
        } else {
            PostInput(h, msg, cp, lp);
        }
    }
}

// The window a mouse event belongs to and its client position there: the
// capture window when there is one.
Window* MouseTarget(Uint32 sdlId, int x, int y, POINT* client)
{
    Window* from = FindBySdlId(sdlId);
    Window* cap = Find(St().capture);
    // The position goes through screen coordinates from one window to the other. With origins
    // (100, 100) and (300, 100), the point (10, 20) becomes (-190, 20), so a captured position can
    // be negative.
    if (cap != nullptr && from != nullptr && cap != from) {
        POINT a = ClientOrigin(*from);
        POINT b = ClientOrigin(*cap);
        *client = POINT{a.x + x - b.x, a.y + y - b.y};
        return cap;
    }
    *client = POINT{x, y};
    return from != nullptr ? from : cap;
}

LPARAM PackPoint(POINT p)
{
    // Each coordinate is cut to 16 bits, and -190 travels as 0xFF42. Receivers must read the
    // halves as signed numbers.
    return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
}

void Motion(const SDL_MouseMotionEvent& ev)
{
    POINT c;
    Window* w = MouseTarget(ev.windowID, ev.x, ev.y, &c);
    if (w == nullptr) {
        return;
    }
    // The handle is copied because the window procedure runs inside Send and may destroy the
    // window; w is not used after that.
    HWND h = w->handle;
    NotePointer(*w, c.x, c.y);
    // The window may set its cursor shape before the move is queued. During a capture it is not
    // asked, so the shape stays as it is.
    if (St().capture == nullptr) {
        Send(h, WM_SETCURSOR, reinterpret_cast<WPARAM>(h), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    }
    PostInput(h, WM_MOUSEMOVE, MouseKeyFlags(), PackPoint(c));
}

void Button(const SDL_MouseButtonEvent& ev)
{
    const bool down = ev.type == SDL_MOUSEBUTTONDOWN;
    UINT msg = 0;
    int vk = 0;
    switch (ev.button) {
    case SDL_BUTTON_LEFT: msg = down ? WM_LBUTTONDOWN : WM_LBUTTONUP; vk = VK_LBUTTON; break;
    case SDL_BUTTON_MIDDLE: msg = down ? WM_MBUTTONDOWN : WM_MBUTTONUP; vk = VK_MBUTTON; break;
    case SDL_BUTTON_RIGHT: msg = down ? WM_RBUTTONDOWN : WM_RBUTTONUP; vk = VK_RBUTTON; break;
    default: return;
    }
    // Set before MouseKeyFlags is read, so a press carries its own button's flag and a release
    // does not. It also happens when no window is found, which keeps a button from staying down in
    // the table.
    SetDown(vk, down);
    POINT c;
    Window* w = MouseTarget(ev.windowID, ev.x, ev.y, &c);
    if (w == nullptr) {
        return;
    }
    HWND h = w->handle;
    NotePointer(*w, c.x, c.y);
    // Only a press asks for the cursor; a release just posts its message.
    if (down && St().capture == nullptr) {
        Send(h, WM_SETCURSOR, reinterpret_cast<WPARAM>(h), MAKELPARAM(HTCLIENT, msg));
    }
    PostInput(h, msg, MouseKeyFlags(), PackPoint(c));
}

void Wheel(const SDL_MouseWheelEvent& ev)
{
    // The fractional amount is preferred, so smooth wheels scroll in parts of a notch: 0.5 becomes
    // a delta of 60. The whole count serves when the fraction reads 0.
    double notches = ev.preciseY != 0.0f ? static_cast<double>(ev.preciseY) : ev.y;
    if (ev.direction == SDL_MOUSEWHEEL_FLIPPED) {
        notches = -notches;
    }
    long delta = std::lround(notches * WHEEL_DELTA);
    // Movement that rounds to nothing is dropped and not carried over to the next event.
    if (delta == 0) {
        return;
    }
    // The delta travels in a signed 16-bit half of wParam; without the limit a large value would
    // wrap and change direction.
    delta = delta > 32767 ? 32767 : delta < -32768 ? -32768 : delta;
    Window* w = FindBySdlId(ev.windowID);
    if (w == nullptr) {
        w = Find(St().focus);
    }
    if (w == nullptr) {
        return;
    }
    // The position is the last one noted for the window, turned into screen coordinates, as the
    // wheel message expects, unlike the other mouse messages.
    POINT o = ClientOrigin(*w);
    POINT screen{o.x + w->lastClient.x, o.y + w->lastClient.y};
    PostInput(w->handle, WM_MOUSEWHEEL,
              MAKEWPARAM(MouseKeyFlags(), static_cast<WORD>(static_cast<SHORT>(delta))),
              PackPoint(screen));
}

void SendActivate(HWND h, bool active, bool minimized)
{
    Send(h, WM_ACTIVATE, MAKEWPARAM(active ? WA_ACTIVE : WA_INACTIVE, minimized ? 1 : 0), 0);
}

bool AnyFocused()
{
    for (auto& [h, w] : St().windows) {
        if (w->focused) {
            return true;
        }
    }
    return false;
}

// Keeps the Window record in step with SDL and sends the matching messages. Fields are changed
// before a message is sent, so the window procedure sees the new state, and w is not touched after
// a Send, since the procedure may destroy the window.
void WindowEvent(const SDL_WindowEvent& ev)
{
    Window* w = FindBySdlId(ev.windowID);
    if (w == nullptr) {
        return;
    }
    State& s = St();
    HWND h = w->handle;
    switch (ev.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED: {
        // A repeated event changes nothing, so each real change of focus sends WM_ACTIVATE once.
        if (w->focused) {
            break;
        }
        w->focused = true;
        const bool minimized = w->minimized;
        // On a gain the application message comes before the window's; on a loss the order is
        // reversed.
        if (!s.appActive) {
            s.appActive = true;
            Send(h, WM_ACTIVATEAPP, TRUE, static_cast<LPARAM>(GetCurrentThreadId()));
        }
        SendActivate(h, true, minimized);
        break;
    }
    case SDL_WINDOWEVENT_FOCUS_LOST: {
        if (!w->focused) {
            break;
        }
        w->focused = false;
        const bool minimized = w->minimized;
        // Cleared before the messages go out. Without a new focus, keys that name no known window
        // are then dropped by KeyTarget.
        if (s.focus == h) {
            s.focus = nullptr;
        }
        SendActivate(h, false, minimized);
        // The application goes inactive only when none of its windows has focus. If another
        // window's gain came first, no WM_ACTIVATEAPP is sent.
        if (s.appActive && !AnyFocused()) {
            s.appActive = false;
            Send(h, WM_ACTIVATEAPP, FALSE, 0);
        }
        break;
    }
    case SDL_WINDOWEVENT_MINIMIZED:
        if (!w->minimized) {
            w->minimized = true;
            SendActivate(h, w->focused, true);
        }
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        if (w->minimized) {
            w->minimized = false;
            if (w->focused) {
                SendActivate(h, true, false);
            }
        }
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        // Part of the window was uncovered: its picture is to be drawn again.
        Send(h, WM_PAINT, 0, 0);
        break;
    case SDL_WINDOWEVENT_SHOWN: w->visible = true; break;
    case SDL_WINDOWEVENT_HIDDEN: w->visible = false; break;
    case SDL_WINDOWEVENT_MOVED: {
        // The client area moved: the outer rectangle follows.
        POINT o = ClientOrigin(*w);
        // The event gives the new client origin. Going from (110, 130) to (210, 150) shifts all
        // four outer edges by 100 and 20, so the size is unchanged.
        LONG dx = ev.data1 - o.x, dy = ev.data2 - o.y;
        w->outer = RECT{w->outer.left + dx, w->outer.top + dy, w->outer.right + dx, w->outer.bottom + dy};
        break;
    }
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
        // SDL reports the client size, so the frame is added: with sides of 8 pixels, a client
        // width of 800 makes an outer width of 816. The top left corner stays put.
        RECT f = FrameOf(w->style, w->exStyle, false);
        w->outer.right = w->outer.left + f.left + f.right + ev.data1;
        w->outer.bottom = w->outer.top + f.top + f.bottom + ev.data2;
        break;
    }
    case SDL_WINDOWEVENT_ENTER: w->mouseInside = true; break;
    case SDL_WINDOWEVENT_LEAVE:
        w->mouseInside = false;
        // Clearing the flags makes the request good for one message; the window must ask for
        // tracking again to hear of the next leave.
        if (s.track.hwnd == h && (s.track.flags & TME_LEAVE)) {
            s.track.flags = 0;  // a leave ends hover tracking too
            PostInput(h, WM_MOUSELEAVE, 0, 0);
        }
        break;
    case SDL_WINDOWEVENT_CLOSE:
        // Only asks for the close: the window's own procedure decides, and nothing is destroyed
        // here.
        Send(h, WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
    default: break;
    }
}

}  // namespace

// Takes the lock states from SDL once, so Num Lock or Caps Lock switched on before the first key
// event is known. Later calls return at once, and Key then keeps the toggles current.
void SeedKeys()
{
    State& s = St();
    if (s.keysSeeded) {
        return;
    }
    s.keysSeeded = true;
    SDL_Keymod mod = SDL_GetModState();
    SetToggle(VK_NUMLOCK, (mod & KMOD_NUM) != 0);
    SetToggle(VK_CAPITAL, (mod & KMOD_CAPS) != 0);
}

// Built from the key table and not from SDL's present state, so the flags match the events
// translated so far, even when newer ones still wait.
WPARAM MouseKeyFlags()
{
    WPARAM f = 0;
    if (Down(VK_LBUTTON)) f |= MK_LBUTTON;
    if (Down(VK_RBUTTON)) f |= MK_RBUTTON;
    if (Down(VK_MBUTTON)) f |= MK_MBUTTON;
    if (Down(VK_SHIFT)) f |= MK_SHIFT;
    if (Down(VK_CONTROL)) f |= MK_CONTROL;
    return f;
}

// Handles one event at a time. Input is posted, while activation, paint, cursor and close messages
// are sent, so window procedures can run before this returns. Other event types are ignored.
void TranslateSdlEvent(const SDL_Event& ev)
{
    switch (ev.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: Key(ev.key); break;
    case SDL_TEXTINPUT: Text(ev.text); break;
    case SDL_MOUSEMOTION: Motion(ev.motion); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: Button(ev.button); break;
    case SDL_MOUSEWHEEL: Wheel(ev.wheel); break;
    case SDL_WINDOWEVENT: WindowEvent(ev.window); break;
    case SDL_QUIT:
        // A request to end the process (a signal): the first window is asked to close.
        if (!St().windows.empty()) {
            Send(St().windows.begin()->first, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        break;
    default: break;
    }
}

}  // namespace win32
