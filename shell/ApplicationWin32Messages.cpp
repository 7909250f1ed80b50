// The main window's procedure: window messages become input events on the
// queue.  Messages it does not swallow are offered to the game and then to
// the default procedure.
#include "shell/ApplicationWin32.h"

#include "platform/d3d8/Direct3DDevice8.h"
#include "shell/DisplayDXPlatform.h"
#include "shell/Game.h"
#include "shell/Keys.h"

namespace ts {

// RunLoop stores the application pointer in the window's user data, so messages that arrive before
// then find null and get the default procedure. The pointer is compared with the current instance
// before it is used.
intptr_t WindowProc(HWND window, unsigned int message, uintptr_t wParam, intptr_t lParam)
{
    ApplicationWin32* app = reinterpret_cast<ApplicationWin32*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!app || app != ApplicationWin32::GetInstance())
        return DefWindowProcW(window, message, wParam, lParam);
    return app->HandleMessage(window, message, wParam, lParam);
}

// The ANSI code page of the active keyboard layout's language, which is the low word of the layout
// handle. The locale gives it as decimal text: "1252" is built up as 1, 12, 125, 1252. A failed
// query, or a page of 0, falls back to the system's code page.
unsigned GetKeyboardCodePage()
{
    char text[8] = {};
    const LCID language = LOWORD(reinterpret_cast<uintptr_t>(GetKeyboardLayout(0)));
    if (GetLocaleInfoA(language, LOCALE_IDEFAULTANSICODEPAGE, text, sizeof text) > 0) {
        unsigned page = 0;
        for (const char* c = text; *c >= '0' && *c <= '9'; ++c)
            page = page * 10 + unsigned(*c - '0');
        if (page != 0)
            return page;
    }
    return GetACP();
}

// Returns 1 when one character was written to the buffer. Dead keys and keys without a character
// make ToAsciiEx answer something other than 1 and give 0. Its byte is in the layout's code page,
// so the conversion must use that same page.
int TranslateKeyToChar(unsigned virtualKey, unsigned scanCode, const uint8_t* keyState, wchar_t* buffer)
{
    WORD out = 0;
    if (ToAsciiEx(virtualKey, scanCode, keyState, &out, 0, GetKeyboardLayout(0)) != 1)
        return 0;
    const char byte = char(out & 0xFF);
    return MultiByteToWideChar(GetKeyboardCodePage(), 0, &byte, 1, buffer, 2);
}

Point WindowToLogical(Display* display, int x, int y)
{
    Point out(x, y);
    if (display)
        display->WindowToLogical(&out, Point(x, y));
    return out;
}

// With the virtual cursor active, only a move shifts it, by the system cursor's distance from the
// window's centre; button messages take the position it already has. With the centre at 400, 300
// and the system cursor at 405, 298, a virtual 100, 100 becomes 105, 98. After RecenterCursor the
// distance is zero, so the move message it causes shifts nothing.
Point ApplicationWin32::PointerPosition(unsigned int message, intptr_t lParam)
{
    if (IsVirtualCursorActive()) {
        if (message == WM_MOUSEMOVE) {
            POINT p{0, 0};
            ::GetCursorPos(&p);
            const Point centre = GetWindowCenter();
            SetVirtualCursor(Point(virtualX_ + p.x - centre.x, virtualY_ + p.y - centre.y));
        }
        return GetVirtualCursor();
    }
    return WindowToLogical(&display_, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
}

// A case that returns 0 swallows its message; one that breaks goes on to the game and the default
// procedure. Once closing_ is set, neither the queue nor the game sees anything more.
intptr_t ApplicationWin32::HandleMessage(HWND window, unsigned int message, uintptr_t wParam, intptr_t lParam)
{
    if (closing_)
        return DefWindowProcW(window, message, wParam, lParam);
    if (!arrowCursor_)
        arrowCursor_ = LoadCursorW(nullptr, IDC_ARROW);
    HCURSOR arrow = static_cast<HCURSOR>(arrowCursor_);
    const HWND mainWindow = window;

    switch (message) {
    case WM_ACTIVATE: {
        // A non-zero high word means the window is minimised, which counts as inactive even if it
        // is being activated.
        const bool active = LOWORD(wParam) != WA_INACTIVE && HIWORD(wParam) == 0;
        if (active != active_) {
            active_ = active;
            inputQueue_.PostActivation(active);
        }
        return 0;
    }
    case WM_CLOSE:
        // Returning 0 keeps the default procedure from destroying the window; the game decides
        // when it takes the event.
        inputQueue_.Post(kEventQuitRequest);
        return 0;
    case WM_SETCURSOR:
        if (inputQueue_.IsMouseInside()) {
            if (cursorMode_ == 0) {
                SetCursor(cursorVisible_ ? arrow : nullptr);
            } else if (cursorMode_ == 1 && cursorVisible_) {
                // The system cursor is cleared because the device shows its own; otherwise both
                // would be seen.
                SetCursor(nullptr);
                if (Direct3DDevice8* device = display_.GetDevice())
                    device->ShowCursor(TRUE);
            }
        }
        break;
    case WM_NCMOUSEMOVE:
        SetCursor(arrow);
        break;
    case WM_KEYDOWN:
    case WM_KEYUP: {
        const int key = KeyFromVirtualKey(int(wParam));
        if (key == 0)
            break;
        // Stays 1 for a key that yields no single character, such as an arrow key.
        int character = 1;
        // Bits 16 to 23 hold the scan code: 0x001E0001 gives 0x1E.
        const unsigned scan = unsigned(lParam >> 16) & 0xFF;
        const unsigned virtualKey = MapVirtualKeyW(scan, MAPVK_VSC_TO_VK);
        BYTE state[256] = {};
        GetKeyboardState(state);
        wchar_t text[2] = {0, 0};
        if (TranslateKeyToChar(virtualKey, scan, state, text) == 1)
            character = text[0];
        if (message == WM_KEYDOWN)
            inputQueue_.PostKeyDown(int(scan), key, character);
        else
            inputQueue_.PostKeyUp(int(scan), key, character);
        break;
    }
    case WM_CHAR:
        inputQueue_.PostChar(int(unsigned(lParam >> 16) & 0xFF), KeyFromVirtualKey(int(wParam)), LOWORD(wParam));
        break;
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        // Alt alone opens no system menu.
        if (wParam == VK_MENU || wParam == VK_LMENU || wParam == VK_RMENU)
            return 0;
        break;
    // The default procedure would look for a menu mnemonic and beep when it finds none.
    case WM_SYSCHAR:
        return 0;
    case WM_MOUSEMOVE: {
        const Point at = PointerPosition(message, lParam);
        inputQueue_.PostMotion(at.x, at.y);
        // A tracking request ends once its message is delivered, so each move asks again.
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_HOVER | TME_LEAVE, mainWindow, HOVER_DEFAULT};
        TrackMouseEvent(&track);
        break;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP: {
        SetFocus(mainWindow);
        const Point at = PointerPosition(message, lParam);
        const int button = (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP)   ? 1
                           : (message == WM_RBUTTONDOWN || message == WM_RBUTTONUP) ? 3
                                                                                    : 2;
        if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN) {
            inputQueue_.PostButtonDown(button, at.x, at.y);
            // With the capture held, the release reaches this window even if the pointer has left
            // it by then.
            SetCapture(mainWindow);
        } else {
            inputQueue_.PostButtonUp(button, at.x, at.y);
            ReleaseCapture();
        }
        break;
    }
    case WM_PAINT:
        // Uncovered: the next frame is drawn, changed or not.
        display_.RedrawNextFrame();
        // The default procedure must still run: it validates the window, and without that WM_PAINT
        // would keep coming.
        break;
    case WM_MOUSEWHEEL:
        // Only the direction counts: a delta of -240 posts a single 1, and 120 posts -1.
        inputQueue_.Post(kEventWheel, GET_WHEEL_DELTA_WPARAM(wParam) < 0 ? 1 : -1);
        return 0;
    case WM_POWERBROADCAST:
        if (wParam == PBT_APMBATTERYLOW)
            inputQueue_.Post(kEventBatteryLow);
        break;
    case WM_MOUSEHOVER: {
        inputQueue_.Post(kEventActivation, 1, 1);
        inputQueue_.SetMouseInside(false);
        // Hover is left out here, since asking for it again would repeat the message while the
        // pointer rests.
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, mainWindow, HOVER_DEFAULT};
        TrackMouseEvent(&track);
        break;
    }
    case WM_MOUSELEAVE: {
        inputQueue_.Post(kEventActivation, 0, 1);
        inputQueue_.SetMouseInside(false);
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_HOVER, mainWindow, HOVER_DEFAULT};
        TrackMouseEvent(&track);
        break;
    }
    default:
        break;
    }
    // Offered: the game sees it, then the default procedure answers.
    if (game_)
        game_->OnWindowMessage(window, message, wParam, lParam);
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace ts
